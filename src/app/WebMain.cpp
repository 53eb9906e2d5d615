#include "app/WebMain.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/Widgets.h"
#include "platform/web/WebSave.h"

#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <string>

namespace game {

namespace {

mt::Engine* running = nullptr;
std::string answer;

void frame() {
    try {
        if (!running->step()) emscripten_cancel_main_loop();
    } catch (const std::exception& e) {
        // A fault the native game would stop on: the page says so instead of freezing silently.
        std::fprintf(stderr, "monstile: %s\n", e.what());
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.onGameStopped) Module.onGameStopped(UTF8ToString($0));
            },
            e.what());
    }
    mt::web::flushSave();
}

// A hidden tab gets no frames: its sound holds still, and its save is written back at once.
EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        Mix_Pause(-1);
        Mix_PauseMusic();
        mt::web::flushSave();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
    return EM_FALSE;
}

} // namespace

void playInBrowser(std::unique_ptr<mt::Engine> engine) {
    running = engine.release();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility);
    emscripten_set_main_loop(frame, 0, 0);
}

} // namespace game

// What the page may ask the running game; each answer holds until the next question.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* monstile_screen() {
    mt::Engine* e = game::running;
    game::answer = e && !e->world().loadPending() ? e->world().currentScreen() : "";
    return game::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE unsigned monstile_frames() {
    return game::running ? game::running->world().frameCount() : 0;
}

// "active x y" for the object of that name, its position in the canvas's pixels; "" if none.
EMSCRIPTEN_KEEPALIVE const char* monstile_find(const char* name) {
    game::answer.clear();
    if (!game::running) return "";
    mt::World& w = game::running->world();
    mt::GameObject* obj = w.find(name);
    if (!obj) return "";
    mt::Vec2 s = w.camera().worldToScreen(obj->worldPosition());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %.1f %.1f", obj->activeInHierarchy() ? 1 : 0, s.x, s.y);
    game::answer = buf;
    return game::answer.c_str();
}

// The sixteen cells of the board in reading order, or "" on a screen without one.
EMSCRIPTEN_KEEPALIVE const char* monstile_board() {
    game::answer.clear();
    if (!game::running) return "";
    auto* board = game::running->world().findObjectOfType<game::GameControl>();
    if (!board) return "";
    for (int i = 0; i < 16; ++i)
        game::answer += (i ? " " : "") + std::to_string(board->Number_arr[i]->Num);
    return game::answer.c_str();
}

// "x y ppu": where a swipe on the board starts, in the canvas's pixels, and the pixels in a world
// unit; "" on a screen without a board.
EMSCRIPTEN_KEEPALIVE const char* monstile_swipe_centre() {
    game::answer.clear();
    if (!game::running || !game::running->world().findObjectOfType<game::GameControl>()) return "";
    mt::World& w = game::running->world();
    mt::Vec3 c = w.input().keySwipeCentre.value_or(mt::Vec3{0, -0.6f, 0});
    mt::Vec2 s = w.camera().worldToScreen(c);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f %.1f %.2f", s.x, s.y, w.camera().pixelsPerUnit());
    game::answer = buf;
    return game::answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int monstile_get(const char* key) {
    return game::running ? game::running->store().getInt(key) : 0;
}

EMSCRIPTEN_KEEPALIVE int monstile_save_pending() {
    return mt::web::savePending() ? 1 : 0;
}

} // extern "C"
