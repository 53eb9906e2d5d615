/*
 * Passes a tap on its cell to Item_features, which picks the effect by its mode and, for the bomb,
 * calls back Number_Destroy to zero and redraw the cell.
 */
#include "items/Item_button.h"

#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "items/Item_features.h"
#include "services/AudioControl.h"

namespace game {

void Item_button::init(Item_features* abc, GameNumber* _num, NumberDisplay* _dis) {
    m_Item_features = abc;
    m_Num = _num;
    m_Display = _dis;
}

void Item_button::onclick() {
    playSE(world(), "pic_click");
    if (m_Item_features) m_Item_features->click(this);
}

void Item_button::Number_Destroy() {
    if (!m_Num) return;
    m_Num->SetNum(0);
    if (m_Display) m_Display->ShowNum();
}

} // namespace game
