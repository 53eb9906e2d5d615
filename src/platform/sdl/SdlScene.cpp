/*
 * Decides what a frame holds and whether it needs drawing at all. gather must run first, because
 * mustDraw hashes the order it builds and compares the result with the hash of the last frame let
 * through. A requested screenshot forces a draw, and saveScreenshot then reads the pixels back
 * from the renderer and clears the request.
 */
#include "platform/sdl/SdlScene.h"

#include "platform/GameObject.h"
#include "platform/Hash.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <SDL_image.h>

#include <algorithm>

namespace mt {

namespace {

bool writeScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    // The match is case sensitive and needs a name before the ending: "a.png" is saved as PNG,
    // "a.PNG" as BMP.
    if (ok)
        ok = (path.size() > 4 && path.substr(path.size() - 4) == ".png")
                 ? IMG_SavePNG(s, path.c_str()) == 0
                 : SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace

void SdlScene::gather(const World& world) {
    order_.clear();
    const auto& list = world.drawList();
    for (size_t i = 0; i < list.size(); ++i) {
        auto [r, obj] = list[i];
        if (!obj->activeInHierarchy()) continue;
        // The order fills the high half and the list index the low, so equal orders keep their
        // place in the list. It is added so that negative orders work: order -1 at index 3 gives
        // -4294967293, below every key of order 0. No two keys are equal, so the unstable sort
        // cannot shuffle them.
        long long key = (static_cast<long long>(r->order) << 32) + static_cast<long long>(i);
        order_.push_back({key, r, obj});
    }
    std::sort(order_.begin(), order_.end(),
              [](const sdl::Drawn& a, const sdl::Drawn& b) { return a.key < b.key; });
}

bool SdlScene::mustDraw(const Camera& cam, bool redraw) {
    // Nothing moved, changed or was asked for: the frame on screen is still right.
    const uint64_t scene = hash(cam);
    if (!redraw && screenshot_.empty() && scene == shown_) return false;
    // Stored before anything is drawn, so a caller told true has to draw: the same scene is
    // refused next time.
    shown_ = scene;
    return true;
}

void SdlScene::saveScreenshot(SDL_Renderer* renderer, Log& log) {
    if (screenshot_.empty()) return;
    if (!writeScreenshot(renderer, screenshot_))
        log.write("cannot write screenshot " + screenshot_);
    // Cleared after a failure too, or the pending path would force every later frame to be drawn.
    screenshot_.clear();
}

// Chains the raw bytes of each value through FNV-1a. A change that touches none of the mixed
// values counts as no change, so a newly drawn property has to be mixed in here as well.
uint64_t SdlScene::hash(const Camera& cam) const {
    uint64_t h = kFnvStart;
    auto mix = [&h](const void* p, size_t n) { h = fnv1a(p, n, h); };
    mix(&cam.orthographicSize, sizeof cam.orthographicSize);
    mix(&cam.screenSize, sizeof cam.screenSize);
    for (const sdl::Drawn& d : order_) {
        const Renderable* r = d.renderable;
        Vec3 p = d.object->worldPosition(), s = d.object->worldScale();
        mix(&d.key, sizeof d.key);
        mix(&r->serial, sizeof r->serial);
        mix(&r->revision, sizeof r->revision);
        mix(&p, sizeof p);
        mix(&s, sizeof s);
        if (r->kind == Renderable::Kind::Sprite) {
            auto* sp = static_cast<const Sprite*>(r);
            const Picture* pic = sp->picture();
            Vec2 size = sp->size();
            // The pointer is mixed, not the pixels it leads to.
            mix(&pic, sizeof pic);
            mix(&size, sizeof size);
            mix(&sp->color, sizeof sp->color);
            mix(&sp->fillAmount, sizeof sp->fillAmount);
            bool flags[2] = {sp->dimmed, sp->enabled};
            mix(flags, sizeof flags);
        } else {
            // Whatever is not a Sprite is cast to TextLabel, so a further kind would need its own
            // branch.
            auto* t = static_cast<const TextLabel*>(r);
            mix(&t->color, sizeof t->color);
            mix(&t->enabled, sizeof t->enabled);
        }
    }
    return h;
}

} // namespace mt
