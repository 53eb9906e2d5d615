/*
 * Measures the frame rate by counting updates against a steady clock and shows it in a label that
 * a key turns on and off. The visible flag lives in the world rather than here.
 */
#include "services/NewBehaviourScript.h"

#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <chrono>

namespace game {

float NewBehaviourScript::realTime() {
    // The start time is fixed by the first call, so that call returns about zero and later ones
    // count from there.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

void NewBehaviourScript::awake() {
    world().targetFrameRate = 60;
    if (world().find("fpsdisplay")) {
        world().destroy(gameObject());
        return;
    }
    if (gameObject().name == "NewBehaviour") {
        // The rename marks this object as the one later copies find and give way to. It must
        // follow the search above, which looks for this very name.
        gameObject().name = "fpsdisplay";
        gameObject().survivesLoads = true;
    }
    m_LastUpdateShowTime = realTime();
}

void NewBehaviourScript::update(float) {
    ++m_FrameUpdate;
    float now = realTime();
    if (now - m_LastUpdateShowTime >= m_UpdateShowDeltaTime) {
        // The divisor is at least m_UpdateShowDeltaTime, so it is not zero with the default 0.01.
        // Five frames in 0.01 s give 500.
        m_FPS = static_cast<float>(m_FrameUpdate) / (now - m_LastUpdateShowTime);
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
    if (world().input().keyPressed(mt::Key::FrameRate))
        world().showFrameRate = !world().showFrameRate;
    if (fps_text) mt::setShown(&fps_text->gameObject(), world().showFrameRate);
    // A hidden readout measures but draws nothing new.
    if (world().showFrameRate) showtext();
}

void NewBehaviourScript::showtext() {
    if (fps_text) fps_text->setText("FPS: " + mt::formatGeneral(m_FPS));
}

} // namespace game
