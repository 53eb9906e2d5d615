// Building blocks shared by the screen layouts: pictures, labels, buttons, the audio players.
#pragma once

#include "platform/Math.h"
#include "services/UILanguage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mt {
struct AnimClip;
class Button;
class GameObject;
class Sprite;
class TextLabel;
class World;
} // namespace mt

namespace game {
class LanguageManager;
class PoolBoxEffect;
class ResumeOffer;
struct LanguageData;
struct SettingsData;
} // namespace game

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
// The screen's language manager, over the table loaded at start-up: the first thing a screen
// makes, so that the labels after it find their words.
LanguageManager& languageManager(mt::World& w, const std::vector<LanguageData>& table);
// A label with text that is no words: a number, a count, or words a controller fills in later.
mt::TextLabel& label(mt::World& w, const std::string& name, const std::string& text, mt::Vec3 pos,
                     float size, int order, mt::GameObject* parent = nullptr);
// A localised label: the words of `id` in the screen's language (with `args` in a message's {0},
// {1} ...), redone when the player chooses another language.
mt::TextLabel& words(mt::World& w, const std::string& name, const std::string& id, mt::Vec3 pos,
                     float size, int order, mt::GameObject* parent = nullptr,
                     std::vector<TextArg> args = {});
// Buttons scaled to a fingertip: a wide button 0.6 units tall, a round close button 0.88.
constexpr float kWideButton = 0.75f, kCloseIcon = 1.15f;
// The ink of words on the game's light panels.
constexpr mt::Color kPanelInk{0.23f, 0.15f, 0.3f, 1};
// Words of `id` on a panel, in the panels' ink unless told otherwise.
mt::TextLabel& say(mt::World& w, mt::GameObject& parent, const std::string& name,
                   const std::string& id, mt::Vec3 pos, float size, int order,
                   mt::Color color = kPanelInk, std::vector<TextArg> args = {});
// A picture button with a localised caption (the words of `captionId`, none when empty); the
// caption object is named NAME_label.
mt::Button& button(mt::World& w, const std::string& name, const std::string& pictureName,
                   const std::string& captionId, mt::Vec3 pos, int order,
                   std::function<void()> onClick, mt::GameObject* parent = nullptr);
// The language control: three small buttons "繁", "简", "EN" side by side around `centre`
// ("Language_tw", "Language_cn", "Language_en"); the chosen one shows lit, the others greyed.
void languageRow(mt::World& w, mt::Vec3 centre, int order, mt::GameObject* parent = nullptr,
                 float scale = kWideButton);
// The offer to take up a stage in progress ("Resume_offer"), over everything at `order`, hidden
// until it opens; Escape hides it and keeps the stage.
ResumeOffer& resumeOfferPanel(mt::World& w, int order);
// The maker's page to open now: the game's own page at the section of the chosen language.
std::string makerPageAddress(const mt::World& w, const SettingsData& settings);
// Where button i (0 to 2) of a language row around `centre` at `scale` stands.
mt::Vec3 languageButtonAt(mt::Vec3 centre, int i, float scale);

// A pool of one effect: its template shows `picture` at `order` and plays `clip` whenever it is
// handed out; the clip's last event hides it, which gives it back.
PoolBoxEffect& effectPool(mt::World& w, const std::string& name, const std::string& picture,
                          std::shared_ptr<const mt::AnimClip> clip, int order);
// The event that ends a one-shot effect's clip at `time`: the effect goes back to its pool.
void endsAt(mt::AnimClip& clip, float time);

// A dimmed veil over the whole screen that takes every press: the back of a panel.
mt::Sprite& dimmer(mt::GameObject& obj, int order, float alpha = 0.55f);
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
// Moves a built part to `at`; a scale above 0 replaces its own. Returns it, or null where
// there is none.
mt::GameObject* place(mt::World& w, const std::string& name, mt::Vec3 at, float scale = 0);
// Gives a part's picture another art (none keeps its own) and the size it is drawn at.
void redraw(mt::World& w, const std::string& name, const std::string& art, mt::Vec2 size);
// Draws a built part larger by `factor`, where it stands.
void enlarge(mt::World& w, const std::string& name, float factor);
// The names the helpers above were asked to arrange that the screen did not hold (or held
// without the label or picture asked for), since the last call. A screen leaves some of its
// parts out (a stage without stars, the endless mode's own figures); a name that no screen holds
// is a part renamed or never built.
std::vector<std::string> takeMissedParts();
// The monster page's star labels, of the kinds that wait for stars (the first ones wait for none).
std::vector<std::string> kindStarLabels(const mt::World& w);
// STEM0, STEM1, ... up to `count` parts.
std::vector<std::string> numbered(const std::string& stem, int count);
// The named label's size (and, when given, its wrapping width); a name not there is skipped.
void resizeText(mt::World& w, const std::string& name, float size, float wrap = 0);
// Scales the named full-frame picture so it covers the whole view, whatever the window's shape
// (call it once the screen's camera frame is set).
void coverView(mt::World& w, const std::string& name);
// Scales a full-frame picture down until the whole of it shows in the view (upright, it fits
// the width); call it once the screen's camera frame is set.
void fitInView(const mt::World& w, mt::GameObject& obj);
// Loads the current screen again: a stage started over whole.
void restartScreen(mt::World& w);

// What every screen holds: the effect and music players and the frame-rate readout (made by
// the first screen, kept by every later one) and the camera fit.
void screenServices(mt::World& w);
// The effect and music players alone.
void ensureAudioPlayers(mt::World& w);

} // namespace game::layout
