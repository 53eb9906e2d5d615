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
    int32_t gain = 0; // the attack its next level adds
};

// The kind the plain rule upgrades next, or -1: of the unlocked kinds not at the top level, the
// one whose next level adds the most to a stage's blows for its price. A stage summons each kind
// about half as often as the kind below it (every spawn is a kind 0, every second merge of those
// a kind 1, ...), so kind k's gain counts 2^-k; a tie goes to the lower kind.
int bestUpgrade(const std::vector<KindOffer>& kinds);

class HubVisit {
  public:
    // On the hub screen of `g`.
    explicit HubVisit(Harness& g);
    void summonReady();
    void collectTasks();
    // Buys the best upgrade by the plain rule, again and again while the purse holds its
    // price; returns the levels bought.
    int upgrade();

  private:
    // A tap on the named button, as a finger would: a locked button refuses it.
    bool tap(const std::string& name);
    void openMonsterPage();
    std::vector<KindOffer> offers() const;

    Harness& g_;
};

} // namespace balance
