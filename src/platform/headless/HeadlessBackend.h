// The backend of tests and the script runner: no window, fixed 1/60 s frames, sound recorded.
#pragma once

#include "platform/Audio.h"
#include "platform/Backend.h"

#include <string>
#include <utility>
#include <vector>

namespace mt {

class HeadlessAudio : public AudioDevice {
  public:
    explicit HeadlessAudio(std::string root) : root_(std::move(root)) {}

    std::unique_ptr<AudioClip> load(const std::string& resourcePath) override;
    std::unique_ptr<AudioVoice> createVoice(bool music) override;

    struct Played {
        std::string name;
        float volume;
        bool muted;
    };
    // Every effect started, in order; taken by the caller.
    std::vector<Played> takeEffects();
    const std::vector<Played>& effects() const { return effects_; }
    // The music track playing, or "" when the music player is silent.
    const std::string& music() const { return music_; }
    int musicStarts() const { return musicStarts_; }

  private:
    friend class HeadlessVoice;
    std::string root_;
    std::vector<Played> effects_;
    std::string music_;
    int musicStarts_ = 0;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::string audioRoot) : audio_(std::move(audioRoot)) {}
    HeadlessAudio& audio() override { return audio_; }
    bool pump(World& world) override;
    void present(World&) override {}
    float frameDelta(World&) override { return 1.0f / 60.0f; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::vector<std::string> openedUrls;

  private:
    HeadlessAudio audio_;
};

} // namespace mt
