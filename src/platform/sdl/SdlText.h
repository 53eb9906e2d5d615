// Labels drawn from a texture of their whole text: rich-text runs rendered in the label's
// letterform, wrapped at words or single CJK characters, outlined; kept while the label is
// drawn and made again when it changes.
#pragma once

#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace mt {

class GameObject;
class SdlFonts;
class TextLabel;
class World;

class SdlText {
  public:
    // A label not drawn for this many frames (ten seconds) gives its textures back.
    static constexpr unsigned kStaleFrames = 600;

    // `frame` is the number of the frame being drawn, which the backend counts.
    SdlText(SDL_Renderer* renderer, SdlFonts& fonts, const unsigned& frame)
        : renderer_(renderer), fonts_(&fonts), frame_(&frame) {}
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    void draw(const World& world, const TextLabel& t, const GameObject& obj);
    // Gives back the textures of every label not drawn since `frame`.
    void releaseUnused(unsigned frame);
    // Gives back the textures of every label not drawn for kStaleFrames.
    void releaseStale();

  private:
    struct TextTex {
        unsigned revision = ~0u;
        int pixelSize = 0;
        // Which letterform drew it.
        int face = 0;
        // The whole text; for an outlined one, the outline with black letters, and the letters
        // alone apart, added on top in the label's colour.
        SDL_Texture* tex = nullptr;
        SDL_Texture* letters = nullptr;
        int w = 0, h = 0;
        unsigned lastDrawn = 0;
        // Destroys the textures; the entry is then dropped or rebuilt.
        void release() const;
    };
    void render(const TextLabel& t, TextTex& cache, int pixelSize);
    // Drops the labels `stale` says, with their textures.
    template <class Stale> void releaseWhere(Stale stale);

    SDL_Renderer* renderer_;
    SdlFonts* fonts_;
    const unsigned* frame_;
    std::unordered_map<unsigned long long, TextTex> textCache_;
};

} // namespace mt
