// The stage loader (assets/data/stages.json) on any text: it accepts a file or refuses it with a
// DataError, and what it accepts keeps the rules it checks; an accepted list then meets the
// shipped map's check against the stages.
#include "FuzzSupport.h"

#include "hub/HubData.h"
#include "platform/DataFile.h"
#include "stage/StageData.h"

#include <cmath>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const game::HubData hub = game::loadHub(fuzz::kData + "hub.json", fuzz::shippedPicture);
    const std::string path = fuzz::inputFile(data, size, "stages.json");
    std::vector<game::StageRecord> stages;
    try {
        stages = game::loadStages(path);
    } catch (const mt::DataError&) {
        return 0;
    }
    std::set<std::string> screens;
    for (const game::StageRecord& s : stages) {
        FUZZ_CHECK(screens.insert(s.Screen).second);
        FUZZ_CHECK(s.Screen == "Play_limit" || s.Screen == "Play_" + std::to_string(s.Point));
        FUZZ_CHECK(s.onestar_target < s.twostar_target && s.twostar_target < s.threestar_target);
        FUZZ_CHECK(std::isfinite(s.MaxHP) && s.MaxHP > 0);
        FUZZ_CHECK(!s.IsStory || (s.Level >= 0 && s.Level <= 8));
        for (const game::LevelData& t : s.Level_Arr) {
            FUZZ_CHECK(t.Index >= 0 && t.Index <= 15);
            FUZZ_CHECK(t.Vaule == -1 || t.Vaule == -2 ||
                       (t.Vaule >= 2 && t.Vaule <= 65536 && (t.Vaule & (t.Vaule - 1)) == 0));
        }
    }
    try {
        game::checkHubAgainstStages(fuzz::kData + "hub.json", hub, stages);
    } catch (const mt::DataError&) {}
    return 0;
}
