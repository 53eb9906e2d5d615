// Drawn and pressed things: sprites (images), text labels, buttons and sliders.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace mt {

struct Picture;

// Anything the renderer draws; higher `order` is drawn later (on top).
class Renderable {
  public:
    enum class Kind { Sprite, Text };
    explicit Renderable(Kind kind);
    Renderable(const Renderable& o);
    virtual ~Renderable() = default;
    const Kind kind;
    Renderable& operator=(const Renderable&) = delete;

    int order = 0;
    // Unique for every widget ever made, so a backend cache never mistakes a new one for an old.
    const unsigned long long serial;
    // Bumped when the look changes in a way a backend must re-render (text, font).
    unsigned revision = 0;
    // Drawn only inside this world rectangle (a window in a panel), when set.
    bool clipped = false;
    Vec2 clipMin, clipMax;
};

// A picture on an object, drawn at its native size times the object's scale (or at `size`).
class Sprite : public Component<Sprite>, public Renderable {
  public:
    Sprite() : Renderable(Kind::Sprite) {}
    explicit Sprite(const Picture* p) : Renderable(Kind::Sprite), picture_(p) {}
    Renderable* renderable() override { return this; }

    // Swaps the picture; it is drawn at its own size.
    void setPicture(const Picture* p);
    const Picture* picture() const { return picture_; }
    // Size in world units before scaling: the picture's own unless set.
    Vec2 size() const;
    void setSize(Vec2 s) { size_ = s; }
    // The size set, or {-1, -1} while the picture is drawn at its own.
    Vec2 chosenSize() const { return size_; }

    Color color;
    // Drawn share from the left (health bars); 1 = whole.
    float fillAmount = 1;
    // Presses on it do not reach buttons below.
    bool blocksPointer = false;

    // Drawn greyed: the look of a locked button.
    bool dimmed = false;

    ~Sprite() override;

  private:
    const Picture* picture_ = nullptr;
    Vec2 size_{-1, -1};
};

enum class Align { Left, Center, Right };

// Text with the rich-text subset <b>, <i>, <color=#rrggbb[aa]>, <size=n>.
class TextLabel : public Component<TextLabel>, public Renderable {
  public:
    TextLabel() : Renderable(Kind::Text) {}
    Renderable* renderable() override { return this; }
    const std::string& text() const { return text_; }
    void setText(const std::string& t);

    Color color;
    float fontSize = 0.4f; // world units, cap height of a line
    Align align = Align::Center;
    bool bold = true;
    float outline = 0; // outline thickness as a share of the font size
    Color outlineColor{0.17f, 0.13f, 0.25f, 1};
    float wrapWidth = 0; // world units; 0 = no wrapping
    // The position is the text's top edge rather than its middle: text that grows line by line
    // (a typewriter) keeps its first line in place.
    bool topAnchored = false;
    // Only digits and signs ("-12", "+5"): drawn from one strip of glyphs shared by every such
    // label, many labels in one call. Crowds of damage numbers want it.
    bool numeric = false;

    ~TextLabel() override;

  private:
    std::string text_;
};

// A pressable area centred on its object. Presses are hit-tested on press and on release.
class Button : public Component<Button> {
  public:
    Vec2 size{1, 1};
    bool interactable = true;
    int order = 0;
    std::vector<std::function<void()>> onClick;
    // What a press does while the button is locked: it may tell the player why.
    std::vector<std::function<void()>> onRefused;
    // The sprite tinted grey while the button is locked.
    Sprite* look = nullptr;

    void bind(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void setInteractable(bool on);
    void press();
    void refuse();
    bool contains(Vec3 world) const;

    void awake() override;
    void remap(const CloneMap& map) override { remapRef(look, map); }
    ~Button() override;
};

// What Escape (the back control) does while its object is up: the one with the highest order
// among the active ones acts, so the topmost panel closes first.
class EscapeAction : public Component<EscapeAction> {
  public:
    int order = 0;
    std::function<void()> act;
};

// A progress bar: a value from 0 to 1, shown by how much of its fill sprite is drawn.
class Slider : public Component<Slider> {
  public:
    // Drawn from the left by the value's share; may be unset.
    Sprite* fill = nullptr;

    float value() const { return value_; }
    // Values beyond either end hold the bar at that end.
    void setValue(float v);

    void awake() override;
    void remap(const CloneMap& map) override { remapRef(fill, map); }

  private:
    float value_ = 0;
};

} // namespace mt
