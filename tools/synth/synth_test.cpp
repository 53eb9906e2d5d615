/*
 * Checks the synthesizer from description text onwards: the parser suites compare reported error
 * lines and resulting notes, the render tests compare 16-bit samples. Both parser suites are
 * tables, where each row's name becomes part of the test name and so must be unique within its
 * table and a valid identifier fragment. Samples stay in memory and no WAV is written. Expected
 * error lines count from the start of the whole text, including any shared instrument put in
 * front.
 */
#include "song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using synth::parseSong;
using synth::SynthError;

const std::string kTone = "instrument lead\n  wave triangle\nend\n"; // lines 1-3

struct ErrorCase {
    const char* name;
    std::string text;
    int line;
    const char* message; // a fragment the author needs to see
};

class ParseErrorTest : public testing::TestWithParam<ErrorCase> {};

// FAIL() returns from the test body instead of throwing, so an accepted description is reported
// without passing through the catch block.
TEST_P(ParseErrorTest, ReportsLineAndReason) {
    const ErrorCase& c = GetParam();
    try {
        parseSong(c.text);
        FAIL() << "accepted a broken description";
    } catch (const SynthError& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, ParseErrorTest,
    testing::Values(
        ErrorCase{"UnknownKeyword", "tempoo 120\n", 1, "unknown keyword 'tempoo'"},
        ErrorCase{"NotANumber", "# title\ntempo fast\n", 2, "'tempo' needs a number"},
        ErrorCase{"OutOfRange", "tempo 1000\n", 1, "between 20 and 400"},
        ErrorCase{"WrongValueCount", kTone + "instrument b\n envelope 0.1 0.2\nend\n", 5,
                  "takes 4 value(s), got 2"},
        ErrorCase{"UnknownWave", "instrument b\n wave organ\nend\n", 2, "unknown wave"},
        ErrorCase{"UnknownSetting", "instrument b\n sustian 1\nend\n", 2,
                  "unknown instrument setting 'sustian'"},
        ErrorCase{"UnknownTrackInstrument", "track piano\n C4\nend\n", 1,
                  "unknown instrument 'piano'"},
        ErrorCase{"BadNote", kTone + "track lead\n C4 H4\nend\n", 5, "'H4'"},
        ErrorCase{"BadDuration", kTone + "track lead\n C4:0\nend\n", 5, "'duration'"},
        ErrorCase{"RestInChord", kTone + "track lead\n C4+r\nend\n", 5, "rest cannot"},
        ErrorCase{"PitchWithoutInstrument", "track\n C4\nend\n", 2, "needs an instrument"},
        ErrorCase{"BarLineOffBeat", kTone + "track lead\n C4:3 |\nend\n", 5, "bar line at beat 3"},
        ErrorCase{"MissingEnd", kTone + "\ntrack lead\n C4\n", 5, "no matching 'end'"},
        ErrorCase{"StrayEnd", "end\n", 1, "'end' without"},
        ErrorCase{"NoTracks", kTone, 0, "no tracks"},
        ErrorCase{"DuplicateName", kTone + "pattern lead\n C4\nend\n", 4, "already defined"},
        ErrorCase{"NameLooksLikeNote", "instrument C4\nend\n", 1, "looks like a note"},
        ErrorCase{"EmptyPattern", "pattern p\nend\n", 2, "'p' is empty"},
        ErrorCase{"DurationOnPattern", kTone + "pattern p\n C4\nend\ntrack lead\n p:2\nend\n", 8,
                  "takes no duration"},
        ErrorCase{"LengthAndBeats", "length 1\nbeats 4\n", 2, "not both"},
        ErrorCase{"LoopTracksUneven",
                  kTone + "loop yes\ntrack lead\n C4:4\nend\ntrack lead\n C4:3\nend\n", 8,
                  "pad it with rests"},
        ErrorCase{"TrackLongerThanSong", kTone + "beats 2\ntrack lead\n C4:4\nend\n", 5,
                  "longer than the song"}),
    [](const auto& test) { return std::string(test.param.name); });

// The three vectors run in parallel, one entry per expected note in the order of song.notes. A
// chord gives one entry per pitch, a rest none.
struct NoteCase {
    const char* name;
    std::string body; // inside "track lead"
    std::vector<double> beats;
    std::vector<double> pitches;
    std::vector<double> lengths;
};

class NoteSyntaxTest : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteSyntaxTest, ProducesExpectedNotes) {
    const NoteCase& c = GetParam();
    // The kick and riff are defined for every case so that a body can use them by name; unused
    // ones add no notes.
    std::string text = kTone + "instrument kick\n pitch A1\nend\n" +
                       "pattern riff\n C4:1/2 E4\nend\n" + "track lead\n" + c.body + "\nend\n";
    synth::Song song = parseSong(text);
    // Must be an ASSERT: the loop indexes the expected vectors by the parsed note count.
    ASSERT_EQ(song.notes.size(), c.beats.size());
    for (size_t i = 0; i < song.notes.size(); ++i) {
        EXPECT_NEAR(song.notes[i].beat, c.beats[i], 1e-9) << "note " << i;
        EXPECT_NEAR(song.notes[i].pitch, c.pitches[i], 1e-9) << "note " << i;
        EXPECT_NEAR(song.notes[i].length, c.lengths[i], 1e-9) << "note " << i;
    }
}

// Durations carry over within a body, rests included: in "C4:2 r D4:1/3 E4" the rest also lasts 2
// beats, so D4 starts at 4 and E4 at 4 1/3. A pattern keeps its own: "riff*2^12 C4" plays 60 and
// 64 raised to 72 and 76, twice over 2 beats, then C4 at beat 2 with length 1, not the riff's 1/2.
INSTANTIATE_TEST_SUITE_P(
    Tokens, NoteSyntaxTest,
    testing::Values(
        NoteCase{
            "AccidentalsAndOctaves", "C4 D#5 Bb3 A4", {0, 1, 2, 3}, {60, 75, 58, 69}, {1, 1, 1, 1}},
        NoteCase{"DurationCarriesOver",
                 "C4:2 r D4:1/3 E4",
                 {0, 4, 4 + 1.0 / 3},
                 {60, 62, 64},
                 {2, 1.0 / 3, 1.0 / 3}},
        NoteCase{"Chord", "C4+E4+G4:4 | A4", {0, 0, 0, 4}, {60, 64, 67, 69}, {4, 4, 4, 4}},
        NoteCase{"DrumByName", "kick:1/2 kick+C4", {0, 0.5, 0.5}, {33, 33, 60}, {0.5, 0.5, 0.5}},
        NoteCase{"SharpIsNotAComment", "F#4 # G4 is a comment", {0}, {66}, {1}},
        NoteCase{"PatternRepeatAndTranspose",
                 "riff*2^12 C4",
                 {0, 0.5, 1, 1.5, 2},
                 {72, 76, 72, 76, 60},
                 {0.5, 0.5, 0.5, 0.5, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

std::vector<std::int16_t> renderText(const std::string& text) {
    return synth::toPcm16(synth::renderSong(parseSong(text)));
}

// Echo, reverb and a release running past the end must all wrap into the start,
// and the limiter must treat the seam like any other moment:
// playing the one-pass loop twice has to equal a loop written out twice.
TEST(RenderTest, LoopSeamMatchesContinuousPlayback) {
    // Both patterns last 4 beats, so the two tracks loop together. The pad's 0.8 s release, echo
    // and reverb supply the tail that crosses the seam.
    const std::string head =
        "tempo 105\nloop yes\nroom 0.6\nlimit 4\n"
        "instrument pad\n wave saw\n envelope 0.05 0.2 0.6 0.8\n lowpass 2000\n"
        " echo 0.75 0.5\n reverb 0.5\nend\n"
        "instrument knock\n envelope 0 0.1 0 0.05\n volume 3\nend\n" // the peak, at the seam
        "pattern tune\n C4:1 E4 G4 B4:1\nend\n"
        "pattern hit\n C5:4\nend\n";
    auto once = renderText(head + "track pad\n tune\nend\ntrack knock\n hit\nend\n");
    auto twice = renderText(head + "track pad\n tune*2\nend\ntrack knock\n hit*2\nend\n");
    // Equal proportions are required before comparing, since the loop below wraps its index by the
    // size of the single pass.
    ASSERT_EQ(once.size(), 4u * 12600u); // 105 bpm is exactly 12600 samples a beat
    ASSERT_EQ(twice.size(), 2 * once.size());
    int worst = 0;
    for (size_t i = 0; i < twice.size(); ++i) {
        worst = std::max(worst, std::abs(twice[i] - once[i % once.size()]));
    }
    // One 16-bit step is allowed for rounding, as the two renders need not sum in the same order.
    EXPECT_LE(worst, 1);
    EXPECT_NE(once.front(), 0) << "the wrapped tail should reach the start";
}

TEST(RenderTest, EffectStartsAndEndsSilentAtTargetPeak) {
    const std::string text =
        "peak -3\ninstrument buzz\n wave square 0.3\n envelope 0 0.05 0.7 0\nend\n"
        "track buzz\n A4:1/4 E5\nend\n";
    auto pcm = renderText(text);
    // Also guards front() and back() against an empty result. Two quarter-beat notes at the
    // default 120 bpm last 0.25 s, about 5512 samples.
    ASSERT_GT(pcm.size(), 1000u);
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    int peak = 0;
    for (auto s : pcm) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // -3 dB is a factor of about 0.708, so the expected peak is 23197.
    EXPECT_NEAR(peak, std::lround(32767 * std::pow(10.0, -3.0 / 20.0)), 1);
    EXPECT_EQ(pcm, renderText(text)) << "rendering must be deterministic";
}

} // namespace
