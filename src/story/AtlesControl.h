// The story-picture gallery on the hub: the pictures already seen, one enlarged on a press.
#pragma once

#include "platform/Behaviour.h"

#include <string>
#include <vector>

namespace mt {
class GameObject;
class Sprite;
} // namespace mt

namespace game {

class AtlesControl : public mt::Component<AtlesControl> {
  public:
    mt::GameObject* pic = nullptr;
    mt::Sprite* APi_pic = nullptr;
    // Entry i stands for picture number i + 1.
    std::vector<mt::GameObject*> StoryImage_List;

    void awake() override;
    void unlock_atlas();
    void atlas_image(const std::string& _name);
    void close_pic();
};

} // namespace game
