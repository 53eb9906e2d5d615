/*
 * Passes playback on to one device voice, created on first use, and keeps the volume, mute and
 * playing state beside it.
 */
#include "platform/AudioSource.h"

#include "platform/World.h"

#include <algorithm>

namespace mt {

void AudioSource::awake() {
    voice();
}

AudioVoice& AudioSource::voice() {
    if (!voice_) {
        voice_ = world().audio().createVoice(music_);
        // A new voice takes on the stored settings before anything plays through it.
        voice_->setVolume(volume_);
        voice_->setMute(mute_);
    }
    return *voice_;
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale, float pitch) {
    voice().playOneShot(clip, volumeScale, pan, pitch);
}

void AudioSource::play() {
    // Without a clip the source counts as not playing, though the voice still gets the call.
    playing_ = clip_ != nullptr;
    voice().play(clip_, loop);
}

void AudioSource::stop() {
    playing_ = false;
    voice().stop();
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    voice().setVolume(volume_);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    voice().setMute(m);
}

} // namespace mt
