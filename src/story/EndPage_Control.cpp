/*
 * Turns three stored ending values into what the endings page and its trophy show. A value of 1
 * counts as earned but not yet played, and only a value above 1 opens a slot. One refresh hides
 * the marks, reads the keys, fills the slots and sets the trophy last, since the trophy depends on
 * the values just read. Game_End_Control calls refresh again once its queue has run dry.
 */
#include "story/EndPage_Control.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

namespace {

// A played ending: its slot shows its picture and its mark, and its button opens.
void markPlayed(mt::Sprite* image, const mt::Picture* picture, mt::GameObject* comp,
                mt::Button* button) {
    if (image) image->setPicture(picture);
    mt::setShown(comp, true);
    if (button) button->setInteractable(true);
}

} // namespace

void EndPage_Control::awake() {
    refresh();
    enabled = false;
}

void EndPage_Control::refresh() {
    Close_Comp();
    mt::Store& store = world().store();
    EndA_temp = store.getInt("Game_FinlEnd_A");
    EndB_temp = store.getInt("Game_FinlEnd_B");
    EndC_temp = store.getInt("Game_FinlEnd_C");
    EndA_Init();
    EndB_Init();
    EndC_Init();
    Trophy_btn();
}

void EndPage_Control::Close_Comp() {
    for (mt::GameObject* c : {Comp_a, Comp_b, Comp_c})
        mt::setShown(c, false);
}

// The A and B slots take each other's pictures, as the page has always shown them.
void EndPage_Control::EndA_Init() {
    if (EndA_temp > 1) markPlayed(End_a_Image, End_b_pic, Comp_a, End_a_btn);
}

void EndPage_Control::EndB_Init() {
    if (EndB_temp > 1) markPlayed(End_b_Image, End_a_pic, Comp_b, End_b_btn);
}

void EndPage_Control::EndC_Init() {
    if (EndC_temp > 1) markPlayed(End_c_Image, End_c_pic, Comp_c, End_c_btn);
}

void EndPage_Control::Trophy_btn() {
    // A single played ending is enough. An ending still at 1 leaves the trophy shut until its
    // sequence has started and refresh runs again.
    if (EndA_temp > 1 || EndB_temp > 1 || EndC_temp > 1) {
        if (Trophy_button) Trophy_button->setInteractable(true);
        Trophy_trip();
        return;
    }
    if (Trophy_button) Trophy_button->setInteractable(false);
    if (Trophy_Image) Trophy_Image->setPicture(Trophy1);
}

void EndPage_Control::Trophy_trip() {
    if (Trophy_Image)
        Trophy_Image->setPicture(world().store().getInt("End_Trip") >= 1 ? Trophy2 : Trophy1);
}

void EndPage_Control::EndPageOpen() {
    // Cleared before the picture is chosen, so Trophy_trip reads 0 and falls back to Trophy1.
    world().store().setInt("End_Trip", 0);
    Trophy_trip();
}

} // namespace game
