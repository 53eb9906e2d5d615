/*
 * Hands a new player the starter items under an opening mask, and wipes the stored progress when
 * the game is restarted. The two halves meet in the GameStart key: First_tech sets it once the
 * gift is made, and RestartGame clears it so that the next awake here makes the gift again. Two
 * further buttons switch the stored test mode.
 */
#include "stage/ReStart_Control.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "services/Counts.h"
#include "services/ProgressKeys.h"
#include "stage/ResumeRecord.h"

#include <string>
#include <vector>

namespace game {

namespace {

void forgetSparedChoices(mt::Store& store) {
    std::vector<std::string> answered;
    // The names are gathered first and written afterwards, so no write happens while the loop is
    // still walking the store's entries.
    for (const auto& [k, v] : store.ints())
        if (v != 0 && k.starts_with(kSparedPrefix)) answered.push_back(k);
    for (const std::string& k : answered)
        store.setInt(k, 0);
}

} // namespace

void ReStart_Control::awake() {
    First_tech();
    if (auto* bgm = BGMControl::instance(world())) bgm->SetBGM("game_corvanet_5_town19");
}

void ReStart_Control::First_tech() {
    mt::Store& store = world().store();
    // Any value but 0 means the gift was already made, so later visits only hide the mask.
    if (store.getInt("GameStart") != 0) {
        if (Fist_mask) Fist_mask->setActive(false);
        return;
    }
    if (Fist_mask) Fist_mask->setActive(true);
    store.setInt("GameStart", 1);
    addToCount(store, "ItemA", 3);
    addToCount(store, "ItemB", 2);
    addToCount(store, "ItemC", 1);
}

void ReStart_Control::Close_mask() {
    if (Fist_mask) Fist_mask->setActive(false);
}

void ReStart_Control::RestartGame() {
    playSE(world(), "button-3");
    mt::Store& store = world().store();
    for (const char* task : {"Task9", "Task10", "Task11"})
        store.setInt(task, 0);
    store.setFloat("Story_schedule", 0.0f);
    for (const char* k : {"Pass_level", "ChapterAB", "Section", "StoryEnd", "GameStart"})
        store.setInt(k, 0);
    // Every cloud cleared and every stage rated, however many the map has.
    std::vector<std::string> counted;
    for (const auto& [k, v] : store.ints())
        if (k.starts_with("cloud_IsFirst_") || k.starts_with("Stars_")) counted.push_back(k);
    for (const std::string& k : counted)
        store.setInt(k, 0);
    // The stage in progress belonged to the game that is over.
    store.setText(ResumeRecord::kKey, "");
    forgetSparedChoices(store);
    // A new game tells each new thing again.
    for (const char* k : kNewsKeys)
        store.setInt(k, 0);
    world().loadScreen("Logo");
}

void ReStart_Control::test_win_open() {
    playSE(world(), "button-3");
    // PassControl reads this key as it awakes and wins the stage at once on 1; the value stays
    // stored until test_win_close writes 0.
    world().store().setInt("Test_mode", 1);
}

void ReStart_Control::test_win_close() {
    playSE(world(), "button-3");
    world().store().setInt("Test_mode", 0);
}

} // namespace game
