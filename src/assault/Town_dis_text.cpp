#include "assault/Town_dis_text.h"

#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <string>

namespace game {

void Town_dis_text::Text_init(int _value) {
    if (text_create) text_create->color = {1, 0.0828f, 0, 1};
    text_hurt(_value);
    text_scale();
    text_dispoint();
    text_jump();
}

void Town_dis_text::text_hurt(int _value) {
    if (text_create) text_create->setText(mt::cat({"-", std::to_string(_value)}));
}

void Town_dis_text::text_dispoint() {
    if (!text_create) return;
    world().tweens().colorTo(gameObject(), text_create->color, {1, 0, 0.547f, 0}, 3.0f);
}

void Town_dis_text::text_jump() {
    world().tweens().localJump(gameObject(), Jump_end, Jump_height, 1, 3.0f).onComplete([this] {
        clean();
    });
}

void Town_dis_text::text_scale() {
    world().tweens().scaleTo(gameObject(), {0.5f, 0.5f, 0.5f}, 0.5f);
}

void Town_dis_text::clean() {
    world().tweens().kill(&gameObject());
    gameObject().setActive(false);
}

Town_dis_text::~Town_dis_text() {
    world().tweens().kill(&gameObject());
}

} // namespace game
