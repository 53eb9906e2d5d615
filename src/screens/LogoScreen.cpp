/*
 * Lays out the splash and connects the objects that play it. The eggs and the logo are built with
 * their hop and fade components switched off, and eggcontrol receives pointers to them.
 * LogoControl holds the black mask and is also what a tap calls to leave for the next screen.
 */
#include "screens/LogoScreen.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/Portrait.h"
#include "screens/Rearranger.h"
#include "services/LogoControl.h"
#include "services/eggcontrol.h"
#include "services/logo_egg.h"
#include "services/logo_fade.h"

namespace game {

namespace {

using namespace layout;

enum Order : int {
    kBack = -100,
    kEgg = 10,
    kLogo = 20,
    kMask = 500,
};

// The eggs hop in the row's own units: 13 of them lift an egg about three quarters of a unit.
constexpr float kRowScale = 0.06f;
constexpr float kEggPitch = 1.3f;

void buildEggs(mt::World& w, eggcontrol& eggs) {
    mt::GameObject& row = w.create("Eggs");
    row.localPosition = {0, -0.45f, 0};
    row.localScale = {kRowScale, kRowScale, 1};
    for (int i = 0; i < eggcontrol::kEggs; ++i) {
        const std::string n = std::to_string(i);
        mt::GameObject& obj = w.create("logo_egg_" + n, &row);
        // The pitch is in world units, so it is divided by the row's scale. Subtracting 4 centres
        // nine eggs: egg 0 sits at 4 * 1.3 = 5.2 units left of the middle, egg 4 on it.
        obj.localPosition = {(static_cast<float>(i) - 4) * kEggPitch / kRowScale, 0, 0};
        // Cancels the row's scale, so the picture keeps its natural size while its movement is
        // still measured in the row's small units.
        obj.localScale = {1 / kRowScale, 1 / kRowScale, 1};
        auto& egg = obj.add<logo_egg>();
        egg.img = &picture(w, obj, "splash/egg_" + n, kEgg);
        // Sprite 1 is the egg hatching: the first four show it from the start.
        egg.egg_img = {w.pictures().get("splash/egg_" + n),
                       w.pictures().get("splash/egg_" + n + "_crack")};
        egg.enabled = false;
        auto& fade = obj.add<logo_fade>();
        fade.img = egg.img;
        fade.enabled = false;
        // The two lists run in parallel: the same index must mean the same egg in both.
        eggs.egg_list.push_back(&egg);
        eggs.fade_list.push_back(&fade);
    }
}

logo_fade& buildLogo(mt::World& w) {
    mt::GameObject& obj = pictureObject(w, "logo", "splash/logo", {0, 0.2f, 0}, kLogo);
    auto& fade = obj.add<logo_fade>();
    fade.img = obj.get<mt::Sprite>();
    // The picture and the name both start fully transparent, and the one fade holds both, so
    // neither shows before it runs.
    fade.img->color = {1, 1, 1, 0};
    auto& name = words(w, "logo_name", "game_name", {0, 0, 0}, 1.1f, kLogo + 1, &obj);
    name.outline = 0.16f;
    name.color = {1, 1, 1, 0};
    fade.words = &name;
    fade.enabled = false;
    return fade;
}

} // namespace

void buildLogoScreen(mt::World& w, const std::vector<LanguageData>& texts) {
    languageManager(w, texts);
    // The first screen makes the two audio players; every later one keeps them.
    screenServices(w);
    screenFill(w, "Logo_back", {1.0f, 0.96f, 0.88f, 1}, kBack - 1);
    pictureObject(w, "Logo_background", "splash/background", {}, kBack);
    auto& eggs = w.create("eggcontrol").add<eggcontrol>();
    buildEggs(w, eggs);
    eggs.logo = &buildLogo(w);

    auto& control = w.create("LogoControl").add<LogoControl>();
    control.MaskImage = &screenFill(w, "MaskImage", {0, 0, 0, 1}, kMask);
    // A tap skips the splash.
    auto& skip = control.gameObject().add<mt::Button>();
    skip.size = {80, 40};
    // One above the mask, so the tap area is not underneath it while the screen is black.
    skip.order = kMask + 1;
    skip.bind([&control] { control.ChangeToMain(); });
    arrangeForShape(w, arrangeLogoForPortrait, {"Logo_background"});
}

} // namespace game
