#include "app/ScriptRunner.h"

#include "app/Autoplayer.h"
#include "app/ScriptParser.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "platform/Engine.h"
#include "platform/RichText.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "stage/PassControl.h"
#include "story/StoryData.h"
#include "story/Story_Play.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace game {

namespace {

std::string g(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// After an autoplayed swipe: the slides take 0.1 s and the spawn lands 0.1 s later.
constexpr double kMoveSeconds = 0.2;
// A monster strikes within a second of its summons; a careful player waits that long for a blow
// on its way.
constexpr int kStrikePauses = 6;
// The win page follows the town's fall by a moment; a decided stage gets this long to show it.
constexpr double kPageSeconds = 3;

// By the board's direction codes: 0 right, 1 down, 2 left, 3 up.
constexpr mt::Vec3 kSwipes[4] = {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}};

bool shown(const mt::GameObject* page) {
    return page && page->activeSelf();
}

bool decided(const PassControl& pass) {
    return pass.settled() || shown(pass.Win_page) || shown(pass.Lose_page);
}

} // namespace

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        ScriptCommand c;
        std::string error;
        // What a run printed is what it did, even when it is killed right after.
        if (parseScriptLine(line, c, error) && command(c, error)) {
            out_.flush();
            // The window was closed (or the game told to end): the run ends with it.
            if (closed_) return 0;
            continue;
        }
        out_ << "error line " << number << ": " << error << "\n";
        out_.flush();
        return 2;
    }
    out_.flush();
    return 0;
}

bool ScriptRunner::step(const std::function<void(mt::World&)>& inject) {
    if (!closed_) closed_ = !engine_.step(inject);
    return !closed_;
}

void ScriptRunner::settle() {
    while (engine_.world().loadPending() && step()) {}
    // One more frame: every behaviour of the new screen has had its first frame step.
    step();
}

void ScriptRunner::frames(int64_t n) {
    for (int64_t i = 0; i < n && step(); ++i) {}
}

void ScriptRunner::waitFor(double seconds) {
    if (engine_.headless()) {
        // Any finite float of seconds: beyond the 64-bit count it is forever anyway.
        double n = std::round(seconds * 60);
        frames(n < 9e18 ? static_cast<int64_t>(n) : INT64_MAX);
        return;
    }
    // The window's frames last as long as they really take: wait game time instead.
    mt::World& w = engine_.world();
    double until = w.timeExact() + seconds;
    while (w.timeExact() + 1e-6 < until && step()) {}
}

void ScriptRunner::pointer(bool down, float x, float y) {
    step([&](mt::World& w) {
        mt::Vec2 s = w.camera().worldToScreen({x, y, 0});
        if (down)
            w.input().pointerDown(s);
        else
            w.input().pointerUp(s);
    });
}

void ScriptRunner::swipe(mt::Vec3 dir) {
    mt::Vec3 c = engine_.world().input().keySwipeCentre.value_or(mt::Vec3{0, -0.6f, 0});
    pointer(true, c.x, c.y);
    pointer(false, c.x + dir.x, c.y + dir.y);
}

void ScriptRunner::waitForPage(const PassControl& pass) {
    mt::World& w = engine_.world();
    double until = w.timeExact() + kPageSeconds;
    while (!shown(pass.Win_page) && !shown(pass.Lose_page) && w.timeExact() + 1e-6 < until &&
           step()) {}
}

void ScriptRunner::autoplay(GameControl& board, PassControl& pass, int limit) {
    autoplayer::TownWatch town(engine_.world().findObjectOfType<tower_control>());
    int moves = 0, idle = 0; // idle: pauses of kMoveSeconds since the last swipe
    std::string why = "undecided";
    while (moves < limit && !decided(pass)) {
        if (!board.enabled) {
            why = "the board is not taking swipes";
            break;
        }
        autoplayer::Board b = autoplayer::readBoard(board);
        autoplayer::Rules rules = autoplayer::readRules(board, pass);
        // A strike on its way fells the town: a careful player waits for it rather than spend
        // steps. Otherwise it waits only for spawns on their way, the opening two above all.
        bool falling = !rules.target && town.left() <= 0;
        int dir =
            falling && idle < kStrikePauses ? -1 : autoplayer::carefulMove(b, rules, town.left());
        if (dir < 0 && idle < (falling ? kStrikePauses : 1)) {
            waitFor(kMoveSeconds);
            ++idle;
            continue;
        }
        if (dir < 0) {
            why = autoplayer::anyMoveChanges(b, rules) ? "stuck: only merges past the cap are left"
                                                       : "stuck: no move changes the board";
            break;
        }
        autoplayer::Board after = b;
        town.sent(autoplayer::play(after, dir, rules).damage + rules.atk[0]);
        swipe(kSwipes[dir]);
        ++moves;
        idle = 0;
        waitFor(kMoveSeconds);
    }
    if (decided(pass)) {
        waitForPage(pass);
        // Only a defeat shows the loss page; a victory may still be on its way to its page.
        why = shown(pass.Lose_page) ? "lost" : "won";
    }
    out_ << "autoplay: " << moves << (moves == 1 ? " move, " : " moves, ") << why << "\n";
}

bool ScriptRunner::command(const ScriptCommand& c, std::string& error) {
    const std::string& cmd = c.name;
    const std::vector<std::string>& args = c.args;
    mt::World& w = engine_.world();

    if (cmd.empty()) return true;
    if (cmd == "screen") {
        w.loadScreen(args[0]);
        settle();
        return true;
    }
    if (cmd == "frames") {
        frames(c.count);
        return true;
    }
    if (cmd == "wait") {
        waitFor(c.number);
        return true;
    }
    if (cmd == "down" || cmd == "up") {
        pointer(cmd == "down", c.x, c.y);
        return true;
    }
    if (cmd == "swipe") {
        swipe(c.direction);
        return true;
    }
    if (cmd == "click") {
        mt::GameObject* obj = w.find(args[0]);
        mt::Button* b = obj && obj->activeInHierarchy() ? obj->get<mt::Button>() : nullptr;
        if (!b) {
            out_ << "missing " << args[0] << "\n";
            return true;
        }
        if (!b->interactable) {
            out_ << "locked " << args[0] << "\n";
            return true;
        }
        mt::Vec3 p = obj->worldPosition();
        pointer(true, p.x, p.y);
        pointer(false, p.x, p.y);
        return true;
    }
    if (cmd == "tiles" || cmd == "board" || cmd == "autoplay") {
        auto* board = w.findObjectOfType<GameControl>();
        if (!board) {
            error = "this screen has no board";
            return false;
        }
        if (cmd == "autoplay") {
            // The player goes by the stage's goal, which its judge holds.
            auto* pass = w.findObjectOfType<PassControl>();
            if (!pass) {
                error = "this screen has no stage judge";
                return false;
            }
            autoplay(*board, *pass, static_cast<int>(c.count));
            return true;
        }
        if (cmd == "board") {
            for (int i = 0; i < 16; ++i)
                out_ << (i ? " " : "") << board->Number_arr[i]->Num;
            out_ << "\n";
            return true;
        }
        for (int i = 0; i < 16; ++i)
            board->Number_arr[i]->SetNum(c.tiles[static_cast<size_t>(i)]);
        for (int i = 0; i < 16; ++i)
            board->NumberDisplay_arr[i]->ShowNum();
        return true;
    }
    if (cmd == "set") {
        w.store().setInt(args[0], c.value);
        return true;
    }
    if (cmd == "setf") {
        w.store().setFloat(args[0], c.number);
        return true;
    }
    if (cmd == "get") {
        out_ << args[0] << "=" << w.store().getInt(args[0]) << "\n";
        return true;
    }
    if (cmd == "getf") {
        out_ << args[0] << "=" << g(w.store().getFloat(args[0])) << "\n";
        return true;
    }
    if (cmd == "find") {
        mt::GameObject* obj = w.find(args[0]);
        if (!obj) {
            out_ << "missing " << args[0] << "\n";
            return true;
        }
        mt::Vec3 p = obj->worldPosition();
        out_ << args[0] << " active=" << (obj->activeInHierarchy() ? 1 : 0) << " x=" << g(p.x)
             << " y=" << g(p.y);
        if (auto* label = obj->get<mt::TextLabel>()) out_ << " text=\"" << label->text() << "\"";
        out_ << "\n";
        return true;
    }
    if (cmd == "log") {
        for (auto& l : engine_.log().takeNew())
            out_ << l << "\n";
        return true;
    }
    if (cmd == "sounds") {
        if (auto* audio = engine_.headlessAudio()) {
            // The record keeps the latest few thousand; older ones are counted, not listed.
            if (size_t dropped = audio->droppedEffects())
                out_ << "… " << dropped << " older effect" << (dropped == 1 ? "" : "s")
                     << " dropped\n";
            for (auto& p : audio->takeEffects()) {
                out_ << p.name << " " << g(p.volume);
                if (p.pitch != 1) out_ << " pitch " << g(p.pitch);
                out_ << "\n";
            }
        }
        return true;
    }
    if (cmd == "music") {
        auto* audio = engine_.headlessAudio();
        out_ << (audio && !audio->music().empty() ? audio->music() : "-") << "\n";
        return true;
    }
    if (cmd == "screenshot") {
        auto* sdl = dynamic_cast<mt::SdlBackend*>(&engine_.backend());
        if (!sdl) {
            error = "screenshots need the window (run without --headless)";
            return false;
        }
        sdl->requestScreenshot(args[0]);
        step();
        return true;
    }
    if (cmd == "key") {
        mt::Key k = c.key;
        step([k](mt::World& world) { world.input().keyDown(k); });
        return true;
    }
    if (cmd == "read") {
        auto* play = w.findObjectOfType<Story_Play>();
        if (!play) {
            error = "this screen tells no story";
            return false;
        }
        read(*play, static_cast<int>(c.count));
        return true;
    }
    if (cmd == "current") {
        out_ << w.currentScreen() << "\n";
        return true;
    }
    // The parser knows every command; one it passed but this does not run is a slip here.
    error = "unknown command '" + cmd + "'";
    return false;
}

void ScriptRunner::read(Story_Play& play, int limit) {
    mt::World& w = engine_.world();
    // The opening fade takes no taps; a reader waits for the first line.
    for (int i = 0; i < 4 * 60 && !play.begun() && !play.leaving(); ++i)
        frames(1);
    int taps = 0, lines = 1, last = play.index;
    while (taps < limit && !play.leaving() && !shown(play.Choose)) {
        // On the picture: never on the skip control or a choice.
        pointer(true, 0, 1.45f);
        pointer(false, 0, 1.45f);
        ++taps;
        if (play.index != last) ++lines, last = play.index;
    }
    out_ << "read: " << lines << (lines == 1 ? " line" : " lines");
    if (shown(play.Choose)) {
        const auto& said = play.cur_Chapter->StoryData_List[static_cast<size_t>(play.index)];
        out_ << ", choice \"" << mt::stripRichText(said.Story_info) << "\"\n";
        return;
    }
    if (!play.leaving()) {
        out_ << ", unfinished\n";
        return;
    }
    out_ << ", end\n";
    // The closing wait and fade, then the next screen: what the next command finds.
    const std::string here = w.currentScreen();
    for (int i = 0; i < 6 * 60 && w.currentScreen() == here; ++i)
        frames(1);
    settle();
}

} // namespace game
