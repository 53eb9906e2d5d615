// The animation player: named keyframed clips, switched on and off, with events in a clip.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mt {

// Scale sets both axes; ScaleX and ScaleY one each, for a squash.
enum class AnimProperty { PosX, PosY, Scale, ScaleX, ScaleY, Rotation, Alpha };

struct AnimTrack {
    std::string child; // "" = the animated object itself, else a direct child's name
    AnimProperty property;
    std::vector<std::pair<float, float>> keys; // (time, value), linear between keys
};

struct AnimEvent {
    float time;
    std::function<void(GameObject&)> call; // an operation of the animated object
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

class Animator : public Component<Animator> {
  public:
    // Clips are shared by copies of the object.
    void addClip(std::shared_ptr<const AnimClip> clip);
    // Plays a state from its beginning.
    void play(const std::string& name);
    const AnimClip* current() const { return current_; }
    float time() const { return time_; }
    // Clip seconds per second: copies of one clip can keep their own pace.
    float speed = 1;

    void onEnable() override;
    void update(float dt) override;

  private:
    void sample();
    std::vector<std::shared_ptr<const AnimClip>> clips_;
    const AnimClip* current_ = nullptr;
    float time_ = 0;
};

} // namespace mt
