// Sound: clips loaded by resource path and players (sources) that play them.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace mt {

// SDL_mixer plays a chunk at its own pitch only. An effect asked for higher or lower plays a copy
// resampled once, the first time, at each rung of this ladder: a play takes the nearest rung.
struct PitchLadder {
    // Quarter tones: fine enough for a jitter of a few percent, and seven semitones of climb.
    static constexpr int kStepsPerOctave = 24;
    static constexpr int kLowest = -2, kHighest = 14;
    static constexpr int kRungs = kHighest - kLowest + 1;
    static constexpr int kOwn = -kLowest; // the rung at the clip's own pitch

    static float pitchOf(int rung) {
        return std::exp2(static_cast<float>(rung - kOwn) / kStepsPerOctave);
    }
    static int rungFor(float pitch) {
        if (!(pitch > 0) || !std::isfinite(pitch)) return kOwn;
        long step = std::lround(std::log2(pitch) * kStepsPerOctave);
        return static_cast<int>(std::clamp<long>(step, kLowest, kHighest)) + kOwn;
    }
};

// The pitch `n` semitones above a clip's own.
inline float semitonesUp(float n) {
    return std::exp2(n / 12);
}

struct AudioClip {
    std::string name; // the last part of the resource path, e.g. "dododo"
    std::string path; // the resource path, e.g. "Audio/SE/dododo"
    // The backend's decoded sound, let go of with the last clip that holds it (null headless).
    std::shared_ptr<void> handle;
    bool music = false;
    // Its copies at each rung of the pitch ladder, lowest first, made at its first play at
    // another pitch (never for music); null handles headless, as above.
    std::vector<std::shared_ptr<void>> pitched;

    // The rung a play at `pitch` sounds: the nearest copy, or the clip's own while it has none.
    int rungAt(float pitch) const {
        return pitched.empty() ? PitchLadder::kOwn : PitchLadder::rungFor(pitch);
    }
    void* decodedAt(int rung) const {
        return pitched.empty() ? handle.get() : pitched[static_cast<size_t>(rung)].get();
    }
};

// One voice of the machine: the effects player or the music player.
class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    // `pitch` is a ratio to the clip's own (1): it sounds as the clip's nearest copy.
    virtual void playOneShot(const AudioClip& clip, float volumeScale, float pan, float pitch) = 0;
    virtual void play(const AudioClip* clip, bool loop) = 0;
    virtual void stop() = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setMute(bool mute) = 0;
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // The clip at a resource path without extension, or none if there is no such resource.
    virtual std::unique_ptr<AudioClip> load(const std::string& resourcePath) = 0;
    // Fills an effect's copies at every rung of the pitch ladder, once; music gets none.
    virtual void makePitches(AudioClip& clip) = 0;
    virtual std::unique_ptr<AudioVoice> createVoice(bool music) = 0;
};

} // namespace mt
