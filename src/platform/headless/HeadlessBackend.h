// The backend of tests and the script runner: no window, fixed 1/60 s frames, sound recorded.
#pragma once

#include "platform/Audio.h"
#include "platform/Backend.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace mt {

class HeadlessAudio : public AudioDevice {
  public:
    explicit HeadlessAudio(std::string root) : root_(std::move(root)) {
        slots_.reserve(kEffectRecord);
    }

    std::unique_ptr<AudioClip> load(const std::string& resourcePath) override;
    std::unique_ptr<AudioVoice> createVoice(bool music) override;
    void makePitches(AudioClip& clip) override;

    struct Played {
        std::string name;
        float volume;
        bool muted;
        float pitch = 1;              // as asked
        int rung = PitchLadder::kOwn; // the copy the mixer would play
    };
    // The effects started since the last take, in order, the last kEffectRecord of them at
    // most: a long run that never takes them keeps a bounded record.
    static constexpr size_t kEffectRecord = 4096;
    std::vector<Played> takeEffects();
    size_t effectCount() const { return count_; }
    // How many older effects fell out of the record since the last take.
    size_t droppedEffects() const { return dropped_; }
    // The music track playing, or "" when the music player is silent.
    const std::string& music() const { return music_; }
    int musicStarts() const { return musicStarts_; }

  private:
    friend class HeadlessVoice;
    void record(const std::string& name, float volume, bool muted, float pitch, int rung);

    std::string root_;
    std::vector<Played> slots_;
    size_t first_ = 0, count_ = 0;
    size_t dropped_ = 0;
    std::string music_;
    int musicStarts_ = 0;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(std::string audioRoot) : audio_(std::move(audioRoot)) {}
    HeadlessAudio& audio() override { return audio_; }
    bool pump(World& world) override;
    // What closing a window is to the SDL backend: the next frame ends the game.
    void close() { closed_ = true; }
    void present(World&) override {}
    bool lastPresentDrew() const override { return false; }
    float frameDelta(World&) override { return 1.0f / 60.0f; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    std::vector<std::string> openedUrls;
    // The bench stands for a phone that vibrates: it keeps each buzz's length.
    bool canVibrate() const override { return true; }
    void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    std::vector<int> vibrations;
    HeadlessAudio* recorder() override { return &audio_; }

  private:
    HeadlessAudio audio_;
    bool closed_ = false;
};

// The bench for an engine, its sounds read from `audioRoot`.
inline BackendMaker headlessBackend(std::string audioRoot) {
    return [audioRoot](Log&) -> std::unique_ptr<Backend> {
        return std::make_unique<HeadlessBackend>(audioRoot);
    };
}

} // namespace mt
