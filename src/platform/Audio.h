// Sound: clips loaded by resource path and players (sources) that play them.
#pragma once

#include <memory>
#include <string>

namespace mt {

struct AudioClip {
    std::string name; // the last part of the resource path, e.g. "dododo"
    std::string path; // the resource path, e.g. "Audio/SE/dododo"
    // The backend's decoded sound, let go of with the last clip that holds it (null headless).
    std::shared_ptr<void> handle;
    bool music = false;
};

// One voice of the machine: the effects player or the music player.
class AudioVoice {
  public:
    virtual ~AudioVoice() = default;
    virtual void playOneShot(const AudioClip& clip, float volumeScale, float pan) = 0;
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
    virtual std::unique_ptr<AudioVoice> createVoice(bool music) = 0;
};

} // namespace mt
