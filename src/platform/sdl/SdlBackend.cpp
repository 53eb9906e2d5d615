#include "platform/sdl/SdlBackend.h"

#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/RichText.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace mt {

using sdl::asArgb;
using sdl::blitOver;
using sdl::clearCanvas;
using sdl::labelCorner;
using sdl::labelPixels;
using sdl::outlinePixels;
using sdl::row;
using sdl::toSdl;
using sdl::u8;

SdlBackend::SdlBackend(const std::string& audioRoot, Log& log, int width, int height)
    : log_(&log), window_(log, width, height), audio_(audioRoot, log), input_(window_, audio_) {
    lastCounter_ = SDL_GetPerformanceCounter();
}

SdlBackend::~SdlBackend() {
    for (auto& [k, t] : textCache_)
        t.release();
    for (auto& [k, strip] : strips_) {
        if (strip.edges) SDL_DestroyTexture(strip.edges);
        if (strip.letters) SDL_DestroyTexture(strip.letters);
    }
}

bool SdlBackend::pump(World& world) {
    return input_.pump(world);
}

float SdlBackend::frameDelta(World& world) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    // The screen's own target, never faster than 60 frames a second: with vsync a skipped
    // (unchanged) frame does not wait for the display.
#ifndef __EMSCRIPTEN__
    double target = 1.0 / std::clamp(world.targetFrameRate, 1, 60);
    double spent = double(SDL_GetPerformanceCounter() - lastCounter_) / double(freq);
    if (spent + 0.001 < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
#else
    // The page's frame callback keeps the pace: a delay in the browser would spin.
    (void)world;
#endif
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - lastCounter_) / double(freq);
    lastCounter_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, 0.1));
}

void SdlBackend::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log_->write("cannot open " + url + ": " + SDL_GetError());
}

// A phone's browser may drive its motor; a desktop window has none.
bool SdlBackend::canVibrate() const {
#ifdef __EMSCRIPTEN__
    // "==" rather than "===": formatted as C++, the JavaScript's "===" would split in two.
    return EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) == 1;
#else
    return false;
#endif
}

void SdlBackend::vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ navigator.vibrate($0); }, milliseconds);
#else
    (void)milliseconds;
#endif
}

void SdlBackend::TextTex::release() const {
    if (tex) SDL_DestroyTexture(tex);
    if (letters) SDL_DestroyTexture(letters);
}

namespace {

// Punctuation that never starts a line: it stays at the end of the line before, a little past
// the wrap width.
bool closesPhrase(const std::string& piece) {
    static const char* const marks[] = {"，", "。", "？", "！", "、", "；", "：",
                                        "」", "』", "）", "…",  "．", "〉", "》"};
    for (const char* m : marks)
        if (piece == m) return true;
    // A word's own full stop or comma, left apart from it by a coloured or bold run before.
    return !piece.empty() && std::string_view(".,;:!?)]}").find(piece[0]) != std::string_view::npos;
}

} // namespace

void SdlBackend::renderText(TextLabel& t, TextTex& cache, int pixelSize) {
    cache.release();
    cache = {t.revision, pixelSize, cache.face, nullptr, nullptr, 0, 0, frame_};
    if (t.text().empty()) return;
    float ppu = float(pixelSize) / std::max(0.01f, t.fontSize);
    int outline = outlinePixels(t, pixelSize);

    struct Piece {
        SDL_Surface* fill;
        SDL_Surface* edge;
        int x, line;
    };
    std::vector<Piece> pieces;
    std::vector<int> lineWidth(1, 0), lineHeight(1, 0);
    int wrap = t.wrapWidth > 0 ? int(t.wrapWidth * ppu) : 0;
    auto newLine = [&] {
        lineWidth.push_back(0);
        lineHeight.push_back(0);
    };
    SDL_Color edgeColor = toSdl(t.outlineColor);
    for (const TextRun& run : parseRichText(t.text())) {
        int px = run.size ? std::max(4, int(std::lround(*run.size / 100.0f * ppu))) : pixelSize;
        // The letters' face and the outlines' face each keep this run's size while it lasts.
        TTF_Font* f = fonts_.font(cache.face, px, 0);
        TTF_Font* fo = outline ? fonts_.font(cache.face, px, outline) : nullptr;
        if (!f) continue;
        int style = (run.bold || t.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
        // The letters are white unless the run has its own colour; the label's colour tints them
        // when drawn.
        Color rc = run.color.value_or(Color{1, 1, 1, 1});
        SDL_Color fillColor{u8(rc.r), u8(rc.g), u8(rc.b), u8(rc.a)};
        // Break into pieces that wrapping may move: words, or single CJK characters.
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            size_t j = i;
            auto len = [&](size_t at) {
                unsigned char c = s[at];
                return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            };
            if (static_cast<unsigned char>(s[i]) >= 0xE0) {
                j = i + len(i);
            } else {
                while (j < s.size() && static_cast<unsigned char>(s[j]) < 0xE0 && s[j] != ' ')
                    j += len(j);
                if (j < s.size() && s[j] == ' ') ++j;
                if (j == i) j = i + len(i);
            }
            std::string word = s.substr(i, j - i);
            i = j;
            TTF_SetFontStyle(f, style);
            SDL_Surface* fill = asArgb(TTF_RenderUTF8_Blended(f, word.c_str(), fillColor));
            if (!fill) continue;
            SDL_Surface* edge = nullptr;
            if (fo) {
                TTF_SetFontStyle(fo, style);
                edge = asArgb(TTF_RenderUTF8_Blended(fo, word.c_str(), edgeColor));
            }
            int w = edge ? edge->w : fill->w;
            int h = edge ? edge->h : fill->h;
            if (wrap > 0 && lineWidth.back() > 0 && lineWidth.back() + w > wrap &&
                !closesPhrase(word))
                newLine();
            pieces.push_back({fill, edge, lineWidth.back(), int(lineWidth.size()) - 1});
            lineWidth.back() += edge ? w - 2 * outline : w;
            lineHeight.back() = std::max(lineHeight.back(), h);
        }
        if (run.lineBreak) {
            if (lineHeight.back() == 0) lineHeight.back() = TTF_FontLineSkip(f);
            newLine();
        }
    }
    int W = 0, H = 0;
    for (size_t l = 0; l < lineWidth.size(); ++l) {
        W = std::max(W, lineWidth[l] + 2 * outline);
        H += lineHeight[l];
    }
    SDL_Surface* letters = W > 0 && H > 0 ? clearCanvas(W, H) : nullptr;
    SDL_Surface* edges = letters && outline ? clearCanvas(W, H) : nullptr;
    if (letters) {
        std::vector<int> lineTop(lineWidth.size(), 0);
        for (size_t l = 1; l < lineWidth.size(); ++l)
            lineTop[l] = lineTop[l - 1] + lineHeight[l - 1];
        for (auto& p : pieces) {
            int lw = lineWidth[p.line] + 2 * outline;
            int x0 = t.align == Align::Left ? 0 : t.align == Align::Right ? W - lw : (W - lw) / 2;
            int x = x0 + p.x;
            int y = lineTop[p.line] + (lineHeight[p.line] - (p.edge ? p.edge->h : p.fill->h)) / 2;
            int off = p.edge ? outline : 0;
            blitOver(p.fill, letters, x + off, y + off);
            if (p.edge && edges) blitOver(p.edge, edges, x, y);
        }
    }
    for (auto& p : pieces) {
        SDL_FreeSurface(p.fill);
        if (p.edge) SDL_FreeSurface(p.edge);
    }
    if (!letters) return;
    cache.w = W;
    cache.h = H;
    // Every outline lies under every letter, so no outline covers a neighbour's letters.
    std::tie(cache.tex, cache.letters) = sdl::layerTextures(window_.renderer(), letters, edges);
}

void SdlBackend::drawText(World& world, TextLabel& t, const GameObject& obj) {
    if (t.text().empty() || t.color.a <= 0.001f) return;
    Camera& cam = world.camera();
    int pixelSize = labelPixels(t, cam.pixelsPerUnit());
    TextTex& cache = textCache_[t.serial];
    cache.lastDrawn = frame_;
    int face = static_cast<int>(world.letterforms);
    if (cache.revision != t.revision || cache.pixelSize != pixelSize || cache.face != face) {
        cache.face = face;
        renderText(t, cache, pixelSize);
    }
    if (!cache.tex) return;
    Vec3 scale = obj.worldScale();
    float w = cache.w * std::abs(scale.x), h = cache.h * std::abs(scale.y);
    Vec2 c = cam.worldToScreen(obj.worldPosition());
    const Vec2 corner = labelCorner(t, c, w, h);
    SDL_FRect dst{corner.x, corner.y, w, h};
    Uint8 r = u8(t.color.r), g = u8(t.color.g), b = u8(t.color.b), a = u8(t.color.a);
    // An outlined label's colour tints only its letters; its alpha fades all of it.
    if (cache.letters) {
        SDL_SetTextureColorMod(cache.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(cache.tex, a);
        SDL_RenderCopyExF(window_.renderer(), cache.tex, nullptr, &dst, -obj.worldRotation(),
                          nullptr, SDL_FLIP_NONE);
    }
    SDL_Texture* tinted = cache.letters ? cache.letters : cache.tex;
    SDL_SetTextureColorMod(tinted, r, g, b);
    SDL_SetTextureAlphaMod(tinted, a);
    SDL_RenderCopyExF(window_.renderer(), tinted, nullptr, &dst, -obj.worldRotation(), nullptr,
                      SDL_FLIP_NONE);
}

// The inked part of columns [x, x + w) of a canvas, one clear texel around it, kept inside
// those columns; empty when nothing there is inked.
SdlBackend::GlyphStrip::Ink SdlBackend::inkOf(SDL_Surface* s, int x, int w) {
    int x0 = x + w, y0 = s->h, x1 = x, y1 = 0;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* p = row(s, y);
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

int SdlBackend::stripIndex(char ch) {
    static const auto table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        for (int i = 0; i < kStripCount; ++i)
            t[static_cast<unsigned char>(kStripChars[i])] = static_cast<int8_t>(i);
        return t;
    }();
    return table[static_cast<unsigned char>(ch)];
}

SdlBackend::GlyphStrip* SdlBackend::glyphStrip(int face, int pixelSize, int outline, Color edge) {
    SDL_Color edgeColor = toSdl(edge);
    uint32_t edgeKey = uint32_t(edgeColor.r) << 24 | uint32_t(edgeColor.g) << 16 |
                       uint32_t(edgeColor.b) << 8 | edgeColor.a;
    auto key = std::make_tuple(face, pixelSize, outline, edgeKey);
    if (auto it = strips_.find(key); it != strips_.end())
        return it->second.edges ? &it->second : nullptr;
    GlyphStrip& strip = strips_[key];
    strip.outline = outline;
    // As a label draws them: white letters (tinted when drawn), outlines in their colour.
    SDL_Surface* fills[kStripCount] = {};
    SDL_Surface* edges[kStripCount] = {};
    int W = 0;
    for (int i = 0; i < kStripCount; ++i) {
        const char ch[2] = {kStripChars[i], 0};
        TTF_Font* f = fonts_.font(face, pixelSize, 0);
        if (f) {
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
            fills[i] = asArgb(TTF_RenderUTF8_Blended(f, ch, SDL_Color{255, 255, 255, 255}));
        }
        TTF_Font* fo = outline ? fonts_.font(face, pixelSize, outline) : nullptr;
        if (fo) {
            TTF_SetFontStyle(fo, TTF_STYLE_BOLD);
            edges[i] = asArgb(TTF_RenderUTF8_Blended(fo, ch, edgeColor));
        }
        if (!fills[i]) continue;
        int w = edges[i] ? edges[i]->w : fills[i]->w;
        // A pixel apart, so filtering never reads a neighbour.
        strip.glyphs[i] = {W, w, edges[i] ? w - 2 * outline : w, {}, {}};
        W += w + 2;
        strip.h = std::max(strip.h, edges[i] ? edges[i]->h : fills[i]->h);
    }
    SDL_Surface* letters = W > 0 && strip.h > 0 ? clearCanvas(W, strip.h) : nullptr;
    SDL_Surface* outlines = letters && outline ? clearCanvas(W, strip.h) : nullptr;
    for (int i = 0; i < kStripCount; ++i) {
        if (letters && fills[i]) {
            int off = edges[i] ? outline : 0;
            int y = (strip.h - (edges[i] ? edges[i]->h : fills[i]->h)) / 2;
            blitOver(fills[i], letters, strip.glyphs[i].x + off, y + off);
            if (edges[i] && outlines) blitOver(edges[i], outlines, strip.glyphs[i].x, y);
        }
        if (fills[i]) SDL_FreeSurface(fills[i]);
        if (edges[i]) SDL_FreeSurface(edges[i]);
    }
    if (!letters) return nullptr;
    for (auto& g : strip.glyphs) {
        g.letters = inkOf(letters, g.x, g.w);
        g.edges = outlines ? inkOf(outlines, g.x, g.w) : g.letters;
    }
    std::tie(strip.edges, strip.letters) =
        sdl::layerTextures(window_.renderer(), letters, outlines);
    return strip.edges ? &strip : nullptr;
}

// False when the label is not one the strip can draw; it is then drawn as any label is.
bool SdlBackend::drawNumeric(World& world, TextLabel& t, const GameObject& obj) {
    const std::string& text = t.text();
    if (text.empty() || t.color.a <= 0.001f) return true;
    for (char ch : text)
        if (stripIndex(ch) < 0) return false;
    Camera& cam = world.camera();
    int pixelSize = labelPixels(t, cam.pixelsPerUnit());
    int outline = outlinePixels(t, pixelSize);
    GlyphStrip* strip =
        glyphStrip(static_cast<int>(world.letterforms), pixelSize, outline, t.outlineColor);
    if (!strip) return false;
    if (batchStrip_ != strip) flushNumbers();
    batchStrip_ = strip;
    int width = 2 * outline;
    for (char ch : text)
        width += strip->glyphs[stripIndex(ch)].advance;
    Vec3 scale = obj.worldScale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    float w = float(width) * sx, h = float(strip->h) * sy;
    Vec2 c = cam.worldToScreen(obj.worldPosition());
    const Vec2 corner = labelCorner(t, c, w, h);
    const float left = corner.x, top = corner.y;
    // Turned about the label's middle, as a single picture of it would be.
    float angle = -obj.worldRotation() * 3.14159265f / 180;
    float cs = std::cos(angle), sn = std::sin(angle);
    Vec2 mid{left + w / 2, top + h / 2};
    const Uint8 a = u8(t.color.a);
    const SDL_Color plain{255, 255, 255, a}, tint{u8(t.color.r), u8(t.color.g), u8(t.color.b), a};
    int tw = 0, th = 0;
    SDL_QueryTexture(strip->edges, nullptr, nullptr, &tw, &th);
    // Glyphs are mostly clear (a digit fills little of the line's height): only the inked
    // part of each cell is drawn, the same pixels for a fraction of the fill.
    auto quad = [&](std::vector<SDL_Vertex>& out, float left, const GlyphStrip::Glyph& g,
                    const GlyphStrip::Ink& ink, SDL_Color color) {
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
    };
    float x = left;
    for (char ch : text) {
        const GlyphStrip::Glyph& g = strip->glyphs[stripIndex(ch)];
        if (strip->letters) {
            quad(batchEdges_, x, g, g.edges, plain);
            quad(batchLetters_, x, g, g.letters, tint);
        } else {
            quad(batchEdges_, x, g, g.edges, tint);
        }
        x += float(g.advance) * sx;
    }
    return true;
}

void SdlBackend::flushNumbers() {
    if (!batchStrip_) return;
    // Every outline, then every letter: no number's outline covers another's letters.
    if (!batchEdges_.empty())
        SDL_RenderGeometry(window_.renderer(), batchStrip_->edges, batchEdges_.data(),
                           int(batchEdges_.size()), nullptr, 0);
    if (!batchLetters_.empty() && batchStrip_->letters)
        SDL_RenderGeometry(window_.renderer(), batchStrip_->letters, batchLetters_.data(),
                           int(batchLetters_.size()), nullptr, 0);
    batchEdges_.clear();
    batchLetters_.clear();
    batchStrip_ = nullptr;
}

void SdlBackend::present(World& world) {
    scene_.gather(world);
    drew_ = scene_.mustDraw(world.camera(), window_.takeDamage());
    if (!drew_) return;
    const sdl::DrawOrder& order = scene_.order();
    // What lies under an opaque picture that fills the whole view is never seen: drawing starts
    // with the topmost such picture, and it stands in for the clear.
    size_t first = sprites_.covering(world.camera(), order);
    // Pictures under the cover (a splash's black, a full-screen panel) are made from the
    // screen's second frame on, so its first is shown at once, and kept: they are ready when
    // the cover lifts.
    if (first > 1 && world.screenChanges() == screenSeen_)
        sprites_.prepareCovered(world.camera(), order, first - 1);
    if (first == 0) {
        SDL_SetRenderDrawColor(window_.renderer(), 24, 20, 38, 255);
        SDL_RenderClear(window_.renderer());
    }
    for (size_t i = first == 0 ? 0 : first - 1; i < order.size(); ++i) {
        const sdl::Drawn& d = order[i];
        Renderable* r = d.renderable;
        if (r->kind == Renderable::Kind::Text && !r->clipped) {
            auto* t = static_cast<TextLabel*>(r);
            if (t->numeric && t->enabled && drawNumeric(world, *t, *d.object)) continue;
        }
        flushNumbers();
        if (r->clipped) {
            Vec2 a = world.camera().worldToScreen({r->clipMin.x, r->clipMax.y, 0});
            Vec2 b = world.camera().worldToScreen({r->clipMax.x, r->clipMin.y, 0});
            SDL_Rect clip{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
            SDL_RenderSetClipRect(window_.renderer(), &clip);
        }
        if (r->kind == Renderable::Kind::Sprite) {
            auto* s = static_cast<Sprite*>(r);
            if (s->enabled) sprites_.draw(world.camera(), *s, *d.object);
        } else {
            auto* t = static_cast<TextLabel*>(r);
            if (t->enabled) drawText(world, *t, *d.object);
        }
        if (r->clipped) SDL_RenderSetClipRect(window_.renderer(), nullptr);
    }
    flushNumbers();
    scene_.saveScreenshot(window_.renderer(), *log_);
    window_.present();
    if (world.screenChanges() != screenSeen_) {
        screenSeen_ = world.screenChanges();
        changeFrame_ = frame_;
        releasePending_ = true;
    }
    if (releasePending_ && frame_ - changeFrame_ >= kSettleFrames) {
        releasePending_ = false;
        releaseUnused();
    }
    // Labels not drawn for ten seconds give their textures back.
    if (++frame_ % 600 == 0)
        std::erase_if(textCache_, [&](auto& e) {
            if (frame_ - e.second.lastDrawn < 600) return false;
            e.second.release();
            return true;
        });
}

void SdlBackend::releaseUnused() {
    // What the new screen has drawn since it opened stays; every other picture and label goes,
    // and is made again if it is shown later.
    sprites_.releaseUnused(changeFrame_);
    std::erase_if(textCache_, [&](auto& e) {
        if (e.second.lastDrawn >= changeFrame_) return false;
        e.second.release();
        return true;
    });
#ifdef __GLIBC__
    // The freed pictures leave whole free pages inside the heap, which the allocator keeps;
    // they go back to the system here, where a moment's work is not seen.
    malloc_trim(0);
#endif
}

} // namespace mt
