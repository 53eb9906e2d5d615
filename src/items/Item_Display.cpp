/*
 * Mirrors the four stored item counts in labels, buttons, badges and locks. The store holds the
 * true count, and Ia to Id are copies that refresh renews. A change runs from the store to
 * refresh, which sets the button and badge, and then to showLock, which reads the button's state
 * to show the lock and its reason.
 */
#include "items/Item_Display.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

namespace {

constexpr const char* kKeys[4] = {"ItemA", "ItemB", "ItemC", "ItemD"};

// A list shorter than four gives null instead of a read past its end. A negative index is not
// caught, so callers pass 0 to 3.
template <class T> T* entry(const std::vector<T*>& list, int index) {
    return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

} // namespace

void Item_Display::awake() {
    mt::Store& store = world().store();
    Ia = store.getInt("ItemA");
    Ib = store.getInt("ItemB");
    Ic = store.getInt("ItemC");
    Id = store.getInt("ItemD");
    ItemPlay_InIt();
    // The buttons start as the layout locked them; say why.
    for (int i = 0; i < 4; ++i)
        showLock(i);
}

void Item_Display::ItemPlay_InIt() {
    int32_t counts[4] = {Ia, Ib, Ic, Id};
    mt::TextLabel* labels[4] = {ItemA, ItemB, ItemC, ItemD};
    for (int i = 0; i < 4; ++i)
        if (labels[i]) labels[i]->setText(std::to_string(counts[i]));
}

void Item_Display::refresh(int index) {
    int32_t count = world().store().getInt(kKeys[index]);
    int32_t* copies[4] = {&Ia, &Ib, &Ic, &Id};
    *copies[index] = count;
    mt::Button* button = entry(item_button_list, index);
    mt::GameObject* badge = entry(Item_menberbg_list, index);
    // A save may hold a count below 0: it locks as none left.
    if (count < 1) {
        if (button) button->setInteractable(false);
        if (badge) badge->setActive(false);
    } else if (index == 0 && IsNoUndo) {
        // Right after an undo the undo stays locked until the next move; its badge is left alone.
        if (button) button->setInteractable(false);
    } else {
        if (button) button->setInteractable(true);
        if (badge) badge->setActive(true);
    }
    // Last, because it reads both the button state set above and the copied count.
    showLock(index);
}

const char* Item_Display::lockReason(int index) const {
    const int32_t counts[4] = {Ia, Ib, Ic, Id};
    // The order decides which reason wins: with no undo left and IsNoUndo set, the line says none
    // are left.
    if (counts[index] < 1) return kNoneLeft;
    if (index == 0 && IsNoUndo) return kNothingToUndo;
    if (!IsFirstStep) return kNoMoveYet;
    return "";
}

void Item_Display::showLock(int index) {
    mt::Button* button = entry(item_button_list, index);
    // Taken from the button itself, so a lock set by the layout shows too, even with a count in
    // hand. A missing button counts as unlocked.
    bool locked = button && !button->interactable;
    mt::setShown(entry(item_lock_list, index), locked);
    mt::TextLabel* reason = entry(item_reason_list, index);
    if (!reason) return;
    // A locked button without a reason still shows its lock, but its line is hidden.
    const std::string why = locked ? lockReason(index) : "";
    if (!why.empty()) UILanguage::Say(reason, why);
    reason->gameObject().setActive(!why.empty());
}

void Item_Display::Noitem_Ia() {
    refresh(0);
}
void Item_Display::Noitem_Ib() {
    refresh(1);
}
void Item_Display::Noitem_Ic() {
    refresh(2);
}
void Item_Display::Noitem_Id() {
    refresh(3);
}

void Item_Display::NoItem_display() {
    Noitem_Ia();
    Noitem_Ib();
    Noitem_Ic();
    Noitem_Id();
}

// Unlocks the buttons whatever their counts; a later NoItem_display locks those with none left
// again.
void Item_Display::ItemOpen() {
    for (auto* b : item_button_list)
        if (b) b->setInteractable(true);
    for (int i = 0; i < 4; ++i)
        showLock(i);
}

void Item_Display::change(int index, int delta) {
    mt::Store& store = world().store();
    // Adding works from 0, but spending needs a count: at 0, a delta of -1 leaves the store as it
    // is and the display is still refreshed.
    if (delta >= 0 || canSpend(index)) addToCount(store, kKeys[index], delta);
    refresh(index);
    mt::TextLabel* labels[4] = {ItemA, ItemB, ItemC, ItemD};
    // refresh leaves the figures alone, so the label is set here.
    if (labels[index]) labels[index]->setText(std::to_string(store.getInt(kKeys[index])));
}

bool Item_Display::canSpend(int index) const {
    // The range tests come first, as they guard the read of kKeys.
    return index >= 0 && index < 4 && world().store().getInt(kKeys[index]) >= 1;
}

void Item_Display::ReduceItem_A() {
    change(0, -1);
}
void Item_Display::ReduceItem_B() {
    change(1, -1);
}
void Item_Display::ReduceItem_C() {
    change(2, -1);
}
void Item_Display::ReduceItem_D() {
    change(3, -1);
}
void Item_Display::Add_item_A() {
    change(0, 1);
}
void Item_Display::Add_item_B() {
    change(1, 1);
}
void Item_Display::Add_item_C() {
    change(2, 1);
}
void Item_Display::Add_item_D() {
    change(3, 1);
}

} // namespace game
