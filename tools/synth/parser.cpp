/*
 * Turns the text of a song script into a Song, or throws a SynthError carrying a line number at
 * the first mistake. The text is read once, top to bottom: each line is cut into words, and the
 * section open at that moment decides who handles them. Names must therefore be defined before
 * they are used. Notes gather in a shared body buffer with a running beat position, and closing
 * the section files them as a reusable pattern or adds them to the song. Checks that need the
 * whole text, such as matching track lengths, wait until the last line is read.
 */
#include "song.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace synth {
namespace {

using Words = std::vector<std::string_view>;

// Slack for comparing beat positions. Durations such as 1/3 have no exact binary value, so sums of
// them can miss a whole number by a tiny amount.
constexpr double kEps = 1e-6;

std::string quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// std::to_string writes six decimals, so 1.5 arrives as "1.500000" and leaves as "1.5". For 20 the
// trailing zeros go first, giving "20.", and then the point. The point stops the erase, so zeros
// of the whole part survive.
std::string formatBeats(double beats) {
    std::string s = std::to_string(beats);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// '#' opens a comment only at the start of a word, so D#5 stays a note.
Words splitWords(std::string_view line) {
    // The words are views into the caller's text, not copies. Anything kept beyond the parse, such
    // as a name, has to be copied into a std::string.
    Words words;
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as space here, so text with CRLF line ends gives the same
        // words. The cast matters because std::isspace is undefined for negative char values.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i >= line.size() || line[i] == '#') {
            break;
        }
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole string has to be a number: "4x" and "" give nullopt. std::from_chars does not accept a
// leading plus, so that is removed first. It does accept "inf" and "nan", which is why the finite
// check is there.
std::optional<double> parsePlainNumber(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Accepts "0.5" and fractions such as "1/3", which keep triplets exact to write.
std::optional<double> parseNumber(std::string_view s) {
    auto slash = s.find('/');
    if (slash == std::string_view::npos) {
        return parsePlainNumber(s);
    }
    auto num = parsePlainNumber(s.substr(0, slash));
    // Everything after the first slash is the denominator, so "1/2/3" fails because "2/3" is not a
    // plain number.
    auto den = parsePlainNumber(s.substr(slash + 1));
    if (!num || !den || *den == 0.0) {
        return std::nullopt;
    }
    return *num / *den;
}

// C4 = 60; one digit of octave keeps names short and unambiguous.
std::optional<double> parseNoteName(std::string_view s) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') {
        return std::nullopt;
    }
    // Accidentals add up before the octave is applied. D#5 gives 2 + 1 = 3 semitones, then 12 * (5
    // + 1) + 3 = 75. Bb3 gives 11 - 1 = 10, then 48 + 10 = 58.
    int semis = kSemitone[s[0] - 'A'];
    size_t i = 1;
    while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
        semis += s[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one character may be left and it must be a digit. This rejects "C", "C#" and "C10".
    if (i + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) {
        return std::nullopt;
    }
    return 12.0 * (s[i] - '0' + 1) + semis;
}

bool isRest(std::string_view s) {
    return s == "r" || s == "-";
}

// Both ends are allowed values.
struct Range {
    double lo;
    double hi;
};

// Numeric instrument properties: name, argument ranges, required count, setter.
struct Property {
    std::string_view name;
    // One range per argument, in order. The size of this list is also the largest number of
    // arguments accepted.
    std::vector<Range> args;
    // Arguments beyond this count may be left out, so the setter must check v.size() before it
    // reads them.
    size_t required;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*set)(Instrument&, const std::vector<double>&);
};

// Built on the first call and shared by every parser afterwards. A new numeric setting needs just
// a row here; instrumentLine finds it by name and takes the counts and limits from the row.
const std::vector<Property>& properties() {
    static const std::vector<Property> table = {
        {"attack", {{0, 10}}, 1, [](Instrument& i, const auto& v) { i.attack = v[0]; }},
        {"decay", {{0, 10}}, 1, [](Instrument& i, const auto& v) { i.decay = v[0]; }},
        {"sustain", {{0, 1}}, 1, [](Instrument& i, const auto& v) { i.sustain = v[0]; }},
        {"release", {{0, 10}}, 1, [](Instrument& i, const auto& v) { i.release = v[0]; }},
        {"envelope",
         {{0, 10}, {0, 10}, {0, 1}, {0, 10}},
         4,
         [](Instrument& i, const auto& v) {
             i.attack = v[0];
             i.decay = v[1];
             i.sustain = v[2];
             i.release = v[3];
         }},
        {"volume", {{0, 4}}, 1, [](Instrument& i, const auto& v) { i.volume = v[0]; }},
        {"gate", {{0.05, 4}}, 1, [](Instrument& i, const auto& v) { i.gate = v[0]; }},
        {"noise", {{0, 1}}, 1, [](Instrument& i, const auto& v) { i.noiseMix = v[0]; }},
        {"slide",
         {{-96, 96}, {0, 10}},
         1,
         [](Instrument& i, const auto& v) {
             i.slide = v[0];
             // An omitted time is stored as 0, which renderNote reads as "spread the slide over
             // the held part of the note". The lowpass time below works the same way.
             i.slideTime = v.size() > 1 ? v[1] : 0.0;
         }},
        {"vibrato",
         {{0, 30}, {0, 12}, {0, 10}},
         2,
         [](Instrument& i, const auto& v) {
             i.vibratoRate = v[0];
             i.vibratoDepth = v[1];
             i.vibratoDelay = v.size() > 2 ? v[2] : 0.0;
         }},
        {"lowpass",
         {{20, 11025}, {20, 11025}, {0, 10}},
         1,
         [](Instrument& i, const auto& v) {
             i.lowpassFrom = v[0];
             // A target of 0 means no sweep: the cutoff then stays at lowpassFrom.
             i.lowpassTo = v.size() > 1 ? v[1] : 0.0;
             i.lowpassTime = v.size() > 2 ? v[2] : 0.0;
         }},
        {"resonance", {{0, 0.95}}, 1, [](Instrument& i, const auto& v) { i.resonance = v[0]; }},
        {"highpass", {{20, 11025}}, 1, [](Instrument& i, const auto& v) { i.highpass = v[0]; }},
        {"echo",
         {{0.01, 16}, {0, 0.95}, {0, 2}},
         2,
         [](Instrument& i, const auto& v) {
             i.echoBeats = v[0];
             i.echoFeedback = v[1];
             i.echoMix = v.size() > 2 ? v[2] : 0.5;
         }},
        {"reverb", {{0, 2}}, 1, [](Instrument& i, const auto& v) { i.reverbSend = v[0]; }},
        {"detune", {{0, 100}}, 1, [](Instrument& i, const auto& v) { i.detuneCents = v[0]; }},
        {"fm",
         {{0.01, 32}, {0, 20}, {0, 10}},
         2,
         [](Instrument& i, const auto& v) {
             i.fmRatio = v[0];
             i.fmDepth = v[1];
             i.fmDecay = v.size() > 2 ? v[2] : 0.0;
         }},
        {"transpose", {{-48, 48}}, 1, [](Instrument& i, const auto& v) { i.transpose = v[0]; }},
    };
    return table;
}

// Good for one text only: run() moves the song out at the end and does not reset the line counter
// or the lists.
class Parser {
  public:
    Song run(const std::string& text);

  private:
    enum class Section { None, Instrument, Pattern, Track };

    // Note beats count from the start of the pattern. A negative instrument marks a note that
    // still waits for the track that will play it.
    struct Pattern {
        std::string name;
        std::vector<Note> notes;
        double length = 0.0;
    };

    // Kept for finish(), which compares the track lengths once all of them are known. The line
    // lets its errors point at the track that is wrong.
    struct TrackInfo {
        int line;
        double end;
    };

    // Reports whatever line_ holds at that moment, so finish() sets line_ before it calls this.
    [[noreturn]] void fail(const std::string& message) const { throw SynthError(line_, message); }

    void topLevel(const Words& w);
    void instrumentLine(const Words& w);
    void bodyLine(const Words& w);
    void bodyWord(std::string_view word);
    void playPattern(std::string_view word);
    void playNote(std::string_view word);
    void closeSection();
    void finish();

    void expectCount(const Words& w, size_t lo, size_t hi) const;
    double number(std::string_view word, std::string_view what, Range range) const;
    void checkNewName(std::string_view name) const;
    int findInstrument(std::string_view name) const;
    const Pattern* findPattern(std::string_view name) const;

    Song song_;
    std::vector<Pattern> patterns_;
    std::vector<TrackInfo> tracks_;
    Section section_ = Section::None;
    // Line that opened the section, used for errors found only after reading on.
    int sectionLine_ = 0;
    std::string sectionName_;
    int line_ = 0;
    // Tells a peak written in the text from the default, since only the default is lowered for
    // loops.
    bool peakSet_ = false;
    // May change between sections, and applies to the bar lines read after it.
    double bar_ = 4.0;

    // Notes of the pattern or track being read.
    std::vector<Note> body_;
    // Beats from the start of the body. It is where the next item goes and, when the section
    // closes, the length of the whole body.
    double pos_ = 0.0;
    // A duration sticks: an item without ':' takes the one last written in the same section.
    double lastLength_ = 1.0;
    // Index into song_.instruments, or -1 if the track names none. It is read only while a track
    // is open, so a value left over from an earlier track cannot reach a pattern.
    int trackInstrument_ = -1;
};

void Parser::expectCount(const Words& w, size_t lo, size_t hi) const {
    // The keyword itself is not counted. The subtraction cannot wrap because run() skips lines
    // without words.
    size_t n = w.size() - 1;
    if (n < lo || n > hi) {
        std::string want =
            lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
        fail(quote(w[0]) + " takes " + want + " value(s), got " + std::to_string(n));
    }
}

double Parser::number(std::string_view word, std::string_view what, Range range) const {
    auto value = parseNumber(word);
    if (!value) {
        fail(quote(what) + " needs a number, got " + quote(word));
    }
    if (*value < range.lo || *value > range.hi) {
        fail(quote(what) + " must be between " + formatBeats(range.lo) + " and " +
             formatBeats(range.hi) + ", got " + std::string(word));
    }
    return *value;
}

int Parser::findInstrument(std::string_view name) const {
    for (size_t i = 0; i < song_.instruments.size(); ++i) {
        if (song_.instruments[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer goes into patterns_ and lasts until closeSection() adds the next pattern. Playing a
// pattern copies notes into body_ alone, so it stays valid for that long.
const Parser::Pattern* Parser::findPattern(std::string_view name) const {
    for (const auto& p : patterns_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Instruments and patterns share one namespace so every word in a body is unambiguous.
void Parser::checkNewName(std::string_view name) const {
    if (parseNoteName(name) || isRest(name) || name == "|") {
        fail(quote(name) + " looks like a note or rest; pick another name");
    }
    // This also keeps out ':', '@', '*', '^' and '+', the characters at which body words are cut.
    // A name containing one of them could not be found again.
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') {
            fail("name " + quote(name) + " may only use letters, digits, '_', '-' and '.'");
        }
    }
    if (findInstrument(name) >= 0 || findPattern(name) || name == sectionName_) {
        fail(quote(name) + " is already defined");
    }
}

// Handles lines outside any section. Settings go straight into the song, while the three section
// keywords change section_ so that run() sends the following lines elsewhere.
void Parser::topLevel(const Words& w) {
    std::string_view key = w[0];
    if (key == "tempo") {
        expectCount(w, 1, 1);
        song_.tempo = number(w[1], key, {20, 400});
    } else if (key == "length") {
        expectCount(w, 1, 1);
        // Zero stands for "not given". Both settings have ranges that start above zero, so a
        // written value is noticed whichever of the two comes first.
        if (song_.beats > 0) {
            fail("give either 'length' or 'beats', not both");
        }
        song_.lengthSeconds = number(w[1], key, {0.01, 120});
    } else if (key == "beats") {
        expectCount(w, 1, 1);
        if (song_.lengthSeconds > 0) {
            fail("give either 'length' or 'beats', not both");
        }
        song_.beats = number(w[1], key, {0.25, 4096});
    } else if (key == "loop") {
        expectCount(w, 1, 1);
        if (w[1] != "yes" && w[1] != "no") {
            fail("'loop' takes yes or no, got " + quote(w[1]));
        }
        song_.loop = w[1] == "yes";
    } else if (key == "peak") {
        expectCount(w, 1, 1);
        song_.peakDb = number(w[1], key, {-40, 0});
        peakSet_ = true;
    } else if (key == "swing") {
        expectCount(w, 1, 1);
        song_.swing = number(w[1], key, {0, 0.9});
    } else if (key == "limit") {
        expectCount(w, 1, 1);
        song_.limitDb = number(w[1], key, {0, 12});
    } else if (key == "room") {
        expectCount(w, 1, 2);
        song_.roomSize = number(w[1], key, {0, 1});
        if (w.size() > 2) {
            song_.roomDamp = number(w[2], key, {0, 1});
        }
    } else if (key == "seed") {
        expectCount(w, 1, 1);
        double seed = number(w[1], key, {0, 4294967295.0});
        // A double holds each 32-bit whole number exactly, so after this check the cast loses
        // nothing.
        if (seed != std::floor(seed)) {
            fail("'seed' must be a whole number");
        }
        song_.seed = static_cast<std::uint32_t>(seed);
    } else if (key == "bar") {
        expectCount(w, 1, 1);
        bar_ = number(w[1], key, {0.25, 64});
    } else if (key == "instrument" || key == "pattern") {
        expectCount(w, 1, 1);
        checkNewName(w[1]);
        sectionName_ = std::string(w[1]);
        sectionLine_ = line_;
        if (key == "instrument") {
            section_ = Section::Instrument;
            // The instrument joins the list as soon as its section opens, and instrumentLine edits
            // it in place as the last element. That works because no other section can open before
            // 'end'.
            song_.instruments.push_back(Instrument{});
            song_.instruments.back().name = sectionName_;
        } else {
            section_ = Section::Pattern;
        }
    } else if (key == "track") {
        expectCount(w, 0, 1);
        trackInstrument_ = -1;
        if (w.size() > 1) {
            // The lookup happens now, so an instrument must be defined above the tracks that name
            // it.
            trackInstrument_ = findInstrument(w[1]);
            if (trackInstrument_ < 0) {
                fail("unknown instrument " + quote(w[1]));
            }
        }
        section_ = Section::Track;
        sectionName_.clear();
        sectionLine_ = line_;
    } else if (key == "end") {
        fail("'end' without an open instrument, pattern or track");
    } else {
        fail("unknown keyword " + quote(key));
    }
    // Every body starts empty, at beat 0 and with one-beat notes. Without this a section would
    // inherit the position and duration of the one before it.
    if (section_ == Section::Pattern || section_ == Section::Track) {
        body_.clear();
        pos_ = 0.0;
        lastLength_ = 1.0;
    }
}

void Parser::instrumentLine(const Words& w) {
    Instrument& inst = song_.instruments.back();
    std::string_view key = w[0];
    if (key == "wave") {
        expectCount(w, 1, 2);
        static constexpr std::pair<std::string_view, Wave> kWaves[] = {
            {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
            {"saw", Wave::Saw},   {"noise", Wave::Noise},
        };
        auto it = std::find_if(std::begin(kWaves), std::end(kWaves),
                               [&](const auto& p) { return p.first == w[1]; });
        if (it == std::end(kWaves)) {
            fail("unknown wave " + quote(w[1]) + " (sine, square, triangle, saw, noise)");
        }
        inst.wave = it->second;
        if (w.size() > 2) {
            // The duty belongs to the square wave alone, so "wave saw 0.3" is an error instead of
            // a value silently ignored.
            if (inst.wave != Wave::Square) {
                fail("only a square wave takes a duty value");
            }
            inst.duty = number(w[2], "duty", {0.05, 0.95});
        }
        return;
    }
    if (key == "pitch") {
        expectCount(w, 1, 1);
        auto pitch = parseNoteName(w[1]);
        if (!pitch) {
            fail("'pitch' needs a note name such as C4, got " + quote(w[1]));
        }
        // Used by playNote when a body word is the instrument's own name, as in a drum hit.
        inst.pitch = *pitch;
        return;
    }
    const auto& table = properties();
    auto prop =
        std::find_if(table.begin(), table.end(), [&](const Property& p) { return p.name == key; });
    if (prop == table.end()) {
        fail("unknown instrument setting " + quote(key));
    }
    // Has to come before the loop: the upper limit keeps args[i - 1] inside the list.
    expectCount(w, prop->required, prop->args.size());
    std::vector<double> values;
    for (size_t i = 1; i < w.size(); ++i) {
        values.push_back(number(w[i], key, prop->args[i - 1]));
    }
    prop->set(inst, values);
}

void Parser::bodyLine(const Words& w) {
    for (std::string_view word : w) {
        bodyWord(word);
    }
}

void Parser::bodyWord(std::string_view word) {
    if (word == "|") {
        // Bars count from the start of the body. With a bar of 4, beat 8 gives 2.0 and passes,
        // while beat 7.5 gives 1.875 and fails.
        double bars = pos_ / bar_;
        if (std::abs(bars - std::round(bars)) > kEps) {
            fail("bar line at beat " + formatBeats(pos_) + " is not on a bar of " +
                 formatBeats(bar_) + " beats");
        }
        return;
    }
    // The part before any suffix decides between pattern and note. '+' is not a cut here, so a
    // chord reaches playNote whole, and a pattern name inside one ends as an unknown item.
    std::string_view head = word.substr(0, word.find_first_of(":@*^"));
    if (findPattern(head)) {
        playPattern(word);
    } else {
        playNote(word);
    }
}

// NAME, NAME*REPEATS, NAME^SEMITONES, or both suffixes in either order.
void Parser::playPattern(std::string_view word) {
    size_t cut = word.find_first_of(":@*^");
    // The dereference relies on bodyWord having just found this same name.
    const Pattern& pattern = *findPattern(word.substr(0, cut));
    double repeats = 1.0;
    double shift = 0.0;
    while (cut != std::string_view::npos) {
        char op = word[cut];
        // Each pass takes one suffix, up to the next mark. For "riff*2^5" the first pass has cut =
        // 4, next = 6 and arg "2", and the second has cut = 6 and arg "5". If a suffix is
        // repeated, the last one wins.
        size_t next = word.find_first_of(":@*^", cut + 1);
        std::string_view arg = word.substr(
            cut + 1, next == std::string_view::npos ? std::string_view::npos : next - cut - 1);
        if (op == '*') {
            repeats = number(arg, "repeat count", {1, 256});
            if (repeats != std::floor(repeats)) {
                fail("repeat count must be a whole number, got " + quote(arg));
            }
        } else if (op == '^') {
            shift = number(arg, "transpose", {-48, 48});
        } else {
            fail("pattern " + quote(pattern.name) + " takes no duration or velocity");
        }
        cut = next;
    }
    bool pitched = std::any_of(pattern.notes.begin(), pattern.notes.end(),
                               [](const Note& n) { return n.instrument < 0; });
    // Inside another pattern this is allowed: the notes stay without an instrument until a track
    // plays the outer pattern.
    if (pitched && section_ == Section::Track && trackInstrument_ < 0) {
        fail("pattern " + quote(pattern.name) +
             " has pitched notes but this track names no instrument");
    }
    for (int r = 0; r < static_cast<int>(repeats); ++r) {
        // Copied by value, since the stored pattern must stay unchanged for its next use.
        for (Note note : pattern.notes) {
            note.beat += pos_;
            // Only notes without an instrument are transposed; a drum hit keeps its own pitch.
            // Shifts of nested patterns add up: ^5 inside a pattern played with ^7 gives 12
            // semitones.
            if (note.instrument < 0) {
                note.pitch += shift;
                if (section_ == Section::Track) {
                    note.instrument = trackInstrument_;
                }
            }
            body_.push_back(note);
        }
        // Advances by the full pattern length, so rests at its end count too.
        pos_ += pattern.length;
    }
}

// ITEM[+ITEM...][:BEATS][@VELOCITY]; ITEM is a note, a rest, or an instrument name.
void Parser::playNote(std::string_view word) {
    std::string_view head = word;
    double velocity = 1.0;
    if (auto at = head.find('@'); at != std::string_view::npos) {
        velocity = number(head.substr(at + 1), "velocity", {0, 4});
        head = head.substr(0, at);
    }
    if (auto colon = head.find(':'); colon != std::string_view::npos) {
        // Stored in the member, so later words reuse it. A rest such as "r:2" sets it as well.
        // Velocity is local and returns to 1 with the next word.
        lastLength_ = number(head.substr(colon + 1), "duration", {1.0 / 64, 256});
        head = head.substr(0, colon);
    }
    if (head.empty()) {
        fail("missing note before " + quote(word));
    }
    if (isRest(head)) {
        pos_ += lastLength_;
        return;
    }
    size_t start = 0;
    // The test allows start == size so that "C4+" gets one more pass with an empty item, which
    // ends as an unknown note.
    while (start <= head.size()) {
        size_t plus = head.find('+', start);
        std::string_view item = head.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        Note note;
        note.beat = pos_;
        note.length = lastLength_;
        note.velocity = velocity;
        if (auto pitch = parseNoteName(item)) {
            note.pitch = *pitch;
            if (section_ == Section::Track) {
                if (trackInstrument_ < 0) {
                    fail("note " + quote(item) + " needs an instrument: name one after 'track'");
                }
                note.instrument = trackInstrument_;
            }
        } else if (int inst = findInstrument(item); inst >= 0) {
            // The instrument is fixed here, so such a hit also works in a track that names none,
            // and keeps its sound inside any pattern.
            note.instrument = inst;
            note.pitch = song_.instruments[static_cast<size_t>(inst)].pitch;
        } else if (isRest(item)) {
            fail("a rest cannot be part of a chord in " + quote(word));
        } else {
            fail("unknown note, instrument or pattern " + quote(item));
        }
        body_.push_back(note);
        if (plus == std::string_view::npos) {
            break;
        }
        start = plus + 1;
    }
    // Once per word, not per item, so the notes of a chord share one start.
    pos_ += lastLength_;
}

void Parser::closeSection() {
    if (section_ == Section::Pattern) {
        // Each item moves the position by at least 1/64 beat, so zero means nothing was written. A
        // body of rests alone is accepted.
        if (pos_ <= 0.0) {
            fail("pattern " + quote(sectionName_) + " is empty");
        }
        // A pattern can be found only from here on, so it cannot play itself.
        patterns_.push_back({sectionName_, body_, pos_});
    } else if (section_ == Section::Track) {
        if (pos_ <= 0.0) {
            fail("track is empty");
        }
        // Every track starts at beat 0, so tracks sound together, not one after another.
        song_.notes.insert(song_.notes.end(), body_.begin(), body_.end());
        tracks_.push_back({sectionLine_, pos_});
    }
    section_ = Section::None;
    sectionName_.clear();
}

void Parser::finish() {
    if (section_ != Section::None) {
        line_ = sectionLine_;
        fail("this section has no matching 'end'");
    }
    if (tracks_.empty()) {
        // Lines count from 1, so 0 marks an error that belongs to no single line.
        line_ = 0;
        fail("no tracks: nothing to play");
    }
    double longest = 0.0;
    for (const auto& t : tracks_) {
        longest = std::max(longest, t.end);
    }
    double songBeats = song_.beats > 0 ? song_.beats : longest;
    for (const auto& t : tracks_) {
        line_ = t.line;
        // A length in seconds overrides the beats, so track lengths need not agree.
        if (song_.lengthSeconds > 0) {
            continue;
        }
        if (t.end > songBeats + kEps) {
            fail("track lasts " + formatBeats(t.end) + " beats, longer than the song's " +
                 formatBeats(songBeats));
        }
        // In a loop each track must fill the whole length. With tracks of 16 and 8 beats and no
        // 'beats' line, the 8-beat track is the error.
        if (song_.loop && std::abs(t.end - songBeats) > kEps) {
            fail("track lasts " + formatBeats(t.end) + " beats but the loop is " +
                 formatBeats(songBeats) + "; pad it with rests");
        }
    }
    if (song_.loop && song_.lengthSeconds <= 0) {
        // renderSong reads the loop length from beats, so the length worked out here must be
        // stored.
        song_.beats = songBeats;
    }
    if (song_.loop && !peakSet_) {
        song_.peakDb = -6.0; // music sits under the effects
    }
}

Song Parser::run(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view raw(text.data() + start,
                             (nl == std::string::npos ? text.size() : nl) - start);
        // Counted before anything is parsed, blank and comment lines included, so errors match the
        // line numbers in an editor.
        ++line_;
        Words w = splitWords(raw);
        if (!w.empty()) {
            // The order of these tests matters: 'end' closes a section only as the first word
            // while one is open, and otherwise goes to topLevel, which rejects it.
            if (section_ == Section::None) {
                topLevel(w);
            } else if (w[0] == "end") {
                expectCount(w, 0, 0);
                closeSection();
            } else if (section_ == Section::Instrument) {
                instrumentLine(w);
            } else {
                bodyLine(w);
            }
        }
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    finish();
    // A member is not moved by a plain return, so without std::move the whole song would be
    // copied.
    return std::move(song_);
}

} // namespace

Song parseSong(const std::string& text) {
    return Parser{}.run(text);
}

} // namespace synth
