/*
 * Loads the roulette weights from a JSON array, accepting it only when there is one valid record
 * for each prize. loadRoulette reads and parses the text, readPrizes checks the count and walks
 * the records, and readPrize turns a record into a RandomObject whose Index is its place in the
 * array.
 */
#include "items/RouletteData.h"

#include "platform/DataFile.h"

#include <algorithm>
#include <iterator>

namespace game {

namespace {

using nlohmann::json;

// The prizes as the roulette pays them, in prize order: a record's "Prize", when it has one,
// must be its own, so the file reads as what it pays.
constexpr const char* kPrizes[] = {"1000 coins", "undo", "swap", "bomb", "Pandora box"};
constexpr size_t kPrizeCount = std::size(kPrizes);
// Five weights of 1000000 add up to 5000000, well inside 32 bits.
constexpr mt::Range<int32_t> kWeight{0, 1000000};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string known() {
    std::string all;
    for (const char* p : kPrizes)
        all += (all.empty() ? "" : ", ") + quoted(p);
    return all;
}

RandomObject readPrize(const mt::RecordReader& r, const json& rec) {
    if (!rec.is_object()) r.fail("a prize must be an object");
    r.checkMembers(rec, {"Weight", "Prize"});
    const std::string prize = r.text(rec, "Prize", false);
    // The name is optional, but a wrong one is refused. An unknown name and a misplaced one get
    // different messages: "swap" in record 1 is a known prize, but that place belongs to "undo".
    if (rec.contains("Prize") && prize != kPrizes[r.index]) {
        auto it = std::find(std::begin(kPrizes), std::end(kPrizes), prize);
        if (it == std::end(kPrizes))
            r.fail("no prize is called " + quoted(prize) + "; the prizes are " + known());
        r.fail("this prize is " + quoted(kPrizes[r.index]) + ", not " + quoted(prize) +
               "; the prizes stand in the order " + known());
    }
    return {static_cast<int32_t>(r.index), r.integer(rec, "Weight", kWeight)};
}

std::vector<RandomObject> readPrizes(const std::string& path, const std::string& text,
                                     const json& doc) {
    // This check also keeps the record index within kPrizes when readPrize looks up the name.
    if (!doc.is_array() || doc.size() != kPrizeCount)
        throw mt::DataError(path + ": the roulette needs one record per prize, five in all");
    // Positions come from the raw text, so an error can point to the record's place in the file.
    const mt::RecordPositions positions(text, "");
    std::vector<RandomObject> prizes;
    for (size_t i = 0; i < doc.size(); ++i) {
        const mt::RecordReader r{path, i, "prize " + std::to_string(i), positions.at(i)};
        prizes.push_back(r.guard([&] { return readPrize(r, doc[i]); }));
    }
    return prizes;
}

} // namespace

std::vector<RandomObject> loadRoulette(const std::string& path) {
    const std::string text = mt::readDataText(path);
    json doc = mt::parseDataText(path, text);
    return mt::guardData(path, [&] { return readPrizes(path, text, doc); });
}

} // namespace game
