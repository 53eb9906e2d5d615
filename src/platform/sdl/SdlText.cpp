#include "platform/sdl/SdlText.h"

#include "platform/GameObject.h"
#include "platform/RichText.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/SdlDrawing.h"
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <tuple>

namespace mt {

using sdl::u8;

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

// The bytes of the UTF-8 character that starts with `lead`.
size_t charBytes(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Where the piece of `s` that starts at `i` ends: pieces are what wrapping may move, a word with
// the space after it or a single CJK character.
size_t pieceEnd(const std::string& s, size_t i) {
    if (static_cast<unsigned char>(s[i]) >= 0xE0) return i + charBytes(s[i]);
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) < 0xE0 && s[j] != ' ')
        j += charBytes(s[j]);
    if (j < s.size() && s[j] == ' ') ++j;
    return j == i ? i + charBytes(s[i]) : j;
}

// A label's pieces, rendered and placed on its lines.
struct LaidText {
    struct Placed {
        sdl::RenderedPiece piece;
        int x, line;
    };
    std::vector<Placed> pieces;
    std::vector<int> lineWidth{0}, lineHeight{0};
    int outline = 0;

    void newLine() {
        lineWidth.push_back(0);
        lineHeight.push_back(0);
    }
    // At the end of the last line, or of a new one when it would reach past `wrap` pixels there
    // (0: never) and may start a line.
    void add(sdl::RenderedPiece piece, int wrap, bool mayStartLine) {
        const int w = piece.w(), h = piece.h();
        if (wrap > 0 && lineWidth.back() > 0 && lineWidth.back() + w > wrap && mayStartLine)
            newLine();
        const bool outlined = piece.edge != nullptr;
        pieces.push_back({std::move(piece), lineWidth.back(), int(lineWidth.size()) - 1});
        lineWidth.back() += outlined ? w - 2 * outline : w;
        lineHeight.back() = std::max(lineHeight.back(), h);
    }
    int width() const {
        int w = 0;
        for (int line : lineWidth)
            w = std::max(w, line + 2 * outline);
        return w;
    }
    int height() const {
        int h = 0;
        for (int line : lineHeight)
            h += line;
        return h;
    }
    // Every piece on canvases as wide as the widest line, each line placed as `align` says.
    void layOn(SDL_Surface* letters, SDL_Surface* edges, Align align) const {
        const int W = letters->w;
        std::vector<int> lineTop(lineWidth.size(), 0);
        for (size_t l = 1; l < lineWidth.size(); ++l)
            lineTop[l] = lineTop[l - 1] + lineHeight[l - 1];
        for (const Placed& p : pieces) {
            int lw = lineWidth[p.line] + 2 * outline;
            int x0 = align == Align::Left ? 0 : align == Align::Right ? W - lw : (W - lw) / 2;
            int y = lineTop[p.line] + (lineHeight[p.line] - p.piece.h()) / 2;
            p.piece.layOn(letters, edges, x0 + p.x, y, outline);
        }
    }
};

LaidText layOut(SdlFonts& fonts, const TextLabel& t, int face, int pixelSize, int outline) {
    LaidText text;
    text.outline = outline;
    float ppu = float(pixelSize) / std::max(0.01f, t.fontSize);
    int wrap = t.wrapWidth > 0 ? int(t.wrapWidth * ppu) : 0;
    SDL_Color edgeColor = sdl::toSdl(t.outlineColor);
    for (const TextRun& run : parseRichText(t.text())) {
        int px = run.size ? std::max(4, int(std::lround(*run.size / 100.0f * ppu))) : pixelSize;
        // The letters' face and the outlines' face each keep this run's size while it lasts.
        TTF_Font* f = fonts.font(face, px, 0);
        TTF_Font* fo = outline ? fonts.font(face, px, outline) : nullptr;
        if (!f) continue;
        int style = (run.bold || t.bold ? TTF_STYLE_BOLD : 0) | (run.italic ? TTF_STYLE_ITALIC : 0);
        // The letters are white unless the run has its own colour; the label's colour tints them
        // when drawn.
        SDL_Color fillColor = sdl::toSdl(run.color.value_or(Color{1, 1, 1, 1}));
        const std::string& s = run.text;
        for (size_t i = 0; i < s.size();) {
            const size_t end = pieceEnd(s, i);
            const std::string word = s.substr(i, end - i);
            i = end;
            sdl::RenderedPiece piece =
                sdl::renderPiece(f, fo, style, word.c_str(), fillColor, edgeColor);
            if (piece.fill) text.add(std::move(piece), wrap, !closesPhrase(word));
        }
        if (run.lineBreak) {
            if (text.lineHeight.back() == 0) text.lineHeight.back() = TTF_FontLineSkip(f);
            text.newLine();
        }
    }
    return text;
}

} // namespace

void SdlText::TextTex::release() const {
    if (tex) SDL_DestroyTexture(tex);
    if (letters) SDL_DestroyTexture(letters);
}

SdlText::~SdlText() {
    for (auto& [k, t] : textCache_)
        t.release();
}

void SdlText::render(const TextLabel& t, TextTex& cache, int pixelSize) {
    cache.release();
    cache = {t.revision, pixelSize, cache.face, nullptr, nullptr, 0, 0, *frame_};
    if (t.text().empty()) return;
    const int outline = sdl::outlinePixels(t, pixelSize);
    const LaidText text = layOut(*fonts_, t, cache.face, pixelSize, outline);
    const int W = text.width(), H = text.height();
    SDL_Surface* letters = W > 0 && H > 0 ? sdl::clearCanvas(W, H) : nullptr;
    if (!letters) return;
    SDL_Surface* edges = outline ? sdl::clearCanvas(W, H) : nullptr;
    text.layOn(letters, edges, t.align);
    cache.w = W;
    cache.h = H;
    // Every outline lies under every letter, so no outline covers a neighbour's letters.
    std::tie(cache.tex, cache.letters) = sdl::layerTextures(renderer_, letters, edges);
}

void SdlText::draw(const World& world, const TextLabel& t, const GameObject& obj) {
    if (t.text().empty() || t.color.a <= 0.001f) return;
    const Camera& cam = world.camera();
    int pixelSize = sdl::labelPixels(t, cam.pixelsPerUnit());
    TextTex& cache = textCache_[t.serial];
    cache.lastDrawn = *frame_;
    int face = static_cast<int>(world.letterforms);
    if (cache.revision != t.revision || cache.pixelSize != pixelSize || cache.face != face) {
        cache.face = face;
        render(t, cache, pixelSize);
    }
    if (!cache.tex) return;
    Vec3 scale = obj.worldScale();
    float w = cache.w * std::abs(scale.x), h = cache.h * std::abs(scale.y);
    Vec2 c = cam.worldToScreen(obj.worldPosition());
    const Vec2 corner = sdl::labelCorner(t, c, w, h);
    SDL_FRect dst{corner.x, corner.y, w, h};
    Uint8 r = u8(t.color.r), g = u8(t.color.g), b = u8(t.color.b), a = u8(t.color.a);
    // An outlined label's colour tints only its letters; its alpha fades all of it.
    if (cache.letters) {
        SDL_SetTextureColorMod(cache.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(cache.tex, a);
        SDL_RenderCopyExF(renderer_, cache.tex, nullptr, &dst, -obj.worldRotation(), nullptr,
                          SDL_FLIP_NONE);
    }
    SDL_Texture* tinted = cache.letters ? cache.letters : cache.tex;
    SDL_SetTextureColorMod(tinted, r, g, b);
    SDL_SetTextureAlphaMod(tinted, a);
    SDL_RenderCopyExF(renderer_, tinted, nullptr, &dst, -obj.worldRotation(), nullptr,
                      SDL_FLIP_NONE);
}

template <class Stale> void SdlText::releaseWhere(Stale stale) {
    std::erase_if(textCache_, [&](auto& e) {
        if (!stale(e.second)) return false;
        e.second.release();
        return true;
    });
}

void SdlText::releaseUnused(unsigned frame) {
    releaseWhere([&](const TextTex& t) { return t.lastDrawn < frame; });
}

void SdlText::releaseStale() {
    releaseWhere([&](const TextTex& t) { return *frame_ - t.lastDrawn >= kStaleFrames; });
}

} // namespace mt
