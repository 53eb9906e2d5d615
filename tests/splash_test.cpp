// The splash: its timings, the eggs' two waves and the logo, a tap that skips it, and the one
// pair of audio players the game keeps however often the splash is opened.
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"
#include "services/BGMControl.h"
#include "services/LogoControl.h"
#include "services/eggcontrol.h"
#include "services/logo_egg.h"
#include "services/logo_fade.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Splash : public ::testing::Test {
  protected:
    test::TestGame g;

    void SetUp() override {
        g.open("Logo");
        g.frames(1);
    }
    mt::Sprite& mask() { return *g.world().findObjectOfType<game::LogoControl>()->MaskImage; }
    game::eggcontrol& eggs() { return *g.world().findObjectOfType<game::eggcontrol>(); }
    // Runs until the screen changes; the seconds it took.
    float untilTitle(float limit) {
        int frames = 0;
        while (g.world().currentScreen() == "Logo" && frames < limit * 60) {
            g.frames(1);
            ++frames;
        }
        return static_cast<float>(frames) / 60;
    }
};

TEST_F(Splash, TheTitleFollowsAfterFadeHoldAndFade) {
    // The splash's first frame has run: its clock started one frame ago.
    const float start = g.world().time() - 1.0f / 60;
    auto until = [&](float t) { g.seconds(t - (g.world().time() - start)); };
    until(0.5f);
    EXPECT_NEAR(mask().color.a, 0.5f, 0.05f);
    for (float t : {1.1f, 2.5f, 4.4f}) {
        until(t);
        EXPECT_LT(mask().color.a, 0.02f) << t;
    }
    until(5.0f);
    EXPECT_NEAR(mask().color.a, 0.5f, 0.05f) << "closing again";
    float at = g.world().time() - start + untilTitle(2);
    // Summed frame times may fall a hair short of a whole second: a frame more, at most, for
    // each of the two phases.
    EXPECT_NEAR(at, 5.5f, 2.5f / 60);
    EXPECT_EQ(g.world().currentScreen(), "Title");
}

TEST_F(Splash, TwoWavesOfHopsThenTheLogo) {
    std::vector<float> peaks(9, 0);
    int ups = 0;
    std::vector<bool> wasUp(9, false);
    for (int f = 0; f < 60 * 4; ++f) {
        g.frames(1);
        for (size_t i = 0; i < 9; ++i) {
            float y = eggs().egg_list[i]->gameObject().localPosition.y;
            peaks[i] = std::max(peaks[i], y);
            bool up = eggs().egg_list[i]->enabled && !eggs().egg_list[i]->isdown;
            if (up && !wasUp[i]) ++ups;
            wasUp[i] = up;
        }
    }
    EXPECT_FALSE(eggs().enabled) << "done after the second wave";
    EXPECT_EQ(eggs().num, 2);
    for (float p : peaks)
        EXPECT_NEAR(p, game::logo_egg::kHeight, 0.01f);
    EXPECT_NEAR(eggs().egg_list[3]->gameObject().localPosition.y, game::logo_egg::kHeight, 1e-4)
        << "the fourth egg stays up";
    EXPECT_NEAR(eggs().egg_list[0]->gameObject().localPosition.y, 0, 1e-4);
    EXPECT_GT(eggs().logo->img->color.a, 0.95f) << "the logo is in";
    EXPECT_LT(eggs().fade_list[0]->img->color.a, 0.05f) << "the eggs are out";
}

TEST_F(Splash, ATapSkipsToTheTitle) {
    g.seconds(0.3f);
    g.down(0, 0);
    g.up(0, 0);
    g.frames(1);
    EXPECT_EQ(g.world().currentScreen(), "Title");
}

TEST(AudioPlayers, ALaterPlayerOfAKindRemovesItselfAndTheFirstSurvivesLoads) {
    test::TestGame g;
    g.open("Logo");
    g.frames(1);
    auto* effects = g.world().findObjectOfType<game::AudioControl>();
    auto* music = g.world().findObjectOfType<game::BGMControl>();
    ASSERT_TRUE(effects && music);
    // What a layout making its own players would do.
    g.world().create("AudioControl_again").add<game::AudioControl>();
    g.world().create("BGMControl_again").add<game::BGMControl>();
    g.frames(1);
    EXPECT_EQ(g.world().find("AudioControl_again"), nullptr);
    EXPECT_EQ(g.world().find("BGMControl_again"), nullptr);
    g.open("Logo");
    g.frames(1);
    EXPECT_EQ(g.world().findObjectOfType<game::AudioControl>(), effects);
    EXPECT_EQ(g.world().findObjectOfType<game::BGMControl>(), music);
}

} // namespace
