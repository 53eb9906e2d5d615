// The coin purse and its label: the short number format, the count-up, payments at the ends.
#include "services/Coin_Control.h"
#include "services/Currency.h"
#include "support/TestGame.h"

#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each unit takes over only once the amount reaches ten thousand of the unit before it, so the
// rows sit on both sides of each switch: 9999 stays plain and 10000 becomes 10k, 9999999 is still
// 9999.999k and 10000000 becomes 10M. At most three decimals are kept, rounded, with trailing
// zeros dropped, so 12345678 reads 12.346M.
TEST(CurrencyToString, ShortensFromTenThousandOfAUnit) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {9999, "9999"},
        {10000, "10k"},
        {10001, "10.001k"},
        {16384, "16.384k"},
        {99999, "99.999k"},
        {1000000, "1000k"},
        {9999999, "9999.999k"},
        {10000000, "10M"},
        {12345678, "12.346M"},
        {INT32_MAX, "2147.484M"},
        {1e21, "1000E"},
        // Past the last unit: the undivided value in scientific form.
        {1e22, "1.00e+022"},
        {1.234e25, "1.23e+025"},
        // Negative amounts never shorten.
        {-1, "-1"},
        {-200, "-200"},
        {-123456, "-123456"},
        {INT32_MIN, "-2147483648"},
    };
    for (auto& [value, text] : cases)
        EXPECT_EQ(game::Currency::CurrencyToString(value), text) << value;
}

// A screen with nothing on it but a purse and its label, so no payment but the test's own
// reaches the store.
void registerPurse(mt::World& w) {
    // The callback builds the objects anew at each opening of the screen, so a test may register
    // once and open it several times.
    w.registerScreen("Purse", [](mt::World& world) {
        mt::GameObject& obj = world.create("Coins");
        auto& label = world.create("Coin_text").add<mt::TextLabel>();
        label.setText("0");
        // The layout wires the label before the purse wakes.
        obj.add<game::Coin_Control>().Coin_text = &label;
    });
}

// The purse pointer is null until open() has run, so label() may be called only after it.
class Purse : public ::testing::Test {
  protected:
    // The balance goes into the store before the screen opens, because the purse takes the amount
    // it counts up to from there.
    void open(int32_t stored) {
        registerPurse(g.world());
        g.store().setInt("Coins", stored);
        g.open("Purse");
        coins = g.world().findObjectOfType<game::Coin_Control>();
        ASSERT_NE(coins, nullptr);
    }
    std::string label() { return coins->Coin_text->text(); }
    int32_t stored() { return g.store().getInt("Coins"); }

    test::TestGame g;
    game::Coin_Control* coins = nullptr;
};

TEST_F(Purse, TheFirstPurseOpensOnTheStoredBalance) {
    open(129880);
    EXPECT_EQ(label(), "129.88k");
    EXPECT_EQ(coins->Score, 129880);
    g.frames(61);
    EXPECT_EQ(label(), "129.88k");
}

// Each screen's purse starts where the last one's label stood and counts only what changed:
// a payment made as a screen was left is seen counting on the next, and nothing else moves.
TEST_F(Purse, ANewScreenCountsOnlyWhatChangedSinceTheLastPurse) {
    open(129880);
    g.frames(2);
    coins->AddCoins(390);
    g.open("Purse"); // the payment's screen is left at once, as a result page does
    coins = g.world().findObjectOfType<game::Coin_Control>();
    const int32_t start = coins->Score;
    EXPECT_GE(start, 129880);
    EXPECT_LT(start, 130270);
    EXPECT_EQ(label(), game::Currency::CurrencyToString(start));
    g.frames(30);
    EXPECT_GT(coins->Score, start);
    EXPECT_LT(coins->Score, 130270);
    g.frames(31);
    EXPECT_EQ(label(), "130.27k");
    g.open("Purse");
    coins = g.world().findObjectOfType<game::Coin_Control>();
    EXPECT_EQ(label(), "130.27k") << "nothing changed, nothing counts";
    EXPECT_EQ(coins->Score, 130270);
}

TEST_F(Purse, ItAddsUpWhatWasPaidAndChargedOnItsOwnScreen) {
    open(1000);
    EXPECT_EQ(coins->changedHere(), 0);
    coins->AddCoins(40);
    coins->AddCoins(10);
    coins->ReduceCoins(5);
    EXPECT_EQ(coins->changedHere(), 45);
    g.open("Purse");
    coins = g.world().findObjectOfType<game::Coin_Control>();
    EXPECT_EQ(coins->changedHere(), 0) << "a new screen's purse has paid nothing yet";
}

TEST_F(Purse, PayingNothingLeavesTheStoreAsItWas) {
    open(500);
    g.frames(61);
    coins->AddCoins(0);
    EXPECT_EQ(stored(), 500);
    g.frames(61);
    EXPECT_EQ(label(), "500");
}

// No frame runs between the two calls, so the second must build on the balance the first one
// stored. Had it used the balance from before the first, the result would be 600.
TEST_F(Purse, TwoPaymentsInOneFrameBothCount) {
    open(500);
    g.frames(61);
    coins->AddCoins(100);
    coins->AddCoins(100);
    EXPECT_EQ(stored(), 700);
    g.frames(61);
    EXPECT_EQ(label(), "700");
}

TEST_F(Purse, APaymentDuringTheCountUpJumpsToTheStoredBalance) {
    open(9500);
    coins->AddCoins(500);
    g.frames(10);
    ASSERT_LT(coins->Score, 10000);
    coins->AddCoins(5);
    EXPECT_EQ(coins->Score, 10000);
    EXPECT_EQ(stored(), 10005);
    // The newer count-up takes over from the shown amount and ends on the new balance.
    g.frames(61);
    EXPECT_EQ(label(), "10.005k");
}

// There is no floor at zero: 100 less 300 is stored and shown as -200.
TEST_F(Purse, ChargingPastTheBalanceGoesNegative) {
    open(100);
    g.frames(61);
    coins->ReduceCoins(300);
    EXPECT_EQ(stored(), -200);
    g.frames(61);
    EXPECT_EQ(label(), "-200");
}

struct EndCase {
    const char* name;
    int32_t start;
    // True pays through AddCoins, false charges through ReduceCoins.
    bool add;
    int32_t amount;
    // The balance expected in the store straight after the payment.
    int32_t stored;
    const char* label;
};

// A result outside int32 stops at the nearer end and does not wrap: INT32_MAX - 5 plus 10 stays at
// INT32_MAX. The last row adds INT32_MAX to INT32_MIN, which gives exactly -1, so nothing may be
// cut off there.
TEST_F(Purse, PaymentsStopAtTheEndsOfTheRange) {
    const std::vector<EndCase> cases = {
        {"a payment past the top", INT32_MAX - 5, true, 10, INT32_MAX, "2147.484M"},
        {"a charge past the bottom", INT32_MIN + 5, false, 10, INT32_MIN, "-2147483648"},
        {"a negative payment past the bottom", INT32_MIN + 5, true, -10, INT32_MIN, "-2147483648"},
        {"a negative charge past the top", INT32_MAX - 5, false, -10, INT32_MAX, "2147.484M"},
        {"the whole range at once", INT32_MIN, true, INT32_MAX, -1, "-1"},
    };
    registerPurse(g.world());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g.store().setInt("Coins", c.start);
        g.open("Purse");
        // Each opening makes a new purse, so the pointer from the row before must be replaced.
        coins = g.world().findObjectOfType<game::Coin_Control>();
        g.frames(61);
        if (c.add)
            coins->AddCoins(c.amount);
        else
            coins->ReduceCoins(c.amount);
        // The store changes at once, while the label needs another count before it agrees.
        EXPECT_EQ(stored(), c.stored);
        g.frames(61);
        EXPECT_EQ(label(), c.label);
    }
}

struct CountCase {
    int from, to;
    int half; // the value written at half time
};

// The halves show the direction of rounding: 4.5 goes down to 4 and 7.5 up to 8. From INT32_MIN to
// INT32_MAX, three quarters of the span of 4294967295 is 3221225471.25, which lands on
// 1073741823.25 and is written as 1073741823.
TEST(CountUp, RoundsHalvesToEvenUnderTheDefaultEasing) {
    // At half time the out-quad easing stands at 0.75.
    const std::vector<CountCase> cases = {
        {0, 2, 2},   // 1.5
        {0, 6, 4},   // 4.5
        {0, 10, 8},  // 7.5
        {0, 14, 10}, // 10.5
        {0, -6, -4}, // -4.5
        {10, 0, 2},  // 2.5
        {0, 4, 3},
        // The span of the whole range does not fit an int.
        {INT32_MIN, INT32_MAX, 1073741823},
        {INT32_MAX, INT32_MIN, -1073741824},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        mt::Random random(1);
        mt::TweenManager tweens(random);
        int value = c.from;
        std::vector<int> seen;
        tweens
            .countInt(
                &value, [&] { return value; }, [&](int v) { value = v; }, c.to, 1.0f)
            .onUpdate([&] { seen.push_back(value); });
        tweens.update(0.5f);
        EXPECT_EQ(value, c.half);
        // Two half seconds make up the whole duration, so this update must write the exact end
        // value, call onUpdate a second and last time and take the tween off the running list.
        tweens.update(0.5f);
        EXPECT_EQ(value, c.to);
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(tweens.running(), 0u);
    }
}

TEST(CountUp, ReadsItsStartWhenItFirstRuns) {
    mt::Random random(1);
    mt::TweenManager tweens(random);
    int value = 0;
    tweens.countInt(
        &value, [&] { return value; }, [&](int v) { value = v; }, 100, 1.0f);
    // The value changes after the tween is made but before its first update. A start read at
    // creation would be 0 and give 75 at half time.
    value = 60;
    tweens.update(0.5f);
    EXPECT_EQ(value, 90); // 60 + 40 * 0.75
}

} // namespace
