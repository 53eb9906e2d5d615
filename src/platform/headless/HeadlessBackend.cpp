#include "platform/headless/HeadlessBackend.h"

#include "platform/World.h"

#include <filesystem>
#include <iterator>

namespace mt {

class HeadlessVoice : public AudioVoice {
  public:
    HeadlessVoice(HeadlessAudio& device, bool music) : device_(&device), music_(music) {}

    void playOneShot(const AudioClip& clip, float volumeScale, float, float pitch) override {
        device_->record(clip.name, volumeScale, mute_, pitch, clip.rungAt(pitch));
    }
    void play(const AudioClip* clip, bool) override {
        if (!music_) return;
        device_->music_ = clip ? clip->name : "";
        ++device_->musicStarts_;
    }
    void stop() override {
        if (music_) device_->music_.clear();
    }
    void setVolume(float) override {}
    void setMute(bool m) override { mute_ = m; }

  private:
    HeadlessAudio* device_;
    bool music_;
    bool mute_ = false;
};

std::unique_ptr<AudioClip> HeadlessAudio::load(const std::string& resourcePath) {
    // The same files as the real mixer would open, so a missing clip behaves alike.
    if (!std::filesystem::exists(root_ + "/" + resourcePath + ".wav")) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->path = resourcePath;
    // "Audio/BGM/town" gives "town". Without a slash, npos + 1 wraps to 0 and the whole path is
    // the name.
    clip->name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    clip->music = resourcePath.rfind("Audio/BGM/", 0) == 0;
    return clip;
}

void HeadlessAudio::makePitches(AudioClip& clip) {
    if (!clip.music && clip.pitched.empty()) clip.pitched.assign(PitchLadder::kRungs, nullptr);
}

std::unique_ptr<AudioVoice> HeadlessAudio::createVoice(bool music) {
    return std::make_unique<HeadlessVoice>(*this, music);
}

// A ring of slots that are written over in place: once its slots have held a name as long, a
// record takes no memory, as a real mixer's play takes none.
void HeadlessAudio::record(const std::string& name, float volume, bool muted, float pitch,
                           int rung) {
    size_t at = (first_ + count_) % kEffectRecord;
    if (count_ == kEffectRecord) {
        first_ = (first_ + 1) % kEffectRecord;
        ++dropped_;
    } else {
        ++count_;
    }
    if (at == slots_.size()) slots_.emplace_back();
    Played& slot = slots_[at];
    slot.name = name;
    slot.volume = volume;
    slot.muted = muted;
    slot.pitch = pitch;
    slot.rung = rung;
}

std::vector<HeadlessAudio::Played> HeadlessAudio::takeEffects() {
    std::vector<Played> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i)
        out.push_back(slots_[(first_ + i) % kEffectRecord]);
    first_ = count_ = 0;
    dropped_ = 0;
    return out;
}

bool HeadlessBackend::pump(World& world) {
    // Done before the caller feeds input, even on the pump that reports closing.
    world.input().beginFrame();
    return !closed_;
}

} // namespace mt
