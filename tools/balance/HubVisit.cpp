/*
 * Plays a hub visit through named buttons, reading the offers from the hub's objects and the coins
 * from the store. In upgrade, offers takes a snapshot, bestUpgrade picks a kind from it, tap
 * presses that kind's button and then the level button, and a fresh snapshot confirms the
 * purchase. A kind's index in the snapshot is also its number in the button names, so that order
 * must hold.
 */
#include "HubVisit.h"

#include "Harness.h"

#include "assault/MonsterArr.h"
#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "hub/Button_Control.h"
#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/Counts.h"

#include <cmath>
#include <string>

namespace balance {

int bestUpgrade(const std::vector<KindOffer>& kinds) {
    int best = -1;
    double bestWorth = 0;
    for (int i = 0; i < static_cast<int>(kinds.size()); ++i) {
        const KindOffer& k = kinds[static_cast<size_t>(i)];
        if (!k.unlocked || k.level >= game::kTopLevel || k.price <= 0) continue;
        // Gains of 4 for kind 0 and 10 for kind 1, both at 100 coins, are worth 4 / 100 = 0.04 and
        // 5 / 100 = 0.05, so kind 1 wins.
        const double worth = std::ldexp(static_cast<double>(k.gain), -i) / k.price;
        if (best < 0 || worth > bestWorth) best = i, bestWorth = worth;
    }
    return best;
}

namespace {

bool pressButton(mt::Button* b) {
    if (!b) return false;
    if (!b->interactable) {
        b->refuse();
        return false;
    }
    b->press();
    return true;
}

} // namespace

HubVisit::HubVisit(Harness& g) : g_(g) {}

bool HubVisit::tap(const std::string& name) {
    mt::GameObject* obj = g_.world().find(name);
    if (!obj || !obj->activeInHierarchy()) return false;
    bool pressed = pressButton(obj->get<mt::Button>());
    // Gives the hub a frame to act on the press before the caller looks at the outcome.
    g_.frame();
    return pressed;
}

void HubVisit::openMonsterPage() {
    mt::GameObject* page = g_.world().find("Monster_page");
    if (page && !page->activeInHierarchy()) tap("Monster_icon");
}

std::vector<KindOffer> HubVisit::offers() const {
    std::vector<KindOffer> out;
    const auto* page = g_.world().findObjectOfType<game::Button_Control>();
    if (!page || !page->M_date) return out;
    for (const game::Monster_attack* k : page->M_date->M_array) {
        // An empty slot still yields an offer, locked by default, so the indexes after it keep
        // matching their kinds.
        if (!k) {
            out.push_back({});
            continue;
        }
        // The level is raised on a copy, so working out the gain does not level up the kind
        // itself.
        game::Monster_attack next = *k;
        next.setlevel(k->level + 1);
        out.push_back({k->M_Status == 2, k->atk, k->level, k->needCoins, next.atk - k->atk});
    }
    return out;
}

void HubVisit::summonReady() {
    const auto* page = g_.world().findObjectOfType<game::Button_Control>();
    if (!page || !page->M_date) return;
    openMonsterPage();
    for (int i = 0; i < game::kMonsterKinds; ++i) {
        const game::Monster_attack* k = page->M_date->M_array[i];
        if (k && k->M_Status == 1) tap("Button_arr_" + std::to_string(i));
    }
}

void HubVisit::collectTasks() {
    auto* tasks = g_.world().findObjectOfType<game::Task_control>();
    if (!tasks) return;
    tap("Task_button");
    for (game::Task_data* t : tasks->Data_list)
        if (t && t->Get_TaskButton && t->Get_TaskButton->interactable) {
            pressButton(t->Get_TaskButton);
            g_.frame();
        }
    tap("Task_panel_close");
}

int HubVisit::upgrade() {
    int bought = 0;
    openMonsterPage();
    for (;;) {
        std::vector<KindOffer> kinds = offers();
        int k = bestUpgrade(kinds);
        if (k < 0) break;
        const KindOffer& offer = kinds[static_cast<size_t>(k)];
        // When the best offer is too dear the visit stops buying; it does not fall back to a
        // cheaper kind.
        if (g_.store().getInt("Coins") < offer.price) break;
        tap("Button_arr_" + std::to_string(k));
        tap("Level_button");
        // If the level did not rise, the same offer would be picked again without end, so the loop
        // stops here.
        if (offers()[static_cast<size_t>(k)].level <= offer.level) break;
        ++bought;
    }
    tap("Monster_page_close");
    return bought;
}

} // namespace balance
