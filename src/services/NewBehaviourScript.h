// The frame-rate readout: one for the whole game, shown on F3 or with --fps.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class TextLabel;
}

namespace game {

class NewBehaviourScript : public mt::Component<NewBehaviourScript> {
  public:
    float m_LastUpdateShowTime = 0;
    float m_UpdateShowDeltaTime = 0.01f;
    int32_t m_FrameUpdate = 0;
    float m_FPS = 0;
    mt::TextLabel* fps_text = nullptr;

    void awake() override;
    void update(float dt) override;
    void showtext();

  private:
    // Seconds of wall-clock time since the game started, whatever game time does.
    static float realTime();
};

} // namespace game
