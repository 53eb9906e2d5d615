/*
 * Drives the game from screen to screen as a player would and notes what each play brought. play
 * asks nextStage for a map point, then runs visitHub, enter, playStage and leave in that order,
 * each starting on the screen the one before ended on; a wrong screen throws instead of playing
 * on. Progress is read back from the game's store, while plays_, won_ and rec_ hold what the
 * campaign itself counts. These are not reset, so an object serves for one call of play.
 */
#include "Campaign.h"

#include "HubVisit.h"

#include "hub/Level_all_control.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/Counts.h"
#include "stage/PassControl.h"
#include "story/Story_Play.h"

#include <stdexcept>

namespace balance {

namespace {

// Frames a screen change may take (a story's closing fade, a page's delay) before the campaign
// is taken to be stuck.
constexpr int kChangeFrames = 10 * 60;
// Taps a story may take: every chapter ends well within them.
constexpr int kStoryFrames = 60 * 60;
// A loss waits for the strikes on their way before its page shows.
constexpr int kPageFrames = 4 * 60;

bool shown(const mt::GameObject* obj) {
    return obj && obj->activeInHierarchy();
}

} // namespace

// The stages and the model are held by reference and must outlive the campaign. A place in
// stages_, plays_ and won_ is also the map point handed to the game, so the list must be in map
// order without gaps.
Campaign::Campaign(const std::string& assets, const std::vector<game::StageRecord>& stages,
                   const PlayerModel& model, uint32_t seed)
    : g_(assets, seed), stages_(stages), model_(model), seed_(seed), plays_(stages.size()),
      won_(stages.size()) {}

int Campaign::passLevel() {
    return g_.store().getInt("Pass_level");
}

// Needs at least one stage. Also gives -1 when the final stage is still closed but the rated
// stages all have three stars, as a replay could then add none.
int Campaign::nextStage(int lost) {
    if (lost >= 0) return lost;
    const int final = static_cast<int>(stages_.size()) - 1;
    for (int p = 0; p <= final && p <= passLevel(); ++p)
        if (!won_[static_cast<size_t>(p)]) return p;
    if (won_[static_cast<size_t>(final)]) return -1;
    // Starting from 4 lets the first rated stage take the lead even with three stars, and the
    // strict comparison leaves ties to the earlier point: ratings 2, 1, 3, 1 pick the second.
    int best = -1, fewest = 4;
    for (int p = 0; p < final; ++p) {
        const game::StageRecord& s = stages_[static_cast<size_t>(p)];
        if (!s.IsStory) continue;
        int stars = game::storedRating(g_.store(), s.Level);
        if (stars < fewest) best = p, fewest = stars;
    }
    return fewest < 3 ? best : -1;
}

void Campaign::expectScreen(const std::string& name) {
    if (g_.world().currentScreen() != name)
        throw std::runtime_error("expected " + name + ", the game stands on " +
                                 g_.world().currentScreen());
}

void Campaign::visitHub() {
    expectScreen("Main");
    // The hub's first frames: the story tasks follow the story once the list has started.
    g_.frames(2);
    if (!model_.visitsHub) return;
    HubVisit visit(g_);
    visit.summonReady();
    visit.collectTasks();
    visit.upgrade();
}

void Campaign::arrive(int stage) {
    Arrival a;
    a.stage = stage;
    a.coins = g_.store().getInt("Coins");
    a.stars = g_.store().getInt("Stars");
    for (int k = 0; k < game::kMonsterKinds; ++k)
        a.levels[static_cast<size_t>(k)] = game::storedLevel(g_.store(), k);
    rec_.arrivals.push_back(a);
}

void Campaign::readStory() {
    auto* story = g_.world().findObjectOfType<game::Story_Play>();
    if (!story) throw std::runtime_error("the story screen tells no story");
    // A reader who skips to each choice and spares.
    for (int i = 0; i < kStoryFrames && !story->leaving(); ++i) {
        // Until the story has begun only frames pass. Each tap is followed by a frame, so the
        // story can react before it is looked at again.
        if (story->begun()) {
            if (shown(story->Choose))
                story->choose_a();
            else
                story->Skip();
        }
        g_.frame();
    }
    // The loop also ends when its frames run out; a story that is still up then fails here.
    if (!g_.waitForScreenOtherThan("Story", kChangeFrames))
        throw std::runtime_error("a story chapter does not end");
}

void Campaign::enter(int stage) {
    const std::string& screen = stages_[static_cast<size_t>(stage)].Screen;
    auto* map = g_.world().findObjectOfType<game::Level_all_control>();
    if (!map) throw std::runtime_error("the hub has no map");
    map->goPlay(stage);
    if (!g_.waitForScreenOtherThan("Main", kChangeFrames))
        throw std::runtime_error("the map's point " + std::to_string(stage) + " opens nothing");
    // The map may open a story or the board itself, so the wait above asks only for a screen other
    // than the hub, and the board is checked once a story has been read.
    if (g_.world().currentScreen() == "Story") readStory();
    expectScreen(screen);
}

// Waits for one of three pages, up to kPageFrames frames, then presses the button that fits it.
// Without a PassControl there is no wait and the way out is by the back button.
void Campaign::leave(int stage, const StageResult& r) {
    const std::string& screen = stages_[static_cast<size_t>(stage)].Screen;
    const auto* pass = g_.world().findObjectOfType<game::PassControl>();
    for (int i = 0; i < kPageFrames && pass && !shown(pass->Win_page) && !shown(pass->Lose_page) &&
                    !shown(pass->caveat);
         ++i)
        g_.frame();
    if (pass && shown(pass->Win_page)) {
        // The plain button is pressed when the model does not take the bonus or the click on the
        // bonus button does not succeed.
        if (!(model_.takesBonus && g_.click("Win_AddCoins_Bonus"))) g_.click("Win_AddCoins");
    } else if (pass && shown(pass->Lose_page)) {
        g_.click("Lose_AddCoins");
    } else if (pass && shown(pass->caveat)) {
        g_.click("caveat_back_main");
    } else {
        // No page: the player is stuck and goes back to the map, which asks first.
        g_.click("back_main");
        // Gives the question a frame to come up before it is answered.
        g_.frame();
        g_.click("Confirm_yes");
    }
    if (!g_.waitForScreenOtherThan(screen, kChangeFrames))
        throw std::runtime_error(screen + " does not lead on after " + outcomeName(r.outcome));
    if (g_.world().currentScreen() == "Story") readStory();
    expectScreen("Main");
}

void Campaign::finish() {
    mt::Store& store = g_.store();
    rec_.endStars = store.getInt("Stars");
    rec_.endCoins = store.getInt("Coins");
    // One rating for each rated stage in map order; figuresOf finds a stage's rating by counting
    // the rated stages before it.
    for (const auto& s : stages_)
        if (s.IsStory) rec_.endRatings.push_back(game::storedRating(store, s.Level));
    for (int k = 0; k < game::kMonsterKinds; ++k)
        rec_.endLevels[static_cast<size_t>(k)] = game::storedLevel(store, k);
}

CampaignRecord Campaign::play(int replayLimit) {
    g_.open("Main");
    const int final = static_cast<int>(stages_.size()) - 1;
    int lost = -1;
    for (int stage = nextStage(lost); stage >= 0; stage = nextStage(lost)) {
        auto& played = plays_[static_cast<size_t>(stage)];
        // The limit holds back replays alone: a stage not played yet is still played when the
        // limit is reached.
        if (played > 0 && rec_.replays >= replayLimit) break;
        visitHub();
        if (played == 0) arrive(stage);
        // Read after the hub visit, so coins spent or collected there do not count towards the
        // play, and compared after leave, so the result page's coins do.
        const int before = g_.store().getInt("Coins");
        enter(stage);
        // Differs for each play of a campaign: seed 3 gives 3000009 for the first play and 3000011
        // for the third. The unsigned arithmetic wraps around, which keeps it repeatable for large
        // seeds.
        const uint32_t whims = seed_ * 1000003u + static_cast<uint32_t>(rec_.plays.size());
        StageResult r = playStage(g_, stages_[static_cast<size_t>(stage)], model_.swiper, whims);
        leave(stage, r);

        bool won = r.outcome == Outcome::Win;
        // played is a reference into plays_, so the record and the replay count must be made
        // before it is raised below.
        rec_.plays.push_back({stage, played == 0, won, static_cast<int>(r.outcome), r.rating,
                              r.moves, g_.store().getInt("Coins") - before});
        if (played > 0) ++rec_.replays;
        ++played;
        // A win stays a win when a later replay is lost, though that loss still makes the stage
        // the next one to play.
        won_[static_cast<size_t>(stage)] = won_[static_cast<size_t>(stage)] || won;
        lost = won ? -1 : stage;
        // Entered once per campaign, after the play has been recorded, so both counts include the
        // play that opened the final point.
        if (!rec_.finalOpened && passLevel() >= final) {
            rec_.finalOpened = true;
            rec_.playsAtOpen = static_cast<int>(rec_.plays.size());
            rec_.replaysAtOpen = rec_.replays;
            rec_.stageAtOpen = stage;
        }
        if (won && stage == final) rec_.finalWon = true;
    }
    finish();
    return rec_;
}

} // namespace balance
