#include "platform/sdl/SdlFonts.h"

#include "platform/World.h"
#include "platform/sdl/FontFinder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mt {

SdlFonts::SdlFonts() {
    const std::string memo = defaultFontMemo();
    FontFile& traditional = letterforms_[static_cast<int>(Letterforms::Traditional)];
    auto tc = findFont("Noto Sans CJK TC:style=Bold", memo);
    if (!tc)
        throw std::runtime_error("no CJK font found through fontconfig: install fonts-noto-cjk "
                                 "(scripts/setup.sh does)");
    traditional.file = tc->file;
    traditional.index = tc->index;
    FontFile& simplified = letterforms_[static_cast<int>(Letterforms::Simplified)];
    auto sc = findFont("Noto Sans CJK SC:style=Bold", memo);
    simplified.file = sc ? sc->file : tc->file;
    simplified.index = sc ? sc->index : tc->index;
    if (TTF_Init() != 0) throw std::runtime_error(std::string("font engine: ") + TTF_GetError());
    for (FontFile& f : letterforms_)
        mapFont(f);
}

SdlFonts::~SdlFonts() {
    for (FontFile& file : letterforms_) {
        for (Face& f : file.faces)
            if (f.font) TTF_CloseFont(f.font);
        if (file.data) munmap(const_cast<void*>(file.data), file.bytes);
    }
    TTF_Quit();
}

void SdlFonts::mapFont(FontFile& f) {
    // Mapped, not read: only the parts of the face that are drawn are ever loaded.
    int fd = ::open(f.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT32_MAX) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            f.data = p;
            f.bytes = size_t(st.st_size);
        }
    }
    ::close(fd);
}

_TTF_Font* SdlFonts::font(int letterform, int pixelSize, int outline) {
    // Two faces of each letterform, sized as each label asks: one for letters, one for
    // outlines. A face of this font holds megabytes; one for every size and outline ever drawn
    // grew without end.
    FontFile& file = letterforms_[letterform];
    Face& face = file.faces[outline > 0 ? 1 : 0];
    if (!face.font) {
        // Opened from the one mapped copy of the file: no second read of it.
        face.font = file.data ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(file.data, int(file.bytes)),
                                                    1, pixelSize, file.index)
                              : TTF_OpenFontIndex(file.file.c_str(), pixelSize, file.index);
        if (!face.font) return nullptr;
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        face.size = pixelSize;
    }
    if (face.size != pixelSize && TTF_SetFontSize(face.font, pixelSize) == 0) face.size = pixelSize;
    if (face.outline != outline) {
        TTF_SetFontOutline(face.font, outline);
        face.outline = outline;
    }
    return face.size == pixelSize ? face.font : nullptr;
}

} // namespace mt
