/*
 * Builds the pieces that screens are made of (pictures, labels, translated words, buttons, panels,
 * backgrounds, services) and later rearranges them by name. The builders stack on one another:
 * button uses pictureObject and words, and words uses label. The arranging functions find objects
 * by the names given at creation; most of them note a missing part in a list that takeMissedParts
 * hands over, instead of failing. A LanguageManager has to exist before languageRow is called, and
 * before words if labels are to show more than their ids.
 */
#include "screens/Common.h"

#include "assault/MonsterKinds.h"
#include <algorithm>
#include <utility>

#include "board/PoolBoxEffect.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "services/LanguageManager.h"
#include "services/NewBehaviourScript.h"
#include "services/SettingsData.h"
#include "services/UILanguage.h"
#include "services/fix_camera.h"
#include "stage/ResumeOffer.h"

namespace game::layout {

mt::Sprite& picture(mt::World& w, mt::GameObject& obj, const std::string& pictureName, int order) {
    auto& s = obj.add<mt::Sprite>(w.pictures().get(pictureName));
    s.order = order;
    return s;
}

mt::GameObject& pictureObject(mt::World& w, const std::string& name, const std::string& pictureName,
                              mt::Vec3 pos, int order, mt::GameObject* parent) {
    mt::GameObject& obj = w.create(name, parent);
    obj.localPosition = pos;
    picture(w, obj, pictureName, order);
    return obj;
}

LanguageManager& languageManager(mt::World& w, const std::vector<LanguageData>& table) {
    auto& manager = w.create("LanguageManager").add<LanguageManager>();
    manager.LanguageData_List = table;
    // Now rather than at its creation step: the labels made before that look their words up.
    manager.Language_Status = LanguageManager::Stored(w.store());
    return manager;
}

mt::TextLabel& label(mt::World& w, const std::string& name, const std::string& text, mt::Vec3 pos,
                     float size, int order, mt::GameObject* parent) {
    mt::GameObject& obj = w.create(name, parent);
    obj.localPosition = pos;
    auto& l = obj.add<mt::TextLabel>();
    l.setText(text);
    l.fontSize = size;
    l.order = order;
    return l;
}

// The UILanguage added here keeps the id and arguments, so the text can be composed again later.
// With no LanguageManager in the world the label shows the bare id.
mt::TextLabel& words(mt::World& w, const std::string& name, const std::string& id, mt::Vec3 pos,
                     float size, int order, mt::GameObject* parent, std::vector<TextArg> args) {
    auto& l = label(w, name, "", pos, size, order, parent);
    auto& ui = l.gameObject().add<UILanguage>();
    ui.ID = id;
    ui.Args = std::move(args);
    // Filled now as well as when it starts: a panel shown later has its words from its first
    // frame, and a label never started (a hidden page) still reads right.
    if (auto* manager = w.findObjectOfType<LanguageManager>())
        l.setText(ui.Compose(*manager));
    else
        l.setText(id);
    return l;
}

mt::TextLabel& say(mt::World& w, mt::GameObject& parent, const std::string& name,
                   const std::string& id, mt::Vec3 pos, float size, int order, mt::Color color,
                   std::vector<TextArg> args) {
    auto& l = words(w, name, id, pos, size, order, &parent, std::move(args));
    l.color = color;
    return l;
}

// The pressed area takes the picture's size, and the caption is a child one order above it, so it
// moves and scales with the button. The caption's font is 0.42 of the height: a button 1 unit high
// gets 0.42. An empty captionId makes no label, and an empty onClick binds nothing. The child's
// name, the button's plus "_label", is relied on by languageRow.
mt::Button& button(mt::World& w, const std::string& name, const std::string& pictureName,
                   const std::string& captionId, mt::Vec3 pos, int order,
                   std::function<void()> onClick, mt::GameObject* parent) {
    mt::GameObject& obj = pictureObject(w, name, pictureName, pos, order, parent);
    auto& b = obj.add<mt::Button>();
    b.size = obj.get<mt::Sprite>()->size();
    if (onClick) b.bind(std::move(onClick));
    if (!captionId.empty()) {
        auto& l =
            words(w, name + "_label", captionId, {0, 0.02f, 0}, b.size.y * 0.42f, order + 1, &obj);
        l.outline = 0.08f;
    }
    return b;
}

namespace {
constexpr mt::Vec2 kLanguageButton{1.4f, 0.8f};
} // namespace

// Button 1 sits on the centre, 0 and 2 one pitch to either side. At scale 1 the pitch is 1.4 +
// 0.08 = 1.48, so the offsets are -1.48, 0 and 1.48; the gap of 0.08 does not scale.
mt::Vec3 languageButtonAt(mt::Vec3 centre, int i, float scale) {
    const float pitch = kLanguageButton.x * scale + 0.08f;
    return {centre.x + (static_cast<float>(i) - 1) * pitch, centre.y, centre.z};
}

namespace {
// In the order of the language numbers 1 to 3, so a language's code is at its number less one. The
// codes also form object names and word ids, such as "Language_tw" and "language_tw".
const char* const kCodes[3] = {"tw", "cn", "en"};
} // namespace

std::string makerPageAddress(const mt::World& w, const SettingsData& settings) {
    if (!settings.carried) return settings.address;
    const auto chosen = static_cast<int>(LanguageManager::Stored(w.store()));
    // The clamp keeps the index inside kCodes: a stored 0 becomes 1 and gives "tw", a stored 5
    // becomes 3 and gives "en".
    return settings.address + "#" + kCodes[std::clamp(chosen, 1, 3) - 1];
}

// Does nothing without a LanguageManager, so create that first. The buttons and the callback keep
// plain pointers to the manager and to the plates and marks, which must live as long as either can
// be called.
void languageRow(mt::World& w, mt::Vec3 centre, int order, mt::GameObject* parent, float scale) {
    auto* manager = w.findObjectOfType<LanguageManager>();
    if (!manager) return;
    struct Look {
        mt::Sprite* plate;
        mt::GameObject* mark;
    };
    std::vector<Look> looks;
    for (int i = 0; i < 3; ++i) {
        const std::string code = kCodes[i];
        auto& b = button(
            w, "Language_" + code, "ui/button", "language_" + code, centre, order,
            [&w, manager, i] {
                playSE(w, "button-3");
                manager->SetLanguge(i + 1);
            },
            parent);
        mt::GameObject& obj = b.gameObject();
        // Narrower than a word's button: one character or two.
        b.size = {kLanguageButton.x, kLanguageButton.y};
        obj.get<mt::Sprite>()->setSize(kLanguageButton);
        obj.localScale = {scale, scale, 1};
        // Created at the centre, then moved across only; y and z stay the centre's.
        obj.localPosition.x = languageButtonAt(centre, i, scale).x;
        // Big enough to read on a button this small.
        obj.findChild("Language_" + code + "_label")->get<mt::TextLabel>()->fontSize =
            b.size.y * 0.6f;
        // On the corner, half outside, so it covers none of the letters.
        mt::GameObject& mark = pictureObject(
            w, "Language_" + code + "_mark", "ui/check",
            {kLanguageButton.x / 2 - 0.08f, kLanguageButton.y / 2 - 0.06f, 0}, order + 2, &obj);
        looks.push_back({obj.get<mt::Sprite>(), &mark});
    }
    // The language in use is lit and marked; the others keep the plain button.
    const mt::Picture* lit = w.pictures().get("ui/button_gold");
    const mt::Picture* plain = w.pictures().get("ui/button");
    auto show = [manager, looks, lit, plain] {
        // Languages count from 1 and the row from 0: language 2 lights the middle button. A number
        // outside 1 to 3 lights none.
        int chosen = static_cast<int>(manager->Language_Status) - 1;
        for (size_t i = 0; i < looks.size(); ++i) {
            bool on = static_cast<int>(i) == chosen;
            looks[i].plate->setPicture(on ? lit : plain);
            // Set again after the picture, so lit and plain plates keep the same 1.4 by 0.8 size.
            looks[i].plate->setSize(kLanguageButton);
            looks[i].mark->setActive(on);
        }
    };
    // Run once for the language already in use; the copy added to onChanged serves later changes.
    show();
    manager->onChanged.push_back(show);
}

// Layers count up from `order`: the dimmer, the frame at +1, words and buttons at +2, and the
// button captions at +3. The callbacks hold the offer by reference, and the offer lives on the
// root they hang under.
ResumeOffer& resumeOfferPanel(mt::World& w, int order) {
    mt::GameObject& root = w.create("Resume_offer");
    dimmer(root, order);
    auto& offer = root.add<ResumeOffer>();
    auto& back = picture(w, w.create("Resume_offer_frame", &root), "hub/panel_small", order + 1);
    back.setSize({7.6f, 4.6f});
    back.blocksPointer = true;
    words(w, "Resume_offer_title", "resume_title", {0, 1.45f, 0}, 0.42f, order + 2, &root).outline =
        0.14f;
    // The offer keeps a pointer to this label so its text can be replaced; until then it shows the
    // title's words.
    offer.Question =
        &say(w, root, "Resume_offer_text", "resume_title", {0, 0.3f, 0}, 0.36f, order + 2);
    offer.Question->wrapWidth = 6.6f;
    button(
        w, "Resume_continue", "ui/button_gold", "resume_continue", {-1.55f, -1.15f, 0}, order + 2,
        [&offer] { offer.Continue(); }, &root)
        .gameObject()
        .localScale = {kWideButton, kWideButton, 1};
    button(
        w, "Resume_decline", "ui/button_red", "resume_decline", {1.55f, -1.15f, 0}, order + 2,
        [&offer] { offer.Decline(); }, &root)
        .gameObject()
        .localScale = {kWideButton, kWideButton, 1};
    auto& esc = root.add<mt::EscapeAction>();
    esc.order = order;
    // Escape only closes the panel; it calls neither Continue nor Decline.
    esc.act = [&offer] { offer.close(); };
    offer.Panel = &root;
    // Hidden last, once the whole panel is built; the offer has the root in Panel to show it
    // again.
    root.setActive(false);
    return offer;
}

mt::Sprite& dimmer(mt::GameObject& obj, int order, float alpha) {
    auto& dim = obj.add<mt::Sprite>();
    // Far larger than the design frame, so no edge shows on any window shape.
    dim.setSize({60, 40});
    dim.color = {0.05f, 0.03f, 0.12f, alpha};
    dim.order = order;
    dim.blocksPointer = true;
    return dim;
}

mt::Sprite& screenFill(mt::World& w, const std::string& name, mt::Color color, int order) {
    auto& s = w.create(name).add<mt::Sprite>();
    s.setSize({80, 40});
    s.color = color;
    s.order = order;
    return s;
}

// Each band is 40 high and centred 20 above or below the origin, so the sky covers y 0 to 40, the
// grass -40 to 0, and they meet at 0. Both share one order, as they do not overlap.
void skyAndGrass(mt::World& w, int order, mt::Color grass) {
    auto band = [&](const char* name, float y, mt::Color color) {
        auto& s = w.create(name).add<mt::Sprite>();
        s.gameObject().localPosition = {0, y, 0};
        s.setSize({80, 40});
        s.color = color;
        s.order = order;
    };
    band("sky", 20, {0.55f, 0.79f, 0.94f, 1});
    band("grass", -20, grass);
}

// Height must pass the width by more than a tenth, so a nearly square window counts as landscape:
// 1000 by 1080 is not portrait, 1000 by 1200 is. A screen with no width yet is not either.
bool portrait(const mt::World& w) {
    mt::Vec2 s = w.camera().screenSize;
    return s.x > 0 && s.y > s.x * 1.1f;
}

// Reuses the world's fix_camera when there is one, so calling it again with another shape changes
// the same fit. A frame 9 by 16 gives a base of 900 by 1600 and a half-height of 8.
void fitFrame(mt::World& w, float width, float height) {
    auto* fit = w.findObjectOfType<fix_camera>();
    if (!fit) {
        fit = &w.create("fix_camera").add<fix_camera>();
        fit->camera = &w.camera();
    }
    // The fit keeps the width of a frame of this shape, at the camera's half-height for it.
    fit->baseWidth = width * 100;
    fit->baseHeight = height * 100;
    fit->baseOrthographicSize = height / 2;
    fit->apply();
}

// Counts from 0: stem "a" and count 3 give a0, a1, a2. A count of 0 or less gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

namespace {

// One list per thread, made at first use. part and partWith add to it, and takeMissedParts empties
// it.
std::vector<std::string>& missed() {
    thread_local std::vector<std::string> names;
    return names;
}

// The part an arrangement moves; one that is not there is noted.
mt::GameObject* part(mt::World& w, const std::string& name) {
    mt::GameObject* obj = w.find(name);
    if (!obj) missed().push_back(name);
    return obj;
}

// Notes one miss at most: a missing object by its bare name (through part), or an object without
// the component as, for example, "title (no label)". Callers get null in both cases.
template <class T> T* partWith(mt::World& w, const std::string& name, const char* what) {
    mt::GameObject* obj = part(w, name);
    T* c = obj ? obj->get<T>() : nullptr;
    if (obj && !c) missed().push_back(name + " (no " + what + ")");
    return c;
}

} // namespace

std::vector<std::string> kindStarLabels(const mt::World& w) {
    std::vector<std::string> names = numbered("Button_arr_", kMonsterKinds);
    for (std::string& n : names)
        n += "_stars";
    // Asks the world directly rather than through part, so a kind without a star label is dropped
    // from the list and not noted as missed.
    std::erase_if(names, [&w](const std::string& n) { return !w.find(n); });
    return names;
}

std::vector<std::string> takeMissedParts() {
    // Leaves an empty list behind, so a second call returns only what was missed since the first.
    return std::exchange(missed(), {});
}

// A wrap of 0 or less keeps the label's present wrap width.
void resizeText(mt::World& w, const std::string& name, float size, float wrap) {
    auto* label = partWith<mt::TextLabel>(w, name, "label");
    if (!label) return;
    label->fontSize = size;
    if (wrap > 0) label->wrapWidth = wrap;
}

// A scale of 0 or less keeps the present scale; a positive one replaces it. Returns null, with the
// name noted, when the part is not there.
mt::GameObject* place(mt::World& w, const std::string& name, mt::Vec3 at, float scale) {
    mt::GameObject* obj = part(w, name);
    if (!obj) return nullptr;
    obj->localPosition = at;
    if (scale > 0) obj->localScale = {scale, scale, 1};
    return obj;
}

// An empty `art` keeps the picture and changes only the size. The size comes after the picture, so
// the one asked for is what stays.
void redraw(mt::World& w, const std::string& name, const std::string& art, mt::Vec2 size) {
    auto* sprite = partWith<mt::Sprite>(w, name, "picture");
    if (!sprite) return;
    if (!art.empty()) sprite->setPicture(w.pictures().get(art));
    sprite->setSize(size);
}

void enlarge(mt::World& w, const std::string& name, float factor) {
    if (mt::GameObject* obj = part(w, name)) obj->localScale = obj->localScale * factor;
}

// Moves and scales a group as one: `from` lands on `to`, and distances and sizes shrink or grow
// together. With from (0, 0), to (1, 0) and scale 0.5, a part at (4, 2) goes to (3, 1) at half its
// scale. Positions are local, so both points are in the space of the parts' parents. A name listed
// twice would be moved twice.
void regroup(mt::World& w, const std::vector<std::string>& names, mt::Vec3 from, mt::Vec3 to,
             float scale) {
    for (const std::string& n : names) {
        mt::GameObject* obj = part(w, n);
        if (!obj) continue;
        obj->localPosition = to + (obj->localPosition - from) * scale;
        obj->localScale = obj->localScale * scale;
    }
}

// Scales a sprite evenly until it covers the view, never below 1. A view 20 by 10 over a sprite 16
// by 10 gives max(1, 1.25, 1) = 1.25, and the extra height runs off the screen. A missing object
// or sprite is passed over without being noted.
void coverView(mt::World& w, const std::string& name) {
    mt::GameObject* obj = w.find(name);
    auto* s = obj ? obj->get<mt::Sprite>() : nullptr;
    if (!s) return;
    const mt::Camera& cam = w.camera();
    if (!(cam.screenSize.y > 0)) return;
    // Centred on the origin, it reaches the screen's farthest edge, insets included.
    const float visibleW = 2 * std::max(-cam.viewLeft(), cam.viewRight());
    const float visibleH = 2 * std::max(cam.viewTop(), -cam.viewBottom());
    mt::Vec2 size = s->size();
    // Written as a negated test so that NaN is turned away along with zero, before the divisions
    // below.
    if (!(size.x > 0) || !(size.y > 0)) return;
    float scale = std::max({1.0f, visibleW / size.x, visibleH / size.y});
    obj->localScale = {scale, scale, 1};
}

// The counterpart of coverView: the smallest ratio wins and 1 is the ceiling, so the sprite only
// shrinks until both sides fit the safe area. A sprite 8 by 4 in a safe area 6 by 10 gets min(1,
// 0.75, 2.5) = 0.75.
void fitInView(const mt::World& w, mt::GameObject& obj) {
    auto* s = obj.get<mt::Sprite>();
    const mt::Camera& cam = w.camera();
    if (!s || !(cam.screenSize.y > 0)) return;
    const float visibleW = 2 * cam.safeHalfExtent().x, visibleH = 2 * cam.safeHalfExtent().y;
    mt::Vec2 size = s->size();
    if (!(size.x > 0) || !(size.y > 0)) return;
    float scale = std::min({1.0f, visibleW / size.x, visibleH / size.y});
    obj.localScale = {scale, scale, 1};
}

void restartScreen(mt::World& w) {
    w.loadScreen(w.currentScreen());
}

namespace {

void frameRateReadout(mt::World& w) {
    mt::GameObject& obj = w.create("NewBehaviour");
    auto& readout = obj.add<NewBehaviourScript>();
    mt::GameObject& text = w.create("fps_text", &obj);
    text.localPosition = {-6.5f, -4.75f, 0};
    auto& l = text.add<mt::TextLabel>();
    l.align = mt::Align::Left;
    l.fontSize = 0.24f;
    l.outline = 0.15f;
    l.order = 9000;
    // Only the child with the text is hidden; the script sits on its parent, which stays active,
    // and keeps a pointer to the label.
    text.setActive(false);
    readout.fps_text = &l;
}

} // namespace

// The fix_camera made here is the one a later fitFrame finds and reshapes. It is applied at once,
// so the camera is fitted before the screen places anything by it.
void screenServices(mt::World& w) {
    ensureAudioPlayers(w);
    frameRateReadout(w);
    auto& fit = w.create("fix_camera").add<fix_camera>();
    fit.camera = &w.camera();
    fit.apply();
}

// Each player is made only when the world has none, so calling this again adds no second one.
void ensureAudioPlayers(mt::World& w) {
    if (!w.findObjectOfType<AudioControl>()) {
        mt::GameObject& se = w.create("AudioControl");
        se.add<mt::AudioSource>(false);
        se.add<AudioControl>();
    }
    if (!w.findObjectOfType<BGMControl>()) {
        mt::GameObject& bgm = w.create("BGMControl");
        bgm.add<mt::AudioSource>(true);
        // Per-frame work only while a fade runs.
        bgm.add<BGMControl>().enabled = false;
    }
}

// The one object made here is a hidden pattern: the pool component gets a pointer to it in
// Box_effect, and it stays a child of the pool's object.
PoolBoxEffect& effectPool(mt::World& w, const std::string& name, const std::string& picture,
                          std::shared_ptr<const mt::AnimClip> clip, int order) {
    mt::GameObject& poolObj = w.create("Pool_" + name);
    auto& pool = poolObj.add<PoolBoxEffect>();
    mt::GameObject& fx = pictureObject(w, name, picture, {}, order, &poolObj);
    fx.add<mt::Animator>().addClip(std::move(clip));
    fx.setActive(false);
    pool.Box_effect = &fx;
    return pool;
}

// Replaces the clip's length and adds an event at that same time which hides the object playing
// it. The object is switched off, not destroyed, so it can be shown again. Events already in the
// clip stay.
void endsAt(mt::AnimClip& clip, float time) {
    clip.length = time;
    clip.events.push_back({time, [](mt::GameObject& o) { o.setActive(false); }});
}

} // namespace game::layout
