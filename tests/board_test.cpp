// The slide-and-merge rule on the real play screen, the merge cap and the wiring of the cells.
#include "support/PlayBoard.h"

#include "platform/Audio.h"
#include "platform/Text.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using test::Dir;
using test::PlayBoard;
using test::Tiles;

// One row written left to right; "2L" is a locked tile (CanMove false), "2N" a cell that takes
// no merge (CanCombie false).
struct RowCell {
    int32_t value = 0;
    bool locked = false;
    bool noMerge = false;
};

// Reads at most four words; cells without a word keep the defaults: 0, unlocked, merging. `in >>
// word` yields no empty word, so `back()` has a character to read, and `stoi` stops at the first
// non-digit, which turns "2L" into 2 with `locked` set. A word that does not start with a number
// makes `stoi` throw.
std::array<RowCell, 4> parseRow(const std::string& text) {
    std::array<RowCell, 4> row{};
    std::istringstream in(text);
    std::string word;
    for (size_t i = 0; i < 4 && in >> word; ++i) {
        row[i].locked = word.back() == 'L';
        row[i].noMerge = word.back() == 'N';
        row[i].value = std::stoi(word);
    }
    return row;
}

// Puts the row on board row `r` (the other cells empty) with its flags.
void placeRow(PlayBoard& p, int r, const std::string& text) {
    // `t` starts zeroed, so whatever stood on the other three rows is wiped. The flags are written
    // after `setTiles`, straight into the cells, so they are the ones the next swipe meets.
    Tiles t{};
    auto row = parseRow(text);
    for (int c = 0; c < 4; ++c)
        t[static_cast<size_t>(r * 4 + c)] = row[static_cast<size_t>(c)].value;
    p.setTiles(t);
    for (int c = 0; c < 4; ++c) {
        p.cell(r * 4 + c).CanMove = !row[static_cast<size_t>(c)].locked;
        p.cell(r * 4 + c).CanCombie = !row[static_cast<size_t>(c)].noMerge;
    }
}

// Reads the numbers held by the cells, not what the visuals show, so the result is right straight
// after a swipe while the tiles are still sliding. Empty cells print as 0, which lets the string
// be compared with a `RowCase::after`.
std::string rowOf(PlayBoard& p, int r) {
    std::string s;
    for (int c = 0; c < 4; ++c)
        s += mt::cat({c ? " " : "", std::to_string(p.cell(r * 4 + c).Num)});
    return s;
}

struct RowCase {
    const char* before;
    const char* after;
    int merges;
    // What the swipe adds to the purse: ten times each tile it makes. "2 2 2 2" makes two 4s, so 2
    // * 40 = 80; "4 4 8 0" makes one 8, so 80 as well.
    int32_t coins;
};

TEST(Merge, RowsSwipedRight) {
    const std::vector<RowCase> cases = {
        {"2 2 2 2", "0 0 4 4", 2, 80},
        // The 4 made at the edge does not take the arriving 4.
        {"4 2 2 0", "0 0 4 4", 1, 40},
        {"2 2 4 0", "0 0 4 4", 1, 40},
        {"2 0 0 2", "0 0 0 4", 1, 40},
        {"4 4 8 0", "0 0 8 8", 1, 80},
        {"2 4 8 16", "2 4 8 16", 0, 0},
        {"0 0 0 2", "0 0 0 2", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        PlayBoard p;
        // Row 1 rather than row 0, so a mistake in the row offset shows: its cells are 4 to 7.
        placeRow(p, 1, c.before);
        int32_t coins = p.coins();
        p.swipe(Dir::Right);
        EXPECT_EQ(rowOf(p, 1), c.after);
        EXPECT_EQ(p.coins() - coins, c.coins);
        bool changed = std::string(c.before) != c.after;
        // Read before any frame passes: the swipe itself decides whether a spawn is due, and the
        // tile arrives some frames later.
        EXPECT_EQ(p.board().IsSpawn, changed);
        // The sounds of one swipe are spread over time, so counting straight away would miss the
        // second merge of "2 2 2 2".
        p.g.seconds(test::kChainHeard);
        EXPECT_EQ(test::count(p.g.sounds(), "dododo"), c.merges);
        // Only a move that changed the board brings a new tile.
        p.g.frames(10);
        // The expected count comes from `after`, plus one for the spawn. "2 2 2 2" leaves two
        // tiles and then has three; "2 4 8 16" does not move and stays at four.
        int tiles = 0;
        for (auto& rc : parseRow(c.after))
            tiles += rc.value != 0;
        EXPECT_EQ(p.nonEmpty(), tiles + (changed ? 1 : 0));
    }
}

TEST(Merge, MergeSoundIsQuiet) {
    PlayBoard p;
    placeRow(p, 0, "2 2 0 0");
    p.swipe(Dir::Right);
    int merges = 0;
    // No frame has to pass here, because the first merge of a swipe sounds together with the
    // swipe.
    for (auto& s : p.g.audio().takeEffects())
        if (s.name == "dododo") {
            ++merges;
            EXPECT_FLOAT_EQ(s.volume, 0.3f);
        }
    EXPECT_EQ(merges, 1);
}

struct ChainCase {
    // Each row adds its own merges to one shared chain: "2 2 4 4" gives two and "0 8 0 8" one, so
    // the case expects 3. The full board of 2s gives 4 * 2 = 8.
    std::vector<const char*> rows; // rows 0, 1, ... swiped right together
    int merges;
};

// The merge sounds of one swipe come a beat apart, each a semitone above the one before; the
// next swipe starts again at the clip's own pitch.
TEST(Merge, AChainOfMergesClimbs) {
    const std::vector<ChainCase> cases = {
        {{"2 2 0 0"}, 1},
        {{"2 2 2 2"}, 2},
        {{"2 2 4 4", "0 8 0 8"}, 3},
        {{"2 2 2 2", "2 2 2 2", "2 2 2 2", "2 2 2 2"}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.merges);
        // With 24 stars the cap is 131072, far above the 16 made here. Under a low cap the pair of
        // 8s could stop the board, and the second swipe would not be read.
        PlayBoard p({{"Stars", 24}});
        Tiles t{};
        for (size_t r = 0; r < c.rows.size(); ++r) {
            auto row = parseRow(c.rows[r]);
            for (size_t col = 0; col < 4; ++col)
                t[r * 4 + col] = row[col].value;
        }
        // The second pass uses the same board and screen, so it proves that the pitch starts
        // again. `setTiles` also removes the tile spawned by the first swipe, which could
        // otherwise change the number of merges.
        for (int swipe = 0; swipe < 2; ++swipe) {
            SCOPED_TRACE(swipe);
            p.setTiles(t);
            p.swipe(Dir::Right);
            std::vector<int> frames, rungs;
            for (int f = 0; f <= test::kChainHeard * 60 + 1; ++f) {
                // Frame 0 takes the sounds made by the swipe itself, before time moves. After that
                // it goes one frame at a time, so `f` tells on which frame each sound began.
                if (f) p.g.frames(1);
                for (auto& s : p.g.audio().takeEffects()) {
                    if (s.name != "dododo") continue;
                    frames.push_back(f);
                    rungs.push_back(s.rung);
                    EXPECT_FLOAT_EQ(s.volume, 0.3f);
                }
            }
            // Must be an ASSERT: the lines below index `frames` and `rungs` up to `c.merges`, and
            // would read past the end if a sound were absent.
            ASSERT_EQ(static_cast<int>(rungs.size()), c.merges);
            EXPECT_EQ(frames[0], 0) << "the first merge sounds with its swipe";
            for (int i = 0; i < c.merges; ++i) {
                // Two rungs of the ladder make one semitone, so the merges of a chain of three
                // stand at `kOwn`, `kOwn` + 2 and `kOwn` + 4.
                EXPECT_EQ(rungs[i], mt::PitchLadder::kOwn + 2 * i) << "merge " << i;
                if (i == 0) continue;
                // The beat is given in seconds and sounds start on whole frames, so a gap may be
                // off by one frame.
                EXPECT_NEAR(frames[i] - frames[i - 1], game::GameControl::kChainBeat * 60, 1.0)
                    << "merge " << i;
            }
        }
    }
}

struct DirCase {
    Dir dir;
    Tiles after;
    int merges;
    int32_t coins;
};

// The walk begins at the edge the tiles move towards, which decides who merges in a run of three.
// Row "8 0 8 8" becomes "0 0 8 16" to the right but "16 8 0 0" to the left. Coins to the right: 40
// for the 4, 80 for the 8 and 160 for the 16, in total 280.
TEST(Merge, EveryDirectionWalksFromItsEdge) {
    // Chains that slide, merge, stop at a merged tile and stay put, all on one board.
    const Tiles before = {2, 2, 4, 0, //
                          0, 4, 0, 4, //
                          8, 0, 8, 8, //
                          2, 4, 8, 16};
    const std::vector<DirCase> cases = {
        {Dir::Right, {0, 0, 4, 4, 0, 0, 0, 8, 0, 0, 8, 16, 2, 4, 8, 16}, 3, 280},
        {Dir::Left, {4, 4, 0, 0, 8, 0, 0, 0, 16, 8, 0, 0, 2, 4, 8, 16}, 3, 280},
        {Dir::Up, {2, 2, 4, 4, 8, 8, 16, 8, 2, 0, 0, 16, 0, 0, 0, 0}, 2, 240},
        {Dir::Down, {0, 0, 0, 0, 2, 0, 0, 4, 8, 2, 4, 8, 2, 8, 16, 16}, 2, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(test::dirName(c.dir));
        PlayBoard p({{"Stars", 24}});
        p.setTiles(before);
        int32_t coins = p.coins();
        p.swipe(c.dir);
        EXPECT_EQ(test::show(p.tiles()), test::show(c.after));
        EXPECT_EQ(p.coins() - coins, c.coins);
        // `Dir` is stored on the board as a plain int, so the values of `test::Dir` have to match
        // the board's own numbering.
        EXPECT_EQ(p.board().Dir, static_cast<int>(c.dir));
        p.g.seconds(test::kChainHeard);
        EXPECT_EQ(test::count(p.g.sounds(), "dododo"), c.merges);
    }
}

struct FlagCase {
    const char* name;
    const char* before;
    const char* after;
    bool changed;
};

// The suffixes in `after` are checked too. "0 2 0 2L" ends as a plain 4, so a merge lifts the
// lock, while "2L 0 0 0" keeps its lock because nothing touched it. In "2 2L 0 0" the freed 4
// stays in cell 1 for the rest of the swipe, as its turn to slide has passed.
TEST(Merge, LockedTilesAndCellsThatRefuseMerges) {
    const std::vector<FlagCase> cases = {
        {"a tile slides into a locked tile and merges", "0 2 0 2L", "0 0 0 4", true},
        {"a locked tile does not slide", "2L 0 0 0", "2L 0 0 0", false},
        {"a locked tile takes a merge where it stands", "2 2L 0 0", "0 4 0 0", true},
        {"a locked tile stops the tiles behind it", "4 2L 0 0", "4 2L 0 0", false},
        {"a cell that refuses merges keeps both tiles", "0 0 2 2N", "0 0 2 2N", false},
        {"a cell that refuses merges takes a slide", "2 0 0 0N", "0 0 0 2", true},
        // The sliding 2 lands first and brings fresh flags, so the second 2 merges into it.
        {"a refusal ends when a tile slides in", "2 2 0 0N", "0 0 0 4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayBoard p;
        placeRow(p, 2, c.before);
        p.swipe(Dir::Right);
        auto want = parseRow(c.after);
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(col);
            // Row 2 begins at cell 8. The flags are compared on all four cells, so a flag left
            // behind on an emptied cell fails as well.
            const game::GameNumber& cell = p.cell(8 + col);
            EXPECT_EQ(cell.Num, want[static_cast<size_t>(col)].value);
            EXPECT_EQ(cell.CanMove, !want[static_cast<size_t>(col)].locked);
            EXPECT_EQ(cell.CanCombie, !want[static_cast<size_t>(col)].noMerge);
        }
        EXPECT_EQ(p.board().IsSpawn, c.changed);
    }
}

// With no stars the cap is 8. The first 8 slides to the edge and the second merges into it, but
// the result stays 8 instead of becoming 16. It still pays 10 * 8 = 80 and sounds, and the third 8
// stops beside it. Such a merge disables the board and brings up "caveat".
TEST(MergeCap, TilesAtTheCapStayAndTheBoardStops) {
    PlayBoard p({{"Stars", 0}});
    placeRow(p, 0, "8 8 8 0");
    int32_t coins = p.coins();
    p.swipe(Dir::Right);
    EXPECT_EQ(rowOf(p, 0), "0 0 8 8");
    EXPECT_EQ(p.coins() - coins, 80);
    EXPECT_EQ(test::count(p.g.sounds(), "dododo"), 1);
    EXPECT_FALSE(p.board().enabled);
    mt::GameObject* caveat = p.g.world().find("caveat");
    ASSERT_NE(caveat, nullptr);
    EXPECT_TRUE(caveat->activeInHierarchy());

    // The spawn of the stopped move still lands, but no further swipe is read.
    p.g.frames(10);
    // Taken once the spawn has landed, so a difference after the next swipe can only come from
    // that swipe.
    Tiles settled = p.tiles();
    EXPECT_EQ(p.nonEmpty(), 3);
    p.swipe(Dir::Left);
    p.g.frames(10);
    EXPECT_EQ(test::show(p.tiles()), test::show(settled));
}

struct CapCase {
    int stars;
    int32_t largest; // the largest tile a merge can make
};

TEST(MergeCap, StarTotalPicksTheLargestTile) {
    const std::vector<CapCase> cases = {
        {0, 8},
        {1, 16},
        {12, 2048},
        {13, 4096},
        {14, 4096},
        {15, 16384},
        {19, 16384},
        {20, 32768},
        {21, 131072},
        {24, 131072},
        // No entry above 24: the layout's own cap, the widest, stays.
        {27, 131072},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        PlayBoard p({{"Stars", c.stars}});
        Tiles t{};
        // The two rows hold the cap from both sides. If the real cap were lower, the halves in row
        // 0 could not make `largest`; if it were higher, the pair in row 1 would double past it.
        // The pair in row 1 ends as a single `largest` in cell 7, which is why cell 6 is empty,
        // and that merge stops the board.
        t[0] = t[1] = c.largest / 2; // merges
        t[4] = t[5] = c.largest;     // at the cap: refused
        p.setTiles(t);
        p.swipe(Dir::Right);
        EXPECT_EQ(p.cell(3).Num, c.largest);
        EXPECT_EQ(p.cell(7).Num, c.largest);
        EXPECT_EQ(p.cell(6).Num, 0);
        EXPECT_FALSE(p.board().enabled);
    }
}

// With no stars the cap would be 8, yet here `Limit_game` lets the pair double and play goes on.
// The pay is 10 * 131072 = 1310720, which still fits an `int32_t`.
TEST(MergeCap, EndlessModeMergesTwo65536WhateverTheStars) {
    PlayBoard p({{"Limit_game", 1}, {"Stars", 0}});
    placeRow(p, 0, "65536 65536 0 0");
    int32_t coins = p.coins();
    p.swipe(Dir::Right);
    EXPECT_EQ(rowOf(p, 0), "0 0 0 131072");
    EXPECT_TRUE(p.board().enabled);
    EXPECT_EQ(p.coins() - coins, 1310720);
}

// ---------------------------------------------------------------- the cap in sight

bool shownOn(PlayBoard& p, const std::string& name) {
    // An object that does not exist counts as not shown, the same as one hidden by itself or by a
    // parent. A misspelt name would therefore pass a "not shown" check; the cases that expect true
    // prove the names.
    mt::GameObject* obj = p.g.world().find(name);
    return obj && obj->activeInHierarchy();
}

TEST(CapWatch, TwoAtTheCapThatOneSwipeWouldMergeAreFramedAndWarnedOf) {
    struct Case {
        const char* what;
        Tiles tiles;
        // The lowest bit is cell 0, at the top left, so the mask reads from right to left. The
        // column case sets bits 2 and 14 for the tiles in rows 0 and 3 of column 2.
        uint16_t warned; // bit k: cell k
        uint16_t locked = 0, noMerge = 0;
    };
    // One star: the cap is 16.
    const std::vector<Case> cases = {
        {"side by side in a row", {16, 16}, 0b11},
        {"empty cells between them", {16, 0, 0, 16}, 0b1001},
        {"another tile between them", {16, 4, 16}, 0},
        {"in a column", {0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16}, 0b0100'0000'0000'0100},
        {"below the cap", {8, 8}, 0},
        {"past the cap, as a preset may be", {32, 32}, 0b11},
        {"at and past the cap, unequal", {16, 32}, 0},
        {"in different rows and columns", {16, 0, 0, 0, 0, 16}, 0},
        {"one never moves and takes no merge", {16, 16}, 0, 0b10, 0b10},
        {"neither moves", {16, 16}, 0, 0b11},
        {"one never moves, the other may move into it", {16, 16}, 0b11, 0b01},
        {"special tiles", {-1, -1, -2, -2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayBoard p({{"Stars", 1}}, "Play_2");
        p.setTiles(c.tiles);
        for (int k = 0; k < 16; ++k) {
            // The masks mark what is forbidden, so they are inverted into the Can flags. With bit
            // 1 set in both masks, cell 1 can neither move into cell 0 nor accept it, and no swipe
            // can join the two.
            p.cell(k).CanMove = !((c.locked >> k) & 1u);
            p.cell(k).CanCombie = !((c.noMerge >> k) & 1u);
        }
        // The watch looks at the board as frames run, so the flags set above need one frame to
        // show in the warning.
        p.g.frames(1);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(shownOn(p, "box_warn_" + std::to_string(k)), ((c.warned >> k) & 1u) != 0)
                << "cell " << k;
        EXPECT_EQ(shownOn(p, "Cap_warning"), c.warned != 0);
    }
}

TEST(CapWatch, TheWarningFollowsTheBoardOnceItsSlidesLand) {
    PlayBoard p({{"Stars", 1}}, "Play_2");
    placeRow(p, 0, "8 8 16 0");
    p.g.frames(1);
    EXPECT_FALSE(shownOn(p, "Cap_warning"));
    p.swipe(Dir::Right); // 8 8 16 0 becomes 0 0 16 16
    EXPECT_FALSE(shownOn(p, "Cap_warning")) << "not while the tiles slide";
    p.g.frames(12);
    // `substr(4)` drops the first two cells, where the spawn may have landed. Their numbers have
    // one digit, so "0 0 " is four characters long.
    EXPECT_EQ(rowOf(p, 0).substr(4), "16 16");
    EXPECT_TRUE(shownOn(p, "Cap_warning"));
    EXPECT_TRUE(shownOn(p, "box_warn_2"));
    EXPECT_TRUE(shownOn(p, "box_warn_3"));
    // Changes one tile without a swipe. Cell 3 still holds 16, but its frame has to go too, since
    // a tile is framed as half of a pair.
    p.cell(2).SetNum(4);
    p.visual(2).ShowNum();
    p.g.frames(1);
    EXPECT_FALSE(shownOn(p, "Cap_warning")) << "the pair is gone";
    EXPECT_FALSE(shownOn(p, "box_warn_3"));
}

TEST(CapWatch, ACrownMarksEveryTileAtOrPastTheCap) {
    struct Case {
        const char* what;
        std::map<std::string, int32_t> keys;
        int32_t value;
        bool crowned;
    };
    const std::vector<Case> cases = {
        {"below the cap", {{"Stars", 1}}, 8, false},
        {"at the cap", {{"Stars", 1}}, 16, true},
        {"past the cap", {{"Stars", 1}}, 64, true},
        {"a special tile", {{"Stars", 1}}, -1, false},
        {"the widest cap lets 65536 merge", {{"Stars", 24}}, 65536, false},
        {"and stops twice 65536", {{"Stars", 24}}, 131072, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayBoard p(c.keys, "Play_2");
        p.setTiles({c.value});
        // No frame is run first: the crown belongs to the drawn tile and is there as soon as
        // `setTiles` returns.
        EXPECT_EQ(shownOn(p, "box_cap_0"), c.crowned);
    }
    // A merge that makes the cap crowns the new tile once it lands.
    PlayBoard p({{"Stars", 1}}, "Play_2");
    placeRow(p, 0, "8 8 0 0");
    p.swipe(Dir::Right);
    p.g.frames(12);
    EXPECT_EQ(p.cell(3).Num, 16);
    EXPECT_TRUE(shownOn(p, "box_cap_3"));
}

// `LevelUp` is not a merge: it ignores the cap, leaves the board running and makes no merge sound.
// The pay is 60 * 1024 = 61440. It also clears the lock and the marker, which are set beforehand
// so that their change can be seen.
TEST(LevelUp, DoublesPastTheCapAndPaysSixtyTimesTheOldValue) {
    PlayBoard p({{"Stars", 10}}); // cap 1024
    Tiles t{};
    t[5] = 1024;
    p.setTiles(t);
    p.cell(5).CanMove = false;
    p.cell(5).Buff = true;
    int32_t coins = p.coins();
    p.cell(5).LevelUp();
    EXPECT_EQ(p.cell(5).Num, 2048);
    EXPECT_EQ(p.coins() - coins, 61440);
    EXPECT_TRUE(p.cell(5).CanMove);
    EXPECT_FALSE(p.cell(5).Buff);
    EXPECT_TRUE(p.board().enabled);
    EXPECT_EQ(test::count(p.g.sounds(), "dododo"), 0);
}

struct SlotCase {
    int cell;
    std::array<int, 4> slots; // left, up, right, down; -1 at the edge
};

// Slots hold pointers to the neighbouring cells, and a null ends the walk. Cell 3 has no right
// neighbour even though cell 4 is next in the array, because rows do not wrap.
TEST(Wiring, NeighbourSlotsStopAtTheEdges) {
    const std::vector<SlotCase> cases = {
        {0, {-1, -1, 1, 4}}, {3, {2, -1, -1, 7}}, {4, {-1, 0, 5, 8}},    {5, {4, 1, 6, 9}},
        {7, {6, 3, -1, 11}}, {8, {-1, 4, 9, 12}}, {12, {-1, 8, 13, -1}}, {15, {14, 11, -1, -1}},
    };
    PlayBoard p;
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        for (int s = 0; s < 4; ++s) {
            int want = c.slots[static_cast<size_t>(s)];
            EXPECT_EQ(p.cell(c.cell).Dir_Target[static_cast<size_t>(s)],
                      want < 0 ? nullptr : &p.cell(want))
                << "slot " << s;
        }
        // Cell and visual point at each other, and the checks compare addresses, so two visuals
        // swapped between cells would fail.
        EXPECT_EQ(p.cell(c.cell).Number_Display, &p.visual(c.cell));
        EXPECT_EQ(p.visual(c.cell).Cur, &p.cell(c.cell));
        EXPECT_EQ(p.cell(c.cell).Game_Control, &p.board());
    }
}

// The id is the power of two less one: 1024 is 2 to the 10th, so 9. The range ends at 65536 with
// id 15; 131072 is a power of two as well but falls back to 0.
TEST(MonsterId, OfTileValues) {
    const std::vector<std::pair<int32_t, int>> cases = {
        {2, 0},
        {4, 1},
        {8, 2},
        {1024, 9},
        {32768, 14},
        {65536, 15},
        // Everything else is the weakest kind.
        {131072, 0},
        {0, 0},
        {-1, 0},
        {-2, 0},
        {3, 0},
        {6, 0},
        {1, 0},
    };
    for (auto [value, id] : cases)
        EXPECT_EQ(game::GameNumber::monsterId(value), id) << value;
}

} // namespace
