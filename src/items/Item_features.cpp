/*
 * Runs the items that act on the board. For a picked cell, item_mode says what a tap does: 1
 * destroys, 2 swaps two cells, 3 raises a monster. open marks the cells that may be tapped, shows
 * the overlay and puts the board to sleep; click acts and close wakes the board again. Undo and
 * the reshuffle need no pick and wake the board themselves, while Box chooses between a raise and
 * a reshuffle.
 */
#include "items/Item_features.h"

#include "board/BoardRule.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "board/PoolBoxEffect.h"
#include "board/size_anim.h"
#include "items/Item_Display.h"
#include "items/Item_banner.h"
#include "items/Item_button.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <string>

namespace game {

void Item_features::awake() {
    if (!Game_contrl) return;
    // Button i, cell i and display i belong together, so the three lists must share one order; the
    // loop stops at the shorter of btn_arr and the board.
    for (size_t i = 0; i < btn_arr.size() && i < rule::kCells; ++i)
        btn_arr[i]->init(this, Game_contrl->Number_arr[i], Game_contrl->NumberDisplay_arr[i]);
}

void Item_features::open() {
    markPickable();
    gameObject().setActive(true);
    Game_stop();
}

void Item_features::markPickable() {
    if (!Game_contrl) return;
    // Every button is set, not just the hidden ones: after mode 3 has hidden the cells below 2, a
    // swap or a blast needs them back.
    for (size_t i = 0; i < btn_arr.size() && i < rule::kCells; ++i)
        btn_arr[i]->gameObject().setActive(item_mode != 3 || Game_contrl->Number_arr[i]->Num >= 2);
}

void Item_features::close() {
    gameObject().setActive(false);
    Game_Continue();
}

void Item_features::Game_stop() {
    if (Game_contrl) Game_contrl->enabled = false;
}

void Item_features::Game_Continue() {
    if (Game_contrl) Game_contrl->Wake();
}

void Item_features::Number_Destroy() {
    item_mode = 1;
    open();
}

void Item_features::Number_change() {
    item_mode = 2;
    open();
}

void Item_features::Number_level_Up() {
    item_mode = 3;
    open();
}

void Item_features::click(Item_button* _btn) {
    switch (item_mode) {
    case 3:
        // Only a monster tile can grow: an empty or special cell would give nothing and count
        // as a win in a stage without a target. The overlay stays open for another tap.
        if (!_btn->m_Num || _btn->m_Num->Num < 2) return;
        Number_levelUp(_btn);
        close();
        break;
    case 2:
        btn_list.push_back(_btn);
        // The first tap only waits in btn_list; the overlay stays open and the board asleep until
        // the second.
        if (btn_list.size() < 2) return;
        Number_Trade();
        close();
        break;
    case 1:
        // blast reads the cell's number and picture, so it goes before Number_Destroy acts on the
        // cell.
        blast(*_btn);
        _btn->Number_Destroy();
        close();
        break;
    default:
        break;
    }
}

void Item_features::blast(const Item_button& btn) {
    if (!Blast || !btn.m_Num) return;
    mt::GameObject* fx = Blast->Box_pool();
    mt::Vec3 at = btn.m_Num->gameObject().worldPosition();
    fx->setWorldPosition({at.x, at.y, 0});
    // The tile's own picture bursts with it; an empty cell's blast has nothing to throw.
    if (mt::GameObject* tile = fx->findChild(kBlastTile)) {
        bool full = btn.m_Num->Num != 0 && btn.m_Display && btn.m_Display->box_image;
        tile->setActive(full);
        if (full) tile->get<mt::Sprite>()->setPicture(btn.m_Display->box_image->picture());
    }
    for (GameNumber* n : btn.m_Num->Dir_Target)
        if (n && n->Num != 0 && n->Number_Display && n->Number_Display->box_scale)
            n->Number_Display->box_scale->sizeaction();
}

void Item_features::Item_Undo() {
    if (Game_contrl) {
        // undotimes changes the cells in place, so their numbers are copied first to tell
        // afterwards which ones it changed.
        std::array<int32_t, rule::kCells> before{};
        for (size_t i = 0; i < before.size(); ++i)
            before[i] = Game_contrl->Number_arr[i]->Num;
        Game_contrl->undotimes();
        rewind(before);
    }
    Game_Continue();
}

void Item_features::rewind(const std::array<int32_t, rule::kCells>& before) {
    // At the board's middle, however the screen has placed it.
    if (Rewind) {
        const mt::Vec3 a = Game_contrl->Number_arr[0]->gameObject().worldPosition();
        // Cells 0 and 15 are taken as opposite corners, so half their sum is the centre: 1 and 7
        // give 4.
        const mt::Vec3 b = Game_contrl->Number_arr[15]->gameObject().worldPosition();
        Rewind->Box_pool()->setWorldPosition((a + b) * 0.5f);
    }
    for (size_t i = 0; i < before.size(); ++i) {
        GameNumber* cell = Game_contrl->Number_arr[i];
        // A cell going from 3 back to 2 plays the rewind; one going from 2 to 0 has no tile left
        // to play it.
        if (cell->Num != before[i] && cell->Num != 0) Game_contrl->NumberDisplay_arr[i]->Rewind();
    }
}

bool Item_features::anyMonster() const {
    if (!Game_contrl) return false;
    for (auto* cell : Game_contrl->Number_arr)
        if (cell->Num >= 2) return true;
    return false;
}

bool Item_features::boardEmpty() const {
    if (!Game_contrl) return true;
    for (auto* cell : Game_contrl->Number_arr)
        if (cell->Num != 0) return false;
    return true;
}

bool Item_features::Box() {
    // The box never offers a pick that cannot be made: with no monster to grow it reshuffles,
    // and on an empty board it has nothing to do at all.
    if (boardEmpty()) {
        if (Pandora_text) Pandora_text->show(kPandoraEmpty);
        Game_Continue();
        return false;
    }
    // The draw is made only when there is a monster; then values above 0.5 raise one and the rest
    // reshuffle.
    bool levelUp = anyMonster() && world().random().value() > 0.5f;
    if (Pandora_text) Pandora_text->show(levelUp ? kPandoraLevelUp : kPandoraShuffle);
    if (levelUp) {
        item_mode = 3;
        open();
        return true;
    }
    Number_random();
    return true;
}

void Item_features::Pick_cancel() {
    // close hides the overlay, so a cancel after a finished pick stops here and returns no item.
    if (!gameObject().activeSelf()) return;
    // A half-made swap is dropped, or its first cell would pair with the first tap of the next
    // swap.
    btn_list.clear();
    if (item) {
        if (item_mode == 1) item->Add_item_C();
        if (item_mode == 2) item->Add_item_B();
        if (item_mode == 3) item->Add_item_D();
    }
    close();
}

void Item_features::Number_Trade() {
    if (btn_list.size() < 2) return;
    Item_button* a = btn_list[0];
    Item_button* b = btn_list[1];
    int32_t first = a->m_Num->Num;
    a->m_Num->SetNum(b->m_Num->Num);
    b->m_Num->SetNum(first);
    a->m_Display->ShowNum();
    b->m_Display->ShowNum();
    btn_list.clear();
}

void Item_features::Number_levelUp(Item_button* _btn) {
    _btn->m_Num->LevelUp();
    world().log().write("Num=" + std::to_string(_btn->m_Num->Num));
    _btn->m_Display->ShowNum();
}

void Item_features::Number_random() {
    if (!Game_contrl) return;
    // The values of all sixteen cells, empties too, dealt out again at random.
    std::vector<int32_t> pool;
    pool.reserve(rule::kCells);
    for (auto* cell : Game_contrl->Number_arr)
        pool.push_back(cell->Num);
    for (int i = 0; i < rule::kCells; ++i) {
        // k must stay below the pool's size, which shrinks from 16 to 1; the erase below deals
        // each entry out exactly once.
        int k = world().random().range(0, static_cast<int>(pool.size()));
        Game_contrl->Number_arr[i]->SetNum(pool[static_cast<size_t>(k)]);
        Game_contrl->NumberDisplay_arr[i]->ShowNum();
        pool.erase(pool.begin() + k);
    }
    Game_Continue();
}

} // namespace game
