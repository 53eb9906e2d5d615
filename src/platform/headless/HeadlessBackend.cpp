#include "platform/headless/HeadlessBackend.h"

#include "platform/World.h"

#include <filesystem>
#include <iterator>

namespace mt {

class HeadlessVoice : public AudioVoice {
  public:
    HeadlessVoice(HeadlessAudio& device, bool music) : device_(&device), music_(music) {}

    void playOneShot(const AudioClip& clip, float volumeScale, float, float pitch) override {
        device_->record({clip.name, volumeScale, mute_, pitch, clip.rungAt(pitch)});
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

void HeadlessAudio::record(Played p) {
    if (effects_.size() == kEffectRecord) {
        effects_.pop_front();
        ++dropped_;
    }
    effects_.push_back(std::move(p));
}

std::vector<HeadlessAudio::Played> HeadlessAudio::takeEffects() {
    std::vector<Played> out(std::make_move_iterator(effects_.begin()),
                            std::make_move_iterator(effects_.end()));
    effects_.clear();
    dropped_ = 0;
    return out;
}

bool HeadlessBackend::pump(World& world) {
    world.input().beginFrame();
    return !closed_;
}

} // namespace mt
