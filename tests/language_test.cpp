// The languages: the table's reader, the lookup, the choice kept in the store, the labels that
// follow a choice at once, and the message templates.
#include "assault/MonsterArr.h"
#include "hub/Button_Control.h"
#include "hub/Main_level_control.h"
#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LanguageData.h"
#include "services/LanguageManager.h"
#include "services/LanguageStatus.h"
#include "services/UILanguage.h"
#include "support/StageFixture.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using game::LanguageData;
using game::LanguageManager;
using game::LanguageStatus;
using game::UILanguage;

// ---------------------------------------------------------------- the table's reader

std::string writeTable(const std::string& text) {
    // Every call writes the same path, so a new table replaces the one before it. The
    // malformed-table test rebuilds this path by hand to check the start of each message, so the
    // two spellings of the name have to change together.
    std::string path = testing::TempDir() + "language_case.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. A named stream would still be open at the return, and part of the text
    // could still be in its buffer when the loader reads the file.
    std::ofstream(path) << text;
    return path;
}

// Turns the loader's exception into a string that a table of cases can compare. A table that loads
// without complaint gives "", which fails both of the caller's checks, so a case wrongly accepted
// can't pass unnoticed. An exception of another type isn't caught here and fails the test itself.
std::string refusal(const std::string& text) {
    try {
        game::loadLanguageTable(writeTable(text));
    } catch (const mt::DataError& e) {
        return e.what();
    }
    return "";
}

// The reader doesn't merge records: "a" appears twice and both are kept, in file order, which is
// why the size is 3 and not 2. Choosing between records that share an ID is left to the lookup,
// which depends on that order.
TEST(LanguageTable, ReadsEveryRecordInOrderAndLeavesAnAbsentLanguageEmpty) {
    auto table = game::loadLanguageTable(
        writeTable("[\n {\"ID\": \"a\", \"tw\": \"甲\", \"cn\": \"甲\", \"en\": \"A\"},\n"
                   " {\"ID\": \"b\", \"tw\": \"乙\"},\n"
                   " {\"ID\": \"a\", \"en\": \"A again\"}\n]\n"));
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].ID, "a");
    EXPECT_EQ(table[0].text(LanguageStatus::en), "A");
    EXPECT_EQ(table[1].text(LanguageStatus::tw), "乙");
    // Record "b" has no "cn" member, and that is no error: it reads as an empty text, the same
    // value the lookup treats as missing words.
    EXPECT_EQ(table[1].text(LanguageStatus::cn), "");
    EXPECT_EQ(table[2].text(LanguageStatus::en), "A again");
}

TEST(LanguageTable, AMalformedTableNamesTheFileThePositionAndTheRecord) {
    struct Case {
        const char* what;
        std::string text;
        const char* where;   // the position after the file's name
        const char* message; // a part of what follows
    };
    // Ends in a comma and a newline so that a bad record can be put straight after it. Changing
    // its line count or the leading space of the records moves the positions expected below.
    const std::string good = " {\"ID\": \"ok\", \"tw\": \"好\", \"cn\": \"好\", \"en\": \"OK\"},\n";
    const std::vector<Case> cases = {
        {"not JSON", "[\n" + good + " {\"ID\": \"x\" \"tw\": \"y\"}\n]", ":3:16: ", "syntax error"},
        {"not a list", "{\"ID\": \"x\"}", ": ", "must be a list of records"},
        {"a record that is no object", "[\n" + good + " \"loose words\"\n]", "",
         "must be an object"},
        {"no ID", "[\n" + good + " {\"tw\": \"字\"}\n]", ":3:2: record 1", "missing \"ID\""},
        {"an empty ID", "[\n" + good + " {\"ID\": \"\"}\n]", ":3:2: record 1",
         "\"ID\" must not be empty"},
        {"words that are no text", "[\n" + good + " {\"ID\": \"n\", \"en\": 5}\n]",
         ":3:2: record 1 (\"n\")", "\"en\" must be a text"},
        {"an unknown language", "[\n" + good + " {\"ID\": \"n\", \"jp\": \"字\"}\n]",
         ":3:2: record 1 (\"n\")", "unknown member \"jp\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = refusal(c.text);
        std::string path = testing::TempDir() + "language_case.json";
        // Searching backwards from position 0 can match at the very start only, so this is a
        // "begins with" test. Where the case gives no position, it checks just that the message
        // opens with the file's path.
        EXPECT_EQ(message.rfind(path + c.where, 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// ---------------------------------------------------------------- the lookup

const std::vector<LanguageData> kTable = {
    {"hello", "你好", "你好呀", "Hello"},
    {"twice", "第一", "第一", "first"},
    {"twice", "第二", "", "second"},
    {"tw_only", "只有繁體", "", ""},
    {"price", "{0} 金幣，還有 {1}", "{0} 金币，还有 {1}", "{0} coins and {1}"},
};

// A screen with a manager over kTable, and a label of each kind for the refresh.
void languageScreen(mt::World& w) {
    // The table is filled in after the component is added but before the first frame, when the
    // labels look up their words.
    auto& m = w.create("LanguageManager").add<LanguageManager>();
    m.LanguageData_List = kTable;
    // Builds one localised label and returns its UILanguage so the caller can give it arguments as
    // well. The object is switched off last, once its ID is set, so a hidden label differs from a
    // shown one in nothing but its active state.
    auto label = [&](const std::string& name, const std::string& id, bool shown) {
        mt::GameObject& obj = w.create(name);
        obj.add<mt::TextLabel>();
        auto& ui = obj.add<UILanguage>();
        ui.ID = id;
        obj.setActive(shown);
        return &ui;
    };
    label("greeting", "hello", true);
    label("hidden", "hello", false);
    // The second argument is itself an ID, not fixed words, so it has to be looked up again at
    // each choice of language: "12 金幣，還有 你好" becomes "12 coins and Hello", with both the template
    // and the argument changed.
    label("message", "price", true)->Args = {12, game::TextArg::ID("hello")};
}

class Language : public ::testing::Test {
  protected:
    test::TestGame g;

    // Has to run before manager() or text(), which dereference what they find without a check. The
    // one frame lets the labels set their first words, and reading the log then empties it, so a
    // test sees just the lines it causes itself.
    void open() {
        g.world().registerScreen("Languages", languageScreen);
        g.open("Languages");
        g.frames(1);
        g.logLines();
    }
    LanguageManager& manager() { return *g.world().findObjectOfType<LanguageManager>(); }
    std::string text(const std::string& name) {
        return g.world().find(name)->get<mt::TextLabel>()->text();
    }
};

TEST_F(Language, GetTextTakesTheLastRecordAndShowsTheIdForMissingWords) {
    struct Case {
        int language;
        const char* id;
        const char* shown;
    };
    const Case cases[] = {
        {1, "hello", "你好"},
        {2, "hello", "你好呀"},
        {3, "hello", "Hello"},
        // The last record of an ID wins, even where an earlier one has words and it has none.
        {1, "twice", "第二"},
        {2, "twice", "twice"},
        {3, "twice", "second"},
        {2, "tw_only", "tw_only"},
        {3, "tw_only", "tw_only"},
        {1, "nowhere", "nowhere"},
        {3, "", ""},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.id);
        // The choice writes to the log too, so the log is emptied on the next line, before the
        // lookups whose lines are checked below.
        manager().SetLanguge(c.language);
        g.logLines();
        EXPECT_EQ(manager().GetText(c.id), c.shown);
        EXPECT_EQ(manager().TextOf(c.id), c.shown);
        // Languages are numbered from 1, so the first entry is a filler that keeps the number
        // usable as an index.
        const char* names[] = {"", "tw", "cn", "en"};
        // Two lookups ran since the log was emptied, yet one pair of lines is expected, such as
        // "en" and "3". GetText and TextOf must agree on the words but must not both write this
        // pair.
        EXPECT_EQ(g.logLines(),
                  (std::vector<std::string>{names[c.language], std::to_string(c.language)}));
    }
}

TEST_F(Language, SetLangugeTakesOneToThreeAndIgnoresAnyOtherNumber) {
    open();
    // Starts from English, not the default, so that a wrong number falling back to traditional
    // Chinese would show up in the status, the store and the label.
    manager().SetLanguge(3);
    g.logLines();
    for (int wrong : {0, 4, -1, 99}) {
        SCOPED_TRACE(wrong);
        manager().SetLanguge(wrong);
        EXPECT_EQ(manager().Language_Status, LanguageStatus::en);
        EXPECT_EQ(g.store().getInt("Language"), 3);
        EXPECT_EQ(text("greeting"), "Hello");
        EXPECT_TRUE(g.logLines().empty()) << "nothing is redone";
    }
    // The order matters: the language stands at 3 here, so 2, 1 and 3 are each a real change from
    // the one before.
    for (int right : {2, 1, 3}) {
        manager().SetLanguge(right);
        EXPECT_EQ(static_cast<int>(manager().Language_Status), right);
        EXPECT_EQ(g.store().getInt("Language"), right);
        // Only language 2 takes the simplified letterforms. English shares the traditional setting
        // with language 1.
        EXPECT_EQ(g.world().letterforms,
                  right == 2 ? mt::Letterforms::Simplified : mt::Letterforms::Traditional);
    }
}

TEST_F(Language, ANewManagerStartsFromTheStoredChoice) {
    struct Case {
        int stored; // 0: never written
        LanguageStatus starts;
        const char* greeting;
    };
    const Case cases[] = {
        {0, LanguageStatus::tw, "你好"},   {1, LanguageStatus::tw, "你好"},
        {2, LanguageStatus::cn, "你好呀"}, {3, LanguageStatus::en, "Hello"},
        {7, LanguageStatus::tw, "你好"},
    };
    // Each case needs a game of its own, with its own store, because the stored choice must be in
    // place before the screen and its manager are built. The fixture's game is not used in this
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TestGame game;
        // For 0 the key is left unwritten, which tests a missing value and not a stored zero. The
        // stored 7 is outside 1 to 3 and must start as language 1, just as the missing value does.
        if (c.stored) game.store().setInt("Language", c.stored);
        game.world().registerScreen("Languages", languageScreen);
        game.open("Languages");
        game.frames(1);
        auto* m = game.world().findObjectOfType<LanguageManager>();
        EXPECT_EQ(m->Language_Status, c.starts);
        EXPECT_EQ(game.world().find("greeting")->get<mt::TextLabel>()->text(), c.greeting);
    }
    // A choice made on one screen is the next screen's.
    test::TestGame game;
    game.world().registerScreen("Languages", languageScreen);
    game.open("Languages");
    // The choice is made before a single frame has run, and opening the screen again builds a new
    // manager. Simplified words at the end therefore show that the choice reached the store at
    // once.
    game.world().findObjectOfType<LanguageManager>()->SetLanguge(2);
    game.open("Languages");
    game.frames(1);
    EXPECT_EQ(game.world().find("greeting")->get<mt::TextLabel>()->text(), "你好呀");
}

TEST_F(Language, AChoiceRedoesEveryLabelAtOnceHiddenOnesAndMessagesToo) {
    open();
    EXPECT_EQ(text("message"), "12 金幣，還有 你好");
    manager().SetLanguge(3);
    // Before any further frame.
    EXPECT_EQ(text("greeting"), "Hello");
    // This label has been inactive since the screen was built, so the refresh has to reach
    // inactive objects as well as active ones.
    EXPECT_EQ(text("hidden"), "Hello");
    EXPECT_EQ(text("message"), "12 coins and Hello");
    manager().SetLanguge(2);
    EXPECT_EQ(text("message"), "12 金币，还有 你好呀");
    // The hidden label, shown later, keeps the words of the language chosen.
    g.world().find("hidden")->setActive(true);
    // The label gets its first active frame here, and whatever it does on starting must leave it
    // with the current language's words.
    g.frames(1);
    EXPECT_EQ(text("hidden"), "你好呀");
}

TEST_F(Language, SayShowsAMessageAndKeepsItThroughAChoice) {
    open();
    mt::TextLabel* label = g.world().find("greeting")->get<mt::TextLabel>();
    // Say takes over a label that was showing "hello": from now on its template is "price" with
    // these two arguments. The check after the next choice proves that both were kept, since the
    // words are built again from them.
    UILanguage::Say(label, "price", {3, "x"});
    EXPECT_EQ(label->text(), "3 金幣，還有 x");
    manager().SetLanguge(3);
    EXPECT_EQ(label->text(), "3 coins and x");
    // Words that are no longer localised stay through a choice.
    UILanguage::Plain(label, "?????");
    manager().SetLanguge(1);
    EXPECT_EQ(label->text(), "?????");
}

TEST(UILanguageLog, StartingSaysWhatItSetOrWhatItLacks) {
    struct Case {
        const char* what;
        bool withLabel, withManager;
        // The lines of the first frame, in order. The case without a label has a manager and still
        // expects one line, so "tw" and "1" come from looking up the words and not from the
        // manager's own start.
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"a label and a manager", true, true, {"tw", "1", "成功設置字串:你好"}},
        {"no label", false, true, {"找不到Txt:words"}},
        {"no manager", true, false, {"找不到Language_Manager:words"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestGame g;
        g.world().registerScreen("One", [c](mt::World& w) {
            if (c.withManager)
                w.create("LanguageManager").add<LanguageManager>().LanguageData_List = kTable;
            mt::GameObject& obj = w.create("words");
            // A known text set beforehand shows that a label with no manager keeps what it had and
            // is not blanked.
            if (c.withLabel) obj.add<mt::TextLabel>().setText("before");
            obj.add<UILanguage>().ID = "hello";
        });
        g.open("One");
        g.logLines();
        g.frames(1);
        EXPECT_EQ(g.logLines(), c.log);
        if (c.withLabel) {
            EXPECT_EQ(g.world().find("words")->get<mt::TextLabel>()->text(),
                      c.withManager ? "你好" : "before");
        }
    }
}

// Values are matched by the number in the braces, not by order, and a value may be used twice or
// not at all. A number with no value, such as {2} when one value is given, stays in the text as
// written, as do braces that hold no number.
TEST(FillTemplate, PutsEachValueInItsPlaceholder) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    const std::vector<Case> cases = {
        {"已收集 {0} / {1}", {"3", "28"}, "已收集 3 / 28"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"x"}, "xx"},
        {"no value for {2}", {"a"}, "no value for {2}"},
        {"not a placeholder: {x} {} {", {"a"}, "not a placeholder: {x} {} {"},
        {"nothing to fill {0}", {}, "nothing to fill {0}"},
        {"★ {0}\n目前 ★ {1}", {"21", "5"}, "★ 21\n目前 ★ 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(game::FillTemplate(c.text, c.values), c.filled);
    }
}

// ---------------------------------------------------------------- the language controls

std::string textOf(test::TestGame& g, const std::string& name) {
    return g.world().find(name)->get<mt::TextLabel>()->text();
}

// The three buttons' looks: which one shows lit (the gold button) and marked; -1 when more
// than one does, or when a button is lit but not marked or marked but not lit.
int lit(test::TestGame& g) {
    // The result uses the store's numbering: with only the second button lit, i is 1 and the
    // answer is 2, the value saved for "cn". It is 0 when no button is lit.
    int found = 0;
    const char* codes[] = {"tw", "cn", "en"};
    const mt::Picture* gold = g.world().pictures().get("ui/button_gold");
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string("Language_") + codes[i];
        // Compares picture pointers, so it relies on the sprite and the lookup sharing one picture
        // object for the name.
        bool on = g.world().find(name)->get<mt::Sprite>()->picture() == gold;
        if (on != g.world().find(name + "_mark")->activeSelf()) return -1;
        // Once found is non-zero, another lit button turns it to -1. As -1 also counts as true, a
        // third one leaves it there.
        if (on) found = found ? -1 : i + 1;
    }
    return found;
}

struct Choice {
    const char* button;
    int language;
    std::map<std::string, std::string> words; // label: its words once chosen
};

TEST(LanguageControl, TheTitlesButtonsChangeItsWordsAtOnceAndTheNextScreensToo) {
    const Choice choices[] = {
        {"Language_en",
         3,
         {{"title_word", "Monstile"}, {"Start_word", "Tap to start"}, {"Limit_label", "Endless"}}},
        {"Language_cn",
         2,
         {{"title_word", "魔物方块"}, {"Start_word", "点击屏幕开始"}, {"Limit_label", "无尽模式"}}},
        {"Language_tw",
         1,
         {{"title_word", "魔物方塊"}, {"Start_word", "點擊畫面開始"}, {"Limit_label", "無盡模式"}}},
    };
    test::TestGame g;
    g.open("Title");
    g.frames(2);
    // Nothing has been stored yet, so the first button must be lit by default.
    EXPECT_EQ(lit(g), 1);
    // Starting from language 1, the order 3, 2, 1 makes every click a real change and ends back at
    // 1. That is why English has to be clicked again before the hub is opened.
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.button);
        g.click(c.button);
        EXPECT_EQ(g.store().getInt("Language"), c.language);
        EXPECT_EQ(lit(g), c.language);
        for (auto& [name, words] : c.words)
            EXPECT_EQ(textOf(g, name), words) << name;
    }
    // Gives a screen change time to happen, in case one of the clicks above also counted as a tap
    // to start.
    g.seconds(3);
    EXPECT_EQ(g.world().currentScreen(), "Title") << "a language button is no start tap";
    // The hub opens in the language last chosen.
    g.click("Language_en");
    g.store().setInt("GameStart", 1);
    g.open("Main");
    g.frames(2);
    EXPECT_EQ(textOf(g, "Task_button_caption"), "Tasks");
    EXPECT_EQ(textOf(g, "Sound_button_caption"), "Settings");
    EXPECT_EQ(lit(g), 3);
}

TEST(LanguageControl, TheSettingsPanelRedoesTheWholeHubMessagesAndHiddenPanelsToo) {
    test::TestGame g;
    // The gate before the last stage shows its message; kind 0 is on the card.
    g.store().setInt("GameStart", 1);
    g.store().setInt("Pass_level", 18);
    g.store().setInt("MonsterUnlock_0", 1);
    g.open("Main");
    g.frames(2);
    auto& kinds = *g.world().findObjectOfType<game::Button_Control>()->M_date;
    // Fills the card directly with the first kind, so "MonsterName" holds a name to translate
    // although the monster page has not been opened.
    kinds.m_main_Level_Control->setdata(kinds.M_array[0]);
    g.click("Sound_button");
    g.frames(1);
    // Several of these labels sit on panels that are closed while the settings are open, such as
    // the shop's and the tasks' titles. No star count is stored, so the gate's message reads 0
    // against its 21 in both languages.
    const Choice choices[] = {
        {"Language_en",
         3,
         {{"Sound_panel_title", "Settings"},
          {"Language_caption", "Language"},
          {"Shop_panel_title", "Item shop"},
          {"Task_title", "Tasks"},
          {"Gallery_count", "Collected 0 / 28"},
          {"Final_need", "★ 21\nNow ★ 0"},
          {"MonsterName", "Slime"},
          {"Star_level_arr_0_name", "Novice"},
          {"info_0", "Summon 50 monsters"}}},
        {"Language_cn",
         2,
         {{"Sound_panel_title", "设置"},
          {"Language_caption", "语言"},
          {"Task_title", "任务"},
          {"Final_need", "★ 21\n当前 ★ 0"},
          {"MonsterName", "史莱姆"},
          {"info_0", "召唤 50 只魔物"}}},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.button);
        g.click(c.button);
        EXPECT_EQ(g.store().getInt("Language"), c.language);
        EXPECT_TRUE(g.world().find("Sound_panel")->activeSelf()) << "the panel stays open";
        EXPECT_EQ(lit(g), c.language);
        for (auto& [name, words] : c.words)
            EXPECT_EQ(textOf(g, name), words) << name;
    }
}

// A bar button and the panel it opens go by one name in every language.
TEST(LanguageControl, EachHubButtonAndThePanelItOpensShareOneName) {
    // Each pair is compared with each other and not with fixed words, so a translation may be
    // reworded freely as long as the button and its panel change together.
    const std::pair<const char*, const char*> pairs[] = {
        {"Gallery_button_caption", "Gallery_panel_title"},
        {"Task_button_caption", "Task_title"},
        {"Sound_button_caption", "Sound_panel_title"},
        {"Monster_icon_label", "Monster_page_title"},
    };
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE(language);
        test::TestGame g;
        // Stored before the hub opens, so its labels get the language on starting and not from a
        // refresh.
        g.store().setInt("Language", language);
        g.store().setInt("GameStart", 1);
        g.open("Main");
        g.frames(2);
        for (auto [button, title] : pairs)
            EXPECT_EQ(textOf(g, button), textOf(g, title)) << button;
    }
}

TEST(LanguageControl, AStageOpensInTheStoredLanguageAndItsMessagesFollow) {
    struct Case {
        int language;
        const char* title;
        const char* retry;
        const char* lockReason;
    };
    const Case cases[] = {
        {1, "第 3 關 森林入口", "重新挑戰", "數量不足"},
        {2, "第 3 关 森林入口", "重新挑战", "数量不足"},
        {3, "3. Forest Edge", "Retry", "None left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::TestGame g;
        g.store().setInt("Language", c.language);
        // Screens are numbered from 0 and titles from 1, so "Play_2" is the third stage. The
        // English title also orders its parts differently from the Chinese ones, which the
        // template of each language decides.
        g.open("Play_2");
        g.frames(2);
        EXPECT_EQ(textOf(g, "Level_title"), c.title);
        EXPECT_EQ(textOf(g, "retry_label"), c.retry);
        // The test stores no items, so the reason expected on the first item is the one for having
        // none left.
        EXPECT_EQ(textOf(g, "item_reason_0"), c.lockReason);
    }
}

} // namespace
