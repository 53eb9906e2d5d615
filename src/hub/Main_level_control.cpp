/*
 * Draws one monster record on a card and raises its level for coins. Start-up, a newly chosen kind
 * and a finished upgrade all pass through setdata, which either draws the record and keeps it in
 * Monster_data or falls back to the question card. Level_M works on that kept record: it checks
 * the price, then the level cap, charges, raises the level, redraws the card and stores the new
 * level under the kind's id.
 */
#include "hub/Main_level_control.h"

#include "assault/MonsterArr.h"
#include "assault/Monster_attack.h"
#include "board/PoolBoxEffect.h"
#include "hub/M_star_level.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/Coin_Control.h"
#include "services/ProgressKeys.h"
#include "services/UILanguage.h"

#include <string>

namespace game {

namespace {

void say(mt::TextLabel* label, const std::string& text) {
    if (label) label->setText(text);
}

void showPicture(mt::Sprite* sprite, const mt::Picture* picture) {
    if (sprite) sprite->setPicture(picture);
}

} // namespace

void Main_level_control::awake() {
    // No kind summoned yet: the question card, which offers no upgrade.
    if (!Monster_data) {
        questionCard();
        return;
    }
    setdata(Monster_data);
}

void Main_level_control::questionCard() {
    lockdata();
    // lockdata leaves the rank badge alone, so it is cleared here; otherwise the previous kind's
    // badge would stay beside the question marks.
    if (StarSetLevel) StarSetLevel->Clean();
}

void Main_level_control::setdata(Monster_attack* _data) {
    if (!_data) return;
    if (_data->M_Status != 1 && _data->M_Status != 2) {
        questionCard();
        return;
    }
    if (m_arr) m_arr->show(_data->id);
    if (MonsterImage) MonsterImage->gameObject().setActive(false);
    Monster_data = _data;
    showPicture(MonsterIcon, _data->Icon);
    UILanguage::Say(MonsterName, _data->Name);
    say(MonsterLevel, std::to_string(_data->level));
    say(MonsterAtk, std::to_string(_data->atk));
    UILanguage::Say(MonsterInfo, _data->Info);
    say(MonsterNeedCoins, std::to_string(_data->needCoins));
    mt::setShown(M_nodate, true);
    if (StarSetLevel) StarSetLevel->setStarLevel(_data->level);
}

void Main_level_control::lockdata() {
    showPicture(MonsterImage, Question);
    UILanguage::Plain(MonsterName, "?????");
    UILanguage::Plain(MonsterInfo, "??????????????");
    showPicture(MonsterIcon, Question_icon);
    say(MonsterAtk, "????");
    mt::setShown(M_nodate, false);
    if (m_arr) m_arr->clean();
}

void Main_level_control::Level_M() {
    if (!Monster_data) return;
    mt::Store& store = world().store();
    level = Monster_data->level;
    // Coins first: at the top level with too few coins the player hears about the coins.
    if (store.getInt("Coins") < Monster_data->needCoins) {
        world().log().write("You don't have enough Money!");
        mt::setShown(No_money, true);
        return;
    }
    if (level >= kMaxLevel) {
        world().log().write("over101");
        mt::setShown(Full_level, true);
        return;
    }
    playSE(world(), "se_corvanet_onepoint17");
    if (Level_button) Level_button->setInteractable(true);
    // Charged before setlevel, so the sum taken is the one just compared with the balance,
    // whatever setlevel does to needCoins.
    if (Coins) Coins->ReduceCoins(Monster_data->needCoins);
    // At level 4, temp becomes 5, and 5 goes to the record and the store alike. The cap test above
    // keeps temp from passing kMaxLevel.
    temp = level + 1;
    Monster_data->setlevel(temp);
    setdata(Monster_data);
    store.setInt(key("Monster", Monster_data->id, "_level"), temp);
    celebrate();
}

void Main_level_control::celebrate() {
    if (Level_burst && Burst_at)
        Level_burst->Box_pool()->setWorldPosition(Burst_at->worldPosition());
    if (!MonsterLevel) return;
    // Every pop ends at the figure's own size, however quickly the upgrades come.
    mt::GameObject& figure = MonsterLevel->gameObject();
    // Set outright, not multiplied: a tap in mid-pop starts again from 1.45 rather than from 1.45
    // times what is left.
    figure.localScale = {kLevelPop, kLevelPop, 1};
    world().tweens().scaleTo(figure, {1, 1, 1}, kLevelPopTime);
}

} // namespace game
