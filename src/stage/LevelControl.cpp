/*
 * Picks the music as the stage wakes, and writes the preset tiles into the board's cells and their
 * displays when SetLevel is called. The board's two arrays must hold live entries by then.
 */
#include "stage/LevelControl.h"

#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "platform/World.h"
#include "services/BGMControl.h"

namespace game {

void LevelControl::awake() {
    Random_BGN();
}

void LevelControl::Random_BGN() {
    // The result indexes kTracks, so it must stay within 0 to 2.
    int k = world().random().range(0, 3);
    if (auto* bgm = BGMControl::instance(world())) bgm->SetBGM(kTracks[k]);
}

void LevelControl::SetLevel() {
    if (!Number) return;
    for (const LevelData& d : Level_Arr) {
        if (d.Index < 0 || d.Index > 15) continue;
        GameNumber* cell = Number->Number_arr[static_cast<size_t>(d.Index)];
        NumberDisplay* visual = Number->NumberDisplay_arr[static_cast<size_t>(d.Index)];
        cell->SetNum(d.Vaule);
        cell->CanMove = d.CanMove;
        cell->Buff = d.Buff;
        if (cell->Buff)
            visual->buff_open();
        else
            visual->buff_close();
        cell->CanCombie = d.CanCombie;
        // Drawn last, once the cell holds its new value and flags.
        visual->ShowNum();
    }
}

void LevelControl::OpenURL() {
    world().openUrl(url);
}

} // namespace game
