// The hub's map, kinds, tasks and ranks (assets/data/hub.json) on any text: accepted with the
// counts and ranges it checks, or refused with a DataError; an accepted map then meets the
// check against the shipped stages.
#include "FuzzSupport.h"

#include "hub/HubData.h"
#include "platform/DataFile.h"
#include "stage/StageData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<game::StageRecord> stages =
        game::loadStages(fuzz::kData + "stages.json");
    const std::string path = fuzz::inputFile(data, size, "hub.json");
    game::HubData hub;
    try {
        hub = game::loadHub(path, fuzz::shippedPicture);
    } catch (const mt::DataError&) {
        return 0;
    }
    FUZZ_CHECK(hub.points.size() == 20 && hub.kinds.size() == 16 && hub.tasks.size() == 12);
    FUZZ_CHECK(hub.clouds.size() <= 7 && !hub.ranks.empty());
    for (const game::HubPoint& p : hub.points) {
        FUZZ_CHECK(p.cloud >= -1 && p.cloud < static_cast<int32_t>(hub.clouds.size()));
        FUZZ_CHECK(!p.IsStory || (p.StoryIndex >= 1 && p.StoryIndex <= 7));
    }
    for (const game::HubCloud& c : hub.clouds)
        FUZZ_CHECK(c.scale > 0 && fuzz::shippedPicture(c.picture));
    for (const game::HubKind& k : hub.kinds)
        FUZZ_CHECK(k.M_Stars >= 0 && k.M_Stars <= 27);
    for (const game::HubTask& t : hub.tasks)
        FUZZ_CHECK(t.target > 0 && t.TaskCoins >= 0);
    for (const game::HubRank& r : hub.ranks)
        FUZZ_CHECK(r.from >= 0 && r.from <= r.to && r.to <= 100);
    try {
        game::checkHubAgainstStages(path, hub, stages);
    } catch (const mt::DataError&) {}
    return 0;
}
