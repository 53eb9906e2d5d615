/*
 * Plays sound effects by name through one shared audio source. A request goes from the free
 * functions to the live player, which fetches the clip from its library or loads it, then fires it
 * as a one-shot. The static pointer caches that player for every caller, and the stored
 * "SE_Status" (1 is muted) is applied when it wakes.
 */
#include "services/AudioControl.h"

#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace game {

AudioControl* AudioControl::s_Instance = nullptr;

AudioControl* AudioControl::instance(mt::World& world) {
    if (s_Instance) return s_Instance;
    s_Instance = world.findObjectOfType<AudioControl>();
    if (!s_Instance)
        world.log().write("Could not locate a AudioControl object. \n You have to have exactly one "
                          "AudioControl in the scene.");
    return s_Instance;
}

AudioControl::~AudioControl() {
    // Only the cached player clears the pointer, so a duplicate's end leaves the live one
    // reachable.
    if (s_Instance == this) s_Instance = nullptr;
}

void AudioControl::awake() {
    // One effect player for the whole game: a later one (a reloaded first screen) goes.
    if (auto* first = world().findObjectOfType<AudioControl>(); first && first != this) {
        world().destroy(gameObject());
        return;
    }
    // The source must be set before the stored status is read, because MuteSetting skips a null
    // source and the saved mute would not reach it.
    Audio_Source = gameObject().get<mt::AudioSource>();
    GetSEstuats();
    gameObject().survivesLoads = true;
}

void AudioControl::GetSEstuats() {
    Status = world().store().getInt("SE_Status");
    if (auto* single = world().findObjectOfType<AudioControl>()) single->MuteSetting(Status == 0);
}

// True means sound on: it stores 0 and unmutes, while false stores 1 and mutes.
void AudioControl::MuteSetting(bool _bool) {
    Status = _bool ? 0 : 1;
    if (Audio_Source) Audio_Source->setMute(Status == 1);
    world().store().setInt("SE_Status", Status);
}

mt::AudioClip* AudioControl::GetClip(std::string_view _str) {
    std::shared_ptr<mt::AudioClip> clip;
    if (auto it = Audio_Library.find(_str); it != Audio_Library.end()) clip = it->second;
    if (!clip) {
        // A failed load is not kept, so the next request for that name tries again and logs again.
        // The library owns the clip behind the returned pointer.
        clip = world().audio().load("Audio/SE/" + std::string(_str));
        if (clip) Audio_Library.emplace(std::string(_str), clip);
    }
    if (!clip) world().log().write("找不到音效：" + std::string(_str));
    return clip.get();
}

void AudioControl::PlayAudio(std::string_view _str) {
    PlayAudio(_str, 1.0f);
}

void AudioControl::PlayAudio(std::string_view _str, float _value, float _pitch) {
    mt::AudioClip* clip = GetClip(_str);
    if (!clip || !Audio_Source) return;
    if (_pitch != 1.0f) world().audio().makePitches(*clip);
    Audio_Source->pan = 0;
    Audio_Source->playOneShot(*clip, _value, _pitch);
}

void playSE(mt::World& world, std::string_view name, float volume, float pitch) {
    if (auto* a = AudioControl::instance(world)) a->PlayAudio(name, volume, pitch);
}

void playVariedSE(mt::World& world, std::string_view name, float volume) {
    mt::Random& random = world.effectRandom();
    // With a jitter of 0.06 the pitch lies between 0.94 and 1.06; a volume of 0.5 comes out
    // between 0.425 and 0.575.
    float pitch = 1 + random.spread(kPitchJitter);
    float scale = 1 + random.spread(kVolumeJitter);
    playSE(world, name, volume * scale, pitch);
}

} // namespace game
