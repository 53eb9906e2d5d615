#include "screens/PlayScreen.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/IconControl.h"
#include "board/NumberDisplay.h"
#include "board/PoolBoxEffect.h"
#include "board/box_effect_plus.h"
#include "board/size_anim.h"
#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "services/Coin_Control.h"

#include <memory>
#include <string>

namespace game {

namespace {

using namespace layout;

// The board: centred in the swipe area, cells 1.1 units apart.
constexpr mt::Vec3 kBoardCentre{0, -0.6f, 0};
constexpr float kPitch = 1.1f;

mt::Vec3 cellPosition(int k) {
    int row = k / 4, col = k % 4;
    return {kBoardCentre.x + (col - 1.5f) * kPitch, kBoardCentre.y + (1.5f - row) * kPitch, 0};
}

std::shared_ptr<const mt::AnimClip> mergeBurstClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Box_effect";
    clip->length = 0.4f;
    clip->tracks.push_back({"", mt::AnimProperty::Scale, {{0, 0.5f}, {0.15f, 1.25f}, {0.4f, 1.5f}}});
    clip->tracks.push_back({"", mt::AnimProperty::Alpha, {{0, 1}, {0.2f, 0.9f}, {0.4f, 0}}});
    clip->tracks.push_back({"", mt::AnimProperty::Rotation, {{0, 0}, {0.4f, -40}}});
    clip->events.push_back({0.4f, [](mt::GameObject& o) { o.get<box_effect_plus>()->Box_effect_close(); }});
    return clip;
}

std::string monsterPicture(int id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "monsters/monster_%02d", id);
    return buf;
}

IconControl& buildIcons(mt::World& w) {
    auto& icons = w.create("Icon_Control").add<IconControl>();
    for (int id = 0; id <= 16; ++id) icons.Icon_arr.push_back(w.pictures().get(monsterPicture(id)));
    icons.Icon_stay = w.pictures().get("board/tile_stay");
    icons.Icon_Move = w.pictures().get("board/tile_move");
    icons.Box_Icon = w.pictures().get("board/board");
    return icons;
}

PoolBoxEffect& buildEffectPool(mt::World& w) {
    mt::GameObject& poolObj = w.create("Pool_Box_Effect");
    auto& pool = poolObj.add<PoolBoxEffect>();
    mt::GameObject& fx = pictureObject(w, "Box_effect", "board/merge_effect", {}, kEffect, &poolObj);
    fx.add<box_effect_plus>();
    fx.add<mt::Animator>().addClip(mergeBurstClip());
    fx.setActive(false);
    pool.Box_effect = &fx;
    return pool;
}

NumberDisplay& buildVisual(mt::World& w, int k, IconControl& icons) {
    std::string n = std::to_string(k);
    mt::GameObject& vis = w.create("NumberDisplay_arr_" + n);
    vis.localPosition = cellPosition(k);
    // Visuals and pops do per-frame work only while they animate.
    auto& d = vis.add<NumberDisplay>();
    d.enabled = false;
    mt::GameObject& img = pictureObject(w, "box_image_" + n, monsterPicture(0), {}, kTile, &vis);
    d.box_image = img.get<mt::Sprite>();
    d.box_scale = &img.add<size_anim>();
    d.box_scale->enabled = false;
    d.box_buff = &pictureObject(w, "box_buff_" + n, "board/marker", {}, kMarker, &vis);
    d.box_buff->setActive(false);
    auto& txt = label(w, "Txt_" + n, "0", {0, -0.35f, 0}, 0.27f, kTileText, &vis);
    txt.outline = 0.16f;
    d.Txt = &txt;
    d.Icon_Control = &icons;
    vis.setActive(false);
    return d;
}

void buildHud(mt::World& w, Coin_Control& coins) {
    pictureObject(w, "Coin_plate", "ui/hud_plate", {4.9f, 4.3f, 0}, kHud);
    pictureObject(w, "Coin_icon", "ui/coin", {3.85f, 4.3f, 0}, kHud + 1);
    auto& text = label(w, "Coin_text", "0", {5.2f, 4.28f, 0}, 0.42f, kHud + 1);
    text.outline = 0.1f;
    coins.Coin_text = &text;
}

} // namespace

void buildPlayScreen(mt::World& w) {
    ensureAudioPlayers(w);
    w.input().keySwipeCentre = kBoardCentre;

    auto& bg = pictureObject(w, "background", "ui/background_play", {}, kBackground);
    bg.get<mt::Sprite>()->setSize({13.34f, 10.0f});
    pictureObject(w, "board", "board/board", kBoardCentre, kBoard);

    auto& coins = w.create("Coins").add<Coin_Control>();
    buildHud(w, coins);
    IconControl& icons = buildIcons(w);
    PoolBoxEffect& effects = buildEffectPool(w);

    mt::GameObject& controlObj = w.create("Game_Control");
    auto& control = controlObj.add<GameControl>();
    control.Coins = &coins;
    control.Pool_Box_Effect = &effects;

    for (int k = 0; k < 16; ++k) {
        mt::GameObject& cellObj = w.create("Number_arr_" + std::to_string(k));
        cellObj.localPosition = cellPosition(k);
        auto& cell = cellObj.add<GameNumber>();
        cell.Coins = &coins;
        // Star totals above the table keep the widest cap rather than refusing every merge.
        cell.M_id = GameNumber::capForStars(24);
        control.Number_arr[k] = &cell;
        control.NumberDisplay_arr[k] = &buildVisual(w, k, icons);
    }
    for (int i = 0; i < 4; ++i) {
        control.Right_arr[i] = control.Number_arr[i * 4 + 3];
        control.Left_arr[i] = control.Number_arr[i * 4];
        control.Up_arr[i] = control.Number_arr[i];
        control.Down_arr[i] = control.Number_arr[12 + i];
    }

    button(w, "again", "ui/button_gold", "重新開始", {-5.2f, -4.2f, 0}, kHud, [&control] { control.again(); })
        .gameObject()
        .localScale = {0.8f, 0.8f, 1};
}

} // namespace game
