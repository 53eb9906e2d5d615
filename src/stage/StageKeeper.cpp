#include "stage/StageKeeper.h"

#include "assault/PoolMonster.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "items/FlyControl.h"
#include "items/Item_Display.h"
#include "items/Item_question.h"
#include "platform/Hash.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "services/Coin_Control.h"
#include "stage/PassControl.h"
#include "stage/Step_control.h"

namespace game {

namespace {

template <class T> uint64_t mix(uint64_t h, const T& v) {
    return mt::fnv1a(&v, sizeof v, h);
}

} // namespace

std::optional<ResumeRecord> StageKeeper::storedRecord() const {
    mt::Store& store = world().store();
    const std::string& text = store.getText(ResumeRecord::kKey);
    if (text.empty()) return std::nullopt;
    std::string why;
    std::optional<ResumeRecord> r = readResumeRecord(text, why);
    if (r && r->screen != screen) return std::nullopt;
    if (r && r->stage != stage) {
        r.reset();
        why = "it was made on this stage before its data changed";
    }
    if (!r) {
        // Kept beside, never trusted: the stage starts as it was laid out.
        world().log().write("the stage in progress cannot be taken up (" + why +
                            "); it is kept as " + std::string(ResumeRecord::kKey) +
                            "_refused and " + screen + " starts afresh");
        const std::string refused = text;
        store.setText(std::string(ResumeRecord::kKey) + "_refused", refused);
        store.setText(ResumeRecord::kKey, "");
    }
    return r;
}

ResumeRecord StageKeeper::record() const {
    ResumeRecord r;
    r.screen = screen;
    r.stage = stage;
    r.board = board->state();
    r.moves = board->Moves;
    r.total = board->coins_sum;
    r.paid = coins ? coins->changedHere() : 0;
    r.steps = steps ? steps->Cur_target : 0;
    // A strike on its way lands: the town is kept as it will stand once they all have.
    r.town = townAfterStrikes(town, monsters);
    r.itemsOpen = items && items->IsFirstStep;
    r.noUndo = items && items->IsNoUndo;
    r.question = openQuestion();
    r.bonusIn = bonus ? bonus->timer : 0;
    r.random = world().random().state();
    return r;
}

void StageKeeper::keepNow() {
    // Halfway through a move the record already kept is the whole truth.
    if (!live() || board->moving()) return;
    world().store().setText(ResumeRecord::kKey, toText(record()));
    kept_ = stateHash();
}

void StageKeeper::forget() {
    if (!world().store().getText(ResumeRecord::kKey).empty())
        world().store().setText(ResumeRecord::kKey, "");
    kept_ = 0;
}

void StageKeeper::prepare(const ResumeRecord& r) {
    resuming_ = r;
    board->Resume = r.board;
}

void StageKeeper::awake() {
    if (!resuming_) return;
    const ResumeRecord& r = *resuming_;
    board->Moves = r.moves;
    board->coins_sum = r.total;
    if (coins) coins->carryChange(r.paid);
    if (steps) steps->Restore(r.steps);
    if (items) {
        items->IsFirstStep = r.itemsOpen;
        items->IsNoUndo = r.noUndo;
        if (r.itemsOpen) items->ItemOpen();
        items->NoItem_display();
    }
    if (bonus) bonus->timer = r.bonusIn;
    if (question && r.question >= 0) {
        question->gameObject().setActive(true);
        question->ItemQuestion_info(r.question);
    }
    if (town) town->Restore(r.town);
    // Last: what the stage drew as it was built must not move the draws that follow.
    world().random().restore(r.random);
    world().log().write("the stage in progress is taken up: " + screen);
    kept_ = stateHash();
}

int32_t StageKeeper::openQuestion() const {
    if (!question || !question->gameObject().activeInHierarchy()) return -1;
    return question->cur_index;
}

bool StageKeeper::live() const {
    return board && board->Moves > 0 && !(pass && pass->Decided);
}

uint64_t StageKeeper::stateHash() const {
    uint64_t h = mt::kFnvStart;
    const rule::BoardState s = board->state();
    for (const rule::Cell& c : s.cells) {
        h = mix(h, c.num);
        h = mix(h, static_cast<uint8_t>(c.canMove | c.canCombie << 1 | c.buff << 2));
    }
    for (int32_t v : s.undo)
        h = mix(h, v);
    h = mix(h, board->Moves);
    h = mix(h, board->coins_sum);
    h = mix(h, coins ? coins->changedHere() : 0);
    h = mix(h, steps ? steps->Cur_target : 0);
    // The town as it will stand: a strike landing changes nothing kept.
    h = mix(h, townAfterStrikes(town, monsters));
    h = mix(h,
            static_cast<uint8_t>((items && items->IsFirstStep) | (items && items->IsNoUndo) << 1));
    h = mix(h, openQuestion());
    h = mix(h, world().random().state().draws);
    // Never 0: that stands for nothing kept.
    return h | 1;
}

void StageKeeper::lateUpdate(float) {
    if (!live()) {
        if (kept_) forget();
        return;
    }
    // A move is kept once its spawn has landed, never halfway.
    if (stateHash() != kept_) keepNow();
}

void StageKeeper::onDisable() {
    // Left while the game runs (a way out, a retry): the stage is over. Closing the game
    // destroys the screen without this, and the record stays.
    if (kept_) forget();
}

} // namespace game
