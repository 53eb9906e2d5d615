// Pointer and key input of the current frame, as the backends report it.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <optional>

namespace mt {

enum class Key : uint8_t {
    Left,
    Right,
    Up,
    Down,
    Escape,
    LogWindow,
    DevPanel,
    FrameRate,
    PageUp,
    PageDown,
    Count
};

class Input {
  public:
    // Called by a backend before each frame.
    void beginFrame();
    void pointerDown(Vec2 screen);
    void pointerUp(Vec2 screen);
    void pointerMove(Vec2 screen) { position_ = screen; }
    void keyDown(Key k) { keys_[static_cast<int>(k)] = true; }
    // Wheel notches this frame, positive away from the player.
    void wheelBy(float notches) { wheel_ += notches; }

    bool pointerDownThisFrame() const { return down_; }
    bool pointerUpThisFrame() const { return up_; }
    Vec2 downPosition() const { return downPos_; }
    Vec2 upPosition() const { return upPos_; }
    Vec2 position() const { return position_; }
    // The primary pointer is down now (pressed in this frame or earlier, not yet released).
    bool pointerHeld() const { return held_; }
    float wheel() const { return wheel_; }
    // The wheel's notches, which no later reader this frame sees (an overlay that scrolls).
    float takeWheel() {
        float w = wheel_;
        wheel_ = 0;
        return w;
    }
    bool keyPressed(Key k) const { return keys_[static_cast<int>(k)]; }

    // Where the arrow keys swipe from (world units): set by a play screen, cleared on a load.
    std::optional<Vec3> keySwipeCentre;

  private:
    bool down_ = false, up_ = false, held_ = false;
    float wheel_ = 0;
    Vec2 downPos_, upPos_, position_;
    bool keys_[static_cast<int>(Key::Count)] = {};
};

// Orthographic 2D camera centred on the origin; fits the 1024x768 design frame's width.
class Camera {
  public:
    float orthographicSize = 5;
    Vec2 screenSize{1024, 768};
    // The design frame the fit keeps whole: a screen's layout may set its own.
    float baseWidth = 1024, baseHeight = 768, baseSize = 5;

    // Keeps the design frame's full width visible on any screen shape (and the base size on a
    // screen with no width, as a minimised window reports).
    void fitDesignFrame();
    float pixelsPerUnit() const { return screenSize.y / (2 * orthographicSize); }
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
};

} // namespace mt
