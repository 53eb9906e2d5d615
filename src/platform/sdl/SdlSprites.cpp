#include "platform/sdl/SdlSprites.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Widgets.h"
#include "platform/sdl/SdlDrawing.h"

#include <SDL.h>
#include <SDL_image.h>

namespace mt {

using sdl::u8;

namespace {

// Whether no pixel of `s` lets anything through. A solid picture rastered at a shape a little
// off its own keeps its proportions and leaves its last row or column only part covered: that
// row or column is the picture's own edge, and is made solid too, so the picture counts as
// opaque and shows no seam where it meets the edge of the view.
bool fullyOpaque(SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    if (s->format->BytesPerPixel != 4 || s->w < 2 || s->h < 2 || SDL_LockSurface(s) != 0)
        return false;
    const Uint32 amask = s->format->Amask;
    auto pixel = [s](int x, int y) { return sdl::row(s, y) + x; };
    bool opaque = true, edged = false;
    for (int y = 0; y < s->h && opaque; ++y)
        for (int x = 0; x < s->w && opaque; ++x) {
            if ((*pixel(x, y) & amask) == amask) continue;
            opaque = x == s->w - 1 || y == s->h - 1;
            edged = true;
        }
    if (opaque && edged) {
        for (int y = 0; y < s->h; ++y)
            *pixel(s->w - 1, y) |= amask;
        for (int x = 0; x < s->w; ++x)
            *pixel(x, s->h - 1) |= amask;
    }
    SDL_UnlockSurface(s);
    return opaque;
}

} // namespace

SdlSprites::~SdlSprites() {
    for (auto& [k, t] : pictures_)
        SDL_DestroyTexture(t);
}

SDL_Texture* SdlSprites::pictureTexture(const Picture* p, int w, int h) {
    auto key = std::make_tuple(p, w, h);
    if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    SDL_Surface* surf = nullptr;
    if (p->svg) {
        surf = rasters_.get(p->file, w, h);
        if (!surf) {
            const Uint64 start = SDL_GetPerformanceCounter();
            SDL_RWops* rw = SDL_RWFromFile(p->file.c_str(), "rb");
            if (rw) surf = IMG_LoadSizedSVG_RW(rw, w, h);
            if (rw) SDL_RWclose(rw);
            // Kept for the next run when reading it back saves time: a large or intricate one.
            const double ms = double(SDL_GetPerformanceCounter() - start) * 1000 /
                              double(SDL_GetPerformanceFrequency());
            if (surf && ms >= kCacheRasterMs) rasters_.put(p->file, surf);
        }
    } else {
        surf = IMG_Load(p->file.c_str());
    }
    SDL_Texture* tex = nullptr;
    if (surf) {
        bool opaque = fullyOpaque(surf);
        tex = SDL_CreateTextureFromSurface(renderer_, surf);
        if (tex && opaque) opaque_.insert(tex);
        SDL_FreeSurface(surf);
    } else {
        log_->write("cannot draw picture " + p->name + ": " + IMG_GetError());
    }
    pictures_[key] = tex;
    return tex;
}

SdlSprites::SpriteTex& SdlSprites::spriteTexture(const Sprite& s, float ppu) {
    // Raster at the drawn size without the object's scale, so scale tweens do not re-raster.
    const Vec2 size = s.size();
    int tw = std::max(1, static_cast<int>(std::ceil(size.x * ppu)));
    int th = std::max(1, static_cast<int>(std::ceil(size.y * ppu)));
    SpriteTex& cache = spriteCache_[s.serial];
    if (cache.picture != s.picture() || cache.w != tw || cache.h != th) {
        cache = {s.picture(), tw, th, pictureTexture(s.picture(), tw, th)};
    }
    cache.lastDrawn = *frame_;
    return cache;
}

void SdlSprites::prepareCovered(const Camera& cam, const sdl::DrawOrder& order, size_t covered) {
    const float ppu = cam.pixelsPerUnit();
    for (size_t i = 0; i < covered; ++i) {
        Renderable* r = order[i].renderable;
        if (r->kind != Renderable::Kind::Sprite) continue;
        auto* s = static_cast<Sprite*>(r);
        if (s->enabled && s->picture() && s->size().x * ppu >= 0.5f && s->size().y * ppu >= 0.5f)
            spriteTexture(*s, ppu);
    }
}

void SdlSprites::draw(const Camera& cam, const Sprite& s, const GameObject& obj) {
    float ppu = cam.pixelsPerUnit();
    Vec2 size = s.size();
    Vec3 scale = obj.worldScale();
    float wpx = size.x * std::abs(scale.x) * ppu, hpx = size.y * std::abs(scale.y) * ppu;
    if (wpx < 0.5f || hpx < 0.5f || s.color.a <= 0.001f) return;
    Vec2 c = cam.worldToScreen(obj.worldPosition());
    SDL_FRect dst{c.x - wpx / 2, c.y - hpx / 2, wpx, hpx};
    // Wholly off screen (however it is turned): nothing to draw.
    float reach = std::hypot(wpx, hpx) / 2;
    if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > cam.screenSize.x ||
        c.y - reach > cam.screenSize.y)
        return;
    float dim = s.dimmed ? 0.5f : 1.0f;
    if (!s.picture()) {
        SDL_SetRenderDrawColor(renderer_, u8(s.color.r * dim), u8(s.color.g * dim),
                               u8(s.color.b * dim), u8(s.color.a));
        dst.w *= std::clamp(s.fillAmount, 0.0f, 1.0f);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    SpriteTex& cache = spriteTexture(s, ppu);
    if (!cache.tex) return;
    SDL_SetTextureColorMod(cache.tex, u8(s.color.r * dim), u8(s.color.g * dim),
                           u8(s.color.b * dim));
    SDL_SetTextureAlphaMod(cache.tex, u8(s.color.a));
    bool solid = s.color.a >= 0.999f && opaque_.count(cache.tex) != 0;
    SDL_SetTextureBlendMode(cache.tex, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    float fill = std::clamp(s.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    int qw = 0, qh = 0;
    SDL_QueryTexture(cache.tex, nullptr, nullptr, &qw, &qh);
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(qw * fill))), qh};
    dst.w *= fill;
    int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    // Shown pixel for pixel (a background, a still picture): placed on whole pixels and read
    // without filtering, which a software rasteriser does several times faster, to the same look.
    const float rotation = obj.worldRotation();
    const bool exact =
        rotation == 0 && std::abs(wpx - float(qw)) < 0.5f && std::abs(hpx - float(qh)) < 0.5f;
    if (exact) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        dst.w = float(src.w);
        dst.h = float(qh);
    }
    SDL_SetTextureScaleMode(cache.tex, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopyExF(renderer_, cache.tex, &src, &dst, -rotation, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

size_t SdlSprites::covering(const Camera& cam, const sdl::DrawOrder& order) const {
    const float ppu = cam.pixelsPerUnit();
    for (size_t i = order.size(); i-- > 0;) {
        Renderable* r = order[i].renderable;
        if (r->kind != Renderable::Kind::Sprite || r->clipped) continue;
        auto* s = static_cast<Sprite*>(r);
        const GameObject& obj = *order[i].object;
        if (!s->enabled || s->color.a < 0.999f || s->fillAmount < 1 || obj.worldRotation() != 0)
            continue;
        // A fill of one solid colour covers as an opaque picture does.
        if (s->picture()) {
            auto it = spriteCache_.find(s->serial);
            if (it == spriteCache_.end() || it->second.picture != s->picture() || !it->second.tex ||
                !opaque_.count(it->second.tex))
                continue;
        }
        Vec2 size = s->size();
        Vec3 scale = obj.worldScale();
        float w = size.x * std::abs(scale.x) * ppu, h = size.y * std::abs(scale.y) * ppu;
        Vec2 c = cam.worldToScreen(obj.worldPosition());
        if (c.x - w / 2 <= 0 && c.y - h / 2 <= 0 && c.x + w / 2 >= cam.screenSize.x &&
            c.y + h / 2 >= cam.screenSize.y)
            return i + 1;
    }
    return 0;
}

void SdlSprites::releaseUnused(unsigned frame) {
    std::set<const SDL_Texture*> used;
    std::erase_if(spriteCache_, [&](auto& e) {
        if (e.second.lastDrawn >= frame) {
            used.insert(e.second.tex);
            return false;
        }
        return true;
    });
    std::erase_if(pictures_, [&](auto& e) {
        if (!e.second || used.count(e.second)) return false;
        // The set of opaque textures must not name a texture that is gone: a new one may take
        // its address.
        opaque_.erase(e.second);
        SDL_DestroyTexture(e.second);
        return true;
    });
}

} // namespace mt
