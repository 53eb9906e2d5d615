#include "StageRun.h"

#include "Harness.h"
#include "HastyPlayer.h"

#include "app/Autoplayer.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "stage/News_Control.h"
#include "stage/PassControl.h"
#include "stage/Step_control.h"

#include <algorithm>
#include <random>

namespace balance {

using game::autoplayer::Board;
using game::autoplayer::carefulMove;
using game::autoplayer::play;
using game::autoplayer::readBoard;
using game::autoplayer::readRules;
using game::autoplayer::Rules;

const char* swiperName(Swiper s) {
    return s == Swiper::Careful ? "careful" : "hasty";
}

const char* outcomeName(Outcome o) {
    static const char* names[] = {"win", "steps", "locked", "cap"};
    return names[static_cast<int>(o)];
}

namespace {

constexpr float kCurveTown = 1e6f; // exact in a float for every whole damage a run can deal

// The game's board after a move must be the copy's plus one new 2.
bool matchesCopy(const game::GameControl& board, const Board& copy) {
    int spawned = 0;
    for (size_t k = 0; k < 16; ++k) {
        int32_t real = board.Number_arr[k]->Num, mine = copy[k].num;
        if (real == mine) continue;
        if (mine != 0 || real != 2) return false;
        ++spawned;
    }
    return spawned == 1;
}

bool newsShowing(const mt::World& w) {
    const auto* news = w.findObjectOfType<game::News_Control>();
    if (!news) return false;
    return std::any_of(news->Cards.begin(), news->Cards.end(),
                       [](const mt::GameObject* c) { return c && c->activeSelf(); });
}

int ratingShown(const game::PassControl& pass) {
    const mt::GameObject* badges[3] = {pass.ThreeStars, pass.TwoStars, pass.OneStar};
    for (int i = 0; i < 3; ++i)
        if (badges[i] && badges[i]->activeSelf()) return 3 - i;
    return 0;
}

int topTile(const game::GameControl& board) {
    int top = 0;
    for (const auto* c : board.Number_arr)
        top = std::max(top, static_cast<int>(c->Num));
    return top;
}

} // namespace

StageResult playStage(Harness& g, const game::StageRecord& stage, Swiper swiper, uint32_t seed,
                      int curve) {
    auto* board = g.world().findObjectOfType<game::GameControl>();
    auto* step = g.world().findObjectOfType<game::Step_control>();
    auto* pass = g.world().findObjectOfType<game::PassControl>();
    auto* town = g.world().findObjectOfType<game::tower_control>();

    StageResult res;
    bool won = false;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g.frame();
            if (!won && pass->Win_page->activeSelf()) {
                won = true;
                res.left = step->Cur_target;
            }
        }
    };

    if (stage.Tutorial) g.click("Game_Continue");
    // The board's start and the two opening spawns.
    run(kFramesPerMove);
    if (curve) {
        // A town that does not fall, a budget that does not run out and no target that ends the
        // stage: the run shows how much damage and how big a tile the player makes, move by move.
        town->MaxHP = town->nowHP = kCurveTown;
        step->Cur_target += kMoveLimit;
        pass->IsTarget = false;
    }
    const Rules rules = readRules(*board, *pass);

    std::mt19937 whim(seed * 2654435761u + 17);
    // Damage sent so far, to tell what is still on its way to the town.
    double sent = 2.0 * rules.atk[0];
    int waited = 0;
    bool stuck = false;
    const int moveLimit = curve ? curve : kMoveLimit;
    auto curvePoint = [&] {
        res.landed.push_back(static_cast<int>(town->MaxHP - town->nowHP));
        res.tops.push_back(topTile(*board));
    };
    while (!won && res.moves < moveLimit) {
        if (!board->enabled) {
            if (!newsShowing(g.world())) break;
            g.click("News_ok");
            run(kFramesPerMove);
            continue;
        }
        Board b = readBoard(*board);
        double townLeft = town->nowHP - std::max(0.0, sent - (town->MaxHP - town->nowHP));
        if (swiper == Swiper::Careful && !rules.target && townLeft <= 0 && waited < kFramesAtEnd) {
            // What is on its way fells the town: a careful player waits rather than spend steps.
            run(kFramesPerMove);
            waited += kFramesPerMove;
            continue;
        }
        int dir =
            swiper == Swiper::Careful ? carefulMove(b, rules, townLeft) : hastyMove(b, rules, whim);
        if (dir < 0) {
            stuck = true;
            break;
        }
        Board after = b;
        sent += play(after, dir, rules).damage + rules.atk[0];
        g.swipe(dir);
        ++res.moves;
        waited = 0;
        run(kFramesPerMove);
        if (board->enabled && !matchesCopy(*board, after)) ++res.drift;
        if (curve) curvePoint();
    }
    // Until the stage's verdict shows: a town felled by the last blows wins after all, even over
    // the cap's warning.
    for (int f = 0; f < kFramesAtEnd && !won && !pass->Lose_page->activeSelf(); f += kFramesPerMove)
        run(kFramesPerMove);
    if (curve && res.moves < curve) {
        // A board that stopped early keeps what it reached, strikes on their way included.
        if (!res.landed.empty()) {
            res.landed.pop_back();
            res.tops.pop_back();
        }
        curvePoint();
        while (static_cast<int>(res.landed.size()) < curve) {
            res.landed.push_back(res.landed.back());
            res.tops.push_back(res.tops.back());
        }
    }

    res.top = topTile(*board);
    if (won) {
        res.outcome = Outcome::Win;
        if (stage.IsStory) res.rating = ratingShown(*pass);
    } else if (pass->caveat->activeSelf()) {
        res.outcome = Outcome::Cap;
    } else if (stuck) {
        // Only refused merges are left, which a careful player will not make, or nothing moves.
        res.outcome = game::autoplayer::anyMoveChanges(readBoard(*board), rules) ? Outcome::Cap
                                                                                 : Outcome::Locked;
    } else if (step->Cur_target <= 0) {
        res.outcome = Outcome::Steps;
    } else {
        res.outcome = Outcome::Locked;
    }
    return res;
}

} // namespace balance
