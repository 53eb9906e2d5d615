// Every panel fits its arrangement: what it shows stays inside its frame, no two of its labels
// or buttons lie on one another, and the purse and the bar that stay over it are left clear. On a
// phone, upright or on its side, every screen's buttons take a fingertip and its words read at
// arm's length.
#include "hub/Button_Control.h"
#include "items/Item_Display.h"
#include "items/Item_question.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "services/UILanguage.h"
#include "support/Layout.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::Area;

struct Shape {
    const char* name;
    mt::Vec2 screen;
};
const Shape kShapes[] = {{"16:9", {1280, 720}},
                         {"4:3", {1024, 768}},
                         {"upright 450x975", {450, 975}},
                         {"sideways 844x390", {844, 390}}};

struct Language {
    const char* name;
    int value;
};
const Language kLanguages[] = {{"English", 3}, {"traditional Chinese", 1}};

struct PanelCase {
    const char* screen;
    const char* root;
    const char* frame;
    // Opens what the panel shows, as play would.
    std::function<void(mt::World&)> show;
    // What stays drawn over the panel: its labels and buttons must not meet it, nor its frame
    // where the frame's art fills its rectangle.
    std::vector<std::string> clear;
    bool solidFrame;
    // The share of the frame's width, on each side, that its art leaves bare or rims.
    float rim;
    // Pictures of the panel its words must not cover.
    std::vector<std::string> pictures;
    // What lies under the panel and must be hidden by its frame.
    std::vector<std::string> covered = {};
    // Arranged on its own only on a phone, upright or on its side.
    bool phoneOnly = false;
    // What stands over the frame's edge by design, as a ribbon title over a card.
    std::vector<std::string> overhang = {};
};

void activate(mt::World& w, const std::string& name) {
    w.find(name)->setActive(true);
}

// A game six stages and six stars in, in `language`, on a screen of this shape.
void openIn(test::TestGame& g, mt::Vec2 screen, const Language& language, const char* name) {
    g.store().setInt("Language", language.value);
    g.store().setInt("GameStart", 1);
    g.store().setInt("Pass_level", 6);
    g.store().setInt("Stars", 6);
    g.world().camera().screenSize = screen;
    g.open(name);
}

const std::vector<std::string> kHud = {"Coin_plate",
                                       "Star_plate",
                                       "Monster_icon_label",
                                       "Task_button_caption",
                                       "Gallery_button_caption",
                                       "Shop_button_caption",
                                       "Sound_button_caption"};

const PanelCase kPanels[] = {
    {"Play_3",
     "Pause_page",
     "Pause_page_card",
     [](mt::World& w) { activate(w, "Pause_page"); },
     {},
     false,
     0.05f,
     {}},
    {"Play_3",
     "Lose_page",
     "Lose_page_card",
     [](mt::World& w) {
         activate(w, "Lose_page");
         game::UILanguage::Say(w.find("Lose_hint")->get<mt::TextLabel>(), "lose_board_full_upgrade");
     },
     {},
     false,
     0.05f,
     {}},
    {"Play_5",
     "Win_page",
     "Win_page_card",
     [](mt::World& w) {
         activate(w, "Win_page");
         activate(w, "Fallen_badge");
     },
     {},
     false,
     0.05f,
     {"Fallen_badge_town"}},
    {"Main",
     "Monster_page",
     "Monster_page_panel",
     [](mt::World& w) {
         // A summoned kind's card, with its level, its cost and its Upgrade.
         w.store().setInt("MonsterUnlock_0", 1);
         w.findObjectOfType<game::Button_Control>()->MonsterUnlock();
         activate(w, "Monster_page");
         w.find("Button_arr_0")->get<mt::Button>()->press();
     },
     kHud,
     true,
     0,
     {}},
    {"Main",
     "Shop_panel",
     "Shop_panel_frame",
     [](mt::World& w) { activate(w, "Shop_panel"); },
     kHud,
     false,
     0,
     {}},
    {"Main",
     "Gallery_panel",
     "Gallery_panel_frame",
     [](mt::World& w) {
         activate(w, "Gallery_panel");
         activate(w, "pic");
     },
     kHud,
     false,
     0,
     {}},
    {"Main",
     "Task_panel",
     "Task_panel_back",
     [](mt::World& w) { activate(w, "Task_panel"); },
     kHud,
     false,
     0,
     {}},
    {"Main",
     "NewGame_confirm",
     "NewGame_confirm_frame",
     [](mt::World& w) {
         activate(w, "Sound_panel");
         activate(w, "NewGame_confirm");
     },
     {},
     false,
     0,
     {},
     {"Sound_panel_close"}},
    {"Main",
     "Sound_panel",
     "Sound_panel_frame",
     [](mt::World& w) { activate(w, "Sound_panel"); },
     kHud,
     false,
     0.02f,
     {}},
    {"Main",
     "Ending_page",
     "Ending_page_frame",
     [](mt::World& w) { activate(w, "Ending_page"); },
     kHud,
     false,
     0,
     {}},
    {"Main",
     "Fist_mask",
     "Fist_mask_card",
     [](mt::World& w) { activate(w, "Fist_mask"); },
     {},
     false,
     0.02f,
     {},
     {},
     false,
     {"Fist_mask_title"}},
    {"Main",
     "Resume_offer",
     "Resume_offer_frame",
     [](mt::World& w) { activate(w, "Resume_offer"); },
     kHud,
     false,
     0.02f,
     {}},
    {"Play_3",
     "Confirm_page",
     "Confirm_page_card",
     [](mt::World& w) { activate(w, "Confirm_page"); },
     {},
     false,
     0.05f,
     {}},
    {"Play_3",
     "caveat",
     "caveat_card",
     [](mt::World& w) { activate(w, "caveat"); },
     {},
     false,
     0.05f,
     {}},
    {"Play_5",
     "Item_question",
     "Item_question_card",
     [](mt::World& w) {
         // The longest question, the box's.
         activate(w, "Item_question");
         w.findObjectOfType<game::Item_question>()->ItemQuestion_info(3);
     },
     {},
     false,
     0.05f,
     {}},
    {"Play_5",
     "News_items",
     "News_items_card",
     [](mt::World& w) { activate(w, "News_items"); },
     {},
     false,
     0.05f,
     {}},
    {"Play_5",
     "Random_Obj",
     "Roll_frame",
     [](mt::World& w) { activate(w, "Random_Obj"); },
     {},
     false,
     0.02f,
     {}},
    {"Play_0",
     "Tech_Control",
     "Tech_card",
     [](mt::World& w) { activate(w, "Tech_Control"); },
     {},
     false,
     0.04f,
     {}},
    // Upright, a task's row holds its words, its bar and its Collect.
    {"Main",
     "Task_row_0",
     "Task_row_0",
     [](mt::World& w) { activate(w, "Task_panel"); },
     {},
     false,
     0.02f,
     {},
     {},
     true},
    // The longest reason an item's lock gives, on its pill.
    {"Play_5",
     "item_reason_0",
     "item_reason_0",
     [](mt::World& w) {
         // Right after an undo.
         w.store().setInt("ItemA", 1);
         auto* bar = w.findObjectOfType<game::Item_Display>();
         bar->IsFirstStep = bar->IsNoUndo = true;
         bar->Noitem_Ia();
     },
     {},
     false,
     0.02f,
     {}},
    // The cap's warning pill, whose round ends take a little of each side.
    {"Play_3",
     "Cap_warning",
     "Cap_warning",
     [](mt::World& w) { activate(w, "Cap_warning"); },
     {},
     false,
     0.06f,
     {},
     {},
     true},
};

Area areaOf(const mt::GameObject& obj) {
    return obj.get<mt::Sprite>() ? test::spriteArea(obj) : test::labelArea(obj);
}

std::string describe(const Area& a) {
    std::ostringstream out;
    out << "[" << a.left << ", " << a.bottom << " .. " << a.right << ", " << a.top << "]";
    return out.str();
}

void expectFits(mt::World& w, const PanelCase& c) {
    Area frame = test::spriteArea(*w.find(c.frame));
    const float rim = (frame.right - frame.left) * c.rim;
    frame.left += rim;
    frame.right -= rim;
    std::vector<test::Part> parts;
    test::shownParts(*w.find(c.root), parts);
    // A frame that takes presses is the panel's ground, not a part of it.
    std::erase_if(parts, [&](const test::Part& p) {
        return p.obj->name == c.frame && p.obj->get<mt::Button>();
    });
    ASSERT_FALSE(parts.empty());
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i].obj->name;
        const bool over = std::ranges::find(c.overhang, name) != c.overhang.end();
        EXPECT_TRUE(over || parts[i].area.inside(frame))
            << name << " " << describe(parts[i].area) << " leaves " << c.frame << " "
            << describe(frame);
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].area.meets(parts[j].area))
                << name << " " << describe(parts[i].area) << " lies on " << parts[j].obj->name
                << " " << describe(parts[j].area);
        for (const std::string& picture : c.pictures)
            EXPECT_FALSE(parts[i].area.meets(areaOf(*w.find(picture))))
                << name << " covers " << picture;
    }
    for (const std::string& under : c.covered)
        EXPECT_TRUE(areaOf(*w.find(under)).inside(frame)) << under << " shows beside " << c.frame;
    for (const std::string& over : c.clear) {
        const mt::GameObject* obj = w.find(over);
        if (!obj || !obj->activeInHierarchy()) continue;
        const Area hud = areaOf(*obj);
        if (c.solidFrame) {
            EXPECT_FALSE(frame.meets(hud)) << over << " lies on " << c.frame;
        }
        for (const test::Part& part : parts)
            EXPECT_FALSE(part.area.meets(hud)) << over << " lies on " << part.obj->name;
    }
}

TEST(PanelLayout, EveryPanelFitsItsFrameInEveryArrangementAndLanguage) {
    for (const Shape& shape : kShapes) {
        for (const Language& language : kLanguages) {
            for (const PanelCase& c : kPanels) {
                const bool phone =
                    shape.screen.x < shape.screen.y || shape.screen.x > 2 * shape.screen.y;
                if (c.phoneOnly && !phone) continue;
                SCOPED_TRACE(std::string(shape.name) + ", " + language.name + ", " + c.root);
                test::TestGame g;
                openIn(g, shape.screen, language, c.screen);
                c.show(g.world());
                expectFits(g.world(), c);
            }
        }
    }
}

} // namespace

namespace {

// A phone held upright, in its CSS pixels: a fingertip (9 mm) is about 44 of them, and words
// under 11 are too small to read at arm's length.
constexpr float kFingertip = 44, kSmallestWords = 11;
const Shape kPhones[] = {{"390x844", {390, 844}}, {"540x1170", {540, 1170}}};

struct View {
    const char* screen;
    const char* name;
    std::function<void(mt::World&)> show;
};

void none(mt::World&) {}

const View kViews[] = {
    {"Logo", "splash", none},
    {"Title", "title", none},
    {"Main", "map", none},
    {"Main", "monster page", [](mt::World& w) { activate(w, "Monster_page"); }},
    {"Main", "monster card",
     [](mt::World& w) {
         w.store().setInt("MonsterUnlock_0", 1);
         w.findObjectOfType<game::Button_Control>()->MonsterUnlock();
         activate(w, "Monster_page");
         w.find("Button_arr_0")->get<mt::Button>()->press();
     }},
    {"Main", "tasks", [](mt::World& w) { activate(w, "Task_panel"); }},
    {"Main", "shop", [](mt::World& w) { activate(w, "Shop_panel"); }},
    {"Main", "gallery",
     [](mt::World& w) {
         activate(w, "Gallery_panel");
         activate(w, "pic");
     }},
    {"Main", "endings", [](mt::World& w) { activate(w, "Ending_page"); }},
    {"Main", "settings", [](mt::World& w) { activate(w, "Sound_panel"); }},
    {"Main", "new game",
     [](mt::World& w) {
         activate(w, "Sound_panel");
         activate(w, "NewGame_confirm");
     }},
    {"Main", "welcome", [](mt::World& w) { activate(w, "Fist_mask"); }},
    {"Title", "resume offer", [](mt::World& w) { activate(w, "Resume_offer"); }},
    {"Main", "resume offer", [](mt::World& w) { activate(w, "Resume_offer"); }},
    {"Play_3", "stage", none},
    {"Play_3", "pause", [](mt::World& w) { activate(w, "Pause_page"); }},
    {"Play_3", "way out", [](mt::World& w) { activate(w, "Confirm_page"); }},
    {"Play_3", "loss", [](mt::World& w) { activate(w, "Lose_page"); }},
    {"Play_3", "cap warning", [](mt::World& w) { activate(w, "caveat"); }},
    {"Play_5", "win", [](mt::World& w) { activate(w, "Win_page"); }},
    {"Play_5", "item question", [](mt::World& w) { activate(w, "Item_question"); }},
    {"Play_5", "roulette", [](mt::World& w) { activate(w, "Random_Obj"); }},
    {"Play_5", "new card", [](mt::World& w) { activate(w, "News_items"); }},
    {"Play_limit", "endless", none},
    {"Story", "story", none},
    {"Story", "story choice", [](mt::World& w) { activate(w, "Choose"); }},
};

// On-screen size, in the screen's pixels, of a part's world extent.
float pixels(const mt::World& w, float worldUnits) {
    return worldUnits * w.camera().pixelsPerUnit();
}

void expectFingertipsAndReadableWords(mt::World& w) {
    for (const auto& owned : w.objects()) {
        const mt::GameObject* obj = owned.get();
        if (!obj->activeInHierarchy()) continue;
        if (auto* b = obj->get<mt::Button>()) {
            const Area a = test::centredArea(*obj, b->size);
            EXPECT_GE(pixels(w, a.right - a.left), kFingertip) << obj->name << " is too narrow";
            EXPECT_GE(pixels(w, a.top - a.bottom), kFingertip) << obj->name << " is too low";
        }
        if (auto* l = obj->get<mt::TextLabel>(); l && !l->text().empty()) {
            EXPECT_GE(pixels(w, l->fontSize * std::abs(obj->worldScale().y)), kSmallestWords)
                << obj->name << " \"" << l->text() << "\" is too small to read";
        }
    }
}

// Turned on its side, a phone keeps the same fingertips and words on every screen.
TEST(PhoneSizes, SidewaysEveryButtonIsAFingertipAndEveryLabelReadable) {
    for (const Language& language : kLanguages) {
        for (const View& v : kViews) {
            SCOPED_TRACE(std::string("844x390, ") + language.name + ", " + v.name);
            test::TestGame g;
            openIn(g, {844, 390}, language, v.screen);
            v.show(g.world());
            expectFingertipsAndReadableWords(g.world());
        }
    }
}

TEST(PhoneSizes, UprightEveryButtonIsAFingertipAndEveryLabelReadable) {
    for (const Shape& shape : kPhones) {
        for (const Language& language : kLanguages) {
            for (const View& v : kViews) {
                SCOPED_TRACE(std::string(shape.name) + ", " + language.name + ", " + v.name);
                test::TestGame g;
                openIn(g, shape.screen, language, v.screen);
                v.show(g.world());
                expectFingertipsAndReadableWords(g.world());
            }
        }
    }
}

} // namespace

namespace {

// Every name a phone's arrangement moves is a part of some screen: one found on none is a part
// renamed or never built, which an arrangement would otherwise pass over in silence.
TEST(Arrangements, EveryNameTheyMoveIsAPartOfSomeScreen) {
    std::vector<std::string> screens = {"Logo", "Title", "Main", "Story", "Play_limit"};
    for (int n = 0; n < 20; ++n)
        screens.push_back("Play_" + std::to_string(n));
    const Shape shapes[] = {{"390x844", {390, 844}},
                            {"540x1170", {540, 1170}},
                            {"844x390", {844, 390}},
                            {"1280x720", {1280, 720}}};
    std::set<std::string> parts, asked;
    game::layout::takeMissedParts();
    for (const Shape& shape : shapes)
        for (const std::string& screen : screens) {
            test::TestGame g;
            if (screen == "Play_limit") g.store().setInt("Limit_game", 1);
            openIn(g, shape.screen, kLanguages[0], screen.c_str());
            for (const auto& obj : g.world().objects())
                parts.insert(obj->name);
            for (std::string& name : game::layout::takeMissedParts())
                asked.insert(std::move(name));
        }
    for (const std::string& name : asked)
        EXPECT_TRUE(parts.contains(name)) << "no screen holds \"" << name << "\"";
}

} // namespace
