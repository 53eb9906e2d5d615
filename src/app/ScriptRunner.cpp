#include "app/ScriptRunner.h"

#include "app/Autoplayer.h"
#include "app/ScriptParser.h"
#include "assault/PoolMonster.h"
#include "assault/tower_control.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "platform/Engine.h"
#include "platform/RichText.h"
#include "platform/Widgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "stage/PassControl.h"
#include "stage/Step_control.h"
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

constexpr const char* kNoBoard = "this screen has no board";

// The screen's one T, or null with `error` set to what its absence means.
template <class T> T* needed(mt::World& w, const char* missing, std::string& error) {
    T* found = w.findObjectOfType<T>();
    if (!found) error = missing;
    return found;
}

} // namespace

int ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        ScriptCommand c;
        std::string error;
        if (parseScriptLine(line, c, error) && repeated(c, error)) {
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

bool ScriptRunner::repeated(const ScriptCommand& c, std::string& error) {
    for (int64_t i = 0; i < c.times; ++i) {
        if (!command(c, error)) return false;
        // What a run printed is what it did, even when it is killed right after.
        out_.flush();
        if (closed_) break;
    }
    return true;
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

void ScriptRunner::playStage(GameControl& board, PassControl& pass, int limit) {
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

// Each verb to its handler: a switch, so a verb left without one is a warning.
bool ScriptRunner::command(const ScriptCommand& c, std::string& error) {
    switch (c.verb) {
    case ScriptVerb::None:
        break;
    case ScriptVerb::Screen:
        screen(c.args[0]);
        break;
    case ScriptVerb::Frames:
        frames(c.count);
        break;
    case ScriptVerb::Wait:
        waitFor(c.number);
        break;
    case ScriptVerb::Down:
    case ScriptVerb::Up:
        pointer(c.verb == ScriptVerb::Down, c.x, c.y);
        break;
    case ScriptVerb::Swipe:
        swipe(c.direction);
        break;
    case ScriptVerb::Click:
        click(c.args[0]);
        break;
    case ScriptVerb::Tiles:
        return tiles(c.tiles, error);
    case ScriptVerb::Board:
        return board(error);
    case ScriptVerb::State:
        return state(error);
    case ScriptVerb::Set:
        set(c.args[0], c.value);
        break;
    case ScriptVerb::Setf:
        setf(c.args[0], c.number);
        break;
    case ScriptVerb::Get:
        get(c.args[0]);
        break;
    case ScriptVerb::Getf:
        getf(c.args[0]);
        break;
    case ScriptVerb::Find:
        find(c.args[0]);
        break;
    case ScriptVerb::Log:
        log();
        break;
    case ScriptVerb::Sounds:
        sounds();
        break;
    case ScriptVerb::Music:
        music();
        break;
    case ScriptVerb::Current:
        current();
        break;
    case ScriptVerb::Read:
        return read(c.count, error);
    case ScriptVerb::Key:
        key(c.key);
        break;
    case ScriptVerb::Screenshot:
        return screenshot(c.args[0], error);
    case ScriptVerb::Autoplay:
        return autoplay(c.count, error);
    }
    return true;
}

void ScriptRunner::screen(const std::string& name) {
    engine_.world().loadScreen(name);
    settle();
}

void ScriptRunner::click(const std::string& name) {
    mt::GameObject* obj = engine_.world().find(name);
    mt::Button* b = obj && obj->activeInHierarchy() ? obj->get<mt::Button>() : nullptr;
    if (!b) {
        out_ << "missing " << name << "\n";
        return;
    }
    if (!b->interactable) {
        out_ << "locked " << name << "\n";
        return;
    }
    mt::Vec3 p = obj->worldPosition();
    pointer(true, p.x, p.y);
    pointer(false, p.x, p.y);
}

bool ScriptRunner::tiles(const std::array<int32_t, 16>& values, std::string& error) {
    auto* board = needed<GameControl>(engine_.world(), kNoBoard, error);
    if (!board) return false;
    for (int i = 0; i < 16; ++i)
        board->Number_arr[i]->SetNum(values[static_cast<size_t>(i)]);
    for (int i = 0; i < 16; ++i)
        board->NumberDisplay_arr[i]->ShowNum();
    return true;
}

bool ScriptRunner::board(std::string& error) {
    auto* board = needed<GameControl>(engine_.world(), kNoBoard, error);
    if (!board) return false;
    for (int i = 0; i < 16; ++i)
        out_ << (i ? " " : "") << board->Number_arr[i]->Num;
    out_ << "\n";
    return true;
}

// What a stage in progress holds, on one line: its cells, steps, the town once the strikes on
// their way have landed, the stage's total, the purse and the items held.
bool ScriptRunner::state(std::string& error) {
    mt::World& w = engine_.world();
    auto* board = needed<GameControl>(w, kNoBoard, error);
    if (!board) return false;
    out_ << "state";
    for (const rule::Cell& c : board->state().cells)
        out_ << ' ' << c.num;
    const auto* steps = w.findObjectOfType<Step_control>();
    const double health =
        townAfterStrikes(w.findObjectOfType<tower_control>(), w.findObjectOfType<PoolMonster>());
    const mt::Store& store = w.store();
    char line[200];
    std::snprintf(line, sizeof line, " steps=%d town=%g total=%d coins=%d items=%d,%d,%d,%d\n",
                  steps ? steps->Cur_target : 0, health, board->coins_sum, store.getInt("Coins"),
                  store.getInt("ItemA"), store.getInt("ItemB"), store.getInt("ItemC"),
                  store.getInt("ItemD"));
    out_ << line;
    return true;
}

void ScriptRunner::set(const std::string& key, int32_t value) {
    engine_.world().store().setInt(key, value);
}

void ScriptRunner::setf(const std::string& key, float value) {
    engine_.world().store().setFloat(key, value);
}

void ScriptRunner::get(const std::string& key) {
    out_ << key << "=" << engine_.world().store().getInt(key) << "\n";
}

void ScriptRunner::getf(const std::string& key) {
    out_ << key << "=" << g(engine_.world().store().getFloat(key)) << "\n";
}

void ScriptRunner::find(const std::string& name) {
    mt::GameObject* obj = engine_.world().find(name);
    if (!obj) {
        out_ << "missing " << name << "\n";
        return;
    }
    mt::Vec3 p = obj->worldPosition();
    out_ << name << " active=" << (obj->activeInHierarchy() ? 1 : 0) << " x=" << g(p.x)
         << " y=" << g(p.y);
    if (auto* label = obj->get<mt::TextLabel>()) out_ << " text=\"" << label->text() << "\"";
    out_ << "\n";
}

void ScriptRunner::log() {
    for (auto& l : engine_.log().takeNew())
        out_ << l << "\n";
}

void ScriptRunner::sounds() {
    auto* audio = engine_.headlessAudio();
    if (!audio) return;
    // The record keeps the latest few thousand; older ones are counted, not listed.
    if (size_t dropped = audio->droppedEffects())
        out_ << "… " << dropped << " older effect" << (dropped == 1 ? "" : "s") << " dropped\n";
    for (auto& p : audio->takeEffects()) {
        out_ << p.name << " " << g(p.volume);
        if (p.pitch != 1) out_ << " pitch " << g(p.pitch);
        out_ << "\n";
    }
}

void ScriptRunner::music() {
    auto* audio = engine_.headlessAudio();
    out_ << (audio && !audio->music().empty() ? audio->music() : "-") << "\n";
}

void ScriptRunner::current() {
    out_ << engine_.world().currentScreen() << "\n";
}

bool ScriptRunner::read(int64_t limit, std::string& error) {
    auto* play = needed<Story_Play>(engine_.world(), "this screen tells no story", error);
    if (!play) return false;
    readStory(*play, static_cast<int>(limit));
    return true;
}

void ScriptRunner::key(mt::Key k) {
    step([k](mt::World& world) { world.input().keyDown(k); });
}

bool ScriptRunner::screenshot(const std::string& file, std::string& error) {
    if (!engine_.backend().requestScreenshot(file)) {
        error = "screenshots need the window (run without --headless)";
        return false;
    }
    step();
    return true;
}

bool ScriptRunner::autoplay(int64_t limit, std::string& error) {
    mt::World& w = engine_.world();
    auto* board = needed<GameControl>(w, kNoBoard, error);
    if (!board) return false;
    // The player goes by the stage's goal, which its judge holds.
    auto* pass = needed<PassControl>(w, "this screen has no stage judge", error);
    if (!pass) return false;
    playStage(*board, *pass, static_cast<int>(limit));
    return true;
}

void ScriptRunner::readStory(Story_Play& play, int limit) {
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
