/*
 * Compares neighbouring tiles along the rows and columns and lights frames and a warning where a
 * swipe could merge two at the cap. The panel and card are filled once at start from cell 0's cap.
 * After that each frame computes a 16-bit mask, one bit per cell, and the widgets are touched only
 * when it differs from the mask last shown.
 */
#include "board/CapWatch.h"

#include "board/BoardRule.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/IconControl.h"
#include "board/NumberDisplay.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

namespace {

// The sliding tile needs CanMove and the cell it enters CanCombie, as in the swipe rule; either
// order will do, since a line can be swiped both ways.
bool canMeet(const GameNumber& a, const GameNumber& b) {
    return (a.CanMove && b.CanCombie) || (b.CanMove && a.CanCombie);
}

// One row or column, cell `first` and three more `step` apart.
uint16_t threatenedLine(const std::array<GameNumber*, rule::kCells>& cells, int first, int step) {
    uint16_t out = 0;
    int prev = -1;
    for (int i = 0; i < 4; ++i) {
        int k = first + i * step;
        const GameNumber& c = *cells[static_cast<size_t>(k)];
        if (c.Num == 0) continue;
        if (prev >= 0) {
            const GameNumber& p = *cells[static_cast<size_t>(prev)];
            if (p.Num == c.Num && c.Num > 0 && c.Num >= c.currentCap() && canMeet(p, c))
                out |= static_cast<uint16_t>((1u << prev) | (1u << k));
        }
        // Empty cells leave prev alone, while a tile of any value replaces it. With a cap of 512,
        // a row from cell 4 holding 512, 0, 512, 2 sets bits 4 and 6, or 0x50; a 2 between them
        // would set none.
        prev = k;
    }
    return out;
}

} // namespace

uint16_t CapWatch::threatened(const std::array<GameNumber*, rule::kCells>& cells) {
    uint16_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= threatenedLine(cells, i * 4, 1) | threatenedLine(cells, i, 4);
    return out;
}

void CapWatch::start() {
    if (!Game_control || !Game_control->Number_arr[0]) return;
    int32_t cap = Game_control->Number_arr[0]->currentCap();
    if (cap > GameNumber::kLargestMonster) {
        // No picture: the words take the middle of the row.
        if (Cap_picture) Cap_picture->gameObject().setActive(false);
        if (Cap_text) Cap_text->gameObject().localPosition.x = 0;
        UILanguage::Say(Cap_text, "cap_none");
        // Leaves before the card is filled, so its widgets stay as they were.
        return;
    }
    const mt::Picture* monster =
        Icon_Control ? Icon_Control->GetSprite(GameNumber::monsterId(cap)) : nullptr;
    for (mt::Sprite* picture : {Cap_picture, Card_picture})
        if (picture && monster) picture->setPicture(monster);
    for (mt::TextLabel* value : {Cap_text, Card_value})
        UILanguage::Plain(value, std::to_string(cap));
    UILanguage::Say(Card_text, "news_cap_text", {cap});
}

void CapWatch::update(float) {
    if (!Game_control) return;
    // Judged on the board as it stands once the slides have landed.
    for (auto* visual : Game_control->NumberDisplay_arr)
        if (visual->enabled) return;
    uint16_t now = threatened(Game_control->Number_arr);
    if (now != shown_) show(now);
}

void CapWatch::show(uint16_t cells) {
    shown_ = cells;
    // Visits all cells, not just the set bits, so frames from the previous mask go out.
    for (int k = 0; k < rule::kCells; ++k)
        if (mt::GameObject* frame = Game_control->NumberDisplay_arr[k]->box_warn)
            frame->setActive((cells >> k) & 1u);
    if (Warning) Warning->setActive(cells != 0);
}

} // namespace game
