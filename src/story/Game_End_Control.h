// The closing sequences of the three endings, played on the hub after an ending is earned.
#pragma once

#include "platform/Behaviour.h"

#include "platform/Math.h"

#include <deque>
#include <map>

namespace mt {
class GameObject;
class Sprite;
} // namespace mt

namespace game {

class EndPage_Control;

class Game_End_Control : public mt::Component<Game_End_Control> {
  public:
    static constexpr float kRiseSeconds = 4.0f, kCStep = 0.7f, kCoverSeconds = 0.35f;

    mt::GameObject* End_a = nullptr;
    mt::GameObject* End_b = nullptr;
    mt::GameObject* End_c1 = nullptr;
    mt::GameObject* End_c2 = nullptr;
    mt::GameObject* End_c3 = nullptr;
    // Behind the pictures from the first sequence's start to the last one's end: the hub does
    // not show around or through them.
    mt::Sprite* cover = nullptr;
    // Told when the last sequence is over, so the page and the trophy show what was played.
    EndPage_Control* page = nullptr;

    void start() override;
    void close_all();
    void Game_Init();
    void End_A();
    void End_B();
    void End_C1();
    // Plays an ending's sequence again (from the endings page); writes nothing.
    void replay(char ending);
    bool playing() const { return playing_; }

  private:
    void rise(mt::GameObject* picture);
    void drawCurtain(bool shown);
    void playNext();
    void finished();
    mt::Task End_C2();
    mt::Task End_C3();

    // Endings earned together play one after another, never over each other.
    std::deque<char> pending_;
    bool playing_ = false;
    // Where the rising pictures stand before they rise, so a replay rises again.
    std::map<const mt::GameObject*, mt::Vec3> from_;
};

} // namespace game
