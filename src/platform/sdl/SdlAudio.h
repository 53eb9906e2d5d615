// The SDL2 mixer as the game's sound device: clips from the audio folder, their pitched copies,
// and the effects and music players.
#pragma once

#include "platform/Audio.h"

#include <memory>
#include <string>

namespace mt {

class Log;

class SdlAudio : public AudioDevice {
  public:
    SdlAudio(std::string root, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    std::unique_ptr<AudioClip> load(const std::string& resourcePath) override;
    // Resamples the decoded chunk in memory, once; a play picks its copy and allocates nothing.
    void makePitches(AudioClip& clip) override;
    std::unique_ptr<AudioVoice> createVoice(bool music) override;
    // Music and effects hold still while the window is minimised.
    void pause(bool paused);

  private:
    std::string root_;
    Log* log_;
    bool open_ = false;
};

} // namespace mt
