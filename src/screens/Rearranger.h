// Arranges a screen again whenever its window changes shape (a phone turned, a window resized),
// keeping what the screen holds: its board, its open panel, its story line.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mt {
class GameObject;
struct Picture;
class World;
} // namespace mt

namespace game {

class Rearranger : public mt::Component<Rearranger> {
  public:
    // Moves the parts as built into the upright arrangement, or into the one for a phone held on
    // its side; unset where none is needed.
    std::function<void(mt::World&)> arrangeUpright;
    std::function<void(mt::World&)> arrangeSideways;
    // Pictures stretched to cover the whole view after every arrangement.
    std::vector<std::string> backgrounds;
    // A screen whose parts take their places from its shape as they are built (the hub's map)
    // is built again instead, and those of these panels that were open are opened again, each
    // by pressing the button that opens it (its own name where none does).
    struct Panel {
        std::string panel, opener;
    };
    bool rebuild = false;
    std::vector<Panel> panels;

    // Arranges the screen for the window as it is now.
    void arrange();
    void update(float dt) override;

    // What an arrangement may change on a part.
    struct Layout {
        mt::GameObject* parent = nullptr;
        mt::Vec3 position, scale;
        bool active = true;
        const mt::Picture* picture = nullptr;
        mt::Vec2 size;
        float fontSize = 0, wrapWidth = 0;
        mt::Align align = mt::Align::Center;
        bool operator==(const Layout&) const = default;
    };

  private:
    struct Change {
        mt::GameObject* obj;
        std::string name;
        Layout before, after;
    };
    struct CameraFit {
        float width, height, size;
    };

    void undo();
    void rebuildScreen();

    mt::Vec2 arrangedFor_;
    mt::Insets insetsFor_;
    float unsettled_ = 0;
    bool arranged_ = false;
    CameraFit fit_{};
    std::optional<mt::Vec3> swipeCentre_;
    std::vector<Change> changes_;
    std::vector<mt::GameObject*> created_;
};

// Arranges the screen being built for its window, and again whenever the window changes shape.
Rearranger& arrangeForShape(mt::World& w, std::function<void(mt::World&)> arrangeUpright,
                            std::vector<std::string> backgrounds,
                            std::function<void(mt::World&)> arrangeSideways = nullptr);

} // namespace game
