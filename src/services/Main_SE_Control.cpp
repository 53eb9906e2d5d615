/*
 * Runs the sound panel: each toggle changes its setting and then redraws its picture from the
 * state now held. Music and effects keep their state in their players, while vibration lives only
 * in the store.
 */
#include "services/Main_SE_Control.h"

#include "platform/Store.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "services/Haptics.h"

namespace game {

namespace {

void showState(mt::Sprite* img, int status, const mt::Picture* open, const mt::Picture* closed) {
    if (!img) return;
    // Status 1 shows the closed picture and 0 the open one; another number leaves the picture as
    // it is.
    if (status == 1) img->setPicture(closed);
    if (status == 0) img->setPicture(open);
}

} // namespace

void Main_SE_Control::awake() {
    BGM_init();
    SE_init();
    Vib_init();
}

void Main_SE_Control::Vib_init() {
    showState(Vib_Img, world().store().getInt(kVibrationOff) == 1 ? 1 : 0, Vib_open, Vib_close);
}

// Turned on, it buzzes once, so the player feels what the switch is for.
void Main_SE_Control::vib_mute() {
    mt::Store& store = world().store();
    // The new state, not the old one: a stored value other than 1 counts as on, so the first press
    // turns the buzz off.
    const bool off = store.getInt(kVibrationOff) != 1;
    store.setInt(kVibrationOff, off ? 1 : 0);
    Vib_init();
    // Comes after the store is written, because buzz reads the same key and would stay silent on
    // the old value.
    if (!off) buzz(world(), kMergeBuzzMs);
}

void Main_SE_Control::BGM_init() {
    if (auto* bgm = BGMControl::instance(world()))
        showState(Music_Img, bgm->Status, Music_open, Music_close);
}

void Main_SE_Control::SE_init() {
    if (auto* se = AudioControl::instance(world()))
        showState(SE_Img, se->Status, SE_open, SE_close);
}

void Main_SE_Control::bgm_mute() {
    if (auto* bgm = BGMControl::instance(world())) bgm->MuteSetting(bgm->Status == 1);
    BGM_init();
}

void Main_SE_Control::SE_mute() {
    // Passing whether it is muted now flips it: status 1 gives true, which sets 0 and unmutes.
    if (auto* se = AudioControl::instance(world())) se->MuteSetting(se->Status == 1);
    SE_init();
}

void Main_SE_Control::Btn_SE_1() {
    playSE(world(), "button-3");
}

void Main_SE_Control::Btn_SE_Close() {
    playSE(world(), "se_corvanet_se_switch02");
}

void Main_SE_Control::OpenURL() {
    world().openUrl(url);
}

} // namespace game
