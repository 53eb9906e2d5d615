// The SDL2 backend: the window with its renderer and events, pictures, fonts and text, and the
// mixer; each part in a file pair of its own, which this one owns and drives frame by frame.
#pragma once

#include "platform/Backend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlGlyphStrips.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlScene.h"
#include "platform/sdl/SdlSprites.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

#include <memory>
#include <string>

namespace mt {

class Log;

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error when no window or no font can be had.
    SdlBackend(const std::string& audioRoot, Log& log, int width = 1024, int height = 768);

    AudioDevice& audio() override { return audio_; }
    bool pump(World& world) override { return input_.pump(world); }
    void present(World& world) override;
    bool lastPresentDrew() const override { return drew_; }
    float frameDelta(World& world) override;
    void openUrl(const std::string& url) override;
    bool canVibrate() const override;
    void vibrate(int milliseconds) override;
    // The window's picture in the task bar and title bar, set once the first frame is shown; a
    // picture that cannot be read is logged and the window keeps the system's.
    void setIcon(const std::string& file) { window_.setIcon(file); }
    // The next presented frame is also written to this PNG (or BMP) file.
    bool requestScreenshot(const std::string& path) override {
        scene_.requestScreenshot(path);
        return true;
    }

  private:
    // Draws the scene's order from its `first` renderable on, numeric labels from glyph strips.
    void draw(const World& world, size_t first);
    // A screen change gives back, once the new screen has stood this many drawn frames, the
    // textures it has not drawn.
    static constexpr unsigned kSettleFrames = 30;
    void releaseAfterScreenChange(const World& world);

    Log* log_;
    // The frame being drawn, counted from the first.
    unsigned frame_ = 0;
    // Found before the window opens: without a font there is no game to show.
    SdlFonts fonts_;
    SdlWindow window_;
    SdlSprites sprites_{window_.renderer(), *log_, frame_};
    SdlText text_{window_.renderer(), fonts_, frame_};
    SdlGlyphStrips numbers_{window_.renderer(), fonts_};
    SdlScene scene_;
    SdlAudio audio_;
    SdlInput input_{window_, audio_};
    unsigned long long lastCounter_ = 0;
    bool drew_ = false;
    unsigned screenSeen_ = 0, changeFrame_ = 0;
    bool releasePending_ = false;
};

// A window of `width` by `height` for an engine, its sounds read from `audioRoot`, its icon
// drawn from `icon` (none where empty).
inline BackendMaker sdlWindow(std::string audioRoot, std::string icon, int width, int height) {
    return [=](Log& log) -> std::unique_ptr<Backend> {
        auto sdl = std::make_unique<SdlBackend>(audioRoot, log, width, height);
        if (!icon.empty()) sdl->setIcon(icon);
        return sdl;
    };
}

} // namespace mt
