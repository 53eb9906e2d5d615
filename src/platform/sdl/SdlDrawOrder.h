// One frame's renderables in the order they are drawn, as the scene gathers them for the parts
// that draw and hash them.
#pragma once

#include <vector>

namespace mt {

class GameObject;
class Renderable;

namespace sdl {

// The key sorts by the renderable's order, then by its place in the world's list.
struct Drawn {
    long long key;
    Renderable* renderable;
    const GameObject* object;
};
using DrawOrder = std::vector<Drawn>;

} // namespace sdl
} // namespace mt
