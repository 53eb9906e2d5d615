#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 22050;

// A fault in a description; line 0 means "the file as a whole".
class SynthError : public std::runtime_error {
  public:
    SynthError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    double duty = 0.5;     // square only
    double noiseMix = 0.0; // white noise blended into a tonal wave
    double attack = 0.005; // seconds
    double decay = 0.1;    // seconds
    double sustain = 1.0;  // level 0..1
    double release = 0.05; // seconds
    double volume = 1.0;
    double gate = 1.0;      // share of the written length that is held
    double slide = 0.0;     // semitones
    double slideTime = 0.0; // seconds, 0 = the held length
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0; // semitones
    double vibratoDelay = 0.0;
    double lowpassFrom = 0.0; // Hz, 0 = off
    double lowpassTo = 0.0;   // Hz, 0 = no sweep
    double lowpassTime = 0.0; // seconds, 0 = the held length
    double resonance = 0.0;
    double highpass = 0.0; // Hz, 0 = off
    double echoBeats = 0.0;
    double echoFeedback = 0.0;
    double echoMix = 0.5;
    double reverbSend = 0.0;
    double detuneCents = 0.0;
    double fmRatio = 0.0;
    double fmDepth = 0.0;
    double fmDecay = 0.0; // seconds, 0 = constant depth
    double pitch = 60.0;  // MIDI pitch used when struck by name (drums)
    double transpose = 0.0;
};

struct Note {
    double beat = 0.0;
    double length = 1.0; // beats
    double pitch = 60.0; // MIDI number, fractional allowed
    double velocity = 1.0;
    int instrument = -1; // -1 only inside patterns: "the playing track's instrument"
};

struct Song {
    double tempo = 120.0;
    double lengthSeconds = 0.0; // 0 = from the notes
    double beats = 0.0;         // loop length in beats, 0 = from the tracks
    bool loop = false;
    double peakDb = -3.0;
    double swing = 0.0;
    double limitDb = 0.0; // how far the loudest peaks are pulled down
    double roomSize = 0.5;
    double roomDamp = 0.5;
    std::uint32_t seed = 0x2545F491u;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

// Parses a whole description; throws SynthError with the offending line.
Song parseSong(const std::string& text);

// Renders to normalised samples in [-1, 1]; throws SynthError(0, ...) if silent.
std::vector<float> renderSong(const Song& song);

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

// Writes atomically (temp file + rename) so a failure never leaves a partial WAV.
void writeWav(const std::string& path, const std::vector<std::int16_t>& pcm);

} // namespace synth
