#include "app/ScriptRunner.h"

#include "app/Autoplayer.h"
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
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace game {

namespace {

std::string g(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool toInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool toFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool toInt32(const std::string& s, int& out) {
    long long v;
    if (!toInt(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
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
    return pass.Decided || shown(pass.Win_page) || shown(pass.Lose_page);
}

} // namespace

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::string error;
        // What a run printed is what it did, even when it is killed right after.
        if (command(line, error)) {
            out_.flush();
            continue;
        }
        out_ << "error line " << number << ": " << error << "\n";
        out_.flush();
        return 2;
    }
    out_.flush();
    return 0;
}

void ScriptRunner::settle() {
    while (engine_.world().loadPending())
        engine_.step();
    // One more frame: every behaviour of the new screen has had its first frame step.
    engine_.step();
}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.step();
}

void ScriptRunner::waitFor(double seconds) {
    if (engine_.headless()) {
        frames(static_cast<int>(std::lround(seconds * 60)));
        return;
    }
    // The window's frames last as long as they really take: wait game time instead.
    mt::World& w = engine_.world();
    double until = w.timeExact() + seconds;
    while (w.timeExact() + 1e-6 < until)
        engine_.step();
}

void ScriptRunner::pointer(bool down, float x, float y) {
    engine_.step([&](mt::World& w) {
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
    while (!shown(pass.Win_page) && !shown(pass.Lose_page) && w.timeExact() + 1e-6 < until)
        engine_.step();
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

bool ScriptRunner::command(const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    size_t args = words.size() - 1;
    mt::World& w = engine_.world();
    auto need = [&](size_t n) {
        if (args == n) return true;
        error = cmd + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };

    if (cmd == "screen") {
        if (!need(1)) return false;
        w.loadScreen(words[1]);
        settle();
        return true;
    }
    if (cmd == "frames" || cmd == "wait") {
        if (!need(1)) return false;
        float amount;
        if (!toFloat(words[1], amount) || amount < 0) {
            error = "bad " + std::string(cmd == "frames" ? "frame count" : "time") + " '" +
                    words[1] + "'";
            return false;
        }
        if (cmd == "wait")
            waitFor(amount);
        else
            frames(static_cast<int>(std::lround(amount)));
        return true;
    }
    if (cmd == "down" || cmd == "up") {
        if (!need(2)) return false;
        float x, y;
        if (!toFloat(words[1], x) || !toFloat(words[2], y)) {
            error = "bad position";
            return false;
        }
        pointer(cmd == "down", x, y);
        return true;
    }
    if (cmd == "swipe") {
        if (!need(1)) return false;
        mt::Vec3 d = words[1] == "left"    ? mt::Vec3{-1, 0, 0}
                     : words[1] == "right" ? mt::Vec3{1, 0, 0}
                     : words[1] == "up"    ? mt::Vec3{0, 1, 0}
                     : words[1] == "down"  ? mt::Vec3{0, -1, 0}
                                           : mt::Vec3{0, 0, 9};
        if (d.z != 0) {
            error = "bad direction '" + words[1] + "'";
            return false;
        }
        swipe(d);
        return true;
    }
    if (cmd == "click") {
        if (!need(1)) return false;
        mt::GameObject* obj = w.find(words[1]);
        mt::Button* b = obj && obj->activeInHierarchy() ? obj->get<mt::Button>() : nullptr;
        if (!b) {
            out_ << "missing " << words[1] << "\n";
            return true;
        }
        if (!b->interactable) {
            out_ << "locked " << words[1] << "\n";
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
            if (!need(1)) return false;
            // The player goes by the stage's goal, which its judge holds.
            auto* pass = w.findObjectOfType<PassControl>();
            if (!pass) {
                error = "this screen has no stage judge";
                return false;
            }
            int limit;
            if (!toInt32(words[1], limit) || limit <= 0) {
                error = "bad move count '" + words[1] + "'";
                return false;
            }
            autoplay(*board, *pass, limit);
            return true;
        }
        if (cmd == "board") {
            if (!need(0)) return false;
            for (int i = 0; i < 16; ++i)
                out_ << (i ? " " : "") << board->Number_arr[i]->Num;
            out_ << "\n";
            return true;
        }
        if (!need(16)) return false;
        int values[16];
        for (int i = 0; i < 16; ++i)
            if (!toInt32(words[i + 1], values[i])) {
                error = "bad tile value '" + words[i + 1] + "'";
                return false;
            }
        for (int i = 0; i < 16; ++i)
            board->Number_arr[i]->SetNum(values[i]);
        for (int i = 0; i < 16; ++i)
            board->NumberDisplay_arr[i]->ShowNum();
        return true;
    }
    if (cmd == "set" || cmd == "setf") {
        if (!need(2)) return false;
        if (cmd == "set") {
            int v;
            if (!toInt32(words[2], v)) {
                error = "bad integer '" + words[2] + "'";
                return false;
            }
            w.store().setInt(words[1], v);
        } else {
            float v;
            if (!toFloat(words[2], v)) {
                error = "bad number '" + words[2] + "'";
                return false;
            }
            w.store().setFloat(words[1], v);
        }
        return true;
    }
    if (cmd == "get") {
        if (!need(1)) return false;
        out_ << words[1] << "=" << w.store().getInt(words[1]) << "\n";
        return true;
    }
    if (cmd == "getf") {
        if (!need(1)) return false;
        out_ << words[1] << "=" << g(w.store().getFloat(words[1])) << "\n";
        return true;
    }
    if (cmd == "find") {
        if (!need(1)) return false;
        mt::GameObject* obj = w.find(words[1]);
        if (!obj) {
            out_ << "missing " << words[1] << "\n";
            return true;
        }
        mt::Vec3 p = obj->worldPosition();
        out_ << words[1] << " active=" << (obj->activeInHierarchy() ? 1 : 0) << " x=" << g(p.x)
             << " y=" << g(p.y);
        if (auto* label = obj->get<mt::TextLabel>()) out_ << " text=\"" << label->text() << "\"";
        out_ << "\n";
        return true;
    }
    if (cmd == "log") {
        if (!need(0)) return false;
        for (auto& l : engine_.log().takeNew())
            out_ << l << "\n";
        return true;
    }
    if (cmd == "sounds") {
        if (!need(0)) return false;
        if (auto* audio = engine_.headlessAudio())
            for (auto& p : audio->takeEffects())
                out_ << p.name << " " << g(p.volume) << "\n";
        return true;
    }
    if (cmd == "music") {
        if (!need(0)) return false;
        auto* audio = engine_.headlessAudio();
        out_ << (audio && !audio->music().empty() ? audio->music() : "-") << "\n";
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(1)) return false;
        auto* sdl = dynamic_cast<mt::SdlBackend*>(&engine_.backend());
        if (!sdl) {
            error = "screenshots need the window (run without --headless)";
            return false;
        }
        sdl->requestScreenshot(words[1]);
        engine_.step();
        return true;
    }
    if (cmd == "key") {
        if (!need(1)) return false;
        static const std::pair<const char*, mt::Key> keys[] = {
            {"escape", mt::Key::Escape}, {"f1", mt::Key::LogWindow}, {"f2", mt::Key::DevPanel},
            {"left", mt::Key::Left},     {"right", mt::Key::Right},  {"up", mt::Key::Up},
            {"down", mt::Key::Down}};
        for (auto [name, k] : keys)
            if (words[1] == name) {
                engine_.step([k](mt::World& world) { world.input().keyDown(k); });
                return true;
            }
        error = "bad key '" + words[1] + "'";
        return false;
    }
    if (cmd == "read") {
        if (!need(1)) return false;
        auto* play = w.findObjectOfType<Story_Play>();
        if (!play) {
            error = "this screen tells no story";
            return false;
        }
        int limit;
        if (!toInt32(words[1], limit) || limit <= 0) {
            error = "bad tap count '" + words[1] + "'";
            return false;
        }
        read(*play, limit);
        return true;
    }
    if (cmd == "current") {
        if (!need(0)) return false;
        out_ << w.currentScreen() << "\n";
        return true;
    }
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
