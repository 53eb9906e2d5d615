// The parts of the hub screen, each built by its own function and wired in HubScreen.cpp.
#pragma once

#include "platform/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {
class GameObject;
class World;
} // namespace mt

namespace game {

class Coin_Control;
class Game_End_Control;
class Item_banner;
class Level_all_control;
class ReStart_Control;
class Star_control;
struct HubData;
struct SettingsData;
struct StageRecord;

namespace hub {

// Draw orders of the hub, back to front.
enum Order : int {
    kMap = -50,
    kMapDetail = -40,
    kPoint = -30,
    kCloud = -10,
    kHud = 50,
    kPanel = 100,
    kPurse = 190,
    kWelcome = 200,
    kNotice = 250,
    kDevPanel = 300,
    kEnding = 400,
};

// The scrolled map with its points, clouds, badges, hero and final gate; the star badges
// are handed to the star counter.
Level_all_control& buildMap(mt::World& w, const HubData& hub,
                            const std::vector<StageRecord>& stages, Star_control& stars);

// A panel of the hub: a dimmed veil, a frame (the art at its own size, or at `frameSize`), a
// title (the words of `titleId`) and a close button ("<name>_close"); Escape closes it too.
// The panel starts hidden.
mt::GameObject& panel(mt::World& w, const std::string& name, const std::string& art,
                      const std::string& titleId, mt::Vec3 titleAt, int order,
                      std::function<void()> onClose = nullptr, mt::Vec2 frameSize = {-1, -1});

// The line that tells why a tap did nothing, over every panel; it fades by itself.
Item_banner& buildNotice(mt::World& w);

// A buy the coins do not reach, whether its button is locked or not, says so on `notice`.
mt::GameObject& buildShop(mt::World& w, Coin_Control& coins, Item_banner& notice,
                          std::function<void()> onBuy);
mt::GameObject& buildSoundPanel(mt::World& w, mt::GameObject& confirmNewGame,
                                const SettingsData& settings);
// The welcome overlay and the controller that shows it and resets a game.
ReStart_Control& buildWelcome(mt::World& w);
mt::GameObject& buildNewGameConfirm(mt::World& w, ReStart_Control& restart);
mt::GameObject& buildDevPanel(mt::World& w, Level_all_control& map, Star_control& stars,
                              ReStart_Control& test);

// The endings' closing pictures over everything, played when the hub starts.
Game_End_Control& buildClosingSequences(mt::World& w);
// The trophy in the top bar and the endings page it opens; the trophy locked before any
// ending, and an ending's replay before it is reached, say why on `notice`.
mt::GameObject& buildEndingsPage(mt::World& w, Game_End_Control& endings, Item_banner& notice);
// The gallery of the first `pictures` story pictures, each shown once the story has.
mt::GameObject& buildGallery(mt::World& w, int pictures);

} // namespace hub
} // namespace game
