/*
 * Runs the item shop: shows how many of each item are held, describes one item at a time and sells
 * items for coins. The public methods for single items pass a fixed index from 0 to 3 to describe
 * or buy, and that index picks the store key, label, price and texts alike. A purchase ends in
 * Item_InIt, which sets counts and buttons from the store again.
 */
#include "items/item_control.h"

#include "items/ItemNames.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Coin_Control.h"
#include "services/Counts.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

namespace {

// In index order; a swap here would show and add counts under the wrong item.
constexpr const char* kKeys[4] = {"ItemA", "ItemB", "ItemC", "ItemD"};

void setOn(mt::Button* b, bool on) {
    if (b) b->setInteractable(on);
}

void setAll(const item_control& s, bool a, bool b, bool c, bool d) {
    setOn(s.Buy_A, a);
    setOn(s.Buy_B, b);
    setOn(s.Buy_C, c);
    setOn(s.Buy_D, d);
}

} // namespace

void item_control::awake() {
    Item_InIt();
}

mt::TextLabel* item_control::countLabel(int index) const {
    mt::TextLabel* labels[4] = {ItemA_text, ItemB_text, ItemC_text, ItemD_text};
    return labels[index];
}

void item_control::Item_InIt() {
    // A refresh after a purchase also goes back to the first item's description.
    itemA_data();
    mt::Store& store = world().store();
    for (int i = 0; i < 4; ++i)
        if (auto* l = countLabel(i)) l->setText(std::to_string(store.getInt(kKeys[i])));
    // Four tests in order, each later one that holds overriding the earlier.
    int c = store.getInt("Coins");
    // With 4000 coins the second and third tests hold, so the third decides: A and B can be
    // bought, C and D cannot.
    if (c > 9999) setAll(*this, true, true, true, true);
    if (c <= 9999) setAll(*this, true, true, true, false);
    if (c <= 4999) setAll(*this, true, true, false, false);
    if (c < 3000) setAll(*this, false, false, false, false);
}

void item_control::describe(int index) {
    playSE(world(), "beep-23");
    UILanguage::Say(Item_title, itemNameID(index));
    UILanguage::Say(Item_info, "item_desc_" + std::to_string(index));
}

void item_control::itemA_data() {
    describe(0);
}
void item_control::itemB_data() {
    describe(1);
}
void item_control::itemC_data() {
    describe(2);
}
void item_control::itemD_data() {
    describe(3);
}

void item_control::buy(int index, int amount) {
    mt::Store& store = world().store();
    // Too few coins ends the purchase before the store is touched, whatever state the button is
    // in.
    if (store.getInt("Coins") < kPrice[index]) return;
    playSE(world(), "button-3");
    addToCount(store, kKeys[index], amount);
    if (auto* l = countLabel(index)) l->setText(std::to_string(store.getInt(kKeys[index])));
    if (Coin_system) Coin_system->ReduceCoins(kPrice[index]);
    Item_InIt();
}

void item_control::AdditemA(int _value) {
    buy(0, _value);
}
void item_control::AdditemB(int _value) {
    buy(1, _value);
}
void item_control::AdditemC(int _value) {
    buy(2, _value);
}
void item_control::AdditemD(int _value) {
    buy(3, _value);
}

} // namespace game
