// The music player: one track at a time, changed through a fade out and in; a stored mute.
#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"

#include <map>
#include <memory>
#include <string>

namespace mt {
class AudioSource;
class World;
} // namespace mt

namespace game {

class BGMControl : public mt::Component<BGMControl> {
  public:
    static BGMControl* s_Instance;
    std::map<std::string, std::shared_ptr<mt::AudioClip>> BGM_Library;
    mt::AudioSource* Audio_Source = nullptr;
    int Status = 0;
    const mt::AudioClip* TempClip = nullptr;
    int FadeStatus = 0;

    static BGMControl* instance(mt::World& world);

    void awake() override;
    void update(float dt) override;
    ~BGMControl() override;
    void GetBGMstuats();
    void MuteSetting(bool _bool);
    const mt::AudioClip* GetClip(const std::string& _str);
    void SetBGM(const std::string& _str);
};

} // namespace game
