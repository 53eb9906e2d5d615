#include "items/Item_Display.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <string>

namespace game {

namespace {

constexpr const char* kKeys[4] = {"ItemA", "ItemB", "ItemC", "ItemD"};

} // namespace

void Item_Display::awake() {
    mt::Store& store = world().store();
    Ia = store.getInt("ItemA");
    Ib = store.getInt("ItemB");
    Ic = store.getInt("ItemC");
    Id = store.getInt("ItemD");
    ItemPlay_InIt();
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
    mt::Button* button =
        index < static_cast<int>(item_button_list.size()) ? item_button_list[index] : nullptr;
    mt::GameObject* badge =
        index < static_cast<int>(Item_menberbg_list.size()) ? Item_menberbg_list[index] : nullptr;
    if (count == 0) {
        if (button) button->setInteractable(false);
        if (badge) badge->setActive(false);
        return;
    }
    // Right after an undo the undo stays locked until the next move; its badge is left alone.
    if (index == 0 && IsNoUndo) {
        if (button) button->setInteractable(false);
        return;
    }
    if (button) button->setInteractable(true);
    if (badge) badge->setActive(true);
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

void Item_Display::ItemOpen() {
    for (auto* b : item_button_list)
        if (b) b->setInteractable(true);
}

void Item_Display::change(int index, int delta) {
    mt::Store& store = world().store();
    store.setInt(kKeys[index], store.getInt(kKeys[index]) + delta);
    refresh(index);
    mt::TextLabel* labels[4] = {ItemA, ItemB, ItemC, ItemD};
    if (labels[index]) labels[index]->setText(std::to_string(store.getInt(kKeys[index])));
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
