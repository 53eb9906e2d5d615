/*
 * Builds a whole play screen, a stage or the endless mode, out of its record in one pass. Small
 * builders create the objects and their components in the world, and buildPlayScreen then joins
 * those components by raw pointers, with the board's GameControl in the middle of the web. Order
 * counts: a part that is passed to a later builder has to exist by then, the keeper takes up a
 * stored game after the parts it points to are built, and the layout for the screen's shape runs
 * after that. The callbacks given to buttons hold references to components, not to a builder's
 * locals.
 */
#include "screens/PlayScreen.h"

#include "assault/Animatk_control.h"
#include "assault/Dis_atk.h"
#include "assault/MonsterKinds.h"
#include "assault/PoolMonster.h"
#include "assault/tower_control.h"
#include "board/BoardRule.h"
#include "board/CapWatch.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/IconControl.h"
#include "board/NumberDisplay.h"
#include "board/PoolBoxEffect.h"
#include "board/box_effect_plus.h"
#include "board/size_anim.h"
#include "items/FlyControl.h"
#include "items/Item_Display.h"
#include "items/Item_question.h"
#include "items/RandomObject.h"
#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "screens/Portrait.h"
#include "screens/Rearranger.h"
#include "screens/Sideways.h"
#include "screens/Tasks.h"
#include "services/Coin_Control.h"
#include "services/Coin_flight.h"
#include "services/Flying_coin.h"
#include "services/SettingsData.h"
#include "services/UILanguage.h"
#include "stage/Confirm_Control.h"
#include "stage/LevelControl.h"
#include "stage/PassControl.h"
#include "stage/Play_Score_Control.h"
#include "stage/Score_Control.h"
#include "stage/StageData.h"
#include "stage/StageKeeper.h"
#include "stage/Step_control.h"
#include "stage/Tech_Control.h"

#include <memory>
#include <string>

namespace game {

namespace {

using namespace layout;

// The board: centred in the swipe area, cells 1.1 units apart.
constexpr mt::Vec3 kBoardCentre = GameControl::kCentre;
constexpr float kPitch = 1.1f;
// The x of the column that holds the stage's figures. PlayPortrait.cpp regroups the side panel
// from this same x, written there as -4.75, so the two have to change together.
constexpr float kSideX = -4.75f;
// Long enough to see the killing blow land and the town crumble before the page covers it.
constexpr float kWinPageDelay = 1.2f;

// Cells count row by row from the top left, four to a row, and 1.5 is the middle of the indices 0
// to 3. Cell 0 lies 1.65 left of and 1.65 above the centre; cell 6 is row 1, column 2, so it lies
// 0.55 right and 0.55 above. The logical cell and its visual both take their place from here,
// which keeps them on top of each other.
mt::Vec3 cellPosition(int k) {
    int row = k / 4, col = k % 4;
    return {kBoardCentre.x + (col - 1.5f) * kPitch, kBoardCentre.y + (1.5f - row) * kPitch, 0};
}

// A tile at the cap that one swipe would merge: its frame beats like an alarm.
std::shared_ptr<const mt::AnimClip> capWarnClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "cap_warn";
    clip->length = 0.8f;
    // Both tracks end on the value they start with, so the repeat shows no jump. A changed first
    // key needs the same change in the last one.
    clip->loop = true;
    clip->tracks.push_back({"", mt::AnimProperty::Scale, {{0, 1}, {0.4f, 1.08f}, {0.8f, 1}}});
    clip->tracks.push_back({"", mt::AnimProperty::Alpha, {{0, 1}, {0.4f, 0.6f}, {0.8f, 1}}});
    return clip;
}

std::shared_ptr<const mt::AnimClip> mergeBurstClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Box_effect";
    clip->length = 0.4f;
    clip->tracks.push_back(
        {"", mt::AnimProperty::Scale, {{0, 0.5f}, {0.15f, 1.25f}, {0.4f, 1.5f}}});
    clip->tracks.push_back({"", mt::AnimProperty::Alpha, {{0, 1}, {0.2f, 0.9f}, {0.4f, 0}}});
    clip->tracks.push_back({"", mt::AnimProperty::Rotation, {{0, 0}, {0.4f, -40}}});
    // The event fires at the clip's end, when alpha has reached 0, so closing the effect cuts
    // nothing visible. It uses box_effect_plus without a test, so an object that plays this clip
    // must carry that component, as the template in buildEffectPool does.
    clip->events.push_back(
        {0.4f, [](mt::GameObject& o) { o.get<box_effect_plus>()->Box_effect_close(); }});
    return clip;
}

void buildBackground(mt::World& w) {
    // Sky and grass go one order below the picture, so they show only where the picture does not
    // cover the view.
    skyAndGrass(w, kBackground - 1, {0.26f, 0.49f, 0.26f, 1});
    auto& bg = pictureObject(w, "background", "ui/background_play", {}, kBackground);
    bg.get<mt::Sprite>()->setSize({13.34f, 10.0f});
}

IconControl& buildIcons(mt::World& w) {
    auto& icons = w.create("Icon_Control").add<IconControl>();
    // The bound is inclusive: the array gets kMonsterKinds + 1 pictures, so that a monster id is
    // its own index. With sixteen kinds that is 0 to 16, where 0 is the picture a tile's visual
    // and the cap row start with.
    for (int id = 0; id <= kMonsterKinds; ++id)
        icons.Icon_arr.push_back(w.pictures().get(monsterPicture(id)));
    icons.Icon_stay = w.pictures().get("board/tile_stay");
    icons.Icon_Move = w.pictures().get("board/tile_move");
    icons.Box_Icon = w.pictures().get("board/board");
    return icons;
}

PoolBoxEffect& buildEffectPool(mt::World& w) {
    mt::GameObject& poolObj = w.create("Pool_Box_Effect");
    auto& pool = poolObj.add<PoolBoxEffect>();
    mt::GameObject& fx =
        pictureObject(w, "Box_effect", "board/merge_effect", {}, kEffect, &poolObj);
    fx.add<box_effect_plus>();
    fx.add<mt::Animator>().addClip(mergeBurstClip());
    // The template stays inactive because it is only the pattern the pool refers to; left active,
    // it would show on the screen as a burst of its own.
    fx.setActive(false);
    pool.Box_effect = &fx;
    return pool;
}

// Builds the visible half of cell k: a parent at the cell's place, with picture, markers, warning
// frame and number as children, so that hiding the parent hides them together. It starts hidden
// and switched off, and the caller files it under the same k as the cell's GameNumber.
NumberDisplay& buildVisual(mt::World& w, int k, IconControl& icons,
                           const std::shared_ptr<const mt::AnimClip>& warn) {
    std::string n = std::to_string(k);
    mt::GameObject& vis = w.create("NumberDisplay_arr_" + n);
    vis.localPosition = cellPosition(k);
    // Visuals and pops do per-frame work only while they animate.
    auto& d = vis.add<NumberDisplay>();
    d.enabled = false;
    mt::GameObject& img = pictureObject(w, "box_image_" + n, monsterPicture(0), {}, kTile, &vis);
    d.box_image = img.get<mt::Sprite>();
    d.box_scale = &img.add<size_anim>();
    d.box_scale->enabled = false;
    d.box_buff = &pictureObject(w, "box_buff_" + n, "board/marker", {}, kMarker, &vis);
    d.box_buff->setActive(false);
    d.box_cap =
        &pictureObject(w, "box_cap_" + n, "board/cap_mark", {0.37f, 0.37f, 0}, kTileText, &vis);
    d.box_cap->localScale = {0.7f, 0.7f, 1};
    d.box_cap->setActive(false);
    d.box_warn = &pictureObject(w, "box_warn_" + n, "board/cap_warn", {}, kTileText, &vis);
    // The clip is shared by the visuals of all the cells, while each frame has an Animator of its
    // own. Being on the frame, it beats the frame alone and leaves picture and number still.
    d.box_warn->add<mt::Animator>().addClip(warn);
    d.box_warn->setActive(false);
    auto& txt = label(w, "Txt_" + n, "0", {0, -0.34f, 0}, 0.3f, kTileText, &vis);
    txt.outline = 0.16f;
    d.Txt = &txt;
    d.Icon_Control = &icons;
    vis.setActive(false);
    return d;
}

// For text shown as it stands, such as numbers and stars; sideWords is the counterpart for text
// looked up by id. Both sit one order above the plate, which would otherwise cover them.
mt::TextLabel& sideText(mt::World& w, const std::string& name, const std::string& s, float y,
                        float size) {
    auto& l = label(w, name, s, {kSideX, y, 0}, size, kHud + 1);
    l.outline = 0.12f;
    return l;
}

mt::TextLabel& sideWords(mt::World& w, const std::string& name, const std::string& id, float y,
                         float size, std::vector<TextArg> args = {}) {
    auto& l = words(w, name, id, {kSideX, y, 0}, size, kHud + 1, nullptr, std::move(args));
    l.outline = 0.12f;
    return l;
}

void goalText(mt::World& w, const StageRecord& stage, float y, float size) {
    // The endless mode is tested first, so its wording wins whatever IsTarget says. Only the
    // target wording takes a number, the stage's targetvalue.
    if (stage.Screen == "Play_limit")
        sideWords(w, "Goal_text", "goal_endless", y, size);
    else if (stage.IsTarget)
        sideWords(w, "Goal_text", "goal_target", y, size, {stage.targetvalue});
    else
        sideWords(w, "Goal_text", "goal_town", y, size);
}

// The star cap under the stage's figures, from `y` down: the largest monster a merge may make
// and, while two at the cap could meet, the warning.
void buildCapRows(mt::World& w, CapWatch& watch, float y) {
    // The rows hang from y: caption at y, monster and number 0.62 lower, warning 1.4 lower. The
    // warning is 0.46 high, so it ends at y - 1.63, inside the 1.9 that buildSidePanel reserves. A
    // further row or a taller one needs that figure raised too.
    sideWords(w, "Cap_caption", "cap_caption", y, 0.3f);
    mt::GameObject& row = w.create("Cap_row");
    row.localPosition = {kSideX, y - 0.62f, 0};
    auto& monster =
        pictureObject(w, "Cap_monster", monsterPicture(0), {-0.5f, 0, 0}, kHud + 1, &row);
    monster.localScale = {0.7f, 0.7f, 1};
    // The crown is a child of the monster picture, so the monster's scale applies on top of its
    // own: it is drawn at 0.7 times 0.7, or 0.49, and its offset shrinks to about 0.17.
    pictureObject(w, "Cap_crown", "board/cap_mark", {0.24f, 0.24f, 0}, kHud + 2, &monster)
        .localScale = {0.7f, 0.7f, 1};
    watch.Cap_picture = monster.get<mt::Sprite>();
    auto& value = label(w, "Cap_text", "", {0.4f, -0.02f, 0}, 0.4f, kHud + 1, &row);
    value.outline = 0.12f;
    value.color = {1, 0.93f, 0.55f, 1};
    watch.Cap_text = &value;
    mt::GameObject& warning = w.create("Cap_warning");
    warning.localPosition = {kSideX, y - 1.4f, 0};
    picture(w, warning, "ui/alert_pill", kHud + 1).setSize({3.4f, 0.46f});
    auto& line =
        words(w, "Cap_warning_text", "cap_pair_warning", {0, -0.01f, 0}, 0.2f, kHud + 2, &warning);
    line.color = {1, 0.6f, 0.55f, 1};
    line.outline = 0.12f;
    // Hidden at the start, since an empty board has no pair to warn of; the watch gets the whole
    // object, so pill and words appear and vanish together.
    warning.setActive(false);
    watch.Warning = &warning;
}

void buildSidePanel(mt::World& w, const StageRecord& stage, Step_control& step, CapWatch& watch) {
    bool endless = stage.Screen == "Play_limit";
    // The cap's rows take the stars' place on a stage without them; the endless mode has none.
    const float capY = stage.IsStory ? -0.05f : 0.85f;
    // The plate's top stays at 4.5 and only its lower edge moves. A story stage has capY -0.05 and
    // bottom -1.95, which gives a plate 6.45 high centred at 1.275; a stage without stars ends at
    // -1.05, the endless mode at -0.1.
    const float bottom = endless ? -0.1f : capY - 1.9f;
    auto& plate =
        pictureObject(w, "side_plate", "ui/panel", {kSideX, (4.5f + bottom) / 2, 0}, kHud);
    plate.get<mt::Sprite>()->setSize({3.6f, 4.5f - bottom});
    sideWords(w, "Level_title", stageTitleID(stage), 4.05f, 0.4f);
    sideWords(w, "Step_caption", endless ? "play_steps_taken" : "play_steps_left", 3.15f, 0.3f);
    auto& steps = sideText(w, "Step_text", "0", 2.45f, 0.8f);
    steps.color = {1, 0.93f, 0.55f, 1};
    step.Step_text = &steps;
    goalText(w, stage, 1.55f, 0.3f);
    if (stage.IsStory) {
        // Targets of 30, 20 and 10 would read "★ 30  ★★ 20  ★★★ 10", in the record's order and
        // without a check that they rise or fall.
        std::string stars = "★ " + std::to_string(stage.onestar_target) + "  ★★ " +
                            std::to_string(stage.twostar_target) + "  ★★★ " +
                            std::to_string(stage.threestar_target);
        sideWords(w, "Stars_hint", "stars_hint", 0.9f, 0.24f);
        sideText(w, "Stars_need", stars, 0.5f, 0.26f);
    }
    if (!endless) buildCapRows(w, watch, capY);
}

// Called for the endless mode alone. The best record takes the heights 0.9 and 0.45, where a story
// stage puts its stars, so the two must not be built together. Step and score point at each other,
// and this is where both links are made.
Score_Control& buildScore(mt::World& w, Step_control& step) {
    mt::GameObject& obj = w.create("Score_Control");
    auto& score = obj.add<Score_Control>();
    score.Step = &step;
    sideWords(w, "Best_side_caption", "best_record", 0.9f, 0.26f);
    score.Best_Score_text = &sideText(w, "Best_Score_text", "0", 0.45f, 0.45f);
    step.Score = &score;
    return score;
}

// A merge's coins fly to the purse's coin, over everything but the panels.
Coin_flight& buildCoinFlight(mt::World& w, mt::GameObject& purse) {
    // The links form a ring: the flight knows its pool, the pool its template coin, and the coin
    // names the flight as its Sender.
    auto& flight = w.create("Coin_flight").add<Coin_flight>();
    flight.Purse = &purse;
    mt::GameObject& poolObj = w.create("Pool_Flying_coin");
    auto& pool = poolObj.add<PoolBoxEffect>();
    mt::GameObject& coin = pictureObject(w, "Flying_coin", "ui/coin", {}, kHud + 10, &poolObj);
    coin.add<Flying_coin>().Sender = &flight;
    coin.setActive(false);
    pool.Box_effect = &coin;
    flight.Coins = &pool;
    return flight;
}

// Returns the flight because the cells need it later. The coin icon is handed over as an object,
// not as a position, so the purse is still the right one after the portrait layout has moved it.
Coin_flight& buildHud(mt::World& w, Coin_Control& coins) {
    pictureObject(w, "Coin_plate", "ui/hud_plate", {4.9f, 4.3f, 0}, kHud);
    mt::GameObject& icon = pictureObject(w, "Coin_icon", "ui/coin", {3.85f, 4.3f, 0}, kHud + 1);
    auto& text = label(w, "Coin_text", "0", {5.2f, 4.28f, 0}, 0.42f, kHud + 1);
    text.outline = 0.1f;
    coins.Coin_text = &text;
    return buildCoinFlight(w, icon);
}

// The way to the maker's page, under the stage's figures.
void buildMakerButton(mt::World& w, LevelControl& level, const SettingsData& settings) {
    // The settings are captured by value, since the caller's object may be gone when the button is
    // pressed. The address is worked out at the press, not while the screen is built.
    button(w, "maker_page", "ui/button", "about_game", {-5.2f, -4.2f, 0}, kHud,
           [&w, &level, settings] {
               level.url = makerPageAddress(w, settings);
               level.OpenURL();
           })
        .gameObject()
        .localScale = {0.8f, 0.8f, 1};
}

// Start over and back to the map, each asking first once the board has been played.
void buildWaysOut(mt::World& w, bool endless, GameControl& control, Play_Score_Control& score,
                  Confirm_Control& ask) {
    ask.Game_control = &control;
    // The endless mode starts over on the same screen through the board's own again(), while a
    // stage is restarted as a whole screen. The two buttons share one place, and only one of them
    // is ever built.
    auto again = [&ask, &control] {
        ask.Ask("confirm_again", "restart", [&control] { control.again(); });
    };
    auto retry = [&ask, &w] { ask.Ask("confirm_retry", "retry", [&w] { restartScreen(w); }); };
    if (endless)
        button(w, "again", "ui/button_gold", "restart", {5.2f, -3.3f, 0}, kHud, again)
            .gameObject()
            .localScale = {0.8f, 0.8f, 1};
    else
        button(w, "retry", "ui/button_gold", "retry", {5.2f, -3.3f, 0}, kHud, retry)
            .gameObject()
            .localScale = {0.8f, 0.8f, 1};
    button(w, "back_main", "ui/button_red", "back_to_map", {5.2f, -4.2f, 0}, kHud,
           [&ask, &score] {
               ask.Ask("confirm_leave", "back_to_map", [&score] { score.back_main(); });
           })
        .gameObject()
        .localScale = {0.8f, 0.8f, 1};
}

void buildTutorial(mt::World& w, GameControl& control, FlyControl& fly) {
    const int o = kPanel + 30;
    mt::GameObject& panel = w.create("Tech_Control");
    dimmer(panel, o, 0.5f);
    picture(w, w.create("Tech_card", &panel), "pages/tutorial", o + 1).blocksPointer = true;
    auto& tech = panel.add<Tech_Control>();
    tech.Game_control = &control;
    tech.fly_control = &fly;
    auto& l = words(w, "Tech_text", "tutorial_text", {0, -0.64f, 0}, 0.27f, o + 2, &panel);
    l.color = {0.23f, 0.15f, 0.3f, 1};
    mt::GameObject* panelObj = &panel;
    // The button is a child of the panel, so hiding the panel takes it away with the card and the
    // dimmer. The control is told to continue first, and the panel is hidden after that.
    button(
        w, "Game_Continue", "ui/button", "tutorial_start", {0, -1.56f, 0}, o + 2,
        [&tech, panelObj] {
            tech.Game_Continue();
            panelObj->setActive(false);
        },
        &panel)
        .gameObject()
        .localScale = {0.8f, 0.8f, 1};
}

// What the stage keeps in the save, and takes up from it when the save holds this stage.
struct KeptParts {
    // The members are references, so every part must exist before this is filled in. The caller
    // fills it by position, in the order declared here.
    GameControl& board;
    Step_control& steps;
    tower_control& town;
    PassControl& pass;
    Item_Display& items;
    FlyControl& bonus;
    PoolMonster& monsters;
    Coin_Control& coins;
};

void buildKeeper(mt::World& w, const StageRecord& stage, const KeptParts& p) {
    auto& keeper = w.create("Stage_keeper").add<StageKeeper>();
    keeper.board = &p.board;
    keeper.steps = &p.steps;
    keeper.town = &p.town;
    keeper.pass = &p.pass;
    keeper.items = &p.items;
    keeper.bonus = &p.bonus;
    keeper.monsters = &p.monsters;
    keeper.coins = &p.coins;
    // The question panel is found by its name, so it has to be created before the keeper. If no
    // object bears the name, question keeps its default.
    if (mt::GameObject* asked = w.find("Item_question"))
        keeper.question = asked->get<Item_question>();
    keeper.screen = stage.Screen;
    keeper.stage = stageFingerprint(stage);
    // Comes last, when the parts, the screen name and the stage's fingerprint are set. With no
    // stored record, the stage simply starts as built.
    if (auto kept = keeper.storedRecord()) keeper.prepare(*kept);
}

} // namespace

void buildPlayScreen(mt::World& w, const StageRecord& stage, const Campaign& campaign,
                     const std::vector<RandomObject>& roulette,
                     const std::vector<LanguageData>& texts, const SettingsData& settings) {
    languageManager(w, texts);
    screenServices(w);
    w.input().keySwipeCentre = kBoardCentre;
    bool endless = stage.Screen == "Play_limit";

    buildBackground(w);
    pictureObject(w, "board", "board/board", kBoardCentre, kBoard);

    auto& coins = w.create("Coins").add<Coin_Control>();
    Coin_flight& flight = buildHud(w, coins);
    // The board only counts summons into the store; the hub shows and pays them.
    Task_control& tasks = buildTaskCounters(w, countingTaskSpecs());
    IconControl& icons = buildIcons(w);
    PoolBoxEffect& effects = buildEffectPool(w);

    GameControl& control = w.create("Game_Control").add<GameControl>();
    tower_control& town = buildTown(w, stage);
    // Enemy_array is passed by reference and filled with the templates by monster id, so the
    // control must be created before the monsters.
    PoolMonster& monsters = buildMonsters(w, control.Enemy_array);

    auto& pass = w.create("Pass").add<PassControl>();
    pass.campaign = campaign;
    auto& score = w.create("Score").add<Play_Score_Control>();
    auto& step = w.create("Step").add<Step_control>();
    auto& level = w.create("LevelSet").add<LevelControl>();
    // Pass and score exist already because the pages' buttons need them; the way back, from pass
    // to the pages, is wired further down.
    Pages pages = buildPages(w, stage, pass, score);
    auto& watch = w.create("Cap_watch").add<CapWatch>();
    watch.Game_control = &control;
    watch.Icon_Control = &icons;
    buildSidePanel(w, stage, step, watch);
    if (endless) score.Best = &buildScore(w, step);

    control.Coins = &coins;
    control.Pool_Box_Effect = &effects;
    control.lose_page = &pass;
    control.LevelSet = &level;
    control.Step = &step;
    w.create("Animatk_control").add<Animatk_control>().Game_Control = &control;

    town.local_2048 = &control;
    town.Pass = &pass;

    pass.IsTarget = stage.IsTarget;
    pass.targetvalue = stage.targetvalue;
    pass.Win_page = pages.win;
    pass.Lose_page = pages.lose;
    pass.caveat = pages.caveat;
    pass.Step = &step;
    pass.Game_control = &control;
    pass.Score = &score;
    pass.next_open_level_point = stage.next_open_level_point;
    pass.Win_page_delay = kWinPageDelay;

    score.Game_Control = &control;
    score.Coins = &coins;
    score.pass_control = &pass;
    score.Cur_Story = stage.Cur_Story;
    score.IsStory = stage.IsStory;

    step.Cur_target = stage.Cur_target;
    step.onestar_target = stage.onestar_target;
    step.twostar_target = stage.twostar_target;
    step.threestar_target = stage.threestar_target;
    step.PassStars = &pass;
    step.Game_control = &control;
    step.Level = stage.Level;

    level.Level_Arr = stage.Level_Arr;
    level.Number = &control;

    auto warnClip = capWarnClip();
    // Each cell is two objects, a GameNumber for the logic and a NumberDisplay for the looks,
    // filed under the same k in the control's two arrays. Building one without the other would
    // break that pairing.
    for (int k = 0; k < rule::kCells; ++k) {
        mt::GameObject& cellObj = w.create("Number_arr_" + std::to_string(k));
        cellObj.localPosition = cellPosition(k);
        auto& cell = cellObj.add<GameNumber>();
        cell.Coins = &coins;
        cell.Coin_fly = &flight;
        cell.Task = &tasks;
        cell.town = &town;
        cell.Pass = &pass;
        // Star totals above the table keep the widest cap rather than refusing every merge.
        cell.M_id = GameNumber::capForStars(24);
        control.Number_arr[k] = &cell;
        control.NumberDisplay_arr[k] = &buildVisual(w, k, icons, warnClip);
    }

    // The confirm pointer in Pages is null by default and is dereferenced here, so buildPages has
    // to set it in every mode.
    buildWaysOut(w, endless, control, score, *pages.confirm);
    if (!settings.address.empty()) buildMakerButton(w, level, settings);
    Item_Display& items = buildItems(w, control);
    control.item = &items;
    // The bonus needs the item bar, the tutorial needs the bonus and the news cards need both,
    // which fixes the order of these calls.
    FlyControl& fly = buildBonus(w, control, pass, items, coins, roulette);
    if (stage.Tutorial) buildTutorial(w, control, fly);
    buildNews(w, stage, control, fly, items, watch);
    buildKeeper(w, stage, {control, step, town, pass, items, fly, monsters, coins});
    // The portrait layout moves objects by name, among them the item pictures and the ways out, so
    // it has to run after the builders that create them.
    arrangeForShape(w, arrangePlayForPortrait, {"background"}, arrangePlayForSideways);
    // These three names must exist by now and carry a sprite, because the result of find is used
    // untested. Renaming one of the objects means changing it here as well.
    for (const char* over : {"side_plate", "Coin_plate", "town_HP"})
        town.DisATK->Keep_clear.push_back(w.find(over)->get<mt::Sprite>());
}

} // namespace game
