// Stage set-up: the preset tiles of the stage and its background music.
#pragma once

#include "platform/Behaviour.h"
#include "stage/LevelData.h"

#include <string>
#include <vector>

namespace game {

class GameControl;

class LevelControl : public mt::Component<LevelControl> {
  public:
    static constexpr const char* kTracks[3] = {
        "game_corvanet_5_town11", "game_corvanet_6_dangeon08", "game_corvanet_6_dangeon04b"};

    std::vector<LevelData> Level_Arr;
    GameControl* Number = nullptr;
    std::string url;

    void awake() override;
    void Random_BGN();
    void SetLevel();
    void OpenURL();
};

} // namespace game
