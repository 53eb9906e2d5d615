// The splash's eggs: nine hops one after another, a pause, a second wave, then the eggs fade
// and the logo fades in, one egg left standing up high.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>
#include <vector>

namespace game {

class logo_egg;
class logo_fade;

class eggcontrol : public mt::Component<eggcontrol> {
  public:
    static constexpr float kStep = 0.05f, kPause = 0.4f, kFadeWait = 1.0f;
    static constexpr int32_t kEggs = 9, kWaves = 2, kStays = 3;

    std::vector<logo_egg*> egg_list;
    std::vector<logo_fade*> fade_list;
    logo_fade* logo = nullptr;
    int32_t Index = 0;
    int32_t num = 0;
    float timer = 0;
    float num_timer = 0;

    void start() override;
    void update(float dt) override;

  private:
    mt::Task egg_fadeout();
};

} // namespace game
