// The game's two letterforms (traditional and simplified Chinese), found through fontconfig:
// each font file mapped once, with two faces of it sized as each label asks, letters and
// outlines.
#pragma once

#include <cstddef>
#include <string>

struct _TTF_Font;

namespace mt {

class SdlFonts {
  public:
    // Throws std::runtime_error when no CJK font can be had.
    SdlFonts();
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // The face of `letterform` (a Letterforms) at `pixelSize`, with an outline `outline` pixels
    // wide (0 for the letters), or null when it cannot be had.
    _TTF_Font* font(int letterform, int pixelSize, int outline);

  private:
    struct Face {
        _TTF_Font* font = nullptr;
        int size = 0, outline = 0;
    };
    struct FontFile {
        std::string file;
        int index = 0;
        const void* data = nullptr;
        size_t bytes = 0;
        Face faces[2];
    };
    static void mapFont(FontFile& f);
    FontFile letterforms_[2];
};

} // namespace mt
