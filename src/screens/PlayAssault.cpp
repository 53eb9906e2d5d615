// The town, its health bar and damage numbers, and the sixteen monster kinds with their march.
#include "assault/Dis_atk.h"
#include "assault/HP_control.h"
#include "assault/MonsterKinds.h"
#include "assault/Monster_attack.h"
#include "assault/Monster_march.h"
#include "assault/Monster_plus.h"
#include "assault/PoolDisAtk.h"
#include "assault/PoolMonster.h"
#include "assault/Town_dis_text.h"
#include "assault/Town_effect.h"
#include "assault/tower_control.h"
#include "platform/Animator.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/PlayParts.h"
#include "stage/StageData.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace game {

namespace {

using namespace layout;

constexpr int kMonsterOrder = 30;
// Over the monsters at the gate, under the numbers.
constexpr int kSparkOrder = 36;
constexpr int kNumberOrder = 40;

// Where a march ends: the town's gate, in world units.
constexpr mt::Vec3 kGate{0.71f, 2.57f, 0};
// The foot of the road, where it leaves the board's top edge.
constexpr mt::Vec3 kRoadFoot{0.2f, 1.45f, 0};
// Half the road's width before the town: every lane ends in front of the gate.
constexpr float kRoadSpread = 0.4f;

// The town's picture on its object: where it stands and its scale.
constexpr mt::Vec3 kTownImage{0, 1.4f, 0};
constexpr float kTownScale = 0.82f;
// The road's picture: its foot under the board's top edge, its head under the town's hill.
constexpr mt::Vec3 kRoad{0.45f, 1.96f, 0};
// The health bar over the town, large enough to watch it drain.
constexpr mt::Vec3 kBar{0.71f, 4.77f, 0};
constexpr float kBarScale = 1.1f;

enum class Gait { Hop, Glide, Stomp, Dash };

Gait gaitOf(int id) {
    switch (id) {
    case 1:
    case 6:
    case 8:
    case 13:
    case 15:
        return Gait::Glide;
    case 9:
    case 10:
    case 12:
    case 14:
        return Gait::Stomp;
    case 3:
    case 11:
        return Gait::Dash;
    default:
        return Gait::Hop;
    }
}

// When a kind of this gait strikes, in clip seconds.
float strikeTime(Gait gait) {
    return gait == Gait::Stomp ? 0.78f : gait == Gait::Dash ? 0.55f : 0.68f;
}

// The share of the time to the strike spent on the way: the rest is the wind-up at the gate.
constexpr float kApproach = 0.92f;

// About one second: the body's own motion on its way (the way itself is Monster_march's), a
// strike at the gate, then gone.
std::shared_ptr<const mt::AnimClip> marchClip(int id) {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "march";
    Gait gait = gaitOf(id);
    float strike = strikeTime(gait);
    mt::AnimTrack x{"", mt::AnimProperty::PosX, {}}, y{"", mt::AnimProperty::PosY, {}};
    mt::AnimTrack scale{"", mt::AnimProperty::Scale, {}}, rot{"", mt::AnimProperty::Rotation, {}};
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        float u = static_cast<float>(i) / steps, t = u * strike * kApproach;
        float lift = 0;
        if (gait == Gait::Hop) lift = 0.28f * std::abs(std::sin(u * 3.14159f * 3));
        if (gait == Gait::Glide) lift = 0.5f * std::sin(u * 3.14159f) + 0.08f * std::sin(u * 18);
        if (gait == Gait::Stomp) lift = 0.1f * std::abs(std::sin(u * 3.14159f * 2));
        if (gait == Gait::Dash) lift = 0.12f * std::abs(std::sin(u * 3.14159f * 5));
        x.keys.push_back({t, 0});
        y.keys.push_back({t, lift});
        float pulse = gait == Gait::Stomp ? 1 + 0.08f * std::sin(u * 12.57f) : 1;
        // Out of the tile it grows to full size; over the board it flies a little larger.
        float grow = std::min(1.0f, u * 4), flight = u < 0.4f ? 0.15f * std::sin(u * 7.85f) : 0;
        scale.keys.push_back({t, (0.55f + 0.45f * grow + flight) * pulse});
        float wobble = gait == Gait::Glide ? 6 : gait == Gait::Dash ? -12 : 9;
        rot.keys.push_back({t, wobble * std::sin(u * 3.14159f * 4)});
    }
    // The strike: a lunge into the gate and a bounce back.
    x.keys.push_back({strike, 0});
    y.keys.push_back({strike, 0.18f});
    scale.keys.push_back({strike, 1.25f});
    rot.keys.push_back({strike, -14});
    x.keys.push_back({strike + 0.12f, -0.1f});
    y.keys.push_back({strike + 0.12f, -0.08f});
    scale.keys.push_back({strike + 0.12f, 1.0f});
    rot.keys.push_back({strike + 0.12f, 6});
    clip->length = 1.0f;
    clip->tracks = {
        x,
        y,
        scale,
        rot,
        {"", mt::AnimProperty::Alpha, {{0, 0}, {0.06f, 1}, {strike + 0.12f, 1}, {1.0f, 0}}}};
    clip->events.push_back(
        {strike, [](mt::GameObject& o) { o.get<Monster_plus>()->M_attack_plus(); }});
    clip->events.push_back(
        {1.0f, [](mt::GameObject& o) { o.get<Monster_plus>()->M_close_plus(); }});
    return clip;
}

// About 1.1 seconds: the town trembles, its walls give (the ruins), it slumps and settles.
// `height` is the picture's at scale 1.
std::shared_ptr<const mt::AnimClip> townFallClip(float height) {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Town_fall";
    clip->length = 1.1f;
    const float give = 0.4f;
    mt::AnimTrack x{"", mt::AnimProperty::PosX, {}}, rot{"", mt::AnimProperty::Rotation, {}};
    const float sway[] = {0, 0.03f, -0.045f, 0.055f, -0.065f, 0.075f, -0.08f, 0.06f, 0};
    for (int i = 0; i < 9; ++i) {
        float t = give * static_cast<float>(i) / 8;
        x.keys.push_back({t, sway[i]});
        rot.keys.push_back({t, sway[i] * 30});
    }
    // A squash about the foot of the picture: the walls come down, the ground stays.
    mt::AnimTrack sx{"", mt::AnimProperty::ScaleX, {}}, sy{"", mt::AnimProperty::ScaleY, {}};
    mt::AnimTrack y{"", mt::AnimProperty::PosY, {}};
    const std::pair<float, float> squash[] = {{0, 1},         {give, 1},     {0.52f, 0.76f},
                                              {0.68f, 1.05f}, {0.8f, 0.97f}, {0.9f, 1}};
    for (auto [t, k] : squash) {
        float h = kTownScale * k;
        // Squashed walls bulge out a little.
        sx.keys.push_back({t, kTownScale * (1 + (1 - k) * 0.45f)});
        sy.keys.push_back({t, h});
        float sink = t > give && t < 0.8f ? 0.06f : 0;
        y.keys.push_back({t, kTownImage.y - height * (kTownScale - h) / 2 - sink});
    }
    clip->tracks = {x, rot, sx, sy, y};
    clip->events.push_back(
        {give, [](mt::GameObject& o) { o.parent()->get<Town_effect>()->collapse(); }});
    // The ruins stand still from here: the player switches itself off.
    clip->events.push_back(
        {clip->length, [](mt::GameObject& o) { o.get<mt::Animator>()->enabled = false; }});
    return clip;
}

struct Puff {
    mt::Vec3 from, drift;
    float delay, size;
};

// Where the dust bursts out, on the town's object: along the foot of the walls and off the towers.
constexpr Puff kPuffs[] = {
    {{-1.0f, 0.65f, 0}, {-0.35f, 0.3f, 0}, 0, 0.8f},
    {{-0.5f, 0.6f, 0}, {-0.2f, 0.45f, 0}, 0.05f, 1},
    {{0, 0.55f, 0}, {0, 0.5f, 0}, 0.02f, 1.15f},
    {{0.5f, 0.6f, 0}, {0.2f, 0.45f, 0}, 0.06f, 1},
    {{1.0f, 0.65f, 0}, {0.35f, 0.3f, 0}, 0.01f, 0.8f},
    {{-0.9f, 1.5f, 0}, {-0.3f, 0.25f, 0}, 0.1f, 0.6f},
    {{0.9f, 1.5f, 0}, {0.3f, 0.25f, 0}, 0.12f, 0.6f},
};

std::shared_ptr<const mt::AnimClip> puffClip(const Puff& p) {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Town_dust";
    float start = p.delay, end = p.delay + 0.65f;
    clip->length = end;
    clip->tracks = {
        {"", mt::AnimProperty::PosX, {{start, p.from.x}, {end, p.from.x + p.drift.x}}},
        {"", mt::AnimProperty::PosY, {{start, p.from.y}, {end, p.from.y + p.drift.y}}},
        {"",
         mt::AnimProperty::Scale,
         {{start, 0.35f * p.size}, {start + 0.2f, 0.8f * p.size}, {end, 1.05f * p.size}}},
        {"",
         mt::AnimProperty::Alpha,
         {{start, 0}, {start + 0.06f, 0.95f}, {start + 0.3f, 0.85f}, {end, 0}}},
    };
    clip->events.push_back({end, [](mt::GameObject& o) { o.setActive(false); }});
    return clip;
}

// Where the fall's ring spreads from, on the town's object: the foot of the walls.
constexpr mt::Vec3 kShockAt{0, 0.6f, 0};

struct Stone {
    mt::Vec3 from, velocity;
    float spin, size;
};

// Stones thrown from the walls as they give, on the town's object: up and out, then down.
constexpr Stone kStones[] = {
    {{-0.8f, 1.0f, 0}, {-1.6f, 2.4f, 0}, 400, 1},
    {{-0.3f, 1.3f, 0}, {-0.7f, 3.0f, 0}, -300, 0.8f},
    {{0.2f, 1.2f, 0}, {0.5f, 3.2f, 0}, 350, 0.9f},
    {{0.7f, 1.0f, 0}, {1.5f, 2.6f, 0}, -420, 1},
    {{-1.0f, 0.7f, 0}, {-2.1f, 1.4f, 0}, -250, 0.7f},
    {{1.0f, 0.7f, 0}, {2.0f, 1.6f, 0}, 280, 0.75f},
};

// A stone's flight: 0.8 s under gravity, turning, faded at the end.
std::shared_ptr<const mt::AnimClip> stoneClip(const Stone& s) {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Town_debris";
    const float length = 0.8f, gravity = -7.5f;
    mt::AnimTrack x{"", mt::AnimProperty::PosX, {}}, y{"", mt::AnimProperty::PosY, {}};
    for (int i = 0; i <= 8; ++i) {
        float t = length * static_cast<float>(i) / 8;
        x.keys.push_back({t, s.from.x + s.velocity.x * t});
        y.keys.push_back({t, s.from.y + s.velocity.y * t + gravity * t * t / 2});
    }
    clip->tracks = {x,
                    y,
                    {"", mt::AnimProperty::Rotation, {{0, 0}, {length, s.spin}}},
                    {"", mt::AnimProperty::Scale, {{0, s.size}, {length, s.size}}},
                    {"", mt::AnimProperty::Alpha, {{0, 1}, {0.55f, 1}, {length, 0}}}};
    endsAt(*clip, length);
    return clip;
}

// The ring the fall throws out from the foot of the walls.
std::shared_ptr<const mt::AnimClip> shockClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Town_shock";
    clip->tracks = {{"", mt::AnimProperty::ScaleX, {{0, 0.4f}, {0.5f, 3.4f}}},
                    {"", mt::AnimProperty::ScaleY, {{0, 0.25f}, {0.5f, 1.6f}}},
                    {"", mt::AnimProperty::Alpha, {{0, 1}, {0.15f, 0.9f}, {0.5f, 0}}}};
    endsAt(*clip, 0.5f);
    return clip;
}

// The spark where a blow lands: a burst that flares and dies in a quarter of a second.
std::shared_ptr<const mt::AnimClip> sparkClip() {
    auto clip = std::make_shared<mt::AnimClip>();
    clip->name = "Hit_spark";
    clip->tracks = {
        {"", mt::AnimProperty::Scale, {{0, 0.25f}, {0.06f, 0.8f}, {0.26f, 0.95f}}},
        {"", mt::AnimProperty::Alpha, {{0, 1}, {0.1f, 1}, {0.26f, 0}}},
    };
    endsAt(*clip, 0.26f);
    return clip;
}

// The flash of every strike and the crumble of the fall, on the town and its picture.
Town_effect& buildTownEffect(mt::World& w, mt::GameObject& townObj, mt::GameObject& image) {
    auto& effect = townObj.add<Town_effect>();
    effect.Town_image = image.get<mt::Sprite>();
    effect.Fallen_image = w.pictures().get("town/town_fallen");
    auto& anim = image.add<mt::Animator>();
    anim.enabled = false;
    anim.addClip(townFallClip(effect.Town_image->size().y));
    effect.Fall_anim = &anim;
    effect.Sparks = &effectPool(w, "Hit_spark", "town/hit_spark", sparkClip(), kSparkOrder);
    for (const Puff& p : kPuffs) {
        mt::GameObject& puff =
            pictureObject(w, "Town_dust", "town/dust_puff", p.from, kBoard + 2, &townObj);
        puff.add<mt::Animator>().addClip(puffClip(p));
        puff.setActive(false);
        effect.Dust.push_back(&puff);
    }
    for (const Stone& st : kStones) {
        mt::GameObject& stone =
            pictureObject(w, "Town_debris", "town/debris", st.from, kBoard + 3, &townObj);
        stone.add<mt::Animator>().addClip(stoneClip(st));
        stone.setActive(false);
        effect.Dust.push_back(&stone);
    }
    mt::GameObject& shock =
        pictureObject(w, "Town_shock", "town/shockwave", kShockAt, kBoard + 2, &townObj);
    shock.add<mt::Animator>().addClip(shockClip());
    shock.setActive(false);
    effect.Dust.push_back(&shock);
    return effect;
}

// The health in points on the bar, light on dark so it reads over the fill and the empty slot.
void buildHPText(mt::GameObject& bar, mt::World& w, HP_control& hp, bool shown) {
    auto& text = label(w, "HP_text", "", {0.11f, -0.01f, 0}, 0.16f, kHud + 3, &bar);
    text.outline = 0.24f;
    hp.HP_text = &text;
    text.gameObject().setActive(shown);
}

} // namespace

std::string monsterPicture(int id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "monsters/monster_%02d", id);
    return buf;
}

tower_control& buildTown(mt::World& w, const StageRecord& stage) {
    // From under the board's top edge to under the town's hill, behind both.
    pictureObject(w, "road", "town/road", kRoad, kBoard - 1);
    mt::GameObject& townObj = w.create("town");
    townObj.localPosition = tower_control::kRestPosition;
    auto& town = townObj.add<tower_control>();
    town.MaxHP = stage.MaxHP;
    mt::GameObject& image =
        pictureObject(w, "town_image", "town/town", kTownImage, kBoard + 1, &townObj);
    image.localScale = {kTownScale, kTownScale, 1};
    town.Effect = &buildTownEffect(w, townObj, image);

    mt::GameObject& bar = pictureObject(w, "town_HP", "town/hp_frame", kBar, kHud);
    bar.localScale = {kBarScale, kBarScale, 1};
    auto& hp = bar.add<HP_control>();
    // The chunk a blow takes shows pale behind the fill until it drains.
    hp.HPchunk = pictureObject(w, "HPchunk", "town/hp_chunk", {0.1f, 0, 0}, kHud + 1, &bar)
                     .get<mt::Sprite>();
    hp.HPbar =
        pictureObject(w, "HPbar", "town/hp_fill", {0.1f, 0, 0}, kHud + 2, &bar).get<mt::Sprite>();
    town.town_HP = &hp;
    // The endless mode's town is not worn down by numbers: its health goes unwritten.
    buildHPText(bar, w, hp, stage.Screen != "Play_limit");

    mt::GameObject& disObj = w.create("DisATK");
    auto& dis = disObj.add<Dis_atk>();
    dis.TwonParent = &townObj;
    mt::GameObject& tmpl = w.create("Atk_txt", &townObj);
    auto& label = tmpl.add<mt::TextLabel>();
    label.fontSize = 0.62f;
    label.outline = 0.16f;
    label.outlineColor = {0.3f, 0.05f, 0.06f, 1};
    label.order = kNumberOrder;
    label.numeric = true;
    auto& number = tmpl.add<Town_dis_text>();
    number.text_create = &label;
    tmpl.setActive(false);
    dis.Atk_txt = &number;
    w.create("PoolDisAtk").add<PoolDisAtk>();
    town.DisATK = &dis;
    return town;
}

PoolMonster& buildMonsters(mt::World& w, std::array<mt::GameObject*, kMonsterKinds>& kinds) {
    auto& pool = w.create("Pool_Monster").add<PoolMonster>();
    for (int id = 0; id < kMonsterKinds; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "Enemy_array_%d", id);
        mt::GameObject& root = w.create(name);
        // A kind no tile sends leaves the board's top edge from the column of its tier.
        root.localPosition = {-1.65f + static_cast<float>(id % 4) * 1.1f, kRoadFoot.y, 0};
        auto& kind = root.add<Monster_attack>();
        kind.id = id;
        auto& march = root.add<Monster_march>();
        march.Start = root.localPosition;
        march.Foot = kRoadFoot;
        march.Gate = kGate;
        march.Arrival = strikeTime(gaitOf(id)) * kApproach;
        march.Spread = kRoadSpread;
        char pic[32];
        std::snprintf(pic, sizeof pic, "monsters/walk_%02d", id);
        mt::GameObject& body = pictureObject(w, "body", pic, {}, kMonsterOrder + id % 4, &root);
        body.add<Monster_plus>().MA = &kind;
        body.add<mt::Animator>().addClip(marchClip(id));
        root.setActive(false);
        kinds[id] = &root;
        pool.Monster_list.push_back(&kind);
    }
    return pool;
}

} // namespace game
