// A stage in progress kept in the save: its record read back as written, and refused whole
// when it is damaged, foreign or out of range.
#include "stage/ResumeRecord.h"

#include "platform/Hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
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
    r.itemsOpen = true;
    r.noUndo = true;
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

} // namespace
