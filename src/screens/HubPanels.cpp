// The hub's panels: the shop, the sound panel with the new game, the first-play welcome and
// the developer panel that F2 opens.
#include "hub/DevPanel.h"
#include "hub/Level_all_control.h"
#include "hub/Star_control.h"
#include "items/ItemNames.h"
#include "items/Item_banner.h"
#include "items/item_control.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubParts.h"
#include "services/AudioControl.h"
#include "services/Currency.h"
#include "services/Main_SE_Control.h"
#include "services/SettingsData.h"
#include "stage/ReStart_Control.h"

#include <string>

namespace game::hub {

namespace {

using layout::button;
using layout::dimmer;
using layout::label;
using layout::picture;
using layout::pictureObject;
using layout::say;
using layout::words;

constexpr mt::Color kInk = layout::kPanelInk;

// The text is put up as given, unlike say and words, which take the id of a line in the language
// table. The ink colour is set after the label is made, so a caller that wants another one
// overwrites it afterwards, as the item count in shopSlot does.
mt::TextLabel& text(mt::World& w, mt::GameObject& parent, const std::string& name,
                    const std::string& s, mt::Vec3 pos, float size, int order) {
    auto& l = label(w, name, s, pos, size, order, &parent);
    l.color = kInk;
    return l;
}

// The scale goes on the button's whole object after it is made, so the caption shrinks together
// with the art.
mt::Button& smallButton(mt::World& w, const std::string& name, const std::string& art,
                        const std::string& captionId, mt::Vec3 pos, int order,
                        std::function<void()> act, mt::GameObject& parent, float scale = 0.8f) {
    auto& b = button(w, name, art, captionId, pos, order, std::move(act), &parent);
    b.gameObject().localScale = {scale, scale, 1};
    return b;
}

// One item of the shop: its picture, name, count and a buy button with the price.
void shopSlot(mt::World& w, mt::GameObject& shop, item_control& ctl, int i, int o) {
    // The index must be 0 to 3. It becomes the letter that ties the slot together: 2 gives "C",
    // hence "shop_slot_C", the picture "items/item_c" and the label "ItemC_text".
    const char letter = static_cast<char>('A' + i);
    const std::string n(1, letter);
    // The four slots stand at x = -3.9, -1.3, 1.3 and 3.9. buildShop places the buy buttons with
    // the same formula, so the two must change together.
    mt::GameObject& slot = pictureObject(w, "shop_slot_" + n, "hub/shop_slot",
                                         {-3.9f + 2.6f * i, 0.1f, 0}, o + 2, &shop);
    // The cast is needed: 'a' + i is an int, which cannot be appended to a std::string. From here
    // on positions are relative to the slot, not to the panel.
    pictureObject(w, "shop_item_" + n, std::string("items/item_") + char('a' + i), {0, 0.52f, 0},
                  o + 3, &slot);
    say(w, slot, "shop_name_" + n, itemNameID(i), {0, -0.33f, 0}, 0.22f, o + 3);
    // The "0" is only a starting text; the label is handed to the shop's controller just below.
    auto& count =
        text(w, slot, std::string("Item") + letter + "_text", "0", {0.7f, 0.95f, 0}, 0.28f, o + 4);
    count.color = {1, 1, 1, 1};
    count.outline = 0.14f;
    // The controller has one named field per item, so a table of their addresses lets the index
    // pick the field. Its order must stay A to D.
    mt::TextLabel** labels[4] = {&ctl.ItemA_text, &ctl.ItemB_text, &ctl.ItemC_text,
                                 &ctl.ItemD_text};
    *labels[i] = &count;
    // The price comes from the same table that the "too few coins" line reads, so the two agree.
    text(w, slot, "shop_price_" + n, std::to_string(item_control::kPrice[i]), {0.15f, -0.87f, 0},
         0.26f, o + 4);
    pictureObject(w, "shop_price_coin_" + n, "ui/coin", {-0.55f, -0.87f, 0}, o + 4, &slot)
        .localScale = {0.45f, 0.45f, 1};
    // Pressing the slot tells what the item does.
    auto& info = slot.add<mt::Button>();
    // The slot is a plain picture, so its press area is given by hand. Around the slot's centre at
    // y = 0.1 it reaches down to -0.85, well clear of the buy button at -3.05.
    info.size = {2.2f, 1.9f};
    info.order = o + 2;
    void (item_control::*describe[4])() = {&item_control::itemA_data, &item_control::itemB_data,
                                           &item_control::itemC_data, &item_control::itemD_data};
    // The member pointer is copied into the action because the table is local to this call; the
    // controller is held by reference, as it sits on the shop's own object.
    info.bind([&ctl, f = describe[i]] { (ctl.*f)(); });
}

} // namespace

// The veil and the Escape action sit on the root, and the frame, title and close button are its
// children, so switching the root shows or hides the whole panel. The orders used are `order` for
// the veil, +1 for the frame, +3 for the title and +4 for the close button; callers hang their
// contents on the returned root at +2 and above.
mt::GameObject& panel(mt::World& w, const std::string& name, const std::string& art,
                      const std::string& titleId, mt::Vec3 titleAt, int order,
                      std::function<void()> onClose, mt::Vec2 frameSize) {
    mt::GameObject& root = w.create(name);
    dimmer(root, order);
    mt::GameObject& frame = w.create(name + "_frame", &root);
    auto& back = picture(w, frame, art, order + 1);
    back.blocksPointer = true;
    // Only the width is tested: the default of -1 keeps the art's own size, and a positive width
    // applies both numbers.
    if (frameSize.x > 0) back.setSize(frameSize);
    auto& t = words(w, name + "_title", titleId, titleAt, 0.42f, order + 3, &root);
    t.outline = 0.14f;
    // Read after the resize, so the close button follows the real corner. A frame of 6.8 by 5.3
    // puts it at 3.4 - 0.6 = 2.8 and 2.65 - 0.85 = 1.8.
    mt::Vec2 size = frame.get<mt::Sprite>()->size();
    mt::GameObject* rootPtr = &root;
    // Shared by the close button and Escape, each with its own copy; the captures are by value
    // because the parameters are gone by the time it runs. The panel is hidden before onClose is
    // called, and the test matters because calling an empty std::function throws.
    auto close = [rootPtr, onClose] {
        rootPtr->setActive(false);
        if (onClose) onClose();
    };
    // Inside the corner, under the purse that stays over every panel.
    auto& x = button(w, name + "_close", "hub/icon_close", "",
                     {size.x / 2 - 0.6f, size.y / 2 - 0.85f, 0}, order + 4, close, &root);
    x.gameObject().localScale = {layout::kCloseIcon, layout::kCloseIcon, 1};
    auto& esc = root.add<mt::EscapeAction>();
    // The panel's draw order is also its Escape order, so a panel that lies over another has the
    // higher value, as the new game question at kPanel + 40 has over the settings at kPanel + 20.
    esc.order = order;
    esc.act = close;
    // Callers go on adding children while the root is hidden; it appears when something calls
    // setActive(true) on it.
    root.setActive(false);
    return root;
}

// The picture, the text and the banner logic share one object, so they show and hide as one.
// Callers pass show() a text id, with values to fill in where the line needs them.
Item_banner& buildNotice(mt::World& w) {
    mt::GameObject& obj = pictureObject(w, "Hub_notice", "hub/notice", {0, 2.15f, 0}, kNotice);
    auto& line = obj.add<mt::TextLabel>();
    line.fontSize = 0.27f;
    line.order = kNotice + 1;
    line.outline = 0.1f;
    line.color = {1, 0.96f, 0.82f, 1};
    line.wrapWidth = 7.2f;
    obj.add<UILanguage>();
    auto& notice = obj.add<Item_banner>();
    // A reason takes a moment longer to read than an item's word.
    notice.hold = 2.2f;
    obj.setActive(false);
    return notice;
}

// The slots describe, the buttons below them buy, and one controller on the panel serves both.
// `onBuy` runs only after a purchase that went through; the hub uses it to count the buying task.
mt::GameObject& buildShop(mt::World& w, Coin_Control& coins, Item_banner& notice,
                          std::function<void()> onBuy) {
    const int o = kPanel + 10;
    mt::GameObject& shop = panel(w, "Shop_panel", "hub/panel_big", "shop_title", {0, 3.55f, 0}, o);
    auto& ctl = shop.add<item_control>();
    ctl.Coin_system = &coins;
    for (int i = 0; i < 4; ++i)
        shopSlot(w, shop, ctl, i, o);
    // Both lines start with item 0, so the shop has something to show before a slot is pressed.
    auto& title = say(w, shop, "Item_title", itemNameID(0), {0, -1.75f, 0}, 0.34f, o + 3);
    title.color = {0.6f, 0.25f, 0.1f, 1};
    ctl.Item_title = &title;
    auto& info = say(w, shop, "Item_info", "item_desc_0", {0, -2.3f, 0}, 0.26f, o + 3);
    info.wrapWidth = 9;
    ctl.Item_info = &info;
    // Both tables run A to D, in step with the slots: the first holds the addresses of the
    // controller's button fields, the second the method that buys each item.
    mt::Button** buys[4] = {&ctl.Buy_A, &ctl.Buy_B, &ctl.Buy_C, &ctl.Buy_D};
    void (item_control::*add[4])(int) = {&item_control::AdditemA, &item_control::AdditemB,
                                         &item_control::AdditemC, &item_control::AdditemD};
    mt::World* world = &w;
    // The purse is read when the line is shown, not when the shop is built, so the amount named is
    // the current one.
    auto tooFew = [world, &notice](int i) {
        playSE(*world, "beep-23", 0.3f);
        notice.show(
            "shop_too_few_coins",
            {item_control::kPrice[i], Currency::CurrencyToString(world->store().getInt("Coins"))});
    };
    for (int i = 0; i < 4; ++i) {
        // One string serves twice: "ItemA" is the store key of the count, and its fifth character
        // onward, "A", makes the button name "Buy_A".
        const std::string count = std::string("Item") + char('A' + i);
        auto& b = smallButton(
            w, "Buy_" + count.substr(4), "ui/button_gold", "shop_buy",
            {-3.9f + 2.6f * i, -3.05f, 0}, o + 3,
            [&ctl, world, f = add[i], onBuy, tooFew, count, i] {
                // The buying method returns nothing, so success is read from the stored count.
                // From 2 to 3 is a purchase and calls onBuy; still 2 means it was turned down and
                // the notice tells why. This relies on the method writing the new count to the
                // store before it returns.
                int before = world->store().getInt(count);
                (ctl.*f)(1);
                if (world->store().getInt(count) <= before) {
                    tooFew(i);
                    return;
                }
                if (onBuy) onBuy();
            },
            shop, layout::kWideButton);
        // A press on a locked button does not run the action above, so the same explanation is
        // hooked to the refusal as well.
        b.onRefused.push_back([tooFew, i] { tooFew(i); });
        *buys[i] = &b;
    }
    return shop;
}

mt::GameObject& buildNewGameConfirm(mt::World& w, ReStart_Control& restart) {
    const int o = kPanel + 40;
    // Over the whole settings panel, so one close shows: Cancel or Escape, the title clear of it.
    mt::GameObject& ask = panel(w, "NewGame_confirm", "hub/panel_small", "new_game_title",
                                {0, 1.25f, 0}, o, nullptr, {6.8f, 5.3f});
    // panel() names its close button after the panel with "_close" added, and the result is used
    // unchecked, so a change to that naming has to be made here too.
    ask.findChild("NewGame_confirm_close")->setActive(false);
    say(w, ask, "NewGame_text", "new_game_text", {0, 0.2f, 0}, 0.26f, o + 3);
    mt::GameObject* askPtr = &ask;
    // The controller comes from buildWelcome, which therefore has to run before this function.
    smallButton(
        w, "RestartGame", "ui/button_red", "restart", {-1.2f, -0.95f, 0}, o + 3,
        [&restart] { restart.RestartGame(); }, ask, layout::kWideButton);
    smallButton(
        w, "NewGame_cancel", "ui/button", "cancel", {1.2f, -0.95f, 0}, o + 3,
        [askPtr] { askPtr->setActive(false); }, ask, layout::kWideButton);
    return ask;
}

// The controller sits on the panel, and each switch hands it the sprite of its button along with
// two pictures to choose between. The layout depends on two independent facts: whether there is a
// maker's page and whether the device can vibrate.
mt::GameObject& buildSoundPanel(mt::World& w, mt::GameObject& confirmNewGame,
                                const SettingsData& settings) {
    const int o = kPanel + 20;
    // Taller than the small panel's art: three switches above, the language row below them,
    // and the maker's page at the foot when there is one.
    const bool maker = !settings.address.empty();
    // Four switches where the device can buzz: the row closes up to make room.
    const bool buzzes = w.canVibrate();
    // With four switches they stand at -2.45, -1.15, 0.15 and 1.95; with three, at -1.75, -0.45
    // and 1.55. The 0.15 is written out where the vibration switch is made.
    const float musicX = buzzes ? -2.45f : -1.75f, effectsX = buzzes ? -1.15f : -0.45f,
                newGameX = buzzes ? 1.95f : 1.55f;
    // The maker's button needs a row at y = -1.65, so the rows above move up and the frame grows
    // from 4.0 to 4.9 high. Half of that is 2.45, which keeps the button inside.
    const float switchY = maker ? 0.8f : 0.45f, captionY = maker ? -0.05f : -0.42f,
                languageY = maker ? -0.75f : -1.2f;
    mt::GameObject& sound =
        panel(w, "Sound_panel", "hub/panel_small", "hub_settings", {0, maker ? 2.05f : 1.6f, 0}, o,
              nullptr, {6.4f, maker ? 4.9f : 4.0f});
    auto& se = sound.add<Main_SE_Control>();
    se.Music_open = w.pictures().get("hub/music_on");
    se.Music_close = w.pictures().get("hub/music_off");
    se.SE_open = w.pictures().get("hub/se_on");
    se.SE_close = w.pictures().get("hub/se_off");
    auto& music = button(
        w, "bgm_mute", "hub/music_on", "", {musicX, switchY, 0}, o + 3, [&se] { se.bgm_mute(); },
        &sound);
    se.Music_Img = music.gameObject().get<mt::Sprite>();
    say(w, sound, "bgm_caption", "settings_music", {musicX, captionY, 0}, 0.26f, o + 3);
    auto& effects = button(
        w, "SE_mute", "hub/se_on", "", {effectsX, switchY, 0}, o + 3,
        [&se] {
            // The setting is switched first, so the second call already runs under the new one.
            se.SE_mute();
            se.Btn_SE_1();
        },
        &sound);
    se.SE_Img = effects.gameObject().get<mt::Sprite>();
    say(w, sound, "SE_caption", "settings_sound", {effectsX, captionY, 0}, 0.26f, o + 3);
    // Without vibration the controller's three vibration fields are left as they were created, and
    // no button leads to vib_mute.
    if (buzzes) {
        se.Vib_open = w.pictures().get("hub/vibrate_on");
        se.Vib_close = w.pictures().get("hub/vibrate_off");
        auto& vib = button(
            w, "vib_mute", "hub/vibrate_on", "", {0.15f, switchY, 0}, o + 3,
            [&se] {
                se.vib_mute();
                se.Btn_SE_1();
            },
            &sound);
        se.Vib_Img = vib.gameObject().get<mt::Sprite>();
        say(w, sound, "vib_caption", "settings_vibration", {0.15f, captionY, 0}, 0.26f, o + 3);
    }
    // The question opens over this panel, which stays open, so cancelling returns to the settings.
    mt::GameObject* ask = &confirmNewGame;
    smallButton(
        w, "NewGame", "ui/button_red", "new_game", {newGameX, switchY, 0}, o + 3,
        [ask] { ask->setActive(true); }, sound, layout::kWideButton);
    say(w, sound, "NewGame_caption", "new_game_caption", {newGameX, captionY, 0}, 0.26f, o + 3);
    say(w, sound, "Language_caption", "settings_language", {-1.6f, languageY, 0}, 0.26f, o + 3);
    layout::languageRow(w, {0.75f, languageY, 0}, o + 3, &sound);
    if (maker)
        smallButton(
            w, "maker_page", "ui/button", "about_game", {0, -1.65f, 0}, o + 3,
            [&w, &se, settings] {
                // The address is worked out at the press and must be in place before OpenURL. The
                // settings are captured by value, so the button does not depend on the caller's
                // object outliving this call.
                se.url = layout::makerPageAddress(w, settings);
                se.OpenURL();
            },
            sound, layout::kWideButton);
    return sound;
}

// Built by hand rather than with panel(), because leaving it must go through the controller
// instead of merely hiding it. The controller is returned since the new game question and the
// developer panel use it too.
ReStart_Control& buildWelcome(mt::World& w) {
    const int o = kWelcome;
    mt::GameObject& mask = w.create("Fist_mask");
    dimmer(mask, o);
    mt::GameObject& card = w.create("Fist_mask_card", &mask);
    picture(w, card, "hub/welcome", o + 1).blocksPointer = true;
    auto& t = words(w, "Fist_mask_title", "welcome_title", {0, 2.55f, 0}, 0.42f, o + 3, &mask);
    t.outline = 0.14f;
    // Within the card's cream band, whatever the language's length.
    say(w, mask, "Fist_mask_text", "welcome_text", {0, -0.75f, 0}, 0.24f, o + 3).wrapWidth = 5.9f;
    // On an object of its own: the mask it shows at creation starts hidden.
    mask.setActive(false);
    auto& restart = w.create("ReStart_Control").add<ReStart_Control>();
    restart.Fist_mask = &mask;
    smallButton(
        w, "Close_mask", "ui/button_gold", "welcome_go", {0, -1.75f, 0}, o + 3,
        [&restart] { restart.Close_mask(); }, mask, 0.8f);
    auto& esc = mask.add<mt::EscapeAction>();
    esc.order = o;
    // Escape takes the same way out as the button, so whatever Close_mask does on leaving happens
    // either way.
    esc.act = [&restart] { restart.Close_mask(); };
    return restart;
}

// Four buttons in two rows: the upper pair switches the test mode on and off, the lower pair
// raises the passed stages or the stars by one at each press.
mt::GameObject& buildDevPanel(mt::World& w, Level_all_control& map, Star_control& stars,
                              ReStart_Control& test) {
    const int o = kDevPanel;
    mt::GameObject& dev = panel(w, "Dev_panel", "hub/panel_small", "dev_title", {0, 1.25f, 0}, o);
    smallButton(
        w, "test_win_open", "ui/button", "dev_test_on", {-1.3f, 0.35f, 0}, o + 3,
        [&test] { test.test_win_open(); }, dev, 0.6f);
    smallButton(
        w, "test_win_close", "ui/button_red", "dev_test_off", {1.3f, 0.35f, 0}, o + 3,
        [&test] { test.test_win_close(); }, dev, 0.6f);
    smallButton(
        w, "testadd_pass_level_1", "ui/button_gold", "dev_stage_up", {-1.3f, -0.7f, 0}, o + 3,
        [&map] { map.testadd_pass_level(1); }, dev, 0.6f);
    smallButton(
        w, "AddTestStar_1", "ui/button_gold", "dev_star_up", {1.3f, -0.7f, 0}, o + 3,
        [&stars] { stars.AddTestStar(1); }, dev, 0.6f);
    // The opener lives on an object of its own because the panel itself starts hidden and could
    // not listen for its key.
    w.create("DevPanel").add<DevPanel>().panel = &dev;
    return dev;
}

} // namespace game::hub
