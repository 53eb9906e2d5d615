// Keeps the stage in progress in the save: at the end of every frame that changed what the
// stage holds, one record of it, so that a game closed, killed or dropped by its browser opens
// the stage again exactly as it stood. A stage decided, untouched or left by a way out keeps
// none; a stage opened while the save holds its record takes it up.
#pragma once

#include "platform/Behaviour.h"
#include "stage/ResumeRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Coin_Control;
class FlyControl;
class GameControl;
class Item_Display;
class Item_question;
class PassControl;
class PoolMonster;
class Step_control;
class tower_control;

class StageKeeper : public mt::Component<StageKeeper> {
  public:
    GameControl* board = nullptr;
    Step_control* steps = nullptr;
    tower_control* town = nullptr;
    PassControl* pass = nullptr;
    Item_Display* items = nullptr;
    Item_question* question = nullptr;
    FlyControl* bonus = nullptr;
    PoolMonster* monsters = nullptr;
    Coin_Control* coins = nullptr;
    std::string screen;
    uint64_t stage = 0; // the stage's data, as stageFingerprint gives it

    // The record the save holds for this stage as it is now, or none (logged when refused).
    std::optional<ResumeRecord> storedRecord() const;
    // What the stage holds now.
    ResumeRecord record() const;
    // Writes the record now, whether or not the stage changed (a page about to be dropped).
    void keepNow();
    void forget();

    // Woken after every other part of the stage: it takes the record up over what they laid out.
    void awake() override;
    void lateUpdate(float dt) override;
    void onDisable() override;

    // Sets up the stage's parts, before they wake, to stand as `r` says: the board's cells
    // are taken up instead of dealt.
    void prepare(const ResumeRecord& r);

  private:
    uint64_t stateHash() const;
    int32_t openQuestion() const;
    bool live() const;

    std::optional<ResumeRecord> resuming_;
    uint64_t kept_ = 0;
};

} // namespace game
