/*
 * Plays queued closing sequences on the hub one after another. start() queues the endings stored
 * as 1; playNext() takes the front one, marks it played and shows its pictures. The three
 * sequences all lead to rise(), whose end calls finished(), and that returns to playNext() until
 * the queue is empty. Then the curtain is taken away and the endings page refreshed.
 */
#include "story/Game_End_Control.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "story/EndPage_Control.h"

#include <string>

namespace game {

namespace {

std::string endingKey(char ending) {
    return std::string("Game_FinlEnd_") + ending;
}

} // namespace

void Game_End_Control::start() {
    // Positions are taken and pictures hidden before Game_Init(), which may show and move the
    // first picture at once.
    for (mt::GameObject* p : {End_a, End_b, End_c3})
        if (p) from_[p] = p->localPosition;
    close_all();
    Game_Init();
    // The sequences run on tweens and tasks.
    enabled = false;
}

void Game_End_Control::close_all() {
    for (mt::GameObject* p : {End_a, End_b, End_c1, End_c2, End_c3})
        mt::setShown(p, false);
}

void Game_End_Control::Game_Init() {
    mt::Store& store = world().store();
    for (char ending : {'A', 'B', 'C'})
        if (store.getInt(endingKey(ending)) == 1) pending_.push_back(ending);
    playNext();
}

void Game_End_Control::replay(char ending) {
    pending_.push_back(ending);
    // During a sequence the ending only waits in the queue; finished() gets to it.
    if (!playing_) playNext();
}

void Game_End_Control::playNext() {
    if (pending_.empty()) {
        // playing_ is still true here only after a sequence, so a start with nothing pending
        // refreshes nothing.
        if (page && playing_) page->refresh();
        playing_ = false;
        drawCurtain(false);
        return;
    }
    char ending = pending_.front();
    pending_.pop_front();
    if (!playing_) drawCurtain(true);
    playing_ = true;
    // Stored as the sequence starts: leaving the hub during it does not play it again.
    mt::Store& store = world().store();
    if (store.getInt(endingKey(ending)) == 1) store.setInt(endingKey(ending), 2);
    playSE(world(), std::string("End_sound_") + ending);
    if (ending == 'A') End_A();
    if (ending == 'B') End_B();
    if (ending == 'C') End_C1();
}

void Game_End_Control::drawCurtain(bool shown) {
    if (!cover) return;
    mt::GameObject& obj = cover->gameObject();
    // A fade still running from an earlier call must not go on changing the cover's colour.
    world().tweens().kill(&obj);
    obj.setActive(shown);
    if (!shown) return;
    // A moment of dark before the first picture: the hub goes, the closing scene comes.
    cover->color.a = 0;
    mt::Color opaque = cover->color;
    opaque.a = 1;
    world().tweens().colorTo(obj, cover->color, opaque, kCoverSeconds);
}

void Game_End_Control::finished() {
    close_all();
    playNext();
}

void Game_End_Control::rise(mt::GameObject* picture) {
    if (!picture) {
        // A missing picture counts as played, so the queue moves on instead of stopping behind the
        // curtain.
        finished();
        return;
    }
    picture->localPosition = from_[picture];
    picture->setActive(true);
    world().tweens().moveAxisTo(*picture, 1, 0, kRiseSeconds).onComplete([this] { finished(); });
}

void Game_End_Control::End_A() {
    rise(End_a);
}

void Game_End_Control::End_B() {
    rise(End_b);
}

void Game_End_Control::End_C1() {
    mt::setShown(End_c1, true);
    startTask(End_C2());
}

mt::Task Game_End_Control::End_C2() {
    co_await wait(kCStep);
    mt::setShown(End_c2, true);
    startTask(End_C3());
}

mt::Task Game_End_Control::End_C3() {
    co_await wait(kCStep);
    rise(End_c3);
}

} // namespace game
