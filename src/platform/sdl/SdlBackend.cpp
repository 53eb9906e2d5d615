#include "platform/sdl/SdlBackend.h"

#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace mt {

SdlBackend::SdlBackend(const std::string& audioRoot, Log& log, int width, int height)
    : log_(&log), window_(log, width, height), audio_(audioRoot, log) {
    lastCounter_ = SDL_GetPerformanceCounter();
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

void SdlBackend::present(World& world) {
    scene_.gather(world);
    drew_ = scene_.mustDraw(world.camera(), window_.takeDamage());
    if (!drew_) return;
    // What lies under an opaque picture that fills the whole view is never seen: drawing starts
    // with the topmost such picture, and it stands in for the clear.
    const size_t cover = sprites_.covering(world.camera(), scene_.order());
    // Pictures under the cover (a splash's black, a full-screen panel) are made from the
    // screen's second frame on, so its first is shown at once, and kept: they are ready when
    // the cover lifts.
    if (cover > 1 && world.screenChanges() == screenSeen_)
        sprites_.prepareCovered(world.camera(), scene_.order(), cover - 1);
    if (cover == 0) {
        SDL_SetRenderDrawColor(window_.renderer(), 24, 20, 38, 255);
        SDL_RenderClear(window_.renderer());
    }
    draw(world, cover == 0 ? 0 : cover - 1);
    scene_.saveScreenshot(window_.renderer(), *log_);
    window_.present();
    releaseAfterScreenChange(world);
    if (++frame_ % SdlText::kStaleFrames == 0) text_.releaseStale();
}

void SdlBackend::draw(const World& world, size_t first) {
    const sdl::DrawOrder& order = scene_.order();
    const Camera& cam = world.camera();
    for (size_t i = first; i < order.size(); ++i) {
        const sdl::Drawn& d = order[i];
        const Renderable* r = d.renderable;
        if (r->kind == Renderable::Kind::Text && !r->clipped) {
            auto* t = static_cast<const TextLabel*>(r);
            if (t->numeric && t->enabled && numbers_.draw(world, *t, *d.object)) continue;
        }
        numbers_.flush();
        if (r->clipped) {
            Vec2 a = cam.worldToScreen({r->clipMin.x, r->clipMax.y, 0});
            Vec2 b = cam.worldToScreen({r->clipMax.x, r->clipMin.y, 0});
            SDL_Rect clip{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
            SDL_RenderSetClipRect(window_.renderer(), &clip);
        }
        if (r->kind == Renderable::Kind::Sprite) {
            auto* s = static_cast<const Sprite*>(r);
            if (s->enabled) sprites_.draw(cam, *s, *d.object);
        } else {
            auto* t = static_cast<const TextLabel*>(r);
            if (t->enabled) text_.draw(world, *t, *d.object);
        }
        if (r->clipped) SDL_RenderSetClipRect(window_.renderer(), nullptr);
    }
    numbers_.flush();
}

void SdlBackend::releaseAfterScreenChange(const World& world) {
    if (world.screenChanges() != screenSeen_) {
        screenSeen_ = world.screenChanges();
        changeFrame_ = frame_;
        releasePending_ = true;
    }
    if (!releasePending_ || frame_ - changeFrame_ < kSettleFrames) return;
    releasePending_ = false;
    // What the new screen has drawn since it opened stays; every other picture and label goes,
    // and is made again if it is shown later.
    sprites_.releaseUnused(changeFrame_);
    text_.releaseUnused(changeFrame_);
#ifdef __GLIBC__
    // The freed pictures leave whole free pages inside the heap, which the allocator keeps;
    // they go back to the system here, where a moment's work is not seen.
    malloc_trim(0);
#endif
}

} // namespace mt
