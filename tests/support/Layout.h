// What shown labels and buttons cover on screen, for tests of panels that must fit their frame.
#pragma once

#include "platform/GameObject.h"
#include "platform/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A rectangle in world units.
struct Area {
    float left, bottom, right, top;
    bool meets(const Area& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool inside(const Area& o) const {
        return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
};

inline Area centredArea(const mt::GameObject& obj, mt::Vec2 size) {
    mt::Vec3 at = obj.worldPosition(), scale = obj.worldScale();
    float w = size.x * std::abs(scale.x) / 2, h = size.y * std::abs(scale.y) / 2;
    return {at.x - w, at.y - h, at.x + w, at.y + h};
}

inline Area spriteArea(const mt::GameObject& obj) {
    return centredArea(obj, obj.get<mt::Sprite>()->size());
}

// Widths of the shipped bold face measured on screen, as shares of the cap height, a little
// generous: a Latin letter about 0.5, a Chinese character about 1.15; the lines 1.5 apart, the
// ink of one from its descenders to its capitals 1.1 tall.
constexpr float kLatinAdvance = 0.54f, kWideAdvance = 1.25f, kLineHeight = 1.5f, kInk = 1.1f;

// The widths of a text's lines in cap heights, markup left out.
inline std::vector<float> lineWidths(const std::string& text) {
    std::vector<float> lines{0};
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '<') inTag = true;
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '\n') {
            lines.push_back(0);
        } else if (c < 0x80) {
            lines.back() += kLatinAdvance;
        } else if (c >= 0xC0) {
            // A lead byte: everything from the CJK blocks on is full width.
            lines.back() += c >= 0xE2 ? kWideAdvance : kLatinAdvance;
        }
    }
    return lines;
}

// An estimate of what a label's text covers, its wrapping and anchoring included.
inline Area labelArea(const mt::GameObject& obj) {
    const auto& l = *obj.get<mt::TextLabel>();
    const mt::Vec3 scale = obj.worldScale();
    const float cap = l.fontSize * std::abs(scale.y);
    const float wrap = l.wrapWidth * std::abs(scale.x);
    float width = 0, lines = 0;
    for (float w : lineWidths(l.text())) {
        float line = w * cap;
        float rows = wrap > 0 ? std::max(1.0f, std::ceil(line / wrap)) : 1;
        width = std::max(width, wrap > 0 ? std::min(line, wrap) : line);
        lines += rows;
    }
    const float height = (kInk + (lines - 1) * kLineHeight) * cap;
    const mt::Vec3 at = obj.worldPosition();
    float left = at.x - width / 2;
    if (l.align == mt::Align::Left) left = at.x;
    if (l.align == mt::Align::Right) left = at.x - width;
    float top = l.topAnchored ? at.y : at.y + height / 2;
    return {left, top - height, left + width, top};
}

// A shown label or button under a panel; a button's caption is the button's own.
struct Part {
    const mt::GameObject* obj;
    Area area;
};

inline void shownParts(const mt::GameObject& obj, std::vector<Part>& out) {
    if (!obj.activeInHierarchy()) return;
    if (auto* b = obj.get<mt::Button>()) {
        out.push_back({&obj, centredArea(obj, b->size)});
        return;
    }
    if (auto* l = obj.get<mt::TextLabel>(); l && !l->text().empty())
        out.push_back({&obj, labelArea(obj)});
    for (const mt::GameObject* child : obj.children())
        shownParts(*child, out);
}

} // namespace test
