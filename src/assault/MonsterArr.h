// The hub's monster gallery: the kinds' data, the standing picture and the summon animation.
#pragma once

#include "assault/MonsterKinds.h"
#include "platform/Behaviour.h"
#include "platform/Task.h"

#include <array>

namespace mt {
class GameObject;
}

namespace game {

class Main_level_control;
class Monster_attack;

class MonsterArr : public mt::Component<MonsterArr> {
  public:
    Main_level_control* m_main_Level_Control = nullptr;
    std::array<mt::GameObject*, kMonsterKinds> M_stay_array{};
    std::array<mt::GameObject*, kMonsterKinds> M_anim{};
    mt::GameObject* call_display = nullptr;
    std::array<Monster_attack*, kMonsterKinds> M_array{};
    mt::GameObject* Mask_call_system = nullptr;

    void awake() override;
    void clean();
    void show(int _index);
    void anim_clean();
    void anim_show(int _index);
    mt::Task close_all();
};

} // namespace game
