// The busiest frame of play: the endless stage with a road full of marching monsters, each
// strike leaving a damage number in the air. Used by the headless and the window benchmarks.
#pragma once

#include "assault/Monster_attack.h"
#include "assault/PoolDisAtk.h"
#include "assault/PoolMonster.h"
#include "assault/Town_dis_text.h"
#include "assault/tower_control.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace bench {

// Keeps `marching` monsters on the road of the open stage: each frame, as many are summoned
// as have closed, and the town never falls.
class BusyScene {
  public:
    static constexpr int kMarching = 54;

    explicit BusyScene(mt::World& w)
        : pool_(w.findObjectOfType<game::PoolMonster>()),
          town_(w.findObjectOfType<game::tower_control>()),
          numbers_(w.findObjectOfType<game::PoolDisAtk>()) {}
    bool ready() const { return pool_ && town_; }

    // Before each frame.
    void feed() {
        if (!ready()) return;
        town_->MaxHP = 1e12f;
        town_->nowHP = 1e12f;
        int active = 0;
        for (auto* m : pool_->Monster_Pool)
            if (m->gameObject().activeSelf()) ++active;
        // A few a frame, so that their strikes spread over time as in play.
        for (int i = 0; i < 2 && active < kMarching; ++i, ++active) {
            game::Monster_attack* m = pool_->getobj(next_++ % 16);
            if (m) m->tower_shake = town_;
        }
    }
    int marching() const { return pool_ ? shown(pool_->Monster_Pool) : 0; }

    // Damage numbers in the air.
    int numbers() const { return numbers_ ? shown(numbers_->DisAtk_Pool) : 0; }

  private:
    // How many of a pool's objects are out.
    template <class Pool> static int shown(const Pool& pool) {
        int n = 0;
        for (auto* item : pool)
            if (item->gameObject().activeSelf()) ++n;
        return n;
    }

    game::PoolMonster* pool_;
    game::tower_control* town_;
    game::PoolDisAtk* numbers_;
    int next_ = 0;
};

} // namespace bench
