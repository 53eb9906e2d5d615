// The SDL backend itself, on SDL's dummy video driver: how text is drawn, and a machine without
// a sound device.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TestGame.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// One presented frame, read back from the renderer.
struct Frame {
    int w = 0, h = 0;
    std::vector<Rgb> pixels;

    int count(Rgb want, int tolerance = 40) const {
        int n = 0;
        for (Rgb p : pixels)
            if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                std::abs(p.b - want.b) <= tolerance)
                ++n;
        return n;
    }
};

std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::getpid()) + ".bmp"))
        .string();
}

// A real window on the dummy video driver with one big label at the centre of the screen.
class DrawnText : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine_ = std::make_unique<mt::Engine>(
            test::headlessConfig(1, ""),
            mt::sdlWindow(MONSTILE_AUDIO_DIR, MONSTILE_ASSET_DIR "/art/icon/icon.svg", 1024, 768));
        engine_->world().registerScreen("Text", [this](mt::World& w) {
            label_ = &w.create("label").add<mt::TextLabel>();
            label_->fontSize = 2;
        });
        engine_->world().loadScreen("Text");
        while (engine_->world().loadPending())
            engine_->step();
    }

    Frame draw() {
        std::string file = tempPath("sdl_backend_test");
        engine_->backend().requestScreenshot(file);
        engine_->step();
        SDL_Surface* shot = SDL_LoadBMP(file.c_str());
        std::filesystem::remove(file);
        Frame f;
        if (!shot) return f;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(shot);
        f.w = argb->w;
        f.h = argb->h;
        for (int y = 0; y < argb->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                        y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                f.pixels.push_back(
                    {int(row[x] >> 16 & 0xff), int(row[x] >> 8 & 0xff), int(row[x] & 0xff)});
        }
        SDL_FreeSurface(argb);
        return f;
    }

    std::unique_ptr<mt::Engine> engine_;
    mt::TextLabel* label_ = nullptr;
};

constexpr Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

struct OutlineCase {
    const char* what;
    const char* text;
    mt::Color color;
    Rgb fill;
};

TEST_F(DrawnText, TheLabelColourTintsTheLettersAndTheOutlineKeepsItsOwn) {
    const OutlineCase cases[] = {
        {"a red number", "-12", {1, 0, 0, 1}, kRed},
        {"a white label", "-12", {1, 1, 1, 1}, kWhite},
        {"a coloured run", "<color=#00ff00>-12</color>", {1, 1, 1, 1}, kGreen},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.what);
        label_->setText(c.text);
        label_->color = c.color;
        label_->outline = 0.12f;
        label_->outlineColor = {0, 0, 1, 1};
        Frame f = draw();
        ASSERT_FALSE(f.pixels.empty());
        // Letters 150 pixels high with an 18-pixel rim: thousands of pixels of each.
        EXPECT_GT(f.count(c.fill), 2000) << "letters in " << c.fill;
        EXPECT_GT(f.count(kBlue), 2000) << "outline in " << kBlue;
    }
}

TEST_F(DrawnText, AFadingLabelFadesLettersAndOutlineAsOne) {
    label_->setText("-12");
    label_->color = {1, 0, 0, 1};
    label_->outline = 0.12f;
    label_->outlineColor = {0, 0, 1, 1};
    Frame full = draw();
    label_->color.a = 0.5f;
    Frame half = draw();
    label_->color.a = 0;
    Frame none = draw();
    ASSERT_EQ(full.pixels.size(), half.pixels.size());
    ASSERT_EQ(full.pixels.size(), none.pixels.size());
    // Half way is the mean of the whole label and the background: no outline shows through the
    // letters, and no letter loses its outline sooner.
    int worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < full.pixels.size(); ++i) {
        Rgb a = full.pixels[i], b = half.pixels[i], z = none.pixels[i];
        int err = std::max({std::abs(2 * b.r - a.r - z.r), std::abs(2 * b.g - a.g - z.g),
                            std::abs(2 * b.b - a.b - z.b)});
        if (err > worst) {
            worst = err;
            at = i;
        }
    }
    EXPECT_LE(worst, 8) << "at x=" << at % full.w << " y=" << at / full.w << ": full "
                        << full.pixels[at] << ", half " << half.pixels[at] << ", none "
                        << none.pixels[at];
}

// A numeric label (damage numbers: many drawn in one call from a shared strip of glyphs) looks
// as the same label drawn on its own does, upright, turned, scaled and fading.
TEST_F(DrawnText, ANumericLabelLooksAsThePlainOneDoes) {
    struct Case {
        const char* what;
        float turn, scale, alpha;
    };
    const Case cases[] = {
        {"upright", 0, 1, 1}, {"turned", 30, 1, 1}, {"shrunk", 0, 0.5f, 1}, {"fading", 0, 1, 0.5f}};
    label_->setText("-1250");
    label_->color = {1, 0, 0, 1};
    label_->outline = 0.12f;
    label_->outlineColor = {0, 0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mt::GameObject& obj = label_->gameObject();
        obj.localRotation = c.turn;
        obj.localScale = {c.scale, c.scale, 1};
        label_->color.a = c.alpha;
        label_->numeric = false;
        Frame plain = draw();
        label_->numeric = true;
        Frame numeric = draw();
        label_->setText("");
        Frame empty = draw();
        label_->setText("-1250");
        ASSERT_EQ(plain.pixels.size(), numeric.pixels.size());
        ASSERT_EQ(plain.pixels.size(), empty.pixels.size());
        auto apart = [](Rgb p, Rgb q) {
            return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 48;
        };
        int inked = 0, differing = 0;
        for (size_t i = 0; i < plain.pixels.size(); ++i) {
            inked += apart(plain.pixels[i], empty.pixels[i]);
            differing += apart(plain.pixels[i], numeric.pixels[i]);
        }
        EXPECT_GT(inked, c.scale < 1 ? 500 : 2000) << "the label is drawn";
        // Laid glyph by glyph, without the word's kerning: an edge may move by a pixel.
        EXPECT_LE(differing, inked / 6) << "of " << inked << " inked pixels";
    }
    label_->gameObject().localRotation = 0;
    label_->gameObject().localScale = {1, 1, 1};
    label_->numeric = false;
}

// What lies under an opaque fill that covers the whole view is not drawn; a fill that lets
// any of it be seen does not count as a cover.
TEST_F(DrawnText, OnlyAFillThatHidesEverythingCoversWhatIsUnderIt) {
    mt::World& w = engine_->world();
    auto& under = w.create("under").add<mt::Sprite>();
    under.setSize({80, 40});
    under.color = {1, 0, 0, 1};
    under.order = 1;
    auto& cover = w.create("cover").add<mt::Sprite>();
    cover.order = 2;
    struct Case {
        const char* what;
        mt::Vec2 size;
        float alpha, fill, turn;
        bool enabled, underSeen;
    };
    const Case cases[] = {
        {"opaque over the view", {80, 40}, 1, 1, 0, true, false},
        {"see-through", {80, 40}, 0.5f, 1, 0, true, true},
        {"smaller than the view", {2, 2}, 1, 1, 0, true, true},
        {"half filled", {80, 40}, 1, 0.5f, 0, true, true},
        {"turned", {12, 9}, 1, 1, 30, true, true},
        {"switched off", {80, 40}, 1, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A frame without the red first: what a false cover leaves undrawn shows no red.
        under.enabled = false;
        cover.enabled = false;
        draw();
        under.enabled = true;
        cover.setSize(c.size);
        cover.color = {0, 0, 0, c.alpha};
        cover.fillAmount = c.fill;
        cover.enabled = c.enabled;
        cover.gameObject().localRotation = c.turn;
        Frame f = draw();
        ASSERT_FALSE(f.pixels.empty());
        const int red = f.count(kRed) + f.count({128, 0, 0});
        if (c.underSeen)
            EXPECT_GT(red, f.w * f.h / 20);
        else
            EXPECT_EQ(red, 0);
    }
    under.gameObject().setActive(false);
    cover.gameObject().setActive(false);
}

// A full stop after a coloured word stays on that word's line, however narrow the wrap.
TEST_F(DrawnText, AFullStopAfterAColouredWordNeverStartsALine) {
    label_->setText("<color=#00ff00>Stone</color>.");
    label_->wrapWidth = 0.5f;
    Frame f = draw();
    ASSERT_FALSE(f.pixels.empty());
    int greenTop = f.h, greenBottom = -1, whiteBottom = -1;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            Rgb p = f.pixels[static_cast<size_t>(y * f.w + x)];
            if (p.g > 200 && p.r < 60 && p.b < 60) {
                greenTop = std::min(greenTop, y);
                greenBottom = std::max(greenBottom, y);
            }
            if (p.r > 230 && p.g > 230 && p.b > 230) whiteBottom = std::max(whiteBottom, y);
        }
    ASSERT_GE(greenBottom, 0) << "the word is drawn";
    ASSERT_GE(whiteBottom, 0) << "the stop is drawn";
    EXPECT_LE(whiteBottom, greenBottom + 4) << "the stop sits on the word's line, not below it";
}

// A character whose two regional forms differ: simplified Chinese draws it in its own face.
TEST_F(DrawnText, SimplifiedLetterformsDrawTheirOwnFace) {
    label_->setText("骨");
    Frame traditional = draw();
    engine_->world().letterforms = mt::Letterforms::Simplified;
    Frame simplified = draw();
    engine_->world().letterforms = mt::Letterforms::Traditional;
    Frame again = draw();
    ASSERT_EQ(traditional.pixels.size(), simplified.pixels.size());
    auto differing = [](const Frame& a, const Frame& b) {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            n += a.pixels[i].r != b.pixels[i].r;
        return n;
    };
    EXPECT_GT(differing(traditional, simplified), 200);
    EXPECT_EQ(differing(traditional, again), 0);
}

// What a piece of code writes to the process's stderr, read back from a file.
class StderrCapture {
  public:
    StderrCapture() : file_(tempPath("sdl_backend_stderr")) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        std::FILE* f = std::fopen(file_.c_str(), "w");
        ::dup2(::fileno(f), 2);
        std::fclose(f);
    }
    std::string finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::ifstream in(file_);
        std::stringstream s;
        s << in.rdbuf();
        std::filesystem::remove(file_);
        return s.str();
    }

  private:
    std::string file_;
    int saved_ = -1;
};

enum class Sound { Opens, Off, EitherWay };

struct DriverCase {
    const char* what;
    const char* driver;
    const char* alsaConfig; // none: the machine's own
    Sound expect;
};

// ALSA's own configuration with its default device replaced by one that swallows the sound.
std::string nullDeviceConfig() {
    std::string file = tempPath("sdl_backend_alsa");
    std::ofstream(file) << "</usr/share/alsa/alsa.conf>\npcm.!default { type null }\n";
    return file;
}

TEST(NoSoundDevice, SaysSoOnceInTheLogAndNothingOnStderr) {
    const std::string nullDevice = nullDeviceConfig();
    const DriverCase cases[] = {
        {"a device", "alsa", nullDevice.c_str(), Sound::Opens},
        // This machine's own: on one with no card ALSA has much to say while it looks.
        {"this machine", "alsa", nullptr, Sound::EitherWay},
        {"no driver", "no_such_driver", nullptr, Sound::Off},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.alsaConfig)
            setenv("ALSA_CONFIG_PATH", c.alsaConfig, 1);
        else
            unsetenv("ALSA_CONFIG_PATH");
        mt::Log log;
        StderrCapture capture;
        bool opened = false;
        {
            mt::SdlAudio audio(MONSTILE_AUDIO_DIR, log);
            auto clip = audio.load("Audio/SE/dododo");
            ASSERT_NE(clip, nullptr);
            opened = clip->handle != nullptr;
            // Without a device the players play nothing and break nothing.
            auto voice = audio.createVoice(false);
            voice->playOneShot(*clip, 1, 0, 1);
            voice->stop();
            // The decoded sound goes with the clip (the sanitizer build sees it freed).
            std::weak_ptr<void> decoded = clip->handle;
            clip.reset();
            EXPECT_TRUE(decoded.expired());
        }
        EXPECT_EQ(capture.finish(), "");
        if (c.expect != Sound::EitherWay) {
            EXPECT_EQ(opened, c.expect == Sound::Opens);
        }
        if (opened) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("Sound is off: no audio device (", 0), 0u) << log.lines()[0];
    }
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove(nullDevice);
}

// An effect's copies up and down the pitch ladder are its own frames resampled: as much shorter
// as they are higher, starting on its first frame, each frame between its neighbours there; the
// own rung is the clip itself, a second call changes nothing, and all go with the clip.
TEST(PitchedCopies, AreTheClipResampledAndGoWithIt) {
    using L = mt::PitchLadder;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mt::Log log;
    mt::SdlAudio audio(MONSTILE_AUDIO_DIR, log);
    auto clip = audio.load("Audio/SE/punch2a");
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->handle, nullptr) << "the dummy driver opens a mixer";
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    audio.makePitches(*clip);
    ASSERT_EQ(clip->pitched.size(), size_t(L::kRungs));
    EXPECT_EQ(clip->pitched[L::kOwn], clip->handle);

    const auto* own = static_cast<const Mix_Chunk*>(clip->handle.get());
    const auto* in = reinterpret_cast<const Sint16*>(own->abuf);
    const size_t width = static_cast<size_t>(channels), frameBytes = width * sizeof(Sint16);
    const size_t frames = own->alen / frameBytes;
    std::vector<const void*> made;
    for (int rung = 0; rung < L::kRungs; ++rung) {
        SCOPED_TRACE(rung);
        const auto* copy = static_cast<const Mix_Chunk*>(clip->pitched[size_t(rung)].get());
        ASSERT_NE(copy, nullptr);
        made.push_back(copy);
        const float pitch = L::pitchOf(rung);
        const size_t length = static_cast<size_t>(static_cast<double>(frames - 1) / pitch) + 1;
        ASSERT_EQ(copy->alen, length * frameBytes);
        EXPECT_EQ(std::memcmp(copy->abuf, own->abuf, frameBytes), 0);
        const auto* out = reinterpret_cast<const Sint16*>(copy->abuf);
        for (size_t i : {length / 3, length / 2, length - 1}) {
            double at = static_cast<double>(i) * pitch;
            size_t k = std::min(static_cast<size_t>(at), frames - 2);
            double t = at - static_cast<double>(k);
            for (size_t c = 0; c < width; ++c)
                EXPECT_NEAR(out[i * width + c],
                            in[k * width + c] * (1 - t) + in[(k + 1) * width + c] * t, 0.5 + 1e-9)
                    << "frame " << i;
        }
    }
    audio.makePitches(*clip);
    for (int rung = 0; rung < L::kRungs; ++rung)
        EXPECT_EQ(clip->pitched[size_t(rung)].get(), made[size_t(rung)]);

    auto voice = audio.createVoice(false);
    for (float pitch : {0.5f, 1.0f, 1.03f, 2.0f})
        voice->playOneShot(*clip, 1, 0, pitch);
    voice->stop();
    std::vector<std::weak_ptr<void>> copies(clip->pitched.begin(), clip->pitched.end());
    clip.reset();
    for (const auto& c : copies)
        EXPECT_TRUE(c.expired());
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
