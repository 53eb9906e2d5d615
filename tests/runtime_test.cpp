// The runtime semantics the game leans on: screen loads, tasks, copies, tweens, rich text and
// animation events.
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "platform/RichText.h"
#include "platform/Task.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "support/Printers.h"
#include "support/TempDir.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Calls a function each frame; the probe of what runs when.
class Step : public mt::Component<Step> {
  public:
    // May be left empty, in which case the step does nothing. The function receives the component
    // itself, so a lambda can reach the world through it without capturing anything.
    std::function<void(Step&)> onUpdate;
    void update(float) override {
        if (onUpdate) onUpdate(*this);
    }
};

// An object that is found but already marked destroyed counts as absent, so a test can ask about
// it right after a load. Both kinds of absence come back as null.
mt::GameObject* live(mt::World& w, const std::string& name) {
    mt::GameObject* o = w.find(name);
    return o && !o->destroyed() ? o : nullptr;
}

TEST(Screens, AnUnknownScreenIsLoggedAndTheCurrentOneStays) {
    test::TestGame g;
    g.world().registerScreen("Here", [](mt::World& w) { w.create("here_object"); });
    g.open("Here");
    // Takes the lines written so far, so that the single line expected below can only come from
    // the refused load.
    g.logLines();
    g.world().loadScreen("Nowhere");
    // The load is refused at once, not queued and then dropped.
    EXPECT_FALSE(g.world().loadPending());
    auto log = g.logLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("'Nowhere'"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("'Here'"), std::string::npos) << log[0];
    // A load that had been queued by mistake would happen in this frame, so the screen and its
    // object are checked after it.
    g.frames(1);
    EXPECT_EQ(g.world().currentScreen(), "Here");
    EXPECT_NE(live(g.world(), "here_object"), nullptr);
}

TEST(Screens, ALoadAskedForDuringAFrameHappensAfterIt) {
    test::TestGame g;
    std::vector<std::string> seen;
    g.world().registerScreen("First", [&seen](mt::World& w) {
        // The request comes from inside an update, while the world is stepping its objects.
        // Loading at that moment would take away the loader whose function is still running.
        w.create("loader").add<Step>().onUpdate = [](Step& s) { s.world().loadScreen("Second"); };
        // Created after the loader, so it steps later in the same frame.
        w.create("probe").add<Step>().onUpdate = [&seen](Step& s) {
            seen.push_back(s.world().currentScreen());
        };
    });
    g.world().registerScreen("Second", [](mt::World& w) { w.create("second_object"); });
    g.open("First");
    g.frames(1);
    // One entry shows two things: the probe still stepped after the load was asked for, and it
    // still saw the old screen. A load in the middle of the frame would leave "Second" here, or no
    // entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"First"}));
    EXPECT_EQ(g.world().currentScreen(), "Second");
    EXPECT_EQ(live(g.world(), "loader"), nullptr);
    EXPECT_EQ(live(g.world(), "probe"), nullptr);
    EXPECT_NE(live(g.world(), "second_object"), nullptr);
}

TEST(Screens, MarkedObjectsSurviveWithTheirChildren) {
    test::TestGame g;
    int keptSteps = 0;
    g.world().registerScreen("First", [&keptSteps](mt::World& w) {
        mt::GameObject& keep = w.create("keep");
        // The mark is set on the parent alone; keep_child has none of its own and stays because
        // its parent does.
        keep.survivesLoads = true;
        keep.add<Step>().onUpdate = [&keptSteps](Step&) { ++keptSteps; };
        w.create("keep_child", &keep);
        mt::GameObject& drop = w.create("drop");
        w.create("drop_child", &drop);
    });
    g.world().registerScreen("Second", [](mt::World&) {});
    g.open("First");
    g.open("Second");
    EXPECT_NE(live(g.world(), "keep"), nullptr);
    EXPECT_NE(live(g.world(), "keep_child"), nullptr);
    EXPECT_EQ(live(g.world(), "drop"), nullptr);
    EXPECT_EQ(live(g.world(), "drop_child"), nullptr);
    // Counted from here, since the steps taken while the screens opened don't matter. Three frames
    // must then add exactly three, so the load neither stopped the kept object nor made it step
    // twice a frame.
    int before = keptSteps;
    g.frames(3);
    EXPECT_EQ(keptSteps, before + 3);
}

// Counts how far its task got, in a counter that outlives it.
class Waiter : public mt::Component<Waiter> {
  public:
    // Must be set before run() is called, because the task writes through it before its first
    // wait. The counter belongs to the test, as one of the cases destroys this component.
    int* stage = nullptr;
    // The stage is 1 as soon as the task starts, 2 after 0.1 s and 3 after 0.3 s in all, so the
    // number tells which wait the task last got past.
    mt::Task run() {
        ++*stage;
        co_await wait(0.1f);
        ++*stage;
        co_await wait(0.2f);
        ++*stage;
    }
};

struct TaskCase {
    const char* name;
    // Done once, while the task is in its first wait.
    std::function<void(test::TestGame&, mt::GameObject& parent, Waiter&)> meanwhile;
    int stage; // after a second
};

// Disabling the behaviour does not touch its task, but deactivating its object or a parent ends
// the task for good. A stage of 3 means that it ran to its end, and 1 that it never came back from
// the first wait.
TEST(Tasks, RunOnWhileDisabledAndStopWithTheirObject) {
    const std::vector<TaskCase> cases = {
        {"left alone", [](test::TestGame&, mt::GameObject&, Waiter&) {}, 3},
        {"behaviour disabled",
         [](test::TestGame&, mt::GameObject&, Waiter& w) { w.enabled = false; }, 3},
        {"object deactivated",
         [](test::TestGame&, mt::GameObject&, Waiter& w) { w.gameObject().setActive(false); }, 1},
        {"deactivated and back at once",
         [](test::TestGame&, mt::GameObject&, Waiter& w) {
             // No frame passes between the two calls. The stage still stays at 1, so the task is
             // dropped by the deactivation itself and not by a later step that finds the object
             // inactive.
             w.gameObject().setActive(false);
             w.gameObject().setActive(true);
         },
         1},
        {"parent deactivated",
         [](test::TestGame&, mt::GameObject& parent, Waiter&) { parent.setActive(false); }, 1},
        {"object destroyed",
         [](test::TestGame& g, mt::GameObject&, Waiter& w) { g.world().destroy(w.gameObject()); },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame g;
        mt::GameObject& parent = g.world().create("parent");
        auto& waiter = g.world().create("waiter", &parent).add<Waiter>();
        int stage = 0;
        waiter.stage = &stage;
        g.frames(1);
        waiter.startTask(waiter.run());
        // A task runs at once up to its first wait.
        EXPECT_EQ(stage, 1);
        c.meanwhile(g, parent, waiter);
        // A second is far more than the 0.3 s the task needs, so a stage still at 1 means a
        // stopped task and not a slow one.
        g.seconds(1);
        EXPECT_EQ(stage, c.stage);
    }
}

TEST(Tasks, ResumeOnceTheirWaitIsOver) {
    test::TestGame g;
    auto& waiter = g.world().create("waiter").add<Waiter>();
    int stage = 0;
    waiter.stage = &stage;
    g.frames(1);
    waiter.startTask(waiter.run());
    // At sixty steps a second, five steps make 0.083 s, short of the 0.1 s wait. The two after
    // them make 0.117 s, which is past it.
    g.frames(5);
    EXPECT_EQ(stage, 1);
    g.frames(2);
    EXPECT_EQ(stage, 2);
    // The second wait counts from the step that ended the first, the sixth or seventh, and 0.2 s
    // is twelve steps more. It is therefore still running after seventeen steps in all and over
    // after twenty.
    g.frames(10);
    EXPECT_EQ(stage, 2);
    g.frames(3);
    EXPECT_EQ(stage, 3);
}

// A component with references, as controllers have them.
class Holder : public mt::Component<Holder> {
  public:
    int value = 0;
    // The three references cover the cases a copy must tell apart: an object below the template,
    // an object elsewhere in the world, and a component on an object below the template.
    mt::GameObject* inside = nullptr;
    mt::GameObject* outside = nullptr;
    Holder* peer = nullptr;
    // An ordinary field, so a copy starts with the template's count. Tests must compare against
    // that starting count and not against zero.
    int awakened = 0;
    void awake() override { ++awakened; }
    // Called on the copy with the map from originals to their copies. A reference found in the map
    // is moved to its counterpart; one that is not, such as outside, keeps pointing where it did.
    // A reference left out here would still point into the template.
    void remap(const mt::CloneMap& map) override {
        mt::remapRef(inside, map);
        mt::remapRef(outside, map);
        mt::remapRef(peer, map);
    }
};

TEST(Copies, CarryCurrentValuesAndPointIntoTheCopy) {
    test::TestGame g;
    mt::World& w = g.world();
    mt::GameObject& parent = w.create("parent");
    mt::GameObject& elsewhere = w.create("elsewhere");
    mt::GameObject& tmpl = w.create("template", &parent);
    tmpl.localPosition = {1, 2, 0};
    mt::GameObject& child = w.create("child", &tmpl);
    auto& look = child.add<mt::Sprite>();
    look.color = {0.5f, 0.5f, 0.5f, 1};
    auto& button = tmpl.add<mt::Button>();
    button.look = &look;
    auto& holder = tmpl.add<Holder>();
    auto& childHolder = child.add<Holder>();
    holder.inside = &child;
    holder.outside = &elsewhere;
    holder.peer = &childHolder;
    g.frames(1);
    // Changed after creation: the copy takes the values as they are now.
    holder.value = 42;
    button.size = {3, 1};
    button.setInteractable(false);
    tmpl.localScale = {2, 2, 1};
    // The copy takes over the inactive state as well, so it has not woken yet when it is checked
    // below.
    tmpl.setActive(false);

    mt::GameObject& copy = w.instantiate(tmpl);
    ASSERT_NE(&copy, &tmpl);
    // No parent is given to instantiate, so the copy is placed beside its template.
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.localPosition, tmpl.localPosition);
    EXPECT_EQ(copy.localScale, tmpl.localScale);
    ASSERT_EQ(copy.children().size(), 1u);
    mt::GameObject& copyChild = *copy.children()[0];
    EXPECT_NE(&copyChild, &child);

    auto* copyHolder = copy.get<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_EQ(copyHolder->value, 42);
    EXPECT_EQ(copyHolder->inside, &copyChild);
    // This object is not part of what was copied, so template and copy share it.
    EXPECT_EQ(copyHolder->outside, &elsewhere);
    EXPECT_EQ(copyHolder->peer, copyChild.get<Holder>());
    auto* copyButton = copy.get<mt::Button>();
    EXPECT_EQ(copyButton->look, copyChild.get<mt::Sprite>());
    EXPECT_EQ(copyButton->size.x, 3);
    EXPECT_FALSE(copyButton->interactable);
    EXPECT_EQ(copyChild.get<mt::Sprite>()->color, look.color);
    // The template is left as it was.
    EXPECT_EQ(button.look, &look);
    EXPECT_EQ(holder.inside, &child);

    // An inactive copy wakes when it is first activated, once (the count itself was copied).
    int woken = copyHolder->awakened;
    EXPECT_EQ(woken, holder.awakened);
    copy.setActive(true);
    EXPECT_EQ(copyHolder->awakened, woken + 1);
    // Going inactive and coming back is not a second awakening, so the count must stay where the
    // first activation left it.
    copy.setActive(false);
    copy.setActive(true);
    EXPECT_EQ(copyHolder->awakened, woken + 1);
}

TEST(Slider, HoldsItsValueWithinItsEndsAndShowsItOnItsFill) {
    test::TestGame g;
    mt::World& w = g.world();
    mt::GameObject& barObj = w.create("bar");
    auto& fill = w.create("fill", &barObj).add<mt::Sprite>();
    auto& bar = barObj.add<mt::Slider>();
    bar.fill = &fill;
    // Pairs of the value set and the value then held. The order matters: the bar stands at 1 when
    // the NaN arrives, so reading 0 shows that NaN was turned into 0 and not merely ignored. In
    // the same way -0.5 follows a bar that was clamped to 1.
    const std::vector<std::pair<float, float>> cases = {
        {0.25f, 0.25f}, {1.3f, 1}, {-0.5f, 0}, {1, 1}, {std::nanf(""), 0}, {0, 0}};
    for (auto [set, shown] : cases) {
        bar.setValue(set);
        EXPECT_FLOAT_EQ(bar.value(), shown) << set;
        EXPECT_FLOAT_EQ(fill.fillAmount, shown) << set;
    }
    // A value set before the bar wakes reaches the fill when it does.
    mt::GameObject& later = w.create("later");
    // Made inactive before the slider is added, so that the slider does not wake until it is
    // activated below.
    later.setActive(false);
    auto& laterFill = w.create("later_fill", &later).add<mt::Sprite>();
    auto& laterBar = later.add<mt::Slider>();
    // The value is set while there is no fill to write to, so the fill can get its 0.5 only when
    // the bar wakes.
    laterBar.setValue(0.5f);
    laterBar.fill = &laterFill;
    later.setActive(true);
    EXPECT_FLOAT_EQ(laterFill.fillAmount, 0.5f);
    // No fill: nothing to show, nothing to break.
    mt::Slider& bare = w.create("bare").add<mt::Slider>();
    bare.setValue(2);
    EXPECT_FLOAT_EQ(bare.value(), 1);
}

TEST(Pictures, AnSvgIsSizedByTheWidthAndHeightOfItsOpeningTag) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path& root = dir.path();
    // The library is given the root and looks for its pictures in the art folder below it.
    fs::create_directories(root / "art");
    struct SizeCase {
        const char* name;
        std::string text;
        bool found;
        // A hundred pixels make one unit, so a width of 1334 and a height of 1000.5 become 13.34
        // by 10.005.
        mt::Vec2 size; // world units
    };
    const std::string drawing(20000, ' '); // a long drawing after the tag
    // The reader must match whole attribute names, since stroke-width ends in width, and must go
    // on past a value that is no number. It accepts either order and white space around the equals
    // sign. A size counts only in the svg tag itself, and both halves are needed.
    const std::vector<SizeCase> cases = {
        {"plain", "<svg width=\"960\" height=\"540\" viewBox=\"0 0 960 540\">", true, {9.6f, 5.4f}},
        {"after a comment and a declaration",
         "<?xml version=\"1.0\"?>\n<!-- a hill -->\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
         "  width=\"1334\" height=\"1000.5\">" +
             drawing + "<rect width=\"5\"/></svg>",
         true,
         {13.34f, 10.005f}},
        {"a stroke width first",
         "<svg stroke-width=\"3\" height=\"200\" width=\"100\">",
         true,
         {1, 2}},
        {"spaces about the equals sign",
         "<svg width = \"50\"\theight\n=\"25\">",
         true,
         {0.5f, 0.25f}},
        {"a width that is no number, then one",
         "<svg width=\"auto\" width=\"10\" height=\"10\">",
         true,
         {0.1f, 0.1f}},
        {"no height", "<svg width=\"10\">", false, {}},
        {"only an inner shape's size", "<svg><rect width=\"10\" height=\"10\"/></svg>", false, {}},
        {"no svg tag", "<html width=\"10\" height=\"10\">", false, {}},
    };
    mt::Log log;
    mt::PictureLibrary library(root.string(), log);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, so the library cannot answer with a picture it read for an
        // earlier one.
        const std::string name = "case" + std::to_string(n++);
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before the library reads it.
        std::ofstream(root / "art" / (name + ".svg")) << c.text;
        const mt::Picture* p = library.get(name);
        ASSERT_EQ(p != nullptr, c.found);
        // A picture that was rightly not found has no size to compare.
        if (!p) continue;
        EXPECT_FLOAT_EQ(p->nativeSize.x, c.size.x);
        EXPECT_FLOAT_EQ(p->nativeSize.y, c.size.y);
    }
}

class Tweens : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are bound to parts of this game's
    // world, and members are initialised in the order they are declared.
    test::TestGame g;
    mt::TweenManager& tweens = g.world().tweens();
    mt::GameObject& obj = g.world().create("tweened");
};

TEST_F(Tweens, EaseOutQuadByDefault) {
    tweens.moveLocalTo(obj, {8, 0, 0}, 1.0f);
    // Each pair is a step and the x it leads to. With t the part of the time gone by, the position
    // is 8 * (1 - (1 - t)^2): a quarter gives 8 * 0.4375 = 3.5, a half 8 * 0.75 = 6 and three
    // quarters 8 * 0.9375 = 7.5.
    const std::vector<std::pair<float, float>> steps = {
        {0.25f, 3.5f}, {0.25f, 6.0f}, {0.25f, 7.5f}, {0.25f, 8.0f}};
    for (auto [dt, x] : steps) {
        tweens.update(dt);
        EXPECT_FLOAT_EQ(obj.localPosition.x, x);
    }
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(Tweens, LinearWhenAsked) {
    // Halfway from 1 to 3 is 2; the default easing would already be at 2.5.
    tweens.scaleTo(obj, {3, 3, 1}, 1.0f).linear();
    tweens.update(0.5f);
    EXPECT_FLOAT_EQ(obj.localScale.x, 2.0f);
}

TEST_F(Tweens, CompleteOnceAtTheEnd) {
    int done = 0, updates = 0;
    tweens.moveAxisTo(obj, 1, 4.0f, 0.5f).onComplete([&] { ++done; }).onUpdate([&] { ++updates; });
    tweens.update(0.25f);
    EXPECT_EQ(done, 0);
    tweens.update(0.25f);
    // The tween ended with the step before, at 0.5 s. This one must find nothing to run, so the
    // updates stay at two and the completion at one.
    tweens.update(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(obj.worldPosition().y, 4.0f);
}

TEST_F(Tweens, AKilledTweenStaysWhereItIsAndNeverCompletes) {
    bool done = false;
    tweens.moveLocalTo(obj, {8, 0, 0}, 1.0f).onComplete([&] { done = true; });
    tweens.scaleTo(obj, {2, 2, 2}, 1.0f);
    tweens.update(0.5f);
    // Tweens are killed by the address of their target, so one call ends both the move and the
    // scale.
    tweens.kill(&obj);
    tweens.update(1.0f);
    // Half the time is three quarters of the way with the default easing: 8 * 0.75 = 6, and 1 +
    // 0.75 = 1.75 for the scale. Had the kill finished the tweens, these would be 8 and 2.
    EXPECT_FLOAT_EQ(obj.localPosition.x, 6.0f);
    EXPECT_FLOAT_EQ(obj.localScale.x, 1.75f);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(Tweens, AKillStopsTheTweensOfItsTargetAndNoOthers) {
    // Many targets with several tweens each, started interleaved so that their slots and the
    // targets' table entries mix, then killed in an order unlike the one they were started in.
    // Five hundred targets fill the table close to its limit, so entries share probe runs.
    constexpr int kTargets = 500;
    // The address of value[k] is the target that kill looks for, so this vector must keep its size
    // while tweens run. The writes count setter calls, which tells how many tweens a target has.
    std::vector<int> value(kTargets, 0), writes(kTargets, 0);
    // The lambdas take k by copy because they outlive this call, while the vectors they refer to
    // belong to the test.
    auto start = [&](int k, int end, float duration) {
        tweens.countInt(
            &value[k], [&, k] { return value[k]; },
            [&, k](int v) {
                value[k] = v;
                ++writes[k];
            },
            end, duration);
    };
    // Going round by round puts a target's three tweens five hundred starts apart. They last 2, 3
    // and 4 s, far longer than the 0.8 s that this test steps through in all.
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < kTargets; ++k)
            start(k, 1000 * (round + 1), 2.0f + round);
    // A tween of no target stands apart from them all.
    int loose = 0;
    tweens.countInt(
        nullptr, [&] { return loose; }, [&](int v) { loose = v; }, 50, 10.0f);
    tweens.update(0.1f);

    struct KillCase {
        const char* name;
        // An empty list stands for targets chosen when the case runs.
        std::vector<int> killed; // targets killed before the step
        bool restart;            // a new tween on the first killed target after the kill
    };
    const std::vector<KillCase> cases = {
        {"one target", {7}, false},
        {"its neighbours in the table", {6, 8, 9, 5}, false},
        {"every third target, from the end", {497, 494, 491, 488, 485}, false},
        {"a target killed twice", {7}, false},
        {"a target that starts again after its kill", {100}, true},
        {"most of the rest", {}, false},
    };
    // Tweens each target still runs; none ends within these steps.
    std::vector<int> count(kTargets, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> killed = c.killed;
        // Takes the targets from the last down to 20 that still have their three tweens. Target
        // 100, which has one since its restart, is passed over, and so are those already killed.
        if (killed.empty())
            for (int k = kTargets - 1; k >= 20; --k)
                if (count[k] == 3) killed.push_back(k);
        for (int k : killed) {
            // In the case of a target killed twice, 7 has had no tweens since the first case, so
            // this must change nothing for the others.
            tweens.kill(&value[k]);
            count[k] = 0;
        }
        if (c.restart) {
            // Lasts 0.5 s and sees three steps of 0.1 s before the test ends, so it too is still
            // running at the last count.
            start(killed.front(), -5, 0.5f);
            count[killed.front()] = 1;
        }
        // Copied after the kills and just before the step, so the difference is what this one step
        // wrote.
        std::vector<int> before = writes;
        tweens.update(0.1f);
        // Starts at one for the tween without a target.
        size_t live = 1;
        for (int k = 0; k < kTargets; ++k) {
            // A running tween calls its setter once a step. The difference is therefore 3 for an
            // untouched target, 0 for a killed one and 1 for the one that started again; a kill
            // that hit a wrong target shows up here by its number.
            EXPECT_EQ(writes[k] - before[k], count[k]) << "target " << k;
            live += count[k];
        }
        EXPECT_EQ(tweens.running(), live);
    }
    int held = loose;
    // Null is a target like any other here: it ends the tween started without one and must not be
    // taken to mean every tween.
    tweens.kill(nullptr);
    tweens.update(0.1f);
    EXPECT_EQ(loose, held);
    size_t rest = 0;
    for (int n : count)
        rest += n;
    // Of targets 0 to 19, five were killed, which leaves 15 with three tweens each; with the one
    // on target 100 that makes 46.
    EXPECT_EQ(tweens.running(), rest);
}

TEST_F(Tweens, TheNewestCountUpEndingInAFrameLeavesItsValue) {
    int shown = 0;
    auto get = [&] { return shown; };
    auto set = [&](int v) { shown = v; };
    // The first slot frees up, so the newer count-up is placed before the older one.
    tweens.scaleTo(obj, {2, 2, 2}, 0.1f);
    tweens.countInt(&shown, get, set, 660, 0.5f);
    tweens.update(0.1f);
    // The older count-up has run 0.1 of its 0.5 s, so both have 0.4 s left and end in the same
    // step.
    tweens.countInt(&shown, get, set, 670, 0.4f);
    tweens.update(0.4f);
    // Writing in the order of the slots would put the older one last and leave 660. The order in
    // which they were started has to decide.
    EXPECT_EQ(shown, 670);
    EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(Tweens, RunOnAnInactiveObject) {
    obj.setActive(false);
    tweens.moveLocalTo(obj, {2, 0, 0}, 0.5f);
    // Stepped through the game and not the manager, so the world itself must drive the tween. At
    // sixty steps a second 0.5 s is thirty steps, with one to spare.
    g.frames(31);
    EXPECT_FLOAT_EQ(obj.localPosition.x, 2.0f);
}

TEST_F(Tweens, AShakeReturnsToWhereItStarted) {
    obj.localPosition = {1, -2, 0};
    const float strength = 0.5f;
    tweens.shakePosition(obj, 1.0f, strength, 10, 90, true);
    float furthest = 0;
    // Stops one step short of the full second, so each offset measured here belongs to a shake
    // still under way.
    for (int i = 0; i < 59; ++i) {
        tweens.update(1.0f / 60);
        // Measured from where the object stood, which is deliberately not the origin: a shake
        // around zero would fail at once.
        mt::Vec3 d = obj.localPosition - mt::Vec3{1, -2, 0};
        EXPECT_FLOAT_EQ(d.z, 0);
        float r = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_LE(r, strength + 1e-4f);
        furthest = std::max(furthest, r);
    }
    // Without a lower bound, a shake that never moved the object would pass.
    EXPECT_GT(furthest, strength / 2);
    tweens.update(1.0f / 60);
    EXPECT_NEAR(obj.localPosition.x, 1, 1e-6f);
    EXPECT_NEAR(obj.localPosition.y, -2, 1e-6f);
}

TEST_F(Tweens, AJumpLandsAtItsEndAndRisesOnTheWay) {
    obj.localPosition = {0, 0, 0};
    tweens.localJump(obj, {4, 1, 0}, 2.0f, 1, 1.0f);
    float highest = 0;
    // Nine of the ten steps, so the highest point is taken before the landing.
    for (int i = 0; i < 9; ++i) {
        tweens.update(0.1f);
        highest = std::max(highest, obj.localPosition.y);
    }
    // The end lies at a height of 1, so a straight glide would never get above that; passing 2
    // takes a real arc.
    EXPECT_GT(highest, 2.0f);
    tweens.update(0.1f);
    EXPECT_FLOAT_EQ(obj.localPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(obj.localPosition.y, 1.0f);
}

struct RichCase {
    const char* text;
    std::vector<mt::TextRun> runs;
};

// Turns channels of 0 to 255 into 0 to 1, so 128 becomes about 0.502. The test compares colours
// exactly, so the parser must arrive at the very same floats.
mt::Color rgba(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(RichText, ParsesTheTagSubsetAndKeepsEverythingElse) {
    auto run = [](const char* t) { return mt::TextRun{t}; };
    auto bold = [](const char* t) {
        mt::TextRun r{t};
        r.bold = true;
        return r;
    };
    // No value for colour or size means that no tag set it, which differs from a tag that set the
    // default.
    auto styled = [](const char* t, std::optional<mt::Color> c, std::optional<float> size,
                     bool italic = false) {
        mt::TextRun r{t};
        r.color = c;
        r.size = size;
        r.italic = italic;
        return r;
    };
    // The break is kept on the run before it and the newline itself is dropped: "one\ntwo" becomes
    // "one" with a break, then "two".
    auto broken = [](const char* t) {
        mt::TextRun r{t};
        r.lineBreak = true;
        return r;
    };
    // Styles nest: closing the colour inside the size leaves the size at 40. A tag that is
    // unknown, or whose value is not accepted, such as a colour by name or a size of zero, stays
    // in the text as written. A tag left open holds to the end.
    const std::vector<RichCase> cases = {
        {"plain", {run("plain")}},
        {"<b>bold</b> rest", {bold("bold"), run(" rest")}},
        {"<i>it</i>", {styled("it", std::nullopt, std::nullopt, true)}},
        {"<color=#ff8000>hot</color>", {styled("hot", rgba(255, 128, 0), std::nullopt)}},
        {"<color=#00ff0080>half</color>", {styled("half", rgba(0, 255, 0, 128), std::nullopt)}},
        {"<size=40>big <color=#0000ff>blue</color> big</size> small",
         {styled("big ", std::nullopt, 40.0f), styled("blue", rgba(0, 0, 255), 40.0f),
          styled(" big", std::nullopt, 40.0f), run(" small")}},
        {"<u>under</u>", {run("<u>under</u>")}},
        {"<color=red>x", {run("<color=red>x")}},
        {"<size=0>x", {run("<size=0>x")}},
        {"a < b > c", {run("a < b > c")}},
        {"one\ntwo", {broken("one"), run("two")}},
        {"<b>open", {bold("open")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = mt::parseRichText(c.text);
        // Must stop the case when the counts differ, as the loop indexes both lists together.
        ASSERT_EQ(got.size(), c.runs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].text, c.runs[i].text);
            EXPECT_EQ(got[i].bold, c.runs[i].bold);
            EXPECT_EQ(got[i].italic, c.runs[i].italic);
            EXPECT_EQ(got[i].color, c.runs[i].color);
            EXPECT_EQ(got[i].size, c.runs[i].size);
            EXPECT_EQ(got[i].lineBreak, c.runs[i].lineBreak);
        }
    }
    EXPECT_EQ(mt::stripRichText("<b>目前</b> <color=#ffffff>第</color><size=30>幾</size>章"),
              "目前 第幾章");
}

struct EventCase {
    const char* name;
    bool loop;
    // Seconds into a clip that is one second long.
    float at;
    float played; // seconds
    int calls;
};

TEST(Animator, FiresEachEventOnceWhenItIsCrossed) {
    // In 3.2 s a loop passes 0.5 s at 0.5, 1.5 and 2.5, and its end at 1, 2 and 3, hence three
    // calls each. Events on the very first and last moment count as crossed, though nothing comes
    // before the one or after the other.
    const std::vector<EventCase> cases = {
        {"in the middle", false, 0.5f, 2.0f, 1},
        {"not yet reached", false, 0.5f, 0.4f, 0},
        {"at the start", false, 0.0f, 2.0f, 1},
        {"at the end", false, 1.0f, 2.0f, 1},
        {"every lap of a loop", true, 0.5f, 3.2f, 3},
        {"at the end of every lap", true, 1.0f, 3.2f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame g;
        int calls = 0;
        auto clip = std::make_shared<mt::AnimClip>();
        clip->name = "clip";
        clip->length = 1;
        clip->loop = c.loop;
        clip->tracks.push_back({"", mt::AnimProperty::PosX, {{0, 0}, {1, 10}}});
        clip->events.push_back({c.at, [&calls](mt::GameObject&) { ++calls; }});
        // Nothing asks the animator to play; it starts the clip it was given by itself.
        g.world().create("animated").add<mt::Animator>().addClip(clip);
        g.seconds(c.played);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(Animator, StartsOverWhenItsObjectComesBack) {
    test::TestGame g;
    int calls = 0;
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "clip";
    clip->length = 1;
    clip->tracks.push_back({"", mt::AnimProperty::PosX, {{0, 0}, {1, 10}}});
    clip->events.push_back({0.5f, [&calls](mt::GameObject&) { ++calls; }});
    mt::GameObject& obj = g.world().create("animated");
    auto& anim = obj.add<mt::Animator>();
    anim.addClip(clip);
    g.seconds(0.75f);
    EXPECT_EQ(calls, 1);
    // The clip moves x by 10 a second, about 0.17 in a sixtieth, so the tolerance allows for one
    // step more or less.
    EXPECT_NEAR(obj.localPosition.x, 7.5f, 0.2f);
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_NEAR(anim.time(), 0.0f, 1e-5f);
    // Checked before any frame has run: coming back must also put the object at the first key, or
    // it would show its old place for a moment.
    EXPECT_FLOAT_EQ(obj.localPosition.x, 0.0f);
    // From the start, 0.4 s stops short of the event at 0.5 s, and the 0.2 s after it crosses it
    // for the second time.
    g.seconds(0.4f);
    EXPECT_EQ(calls, 1);
    g.seconds(0.2f);
    EXPECT_EQ(calls, 2);
}

TEST(Animator, EachPlayerKeepsItsOwnPace) {
    struct Case {
        // The clip's time is 0.55 s times the speed. At 0.9 that is 0.495 s, just before the
        // event; at 1.2 it is 0.66 s, giving 6.6. At 3 it would be 1.65 s, past the last key, so x
        // holds at 10.
        float speed, x;
        int calls;
    };
    // 0.55 s of a clip that runs x from 0 to 10 in one second, with an event at 0.5 s.
    for (Case c : {Case{1, 5.5f, 1}, Case{0.9f, 4.95f, 0}, Case{1.2f, 6.6f, 1}, Case{3, 10, 1}}) {
        SCOPED_TRACE(c.speed);
        test::TestGame g;
        int calls = 0;
        auto clip = std::make_shared<mt::AnimClip>();
        clip->name = "clip";
        clip->tracks.push_back({"", mt::AnimProperty::PosX, {{0, 0}, {1, 10}}});
        clip->events.push_back({0.5f, [&calls](mt::GameObject&) { ++calls; }});
        mt::GameObject& obj = g.world().create("animated");
        auto& anim = obj.add<mt::Animator>();
        // Set on the player and not on the clip, which is held by a shared pointer and could serve
        // several players.
        anim.speed = c.speed;
        anim.addClip(clip);
        g.seconds(0.55f);
        EXPECT_NEAR(obj.localPosition.x, c.x, 1e-3f);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(Animator, ScaleTracksSetOneAxisOrBoth) {
    struct Case {
        mt::AnimProperty property;
        mt::Vec3 scale;
    };
    const std::vector<Case> cases = {{mt::AnimProperty::Scale, {2, 2, 1}},
                                     {mt::AnimProperty::ScaleX, {2, 0.5f, 1}},
                                     {mt::AnimProperty::ScaleY, {0.5f, 2, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.property));
        test::TestGame g;
        auto clip = std::make_shared<mt::AnimClip>();
        clip->name = "clip";
        clip->tracks.push_back({"", c.property, {{0, 2}}});
        mt::GameObject& obj = g.world().create("animated");
        // Neither 1 nor the track's 2, so an axis that the track must leave alone shows it by
        // staying at 0.5. Scale sets x and y together and keeps z.
        obj.localScale = {0.5f, 0.5f, 1};
        obj.add<mt::Animator>().addClip(clip);
        g.frames(1);
        EXPECT_EQ(obj.localScale, c.scale);
    }
}

} // namespace

namespace {

// A generator put back where another stood draws what that one draws next, whatever mix of
// draws brought it there.
TEST(Random, PutBackWhereItStoodItDrawsTheSame) {
    mt::Random played(1234);
    for (int i = 0; i < 50; ++i) {
        played.range(0, 16);
        played.value();
        played.range(0, 1000003); // a range the distribution may draw twice for
    }
    const mt::Random::State at = played.state();
    // Seeded differently, so equal draws below can only come from the restored state.
    mt::Random resumed(99);
    resumed.restore(at);
    EXPECT_EQ(resumed.state(), at);
    for (int i = 0; i < 20; ++i) {
        // Both kinds of draw alternate, so one that used up a different amount of the state would
        // throw the next one off. The values are compared exactly.
        EXPECT_EQ(resumed.range(0, 16), played.range(0, 16)) << i;
        EXPECT_EQ(resumed.value(), played.value()) << i;
    }
}

} // namespace
