// Building blocks shared by the screen layouts: pictures, labels, buttons, the audio players.
#pragma once

#include "platform/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {
class Button;
class GameObject;
class Sprite;
class TextLabel;
class World;
} // namespace mt

namespace game::layout {

// Draw orders, back to front.
enum Order : int {
    kBackground = -100,
    kBoard = 0,
    kTile = 10,
    kMarker = 11,
    kTileText = 12,
    kEffect = 20,
    kHud = 50,
    kPanel = 100,
    kPanelContent = 110,
};

mt::Sprite& picture(mt::World& w, mt::GameObject& obj, const std::string& pictureName, int order);
mt::GameObject& pictureObject(mt::World& w, const std::string& name, const std::string& pictureName,
                              mt::Vec3 pos, int order, mt::GameObject* parent = nullptr);
mt::TextLabel& label(mt::World& w, const std::string& name, const std::string& text, mt::Vec3 pos,
                     float size, int order, mt::GameObject* parent = nullptr);
// A picture button with a caption; the caption object is named NAME_label.
mt::Button& button(mt::World& w, const std::string& name, const std::string& pictureName,
                   const std::string& caption, mt::Vec3 pos, int order,
                   std::function<void()> onClick, mt::GameObject* parent = nullptr);

// A dimmed veil over the whole screen that takes every press: the back of a panel.
mt::Sprite& dimmer(mt::World& w, mt::GameObject& obj, int order, float alpha = 0.55f);
// A plain colour over the whole screen, whatever its shape: a backdrop, or a mask that fades.
mt::Sprite& screenFill(mt::World& w, const std::string& name, mt::Color color, int order);
// Sky above and grass below a landscape, behind it at ORDER, for windows taller or wider than
// the design frame.
void skyAndGrass(mt::World& w, int order, mt::Color grass);
// The window is taller than wide: the screen arranges itself for a phone held upright.
bool portrait(const mt::World& w);
// The design frame the camera keeps whole on this screen (width and height in world units);
// call it while the screen is being built.
void fitFrame(mt::World& w, float width, float height);
// Moves the named root objects as one group: each keeps its place relative to `from`, scaled
// by `scale`, around `to`. Names that are not there are skipped.
void regroup(mt::World& w, const std::vector<std::string>& names, mt::Vec3 from, mt::Vec3 to,
             float scale);
// Loads the current screen again: a stage started over whole.
void restartScreen(mt::World& w);

// What every screen holds: the effect and music players and the frame-rate readout (made by
// the first screen, kept by every later one) and the camera fit.
void screenServices(mt::World& w);
// The effect and music players alone.
void ensureAudioPlayers(mt::World& w);

} // namespace game::layout
