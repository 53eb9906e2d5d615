// The player models of the campaigns: how each swipes, and what each does around the stages.
#pragma once

#include "StageRun.h"

#include <string>
#include <vector>

namespace balance {

struct PlayerModel {
    std::string name;
    Swiper swiper = Swiper::Hasty;
    // At each hub visit: collects the tasks that are done, summons the kinds that are ready and
    // buys upgrades; on the win page, takes the bonus roll rather than the plain coins.
    bool visitsHub = false;
    bool takesBonus = false;
    // What the report says the model does.
    std::string habits;
};

// The careful player and the hasty one, neither of whom ever upgrades, and the typical player:
// hasty swipes, with every habit of the hub and the win page.
const std::vector<PlayerModel>& playerModels();
// The model of that name, or none.
const PlayerModel* modelNamed(const std::string& name);

} // namespace balance
