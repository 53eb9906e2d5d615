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

// What of a screen's edges a notch, rounded corners or a home bar cover, in its pixels.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

// Orthographic 2D camera centred on the middle of the screen's safe area (the whole screen but
// its insets); fits the 1024x768 design frame's width into that area.
class Camera {
  public:
    // Half the safe area's height, in world units.
    float orthographicSize = 5;
    Vec2 screenSize{1024, 768};
    Insets safeArea;
    // The design frame the fit keeps whole: a screen's layout may set its own.
    float baseWidth = 1024, baseHeight = 768, baseSize = 5;

    // Keeps the design frame's full width visible on any screen shape (and the base size on a
    // screen with no width, as a minimised window reports).
    void fitDesignFrame();
    // The screen less its insets, in pixels.
    Vec2 safeSize() const;
    float pixelsPerUnit() const { return safeSize().y / (2 * orthographicSize); }
    // Half the safe area's width and height in world units: where layouts may place things.
    Vec2 safeHalfExtent() const;
    // The whole screen in world units, insets included: what a background must cover.
    float viewLeft() const { return screenToWorld({0, 0}).x; }
    float viewRight() const { return screenToWorld({screenSize.x, 0}).x; }
    float viewTop() const { return screenToWorld({0, 0}).y; }
    float viewBottom() const { return screenToWorld({0, screenSize.y}).y; }
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
};

} // namespace mt
