// The remembered answer of the font lookup: used while the font file is the one found, never
// when it changed or the memo is damaged.
#include "platform/sdl/FontFinder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FontMemo : public ::testing::Test {
  protected:
    void SetUp() override {
        font_ = dir_.file("face.ttc");
        // A few words of text are enough, because recalling a font depends on the state of the
        // file and not on its being a usable font.
        std::ofstream(font_) << "not really a font";
        // Nothing here makes the cache folder, so the first rememberFont has to create it.
        memo_ = (dir_.path() / "cache" / "fonts").string();
    }

    test::TempDir dir_;
    std::string font_, memo_;
};

TEST_F(FontMemo, ARememberedFontIsUsedUntilItsFileChanges) {
    struct Case {
        const char* what;
        std::function<void(const std::string& font)> change;
        // Whether the remembered answer must still be given after the change.
        bool recalled;
    };
    const Case cases[] = {
        {"unchanged", [](const std::string&) {}, true},
        {"longer", [](const std::string& f) { std::ofstream(f, std::ios::app) << "x"; }, false},
        {"touched",
         [](const std::string& f) {
             // Only the time moves and the length stays the same, so a check of the length alone
             // would miss this change.
             fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5));
         },
         false},
        {"gone", [](const std::string& f) { fs::remove(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the file again undoes the row before, which may have lengthened or removed it.
        // It must come before rememberFont, which records the file as it now stands.
        std::ofstream(font_, std::ios::trunc) << "not really a font";
        mt::rememberFont(memo_, "Face:style=Bold", {font_, 3});
        c.change(font_);
        auto got = mt::recallFont(memo_, "Face:style=Bold");
        ASSERT_EQ(got.has_value(), c.recalled);
        if (got) {
            EXPECT_EQ(got->file, font_);
            EXPECT_EQ(got->index, 3);
        }
    }
}

// Remembering A a second time must replace its own answer, index 1 by index 2, and leave the
// answer for B alone.
TEST_F(FontMemo, EachPatternKeepsItsOwnAnswerAndTheNewestWins) {
    const std::string other = dir_.file("other.ttc");
    std::ofstream(other) << "another face";
    mt::rememberFont(memo_, "A", {font_, 1});
    mt::rememberFont(memo_, "B", {other, 0});
    mt::rememberFont(memo_, "A", {font_, 2});
    EXPECT_EQ(mt::recallFont(memo_, "A")->index, 2);
    EXPECT_EQ(mt::recallFont(memo_, "B")->file, other);
    EXPECT_FALSE(mt::recallFont(memo_, "C"));
    EXPECT_FALSE(mt::recallFont("", "A")) << "no memo, nothing remembered";
    // What is remembered is used without asking the system.
    auto found = mt::findFont("A", memo_);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, font_);
}

TEST_F(FontMemo, ADamagedLineIsPassedOverAndTheGoodOnesStillServe) {
    mt::rememberFont(memo_, "Good", {font_, 0});
    std::string good;
    // The good line is taken from what rememberFont wrote, so the test need not know how to build
    // a valid one.
    std::getline(std::ifstream(memo_), good);
    // Each line breaks one rule: a path that is not absolute, an index that is no number or is
    // negative, a missing field, a number with a letter after it, and a number too large to hold.
    const std::vector<std::string> damaged = {
        "",
        "garbage",
        "Bad\trelative/face.ttc\t0\t17\t1",
        "Bad\t" + font_ + "\tone\t17\t1",
        "Bad\t" + font_ + "\t-1\t17\t1",
        "Bad\t" + font_ + "\t0\t17",
        "Bad\t" + font_ + "\t0\t17x\t1",
        "Bad\t" + font_ + "\t0\t99999999999999999999999\t1",
    };
    std::ofstream out(memo_, std::ios::trunc);
    for (const std::string& line : damaged)
        out << line << '\n';
    // The good line comes last, so it is found only if each damaged line before it is skipped and
    // does not end the reading.
    out << good << '\n';
    // Closing writes out what is still buffered, so recallFont sees the whole file.
    out.close();
    EXPECT_FALSE(mt::recallFont(memo_, "Bad"));
    auto got = mt::recallFont(memo_, "Good");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->file, font_);
}

} // namespace
