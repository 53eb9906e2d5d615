#include "app/WebMain.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "platform/Widgets.h"
#include "platform/web/WebSave.h"
#include "stage/StageKeeper.h"

#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace game {

namespace {

mt::Engine* running = nullptr;
std::string answer;
double lastStep = 0;

// The browser calls at the display's rate. A screen that asks for fewer frames skips calls
// rather than waiting: a wait in the browser spins, and a standing screen would burn a core.
bool dueForStep() {
    const double now = emscripten_get_now();
    const double interval = 1000.0 / std::clamp(running->world().targetFrameRate, 1, 60);
    // A little early still counts: the display's beats jitter around the interval's multiples.
    constexpr double kSlackMs = 3;
    if (now - lastStep < interval - kSlackMs) return false;
    lastStep = now;
    return true;
}

// How the browser calls the page: at the display's beat while something moves, on a timer
// when the screen stands still or moves only slowly. A timer lets the page sleep between
// steps, where the display's beat wakes it sixty times a second even for a step it skips.
struct Timing {
    int mode = EM_TIMING_RAF;
    int value = 1;
    bool operator==(const Timing&) const = default;
};
Timing timing;
// A screen unchanged for this many steps rests: it is stepped every kRestingStepMs, so a touch
// is still answered within a tenth of a second, and its first change brings the beat back.
constexpr int kStillStepsBeforeRest = 15;
constexpr int kRestingStepMs = 100;
// Screens that ask for this rate or less move only slowly (a fade, a blink).
constexpr int kSlowRate = 20;
int stillSteps = 0;

void setTiming(Timing t) {
    if (t == timing) return;
    timing = t;
    emscripten_set_main_loop_timing(t.mode, t.value);
}

void pace() {
    const int rate = std::clamp(running->world().targetFrameRate, 1, 60);
    stillSteps = running->backend().lastPresentDrew() ? 0 : stillSteps + 1;
    if (stillSteps >= kStillStepsBeforeRest)
        setTiming({EM_TIMING_SETTIMEOUT, kRestingStepMs});
    else if (rate <= kSlowRate)
        setTiming({EM_TIMING_SETTIMEOUT, 1000 / rate});
    else
        setTiming({EM_TIMING_RAF, 1});
}

void frame() {
    if (!dueForStep()) return;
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
    pace();
}

// The stage in progress as it stands this moment, the bonus's clock too, written back at once:
// a hidden or closing tab may be dropped without another frame.
void keepStage() {
    if (!running) return;
    if (auto* keeper = running->world().findObjectOfType<StageKeeper>()) keeper->keepNow();
    mt::web::flushSave();
}

// A hidden tab gets no frames: its sound holds still, and its save is written back at once.
EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        // The display's beat stops in a hidden tab, a timer would not: the game holds still.
        stillSteps = 0;
        setTiming({EM_TIMING_RAF, 1});
        Mix_Pause(-1);
        Mix_PauseMusic();
        keepStage();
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
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module._monstile_keep_stage(); });
    });
    emscripten_set_main_loop(frame, 0, 0);
}

} // namespace game

// What the page may ask the running game; each answer holds until the next question.
extern "C" {

// The page is going (reloaded, closed, left): the stage in progress is written back first.
EMSCRIPTEN_KEEPALIVE void monstile_keep_stage() {
    game::keepStage();
}

// Another tab takes the save over: this one stops playing and writes back what it holds; the
// page waits for monstile_save_pending() to fall to 0 before it lets the save go.
EMSCRIPTEN_KEEPALIVE void monstile_stand_down() {
    if (!game::running) return;
    emscripten_cancel_main_loop();
    Mix_Pause(-1);
    Mix_PauseMusic();
    mt::web::flushSave();
}

EMSCRIPTEN_KEEPALIVE const char* monstile_screen() {
    mt::Engine* e = game::running;
    game::answer = e && !e->world().loadPending() ? e->world().currentScreen() : "";
    return game::answer.c_str();
}

// What the phone's notch, corners and home bar cover, in the canvas's pixels: the screens lay
// themselves out inside the rest.
EMSCRIPTEN_KEEPALIVE void monstile_set_safe_area(float left, float top, float right, float bottom) {
    if (!game::running) return;
    mt::Camera& cam = game::running->world().camera();
    cam.safeArea = {left, top, right, bottom};
    cam.fitDesignFrame();
}

// 1 while nothing on the screen has changed for a while and the page sleeps between steps.
EMSCRIPTEN_KEEPALIVE int monstile_resting() {
    return game::stillSteps >= game::kStillStepsBeforeRest ? 1 : 0;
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

// The words of the label of that name, or "" if there is none.
EMSCRIPTEN_KEEPALIVE const char* monstile_text(const char* name) {
    game::answer.clear();
    if (!game::running) return "";
    mt::GameObject* obj = game::running->world().find(name);
    if (auto* label = obj ? obj->get<mt::TextLabel>() : nullptr) game::answer = label->text();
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
