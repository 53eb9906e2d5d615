/*
 * Rasters label text on the CPU and hands it to the renderer as textures. renderPiece draws a run
 * of text as a fill and, given an outline font, an edge; layOn blends a piece onto separate letter
 * and edge canvases; layerTextures uploads the canvases, as one texture without an outline and two
 * with. The blending reads pixels as 32-bit ARGB with alpha in the top byte, the format asArgb and
 * clearCanvas yield.
 */
#include "platform/sdl/SdlDrawing.h"

#include "platform/Widgets.h"

#include <SDL_ttf.h>

namespace mt::sdl {

namespace {

// Turns the outline canvas into the whole label as it would look with black letters. Drawn
// with the label's alpha, and the letters added on top with its colour and alpha, the sum is the
// letters over their outline, tinted and faded as one, while the outline keeps its own colour.
void underLetters(SDL_Surface* edges, SDL_Surface* letters) {
    for (int y = 0; y < edges->h; ++y) {
        Uint32* e = row(edges, y);
        const Uint32* l = row(letters, y);
        for (int x = 0; x < edges->w; ++x) {
            float la = float(l[x] >> 24) / 255;
            // The letter covers its share first and the outline shows through the rest. With
            // letter alpha 128 over an opaque outline, la is about 0.5, ea 0.5 and a 1, so an
            // outline channel of 200 becomes 100: the black letter adds nothing to the sum.
            float ea = float(e[x] >> 24) / 255 * (1 - la);
            float a = la + ea;
            if (a <= 0) continue;
            auto part = [&](int shift) {
                return Uint32(std::lround(float(e[x] >> shift & 0xff) * ea / a)) << shift;
            };
            e[x] = Uint32(std::lround(a * 255)) << 24 | part(16) | part(8) | part(0);
        }
    }
}

} // namespace

int labelPixels(const TextLabel& t, float ppu) {
    return std::max(4, int(std::lround(t.fontSize * ppu)));
}

int outlinePixels(const TextLabel& t, int pixelSize) {
    // An outline that is asked for never rounds away: 0.02 of 12 pixels is 0.24, which still gives
    // 1.
    return t.outline > 0 ? std::max(1, int(std::lround(t.outline * pixelSize))) : 0;
}

Vec2 labelCorner(const TextLabel& t, Vec2 anchor, float w, float h) {
    float x = t.align == Align::Left    ? anchor.x
              : t.align == Align::Right ? anchor.x - w
                                        : anchor.x - w / 2;
    return {x, t.topAnchored ? anchor.y : anchor.y - h / 2};
}

void blitOver(SDL_Surface* src, SDL_Surface* dst, int x0, int y0) {
    // Both loops clip to the two surfaces: with y0 at -3 the first source row read is 3, landing
    // on row 0.
    for (int y = std::max(0, -y0); y < src->h && y0 + y < dst->h; ++y) {
        const Uint32* s = row(src, y);
        Uint32* d = row(dst, y0 + y);
        for (int x = std::max(0, -x0); x < src->w && x0 + x < dst->w; ++x) {
            Uint32 sp = s[x], dp = d[x0 + x];
            float sa = float(sp >> 24) / 255, da = float(dp >> 24) / 255 * (1 - sa);
            float a = sa + da;
            // Where both pixels are clear there is no colour to mix, and dividing by a would be a
            // division by zero.
            if (a <= 0) continue;
            auto mix = [&](int shift) {
                float v = (float(sp >> shift & 0xff) * sa + float(dp >> shift & 0xff) * da) / a;
                return Uint32(std::lround(v)) << shift;
            };
            d[x0 + x] = Uint32(std::lround(a * 255)) << 24 | mix(16) | mix(8) | mix(0);
        }
    }
}

SDL_Surface* asArgb(SDL_Surface* s) {
    // Takes over the surface: the caller keeps only the result, which is null for null input or a
    // failed conversion.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* clearCanvas(int w, int h) {
    SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (c) SDL_FillRect(c, nullptr, 0);
    return c;
}

RenderedPiece::~RenderedPiece() {
    if (fill) SDL_FreeSurface(fill);
    if (edge) SDL_FreeSurface(edge);
}

void RenderedPiece::layOn(SDL_Surface* letters, SDL_Surface* edges, int x, int y,
                          int outline) const {
    // The edge picture reaches `outline` pixels further left and up than the fill, so the fill
    // moves in by that much to sit centred in it.
    int off = edge ? outline : 0;
    blitOver(fill, letters, x + off, y + off);
    if (edge && edges) blitOver(edge, edges, x, y);
}

RenderedPiece renderPiece(_TTF_Font* letters, _TTF_Font* outlines, int style, const char* text,
                          SDL_Color fill, SDL_Color edge) {
    if (!letters) return {};
    TTF_SetFontStyle(letters, style);
    SDL_Surface* fillSurface = asArgb(TTF_RenderUTF8_Blended(letters, text, fill));
    if (!fillSurface) return {};
    SDL_Surface* edgeSurface = nullptr;
    if (outlines) {
        TTF_SetFontStyle(outlines, style);
        edgeSurface = asArgb(TTF_RenderUTF8_Blended(outlines, text, edge));
    }
    return {fillSurface, edgeSurface};
}

std::pair<SDL_Texture*, SDL_Texture*> layerTextures(SDL_Renderer* renderer, SDL_Surface* letters,
                                                    SDL_Surface* edges) {
    if (!edges) {
        SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, letters);
        SDL_FreeSurface(letters);
        return {whole, nullptr};
    }
    // Rewrites the edge canvas in place, so it has to run before that canvas is uploaded.
    underLetters(edges, letters);
    SDL_Texture* under = SDL_CreateTextureFromSurface(renderer, edges);
    SDL_Texture* over = SDL_CreateTextureFromSurface(renderer, letters);
    if (over) SDL_SetTextureBlendMode(over, SDL_BLENDMODE_ADD);
    SDL_FreeSurface(edges);
    SDL_FreeSurface(letters);
    return {under, over};
}

} // namespace mt::sdl
