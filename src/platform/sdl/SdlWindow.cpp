/*
 * Opens SDL's video, one window and its renderer, and closes them again in reverse. The sizes are
 * asked of SDL at each call rather than kept, so they follow a resize or full screen. A frame ends
 * in present, which also loads an icon that setIcon left waiting.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace mt {

SdlWindow::SdlWindow(Log& log, int width, int height) : log_(&log) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    // Linear filtering for scaled textures; SDL reads this hint when a texture is created, so it
    // is set before there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Without these two hints SDL makes touch events from the mouse and mouse events from touches,
    // and one press could arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window_ = SDL_CreateWindow("魔物方塊 Monstile", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

Vec2 SdlWindow::pixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::pixelsPerPoint() const {
    const Vec2 px = pixels();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window 1280 points wide with 2560 pixels of output gives 2 across.
    return {ww > 0 ? px.x / float(ww) : 1, wh > 0 ? px.y / float(wh) : 1};
}

void SdlWindow::toggleFullScreen() {
    // The state is read from SDL's own flags, so there is no separate copy to keep in step.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::setIcon(const std::string& file) {
    // Rastered after the first frame is on screen: the window shows the game sooner.
    iconFile_ = file;
}

void SdlWindow::present() {
    SDL_RenderPresent(renderer_);
    if (!iconFile_.empty()) applyIcon();
}

bool SdlWindow::takeDamage() {
    const bool damaged = damaged_;
    damaged_ = false;
    return damaged;
}

void SdlWindow::applyIcon() {
    const std::string file = std::move(iconFile_);
    // A moved-from string may still hold text; emptied, it stops present from loading the icon
    // again each frame, even when the load fails.
    iconFile_.clear();
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        log_->write("no window icon " + file + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

} // namespace mt
