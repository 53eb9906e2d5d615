#include "platform/sdl/SdlGlyphStrips.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/SdlDrawing.h"
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <array>

namespace mt {

using sdl::u8;

struct SdlGlyphStrips::Pen {
    // The label's scale, its top edge, and the turn about its middle, as a single picture of it
    // would be turned.
    float sx, sy, top;
    Vec2 mid;
    float cs, sn;
    // The strip's size in texels.
    int tw, th;

    // The inked part of `g` with its left edge at `left`, two triangles into `out`. Glyphs are
    // mostly clear (a digit fills little of the line's height): only the inked part of each cell
    // is drawn, the same pixels for a fraction of the fill.
    void quad(std::vector<SDL_Vertex>& out, float left, const GlyphStrip::Glyph& g,
              const GlyphStrip::Ink& ink, SDL_Color color) const {
        if (ink.x1 <= ink.x0) return;
        float x0 = left + float(ink.x0 - g.x) * sx, x1 = left + float(ink.x1 - g.x) * sx;
        float y0 = top + float(ink.y0) * sy, y1 = top + float(ink.y1) * sy;
        float u0 = float(ink.x0) / float(tw), u1 = float(ink.x1) / float(tw);
        float v0 = float(ink.y0) / float(th), v1 = float(ink.y1) / float(th);
        auto at = [&](float x, float y, float u, float v) {
            float dx = x - mid.x, dy = y - mid.y;
            out.push_back({{mid.x + dx * cs - dy * sn, mid.y + dx * sn + dy * cs}, color, {u, v}});
        };
        at(x0, y0, u0, v0), at(x1, y0, u1, v0), at(x1, y1, u1, v1);
        at(x0, y0, u0, v0), at(x1, y1, u1, v1), at(x0, y1, u0, v1);
    }
};

SdlGlyphStrips::SdlGlyphStrips(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(&fonts) {}

SdlGlyphStrips::~SdlGlyphStrips() {
    for (auto& [k, strip] : strips_) {
        if (strip.edges) SDL_DestroyTexture(strip.edges);
        if (strip.letters) SDL_DestroyTexture(strip.letters);
    }
}

// The inked part of columns [x, x + w) of a canvas, one clear texel around it, kept inside
// those columns; empty when nothing there is inked.
SdlGlyphStrips::GlyphStrip::Ink SdlGlyphStrips::inkOf(SDL_Surface* s, int x, int w) {
    int x0 = x + w, y0 = s->h, x1 = x, y1 = 0;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* p = sdl::row(s, y);
        for (int i = x; i < x + w; ++i) {
            if ((p[i] >> 24) == 0) continue;
            x0 = std::min(x0, i), x1 = std::max(x1, i + 1);
            y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0) return {};
    return {std::max(x, x0 - 1), std::max(0, y0 - 1), std::min(x + w, x1 + 1),
            std::min(s->h, y1 + 1)};
}

int SdlGlyphStrips::stripIndex(char ch) {
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < kStripCount; ++i)
            t[static_cast<unsigned char>(kStripChars[i])] = static_cast<int8_t>(i);
        return t;
    }();
    return table[static_cast<unsigned char>(ch)];
}

SdlGlyphStrips::GlyphStrip* SdlGlyphStrips::glyphStrip(int face, int pixelSize, int outline,
                                                       Color edge) {
    SDL_Color edgeColor = sdl::toSdl(edge);
    uint32_t edgeKey = uint32_t(edgeColor.r) << 24 | uint32_t(edgeColor.g) << 16 |
                       uint32_t(edgeColor.b) << 8 | edgeColor.a;
    auto key = std::make_tuple(face, pixelSize, outline, edgeKey);
    if (auto it = strips_.find(key); it != strips_.end())
        return it->second.edges ? &it->second : nullptr;
    GlyphStrip& strip = strips_[key];
    strip.outline = outline;
    // As a label draws them: white letters (tinted when drawn), outlines in their colour.
    TTF_Font* f = fonts_->font(face, pixelSize, 0);
    TTF_Font* fo = outline ? fonts_->font(face, pixelSize, outline) : nullptr;
    sdl::RenderedPiece pieces[kStripCount];
    int W = 0;
    for (int i = 0; i < kStripCount; ++i) {
        const char ch[2] = {kStripChars[i], 0};
        pieces[i] = sdl::renderPiece(f, fo, TTF_STYLE_BOLD, ch, {255, 255, 255, 255}, edgeColor);
        if (!pieces[i].fill) continue;
        int w = pieces[i].w();
        // A pixel apart, so filtering never reads a neighbour.
        strip.glyphs[i] = {W, w, pieces[i].edge ? w - 2 * outline : w, {}, {}};
        W += w + 2;
        strip.h = std::max(strip.h, pieces[i].h());
    }
    SDL_Surface* letters = W > 0 && strip.h > 0 ? sdl::clearCanvas(W, strip.h) : nullptr;
    if (!letters) return nullptr;
    SDL_Surface* outlines = outline ? sdl::clearCanvas(W, strip.h) : nullptr;
    for (int i = 0; i < kStripCount; ++i)
        if (pieces[i].fill)
            pieces[i].layOn(letters, outlines, strip.glyphs[i].x, (strip.h - pieces[i].h()) / 2,
                            outline);
    for (auto& g : strip.glyphs) {
        g.letters = inkOf(letters, g.x, g.w);
        g.edges = outlines ? inkOf(outlines, g.x, g.w) : g.letters;
    }
    std::tie(strip.edges, strip.letters) = sdl::layerTextures(renderer_, letters, outlines);
    return strip.edges ? &strip : nullptr;
}

bool SdlGlyphStrips::draw(const World& world, const TextLabel& t, const GameObject& obj) {
    const std::string& text = t.text();
    if (text.empty() || t.color.a <= 0.001f) return true;
    for (char ch : text)
        if (stripIndex(ch) < 0) return false;
    const Camera& cam = world.camera();
    int pixelSize = sdl::labelPixels(t, cam.pixelsPerUnit());
    int outline = sdl::outlinePixels(t, pixelSize);
    GlyphStrip* strip =
        glyphStrip(static_cast<int>(world.letterforms), pixelSize, outline, t.outlineColor);
    if (!strip) return false;
    if (batchStrip_ != strip) flush();
    batchStrip_ = strip;
    int width = 2 * outline;
    for (char ch : text)
        width += strip->glyphs[stripIndex(ch)].advance;
    Vec3 scale = obj.worldScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    float w = float(width) * sx, h = float(strip->h) * sy;
    Vec2 c = cam.worldToScreen(obj.worldPosition());
    const Vec2 corner = sdl::labelCorner(t, c, w, h);
    const float left = corner.x, top = corner.y;
    float angle = -obj.worldRotation() * 3.14159265f / 180;
    Pen pen{sx, sy, top, {left + w / 2, top + h / 2}, std::cos(angle), std::sin(angle), 0, 0};
    SDL_QueryTexture(strip->edges, nullptr, nullptr, &pen.tw, &pen.th);
    const Uint8 a = u8(t.color.a);
    const SDL_Color plain{255, 255, 255, a}, tint{u8(t.color.r), u8(t.color.g), u8(t.color.b), a};
    float x = left;
    for (char ch : text) {
        const GlyphStrip::Glyph& g = strip->glyphs[stripIndex(ch)];
        if (strip->letters) {
            pen.quad(batchEdges_, x, g, g.edges, plain);
            pen.quad(batchLetters_, x, g, g.letters, tint);
        } else {
            pen.quad(batchEdges_, x, g, g.edges, tint);
        }
        x += float(g.advance) * sx;
    }
    return true;
}

void SdlGlyphStrips::flush() {
    if (!batchStrip_) return;
    // Every outline, then every letter: no number's outline covers another's letters.
    if (!batchEdges_.empty())
        SDL_RenderGeometry(renderer_, batchStrip_->edges, batchEdges_.data(),
                           int(batchEdges_.size()), nullptr, 0);
    if (!batchLetters_.empty() && batchStrip_->letters)
        SDL_RenderGeometry(renderer_, batchStrip_->letters, batchLetters_.data(),
                           int(batchLetters_.size()), nullptr, 0);
    batchEdges_.clear();
    batchLetters_.clear();
    batchStrip_ = nullptr;
}

} // namespace mt
