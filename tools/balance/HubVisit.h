// What the typical player does at a hub visit, through the hub's own buttons: summons the kinds
// that are ready, collects the tasks that are done, and spends coins on upgrades by a plain rule.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace balance {

class Harness;

// A kind as the monster page shows it.
struct KindOffer {
    bool unlocked = false;
    int32_t atk = 0, level = 0, price = 0;
};

// The kind the plain rule upgrades next: the strongest unlocked kind (the highest attack now,
// a tie to the higher kind) that is not at the top level, or -1. Its next level is the
// cheapest upgrade it has.
int strongestKind(const std::vector<KindOffer>& kinds);

class HubVisit {
  public:
    // On the hub screen of `g`.
    explicit HubVisit(Harness& g);
    void summonReady();
    void collectTasks();
    // Buys the next level of the strongest unlocked kind, again and again while the purse
    // holds its price; returns the levels bought.
    int upgrade();

  private:
    // A tap on the named button, as a finger would: a locked button refuses it.
    bool tap(const std::string& name);
    void openMonsterPage();
    std::vector<KindOffer> offers() const;

    Harness& g_;
};

} // namespace balance
