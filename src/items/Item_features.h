// The cell-picking overlay and the four item effects on the board.
#pragma once

#include "board/BoardRule.h"
#include "platform/Behaviour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace game {

class GameControl;
class Item_Display;
class PoolBoxEffect;
class Item_banner;
class Item_button;

class Item_features : public mt::Component<Item_features> {
  public:
    GameControl* Game_contrl = nullptr;
    std::vector<Item_button*> btn_arr; // one per cell, in cell order
    int32_t item_mode = 0;             // 1 bomb, 2 swap, 3 level up
    std::vector<Item_button*> btn_list;
    // Says which of its two effects the Pandora box chose.
    Item_banner* Pandora_text = nullptr;
    // The item bar: a pick given up gives its item back.
    Item_Display* item = nullptr;
    // The bomb's blast on its cell, and the undo's swirl over the board.
    PoolBoxEffect* Blast = nullptr;
    PoolBoxEffect* Rewind = nullptr;
    // The part of the blast that shows the tile blown away.
    static constexpr const char* kBlastTile = "Bomb_blast_tile";

    // The IDs of the banner's two lines in the language table.
    static constexpr const char* kPandoraLevelUp = "pandora_level_up";
    static constexpr const char* kPandoraShuffle = "pandora_shuffle";
    static constexpr const char* kPandoraEmpty = "pandora_empty";

    void awake() override;
    void open();
    void close();
    void Game_stop();
    void Game_Continue();
    void Number_Destroy();
    void Number_change();
    void Number_level_Up();
    void click(Item_button* _btn);
    void Item_Undo();
    // Opens the box; false when the board holds nothing it could work on (the item is kept).
    bool Box();
    // The overlay's way out: no cell is picked and the item goes back to the bar.
    void Pick_cancel();
    void Number_Trade();
    void Number_levelUp(Item_button* _btn);
    void Number_random();

  private:
    // The blast over a bombed cell: its tile bursts, its neighbours jolt.
    void blast(const Item_button& btn);
    // The swirl over the board, and every cell the undo changed spins back into place.
    void rewind(const std::array<int32_t, rule::kCells>& before);
    bool anyMonster() const;
    bool boardEmpty() const;
    // In the level-up only monster cells take a tap; the other modes take every cell.
    void markPickable();
};

} // namespace game
