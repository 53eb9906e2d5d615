/*
 * Carries out what is asked of the widgets. Sprites and labels bump their revision when picture or
 * text changes. Buttons and sliders draw nothing themselves: they write dimming or fill into a
 * linked sprite, and awake writes it once more for values set before the sprite was linked.
 * Sprites, labels and buttons take themselves out of the world's lists on destruction, so the
 * world must outlive them.
 */
#include "platform/Widgets.h"

#include "platform/GameObject.h"
#include "platform/Picture.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace mt {

namespace {
unsigned long long nextSerial = 1;
}

Renderable::Renderable(Kind k) : kind(k), serial(nextSerial++) {}
Renderable::Renderable(const Renderable& o)
    : kind(o.kind), order(o.order), serial(nextSerial++), revision(o.revision), clipped(o.clipped),
      clipMin(o.clipMin), clipMax(o.clipMax) {}

void Sprite::setPicture(const Picture* p) {
    picture_ = p;
    // A negative width means no chosen size, so size() falls back to the new picture's native one.
    size_ = {-1, -1};
    ++revision;
}

Vec2 Sprite::size() const {
    if (size_.x >= 0) return size_;
    return picture_ ? picture_->nativeSize : Vec2{0, 0};
}

Sprite::~Sprite() {
    gameObject().world().removeRenderable(this);
}

void TextLabel::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    ++revision;
}

TextLabel::~TextLabel() {
    gameObject().world().removeRenderable(this);
}

void Button::awake() {
    if (!look) look = gameObject().get<Sprite>();
    if (look) look->dimmed = !interactable;
}

void Button::setInteractable(bool on) {
    interactable = on;
    if (look) look->dimmed = !on;
}

void Button::press() {
    for (size_t i = 0; i < onClick.size(); ++i)
        onClick[i]();
}

void Button::refuse() {
    for (size_t i = 0; i < onRefused.size(); ++i)
        onRefused[i]();
}

bool Button::contains(Vec3 w) const {
    // The absolute scale keeps mirrored objects pressable: width 1 at scale -2 reaches 1 unit to
    // each side.
    Vec3 p = gameObject().worldPosition(), s = gameObject().worldScale();
    return std::abs(w.x - p.x) <= size.x * std::abs(s.x) / 2 &&
           std::abs(w.y - p.y) <= size.y * std::abs(s.y) / 2;
}

Button::~Button() {
    gameObject().world().removeButton(this);
}

void Slider::setValue(float v) {
    // A NaN (a count over a target of 0) reads as empty rather than poisoning the fill.
    value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (fill) fill->fillAmount = value_;
}

void Slider::awake() {
    if (fill) fill->fillAmount = value_;
}

} // namespace mt
