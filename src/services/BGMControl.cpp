/*
 * Plays the background music and changes tracks by fading the old one out and the new one in.
 * SetBGM picks the clip and starts the fade, and update() then carries it through FadeStatus: 1
 * going down, 2 coming up, 0 at rest. The mute switch is stored as for the effects and is separate
 * from the volume, so a fade runs its course while muted.
 */
#include "services/BGMControl.h"

#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace game {

BGMControl* BGMControl::s_Instance = nullptr;

namespace {
// Volume change per second of a fade: silence to full in about 0.57 s.
constexpr float kFadeRate = 1.75f;
} // namespace

// A found player is cached until its destructor clears the pointer; a miss is not, so each call
// without a player searches and logs again.
BGMControl* BGMControl::instance(mt::World& world) {
    if (s_Instance) return s_Instance;
    s_Instance = world.findObjectOfType<BGMControl>();
    if (!s_Instance)
        world.log().write("Could not locate a BGMControl object. \n You have to have exactly one "
                          "BGMControl in the scene.");
    return s_Instance;
}

BGMControl::~BGMControl() {
    if (s_Instance == this) s_Instance = nullptr;
}

void BGMControl::awake() {
    // One music player for the whole game: a later one (a reloaded first screen) goes.
    if (auto* first = world().findObjectOfType<BGMControl>(); first && first != this) {
        world().destroy(gameObject());
        return;
    }
    Audio_Source = gameObject().get<mt::AudioSource>();
    FadeStatus = 0;
    GetBGMstuats();
    gameObject().survivesLoads = true;
}

void BGMControl::GetBGMstuats() {
    Status = world().store().getInt("BGM_Stuats");
    if (auto* single = world().findObjectOfType<BGMControl>()) single->MuteSetting(Status == 0);
}

// `true` means music on, stored as 0; `false` means muted, stored as 1.
void BGMControl::MuteSetting(bool _bool) {
    Status = _bool ? 0 : 1;
    if (Audio_Source) Audio_Source->setMute(Status == 1);
    world().store().setInt("BGM_Stuats", Status);
}

const mt::AudioClip* BGMControl::GetClip(const std::string& _str) {
    std::shared_ptr<mt::AudioClip> clip;
    if (auto it = BGM_Library.find(_str); it != BGM_Library.end()) clip = it->second;
    if (!clip) {
        clip = world().audio().load("Audio/BGM/" + _str);
        if (clip) BGM_Library[_str] = clip;
    }
    if (!clip) world().log().write("找不到背景音樂：" + _str);
    return clip.get();
}

// Calling this during a fade turns it back to fading out from the volume reached so far, with the
// newest clip as the one to come. The component must be enabled again here because update()
// switches it off when a fade ends.
void BGMControl::SetBGM(const std::string& _str) {
    FadeStatus = 1;
    TempClip = GetClip(_str);
    enabled = true;
}

void BGMControl::update(float dt) {
    if (!Audio_Source) return;
    if (FadeStatus == 1) {
        Audio_Source->setVolume(Audio_Source->volume() - kFadeRate * dt);
        // The clip is swapped while it is barely audible, so the cut is not heard. From volume 1
        // at 60 updates a second, each step is about 0.029 and the 34th falls below 0.01.
        if (Audio_Source->volume() < 0.01f) {
            Audio_Source->stop();
            Audio_Source->setClip(TempClip);
            Audio_Source->play();
            FadeStatus = 2;
        }
    } else if (FadeStatus == 2) {
        Audio_Source->setVolume(Audio_Source->volume() + kFadeRate * dt);
        if (Audio_Source->volume() > 0.99f) {
            FadeStatus = 0;
            enabled = false;
        }
    }
}

} // namespace game
