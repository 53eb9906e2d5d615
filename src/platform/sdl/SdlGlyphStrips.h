// Numeric labels (damage numbers, counts): quads from a strip of glyphs shared by every label of
// a letterform, size, outline and outline colour, gathered and drawn in two calls (every
// outline, then every letter) when something else is drawn or the frame ends.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace mt {

class GameObject;
class SdlFonts;
class TextLabel;
class World;

class SdlGlyphStrips {
  public:
    SdlGlyphStrips(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlGlyphStrips();
    SdlGlyphStrips(const SdlGlyphStrips&) = delete;
    SdlGlyphStrips& operator=(const SdlGlyphStrips&) = delete;

    // Gathers the label's glyphs; false when it is not one a strip can draw, and it is then
    // drawn as any label is.
    bool draw(const World& world, const TextLabel& t, const GameObject& obj);
    // Draws what was gathered.
    void flush();

  private:
    static constexpr const char* kStripChars = "+-0123456789";
    static constexpr int kStripCount = 12;
    // Which glyph of the strip draws `ch`, or -1.
    static int stripIndex(char ch);
    struct GlyphStrip {
        SDL_Texture* edges = nullptr; // outlines with black letters, or the letters alone
        SDL_Texture* letters = nullptr;
        int h = 0, outline = 0;
        // Where each layer of a glyph has ink, with a clear texel around it (so filtering
        // reads the same as over the whole cell): only that much of the cell is drawn.
        struct Ink {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        };
        struct Glyph {
            int x = 0, w = 0, advance = 0;
            Ink edges, letters;
        } glyphs[kStripCount];
    };
    // Where a label's glyphs land on screen.
    struct Pen;
    static GlyphStrip::Ink inkOf(SDL_Surface* canvas, int x, int w);
    GlyphStrip* glyphStrip(int face, int pixelSize, int outline, Color edge);

    SDL_Renderer* renderer_;
    SdlFonts* fonts_;
    std::map<std::tuple<int, int, int, uint32_t>, GlyphStrip> strips_;
    const GlyphStrip* batchStrip_ = nullptr;
    std::vector<SDL_Vertex> batchEdges_, batchLetters_;
};

} // namespace mt
