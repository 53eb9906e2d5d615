// The SDL2 backend: a resizable window, the renderer, pictures, fonts and the mixer.
#pragma once

#include "platform/Backend.h"
#include "platform/Math.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlScene.h"
#include "platform/sdl/SdlSprites.h"
#include "platform/sdl/SdlWindow.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct _TTF_Font;

namespace mt {

class Log;
class Sprite;
class TextLabel;
struct Picture;

class SdlBackend : public Backend {
  public:
    // Throws std::runtime_error when no window or no font can be had.
    SdlBackend(const std::string& audioRoot, Log& log, int width = 1024, int height = 768);
    ~SdlBackend() override;

    AudioDevice& audio() override { return audio_; }
    bool pump(World& world) override;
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
    void requestScreenshot(const std::string& path) { scene_.requestScreenshot(path); }

  private:
    struct TextTex {
        unsigned revision = ~0u;
        int pixelSize = 0;
        // Which letterform drew it.
        int face = 0;
        // The whole text; for an outlined one, the outline with black letters, and the letters
        // alone apart, added on top in the label's colour.
        SDL_Texture* tex = nullptr;
        SDL_Texture* letters = nullptr;
        int w = 0, h = 0;
        unsigned lastDrawn = 0;
        // Destroys the textures; the entry is then dropped or rebuilt.
        void release() const;
    };

    void drawText(World& world, TextLabel& t, const class GameObject& obj);
    // Numeric labels: quads from a shared strip of glyphs, gathered and drawn in two calls
    // (every outline, then every letter) when something else is drawn or the frame ends.
    static constexpr const char* kStripChars = "+-0123456789";
    static constexpr int kStripCount = 12;
    // Which glyph of the strip draws `ch`, or -1.
    static int stripIndex(char ch);
    struct GlyphStrip {
        SDL_Texture* edges = nullptr; // outlines with black letters, or the letters alone
        SDL_Texture* letters = nullptr;
        int h = 0, outline = 0;
        // Where each layer of a glyph has ink, with a clear texel around it (so filtering
        // reads the same as over the whole cell): only that much of the cell is drawn.
        struct Ink {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        };
        struct Glyph {
            int x = 0, w = 0, advance = 0;
            Ink edges, letters;
        } glyphs[kStripCount];
    };
    static GlyphStrip::Ink inkOf(SDL_Surface* canvas, int x, int w);
    GlyphStrip* glyphStrip(int face, int pixelSize, int outline, Color edge);
    bool drawNumeric(World& world, TextLabel& t, const class GameObject& obj);
    void flushNumbers();
    std::map<std::tuple<int, int, int, uint32_t>, GlyphStrip> strips_;
    const GlyphStrip* batchStrip_ = nullptr;
    std::vector<SDL_Vertex> batchEdges_, batchLetters_;
    void renderText(TextLabel& t, TextTex& cache, int pixelSize);

    Log* log_;
    unsigned frame_ = 0;
    SdlFonts fonts_;
    SdlWindow window_;
    SdlAudio audio_;
    SdlInput input_;
    unsigned long long lastCounter_ = 0;
    SdlSprites sprites_{window_.renderer(), *log_, frame_};
    SdlScene scene_;
    std::unordered_map<unsigned long long, TextTex> textCache_;
    bool drew_ = false;
    // A screen change gives back, once the new screen has stood this many drawn frames, the
    // textures it has not drawn.
    void releaseUnused();
    static constexpr unsigned kSettleFrames = 30;
    unsigned screenSeen_ = 0, changeFrame_ = 0;
    bool releasePending_ = false;
};

} // namespace mt
