/*
 * Shows a line at once, then lets a coroutine wait, fade it and hide the object. Each show raises
 * shown_, and each fadeOut carries the number it was started with, so only the newest one may
 * finish.
 */
#include "items/Item_banner.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/UILanguage.h"

namespace game {

void Item_banner::awake() {
    rest_ = gameObject().localScale;
}

void Item_banner::show(const std::string& line, std::vector<TextArg> args) {
    mt::GameObject& obj = gameObject();
    mt::TweenManager& tweens = world().tweens();
    // Tweens left from an earlier line would go on fading or scaling the new one.
    tweens.kill(&obj);
    obj.setActive(true);
    auto* plate = obj.get<mt::Sprite>();
    auto* text = obj.get<mt::TextLabel>();
    if (plate) plate->color.a = 1;
    if (text) {
        UILanguage::Say(text, line, std::move(args));
        text->color.a = 1;
    }
    obj.localScale = {rest_.x * 0.7f, rest_.y * 0.7f, rest_.z};
    tweens.scaleTo(obj, rest_, 0.2f);
    startTask(fadeOut(++shown_));
}

mt::Task Item_banner::fadeOut(unsigned which) {
    co_await wait(hold);
    if (which != shown_) co_return;
    mt::GameObject& obj = gameObject();
    auto clear = [](mt::Color c) {
        c.a = 0;
        return c;
    };
    if (auto* plate = obj.get<mt::Sprite>())
        world().tweens().colorTo(obj, plate->color, clear(plate->color), kFade);
    if (auto* text = obj.get<mt::TextLabel>())
        world().tweens().colorTo(obj, text->color, clear(text->color), kFade);
    co_await wait(kFade);
    // Tested again because a new line may have come during the fade; hiding now would cut it off.
    if (which == shown_) obj.setActive(false);
}

} // namespace game
