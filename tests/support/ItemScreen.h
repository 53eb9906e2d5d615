// A play screen opened for the item and bonus suites, with handles on the item parts.
#pragma once

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "items/FlyControl.h"
#include "items/Item_Display.h"
#include "items/Item_features.h"
#include "items/Item_question.h"
#include "items/RandomHelperDemo.h"
#include "items/Roll_loop.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "stage/PassControl.h"
#include "stage/Step_control.h"
#include "support/TestGame.h"

#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {

using Board = std::array<int32_t, 16>;

inline std::string showBoard(const Board& b) {
    std::ostringstream out;
    for (int i = 0; i < 16; ++i)
        out << b[static_cast<size_t>(i)] << (i % 4 == 3 ? (i == 15 ? "" : " | ") : " ");
    return out.str();
}

class ItemScreen {
  public:
    // The keys are stored before the screen opens, as the hub would have left them.
    explicit ItemScreen(const std::map<std::string, int32_t>& keys = {},
                        const std::string& screen = "Play_2", uint32_t seed = 1)
        : g(seed) {
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        g.open(screen);
        board = g.world().findObjectOfType<game::GameControl>();
        bar = g.world().findObjectOfType<game::Item_Display>();
        pass = g.world().findObjectOfType<game::PassControl>();
        step = g.world().findObjectOfType<game::Step_control>();
        fly = component<game::FlyControl>("fly_control");
        asker = component<game::Item_question>("Item_question");
        overlay = component<game::Item_features>("item_Features");
        roll = component<game::Roll_loop>("Random_Obj");
        draw = component<game::RandomHelperDemo>("Random_Obj");
        if (!board || !bar || !fly || !asker || !overlay || !roll || !draw)
            throw std::runtime_error("play screen without its item parts");
        // The opening spawns land 0.1 s after the first frame.
        g.frames(20);
        g.sounds();
        g.logLines();
    }

    TestGame g;
    game::GameControl* board = nullptr;
    game::Item_Display* bar = nullptr;
    game::PassControl* pass = nullptr;
    game::Step_control* step = nullptr;
    game::FlyControl* fly = nullptr;
    game::Item_question* asker = nullptr;
    game::Item_features* overlay = nullptr;
    game::Roll_loop* roll = nullptr;
    game::RandomHelperDemo* draw = nullptr;

    template <class T> T* component(const std::string& object) {
        mt::GameObject* o = g.world().find(object);
        return o ? o->get<T>() : nullptr;
    }

    void setTiles(const Board& b) {
        for (int k = 0; k < 16; ++k)
            board->Number_arr[static_cast<size_t>(k)]->SetNum(b[static_cast<size_t>(k)]);
        for (int k = 0; k < 16; ++k)
            board->NumberDisplay_arr[static_cast<size_t>(k)]->ShowNum();
    }
    Board tiles() const {
        Board b{};
        for (int k = 0; k < 16; ++k)
            b[static_cast<size_t>(k)] = board->Number_arr[static_cast<size_t>(k)]->Num;
        return b;
    }

    bool shown(const std::string& name) {
        mt::GameObject* o = g.world().find(name);
        return o && o->activeInHierarchy();
    }
    bool locked(const std::string& name) {
        mt::GameObject* o = g.world().find(name);
        mt::Button* b = o ? o->get<mt::Button>() : nullptr;
        return !b || !b->interactable;
    }
    std::string text(const std::string& name) {
        mt::GameObject* o = g.world().find(name);
        auto* l = o ? o->get<mt::TextLabel>() : nullptr;
        return l ? l->text() : "<no label>";
    }
    // The sounds played since the last call, without the strikes of marching monsters.
    std::vector<std::string> heard() {
        auto all = g.sounds();
        std::erase_if(all, [](const std::string& s) { return s.rfind("punch", 0) == 0; });
        return all;
    }
    int32_t get(const std::string& key) { return g.store().getInt(key); }

    // Presses a button whose object moves under the pointer (the flying bonus), as a tap would.
    void tap(const std::string& name) {
        mt::GameObject* o = g.world().find(name);
        mt::Button* b = o && o->activeInHierarchy() ? o->get<mt::Button>() : nullptr;
        if (b && b->interactable) b->press();
    }

    // A move that changes the board, then the spawn that follows it.
    void changingMove() {
        Board b{};
        b[0] = 2;
        setTiles(b);
        g.swipe(1, 0);
        g.frames(20);
    }

    // Confirms item `i` through the item bar and the question panel.
    void useItem(int i) {
        g.click("item_button_list_" + std::to_string(i));
        g.click("ItemQuestion_yes");
    }
    void tapCell(int k) { g.click("btn_arr_" + std::to_string(k)); }
};

} // namespace test
