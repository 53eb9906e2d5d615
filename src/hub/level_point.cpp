/*
 * Shows or hides one map point and swaps its ring: big for the current point, whose cloud then
 * fades out, small for a passed one.
 */
#include "hub/level_point.h"

#include "hub/level_cloud.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace game {

void level_point::open() {
    gameObject().setActive(true);
}

void level_point::close() {
    gameObject().setActive(false);
}

void level_point::now_circle() {
    if (circle) circle->setPicture(big_circle);
    if (cloud) cloud->fade_out();
}

void level_point::pass_circle() {
    if (circle) circle->setPicture(small_circle);
}

} // namespace game
