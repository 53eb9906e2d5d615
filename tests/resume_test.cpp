// A stage in progress kept in the save: its record read back as written, and refused whole
// when it is damaged, foreign or out of range; a stage closed and opened again as it stood, with
// the same next spawn; the ways a stage ends its record; and the offer to take it up.
#include "stage/ResumeRecord.h"

#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "items/Item_question.h"
#include "platform/GameObject.h"
#include "platform/Hash.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "stage/PassControl.h"
#include "stage/ReStart_Control.h"
#include "stage/ResumeOffer.h"
#include "support/TempDir.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace {

using game::ResumeRecord;
using nlohmann::json;

ResumeRecord sample() {
    ResumeRecord r;
    r.screen = "Play_7";
    r.stage = 0xfedcba9876543210ull;
    for (int k = 0; k < 16; ++k) {
        r.board.cells[static_cast<size_t>(k)] = {k % 3 ? 2 << (k % 5) : 0, k != 5, k != 6, k == 7};
        r.board.undo[static_cast<size_t>(k)] = k % 4 ? 0 : 4;
    }
    r.board.cells[9].num = -1;
    r.moves = 12;
    r.steps = 31;
    r.town = 123.75;
    r.total = 360;
    r.paid = 280;
    r.itemsOpen = true;
    r.noUndo = true;
    r.question = 2;
    r.bonusIn = 97.3125f;
    r.random = {4242, 9876543210ull};
    return r;
}

TEST(ResumeRecord, ReadsBackAsWritten) {
    std::string why;
    auto back = game::readResumeRecord(game::toText(sample()), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, sample());
}

// The text with its inner record changed by `change`, its check made to match again.
std::string withBody(const std::function<void(json&)>& change) {
    json outer = json::parse(game::toText(sample()));
    json body = json::parse(outer["record"].get<std::string>());
    change(body);
    const std::string text = body.dump();
    outer["record"] = text;
    outer["check"] = std::to_string(mt::fnv1a(text.data(), text.size()));
    return outer.dump();
}

TEST(ResumeRecord, ADamagedForeignOrImpossibleRecordIsRefused) {
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    std::string flipped = game::toText(sample());
    flipped[flipped.find("31")] = '4'; // the steps, its check left as it was
    const std::vector<Case> cases = {
        {"no text at all", "", "no record of a stage"},
        {"another program's text", "{\"Coins\": 5}", "no record of a stage"},
        {"cut short", game::toText(sample()).substr(0, 40), "no record of a stage"},
        {"a changed value", flipped, "its check does not match"},
        {"an older version", withBody([](json& b) { b["version"] = 0; }), "of version 0, not 1"},
        {"a board of fifteen cells", withBody([](json& b) { b["cells"].erase(3); }),
         "the board is out of range"},
        {"a tile that is no tile", withBody([](json& b) { b["cells"][2][0] = 6; }),
         "a tile is out of range"},
        {"a town past any health", withBody([](json& b) { b["town"] = 1e30; }),
         "the town's health is out of range"},
        {"no move made", withBody([](json& b) { b["moves"] = 0; }), "the move count"},
        {"a question about no item", withBody([](json& b) { b["question"] = 4; }),
         "the item asked about"},
        {"a member missing", withBody([](json& b) { b.erase("steps"); }), "no record of a stage"},
        {"a number that is a text", withBody([](json& b) { b["total"] = "360"; }),
         "no record of a stage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(game::readResumeRecord(c.text, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// ---------------------------------------------------------------- on the play screen

// What a player sees of a stage, and what comes next in it.
struct Stood {
    std::vector<int32_t> tiles;
    std::string steps;
    float town = 0;
    int32_t total = 0, moves = 0;
    mt::Random::State random;
    bool operator==(const Stood&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stood& s) {
    for (int32_t t : s.tiles)
        out << t << ' ';
    return out << "steps " << s.steps << " town " << s.town << " total " << s.total << " moves "
               << s.moves << " draws " << s.random.draws;
}

Stood standing(test::TestGame& g) {
    Stood s;
    const auto& board = *g.world().findObjectOfType<game::GameControl>();
    for (const auto& c : board.state().cells)
        s.tiles.push_back(c.num);
    s.steps = g.world().find("Step_text")->get<mt::TextLabel>()->text();
    s.town = g.world().findObjectOfType<game::tower_control>()->nowHP;
    s.total = board.coins_sum;
    s.moves = board.Moves;
    s.random = g.world().random().state();
    return s;
}

// A stage of a player who has seen every new thing, played `moves` swipes round the four ways,
// each let to land with its strikes.
void play(test::TestGame& g, int moves, int from = 0) {
    const float ways[4][2] = {{1.5f, 0}, {0, -1.5f}, {-1.5f, 0}, {0, 1.5f}};
    for (int i = from; i < from + moves; ++i) {
        g.swipe(ways[i % 4][0], ways[i % 4][1]);
        g.seconds(2);
    }
}

std::unique_ptr<test::TestGame> gameOn(const std::string& store, uint32_t seed) {
    auto g = std::make_unique<test::TestGame>(seed, store);
    g->store().setInt("GameStart", 1);
    return g;
}

// Closed after four moves and opened again, the stage stands as it stood, and its fifth move
// brings the spawn it would have brought.
TEST(Resume, AStageClosedAndOpenedAgainStandsAsItStoodAndDealsTheSameSpawn) {
    test::TempDir dir;
    Stood four, five;
    {
        auto played = gameOn(dir.file("played.db"), 7);
        played->open("Play_3");
        play(*played, 4);
        four = standing(*played);
        play(*played, 1, 4);
        five = standing(*played);
    }
    ASSERT_GT(four.moves, 0);
    {
        auto closed = gameOn(dir.file("closed.db"), 7);
        closed->open("Play_3");
        play(*closed, 4);
        ASSERT_EQ(standing(*closed), four);
    }
    auto again = gameOn(dir.file("closed.db"), 99);
    again->open("Play_3");
    EXPECT_EQ(standing(*again), four);
    auto log = again->logLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "the stage in progress is taken up: Play_3"),
              log.end());
    play(*again, 1, 4);
    EXPECT_EQ(standing(*again), five);
}

// An item's question standing open when the game closed stands open again, about that item.
TEST(Resume, AnItemQuestionOpenStandsOpenAgain) {
    test::TempDir dir;
    {
        auto g = gameOn(dir.file("asked.db"), 7);
        g->store().setInt("ItemC", 1);
        g->open("Play_3");
        play(*g, 2);
        g->click("item_button_list_2");
        g->frames(2);
        ASSERT_TRUE(g->world().find("Item_question")->activeInHierarchy());
    }
    auto again = gameOn(dir.file("asked.db"), 8);
    again->open("Play_3");
    ASSERT_TRUE(again->world().find("Item_question")->activeInHierarchy());
    EXPECT_EQ(again->world().find("Item_question")->get<game::Item_question>()->cur_index, 2);
}

// However a stage ends while the game runs, or is never touched, the save keeps no stage of it;
// on the hub, abandoning it at the offer or beginning a new game forgets it too.
TEST(Resume, AStageDecidedLeftOrUntouchedKeepsNone) {
    struct Case {
        const char* what;
        bool onHub; // the game closed with the stage in progress and opened on the hub
        std::function<void(test::TestGame&)> end;
    };
    auto pass = [](test::TestGame& g) { return g.world().findObjectOfType<game::PassControl>(); };
    const std::vector<Case> cases = {
        {"won", false, [&](test::TestGame& g) { pass(g)->Winer(); }},
        {"lost", false, [&](test::TestGame& g) { pass(g)->Loser(); }},
        {"retried", false,
         [](test::TestGame& g) {
             g.click("retry");
             g.click("Confirm_yes");
         }},
        {"left for the map", false,
         [](test::TestGame& g) {
             g.click("back_main");
             g.click("Confirm_yes");
         }},
        {"abandoned at the offer", true, [](test::TestGame& g) { g.click("Resume_decline"); }},
        {"a new game begun", true,
         [](test::TestGame& g) {
             g.world().findObjectOfType<game::ReStart_Control>()->RestartGame();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame played;
        played.store().setInt("GameStart", 1);
        played.open("Play_3");
        played.frames(1);
        EXPECT_EQ(played.store().getText(ResumeRecord::kKey), "") << "an untouched stage was kept";
        play(played, 2);
        const std::string record = played.store().getText(ResumeRecord::kKey);
        ASSERT_NE(record, "");
        test::TestGame hub;
        hub.store().setInt("GameStart", 1);
        hub.store().setText(ResumeRecord::kKey, record);
        test::TestGame& g = c.onHub ? hub : played;
        if (c.onHub) {
            g.open("Main");
            g.frames(1);
            ASSERT_EQ(g.store().getText(ResumeRecord::kKey), record) << "the hub forgot it unasked";
        }
        c.end(g);
        g.seconds(3);
        EXPECT_EQ(g.store().getText(ResumeRecord::kKey), "");
    }
}

// A record the stage cannot trust is kept beside and logged, the stage starts as laid out, and
// nothing else of the save changes; a record of another stage waits for that one.
TEST(Resume, ARecordTheStageCannotTrustStartsItAfresh) {
    auto kept = [] {
        test::TestGame g;
        g.store().setInt("GameStart", 1);
        g.open("Play_3");
        play(g, 2);
        return g.store().getText(ResumeRecord::kKey);
    }();
    std::string why;
    ResumeRecord edited = *game::readResumeRecord(kept, why);
    edited.stage ^= 1; // as if the stage's data had changed since
    ResumeRecord elsewhere = edited;
    elsewhere.screen = "Play_5";
    struct Case {
        const char* what;
        std::string record;
        bool refused;
    };
    // What a stage laid out afresh leaves in the purse: its opening spawns pay.
    const int32_t fresh = [] {
        test::TestGame g;
        g.store().setInt("GameStart", 1);
        g.open("Play_3");
        g.seconds(1);
        return g.store().getInt("Coins");
    }();
    const std::vector<Case> cases = {
        {"a stage edited since", game::toText(edited), true},
        {"damaged", kept.substr(0, kept.size() / 2), true},
        {"another stage's", game::toText(elsewhere), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame g;
        g.store().setInt("GameStart", 1);
        g.store().setText(ResumeRecord::kKey, c.record);
        g.logLines();
        g.open("Play_3");
        g.seconds(1);
        EXPECT_EQ(standing(g).moves, 0) << "the stage was not laid out afresh";
        EXPECT_EQ(g.store().getInt("Coins"), fresh) << "the rest of the save changed";
        auto log = g.logLines();
        const bool logged = std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("the stage in progress cannot be taken up") != std::string::npos;
        });
        EXPECT_EQ(logged, c.refused);
        EXPECT_EQ(g.store().getText(ResumeRecord::kKey), c.refused ? "" : c.record);
        EXPECT_EQ(g.store().getText(std::string(ResumeRecord::kKey) + "_refused"),
                  c.refused ? c.record : "");
    }
}

// The hub and the title's start offer the stage; Continue opens it as it stood.
TEST(Resume, TheHubAndTheTitleOfferTheStageAndContinueOpensIt) {
    test::TestGame played;
    played.store().setInt("GameStart", 1);
    played.store().setInt("Language", 3);
    played.open("Play_3");
    play(played, 3);
    const Stood three = standing(played);
    const std::string record = played.store().getText(ResumeRecord::kKey);

    for (const char* screen : {"Main", "Title"}) {
        SCOPED_TRACE(screen);
        test::TestGame g;
        g.store().setInt("GameStart", 1);
        g.store().setInt("Language", 3);
        g.store().setText(ResumeRecord::kKey, record);
        g.open(screen);
        if (std::string(screen) == "Title") {
            g.seconds(3);
            g.click("First");
        }
        mt::GameObject* offer = g.world().find("Resume_offer");
        ASSERT_TRUE(offer && offer->activeInHierarchy());
        EXPECT_EQ(g.world().find("Resume_offer_text")->get<mt::TextLabel>()->text(),
                  "Continue stage 4?");
        g.click("Resume_continue");
        g.frames(5);
        EXPECT_EQ(g.world().currentScreen(), "Play_3");
        EXPECT_EQ(standing(g), three);
    }
}

} // namespace
