// The hub's sound panel: music, effect and vibration toggles with pictures that show their
// state.
#pragma once

#include "platform/Behaviour.h"

#include <string>

namespace mt {
class Sprite;
struct Picture;
} // namespace mt

namespace game {

class Main_SE_Control : public mt::Component<Main_SE_Control> {
  public:
    mt::Sprite* Music_Img = nullptr;
    mt::Sprite* SE_Img = nullptr;
    const mt::Picture* Music_open = nullptr;
    const mt::Picture* Music_close = nullptr;
    const mt::Picture* SE_open = nullptr;
    const mt::Picture* SE_close = nullptr;
    // Only where the device can buzz.
    mt::Sprite* Vib_Img = nullptr;
    const mt::Picture* Vib_open = nullptr;
    const mt::Picture* Vib_close = nullptr;
    std::string url;

    void awake() override;
    void BGM_init();
    void SE_init();
    void bgm_mute();
    void SE_mute();
    void Vib_init();
    void vib_mute();
    void Btn_SE_1();
    void Btn_SE_Close();
    void OpenURL();
};

} // namespace game
