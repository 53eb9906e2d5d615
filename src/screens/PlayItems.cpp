// The item bar and its panels, the flying bonus and the roulette.
#include "board/BoardRule.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/PoolBoxEffect.h"
#include "items/FlyControl.h"
#include "items/ItemNames.h"
#include "items/Item_Display.h"
#include "items/Item_banner.h"
#include "items/Item_button.h"
#include "items/Item_features.h"
#include "items/Item_question.h"
#include "items/RandomHelperDemo.h"
#include "items/Roll_loop.h"
#include "items/item_show_effect.h"
#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "services/UILanguage.h"
#include "stage/PassControl.h"

#include <cmath>
#include <memory>
#include <string>

namespace game {

namespace {

using namespace layout;

// The bar, its buttons and the overlay's cancel tray and button share this height. Badges, locks
// and reason plates are offset from it, so moving the bar means changing this value alone.
constexpr float kBarY = -4.2f;
// Above the flying bonus: while a cell is awaited, nothing else on the screen takes a press.
constexpr int kOverlayOrder = kHud + 20;
// The question draws from this order up to 3 above it and the roulette up to 7 above its own, so
// the gap of ten keeps the two panels from mixing their layers.
constexpr int kQuestionOrder = kPanel + 40;
constexpr int kRouletteOrder = kPanel + 50;
// Turns an item index into the letter of its pictures: index 2 gives items/item_c and
// items/show_c. The order has to match the A to D order of the tables below.
constexpr const char* kLetters = "abcd";

// Reads the position at the time of the call, so the board's Number_arr must be filled and laid
// out before the overlay is built. There is no range check: k has to be a valid index.
mt::Vec3 cellOf(GameControl& control, int k) {
    return control.Number_arr[k]->gameObject().worldPosition();
}

// Carries pointers from one build step to the next: buildShows and buildOverlay fill what
// buildQuestion reads, and buildItems takes the rest. It owns nothing and dies when buildItems
// returns, so callbacks must capture the pointers themselves and not this struct.
struct ItemParts {
    mt::GameObject* question = nullptr;
    Item_question* asker = nullptr;
    Item_features* overlay = nullptr;
    std::array<mt::GameObject*, 4> shows{};
};

// Makes one hidden show for each of the four items: two rings with the item's picture above them.
// The rings are also handed to the effect component on the parent object, which stays active while
// the shows are off.
void buildShows(mt::World& w, ItemParts& parts) {
    mt::GameObject& holder = w.create("item_show_effect");
    auto& fx = holder.add<item_show_effect>();
    fx.Aspeed_0 = 1.2f;
    fx.Aspeed_1 = -0.8f;
    // Holds the addresses of the component's pointer fields, so the loop can fill them by index.
    // With i = 2 and r = 1 the object C_effect_1 lands in fx.C_effect_1.
    mt::GameObject** rings[4][2] = {{&fx.A_effect_0, &fx.A_effect_1},
                                    {&fx.B_effect_0, &fx.B_effect_1},
                                    {&fx.C_effect_0, &fx.C_effect_1},
                                    {&fx.D_effect_0, &fx.D_effect_1}};
    for (int i = 0; i < 4; ++i) {
        mt::GameObject& show = w.create("ItemShow_arr_" + std::to_string(i), &holder);
        show.localPosition = {-4.75f, -1.9f, 0};
        for (int r = 0; r < 2; ++r) {
            auto& ring =
                pictureObject(w, std::string(1, char('A' + i)) + "_effect_" + std::to_string(r),
                              "items/ring_" + std::to_string(r), {}, kHud + 5 + r, &show);
            ring.localScale = {0.7f, 0.7f, 1};
            *rings[i][r] = &ring;
        }
        pictureObject(w, "ItemShow_picture_" + std::to_string(i),
                      std::string("items/show_") + kLetters[i], {}, kHud + 8, &show)
            .localScale = {0.75f, 0.75f, 1};
        // Starts hidden. The question's yes handler hides it again once its growing tween is over.
        show.setActive(false);
        parts.shows[i] = &show;
    }
}

// Builds the screen on which a cell is picked: a dimmer, a hint, one frame over each cell and a
// way to cancel, all under one object so that they open and shut together. The link back to the
// item bar is not set here; buildItems adds it afterwards.
void buildOverlay(mt::World& w, GameControl& control, ItemParts& parts) {
    mt::GameObject& obj = w.create("item_Features");
    auto& overlay = obj.add<Item_features>();
    overlay.Game_contrl = &control;
    // One order below the frames, so the dimming lies under them and not over them.
    dimmer(obj, kOverlayOrder - 1, 0.25f);
    auto& hint = words(w, "item_Features_hint", "item_pick_cell", {0, 1.95f, 0}, 0.34f,
                       kOverlayOrder + 2, &obj);
    hint.outline = 0.14f;
    hint.color = {0.6f, 1, 1, 1};
    const mt::Picture* picked = w.pictures().get("items/cell_picked");
    for (int k = 0; k < rule::kCells; ++k) {
        // The overlay object is not moved from its default place, so a cell's world position can
        // serve as the frame's local one.
        mt::GameObject& b = pictureObject(w, "btn_arr_" + std::to_string(k), "items/cell_pick",
                                          cellOf(control, k), kOverlayOrder, &obj);
        auto& cellButton = b.add<Item_button>();
        auto& press = b.add<mt::Button>();
        press.size = {1.05f, 1.05f};
        mt::Sprite* look = b.get<mt::Sprite>();
        // The frame changes its look before the pick is handled and does not change back here. The
        // question's yes handler restores the plain frames before the next pick.
        press.bind([&cellButton, look, picked] {
            look->setPicture(picked);
            cellButton.onclick();
        });
        // Pushed in cell order, so btn_arr[k] is the frame over Number_arr[k].
        overlay.btn_arr.push_back(&cellButton);
    }
    // In the item bar's place: no item can be used while a cell is awaited.
    pictureObject(w, "Pick_cancel_bar", "items/cancel_tray", {0, kBarY, 0}, kOverlayOrder + 1,
                  &obj);
    // Shared by the cancel button and Escape, so both ways out run the same steps.
    auto giveUp = [&overlay] { overlay.Pick_cancel(); };
    button(w, "Pick_cancel", "ui/button_red", "cancel", {0, kBarY, 0}, kOverlayOrder + 2, giveUp,
           &obj);
    auto& esc = obj.add<mt::EscapeAction>();
    esc.order = kOverlayOrder;
    esc.act = giveUp;
    obj.setActive(false);
    parts.overlay = &overlay;

    // Not inside the overlay: a reshuffle speaks while the overlay stays shut.
    mt::GameObject& pandora =
        pictureObject(w, "Pandora_text", "items/pandora_banner", {0, 2.72f, 0}, kOverlayOrder + 5);
    auto& line = pandora.add<mt::TextLabel>();
    line.fontSize = 0.3f;
    line.order = kOverlayOrder + 6;
    line.outline = 0.12f;
    line.color = {1, 0.96f, 0.78f, 1};
    // Its words are the item's, told when it shows.
    pandora.add<UILanguage>();
    overlay.Pandora_text = &pandora.add<Item_banner>();
    pandora.setActive(false);
}

// The bomb's blast: the tile swells and goes as the burst flares over it and smoke spreads.
std::shared_ptr<const mt::AnimClip> blastClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Bomb_blast";
    // An empty path animates the effect object itself; a name animates the child that
    // buildItemEffects creates under it. The tile is gone at 0.3 s, the burst at 0.45 s and the
    // smoke at 0.6 s, so the clip has to last until the smoke's final key.
    clip->tracks = {
        {"", mt::AnimProperty::Scale, {{0, 0.3f}, {0.1f, 1.35f}, {0.45f, 1.6f}}},
        {"", mt::AnimProperty::Alpha, {{0, 1}, {0.18f, 1}, {0.45f, 0}}},
        {"", mt::AnimProperty::Rotation, {{0, 0}, {0.45f, 25}}},
        {Item_features::kBlastTile, mt::AnimProperty::Scale, {{0, 1}, {0.08f, 1.25f}, {0.3f, 0}}},
        {Item_features::kBlastTile, mt::AnimProperty::Rotation, {{0, 0}, {0.3f, -70}}},
        {"Bomb_blast_smoke", mt::AnimProperty::Scale, {{0, 0.6f}, {0.6f, 2.1f}}},
        {"Bomb_blast_smoke", mt::AnimProperty::Alpha, {{0, 0}, {0.08f, 0.85f}, {0.6f, 0}}},
    };
    endsAt(*clip, 0.6f);
    return clip;
}

// The undo's swirl: it turns back once over the board as it comes and goes.
std::shared_ptr<const mt::AnimClip> rewindClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Undo_rewind";
    // From -200 to 160 degrees is 360, one full turn. The alpha reaches zero at the same 0.5 s, so
    // the swirl is out of sight when the turn ends.
    clip->tracks = {
        {"", mt::AnimProperty::Rotation, {{0, -200}, {0.5f, 160}}},
        {"", mt::AnimProperty::Scale, {{0, 1.3f}, {0.5f, 1.05f}}},
        {"", mt::AnimProperty::Alpha, {{0, 0}, {0.1f, 0.95f}, {0.3f, 0.9f}, {0.5f, 0}}},
    };
    endsAt(*clip, 0.5f);
    return clip;
}

// Sets up the two pooled effects and hands them to the overlay component. In the blast the smoke
// lies lowest, then the tile, then the burst, at orders 4, 5 and 6 above kEffect.
void buildItemEffects(mt::World& w, Item_features& overlay) {
    PoolBoxEffect& blast = effectPool(w, "Bomb_blast", "items/blast", blastClip(), kEffect + 6);
    mt::GameObject& fx = *blast.Box_effect;
    // The name must stay equal to the track path in blastClip, or the smoke would no longer be
    // animated.
    pictureObject(w, "Bomb_blast_smoke", "town/dust_puff", {}, kEffect + 4, &fx);
    pictureObject(w, Item_features::kBlastTile, monsterPicture(0), {}, kEffect + 5, &fx);
    overlay.Blast = &blast;
    overlay.Rewind = &effectPool(w, "Undo_rewind", "items/rewind", rewindClip(), kEffect + 6);
}

// Must run after buildShows and buildOverlay, because it reads parts.shows and parts.overlay. One
// panel serves all four items: the texts and icon set here are item 0's, and the button pressed
// later says which item is meant.
void buildQuestion(mt::World& w, Item_Display& bar, ItemParts& parts) {
    mt::GameObject& root = w.create("Item_question");
    dimmer(root, kQuestionOrder);
    mt::GameObject& card = w.create("Item_question_card", &root);
    card.localPosition = {0, 0.15f, 0};
    picture(w, card, "ui/panel", kQuestionOrder + 1).setSize({6.2f, 4.2f});
    auto& asker = root.add<Item_question>();
    asker.item = &bar;
    asker.item_Features = parts.overlay;
    asker.ItemShow_arr = parts.shows;
    // The header names the item, with its item-bar picture on the corner.
    // The item's words are filled in as its button is pressed.
    auto& title = words(w, "ItemQuestion_title", itemNameID(0), {0, 1.86f, 0}, 0.34f,
                        kQuestionOrder + 2, &root);
    title.color = {0.42f, 0.22f, 0.08f, 1};
    asker.ItemQuestion_title = &title;
    mt::GameObject& icon = pictureObject(w, "ItemQuestion_icon", "items/item_a", {-2.55f, 1.9f, 0},
                                         kQuestionOrder + 3, &root);
    icon.localScale = {0.85f, 0.85f, 1};
    asker.ItemQuestion_icon = icon.get<mt::Sprite>();
    // Looked up once and kept by item index, the same index that the bar's buttons pass to
    // ItemQuestion_info.
    for (int i = 0; i < 4; ++i)
        asker.ItemQuestion_pictures[i] = w.pictures().get(std::string("items/item_") + kLetters[i]);
    auto& use = words(w, "ItemQuestion_desc", "item_use_0", {0, 1.06f, 0}, 0.24f,
                      kQuestionOrder + 2, &root);
    use.color = {0.5f, 0.36f, 0.55f, 1};
    use.bold = false;
    asker.ItemQuestion_desc = &use;
    auto& info =
        words(w, "item_info", "item_question_0", {0, 0.3f, 0}, 0.27f, kQuestionOrder + 2, &root);
    info.color = {0.23f, 0.15f, 0.3f, 1};
    asker.item_info = &info;
    mt::GameObject* panel = &root;
    Item_features* overlay = parts.overlay;
    // The order matters: the panel closes first, the frames are reset before a new pick can begin,
    // the item's show starts growing, and the item is put to use last.
    button(
        w, "ItemQuestion_yes", "ui/button", "item_use", {-1.3f, -1.05f, 0}, kQuestionOrder + 2,
        [&asker, panel, overlay, &w] {
            panel->setActive(false);
            // Fresh cell frames for the taps to come.
            const mt::Picture* pick = w.pictures().get("items/cell_pick");
            for (auto* b : overlay->btn_arr)
                b->gameObject().get<mt::Sprite>()->setPicture(pick);
            asker.Itme_show();
            // Guards the array access. With an index outside 0 to 3 the show is skipped, but
            // ItemQuestion_yes still runs.
            if (asker.cur_index >= 0 && asker.cur_index < 4) {
                mt::GameObject* show = asker.ItemShow_arr[asker.cur_index];
                show->localScale = {0.6f, 0.6f, 1};
                // Grows from 0.6 to full size in 1.2 s and then hides the show. The callback holds
                // the pointer by value, since the local variable is long gone by then.
                w.tweens().scaleTo(*show, {1, 1, 1}, 1.2f).onComplete([show] {
                    show->setActive(false);
                });
            }
            asker.ItemQuestion_yes();
        },
        &root);
    // Used by the red button and by Escape. It closes the panel before telling the asker to carry
    // on with the game.
    auto cancel = [&asker, panel] {
        panel->setActive(false);
        asker.Game_contuine();
    };
    button(w, "Game_contuine", "ui/button_red", "cancel", {1.3f, -1.05f, 0}, kQuestionOrder + 2,
           cancel, &root);
    auto& esc = root.add<mt::EscapeAction>();
    esc.order = kQuestionOrder;
    esc.act = cancel;
    root.setActive(false);
    parts.question = &root;
    parts.asker = &asker;
}

} // namespace

// Builds the bar and everything an item press leads to, in an order that must be kept: shows and
// overlay first, then the effects that hang on the overlay, then the question that links them, and
// last the buttons that open the question. The board's cells must already stand in place, since
// the overlay copies their positions.
Item_Display& buildItems(mt::World& w, GameControl& control) {
    mt::GameObject& barObj = pictureObject(w, "item", "items/bar", {0, kBarY, 0}, kHud);
    auto& bar = barObj.add<Item_Display>();
    ItemParts parts;
    buildShows(w, parts);
    buildOverlay(w, control, parts);
    parts.overlay->item = &bar;
    buildItemEffects(w, *parts.overlay);
    buildQuestion(w, bar, parts);
    // The addresses of the bar's label pointers, filled in the loop. This table, the names below
    // and kLetters must keep the same order, as one index reads all three.
    mt::TextLabel** counts[4] = {&bar.ItemA, &bar.ItemB, &bar.ItemC, &bar.ItemD};
    // Each name serves twice: as the name of the count label and as the key under which the store
    // keeps the number of that item.
    const char* names[4] = {"ItemA", "ItemB", "ItemC", "ItemD"};
    for (int i = 0; i < 4; ++i) {
        // Spreads the four buttons evenly around the middle: -2.1, -0.7, 0.7 and 2.1.
        float x = -2.1f + 1.4f * static_cast<float>(i);
        // Copied out of parts because the press handler outlives that local struct.
        mt::GameObject* question = parts.question;
        Item_question* asker = parts.asker;
        // The panel is switched on first and then told which item it is about, so its words and
        // icon change with each press.
        auto& b = button(w, "item_button_list_" + std::to_string(i),
                         std::string("items/item_") + kLetters[i], "", {x, kBarY, 0}, kHud + 1,
                         [question, asker, i] {
                             question->setActive(true);
                             asker->ItemQuestion_info(i);
                         });
        // Locked until the stage's first move.
        b.interactable = false;
        // The button, badge, lock and reason lists each get one entry per pass, so index i means
        // the same item in all four.
        bar.item_button_list.push_back(&b);
        // Up and to the right of the button: for the first item at (-1.7, -3.82).
        mt::GameObject& badge =
            pictureObject(w, "Item_menberbg_list_" + std::to_string(i), "items/badge",
                          {x + 0.4f, kBarY + 0.38f, 0}, kHud + 3);
        // A child of the badge, so hiding the badge hides the number with it.
        auto& count = label(w, names[i], "0", {0, 0.01f, 0}, 0.24f, kHud + 4, &badge);
        // Until the first move the bar shows only the items the player has.
        badge.setActive(w.store().getInt(names[i]) >= 1);
        count.outline = 0.1f;
        *counts[i] = &count;
        bar.Item_menberbg_list.push_back(&badge);
        // Across from the badge, so the count and the lock never cover each other.
        bar.item_lock_list.push_back(&pictureObject(w, "item_lock_" + std::to_string(i),
                                                    "items/lock", {x - 0.38f, kBarY + 0.34f, 0},
                                                    kHud + 3));
        mt::GameObject& reason =
            pictureObject(w, "item_reason_" + std::to_string(i), "items/reason_plate",
                          {x, kBarY - 0.38f, 0}, kHud + 5);
        auto& why = reason.add<mt::TextLabel>();
        why.fontSize = 0.165f;
        why.order = kHud + 6;
        why.color = {1, 0.93f, 0.7f, 1};
        // Its words are the lock's reason, told as the lock shows.
        reason.add<UILanguage>();
        // Holds the text label and not the plate's object, unlike the badge and lock lists.
        bar.item_reason_list.push_back(&why);
    }
    return bar;
}

namespace {

// A loop of 14 s, sampled every half second into 29 keys. With the path left empty the tracks move
// the animated object itself, and its children go along.
std::shared_ptr<const mt::AnimClip> flyClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "fly";
    clip->length = 14;
    clip->loop = true;
    mt::AnimTrack x{"", mt::AnimProperty::PosX, {}}, y{"", mt::AnimProperty::PosY, {}};
    for (int i = 0; i <= 28; ++i) {
        float t = 0.5f * static_cast<float>(i);
        // One full sine wave per loop (6.2832 is two pi): the middle at 0 s, 2.9 to the right at
        // 3.5 s, back through the middle at 7 s and 2.9 to the left at 10.5 s. Both ends lie at
        // the middle, so the sideways drift joins up when the clip repeats.
        x.keys.push_back({t, 2.9f * std::sin(t / 14 * 6.2832f)});
        // A small bob of 0.25 either way around the height 3.35, on a rhythm of its own.
        y.keys.push_back({t, 3.35f + 0.25f * std::sin(t * 1.7f)});
    }
    clip->tracks = {x, y};
    return clip;
}

// One spin a prize: the reel runs fast, slows and stops with prize k in the window.
std::shared_ptr<const mt::AnimClip> spinClip(int k, float windowY) {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Roll_anim_" + std::to_string(k);
    clip->length = 1.9f;
    mt::AnimTrack reel{"Roll_reel", mt::AnimProperty::PosY, {}};
    // Icon j hangs 1.2 * j below the reel's origin, so raising the reel by 1.2 * (10 + k) brings
    // icon 10 + k into the window. For k = 2 the reel ends at 0.2 + 14.4 = 14.6, icon 12 stands at
    // 0.2, and 12 % 5 is prize 2 again.
    float end = windowY + 1.2f * static_cast<float>(10 + k);
    for (int i = 0; i <= 16; ++i) {
        float u = static_cast<float>(i) / 16;
        // A cubic ease-out: halfway through the time, at 0.9 s, the reel has already covered 0.875
        // of its way, and the rest is the slowing down.
        float eased = 1 - (1 - u) * (1 - u) * (1 - u);
        reel.keys.push_back({u * 1.8f, windowY + (end - windowY) * eased});
    }
    clip->tracks.push_back(reel);
    // The highlight stays unseen until 1.75 s and is full at 1.9 s, so it comes up just as the
    // reel stops at 1.8 s. This clip touches prize k's highlight alone.
    clip->tracks.push_back({"Roll_arr_" + std::to_string(k),
                            mt::AnimProperty::Alpha,
                            {{0, 0}, {1.75f, 0}, {1.9f, 1}}});
    return clip;
}

// Three strips scrolling behind the window, the reel that spins to a prize under the frame, and
// the highlight of each prize in the window.
void buildReel(mt::World& w, mt::GameObject& roul, Roll_loop& roll) {
    const float windowY = 0.2f;
    // The window is 4 wide and 2.2 high around windowY. Icons stand 1.2 apart, so with one in the
    // middle its neighbours are centred just outside and cut off at the edge.
    mt::Vec2 clipMin{-2.0f, windowY - 1.1f}, clipMax{2.0f, windowY + 1.1f};
    auto clipTo = [&](mt::GameObject& o) {
        auto* s = o.get<mt::Sprite>();
        s->clipped = true;
        s->clipMin = clipMin;
        s->clipMax = clipMax;
    };
    // Three strips end to end: whatever the wrap, one of them fills the window.
    mt::GameObject& strip = w.create("Roll_imge", &roul);
    for (int s = -1; s <= 1; ++s)
        clipTo(pictureObject(w, "Roll_imge_" + std::to_string(s + 1), "bonus/roll_strip",
                             {0, 13.0f * s, 0}, kRouletteOrder + 1, &strip));
    roll.Roll_imge = &strip;
    // The reel's resting place equals the first key of each spin, so a spin starts without a jump.
    // The name must match the track path in spinClip.
    mt::GameObject& reel = w.create("Roll_reel", &roul);
    reel.localPosition = {0, windowY, 0};
    // The five prizes three times over. Spins stop on icons 10 to 14, so a shorter reel would
    // leave the window empty at the end.
    for (int j = 0; j < 15; ++j) {
        auto& icon = pictureObject(
            w, "Roll_reel_" + std::to_string(j), "bonus/prize_" + std::to_string(j % 5),
            {0, -1.2f * static_cast<float>(j), 0}, kRouletteOrder + 2, &reel);
        clipTo(icon);
    }
    // Lies over the strips and the reel but under the highlights, and keeps presses from reaching
    // what is behind it.
    picture(w, w.create("Roll_frame", &roul), "bonus/roulette_panel", kRouletteOrder + 3)
        .blocksPointer = true;
    for (int k = 0; k < 5; ++k) {
        auto& h =
            pictureObject(w, "Roll_arr_" + std::to_string(k), "bonus/prize_" + std::to_string(k),
                          {0, windowY, 0}, kRouletteOrder + 4, &roul);
        h.localScale = {1.15f, 1.15f, 1};
        roll.Roll_arr.push_back(&h);
    }
    // Sits on the panel's root because the clips name its direct children. Clips are added in
    // prize order, so clip k stops on prize k.
    auto& anim = roul.add<mt::Animator>();
    for (int k = 0; k < 5; ++k)
        anim.addClip(spinClip(k, windowY));
    // Kept off at first, so opening the panel does not by itself set a spin going.
    anim.enabled = false;
    roll.Roll_anim = &anim;
}

// The band that tells what a roll won, hidden until it pays.
mt::GameObject& buildPrizeBanner(mt::World& w, mt::GameObject& roul, Roll_loop& roll) {
    mt::GameObject& claim = pictureObject(w, "roll_click", "bonus/claim_banner", {0, 1.75f, 0},
                                          kRouletteOrder + 6, &roul);
    // Wider than drawn, so that the longest prize fits on the band.
    claim.get<mt::Sprite>()->setSize({4.7f, 1.3f});
    roll.roll_click = &claim;
    auto& prize = label(w, "Roll_prize_text", "", {0, 0.1f, 0}, 0.26f, kRouletteOrder + 7, &claim);
    // Its words are the prize's, told as it is won.
    prize.gameObject().add<UILanguage>();
    prize.outline = 0.12f;
    prize.outlineColor = {0.45f, 0.06f, 0.28f, 1};
    roll.Roll_prize_text = &prize;
    return claim;
}

// The roulette panel, shut until the flying bonus opens it: one roll, then one of two ways out.
Roll_loop& buildRoulette(mt::World& w, GameControl& control, FlyControl& fly, Item_Display& items,
                         Coin_Control& coins, const std::vector<RandomObject>& weights) {
    mt::GameObject& roul = w.create("Random_Obj");
    dimmer(roul, kRouletteOrder);
    auto& roll = roul.add<Roll_loop>();
    auto& draw = roul.add<RandomHelperDemo>();
    // The weights come from the caller, so the odds are not decided here.
    draw.RandomList = weights;
    roll.Random_data = &draw;
    roll.Item = &items;
    roll.Coin = &coins;
    buildReel(w, roul, roll);

    roll.check_0 = w.pictures().get("bonus/roll_button");
    roll.check_down = w.pictures().get("bonus/roll_button_down");
    auto& rb = button(
        w, "Roll_Bonus", "bonus/roll_button", "", {0, -1.66f, 0}, kRouletteOrder + 5,
        [&roll] { roll.rollOnce(); }, &roul);
    roll.Roll_Bonus = rb.gameObject().get<mt::Sprite>();
    roll.Roll_button = &rb;

    auto& heading =
        words(w, "Roll_title", "roulette_title", {0, 1.86f, 0}, 0.3f, kRouletteOrder + 4, &roul);
    heading.outline = 0.1f;

    mt::GameObject& claim = buildPrizeBanner(w, roul, roll);
    // Both ways out, the small close button and the take button on the banner, end in the same
    // closePanel call.
    auto shut = [&roll] { roll.closePanel(); };
    auto& xb = button(w, "Roll_close_x", "ui/button_red", "close", {2.3f, -1.66f, 0},
                      kRouletteOrder + 5, shut, &roul);
    xb.gameObject().localScale = {0.6f, 0.6f, 1};
    roll.Roll_close_x = &xb.gameObject();
    // A child of the banner, so it shows and hides with it. Its height is relative: 1.75 - 3.41 =
    // -1.66, the roll button's own row, and its higher order puts it on top of that button.
    button(w, "Roll_anim_close", "ui/button", "roulette_take", {0, -3.41f, 0}, kRouletteOrder + 7,
           shut, &claim);
    roll.Game_control = &control;
    roll.fly_control = &fly;
    roul.setActive(false);
    return roll;
}

// The flying bonus: a monster with a chest drifting over the sky, hidden until its time comes.
void buildFlyingBonus(mt::World& w, GameControl& control, FlyControl& fly) {
    mt::GameObject& flyObj = w.create("Fly_obj");
    // The animator moves the outer object, and the monster with its press area rides along as a
    // child.
    flyObj.add<mt::Animator>().addClip(flyClip());
    mt::GameObject& monster =
        pictureObject(w, "Fly_montser", "bonus/fly_monster", {}, kHud + 10, &flyObj);
    auto& tap = monster.add<mt::Button>();
    // Taken from the sprite, so the area that can be tapped follows the picture if that is
    // changed.
    tap.size = monster.get<mt::Sprite>()->size();
    tap.bind([&fly] { fly.tapped(); });
    flyObj.setActive(false);
    fly.Fly_obj = &flyObj;
    fly.Fly_montser = &monster;
    fly.Game_control = &control;
}

} // namespace

// Ties the bonus together. The control gets an object of its own, apart from the monster and the
// roulette panel, so it stays active while both of them are shut. It is created first because the
// roulette and the tap handler need a reference to it, and it is handed to the judge and the board
// at the end.
FlyControl& buildBonus(mt::World& w, GameControl& control, PassControl& pass, Item_Display& items,
                       Coin_Control& coins, const std::vector<RandomObject>& weights) {
    auto& fly = w.create("fly_control").add<FlyControl>();
    // The builder returns the Roll_loop component; what is kept here is the panel object that
    // carries it.
    fly.Random_Obj = &buildRoulette(w, control, fly, items, coins, weights).gameObject();
    buildFlyingBonus(w, control, fly);
    pass.fly_control = &fly;
    control.fly_control = &fly;
    return fly;
}

} // namespace game
