// The sound-effect player: one for the whole game, clips by name, a stored mute switch.
#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mt {
class AudioSource;
class World;
} // namespace mt

namespace game {

class AudioControl : public mt::Component<AudioControl> {
  public:
    static AudioControl* s_Instance;
    // Looked up by view: asking for a clip by a literal name allocates nothing.
    std::map<std::string, std::shared_ptr<mt::AudioClip>, std::less<>> Audio_Library;
    mt::AudioSource* Audio_Source = nullptr;
    int Status = 0;

    // The one live effect player, or none (with a log line).
    static AudioControl* instance(mt::World& world);

    void awake() override;
    ~AudioControl() override;
    void GetSEstuats();
    void MuteSetting(bool _bool);
    mt::AudioClip* GetClip(std::string_view _str);
    void PlayAudio(std::string_view _str);
    // `_pitch` is a ratio to the clip's own; the first play off it makes the clip's copies.
    void PlayAudio(std::string_view _str, float _value, float _pitch = 1.0f);
};

// Plays an effect through the game's effect player, if there is one.
void playSE(mt::World& world, std::string_view name, float volume = 1.0f, float pitch = 1.0f);

// How far a varied effect strays from its own pitch and its base volume, each way.
inline constexpr float kPitchJitter = 0.06f;
inline constexpr float kVolumeJitter = 0.15f;

// Plays an effect heard over and over (a strike, a spawn) a little higher or lower and louder or
// softer each time. Drawn from the world's effects source, never the game's own: a seeded run
// deals the same tiles with or without it, muted or not.
void playVariedSE(mt::World& world, std::string_view name, float volume);

} // namespace game
