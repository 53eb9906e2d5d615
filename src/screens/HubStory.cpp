// The story's share of the hub: the endings' closing pictures, the endings page behind the
// trophy, and the gallery of story pictures.
#include "items/Item_banner.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "screens/Common.h"
#include "screens/HubParts.h"
#include "services/AudioControl.h"
#include "story/AtlesControl.h"
#include "story/EndPage_Control.h"
#include "story/Game_End_Control.h"

namespace game::hub {

namespace {

using namespace layout;

constexpr mt::Color kInk = layout::kPanelInk;
// The rising pictures start one screen below their resting place.
constexpr float kBelow = -10.5f;
// The dark of a closing scene, around the pictures on a window of another shape.
constexpr mt::Color kCurtain{0.05f, 0.03f, 0.1f, 1};

// The caller's `y` is where the picture starts: kBelow for one that rises into view, 0 for one
// that appears in place. It is left hidden for Game_End_Control to show.
mt::GameObject& closingPicture(mt::World& w, const std::string& name, const std::string& art,
                               float y, int order, const std::string& captionId) {
    mt::GameObject& obj = pictureObject(w, name, art, {0, y, 0}, order);
    // Taps on the picture must not reach the hub's buttons beneath it.
    obj.get<mt::Sprite>()->blocksPointer = true;
    // Whole on any window, its caption too; upright it fits the width.
    fitInView(w, obj);
    // At the top: it is the first part of the picture to rise into view.
    if (!captionId.empty()) {
        // A child of the picture, so it travels with it. It takes the next draw order up, which a
        // picture laid over this one has to clear.
        auto& line = words(w, name + "_caption", captionId, {0, 4.0f, 0}, 0.46f, order + 1, &obj);
        line.outline = 0.16f;
    }
    obj.setActive(false);
    return obj;
}

// `id` is a single small letter from which the object names, the controller's fields and the
// replay letter are all derived; `title` is a text id.
struct Slot {
    const char* id;
    const char* title;
    float x;
};

const Slot kSlots[] = {
    {"a", "ending_a_title", -3.7f},
    {"b", "ending_b_title", 0},
    {"c", "ending_c_title", 3.7f},
};

// One ending's slot on the page: its picture (a locked one until played), name, seal, button.
void buildSlot(mt::World& w, mt::GameObject& page, const Slot& s, EndPage_Control& ctl,
               Game_End_Control& endings, Item_banner& notice, int o) {
    const std::string n = std::string("End_") + s.id;
    mt::GameObject& slot = pictureObject(w, n + "_slot", "ending/slot", {s.x, -0.1f, 0}, o, &page);
    mt::GameObject& image =
        pictureObject(w, n + "_Image", "ending/locked", {0, 0.9f, 0}, o + 1, &slot);
    auto& name = words(w, n + "_name", s.title, {0, -0.85f, 0}, 0.26f, o + 2, &slot);
    name.color = kInk;
    mt::GameObject& comp =
        pictureObject(w, "Comp_" + std::string(s.id), "ending/comp", {0, -1.63f, 0}, o + 3, &slot);
    comp.localScale = {0.7f, 0.7f, 1};
    // replay takes a capital letter: 'b' - 'a' is 1, and 'A' + 1 is 'B'.
    char which = static_cast<char>(s.id[0] - 'a' + 'A');
    auto& replay = button(
        w, n + "_btn", "ui/button", "ending_replay", {0, -2.7f, 0}, o + 2,
        [&endings, which] { endings.replay(which); }, &slot);
    replay.gameObject().localScale = {kWideButton, kWideButton, 1};
    // Starts locked. The controller receives the button below, and until it is unlocked a press
    // goes to onRefused, which says why nothing plays.
    replay.setInteractable(false);
    replay.onRefused.push_back([&w, &notice] {
        playSE(w, "beep-23", 0.3f);
        notice.show("ending_not_reached");
    });

    auto* sprite = image.get<mt::Sprite>();
    mt::Button* btn = replay.gameObject().get<mt::Button>();
    // The last branch takes every letter other than a and b, so a further ending would need a
    // branch and fields of its own, or it would overwrite those of C.
    if (s.id[0] == 'a') {
        ctl.End_a_Image = sprite, ctl.End_a_btn = btn, ctl.Comp_a = &comp;
    } else if (s.id[0] == 'b') {
        ctl.End_b_Image = sprite, ctl.End_b_btn = btn, ctl.Comp_b = &comp;
    } else {
        ctl.End_c_Image = sprite, ctl.End_c_btn = btn, ctl.Comp_c = &comp;
    }
}

} // namespace

// Everything is made hidden and handed to the controller, which plays it. A and B are one picture
// each, while C is three layers.
Game_End_Control& buildClosingSequences(mt::World& w) {
    auto& end = w.create("Game_End_Control").add<Game_End_Control>();
    // Over the whole hub, behind the pictures: no map shows around them or through them.
    mt::Sprite& cover = screenFill(w, "End_cover", kCurtain, kEnding - 1);
    // Taps beside the pictures are caught here, as those on the pictures are by the pictures
    // themselves.
    cover.blocksPointer = true;
    cover.gameObject().setActive(false);
    end.cover = &cover;
    end.End_a = &closingPicture(w, "End_a", "ending/end_a", kBelow, kEnding, "ending_a_caption");
    end.End_b = &closingPicture(w, "End_b", "ending/end_b", kBelow, kEnding, "ending_b_caption");
    // The layers of C stand two orders apart, at kEnding, + 2 and + 4, so each covers the one
    // before. Only the last has a caption, drawn at + 5.
    end.End_c1 = &closingPicture(w, "End_c1", "ending/end_c1", 0, kEnding, "");
    end.End_c2 = &closingPicture(w, "End_c2", "ending/end_c2", 0, kEnding + 2, "");
    end.End_c3 =
        &closingPicture(w, "End_c3", "ending/end_c3", kBelow, kEnding + 4, "ending_c_caption");
    return end;
}

// The closing sequences must be built first: the replay buttons call them, and they keep a pointer
// to this page's controller.
mt::GameObject& buildEndingsPage(mt::World& w, Game_End_Control& endings, Item_banner& notice) {
    const int o = kPanel + 20;
    mt::GameObject& page =
        panel(w, "Ending_page", "ending/page", "endings_title", {0, 3.35f, 0}, o);
    auto& hint = words(w, "Ending_page_hint", "endings_hint", {0, 2.55f, 0}, 0.28f, o + 3, &page);
    hint.color = kInk;

    mt::GameObject& trophy =
        pictureObject(w, "Trophy_button", "ending/trophy", {-2.75f, 4.3f, 0}, kHud);
    trophy.localScale = {0.72f, 0.72f, 1};
    // The controller is on the trophy and not on the page, because the page starts hidden while
    // the trophy stays in the top bar.
    auto& ctl = trophy.add<EndPage_Control>();
    auto& press = trophy.add<mt::Button>();
    // This button is added bare to a picture, so its press area is taken from the picture's size.
    press.size = trophy.get<mt::Sprite>()->size();
    mt::GameObject* pagePtr = &page;
    // The page is shown first, so EndPageOpen works on objects that are already active.
    press.bind([pagePtr, &ctl] {
        pagePtr->setActive(true);
        ctl.EndPageOpen();
    });
    press.onRefused.push_back([&w, &notice] {
        playSE(w, "beep-23", 0.3f);
        notice.show("trophy_no_ending");
    });
    ctl.Trophy_button = &press;
    ctl.Trophy_Image = trophy.get<mt::Sprite>();
    ctl.Trophy1 = w.pictures().get("ending/trophy");
    ctl.Trophy2 = w.pictures().get("ending/trophy_new");
    // The page crosses A and B (each slot shows the other one's field), so each field holds
    // the other ending's art and every slot shows its own ending.
    ctl.End_a_pic = w.pictures().get("ending/end_b_pic");
    ctl.End_b_pic = w.pictures().get("ending/end_a_pic");
    ctl.End_c_pic = w.pictures().get("ending/end_c_pic");
    endings.page = &ctl;
    // Comes last because each slot fills in its own fields of the controller made above.
    for (const Slot& s : kSlots)
        buildSlot(w, page, s, ctl, endings, notice, o + 2);
    return page;
}

// Two numberings run side by side: object names and store keys count from 0, the art from 1.
// Picture 0 is thus "Story_Altes0" in the store and "story/1" on screen.
mt::GameObject& buildGallery(mt::World& w, int pictures) {
    const int o = kPanel + 30;
    mt::GameObject& gallery =
        panel(w, "Gallery_panel", "hub/panel_big", "hub_gallery", {0, 3.55f, 0}, o);
    auto& hint = words(w, "Gallery_hint", "gallery_hint", {0, 2.85f, 0}, 0.26f, o + 3, &gallery);
    hint.color = kInk;
    auto& atlas = gallery.add<AtlesControl>();

    constexpr int kColumns = 7;
    constexpr float kPitchX = 1.5f, kPitchY = 1.3f, kThumb = 0.14f, kSlot = 0.7f;
    int seen = 0;
    for (int i = 0; i < pictures; ++i) {
        // Columns are centred on 0 and rows go down from 1.6. Picture 9 is in column 2 of row 1: x
        // = (2 - 3) * 1.5 = -1.5 and y = 1.6 - 1.3 = 0.3.
        float x = (i % kColumns - (kColumns - 1) / 2.0f) * kPitchX;
        float y = 1.6f - static_cast<float>(i / kColumns) * kPitchY;
        // The comparison adds 1 or 0, and only a stored value of exactly 1 counts as seen. The sum
        // is taken once, while the hub is built.
        seen += w.store().getInt("Story_Altes" + std::to_string(i)) == 1;
        const std::string n = std::to_string(i);
        // The locked art lies one order below the thumbnail at the same spot, so it is what
        // remains in view where the thumbnail is hidden.
        auto& locked = pictureObject(w, "Gallery_slot_" + n, "gallery/slot_locked", {x, y, 0},
                                     o + 2, &gallery);
        locked.localScale = {kSlot, kSlot, 1};
        const std::string name = std::to_string(i + 1);
        auto& thumb = button(
            w, "StoryImage_" + n, "story/" + name, "", {x, y, 0}, o + 3,
            [&atlas, name] { atlas.atlas_image(name); }, &gallery);
        thumb.gameObject().localScale = {kThumb, kThumb, 1};
        // The frame is a child of the thumbnail and inherits its scale of 0.14. Scaling it by 0.7
        // / 0.14 = 5 cancels that, so it comes out at 0.7 like the locked slot.
        pictureObject(w, "StoryImage_frame_" + n, "gallery/slot_frame", {}, o + 4,
                      &thumb.gameObject())
            .localScale = {kSlot / kThumb, kSlot / kThumb, 1};
        // The position in this list is the picture's index, the same number as in its store key,
        // so the order of adding must not change.
        atlas.StoryImage_List.push_back(&thumb.gameObject());
    }

    auto& count = words(w, "Gallery_count", "gallery_count", {0, -3.55f, 0}, 0.3f, o + 3, &gallery,
                        {seen, pictures});
    count.color = kInk;

    // The enlarged view is a child of the gallery with a veil of its own. It starts at o + 10,
    // above the thumbnails and their frames, which end at o + 4.
    mt::GameObject& pic = w.create("pic", &gallery);
    dimmer(pic, o + 10, 0.8f);
    mt::GameObject& big = w.create("APi_pic", &pic);
    big.localPosition = {0, 0.3f, 0};
    // "story/1" only gives the sprite a picture to start with; the thumbnail pressed passes its
    // own name to atlas_image.
    atlas.APi_pic = &picture(w, big, "story/1", o + 11);
    pictureObject(w, "APi_pic_frame", "storyui/frame", {}, o + 12, &big);
    auto& close = button(
        w, "pic_close", "ui/button_red", "close", {0, -3.0f, 0}, o + 12,
        [&atlas] { atlas.close_pic(); }, &pic);
    close.gameObject().localScale = {0.8f, 0.8f, 1};
    auto& esc = pic.add<mt::EscapeAction>();
    // Higher than the gallery's own Escape order, o, to match the view lying over it: Escape is
    // meant for the enlarged picture first.
    esc.order = o + 10;
    esc.act = [&atlas] { atlas.close_pic(); };
    pic.setActive(false);
    atlas.pic = &pic;
    return gallery;
}

} // namespace game::hub
