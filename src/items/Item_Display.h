// The item bar of a play screen: counts, lock states and badges of the four item buttons.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <vector>

namespace mt {
class Button;
class GameObject;
class TextLabel;
} // namespace mt

namespace game {

class Item_Display : public mt::Component<Item_Display> {
  public:
    mt::TextLabel* ItemA = nullptr;
    mt::TextLabel* ItemB = nullptr;
    mt::TextLabel* ItemC = nullptr;
    mt::TextLabel* ItemD = nullptr;
    std::vector<mt::Button*> item_button_list;
    std::vector<mt::GameObject*> Item_menberbg_list;
    int32_t Ia = 0, Ib = 0, Ic = 0, Id = 0;
    bool IsFirstStep = false;
    bool IsNoUndo = false;
    // Over each locked button: a lock and one line saying why; hidden while it can be used.
    std::vector<mt::GameObject*> item_lock_list;
    std::vector<mt::TextLabel*> item_reason_list;

    // The reasons' IDs in the language table.
    static constexpr const char* kNoneLeft = "item_none_left";
    static constexpr const char* kNoMoveYet = "item_no_move_yet";
    static constexpr const char* kNothingToUndo = "item_nothing_to_undo";

    void awake() override;
    void ItemPlay_InIt();
    void Noitem_Ia();
    void Noitem_Ib();
    void Noitem_Ic();
    void Noitem_Id();
    void NoItem_display();
    void ItemOpen();
    void ReduceItem_A();
    void ReduceItem_B();
    void ReduceItem_C();
    void ReduceItem_D();
    void Add_item_A();
    void Add_item_B();
    void Add_item_C();
    void Add_item_D();
    // Whether item `index` has a count to spend: 1 or more.
    bool canSpend(int index) const;

  private:
    // Reads the stored count of item `index` and sets its button and badge.
    void refresh(int index);
    // Adds `delta` to the count, stopping at the ends of its range; a count below 1 is never
    // spent.
    void change(int index, int delta);
    // Shows or hides the lock of button `index` after its lock state; the reason follows the
    // same tests that lock it.
    void showLock(int index);
    // The ID of the reason's words, or "" when nothing holds the button back.
    const char* lockReason(int index) const;
};

} // namespace game
