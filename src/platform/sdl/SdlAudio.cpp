#include "platform/sdl/SdlAudio.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef MONSTILE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mt {

namespace {

class SdlEffectVoice : public AudioVoice {
  public:
    void playOneShot(const AudioClip& clip, float volumeScale, float pan, float pitch) override {
        auto* chunk = static_cast<Mix_Chunk*>(clip.decodedAt(clip.rungAt(pitch)));
        int ch = Mix_PlayChannel(-1, chunk, 0);
        if (ch < 0) return;
        float v = mute_ ? 0 : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
        int right = static_cast<int>(std::lround(127 + 127 * std::clamp(pan, -1.0f, 1.0f)));
        if (right == 127) {
            // Centred, both sides at 127 of 255: that is the volume alone. The mixer's panning
            // effect would be registered (and allocated) anew for every effect played.
            Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME * 127 / 255)));
            return;
        }
        Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
        Mix_SetPanning(ch, static_cast<Uint8>(254 - right), static_cast<Uint8>(right));
    }
    void play(const AudioClip*, bool) override {}
    void stop() override { Mix_HaltChannel(-1); }
    void setVolume(float v) override { volume_ = v; }
    void setMute(bool m) override { mute_ = m; }

  private:
    float volume_ = 1;
    bool mute_ = false;
};

// SDL_mixer has one music stream: the music player owns it.
class SdlMusicVoice : public AudioVoice {
  public:
    void playOneShot(const AudioClip&, float, float, float) override {}
    void play(const AudioClip* clip, bool loop) override {
        Mix_HaltMusic();
        if (clip) Mix_PlayMusic(static_cast<Mix_Music*>(clip->handle.get()), loop ? -1 : 1);
        apply();
    }
    void stop() override { Mix_HaltMusic(); }
    void setVolume(float v) override {
        volume_ = v;
        apply();
    }
    void setMute(bool m) override {
        mute_ = m;
        apply();
    }

  private:
    void apply() {
        Mix_VolumeMusic(mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    }
    float volume_ = 1;
    bool mute_ = false;
};

// A copy of a chunk in the mixer's 16-bit format played `pitch` times as fast: linear
// interpolation between its frames, into a buffer the mixer's free lets go of with the chunk.
Mix_Chunk* resampled(const Mix_Chunk& own, int channels, float pitch) {
    const auto* in = reinterpret_cast<const Sint16*>(own.abuf);
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = own.alen / (sizeof(Sint16) * width);
    if (frames < 2) return nullptr;
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames - 1) / pitch) + 1;
    const size_t bytes = outFrames * width * sizeof(Sint16);
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buffer) return nullptr;
    auto* out = reinterpret_cast<Sint16*>(buffer);
    for (size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * pitch;
        size_t k = std::min(static_cast<size_t>(at), frames - 2);
        double t = at - static_cast<double>(k);
        for (size_t c = 0; c < width; ++c) {
            double v = in[k * width + c] * (1 - t) + in[(k + 1) * width + c] * t;
            out[i * width + c] = static_cast<Sint16>(std::lround(v));
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;
    return chunk;
}

#ifdef MONSTILE_ALSA
// ALSA prints every failed step of its search for a card to stderr. While the device opens, its
// messages go nowhere instead: SDL's error says why the open failed, and the log tells.
class QuietAlsa {
  public:
    QuietAlsa() : previous_(snd_lib_error) { snd_lib_error_set_handler(&drop); }
    ~QuietAlsa() { snd_lib_error_set_handler(previous_); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    static void drop(const char*, int, const char*, int, const char*, ...) {}
    snd_lib_error_handler_t previous_;
};
#else
struct QuietAlsa {
    QuietAlsa() {}
};
#endif

#ifdef __EMSCRIPTEN__
// The browser mixes on the page's main thread: a larger buffer wakes it half as often, and
// 46 ms is still prompt for a tap's sound.
constexpr int kMixSamples = 2048;
#else
constexpr int kMixSamples = 1024;
#endif

} // namespace

SdlAudio::SdlAudio(std::string root, Log& log) : root_(std::move(root)), log_(&log) {
    std::string reason;
    {
        QuietAlsa quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kMixSamples) != 0) {
            reason = SDL_GetError();
            // Nothing will play: let go of the driver and its device watcher.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            open_ = true;
        }
    }
    if (!open_) {
        log_->write("Sound is off: no audio device (" + reason + ")");
        return;
    }
    Mix_AllocateChannels(32);
}

void SdlAudio::pause(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioClip> SdlAudio::load(const std::string& resourcePath) {
#ifdef __EMSCRIPTEN__
    // The browser build ships its sounds as Ogg Vorbis, a tenth of the download.
    std::string file = root_ + "/" + resourcePath + ".ogg";
#else
    std::string file = root_ + "/" + resourcePath + ".wav";
#endif
    if (!std::filesystem::exists(file)) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->path = resourcePath;
    clip->name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    clip->music = resourcePath.rfind("Audio/BGM/", 0) == 0;
    if (open_) {
        // The mixer's own free: freeing halts a channel or the music still playing it.
        if (clip->music) {
            if (Mix_Music* m = Mix_LoadMUS(file.c_str())) clip->handle.reset(m, Mix_FreeMusic);
        } else if (Mix_Chunk* c = Mix_LoadWAV(file.c_str())) {
            clip->handle.reset(c, Mix_FreeChunk);
        }
        if (!clip->handle) return nullptr;
    }
    return clip;
}

void SdlAudio::makePitches(AudioClip& clip) {
    if (clip.music || !clip.pitched.empty()) return;
    // Every rung starts as the clip's own: a copy that cannot be made plays at the own pitch.
    clip.pitched.assign(PitchLadder::kRungs, clip.handle);
    auto* own = static_cast<Mix_Chunk*>(clip.handle.get());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!own || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS) return;
    for (int rung = 0; rung < PitchLadder::kRungs; ++rung) {
        if (rung == PitchLadder::kOwn) continue;
        if (Mix_Chunk* c = resampled(*own, channels, PitchLadder::pitchOf(rung)))
            clip.pitched[static_cast<size_t>(rung)].reset(c, Mix_FreeChunk);
    }
}

std::unique_ptr<AudioVoice> SdlAudio::createVoice(bool music) {
    if (!open_) {
        struct Silent : AudioVoice {
            void playOneShot(const AudioClip&, float, float, float) override {}
            void play(const AudioClip*, bool) override {}
            void stop() override {}
            void setVolume(float) override {}
            void setMute(bool) override {}
        };
        return std::make_unique<Silent>();
    }
    if (music) return std::make_unique<SdlMusicVoice>();
    return std::make_unique<SdlEffectVoice>();
}

} // namespace mt
