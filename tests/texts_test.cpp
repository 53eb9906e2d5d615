// Every text the player reads comes from the language table, in all three languages: each
// screen's labels (its hidden panels too) and the messages its controllers show. A label
// without an ID, an ID the table lacks or an ID without words in one language fails the run.
#include "assault/MonsterArr.h"
#include "assault/Monster_attack.h"
#include "hub/Button_Control.h"
#include "hub/Main_level_control.h"
#include "hub/Task_control.h"
#include "hub/Task_data.h"
#include "items/Item_Display.h"
#include "items/Item_banner.h"
#include "items/Item_features.h"
#include "items/Item_question.h"
#include "items/Roll_loop.h"
#include "items/item_control.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LanguageManager.h"
#include "services/UILanguage.h"
#include "stage/Play_Score_Control.h"
#include "stage/Step_control.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using game::LanguageData;
using game::LanguageManager;
using game::UILanguage;

// How a label that needs no words of its own is told apart: by what it shows. Numbers and
// counts ("120", "3 / 10", "-45", "10k", "★ 1  ★★ 6  ★★★ 12", "1.2e+20"), placeholders
// ("?????") and empty labels (whose words a controller fills in later, checked below as it
// does) are run-time values. A letter of any script (CJK, kana, Latin other than a number's
// unit or exponent) makes a label words, which must come from the table through its
// UILanguage. The story's speaker and lines are the one exception: they come from the
// language's story series, which the story loader checks.
bool runTimeValue(const std::string& text) {
    // The last ASCII character passed, which decides whether a letter may be a number's unit; 0 at
    // the start and after a symbol, so a letter there makes words.
    char before = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            // A letter passes only straight after a digit: in "10k" the k follows 0, and in
            // "1.2e+20" the e follows 2. In "10kg" the k passes but then becomes the character
            // before g, so g makes the text words.
            bool unit = before >= '0' && before <= '9' &&
                        std::string("kMGTPEe").find(c) != std::string::npos;
            if (letter && !unit) return false;
            before = static_cast<char>(c);
            ++i;
            continue;
        }
        // The lead byte gives the length of a UTF-8 sequence: "★" takes three bytes, "×" two. The
        // whole symbol has to be cut out at once, as its later bytes mean nothing alone.
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        std::string symbol = text.substr(i, n);
        // The star and the multiplication sign; anything else beyond ASCII is a word.
        if (symbol != "★" && symbol != "×") return false;
        before = 0;
        i += n;
    }
    // Empty text never enters the loop and lands here, so an empty label counts as a run-time
    // value.
    return true;
}

// Names of objects, not table IDs; faults() skips them before it looks at their text.
const std::set<std::string> kStoryLines = {"Name_text", "Story_text"};

const std::vector<LanguageData>& table() {
    return test::languageTable();
}

// The record that answers for an ID: the last one.
const LanguageData* recordOf(const std::string& id) {
    // The loop runs on after a match so that a later record replaces an earlier one. Stopping at
    // the first would check words the game does not show when an ID occurs twice.
    const LanguageData* found = nullptr;
    for (const LanguageData& d : table())
        if (d.ID == id) found = &d;
    return found;
}

// What is wrong with the label's words, or "" when nothing is.
std::string fault(const mt::TextLabel& label, const LanguageManager& manager) {
    // The checks go from cause to effect and stop at the first fault: an ID, its record, its
    // words, its values, then the text on the label. Each relies on the ones before it, as the
    // record must be known to exist before its words are read.
    const UILanguage* ui = label.gameObject().get<UILanguage>();
    if (!ui || ui->ID.empty()) return "words \"" + label.text() + "\" without an ID";
    const LanguageData* rec = recordOf(ui->ID);
    if (!rec) return "ID \"" + ui->ID + "\" is not in the table";
    for (auto language :
         {game::LanguageStatus::tw, game::LanguageStatus::cn, game::LanguageStatus::en})
        if (rec->text(language).empty())
            return "ID \"" + ui->ID + "\" has no words in " + game::LanguageName(language);
    // Only a value marked as an ID has to be in the table; others, such as numbers, are put in as
    // they are.
    for (const game::TextArg& a : ui->Args)
        if (a.isID && !recordOf(a.value)) return "value \"" + a.value + "\" is not in the table";
    // The words were checked above in three languages at once, but the text shown can only match
    // what the manager composes now. That is why the tests below open each screen once per
    // language.
    if (label.text() != ui->Compose(manager))
        return "shows \"" + label.text() + "\", not its words \"" + ui->Compose(manager) + "\"";
    return "";
}

// Every label of the screen that shows words, shown or hidden.
std::vector<std::string> faults(mt::World& w) {
    std::vector<std::string> out;
    auto* manager = w.findObjectOfType<LanguageManager>();
    // Returned as a fault of its own, since without a manager there is nothing to compose the
    // expected text with.
    if (!manager) return {"the screen has no LanguageManager"};
    for (const auto& obj : w.objects()) {
        // A destroyed object can still be in the world's list, and its label no longer matters.
        // Whether an object is active is not asked, which is how hidden panels get checked.
        if (obj->destroyed() || kStoryLines.count(obj->name)) continue;
        const auto* label = obj->get<mt::TextLabel>();
        // The text is judged before its ID, so a label showing "120" needs no UILanguage, while
        // one showing a word without an ID goes on to fault() and is reported.
        if (!label || runTimeValue(label->text())) continue;
        if (std::string f = fault(*label, *manager); !f.empty())
            out.push_back(obj->name + ": " + f);
    }
    return out;
}

// Four named screens, Play_0 to Play_19 and Play_limit: 25 in all, so the test that opens each in
// three languages starts 75 games.
std::vector<std::string> allScreens() {
    std::vector<std::string> screens = {"Logo", "Title", "Main", "Story"};
    for (int i = 0; i < 20; ++i)
        screens.push_back("Play_" + std::to_string(i));
    screens.push_back("Play_limit");
    return screens;
}

TEST(Texts, TheTableHasWordsInEveryLanguageForEachIdOnce) {
    std::set<std::string> seen;
    for (const LanguageData& d : table()) {
        SCOPED_TRACE(d.ID);
        // Insertion fails for an ID already seen. recordOf() answers with the last record, so an
        // earlier one with the same ID would be dead text.
        EXPECT_TRUE(seen.insert(d.ID).second) << "a second record: the first one is never shown";
        EXPECT_FALSE(d.tw.empty());
        EXPECT_FALSE(d.cn.empty());
        EXPECT_FALSE(d.en.empty());
    }
}

TEST(Texts, EveryLabelOfEveryScreenHasItsWordsFromTheTable) {
    for (const std::string& screen : allScreens())
        for (int language = 1; language <= 3; ++language) {
            // The trace names the screen and language in each failure, since the fault itself only
            // names the object.
            SCOPED_TRACE(screen + " in language " + std::to_string(language));
            test::TestGame g;
            // Stored before the screen opens, so that its parts find the language when they start.
            g.store().setInt("Language", language);
            // What makes a screen build all its parts: a best score for the title's menu.
            g.store().setInt("BestScore", 40);
            g.open(screen);
            g.frames(2);
            // ADD_FAILURE does not end the test, so one run lists the faults of all screens and
            // languages.
            for (const std::string& f : faults(g.world()))
                ADD_FAILURE() << f;
        }
}

// Throws instead of handing back a null reference; gtest reports the exception as a failure, and
// the remaining cases of that test do not run.
template <class T> T& the(mt::World& w) {
    T* t = w.findObjectOfType<T>();
    if (!t) throw std::runtime_error("the screen has no such part");
    return *t;
}

// The name must belong to an object that carries a TextLabel; neither step is checked here.
mt::TextLabel& labelOf(mt::World& w, const std::string& name) {
    return *w.find(name)->get<mt::TextLabel>();
}

TEST(Texts, EveryMessageAControllerShowsHasItsWordsFromTheTable) {
    // One message and the way to bring it up: keys go into the store before the screen opens, show
    // runs once it is open, and labels names the objects whose text is then checked.
    struct Case {
        const char* what;
        const char* screen;
        std::map<std::string, int> keys;
        // Null where the stored keys and the opening of the screen already bring the message up.
        std::function<void(mt::World&)> show;
        std::vector<std::string> labels;
    };
    // Builds the step for a case. The flag is captured by value because the returned function runs
    // long after this call has ended. A Cur_target of 0 gives the loss by steps, 5 the loss by a
    // locked board.
    auto lose = [](bool outOfSteps) {
        return [outOfSteps](mt::World& w) {
            the<game::Step_control>(w).Cur_target = outOfSteps ? 0 : 5;
            the<game::Play_Score_Control>(w).ShowLoseReason();
        };
    };
    // The panel is made active before its text is filled in for the given item, 0 to 3.
    auto question = [](int item) {
        return [item](mt::World& w) {
            w.find("Item_question")->setActive(true);
            w.find("Item_question")->get<game::Item_question>()->ItemQuestion_info(item);
        };
    };
    // Asks for prize k directly, so the case does not depend on where a roll would stop.
    auto prize = [](int k) {
        return [k](mt::World& w) { w.find("Random_Obj")->get<game::Roll_loop>()->showPrize(k); };
    };
    // Captures only the pointer, so the line passed in must outlive the case; the callers use
    // constants of Item_features.
    auto pandora = [](const char* line) {
        return
            [line](mt::World& w) { w.find("Pandora_text")->get<game::Item_banner>()->show(line); };
    };
    auto shop = [](int item) {
        return [item](mt::World& w) {
            auto* s = w.find("Shop_panel")->get<game::item_control>();
            // Member functions in item order, so the index picks the description: shop(2) calls
            // itemC_data and shop(3) calls itemD_data. The index must stay within 0 to 3.
            void (game::item_control::*describe[4])() = {
                &game::item_control::itemA_data, &game::item_control::itemB_data,
                &game::item_control::itemC_data, &game::item_control::itemD_data};
            (s->*describe[item])();
        };
    };
    std::vector<Case> cases = {
        {"out of steps", "Play_2", {}, lose(true), {"Lose_hint"}},
        {"a locked board", "Play_2", {}, lose(false), {"Lose_hint"}},
        {"out of steps, an upgrade paid for",
         "Play_2",
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}},
         lose(true),
         {"Lose_hint"}},
        {"a locked board, an upgrade paid for",
         "Play_2",
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}},
         lose(false),
         {"Lose_hint"}},
        {"out of steps, an item held", "Play_2", {{"ItemB", 1}}, lose(true), {"Lose_hint"}},
        {"a locked board, an item held", "Play_2", {{"ItemB", 1}}, lose(false), {"Lose_hint"}},
        {"no items left",
         "Play_2",
         {},
         nullptr,
         {"item_reason_0", "item_reason_1", "item_reason_2", "item_reason_3"}},
        {"items before the first move",
         "Play_2",
         {{"ItemA", 1}, {"ItemB", 1}, {"ItemC", 1}, {"ItemD", 1}},
         nullptr,
         {"item_reason_0", "item_reason_3"}},
        {"nothing to undo",
         "Play_2",
         {{"ItemA", 2}},
         [](mt::World& w) {
             // The state is set by hand instead of played out. Two of ItemA are in the store,
             // which keeps this reason apart from the one for having no items left.
             auto& bar = the<game::Item_Display>(w);
             bar.IsFirstStep = true;
             bar.IsNoUndo = true;
             bar.item_button_list[0]->setInteractable(false);
             bar.Noitem_Ia();
         },
         {"item_reason_0"}},
        {"the coins prize", "Play_2", {}, prize(0), {"Roll_prize_text"}},
        {"the undo prize", "Play_2", {}, prize(1), {"Roll_prize_text"}},
        {"the Pandora prize", "Play_2", {}, prize(4), {"Roll_prize_text"}},
        {"Pandora levels up",
         "Play_2",
         {},
         pandora(game::Item_features::kPandoraLevelUp),
         {"Pandora_text"}},
        {"Pandora shuffles",
         "Play_2",
         {},
         pandora(game::Item_features::kPandoraShuffle),
         {"Pandora_text"}},
        {"the shop on the bomb", "Main", {}, shop(2), {"Item_title", "Item_info"}},
        {"the shop on the Pandora box", "Main", {}, shop(3), {"Item_title", "Item_info"}},
        {"the gate before the last stage", "Main", {{"Pass_level", 18}}, nullptr, {"Final_need"}},
        {"too few coins for an upgrade",
         "Main",
         {{"MonsterUnlock_0", 1}},
         [](mt::World& w) {
             // The page is opened first, then its button pressed as a player would. The case
             // stores no coins, so the press has to end in the refusal.
             w.find("Monster_page")->setActive(true);
             w.find("Level_button")->get<mt::Button>()->press();
         },
         {"No_money_text"}},
        {"a collected task", "Main", {{"Task2", -1}}, nullptr, {"get_after_text_2"}},
        {"the prologue", "Story", {}, nullptr, {"Story_title"}},
        {"a part before a stage",
         "Story",
         {{"ChapterAB", 0}, {"Section", 3}},
         nullptr,
         {"Story_title"}},
        {"a part after a stage",
         "Story",
         {{"ChapterAB", 1}, {"Section", 3}},
         nullptr,
         {"Story_title"}},
        {"the final judgement",
         "Story",
         {{"ChapterAB", 1}, {"Section", 7}},
         nullptr,
         {"Story_title"}},
    };
    // Adds four cases, one per item, each checking the title, the description and the info label.
    for (int item = 0; item < 4; ++item)
        cases.push_back({"the item question",
                         "Play_2",
                         {},
                         question(item),
                         {"ItemQuestion_title", "ItemQuestion_desc", "item_info"}});
    // Adds one case for each of 16 kinds. With the 23 listed above and the four questions that
    // makes 43 cases, or 129 games over three languages.
    for (int kind = 0; kind < 16; ++kind)
        cases.push_back({"a kind's card",
                         "Main",
                         {{"MonsterUnlock_" + std::to_string(kind), 1}},
                         [kind](mt::World& w) {
                             // The card is filled through the same chain of parts the screen
                             // holds, from Button_Control to the array and on to the level
                             // control. For kind 5 the store has MonsterUnlock_5 set and
                             // M_array[5] is shown.
                             auto& arr = *the<game::Button_Control>(w).M_date;
                             arr.m_main_Level_Control->setdata(arr.M_array[kind]);
                         },
                         {"MonsterName", "MonsterInfo"}});
    for (const Case& c : cases)
        for (int language = 1; language <= 3; ++language) {
            SCOPED_TRACE(std::string(c.what) + " in language " + std::to_string(language));
            // A new game for each pair, so no key, panel or message carries over from the case
            // before.
            test::TestGame g;
            g.store().setInt("Language", language);
            for (auto& [k, v] : c.keys)
                g.store().setInt(k, v);
            g.open(c.screen);
            g.frames(2);
            // Calling an empty std::function throws, so the cases without a step have to be passed
            // over.
            if (c.show) c.show(g.world());
            // One more frame lets work that show left for the next update reach the labels.
            g.frames(1);
            auto& manager = the<LanguageManager>(g.world());
            for (const std::string& name : c.labels) {
                mt::TextLabel& label = labelOf(g.world(), name);
                // The scan of whole screens lets an empty label pass as a run-time value; here the
                // message is due, so empty text is a failure.
                EXPECT_FALSE(label.text().empty()) << name;
                std::string f = fault(label, manager);
                EXPECT_EQ(f, "") << name;
            }
        }
}

// A loss says what would help next time: out of steps, an upgrade the purse pays for first, else
// an item held; on a board that locked, the item first, since a bomb or a swap frees it.
TEST(Texts, TheLossPageSaysWhatWouldHelp) {
    // The state at the loss and the table ID the hint must then carry.
    struct Case {
        const char* what;
        bool boardFull;
        std::map<std::string, int> keys;
        const char* id;
    };
    // Shared by two cases that differ only in boardFull, so the change of ID between them can come
    // only from the kind of loss.
    const std::map<std::string, int> upgradeAndItem = {
        {"Coins", 99999}, {"MonsterUnlock_0", 1}, {"ItemA", 1}};
    // Each way an upgrade can fall through has its own case: no kind unlocked, a level of 100
    // despite 99999 coins, or only 10 coins. All three must fall back to the plain hint.
    const std::vector<Case> cases = {
        {"nothing to hand", false, {}, "lose_out_of_steps"},
        {"an upgrade paid for",
         false,
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}},
         "lose_out_of_steps_upgrade"},
        {"coins but no kind summoned", false, {{"Coins", 99999}}, "lose_out_of_steps"},
        {"a kind at the top level",
         false,
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}, {"Monster0_level", 100}},
         "lose_out_of_steps"},
        {"too few coins for the upgrade",
         false,
         {{"Coins", 10}, {"MonsterUnlock_0", 1}},
         "lose_out_of_steps"},
        {"an item held", false, {{"ItemD", 2}}, "lose_out_of_steps_item"},
        {"both, out of steps: the upgrade first", false, upgradeAndItem,
         "lose_out_of_steps_upgrade"},
        {"both, a full board: the item first", true, upgradeAndItem, "lose_board_full_item"},
        {"a full board, an upgrade only",
         true,
         {{"Coins", 99999}, {"MonsterUnlock_0", 1}},
         "lose_board_full_upgrade"},
        {"a full board, nothing to hand", true, {}, "lose_board_full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame g;
        for (const auto& [k, v] : c.keys)
            g.store().setInt(k, v);
        g.open("Play_2");
        // The board is never really filled. With Cur_target left as the stage set it, the loss is
        // taken for a locked board; setting it to 0 makes it a loss by steps.
        if (!c.boardFull) the<game::Step_control>(g.world()).Cur_target = 0;
        the<game::Play_Score_Control>(g.world()).ShowLoseReason();
        // Compares the ID, not the text, so no language has to be set and no frame has to pass.
        // That these IDs have words is the business of the tests above.
        EXPECT_EQ(g.world().find("Lose_hint")->get<game::UILanguage>()->ID, c.id);
    }
}

} // namespace
