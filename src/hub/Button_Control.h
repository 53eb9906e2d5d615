// The hub's monster page: which kinds are locked, ready or unlocked, summoning, the entry icon
// and the three tasks that count unlocked kinds.
#pragma once

#include "assault/MonsterKinds.h"
#include "platform/Behaviour.h"

#include <array>

namespace mt {
class GameObject;
class Sprite;
class TextLabel;
struct Picture;
} // namespace mt

namespace game {

class M_button;
class Main_level_control;
class MonsterArr;
class Monster_attack;
class Star_control;
class Task_control;
class Task_data;

class Button_Control : public mt::Component<Button_Control> {
  public:
    // Entry i belongs to the kind M_date->M_array[i].
    std::array<M_button*, kMonsterKinds> Button_arr{};
    const mt::Picture* Lock = nullptr;
    const mt::Picture* LockOn = nullptr;
    Main_level_control* InfoDisplay = nullptr;
    MonsterArr* M_date = nullptr;
    Star_control* StarControl = nullptr;
    mt::Sprite* Monster_icon = nullptr;
    const mt::Picture* Icon_normal = nullptr;
    const mt::Picture* Icon_readyunlock = nullptr;
    Task_control* Task = nullptr;
    Task_data* Task_6 = nullptr;
    Task_data* Task_7 = nullptr;
    Task_data* Task_8 = nullptr;
    // While a kind waits for its summon: the hub's pointer at the page (after the first win)
    // and the page's hint, which then says how to summon.
    mt::GameObject* Ready_pointer = nullptr;
    mt::TextLabel* Grid_hint = nullptr;
    // On the monster button beside the ready sign: some summoned kind's next level is paid for.
    mt::GameObject* Upgrade_sign = nullptr;

    void awake() override;
    // The kinds' levels are read as they wake, after this page: the sign waits for them.
    void start() override;
    void MonsterUnlock();
    void Scan_star();
    void Moster_icon_init();
    void Moster_task();
    void Reset();
    void Select(Monster_attack* _data);
    void Point_at_ready();
    void Show_upgrade_sign();

  private:
    bool levelsKnown_ = false;

    Monster_attack* kind(int i) const;
    bool storedUnlock(int i) const;
    void showIcon(const mt::Picture* picture);
};

} // namespace game
