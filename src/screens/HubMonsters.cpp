#include "screens/HubMonsters.h"

#include "assault/MonsterArr.h"
#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "hub/Button_Control.h"
#include "hub/M_button.h"
#include "hub/M_star_level.h"
#include "hub/M_stay_date.h"
#include "hub/Main_level_control.h"
#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "services/Coin_Control.h"
#include "services/ProgressKeys.h"
#include "services/UILanguage.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace game {

namespace {

using namespace layout;

constexpr mt::Color kInk = layout::kPanelInk;
const mt::Color kWhite{1, 1, 1, 1};
const mt::Color kWarm{0.85f, 0.3f, 0.1f, 1};

// The grid of kinds on the left half, the card on the right half.
constexpr mt::Vec3 kGridCentre{-3.35f, -0.45f, 0};
constexpr float kPitch = 1.34f;
constexpr float kButtonSize = 1.16f;
constexpr mt::Vec3 kCardCentre{3.3f, -0.55f, 0};
constexpr mt::Vec2 kCardSize{5.9f, 7.7f};
// Card rows, from the card's centre: the picture in the sky, the name on the ribbon, the
// figures in the white box, the upgrade button on the card's lower edge.
constexpr float kTitleY = 3.05f, kPictureY = 1.55f, kNameY = -0.57f, kLevelY = -1.3f;
constexpr float kAtkY = -1.78f, kInfoY = -2.33f, kCostY = -2.87f, kUpgradeY = -3.6f;
constexpr float kCaptionX = -2.2f, kValueX = -0.95f;
constexpr float kStandingScale = 2.0f;
// Where the entry button waits until the hub's bar places it.
constexpr mt::Vec3 kEntryPosition{-5.2f, -3.95f, 0};

// A band past the last name keeps the last name and picture.
constexpr size_t kRankLooks = 4;

mt::TextLabel& text(mt::World& w, mt::GameObject& parent, const std::string& name,
                    const std::string& s, mt::Vec3 pos, float size, int order,
                    mt::Color color = kInk, mt::Align align = mt::Align::Center) {
    auto& l = label(w, name, s, pos, size, order, &parent);
    l.color = color;
    l.align = align;
    return l;
}

mt::TextLabel& caption(mt::World& w, mt::GameObject& parent, const std::string& name,
                       const std::string& id, float y, int order) {
    auto& l = say(w, parent, name, id, {kCaptionX, y, 0}, 0.28f, order);
    l.align = mt::Align::Left;
    return l;
}

mt::TextLabel& value(mt::World& w, mt::GameObject& parent, const std::string& name, float x,
                     float y, int order) {
    return text(w, parent, name, "", {x, y, 0}, 0.36f, order, kWarm, mt::Align::Left);
}

// Three seconds: the circle spins up, the kind grows in over it, its name comes last.
std::shared_ptr<const mt::AnimClip> summonClip() {
    // Made once and shared by all sixteen animators, which is why it is handed out as const.
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "summon";
    clip->length = 3.0f;
    // Each key is a time and a value. A track finds its target by the name buildSummon gives the
    // child, so the two must change together. The monster stays at scale 0 until 0.6 seconds, when
    // the circle has already opened, swells to 2.9 at 1.4 and settles at 2.5 at 1.7; the caption
    // begins to show at 1.5.
    clip->tracks = {
        {"circle", mt::AnimProperty::Rotation, {{0, 0}, {3.0f, -540}}},
        {"circle", mt::AnimProperty::Scale, {{0, 0.2f}, {0.5f, 1.1f}, {0.7f, 1.0f}}},
        {"circle", mt::AnimProperty::Alpha, {{0, 0}, {0.3f, 1}, {2.6f, 1}, {3.0f, 0.4f}}},
        {"monster", mt::AnimProperty::Scale, {{0, 0}, {0.6f, 0}, {1.4f, 2.9f}, {1.7f, 2.5f}}},
        {"caption", mt::AnimProperty::Alpha, {{0, 0}, {1.5f, 0}, {1.9f, 1}}},
    };
    return clip;
}

void buildKinds(mt::World& w, mt::GameObject& gallery, MonsterArr& arr,
                const std::vector<HubKind>& kinds) {
    for (int i = 0; i < kMonsterKinds; ++i) {
        auto& kind = w.create("M_array_" + std::to_string(i), &gallery).add<Monster_attack>();
        kind.id = i;
        kind.Name = "kind_name_" + std::to_string(i);
        kind.Info = "kind_info_" + std::to_string(i);
        if (static_cast<size_t>(i) < kinds.size()) kind.M_Stars = kinds[i].M_Stars;
        kind.Icon = w.pictures().get(monsterPicture(i));
        arr.M_array[i] = &kind;
    }
}

// The veil, the frame and the sixteen animations of a summon, above everything on the page.
void buildSummon(mt::World& w, mt::GameObject& gallery, MonsterArr& arr, int o) {
    mt::GameObject& mask = w.create("Mask_call_system", &gallery);
    dimmer(mask, o, 0.8f);
    mask.setActive(false);
    arr.Mask_call_system = &mask;

    mt::GameObject& frame = w.create("call_display", &gallery);
    auto& title =
        say(w, frame, "call_display_text", "summon_title", {0, 3.4f, 0}, 0.55f, o + 4, kWhite);
    title.outline = 0.14f;
    // Two lines on an upright phone rather than past its edges.
    title.wrapWidth = 5.4f;
    frame.setActive(false);
    arr.call_display = &frame;

    auto clip = summonClip();
    for (int i = 0; i < kMonsterKinds; ++i) {
        mt::GameObject& anim = w.create("M_anim_" + std::to_string(i), &gallery);
        anim.localPosition = {0, 0.35f, 0};
        pictureObject(w, "circle", "hub/summon_circle", {}, o + 1, &anim)
            .get<mt::Sprite>()
            ->setSize({4.6f, 4.6f});
        pictureObject(w, "monster", monsterPicture(i), {}, o + 2, &anim).localScale = {0, 0, 1};
        say(w, anim, "caption", "summon_caption", {0, -2.5f, 0}, 0.42f, o + 3, kWhite,
            {TextArg::ID(arr.M_array[i]->Name)})
            .outline = 0.14f;
        anim.add<mt::Animator>().addClip(clip);
        anim.setActive(false);
        arr.M_anim[i] = &anim;
    }
}

void buildGrid(mt::World& w, mt::GameObject& page, Button_Control& control,
               const std::vector<HubKind>& kinds, int o) {
    control.Grid_hint = &say(w, page, "Monster_grid_hint", "monster_grid_hint",
                             {kGridCentre.x, 2.55f, 0}, 0.28f, o);
    for (int i = 0; i < kMonsterKinds; ++i) {
        std::string name = "Button_arr_" + std::to_string(i);
        int row = i / 4, col = i % 4;
        mt::Vec3 pos{kGridCentre.x + (col - 1.5f) * kPitch, kGridCentre.y + (1.5f - row) * kPitch,
                     0};
        mt::GameObject& obj = pictureObject(w, name, "hub/mbutton_lock", pos, o + 1, &page);
        obj.add<mt::Button>().size = {kButtonSize, kButtonSize};
        pictureObject(w, name + "_frame", "hub/mbutton_frame", {}, o, &obj);
        // The stars a kind waits for, so a locked button says how far away it is.
        int32_t stars = static_cast<size_t>(i) < kinds.size() ? kinds[i].M_Stars : 0;
        if (stars > 0)
            text(w, obj, name + "_stars", "★" + std::to_string(stars), {0.3f, -0.45f, 0}, 0.2f,
                 o + 2, kWhite)
                .outline = 0.22f;
        control.Button_arr[i] = &obj.add<M_button>();
    }
    say(w, page, "Monster_star_hint", "monster_star_hint", {kGridCentre.x, -3.6f, 0}, 0.26f, o);
}

M_star_level& buildRank(mt::World& w, mt::GameObject& parent, const std::vector<HubRank>& ranks,
                        int o) {
    mt::GameObject& badge = w.create("StarSetLevel", &parent);
    badge.localPosition = {0.75f, kLevelY, 0};
    auto& rank = badge.add<M_star_level>();
    // Each rank adds one entry to Star_level_arr and one to Range_arr, so a range and its badge
    // share an index.
    for (size_t i = 0; i < ranks.size(); ++i) {
        // Only the picture number stops at 3; the words go on with i. A sixth rank, with i at 5,
        // shows hub/rank_3 beside the words of rank_5.
        size_t look = std::min(i, kRankLooks - 1);
        std::string name = "Star_level_arr_" + std::to_string(i);
        mt::GameObject& obj = w.create(name, &badge);
        pictureObject(w, name + "_badge", "hub/rank_" + std::to_string(look), {}, o, &obj)
            .localScale = {0.6f, 0.6f, 1};
        say(w, obj, name + "_name", "rank_" + std::to_string(i), {0.45f, 0, 0}, 0.3f, o).align =
            mt::Align::Left;
        obj.setActive(false);
        rank.Star_level_arr.push_back(&obj);
        rank.Range_arr.push_back(
            {static_cast<float>(ranks[i].from), static_cast<float>(ranks[i].to)});
    }
    return rank;
}

// What only a known kind shows: its level and rank, the price of the next level, the upgrade.
mt::Button& buildKnownPart(mt::World& w, mt::GameObject& card, Main_level_control& info,
                           const std::vector<HubRank>& ranks, int o) {
    // One parent for the whole group, so a single setActive shows or hides it.
    mt::GameObject& known = w.create("M_nodate", &card);
    info.M_nodate = &known;
    caption(w, known, "MonsterLevel_caption", "monster_level", kLevelY, o);
    info.MonsterLevel = &value(w, known, "MonsterLevel", kValueX, kLevelY, o);
    info.StarSetLevel = &buildRank(w, known, ranks, o);
    caption(w, known, "MonsterNeedCoins_caption", "monster_upgrade_cost", kCostY, o);
    pictureObject(w, "MonsterNeedCoins_coin", "ui/coin", {kValueX + 0.2f, kCostY, 0}, o, &known)
        .localScale = {0.5f, 0.5f, 1};
    info.MonsterNeedCoins = &value(w, known, "MonsterNeedCoins", kValueX + 0.5f, kCostY, o);
    // No handler yet: buildMessages binds it, once the panel with the price message exists.
    mt::Button& upgrade = button(w, "Level_button", "ui/button_gold", "monster_upgrade",
                                 {0, kUpgradeY, 0}, o, nullptr, &known);
    info.Level_button = &upgrade;
    return upgrade;
}

// The card opens on the newest kind summoned. A kind that is only ready is summoned by its
// button, never levelled from the card first, so before any summon the card opens on none.
Monster_attack* firstCard(const mt::World& w, const MonsterArr& arr) {
    for (int i = 15; i >= 0; --i)
        if (w.store().getInt(key("MonsterUnlock_", i)) == 1) return arr.M_array[i];
    return nullptr;
}

// A level gained: rays flare out of the kind's picture, turning, and fade.
std::shared_ptr<const mt::AnimClip> levelBurstClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Level_burst";
    clip->tracks = {
        {"", mt::AnimProperty::Scale, {{0, 0.3f}, {0.18f, 1.1f}, {0.8f, 1.3f}}},
        {"", mt::AnimProperty::Rotation, {{0, 0}, {0.8f, 50}}},
        {"", mt::AnimProperty::Alpha, {{0, 1}, {0.35f, 1}, {0.8f, 0}}},
    };
    endsAt(*clip, 0.8f);
    return clip;
}

Main_level_control& buildCard(mt::World& w, mt::GameObject& page, MonsterArr& arr,
                              Coin_Control& coins, const std::vector<HubRank>& ranks, int o) {
    mt::GameObject& card = w.create("InfoDisplay", &page);
    card.localPosition = kCardCentre;
    picture(w, card, "hub/card", o).setSize(kCardSize);
    auto& info = card.add<Main_level_control>();
    say(w, card, "InfoDisplay_title", "monster_card_title", {0, kTitleY, 0}, 0.28f, o + 1);

    // A question mark under the standing pictures: a locked kind pressed after a known one
    // leaves MonsterImage hidden, and the card must not show an empty frame then.
    mt::GameObject& back =
        pictureObject(w, "MonsterImage_back", "hub/question", {0, kPictureY, 0}, o, &card);
    back.get<mt::Sprite>()->setSize({1.8f, 1.8f});
    for (int i = 0; i < kMonsterKinds; ++i) {
        mt::GameObject& stand = pictureObject(w, "M_stay_array_" + std::to_string(i),
                                              monsterPicture(i), {0, kPictureY, 0}, o + 1, &card);
        stand.localScale = {kStandingScale, kStandingScale, 1};
        stand.setActive(false);
        arr.M_stay_array[i] = &stand;
    }
    info.MonsterImage = &picture(w, w.create("MonsterImage", &card), "hub/question", o + 1);
    info.MonsterImage->gameObject().localPosition = {0, kPictureY, 0};
    mt::GameObject& icon =
        pictureObject(w, "MonsterIcon", "hub/question_icon", {-2.3f, kNameY, 0}, o + 1, &card);
    icon.localScale = {0.6f, 0.6f, 1};
    info.MonsterIcon = icon.get<mt::Sprite>();
    info.MonsterName = &text(w, card, "MonsterName", "?????", {0.2f, kNameY, 0}, 0.42f, o + 1);
    caption(w, card, "MonsterAtk_caption", "monster_attack", kAtkY, o + 1);
    info.MonsterAtk = &value(w, card, "MonsterAtk", kValueX, kAtkY, o + 1);
    info.MonsterInfo = &text(w, card, "MonsterInfo", "", {0, kInfoY, 0}, 0.25f, o + 1);
    info.MonsterInfo->wrapWidth = kCardSize.x - 1.4f;
    info.MonsterInfo->bold = false;

    buildKnownPart(w, card, info, ranks, o + 1);
    info.Level_burst = &effectPool(w, "Level_burst", "hub/level_burst", levelBurstClip(), o + 3);
    info.Burst_at = &back;
    info.Monster_data = firstCard(w, arr);
    info.Coins = &coins;
    info.Question = w.pictures().get("hub/question");
    info.Question_icon = w.pictures().get("hub/question_icon");
    info.m_arr = &arr;
    return info;
}

// The order passed in is the panel's draw order, so a message at order + 20 ranks above the page
// it covers when both listen for escape.
void closeOnEscape(mt::GameObject& panel, M_stay_date& stay, int order) {
    auto& esc = panel.add<mt::EscapeAction>();
    esc.order = order;
    esc.act = [&stay] { stay.close(); };
}

// A small panel over the page with its title, its message (the words of IDs) and a close button.
mt::GameObject& messagePanel(mt::World& w, mt::GameObject& page, const std::string& name,
                             const std::string& title, const std::string& message,
                             std::vector<TextArg> args, int o) {
    mt::GameObject& root = w.create(name, &page);
    dimmer(root, o, 0.45f);
    auto& back = picture(w, w.create(name + "_panel", &root), "hub/panel_small", o + 1);
    back.setSize({5.6f, 3.3f});
    back.blocksPointer = true;
    say(w, root, name + "_title", title, {0, 1.2f, 0}, 0.36f, o + 2);
    say(w, root, name + "_text", message, {0, 0.2f, 0}, 0.3f, o + 2, kInk, std::move(args))
        .wrapWidth = 4.8f;
    auto& stay = root.add<M_stay_date>();
    button(
        w, name + "_close", "ui/button", "got_it", {0, -1.05f, 0}, o + 2, [&stay] { stay.close(); },
        &root);
    closeOnEscape(root, stay, o);
    root.setActive(false);
    return root;
}

void buildMessages(mt::World& w, mt::GameObject& page, Main_level_control& info, int o) {
    // The two zeros hold the places of the message's figures until a press of the upgrade button
    // puts in the price and the purse. Full_level has a fixed figure and needs no such refill.
    info.No_money =
        &messagePanel(w, page, "No_money", "no_money_title", "no_money_text", {0, 0}, o);
    info.Full_level = &messagePanel(w, page, "Full_level", "full_level_title", "full_level_text",
                                    {Main_level_control::kMaxLevel}, o);
    // The panel says what this upgrade costs: the figures are taken as the button is pressed.
    mt::TextLabel* note = info.No_money->findChild("No_money_text")->get<mt::TextLabel>();
    mt::World* world = &w;
    // Runs on every press, whether or not the upgrade goes through. The message is filled before
    // Level_M is called, so it holds the price and the coins as they stood before any change
    // Level_M makes.
    info.Level_button->bind([world, &info, note] {
        if (info.Monster_data)
            UILanguage::Say(note, "no_money_text",
                            {info.Monster_data->needCoins, world->store().getInt("Coins")});
        info.Level_M();
    });
}

// A finger's worth of bounce over the entry: a kind is ready, the page summons it.
std::shared_ptr<const mt::AnimClip> pointerClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "point";
    clip->length = 0.9f;
    clip->loop = true;
    clip->tracks = {{"Ready_pointer_arrow",
                     mt::AnimProperty::PosY,
                     {{0, 0.95f}, {0.45f, 1.1f}, {0.9f, 0.95f}}}};
    return clip;
}

mt::GameObject& buildPointer(mt::World& w, mt::GameObject& entry) {
    mt::GameObject& pointer = w.create("Ready_pointer", &entry);
    pictureObject(w, "Ready_pointer_arrow", "hub/pointer", {0, 0.95f, 0}, kHud + 2, &pointer);
    // To the right of the arrow: the entry stands at the screen's left edge.
    mt::GameObject& pill = pictureObject(w, "Ready_pointer_pill", "ui/alert_pill",
                                         {0.75f, 1.72f, 0}, kHud + 2, &pointer);
    pill.get<mt::Sprite>()->setSize({2.5f, 0.5f});
    pill.get<mt::Sprite>()->color = {0.55f, 0.95f, 0.75f, 1};
    say(w, pointer, "Ready_pointer_text", "summon_pointer", {0.75f, 1.71f, 0}, 0.26f, kHud + 3,
        kWhite)
        .outline = 0.14f;
    pointer.add<mt::Animator>().addClip(pointerClip());
    pointer.setActive(false);
    return pointer;
}

mt::Sprite& buildEntry(mt::World& w, M_stay_date& page, Button_Control& control) {
    mt::Button& entry = button(w, "Monster_icon", "hub/icon_monsters_locked", "", kEntryPosition,
                               kHud, [&page] { page.open(); });
    entry.size = {1.2f, 1.2f};
    say(w, entry.gameObject(), "Monster_icon_label", "monster_book", {0, -0.78f, 0}, 0.24f,
        kHud + 1, kWhite)
        .outline = 0.2f;
    control.Ready_pointer = &buildPointer(w, entry.gameObject());
    // Top left, across from the summon's mark in the art's top right.
    mt::GameObject& sign = pictureObject(w, "Upgrade_sign", "hub/upgrade_sign", {-0.4f, 0.4f, 0},
                                         kHud + 2, &entry.gameObject());
    sign.localScale = {0.85f, 0.85f, 1};
    sign.setActive(false);
    control.Upgrade_sign = &sign;
    return *entry.gameObject().get<mt::Sprite>();
}

} // namespace

mt::GameObject& buildMonsterPage(mt::World& w, Coin_Control& coins,
                                 const std::vector<HubKind>& kinds,
                                 const std::vector<HubRank>& ranks, int order) {
    const int o = order;
    auto& control = w.create("Monster_control").add<Button_Control>();

    mt::GameObject& page = w.create("Monster_page");
    // Between the purse above and the bar's captions below; the dimmer still covers the view.
    constexpr float kPageScale = 0.86f;
    page.localPosition = {0, -0.3f, 0};
    page.localScale = {kPageScale, kPageScale, 1};
    dimmer(page, o);
    picture(w, w.create("Monster_page_panel", &page), "ui/panel", o + 1).setSize({12.9f, 9.5f});
    say(w, page, "Monster_page_title", "monster_book", {0, 3.95f, 0}, 0.55f, o + 2);
    auto& stay = page.add<M_stay_date>();
    // Top left: the purse keeps the top right while coins are spent here.
    button(
        w, "Monster_page_close", "ui/button_red", "close", {-5.05f, 3.95f, 0}, o + 2,
        [&stay] { stay.close(); }, &page)
        .gameObject()
        .localScale = {kWideButton / kPageScale, kWideButton / kPageScale, 1};
    closeOnEscape(page, stay, o);

    // The gallery comes before the card: its kinds take their stored levels first.
    mt::GameObject& gallery = w.create("M_date", &page);
    auto& arr = gallery.add<MonsterArr>();
    buildKinds(w, gallery, arr, kinds);
    buildSummon(w, gallery, arr, o + 30);

    buildGrid(w, page, control, kinds, o + 2);
    Main_level_control& info = buildCard(w, page, arr, coins, ranks, o + 2);
    arr.m_main_Level_Control = &info;
    buildMessages(w, page, info, o + 20);

    auto& pictures = w.pictures();
    control.Lock = pictures.get("hub/mbutton_lock");
    control.LockOn = pictures.get("hub/mbutton_ready");
    control.InfoDisplay = &info;
    control.M_date = &arr;
    control.Monster_icon = &buildEntry(w, stay, control);
    coins.onChanged = [&control] { control.Show_upgrade_sign(); };
    control.Icon_normal = pictures.get("hub/icon_monsters");
    control.Icon_readyunlock = pictures.get("hub/icon_monsters_ready");

    page.setActive(false);
    return page;
}

} // namespace game
