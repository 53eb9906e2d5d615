// A sound player component over one voice of the audio device.
#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"

#include <memory>

namespace mt {

class AudioSource : public Component<AudioSource> {
  public:
    explicit AudioSource(bool music = false) : music_(music) {}
    // A copy keeps only the loop setting and the voice kind. It creates its own voice later and
    // starts with no clip, centred, at full volume and unmuted.
    AudioSource(const AudioSource& o) : Component(o), loop(o.loop), music_(o.music_) {}

    bool loop = true;
    float pan = 0;

    void playOneShot(const AudioClip& clip, float volumeScale, float pitch = 1.0f);
    void setClip(const AudioClip* clip) { clip_ = clip; }
    const AudioClip* clip() const { return clip_; }
    void play();
    void stop();
    // Tells what play or stop last set; a clip that ends by itself does not clear it.
    bool playing() const { return playing_; }
    float volume() const { return volume_; }
    void setVolume(float v);
    bool mute() const { return mute_; }
    void setMute(bool m);

    void awake() override;

  private:
    AudioVoice& voice();
    bool music_;
    std::unique_ptr<AudioVoice> voice_;
    // Not owned, so the clip must outlive its use here.
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool mute_ = false;
    bool playing_ = false;
};

} // namespace mt
