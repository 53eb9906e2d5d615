// The roulette's weights (assets/data/roulette.json) on any text: five prizes with weights from
// 0 to 1000000, or a DataError; the weighted draw then deals each accepted list in every size.
#include "FuzzSupport.h"

#include "items/RandomHelper.h"
#include "items/RouletteData.h"
#include "platform/DataFile.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::inputFile(data, size, "roulette.json");
    std::vector<game::RandomObject> prizes;
    try {
        prizes = game::loadRoulette(path);
    } catch (const mt::DataError&) {
        return 0;
    }
    FUZZ_CHECK(prizes.size() == 5);
    for (size_t i = 0; i < prizes.size(); ++i) {
        FUZZ_CHECK(prizes[i].Index == static_cast<int32_t>(i));
        FUZZ_CHECK(prizes[i].Weight >= 0 && prizes[i].Weight <= 1000000);
    }
    // The seed from the input, so a finding replays the same draw.
    int32_t seed = static_cast<int32_t>(size * 2654435761u);
    for (int count = 0; count <= 6; ++count) {
        auto drawn = game::RandomHelper::GetRandomList(&prizes, count, seed);
        FUZZ_CHECK(drawn.has_value());
        size_t want = count < 1 || count >= 5 ? 5 : static_cast<size_t>(count);
        FUZZ_CHECK(drawn->size() == want);
        std::set<int32_t> seen;
        for (const game::RandomObject& p : *drawn)
            FUZZ_CHECK(p.Index >= 0 && p.Index < 5 && seen.insert(p.Index).second);
    }
    return 0;
}
