/*
 * Runs one button's picture, shake and press. init has to come first, as it fills the picture list
 * and finds the sprite and button used later. icon_shake and icon_delay call each other through
 * tween callbacks, so the shake repeats while m_Status is 1. A press hands this button's data to
 * the Button_Control.
 */
#include "hub/M_button.h"

#include "hub/Button_Control.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"

namespace game {

namespace {

constexpr float kShakeSeconds = 1.0f;
// Five design pixels, at a hundred pixels a unit.
constexpr float kShakeStrength = 0.05f;
constexpr float kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;
constexpr float kPauseSeconds = 2.0f;

} // namespace

void M_button::init(const mt::Picture* _lock, const mt::Picture* _unlock,
                    const mt::Picture* _normal, Monster_attack* _data, Button_Control* _control) {
    // Cleared so that a repeated init still leaves three pictures, indexed by status.
    Status_img.clear();
    Status_img.push_back(_lock);
    Status_img.push_back(_unlock);
    Status_img.push_back(_normal);
    m_image = gameObject().get<mt::Sprite>();
    Btn = gameObject().get<mt::Button>();
    m_data = _data;
    control = _control;
    if (Btn) Btn->bind([this] { onclick(); });
}

// The status is kept even when no picture has that index; the old picture then stays.
void M_button::SetStatus(int _value) {
    m_Status = _value;
    if (m_image && _value >= 0 && static_cast<size_t>(_value) < Status_img.size())
        m_image->setPicture(Status_img[_value]);
}

void M_button::icon_shake() {
    // Tested before each shake, so a changed status ends the loop without cancelling a running
    // tween.
    if (m_Status != 1) return;
    world()
        .tweens()
        .shakePosition(gameObject(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness,
                       false)
        .onComplete([this] { icon_delay(); });
}

void M_button::icon_delay() {
    // A move to where it already stands: the pause between two shakes.
    mt::GameObject& obj = gameObject();
    world().tweens().moveAxisTo(obj, 0, obj.worldPosition().x, kPauseSeconds).onComplete([this] {
        icon_shake();
    });
}

void M_button::onclick() {
    playSE(world(), "beep-23", 0.3f);
    if (control) control->Select(m_data);
}

} // namespace game
