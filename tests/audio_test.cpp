// The two audio players and the phone's buzz: stored mutes, the sound panel, the clip cache and the
// music fades.
#include "assault/tower_control.h"
#include "platform/AudioSource.h"
#include "platform/Picture.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/Common.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "services/Haptics.h"
#include "services/Main_SE_Control.h"
#include "support/PlayBoard.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Names as SetBGM takes them: the loader puts "Audio/BGM/" in front, so the spelling has to match
// the asset. Three different tracks let a test tell from the name alone which request won.
constexpr const char* kTown = "game_corvanet_5_town19";
constexpr const char* kTheme = "game_corvanet_3_theme08";
constexpr const char* kDungeon = "game_corvanet_6_dangeon08";

// The panel's pictures; only their identity matters here.
struct PanelPictures {
    mt::Picture musicOpen{"music_open"}, musicClose{"music_close"};
    mt::Picture seOpen{"se_open"}, seClose{"se_close"};
};

// The hub's sound panel on a screen of its own, with the players made as every screen makes them.
void registerPanel(mt::World& w, const PanelPictures& pics) {
    // The lambda keeps a reference to pics and runs when the screen is opened, not here, so the
    // pictures must outlive the world. Only the music and effects images are wired up; Vib_Img is
    // not, which is why the vibration switch is tested on the real Main screen instead.
    w.registerScreen("Panel", [&pics](mt::World& world) {
        game::layout::ensureAudioPlayers(world);
        auto& panel = world.create("Main_SE_Control").add<game::Main_SE_Control>();
        panel.Music_Img = &world.create("Music_Img").add<mt::Sprite>();
        panel.SE_Img = &world.create("SE_Img").add<mt::Sprite>();
        panel.Music_open = &pics.musicOpen;
        panel.Music_close = &pics.musicClose;
        panel.SE_open = &pics.seOpen;
        panel.SE_close = &pics.seClose;
    });
}

// Shared start for the tests that need both players and the panel. A test calls open() first,
// since the three pointers stay null until then, and afterwards drives the players directly and
// reads the results from the headless device.
class Sound : public ::testing::Test {
  protected:
    void open(std::map<std::string, int> keys = {}) {
        // The store is filled before the screen opens because the players read their mute state
        // when they are created; a value written later would not reach Status.
        for (auto& [k, v] : keys)
            g.store().setInt(k, v);
        registerPanel(g.world(), pics);
        g.open("Panel");
        se = game::AudioControl::instance(g.world());
        bgm = game::BGMControl::instance(g.world());
        panel = g.world().findObjectOfType<game::Main_SE_Control>();
        ASSERT_NE(se, nullptr);
        ASSERT_NE(bgm, nullptr);
        ASSERT_NE(panel, nullptr);
        // Throws away whatever was logged while opening, so a test that compares log lines sees
        // just those it caused itself.
        g.logLines();
    }
    // Plays a music change to its end, at most `limit` frames.
    void settleMusic(int limit = 200) {
        // The player switches its own enabled flag off when a fade is over, so that flag marks the
        // end. A full change takes about 34 frames down and 34 up, some 68 in all, so 200 leaves
        // ample room while still ending the loop if a fade never finishes.
        for (int i = 0; i < limit && bgm->enabled; ++i)
            g.frames(1);
    }

    // Declared before g so that it is destroyed after it: the screen's builder and the panel's
    // sprites point at these pictures for as long as the world lives.
    PanelPictures pics;
    test::TestGame g;
    game::AudioControl* se = nullptr;
    game::BGMControl* bgm = nullptr;
    game::Main_SE_Control* panel = nullptr;
};

TEST_F(Sound, AFreshStoreHasEffectsAndMusicOn) {
    open();
    EXPECT_EQ(se->Status, 0);
    EXPECT_EQ(bgm->Status, 0);
    EXPECT_EQ(g.store().getInt("SE_Status"), 0);
    // The key is spelled "BGM_Stuats" in the store. Correcting the spelling here would make the
    // test look at a different key from the one the toggle writes.
    EXPECT_EQ(g.store().getInt("BGM_Stuats"), 0);
    EXPECT_FALSE(se->Audio_Source->mute());
    EXPECT_FALSE(bgm->Audio_Source->mute());
    EXPECT_EQ(panel->SE_Img->picture(), &pics.seOpen);
    EXPECT_EQ(panel->Music_Img->picture(), &pics.musicOpen);
    EXPECT_TRUE(g.logLines().empty());
}

TEST_F(Sound, StoredMutesAreTakenAtCreation) {
    open({{"SE_Status", 1}, {"BGM_Stuats", 1}});
    EXPECT_EQ(se->Status, 1);
    EXPECT_EQ(bgm->Status, 1);
    EXPECT_TRUE(se->Audio_Source->mute());
    EXPECT_TRUE(bgm->Audio_Source->mute());
    EXPECT_EQ(panel->SE_Img->picture(), &pics.seClose);
    EXPECT_EQ(panel->Music_Img->picture(), &pics.musicClose);
    se->PlayAudio("button-3");
    // The headless device records an effect even when its source is muted and marks it as such, so
    // a mute shows up as a flag on the record and not as a missing entry.
    auto played = g.audio().takeEffects();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].muted);
}

// One row per toggle: the method a button press would call and the store key it must write. The
// name is more than a label, as the test compares it with "effects" to choose which sprite,
// pictures and source to check.
struct ToggleCase {
    const char* name;
    void (game::Main_SE_Control::*press)();
    const char* key;
};

TEST_F(Sound, EachTogglePressFlipsItsPlayerStoresItAndShowsIt) {
    // Both cases run on the same opened screen, so each must end where it began. Two presses take
    // the stored value from 0 to 1 and back to 0, which also leaves the first player unmuted for
    // the check after the loop.
    open();
    const std::vector<ToggleCase> cases = {
        {"effects", &game::Main_SE_Control::SE_mute, "SE_Status"},
        {"music", &game::Main_SE_Control::bgm_mute, "BGM_Stuats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool effects = std::string(c.name) == "effects";
        mt::Sprite* img = effects ? panel->SE_Img : panel->Music_Img;
        const mt::Picture* on = effects ? &pics.seOpen : &pics.musicOpen;
        const mt::Picture* off = effects ? &pics.seClose : &pics.musicClose;
        mt::AudioSource* source = effects ? se->Audio_Source : bgm->Audio_Source;

        (panel->*c.press)();
        EXPECT_EQ(g.store().getInt(c.key), 1);
        EXPECT_EQ(img->picture(), off);
        EXPECT_TRUE(source->mute());
        (panel->*c.press)();
        EXPECT_EQ(g.store().getInt(c.key), 0);
        EXPECT_EQ(img->picture(), on);
        EXPECT_FALSE(source->mute());
    }
    // Each toggle leaves the other player alone.
    EXPECT_EQ(se->Status, 0);
    EXPECT_EQ(bgm->Status, 0);
}

TEST_F(Sound, TheMutedEffectPlayerStillPlaysButSilently) {
    open();
    panel->SE_mute();
    // Muting is judged at the moment of playing: this play falls between the two presses and is
    // recorded as muted, the next one comes after the second press and is not.
    se->PlayAudio("dododo", 0.3f);
    panel->SE_mute();
    se->PlayAudio("dododo", 0.3f);
    auto played = g.audio().takeEffects();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0].muted);
    EXPECT_FALSE(played[1].muted);
}

TEST_F(Sound, AMissingEffectIsReportedEveryTimeAndPlaysNothing) {
    open();
    se->PlayAudio("no_such_clip");
    se->PlayAudio("no_such_clip", 0.5f);
    auto log = g.logLines();
    EXPECT_EQ(log,
              (std::vector<std::string>{"找不到音效：no_such_clip", "找不到音效：no_such_clip"}));
    EXPECT_TRUE(g.audio().takeEffects().empty());
    // A failed load must leave no entry behind. An empty entry under this name would count as
    // already loaded, and later requests would neither look for the clip nor report it.
    EXPECT_EQ(se->Audio_Library.count("no_such_clip"), 0u);
}

TEST_F(Sound, TheClickSoundsOfTheHub) {
    open();
    panel->Btn_SE_1();
    panel->Btn_SE_Close();
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"button-3", "se_corvanet_se_switch02"}));
}

// Counts the loads that reach the machine's audio device.
class CountingDevice : public mt::AudioDevice {
  public:
    explicit CountingDevice(mt::AudioDevice& inner) : inner_(&inner) {}
    std::unique_ptr<mt::AudioClip> load(const std::string& path) override {
        // Counted before the load is tried, so a failed attempt counts too; the check that a
        // missing clip is looked for twice depends on this.
        ++loads[path];
        return inner_->load(path);
    }
    void makePitches(mt::AudioClip& clip) override { inner_->makePitches(clip); }
    std::unique_ptr<mt::AudioVoice> createVoice(bool music) override {
        return inner_->createVoice(music);
    }
    std::map<std::string, int> loads;

  private:
    mt::AudioDevice* inner_;
};

// A bare world on a counting device, with the two players and nothing else.
struct CountedWorld {
    CountedWorld()
        : pictures(MONSTILE_ASSET_DIR, log), recorder(MONSTILE_AUDIO_DIR), device(recorder) {
        mt::Services s;
        s.store = &store;
        s.audio = &device;
        s.log = &log;
        s.random = &random;
        s.pictures = &pictures;
        world = std::make_unique<mt::World>(s);
        world->registerScreen("Players", [](mt::World& w) { game::layout::ensureAudioPlayers(w); });
        world->loadScreen("Players");
        world->frame(1.0f / 60);
    }
    ~CountedWorld() { world.reset(); }

    mt::MemoryStore store;
    mt::Log log;
    mt::Random random{1};
    mt::PictureLibrary pictures;
    mt::HeadlessAudio recorder;
    CountingDevice device;
    std::unique_ptr<mt::World> world;
};

TEST(ClipCache, EachClipIsLoadedOnce) {
    CountedWorld cw;
    auto* se = game::AudioControl::instance(*cw.world);
    ASSERT_NE(se, nullptr);
    // Set off centre on purpose, so the later check for 0 proves that PlayAudio resets the pan and
    // does not merely find it untouched.
    se->Audio_Source->pan = -0.8f;
    se->PlayAudio("dododo");
    se->PlayAudio("dododo", 0.3f);
    se->PlayAudio("punch2a", 0.3f);
    se->PlayAudio("dododo");
    // Three plays of "dododo" at two volumes still make one load, since the library is keyed by
    // the clip's name and the volume belongs to the single play.
    EXPECT_EQ(cw.device.loads["Audio/SE/dododo"], 1);
    EXPECT_EQ(cw.device.loads["Audio/SE/punch2a"], 1);
    // Effects are centred.
    EXPECT_EQ(se->Audio_Source->pan, 0.0f);
    auto played = cw.recorder.takeEffects();
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played[1].name, "dododo");
    EXPECT_FLOAT_EQ(played[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(played[3].volume, 1.0f);

    // A missing name is not remembered: it is looked for again.
    se->PlayAudio("no_such_clip");
    se->PlayAudio("no_such_clip");
    EXPECT_EQ(cw.device.loads["Audio/SE/no_such_clip"], 2);

    auto* bgm = game::BGMControl::instance(*cw.world);
    bgm->SetBGM(kTown);
    // The second request for the same track restarts the change but must find the clip in the
    // library, so the count under "Audio/BGM/" stays at 1.
    bgm->SetBGM(kTown);
    EXPECT_EQ(cw.device.loads[std::string("Audio/BGM/") + kTown], 1);
    EXPECT_EQ(cw.device.loads.count(std::string("Audio/SE/") + kTown), 0u);
}

TEST(Instance, IsReportedWhenThereIsNone) {
    CountedWorld cw;
    mt::World& w = *cw.world;
    // Players survive loads; take them away to leave a world without any.
    for (auto& o : w.objects())
        w.destroy(*o);
    // The frame runs before the lookups so that they meet a world whose players are gone. The log
    // is emptied next, leaving only the messages of the three lookups below.
    w.frame(1.0f / 60);
    cw.log.takeNew();

    EXPECT_EQ(game::AudioControl::instance(w), nullptr);
    // Asked twice to show that a failed lookup is not remembered: each call searches again and
    // logs again, which is why the expected log holds the effects message twice.
    EXPECT_EQ(game::AudioControl::instance(w), nullptr);
    EXPECT_EQ(game::BGMControl::instance(w), nullptr);
    const std::string se =
        "Could not locate a AudioControl object. \n You have to have exactly one "
        "AudioControl in the scene.";
    const std::string bgm = "Could not locate a BGMControl object. \n You have to have exactly one "
                            "BGMControl in the scene.";
    EXPECT_EQ(cw.log.takeNew(), (std::vector<std::string>{se, se, bgm}));

    // Once there is one, it is found and kept.
    w.loadScreen("Players");
    w.frame(1.0f / 60);
    game::AudioControl* found = game::AudioControl::instance(w);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(game::AudioControl::instance(w), found);
    EXPECT_NE(game::BGMControl::instance(w), nullptr);
    EXPECT_TRUE(cw.log.takeNew().empty());
}

TEST(Players, SurviveScreenLoadsAndAreNeverDoubled) {
    test::TestGame g;
    g.open("Play_limit");
    auto* se = game::AudioControl::instance(g.world());
    auto* bgm = game::BGMControl::instance(g.world());
    ASSERT_NE(se, nullptr);
    ASSERT_NE(bgm, nullptr);
    EXPECT_TRUE(se->gameObject().survivesLoads);
    EXPECT_TRUE(bgm->gameObject().survivesLoads);
    // The start screen comes back after another one, so the test covers both a move to a new
    // screen and a return to one that has already asked for its players.
    for (const char* screen : {"Play_2", "Play_limit"}) {
        SCOPED_TRACE(screen);
        g.open(screen);
        g.frames(2);
        EXPECT_EQ(game::AudioControl::instance(g.world()), se);
        EXPECT_EQ(game::BGMControl::instance(g.world()), bgm);
        int players = 0;
        // Comparing pointers alone would miss a spare player that instance() does not return, so
        // the objects are counted too: one for effects and one for music make 2.
        for (auto& o : g.world().objects())
            players +=
                o->get<game::AudioControl>() != nullptr || o->get<game::BGMControl>() != nullptr;
        EXPECT_EQ(players, 2);
    }
}

TEST_F(Sound, AChangeOfMusicFadesOutSwitchesAtTheBottomAndFadesIn) {
    open();
    mt::AudioSource& src = *bgm->Audio_Source;
    ASSERT_FLOAT_EQ(src.volume(), 1.0f);
    // Nothing is playing yet, but the change still begins with a full fade out from volume 1. The
    // first start therefore takes as long as a later switch.
    bgm->SetBGM(kTown);
    EXPECT_EQ(bgm->FadeStatus, 1);
    EXPECT_TRUE(bgm->enabled);

    // Down by 1.75 a second, the old track still on, until the volume is below 0.01.
    int frame = 0;
    float expected = 1.0f;
    // The recorded track name stays empty until the switch, so it marks the bottom of the fade.
    // The limit of 60 frames ends the loop if the switch never comes.
    while (g.audio().music().empty() && frame < 60) {
        g.frames(1);
        ++frame;
        expected = std::max(0.0f, expected - 1.75f / 60);
        EXPECT_NEAR(src.volume(), expected, 1e-4f) << "frame " << frame;
        if (g.audio().music().empty()) {
            // With no track started yet, the volume must still be at least 0.01. Together with the
            // check after the loop this pins the switch to the first frame below the limit: frame
            // 33 leaves 0.0375, frame 34 about 0.0083.
            EXPECT_GE(src.volume(), 0.01f) << "frame " << frame;
        }
    }
    EXPECT_EQ(frame, 34); // 0.99 / (1.75 / 60), rounded up
    EXPECT_LT(src.volume(), 0.01f);
    EXPECT_EQ(g.audio().music(), kTown);
    EXPECT_EQ(g.audio().musicStarts(), 1);
    EXPECT_EQ(bgm->FadeStatus, 2);

    // Up again; the per-frame work stops once above 0.99.
    int up = 0;
    while (bgm->enabled && up < 60) {
        // Each step is measured from the volume just before it, because the rise starts from the
        // small remainder of the fade out and not from exactly 0.
        float before = src.volume();
        g.frames(1);
        ++up;
        EXPECT_NEAR(src.volume(), std::min(1.0f, before + 1.75f / 60), 1e-4f) << "frame " << up;
    }
    EXPECT_FALSE(bgm->enabled);
    EXPECT_EQ(bgm->FadeStatus, 0);
    EXPECT_GT(src.volume(), 0.99f);
    // From about 0.0083 it takes 34 steps of 1.75 / 60 to pass 0.99: 33 steps reach only about
    // 0.971. The limit of 35 allows one frame more.
    EXPECT_LE(up, 35);
    EXPECT_EQ(g.audio().musicStarts(), 1);
}

TEST_F(Sound, TheTrackAlreadyPlayingStartsAgain) {
    open();
    bgm->SetBGM(kTown);
    settleMusic();
    ASSERT_EQ(g.audio().musicStarts(), 1);
    bgm->SetBGM(kTown);
    settleMusic();
    EXPECT_EQ(g.audio().music(), kTown);
    // The track name is the same before and after, so only the count of starts can show that the
    // second request was carried out and not skipped.
    EXPECT_EQ(g.audio().musicStarts(), 2);
}

TEST_F(Sound, OfTwoRequestsDuringOneFadeOutOnlyTheSecondIsHeard) {
    open();
    bgm->SetBGM(kTheme);
    // Ten frames bring the volume to about 0.71, well above the switching point, so the second
    // request arrives while the first is still waiting and replaces it. One start in total proves
    // the first was never played.
    g.frames(10);
    bgm->SetBGM(kDungeon);
    settleMusic();
    EXPECT_EQ(g.audio().music(), kDungeon);
    EXPECT_EQ(g.audio().musicStarts(), 1);
}

TEST_F(Sound, ARequestDuringTheFadeInFadesOutFromWhereItIs) {
    open();
    bgm->SetBGM(kTheme);
    while (bgm->FadeStatus != 2)
        g.frames(1);
    // Ten frames into the rise the volume is about 0.30. The two asserts below keep the test
    // honest if the fade speed changes: v must be clear of both ends for the next step down to be
    // measurable.
    g.frames(10);
    float v = bgm->Audio_Source->volume();
    ASSERT_GT(v, 0.1f);
    ASSERT_LT(v, 0.99f);
    bgm->SetBGM(kDungeon);
    g.frames(1);
    EXPECT_EQ(bgm->FadeStatus, 1);
    // One frame after the request the volume is one step below v, about 0.27. A fade that
    // restarted from full volume would jump to about 0.97 here. The old track keeps playing until
    // the bottom is reached.
    EXPECT_NEAR(bgm->Audio_Source->volume(), v - 1.75f / 60, 1e-4f);
    EXPECT_EQ(g.audio().music(), kTheme);
    settleMusic();
    EXPECT_EQ(g.audio().music(), kDungeon);
    EXPECT_EQ(g.audio().musicStarts(), 2);
}

TEST_F(Sound, AMissingTrackLeavesTheMusicSilent) {
    open();
    bgm->SetBGM(kTown);
    settleMusic();
    g.logLines();
    bgm->SetBGM("no_such_track");
    // The missing track is reported at the request itself, before any frame runs, while the old
    // music still has its fade out ahead of it.
    EXPECT_EQ(g.logLines(), (std::vector<std::string>{"找不到背景音樂：no_such_track"}));
    settleMusic();
    EXPECT_EQ(g.audio().music(), "");
    EXPECT_FALSE(bgm->Audio_Source->playing());
    // Even with nothing to play the change must finish, with status 0 and the per-frame work off;
    // otherwise settleMusic would run to its limit.
    EXPECT_EQ(bgm->FadeStatus, 0);
    EXPECT_FALSE(bgm->enabled);
    // The next change brings music back.
    bgm->SetBGM(kTheme);
    settleMusic();
    EXPECT_EQ(g.audio().music(), kTheme);
}

TEST_F(Sound, MutingDoesNotHoldUpAFade) {
    open();
    panel->bgm_mute();
    bgm->SetBGM(kTown);
    g.frames(10);
    // The mute flag and the fade volume are separate: ten frames lower the volume to about 0.708
    // just as they would unmuted. A change made while muted is thus complete when the sound comes
    // back on.
    EXPECT_NEAR(bgm->Audio_Source->volume(), 1 - 10 * 1.75f / 60, 1e-4f);
    settleMusic();
    EXPECT_EQ(g.audio().music(), kTown);
    EXPECT_TRUE(bgm->Audio_Source->mute());
}

// ---------------------------------------------------------------- varied effects

struct LadderCase {
    float pitch;
    int rung;
};

TEST(PitchLadder, APitchPlaysTheNearestRungWithinTheLadder) {
    using L = mt::PitchLadder;
    // Rungs are a quarter tone apart, 24 to the octave, so the distance from kOwn is 24 *
    // log2(pitch), rounded. For 1.06 that is 2.02, giving 2; 1.014 gives 0.48 and stays, 1.015
    // gives 0.52 and moves up one; seven semitones make 14. Pitches beyond the ends take the end
    // rung, while zero, negative, NaN and infinite ones fall back to kOwn.
    const std::vector<LadderCase> cases = {
        {1.0f, L::kOwn},
        {1.06f, L::kOwn + 2},
        {0.94f, L::kOwn - 2},
        {1.014f, L::kOwn},
        {1.015f, L::kOwn + 1}, // past half a quarter tone
        {mt::semitonesUp(7), L::kOwn + 14},
        {0.5f, 0},
        {4.0f, L::kRungs - 1},
        {0.0f, L::kOwn},
        {-1.0f, L::kOwn},
        {NAN, L::kOwn},
        {INFINITY, L::kOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(L::rungFor(c.pitch), c.rung);
    }
    // The round trip catches an error in either direction: a rung's own pitch must lead back to
    // that rung, including the two ends where clamping sets in.
    for (int rung = 0; rung < L::kRungs; ++rung)
        EXPECT_EQ(L::rungFor(L::pitchOf(rung)), rung);
    EXPECT_FLOAT_EQ(L::pitchOf(L::kOwn), 1.0f);
}

TEST(PitchLadder, OnlyAnEffectPlayedOffItsPitchGetsCopies) {
    CountedWorld cw;
    auto* se = game::AudioControl::instance(*cw.world);
    ASSERT_NE(se, nullptr);
    se->PlayAudio("dododo", 0.3f);
    se->PlayAudio("punch2a", 0.3f, 1.03f);
    // The copies cost memory for each rung, so a clip played at its own pitch must have none. One
    // play at 1.03 is enough to give "punch2a" the whole ladder.
    EXPECT_TRUE(se->Audio_Library.at("dododo")->pitched.empty());
    EXPECT_EQ(se->Audio_Library.at("punch2a")->pitched.size(), size_t(mt::PitchLadder::kRungs));
    auto played = cw.recorder.takeEffects();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].rung, mt::PitchLadder::kOwn);
    // The record keeps both the pitch asked for and the rung used: 1.03 is 1.02 quarter tones up,
    // so it sounds on the rung one above kOwn.
    EXPECT_FLOAT_EQ(played[1].pitch, 1.03f);
    EXPECT_EQ(played[1].rung, mt::PitchLadder::kOwn + 1);

    auto music = cw.recorder.load(std::string("Audio/BGM/") + kTown);
    ASSERT_NE(music, nullptr);
    // Called directly, since the music player never asks for pitches here. The device itself must
    // refuse to make copies of a music clip.
    cw.recorder.makePitches(*music);
    EXPECT_TRUE(music->pitched.empty());
}

struct VariedRun {
    std::vector<mt::HeadlessAudio::Played> plays; // the strikes and spawns
    std::string board;
};

// A seeded stretch of play round the four directions, with its strikes and spawns as asked.
// `extra`: more varied effects played after each swipe, as a busier screen would.
VariedRun variedRun(uint32_t seed, bool muted, int extra = 0) {
    // The mute goes into the store before the board opens, and the seed is fixed, so two runs with
    // the same arguments can be compared play by play.
    test::PlayBoard p({{"Stars", 24}, {"SE_Status", muted ? 1 : 0}}, "Play_limit", seed);
    VariedRun run;
    for (int i = 0; i < 24; ++i) {
        // i % 4 goes through the four directions in turn, six times round in 24 swipes.
        p.swipe(static_cast<test::Dir>(i % 4));
        for (int k = 0; k < extra; ++k)
            game::playVariedSE(p.g.world(), "dododo", 0.3f);
        p.g.seconds(0.5f);
        // Taken after each swipe because the device holds a bounded number of effects. The filter
        // by name also drops the extra "dododo" plays, so plays holds the same kinds of sound
        // whatever extra is.
        for (auto& e : p.g.audio().takeEffects())
            if (e.name == "punch2a" || e.name == "se_corvanet_system26") run.plays.push_back(e);
    }
    run.board = test::show(p.tiles());
    return run;
}

TEST(VariedEffects, StrikesAndSpawnsStrayALittleFromTheirPitchAndBaseVolume) {
    // Base volumes the jitter is measured from. They repeat the values the game plays these two
    // clips at, so a change there has to be made here as well.
    const std::map<std::string, float> base = {{"punch2a", 0.3f}, {"se_corvanet_system26", 0.1f}};
    std::map<std::string, std::set<float>> volumes;
    std::map<std::string, std::set<int>> rungs;
    // Looping over a member of the returned object is sound: the range binds to part of the
    // temporary, and the language then keeps the whole VariedRun alive until the loop ends.
    for (const auto& e : variedRun(3, false).plays) {
        SCOPED_TRACE(e.name);
        float b = base.at(e.name);
        // The jitter is a share of the base and not a fixed amount, so the quieter clip strays
        // less in absolute terms. The small extra term absorbs float rounding at the edge.
        EXPECT_NEAR(e.volume, b, b * game::kVolumeJitter + 1e-6f);
        EXPECT_NEAR(e.pitch, 1.0f, game::kPitchJitter + 1e-6f);
        EXPECT_EQ(e.rung, mt::PitchLadder::rungFor(e.pitch));
        volumes[e.name].insert(e.volume);
        rungs[e.name].insert(e.rung);
    }
    for (const auto& [name, b] : base) {
        SCOPED_TRACE(name);
        // Being within the limits would also hold for a sound that never varies, so a minimum
        // spread is asked for: five different volumes and three rungs for each clip.
        EXPECT_GE(volumes[name].size(), 5u) << "the same every time";
        EXPECT_GE(rungs[name].size(), 3u) << "one pitch every time";
        EXPECT_GE(*rungs[name].begin(), mt::PitchLadder::kOwn - 2);
        EXPECT_LE(*rungs[name].rbegin(), mt::PitchLadder::kOwn + 2);
    }
}

// The draws are seeded, and neither whether they sound nor how many there are changes a tile.
TEST(VariedEffects, ASeedSoundsTheSameAndNoSoundDrawsDifferentTiles) {
    VariedRun first = variedRun(5, false);
    VariedRun again = variedRun(5, false);
    VariedRun muted = variedRun(5, true);
    EXPECT_EQ(again.board, first.board);
    EXPECT_EQ(muted.board, first.board);
    // Three extra sounds per swipe make 72 more varied plays. If their draws came from the
    // sequence that deals the tiles, each would shift the later deals and the board would differ.
    EXPECT_EQ(variedRun(5, false, 3).board, first.board) << "a sound drew from the deal";
    // These sizes are asserted because the loop below uses one index for all three runs.
    ASSERT_EQ(again.plays.size(), first.plays.size());
    ASSERT_EQ(muted.plays.size(), first.plays.size());
    for (size_t i = 0; i < first.plays.size(); ++i) {
        SCOPED_TRACE(i);
        for (const VariedRun* run : {&again, &muted}) {
            EXPECT_EQ(run->plays[i].name, first.plays[i].name);
            // Compared exactly and without a tolerance: the same seed must repeat the same draws,
            // so even the last bit has to agree.
            EXPECT_EQ(run->plays[i].volume, first.plays[i].volume);
            EXPECT_EQ(run->plays[i].pitch, first.plays[i].pitch);
        }
        EXPECT_TRUE(muted.plays[i].muted);
    }
    // Guards the checks above, which would pass just as well if the board came out the same for
    // every seed.
    EXPECT_NE(variedRun(6, false).board, first.board) << "the seed decides nothing";
}

struct RecordCase {
    size_t played;
};

// The headless record holds the latest effects, a bounded number, and counts the ones it let go.
TEST(HeadlessRecord, KeepsTheLatestEffectsAndCountsTheDropped) {
    constexpr size_t kKept = mt::HeadlessAudio::kEffectRecord;
    // The sizes sit on both sides of the limit, where an error by one would show, and the last one
    // wraps past it several times over.
    const std::vector<RecordCase> cases = {{0},     {1},         {kKept - 1},
                                           {kKept}, {kKept + 1}, {3 * kKept + 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        mt::HeadlessAudio device("");
        auto voice = device.createVoice(false);
        // Built by hand, so no asset is loaded and the device can be given an empty directory.
        mt::AudioClip clip{"dododo", "Audio/SE/dododo", nullptr, false, {}};
        // The volume numbers each effect, so the order shows which ones were kept.
        for (size_t i = 0; i < c.played; ++i)
            voice->playOneShot(clip, static_cast<float>(i), 0, 1);
        size_t kept = std::min(c.played, kKept);
        EXPECT_EQ(device.effectCount(), kept);
        // Both counts are read before takeEffects, which resets them. For 3 * kKept + 5 plays, 2 *
        // kKept + 5 are dropped, and the first one kept carries the volume 2 * kKept + 5.
        EXPECT_EQ(device.droppedEffects(), c.played - kept);
        auto played = device.takeEffects();
        ASSERT_EQ(played.size(), kept);
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(played[i].volume, static_cast<float>(c.played - kept + i)) << i;
        // A take starts the record and the count afresh.
        EXPECT_EQ(device.droppedEffects(), 0u);
        EXPECT_TRUE(device.takeEffects().empty());
        voice->playOneShot(clip, 0.5f, 0, 1);
        EXPECT_EQ(device.droppedEffects(), 0u);
        ASSERT_EQ(device.takeEffects().size(), 1u);
    }
}

} // namespace

namespace {

// Gives the live list of buzz lengths in milliseconds, which grows as the game runs. The
// static_cast checks nothing, so it holds only as long as TestGame runs on the headless backend.
std::vector<int>& buzzes(test::TestGame& g) {
    return static_cast<mt::HeadlessBackend&>(g.engine().backend()).vibrations;
}

// A merge buzzes the phone briefly, the town's fall longer; the settings' switch, kept in the
// store, silences both.
TEST(Vibration, AMergeAndAFallBuzzUnlessTheSwitchIsOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "switched off" : "on");
        test::PlayBoard p({{"GameStart", 1}, {"Vibration_off", off ? 1 : 0}});
        // Two equal tiles next to each other in the top row and nothing else, so the swipe to the
        // right makes exactly one merge and one buzz.
        p.setTiles({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        p.swipe(test::Dir::Right);
        p.g.frames(10);
        auto* town = p.g.world().findObjectOfType<game::tower_control>();
        // The largest int brings the town down in a single hit whatever its health, so the test
        // does not depend on the balance values.
        town->Town_hurt(std::numeric_limits<int>::max());
        // The order is part of the check: the merge happens first, then the fall.
        const std::vector<int> expected =
            off ? std::vector<int>{} : std::vector<int>{game::kMergeBuzzMs, game::kFallBuzzMs};
        EXPECT_EQ(buzzes(p.g), expected);
    }
}

TEST(Vibration, TheSwitchSitsBesideTheSoundsAndKeepsItsState) {
    test::TestGame g;
    g.store().setInt("GameStart", 1);
    g.open("Main");
    auto* panel = g.world().find("Sound_panel")->get<game::Main_SE_Control>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(g.world().find("vib_mute"), nullptr);
    const mt::Picture* on = panel->Vib_Img->picture();
    g.world().find("vib_mute")->get<mt::Button>()->press();
    // The stored value has the opposite sense to the switch: 1 means the buzz is off. The first
    // press therefore stores 1 and must not buzz, which is checked before the second press turns
    // it on again.
    EXPECT_EQ(g.store().getInt("Vibration_off"), 1);
    EXPECT_NE(panel->Vib_Img->picture(), on);
    EXPECT_TRUE(buzzes(g).empty());
    g.world().find("vib_mute")->get<mt::Button>()->press();
    EXPECT_EQ(g.store().getInt("Vibration_off"), 0);
    EXPECT_EQ(panel->Vib_Img->picture(), on);
    EXPECT_EQ(buzzes(g), std::vector<int>{game::kMergeBuzzMs}) << "turned on, it buzzes once";
}

} // namespace
