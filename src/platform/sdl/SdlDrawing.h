// What the SDL drawing parts share: colours in the renderer's bytes, where a label stands, and
// the pieces of text and canvases of straight alpha that labels and glyph strips are laid on.
#pragma once

#include "platform/Math.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

struct _TTF_Font;

namespace mt {

class TextLabel;

namespace sdl {

inline Uint8 u8(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

inline SDL_Color toSdl(Color c) {
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

// A label's letters in pixels, and its outline's width, at the camera's scale.
int labelPixels(const TextLabel& t, float ppu);
int outlinePixels(const TextLabel& t, int pixelSize);
// The top left corner of a label w x h pixels whose anchor is at `anchor` on screen.
Vec2 labelCorner(const TextLabel& t, Vec2 anchor, float w, float h);

// Text canvases hold straight (not premultiplied) alpha, ARGB8888.
inline Uint32* row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}
// Lays `src` over `dst` at (x0, y0). SDL's own blend would darken every soft edge drawn onto a
// clear canvas, since it ignores the alpha already there.
void blitOver(SDL_Surface* src, SDL_Surface* dst, int x0, int y0);
// `s` as ARGB8888: itself, or a copy that replaces it.
SDL_Surface* asArgb(SDL_Surface* s);
SDL_Surface* clearCanvas(int w, int h);

// A piece of text rendered in straight alpha: its letters, and apart its outline when it has
// one. It frees both.
struct RenderedPiece {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;

    RenderedPiece() = default;
    RenderedPiece(SDL_Surface* fill, SDL_Surface* edge) : fill(fill), edge(edge) {}
    RenderedPiece(RenderedPiece&& o) noexcept
        : fill(std::exchange(o.fill, nullptr)), edge(std::exchange(o.edge, nullptr)) {}
    RenderedPiece& operator=(RenderedPiece&& o) noexcept {
        std::swap(fill, o.fill);
        std::swap(edge, o.edge);
        return *this;
    }
    ~RenderedPiece();
    // Its size with the outline, which the letters lie inside.
    int w() const { return edge ? edge->w : fill->w; }
    int h() const { return edge ? edge->h : fill->h; }
    // Lays it with its top left corner at (x, y) of the canvases: the outline there, the letters
    // inset by the outline's width.
    void layOn(SDL_Surface* letters, SDL_Surface* edges, int x, int y, int outline) const;
};
// `text` in the style given: the letters in `fill` from `letters`, the outline in `edge` from
// `outlines` (none when null); nothing when the letters cannot be rendered.
RenderedPiece renderPiece(_TTF_Font* letters, _TTF_Font* outlines, int style, const char* text,
                          SDL_Color fill, SDL_Color edge);

// The textures of a label's canvases, which it takes and frees: without an outline, the
// letters alone; with one, the whole label with black letters and the letters to add on top.
std::pair<SDL_Texture*, SDL_Texture*> layerTextures(SDL_Renderer* renderer, SDL_Surface* letters,
                                                    SDL_Surface* edges);

} // namespace sdl
} // namespace mt
