#include "board/NumberDisplay.h"

#include "board/GameNumber.h"
#include "board/IconControl.h"
#include "board/size_anim.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace game {

namespace {

mt::Vec3 flat(mt::Vec3 p) {
    return {p.x, p.y, 0};
}

// Decimal text without a heap round trip for the common tile values. Special tiles carry
// their meaning in their picture, not a number.
void setNumber(mt::TextLabel* label, int32_t v) {
    if (!label) return;
    char buf[16] = "";
    if (v > 0) std::snprintf(buf, sizeof buf, "%d", v);
    label->setText(buf);
}

} // namespace

void NumberDisplay::ShowNum() {
    shownInFrame_ = world().frameCount();
    if (Cur->Buff)
        buff_open();
    else
        buff_close();
    gameObject().setWorldPosition(flat(Cur->gameObject().worldPosition()));
    int32_t v = Cur->Num;
    setNumber(Txt, v);
    if (v == 0) {
        gameObject().setActive(false);
        return;
    }
    showPicture(v);
    gameObject().setActive(true);
}

void NumberDisplay::showPicture(int32_t v) {
    const mt::Picture* pic = nullptr;
    if (v == -2)
        pic = Icon_Control->Icon_Move;
    else if (v < 0)
        pic = Icon_Control->Icon_stay;
    else
        pic = Icon_Control->GetSprite(static_cast<int>(std::log2(static_cast<double>(v))) - 1);
    if (box_image && box_image->picture() != pic) box_image->setPicture(pic);
    if (box_cap) box_cap->setActive(v > 0 && v >= Cur->currentCap());
}

void NumberDisplay::Spawn() {
    Status = 1;
    Target = Cur;
    gameObject().setWorldPosition(Cur->gameObject().worldPosition());
    gameObject().localScale = {0, 0, 0};
    timer = 0;
    enabled = true;
    // The pop shows the new tile from its first frame, not the monster that stood here before.
    setNumber(Txt, Cur->Num);
    showPicture(Cur->Num);
    gameObject().setActive(true);
}

void NumberDisplay::Move(GameNumber* _Target) {
    gameObject().setActive(true);
    Status = 0;
    Target = _Target;
    StartPos = flat(Cur->gameObject().worldPosition());
    gameObject().setWorldPosition(StartPos);
    EndPos = flat(_Target->gameObject().worldPosition());
    timer = 0;
    enabled = true;
}

void NumberDisplay::Rewind() {
    ShowNum();
    Status = 2;
    Target = Cur;
    timer = 0;
    enabled = true;
    update(0);
}

void NumberDisplay::update(float dt) {
    timer += Status == 2 ? dt / kRewindTime : dt * 10;
    float t = mt::clamp01(timer);
    if (Status == 1) {
        gameObject().localScale = {t, t, t};
    } else if (Status == 0) {
        gameObject().setWorldPosition(mt::lerp(StartPos, EndPos, t));
    } else {
        float eased = 1 - (1 - t) * (1 - t);
        float s = mt::lerp(0.45f, 1, eased);
        gameObject().localScale = {s, s, 1};
        gameObject().localRotation = -kRewindTurn * (1 - eased);
    }
    if (timer >= 1) finish();
}

void NumberDisplay::finish() {
    // When another slide has already redrawn this visual in this frame (a tile arrived in its
    // cell as its own tile left), hiding it would lose that tile: redraw it again instead.
    bool redrawn = shownInFrame_ == world().frameCount();
    gameObject().setActive(false);
    gameObject().localScale = {1, 1, 1};
    gameObject().localRotation = 0;
    if (redrawn) ShowNum();
    Target->Number_Display->ShowNum();
    if (Status == 0 && Target->IsCombin && Target->Number_Display->box_scale)
        Target->Number_Display->box_scale->sizeaction();
    enabled = false;
}

void NumberDisplay::settle() {
    if (enabled) finish();
}

void NumberDisplay::buff_open() {
    if (box_buff) box_buff->setActive(true);
}

void NumberDisplay::buff_close() {
    if (box_buff) box_buff->setActive(false);
}

} // namespace game
