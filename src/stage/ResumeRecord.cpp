/*
 * Turns a ResumeRecord into text and back. toText() dumps the fields as JSON and wraps that dump,
 * as a string, beside a hash of it. readResumeRecord() peels the layers off again: the hash first,
 * then the version, then the fields and their ranges, so a later step sees only what the earlier
 * ones accepted. A failure at any step ends as an empty optional with the reason in `why`.
 */
#include "stage/ResumeRecord.h"

#include "platform/Hash.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

namespace {

using nlohmann::json;

// The largest tile and step count a record may hold; anything past them was never played.
constexpr int32_t kMostTile = 1 << 30, kMostSteps = 1000000;
constexpr double kMostHealth = 1e9;

// Must stay in step with fromBody(), which looks each member up with at() and throws when one is
// absent; a changed layout therefore needs a new kVersion. The stage's hash and the draw count
// travel as decimal strings and come back through stoull.
json body(const ResumeRecord& r) {
    json cells = json::array(), undo = json::array();
    for (const rule::Cell& c : r.board.cells)
        cells.push_back({c.num, c.canMove, c.canCombie, c.buff});
    for (int32_t v : r.board.undo)
        undo.push_back(v);
    return {{"version", ResumeRecord::kVersion},
            {"screen", r.screen},
            {"stage", std::to_string(r.stage)},
            {"cells", cells},
            {"undo", undo},
            {"moves", r.moves},
            {"steps", r.steps},
            {"town", r.town},
            {"total", r.total},
            {"paid", r.paid},
            {"items_open", r.itemsOpen},
            {"no_undo", r.noUndo},
            {"question", r.question},
            {"bonus_in", r.bonusIn},
            {"seed", r.random.seed},
            {"draws", std::to_string(r.random.draws)}};
}

std::string checkOf(const std::string& text) {
    return std::to_string(mt::fnv1a(text.data(), text.size()));
}

// For v of 2 or more, v & (v - 1) is 0 just for powers of two: 8 & 7 is 0 and passes, 12 & 11 is 8
// and fails.
bool tileValue(int32_t v) {
    return v == 0 || v == -1 || v == -2 || (v >= 2 && v <= kMostTile && (v & (v - 1)) == 0);
}

// Reads the body; throws json's errors, or a range_error naming what is out of range.
ResumeRecord fromBody(const json& b) {
    auto fail = [](const std::string& what) { throw std::range_error(what + " is out of range"); };
    ResumeRecord r;
    r.screen = b.at("screen").get<std::string>();
    r.stage = std::stoull(b.at("stage").get<std::string>());
    const json& cells = b.at("cells");
    const json& undo = b.at("undo");
    // Both lengths are tested before the loop, so a list that is too long is refused and not
    // silently cut.
    if (cells.size() != rule::kCells || undo.size() != rule::kCells) fail("the board");
    for (size_t k = 0; k < rule::kCells; ++k) {
        const json& c = cells.at(k);
        r.board.cells[k] = {c.at(0).get<int32_t>(), c.at(1).get<bool>(), c.at(2).get<bool>(),
                            c.at(3).get<bool>()};
        r.board.undo[k] = undo.at(k).get<int32_t>();
        if (!tileValue(r.board.cells[k].num) || !tileValue(r.board.undo[k])) fail("a tile");
    }
    r.moves = b.at("moves").get<int32_t>();
    r.steps = b.at("steps").get<int32_t>();
    r.town = b.at("town").get<double>();
    r.total = b.at("total").get<int32_t>();
    r.paid = b.at("paid").get<int32_t>();
    r.itemsOpen = b.at("items_open").get<bool>();
    r.noUndo = b.at("no_undo").get<bool>();
    r.question = b.at("question").get<int32_t>();
    r.bonusIn = b.at("bonus_in").get<float>();
    r.random = {b.at("seed").get<uint32_t>(), std::stoull(b.at("draws").get<std::string>())};
    if (r.moves < 1 || r.moves > kMostSteps) fail("the move count");
    if (std::abs(r.steps) > kMostSteps) fail("the step count");
    // NaN compares false with everything, so the size test alone would let it through.
    if (!std::isfinite(r.town) || std::abs(r.town) > kMostHealth) fail("the town's health");
    if (r.total < 0) fail("the stage's total");
    if (r.question < -1 || r.question > 3) fail("the item asked about");
    if (!std::isfinite(r.bonusIn) || r.bonusIn < 0 || r.bonusIn > 3600) fail("the bonus's clock");
    return r;
}

} // namespace

std::string toText(const ResumeRecord& r) {
    // The dump is made once, and the same string is both hashed and stored, so the check covers
    // the exact characters the reader will hash.
    const std::string text = body(r).dump();
    return json{{"record", text}, {"check", checkOf(text)}}.dump();
}

std::optional<ResumeRecord> readResumeRecord(const std::string& text, std::string& why) {
    try {
        const json outer = json::parse(text);
        const std::string inner = outer.at("record").get<std::string>();
        if (outer.at("check").get<std::string>() != checkOf(inner)) {
            why = "its check does not match what it holds";
            return std::nullopt;
        }
        const json b = json::parse(inner);
        // Tested ahead of fromBody(), so a record of another layout is reported by its version and
        // not by the first member it lacks.
        if (b.at("version").get<int>() != ResumeRecord::kVersion) {
            why = "it is of version " + b.at("version").dump() + ", not " +
                  std::to_string(ResumeRecord::kVersion);
            return std::nullopt;
        }
        return fromBody(b);
    } catch (const std::exception& e) {
        why = std::string("it is no record of a stage (") + e.what() + ")";
        return std::nullopt;
    }
}

} // namespace game
