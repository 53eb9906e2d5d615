/*
 * Loads the five roulette weights from a JSON file, checking each record before it becomes a
 * RandomObject and throwing at the first fault.
 */
#include "items/RouletteData.h"

#include "platform/DataFile.h"

namespace game {

namespace {

std::vector<RandomObject> readPrizes(const std::string& path, const nlohmann::json& doc) {
    if (!doc.is_array() || doc.size() != 5)
        throw mt::DataError(path + ": the roulette needs one record per prize, five in all");
    std::vector<RandomObject> prizes;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& rec = doc[i];
        auto w = rec.is_object() ? rec.find("Weight") : rec.end();
        // The order of these tests matters: w is looked into only once it is known to point at a
        // member.
        if (!rec.is_object() || w == rec.end() || !w->is_number_integer())
            mt::dataFault(path, i, "prize " + std::to_string(i), "needs a whole-number \"Weight\"");
        int64_t weight = w->get<int64_t>();
        // Tested while still 64 bits wide, so 3000000000 is refused here and the cast to 32 bits
        // below cannot change a value.
        if (weight < 0 || weight > 1000000)
            mt::dataFault(path, i, "prize " + std::to_string(i), "\"Weight\" must be 0 to 1000000");
        // "Prize" is accepted but not read.
        for (auto it = rec.begin(); it != rec.end(); ++it)
            if (it.key() != "Weight" && it.key() != "Prize")
                mt::dataFault(path, i, "prize " + std::to_string(i),
                              "unknown member \"" + it.key() + "\"");
        // The index is the record's place, so reordering the file moves weights to other prizes.
        prizes.push_back({static_cast<int32_t>(i), static_cast<int32_t>(weight)});
    }
    return prizes;
}

} // namespace

std::vector<RandomObject> loadRoulette(const std::string& path) {
    nlohmann::json doc = mt::loadDataFile(path);
    return mt::guardData(path, [&] { return readPrizes(path, doc); });
}

} // namespace game
