// The endings page behind the hub's trophy: which endings were reached, and a trophy that
// shines while a newly earned one waits to be seen.
#pragma once

#include "platform/Behaviour.h"

#include <cstdint>

namespace mt {
class Button;
class GameObject;
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class EndPage_Control : public mt::Component<EndPage_Control> {
  public:
    mt::Button* Trophy_button = nullptr;
    mt::Sprite* Trophy_Image = nullptr;
    const mt::Picture* Trophy1 = nullptr;
    const mt::Picture* Trophy2 = nullptr;
    mt::Sprite* End_a_Image = nullptr;
    mt::Sprite* End_b_Image = nullptr;
    mt::Sprite* End_c_Image = nullptr;
    mt::Button* End_a_btn = nullptr;
    mt::Button* End_b_btn = nullptr;
    mt::Button* End_c_btn = nullptr;
    const mt::Picture* End_a_pic = nullptr;
    const mt::Picture* End_b_pic = nullptr;
    const mt::Picture* End_c_pic = nullptr;
    mt::GameObject* Comp_a = nullptr;
    mt::GameObject* Comp_b = nullptr;
    mt::GameObject* Comp_c = nullptr;
    int32_t EndA_temp = 0;
    int32_t EndB_temp = 0;
    int32_t EndC_temp = 0;

    void awake() override;
    // Reads the ending keys and shows the page and the trophy for them: at the hub's start
    // (before any closing sequence turns a 1 into a 2) and again once the sequences are over.
    void refresh();
    void Close_Comp();
    void EndA_Init();
    void EndB_Init();
    void EndC_Init();
    void Trophy_btn();
    void Trophy_trip();
    void EndPageOpen();
};

} // namespace game
