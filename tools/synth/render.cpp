/*
 * Renders a Song to mono samples and converts them to 16-bit values. Note times are worked out
 * first, because they and the echo and reverb tails set the size of the buffers. Each instrument
 * then gets its own bus, where its notes are added up and its echo applied, before the buses are
 * mixed and a shared reverb is added. The finished mix is folded onto itself for a loop or cut and
 * faded otherwise, then limited, and scaled to the wanted peak last.
 */
#include "song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace synth {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMinAttack = 0.0015; // anything sharper clicks
constexpr double kMinRelease = 0.005;
constexpr double kSilence = 1e-4;   // -80 dB: where echo and reverb tails end
constexpr double kTrimLevel = 1e-3; // -60 dB below the peak: inaudible, so trimmed

using Index = std::size_t;

// Rounds to the nearest sample. Negative counts become 0, since the result is unsigned and would
// otherwise turn huge.
Index samples(double count) {
    return static_cast<Index>(std::llround(std::max(count, 0.0)));
}

double real(Index n) {
    return static_cast<double>(n);
}

// Small, fast and identical on every platform, unlike std:: distributions.
class Rng {
  public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by a fixed
    // nonzero value.
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295, which maps to values from just above -1 up to 1.
        return state_ * (2.0 / 4294967295.0) - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Softens the corners of saw and square to keep aliasing down at 22 kHz.
double polyBlep(double t, double dt) {
    // t is the phase since a jump and dt the phase step per sample, so only the samples next to
    // the jump change. At t = 0 the result is -1, which pulls the upper level of a square wave to
    // 0, halfway through its jump. At t = dt it has faded to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) {
    // Using floor makes negative phases work too: -0.25 becomes 0.75.
    return phase - std::floor(phase);
}

double oscillator(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        // Offset so the wave starts at zero.
        return 1.0 - 4.0 * std::abs(wrap(phase + 0.75) - 0.5);
    case Wave::Saw: {
        // The half-cycle shift makes the saw start at zero: phase 0 gives p = 0.5 and so 2 * 0.5 -
        // 1 = 0.
        double p = wrap(phase + 0.5);
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        v -= polyBlep(wrap(phase - duty), dt);
        // With duty 0.25 the plain wave averages 0.25 - 0.75 = -0.5. Subtracting that moves its
        // levels to 1.5 and -0.5, which average to zero.
        return v - (2.0 * duty - 1.0); // remove the DC of uneven duty
    }
    case Wave::Noise:
        // Noise comes from the Rng in renderNote, which does not call this function for it.
        return 0.0;
    }
    return 0.0;
}

// Zero-delay-feedback state-variable low-pass: stable while the cutoff sweeps.
class LowPass {
  public:
    void setup(double cutoff, double resonance) {
        // The tangent below grows without limit towards half the sample rate, so the cutoff stops
        // short of it.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * kRate);
        double g = std::tan(std::numbers::pi * cutoff / kRate);
        // Damping falls as resonance rises: 1.414 at resonance 0, about 0.118 at 0.95. The second
        // term keeps it above zero even at 1, where the filter would otherwise ring on.
        double k = 1.414 * (1.0 - resonance) + 0.05 * resonance;
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double process(double x) {
        // The two ic values are the filter's memory. setup() leaves them alone, so the cutoff can
        // change in mid-note without a jump. It must run once before the first sample, since the
        // coefficients start at zero.
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

  private:
    double a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class HighPass {
  public:
    // The cutoff must be above zero because it is a divisor; renderNote passes at least 1.
    explicit HighPass(double cutoff) {
        double rc = 1.0 / (kTwoPi * cutoff);
        a_ = rc / (rc + 1.0 / kRate);
    }
    double process(double x) {
        y_ = a_ * (y_ + x - x_);
        x_ = x;
        return y_;
    }

  private:
    double a_ = 0, x_ = 0, y_ = 0;
};

struct Timing {
    double samplesPerBeat;
    double swing;

    // Swing moves each off-beat eighth later within its beat.
    double sampleAt(double beat) const {
        // The first half of a beat is stretched to end at mid and the second half squeezed into
        // the rest. With swing 0.5, mid is 0.75, so beat 2.5 sounds at 2.75 and beat 2.25 at
        // 2.375. Whole beats do not move, and swing 0 changes nothing.
        double whole = std::floor(beat);
        double f = beat - whole;
        double mid = 0.5 * (1.0 + swing);
        double warped = f < 0.5 ? f * 2.0 * mid : mid + (f - 0.5) * 2.0 * (1.0 - mid);
        return (whole + warped) * samplesPerBeat;
    }
};

// start is a position in the song; held and total are lengths measured from it.
struct NoteSpan {
    Index start;
    Index held; // samples until release begins
    Index total;
};

NoteSpan spanOf(const Instrument& inst, const Note& note, const Timing& timing) {
    Index start = samples(timing.sampleAt(note.beat));
    // The end goes through the swing as well, so a gate of 1 makes a note end exactly where the
    // next one starts.
    Index off = samples(timing.sampleAt(note.beat + note.length * inst.gate));
    // At least one sample: the difference is unsigned, and renderNote divides by times derived
    // from it.
    Index held = off > start ? off - start : 1;
    double attack = std::max(inst.attack, kMinAttack);
    if (inst.sustain <= 0.0) {
        // A percussive note is over once its decay fades out, whatever its written length.
        double fade = attack + std::max(inst.decay, 0.001) * std::log(1.0 / kSilence) / 5.0;
        held = std::min(held, samples(fade * kRate) + 1);
    }
    // The minimum also keeps the release from being zero samples long, which renderNote divides
    // by.
    Index release = samples(std::max(inst.release, kMinRelease) * kRate);
    return {start, held, held + release};
}

void renderNote(const Instrument& inst, const Note& note, const NoteSpan& span, std::uint32_t seed,
                std::vector<double>& bus) {
    Rng rng(seed);
    const double attack = std::max(inst.attack, kMinAttack) * kRate;
    // After inst.decay seconds the part above sustain is down to e^-5, under 1 percent. A decay of
    // 0 drops it to sustain after a single sample.
    const double decayMul = inst.decay > 0.0 ? std::exp(-5.0 / (inst.decay * kRate)) : 0.0;
    const Index releaseLen = span.total - span.held;
    const double releaseMul = std::exp(-4.0 / real(releaseLen));
    const double heldSeconds = real(span.held) / kRate;
    const double slideTime = inst.slideTime > 0.0 ? inst.slideTime : heldSeconds;
    const double sweepTime = inst.lowpassTime > 0.0 ? inst.lowpassTime : heldSeconds;
    const bool bendy = inst.slide != 0.0 || inst.vibratoDepth > 0.0;
    const double basePitch = note.pitch + inst.transpose;
    const double gain = inst.volume * note.velocity;
    // The setting is the full distance between the two voices: 20 cents puts each one 0.1 semitone
    // from the centre.
    const double detune = inst.detuneCents / 200.0; // semitones each side

    LowPass lowpass;
    const bool useLowpass = inst.lowpassFrom > 0.0;
    // Built even when unused, so the cutoff is raised to 1 to avoid dividing by zero.
    HighPass highpass(std::max(inst.highpass, 1.0));
    const bool useHighpass = inst.highpass > 0.0;

    double phase = 0.0;
    double phase2 = 0.37; // the detuned twin starts elsewhere to avoid a phasey onset
    double fmPhase = 0.0;
    double decayLevel = 1.0 - inst.sustain; // part of the level still above sustain
    double level = 0.0;
    double releaseStart = 0.0;
    double releaseFade = 1.0;
    // Pitch 69 is 440 Hz and each 12 semitones double it, so pitch 60 comes to about 261.6 Hz.
    double freq = 440.0 * std::exp2((basePitch - 69.0) / 12.0);

    for (Index n = 0; n < span.total; ++n) {
        Index at = span.start + n;
        if (at >= bus.size()) {
            break;
        }
        double t = real(n) / kRate;
        if (n < span.held) {
            if (real(n) < attack) {
                level = real(n) / attack;
            } else {
                level = inst.sustain + decayLevel;
                decayLevel *= decayMul;
            }
            // Remembers the last held level, so a note let go during its attack fades from there
            // without a jump.
            releaseStart = level;
        } else {
            releaseFade *= releaseMul;
            // The exponential alone would still be at e^-4, about 2 percent, when the note ends.
            // The linear factor takes it on towards zero.
            level = releaseStart * releaseFade * (1.0 - real(n - span.held) / real(releaseLen));
        }

        if (bendy) {
            // The slide starts at the written pitch, reaches pitch + slide at slideTime and stays
            // there.
            double semis = basePitch + inst.slide * std::min(t / slideTime, 1.0);
            if (inst.vibratoDepth > 0.0 && t > inst.vibratoDelay) {
                // Vibrato grows over 0.15 seconds once its delay has passed, so the pitch does not
                // jump.
                double fadeIn = std::min((t - inst.vibratoDelay) / 0.15, 1.0);
                semis += inst.vibratoDepth * fadeIn * std::sin(kTwoPi * inst.vibratoRate * t);
            }
            freq = 440.0 * std::exp2((semis - 69.0) / 12.0);
        }

        double sample = 0.0;
        if (inst.wave == Wave::Noise) {
            sample = rng.next();
        } else {
            double dt = std::min(freq / kRate, 0.5);
            double offset = 0.0;
            if (inst.fmDepth > 0.0) {
                double depth = inst.fmDepth;
                if (inst.fmDecay > 0.0) {
                    depth *= std::exp(-t / inst.fmDecay);
                }
                // The depth is in radians while phases count cycles, hence the division by two pi.
                offset = depth * std::sin(kTwoPi * fmPhase) / kTwoPi;
                fmPhase = wrap(fmPhase + dt * inst.fmRatio);
            }
            if (detune > 0.0) {
                double up = std::exp2(detune / 12.0);
                // One voice runs slower and the other faster by the same ratio, so the pitch stays
                // centred. Each has its own phase, and halving the sum keeps the level.
                sample = 0.5 * (oscillator(inst.wave, wrap(phase + offset), dt / up, inst.duty) +
                                oscillator(inst.wave, wrap(phase2 + offset), dt * up, inst.duty));
                phase = wrap(phase + dt / up);
                phase2 = wrap(phase2 + dt * up);
            } else {
                sample = oscillator(inst.wave, wrap(phase + offset), dt, inst.duty);
                phase = wrap(phase + dt);
            }
            if (inst.noiseMix > 0.0) {
                sample = sample * (1.0 - inst.noiseMix) + rng.next() * inst.noiseMix;
            }
        }

        if (useLowpass) {
            // The tangent and power are costly, so the coefficients are refreshed every 16
            // samples. Sample 0 is included, which gives the filter the setup it needs before its
            // first use.
            if (n % 16 == 0) {
                double cutoff = inst.lowpassFrom;
                if (inst.lowpassTo > 0.0) {
                    double x = std::min(t / sweepTime, 1.0);
                    // The sweep moves by equal ratios, which sounds even: from 8000 to 500 Hz the
                    // halfway point is 2000, not 4250.
                    cutoff *= std::pow(inst.lowpassTo / inst.lowpassFrom, x);
                }
                lowpass.setup(cutoff, inst.resonance);
            }
            sample = lowpass.process(sample);
        }
        if (useHighpass) {
            sample = highpass.process(sample);
        }
        // Added, not assigned, so chords and overlapping releases sum on the bus.
        bus[at] += sample * level * gain;
    }
}

Index echoDelay(const Instrument& inst, const Timing& timing) {
    // A delay of 0 would make applyEcho read the sample it is about to write.
    return std::max<Index>(1, samples(inst.echoBeats * timing.samplesPerBeat));
}

Index echoTail(const Instrument& inst, const Timing& timing) {
    if (inst.echoMix <= 0.0 || inst.echoBeats <= 0.0) {
        return 0;
    }
    // Solves feedback^n = 1e-4. For feedback 0.5 that is about 13.3 repeats, plus one delay before
    // the first echo. Feedback must stay below 1, or the logarithm gives no usable count.
    double repeats =
        inst.echoFeedback > 0.0 ? std::log(kSilence) / std::log(inst.echoFeedback) : 1.0;
    return samples((repeats + 1.0) * real(echoDelay(inst, timing)));
}

// Each repeat is a little darker, like a real tape or room echo.
void applyEcho(const Instrument& inst, const Timing& timing, std::vector<double>& bus) {
    if (inst.echoMix <= 0.0 || inst.echoBeats <= 0.0) {
        return;
    }
    Index delay = echoDelay(inst, timing);
    std::vector<double> line(bus.size(), 0.0);
    double damp = 0.0;
    for (Index n = delay; n < bus.size(); ++n) {
        // The line holds echoes only and the bus must still be dry here, so the echoes are mixed
        // in by a second loop. Doing both in one loop would feed the mixed echo back in again.
        double in = bus[n - delay] + inst.echoFeedback * line[n - delay];
        // A one-pole low-pass inside the feedback path, so the sound passes through it once more
        // with each repeat.
        damp += 0.6 * (in - damp);
        line[n] = damp;
    }
    for (size_t n = 0; n < bus.size(); ++n) {
        bus[n] += inst.echoMix * line[n];
    }
}

// Mono Freeverb-style room: parallel damped combs into series allpasses.
class Reverb {
  public:
    // Size maps to a feedback of 0.7 to 0.98, below 1 so that the combs die away.
    Reverb(double size, double damp) : feedback_(0.7 + 0.28 * size), damp_(damp * 0.4) {
        static constexpr std::array<Index, 8> kCombs = {558, 594, 638, 678, 711, 745, 778, 808};
        static constexpr std::array<Index, 4> kAllpasses = {278, 220, 170, 112};
        for (Index len : kCombs) {
            combs_.push_back({std::vector<double>(len, 0.0), 0, 0.0});
        }
        for (Index len : kAllpasses) {
            allpasses_.push_back({std::vector<double>(len, 0.0), 0, 0.0});
        }
    }

    // Time for the longest comb to fall to kSilence, plus a margin. With feedback 0.7 that is
    // about 25.8 passes of 808 samples. The 808 repeats the largest entry of kCombs and must
    // change with it.
    Index tail() const { return samples(808.0 * std::log(kSilence) / std::log(feedback_)) + 2000; }

    double process(double x) {
        double in = x * 0.026; // send 1.0 gives about as much energy as the dry signal
        double out = 0.0;
        for (auto& c : combs_) {
            double y = c.buffer[c.index];
            c.store = y * (1.0 - damp_) + c.store * damp_;
            c.buffer[c.index] = in + c.store * feedback_;
            c.index = (c.index + 1) % c.buffer.size();
            out += y;
        }
        for (auto& a : allpasses_) {
            double y = a.buffer[a.index];
            // The buffer needs the stage's input, so it is written before out is replaced by the
            // stage's output.
            a.buffer[a.index] = out + y * 0.5;
            a.index = (a.index + 1) % a.buffer.size();
            out = y - out;
        }
        return out;
    }

  private:
    struct Delay {
        std::vector<double> buffer;
        Index index;
        // Low-pass memory of a comb; the allpasses leave it at 0.
        double store;
    };
    double feedback_;
    double damp_;
    std::vector<Delay> combs_;
    std::vector<Delay> allpasses_;
};

// Pulls peaks above (peak - limitDb) down to that level with a smooth gain curve.
// A running minimum of the needed gain, then a box average of the same width, never
// lets a sample through above the threshold. Loops use circular windows to stay seamless.
void limitPeaks(std::vector<double>& out, double limitDb, bool circular) {
    using Signed = std::ptrdiff_t;
    // Signed, because the windows below start at negative positions.
    const Signed n = static_cast<Signed>(out.size());
    double peak = 0.0;
    for (double s : out) {
        peak = std::max(peak, std::abs(s));
    }
    if (limitDb <= 0.0 || peak <= 0.0) {
        return;
    }
    const double threshold = peak * std::pow(10.0, -limitDb / 20.0);
    // Half the window width: 12 ms, or less for very short sounds, so that a circular window does
    // not wrap over itself.
    const Signed w = std::min(static_cast<Signed>(samples(0.012 * kRate)), n / 4);
    // Gain that would bring sample i down to the threshold, or 1 if it is already below. It reads
    // out directly, so out must not change until minGain is complete.
    auto need = [&](Signed i) {
        if (circular) {
            i = ((i % n) + n) % n;
        } else if (i < 0 || i >= n) {
            return 1.0;
        }
        double a = std::abs(out[static_cast<Index>(i)]);
        return a > threshold ? threshold / a : 1.0;
    };

    // Running minimum over [p - w, p + w] for p in [-w, n + w), via a monotonic deque.
    const Index width = 2 * static_cast<Index>(w) + 1;
    const Index count = out.size() + width - 1;
    std::vector<double> minGain(count);
    // Each position is pushed once and slots are not reused, so this size is enough without
    // wrapping round.
    std::vector<Signed> deque(count + width);
    Index head = 0;
    Index tail = 0;
    Signed next = -2 * w;
    for (Index k = 0; k < count; ++k) {
        Signed p = static_cast<Signed>(k) - w;
        while (next <= p + w) {
            double g = need(next);
            // An older gain that is no smaller can never be the minimum again, because the new one
            // stays in the window longer. What remains rises from head to tail, so the minimum
            // sits at head.
            while (tail > head && need(deque[tail - 1]) >= g) {
                --tail;
            }
            deque[tail++] = next++;
        }
        while (deque[head] < p - w) {
            ++head;
        }
        minGain[k] = need(deque[head]);
    }

    // Sample i sits at minGain[i + w]; average the window of the same width around it.
    std::vector<double> prefix(count + 1, 0.0);
    for (Index k = 0; k < count; ++k) {
        prefix[k + 1] = prefix[k] + minGain[k];
    }
    for (Index i = 0; i < out.size(); ++i) {
        // The minimums averaged here belong to positions i - w to i + w, and each of their windows
        // contains sample i. None exceeds the gain that sample needs, so neither does their
        // average.
        out[i] *= (prefix[i + width] - prefix[i]) / real(width);
    }
}

} // namespace

// Every note must carry a valid instrument index, which parseSong ensures by rejecting notes
// without one. Throws SynthError if nothing can be heard.
std::vector<float> renderSong(const Song& song) {
    const Timing timing{kRate * 60.0 / song.tempo, song.swing};
    Reverb reverb(song.roomSize, song.roomDamp);
    const size_t instCount = song.instruments.size();

    // Runs parallel to song.notes: spans[n] belongs to note n.
    std::vector<NoteSpan> spans;
    std::vector<Index> busEnd(instCount, 0);
    std::vector<bool> used(instCount, false);
    for (const Note& note : song.notes) {
        const auto i = static_cast<Index>(note.instrument);
        spans.push_back(spanOf(song.instruments[i], note, timing));
        busEnd[i] = std::max(busEnd[i], spans.back().start + spans.back().total);
        used[i] = true;
    }

    // The rendered buffer runs past the clip so every echo and reverb tail is complete.
    Index soundEnd = 0;
    bool anyReverb = false;
    for (size_t i = 0; i < instCount; ++i) {
        if (used[i]) {
            soundEnd = std::max(soundEnd, busEnd[i] + echoTail(song.instruments[i], timing));
            anyReverb = anyReverb || song.instruments[i].reverbSend > 0.0;
        }
    }
    if (anyReverb) {
        soundEnd += reverb.tail();
    }
    // Zero means the length is open and is found by trimming below. A loop needs a real value,
    // since the fold divides by it.
    Index clip = 0;
    if (song.lengthSeconds > 0.0) {
        clip = samples(song.lengthSeconds * kRate);
    } else if (song.loop) {
        clip = samples(song.beats * timing.samplesPerBeat);
    }
    const Index total = std::max(soundEnd, clip) + 1;

    std::vector<double> mix(total, 0.0);
    std::vector<double> send(anyReverb ? total : 0, 0.0);
    for (size_t i = 0; i < instCount; ++i) {
        if (!used[i]) {
            continue;
        }
        const Instrument& inst = song.instruments[i];
        // A fresh bus for each instrument, because echo settings and reverb send belong to the
        // instrument.
        std::vector<double> bus(total, 0.0);
        for (size_t n = 0; n < song.notes.size(); ++n) {
            if (static_cast<Index>(song.notes[n].instrument) == i) {
                // The note's index is mixed into the seed, so notes get differing noise while the
                // same song renders the same way each time.
                std::uint32_t seed = song.seed ^ static_cast<std::uint32_t>(n * 2654435761u);
                renderNote(inst, song.notes[n], spans[n], seed, bus);
            }
        }
        applyEcho(inst, timing, bus);
        for (Index n = 0; n < total; ++n) {
            mix[n] += bus[n];
        }
        if (inst.reverbSend > 0.0) {
            for (Index n = 0; n < total; ++n) {
                // Taken after the echo, so the repeats reach the reverb too.
                send[n] += bus[n] * inst.reverbSend;
            }
        }
    }
    if (anyReverb) {
        for (Index n = 0; n < total; ++n) {
            mix[n] += reverb.process(send[n]);
        }
    }

    // A gentle DC blocker; being linear it stays exact when the loop is folded below.
    double x1 = 0.0;
    double y1 = 0.0;
    for (double& s : mix) {
        double y = s - x1 + 0.9975 * y1;
        x1 = s;
        y1 = y;
        s = y;
    }

    std::vector<double> out;
    if (song.loop) {
        // Fold every tail back onto the start: this is what the loop sounds like
        // from its second pass on, so there is no seam to hear.
        out.assign(clip, 0.0);
        for (Index n = 0; n < total; ++n) {
            // With a clip of 1000 samples, sample 2300 lands on 300.
            out[n % clip] += mix[n];
        }
    } else {
        double peak = 0.0;
        for (double s : mix) {
            peak = std::max(peak, std::abs(s));
        }
        Index end = clip;
        double fadeSeconds = 0.15; // a fixed length may cut a ringing tail: fade it gently
        if (end == 0) {
            end = total;
            // Walks back from the end past everything quieter than a thousandth of the peak.
            while (end > 1 && std::abs(mix[end - 1]) < peak * kTrimLevel) {
                --end;
            }
            fadeSeconds = 0.01; // only guarantees the very last sample is silent
        }
        out.assign(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(std::min(end, total)));
        out.resize(end, 0.0);
        // Never more than a quarter of the sound, so a very short clip keeps its body.
        Index fade = std::min(samples(fadeSeconds * kRate), end / 4);
        for (Index i = 0; i < fade; ++i) {
            // Counts from the end: i = 0 is the last sample and is multiplied by 0.
            out[end - 1 - i] *= real(i) / real(fade);
        }
    }

    // Limiting comes before the scaling, so the range it frees becomes loudness and the final peak
    // still meets peakDb.
    limitPeaks(out, song.limitDb, song.loop);

    double peak = 0.0;
    for (double s : out) {
        peak = std::max(peak, std::abs(s));
    }
    // Also keeps the scale below from dividing by almost nothing.
    if (peak < 1e-9) {
        throw SynthError(0, "the sound is silent");
    }
    const double scale = std::pow(10.0, song.peakDb / 20.0) / peak;
    std::vector<float> result(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        result[i] = static_cast<float>(out[i] * scale);
    }
    return result;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamped before scaling, as a larger value would not fit in 16 bits. Using 32767 both
        // ways keeps the range symmetric: -1 becomes -32767.
        double v = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return pcm;
}

} // namespace synth
