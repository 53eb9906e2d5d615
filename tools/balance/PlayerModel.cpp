/*
 * Keeps the fixed table of player models and finds one by its name.
 */
#include "PlayerModel.h"

namespace balance {

const std::vector<PlayerModel>& playerModels() {
    // Built on the first call and kept until the process exits, so pointers from modelNamed stay
    // valid. evaluateGoals looks for these exact names; renaming a model would drop its goals.
    static const std::vector<PlayerModel> models = {
        {"typical", Swiper::Hasty, true, true,
         "hasty swipes; at each hub visit summons the kinds that are ready, collects the tasks "
         "that are done and buys, while the coins last, the level that adds the most to a "
         "stage's blows for its price; takes the win page's bonus roll"},
        {"hasty", Swiper::Hasty, false, false,
         "hasty swipes; never upgrades, collects no task, takes the plain coins"},
        {"careful", Swiper::Careful, false, false,
         "careful swipes (a search that never merges past the cap); never upgrades, collects no "
         "task, takes the plain coins"},
    };
    return models;
}

const PlayerModel* modelNamed(const std::string& name) {
    for (const auto& m : playerModels())
        if (m.name == name) return &m;
    return nullptr;
}

} // namespace balance
