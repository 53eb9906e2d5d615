// The notice a player gets when the save lets them down: it shows for a few seconds over
// whatever screen is up, in the player's language. Progress that can no longer be saved is
// told once for the whole game; a save that vanished and was written anew, each time.
#pragma once

#include "platform/Behaviour.h"

namespace mt {
class GameObject;
class TextLabel;
} // namespace mt

namespace game {

class SaveNotice : public mt::Component<SaveNotice> {
  public:
    static constexpr float kSeconds = 6;

    mt::GameObject* panel = nullptr;
    mt::TextLabel* text = nullptr;

    // Makes the notice (hidden, kept across screen loads) and has the store call it.
    static SaveNotice& create(mt::World& world);
    // `rewritten`: the save went missing and all progress was written to a new file; otherwise
    // progress is kept only until the game closes.
    void show(bool rewritten = false);
    void update(float) override;

  private:
    mt::Task hideLater(int showing);
    bool sayWords();
    int shown_ = 0;
    const char* words_ = "save_failed";
};

} // namespace game
