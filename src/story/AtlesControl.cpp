#include "story/AtlesControl.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AudioControl.h"

namespace game {

// At the gallery's first showing, before it is drawn.
void AtlesControl::awake() {
    unlock_atlas();
    // Everything else happens on presses.
    enabled = false;
}

void AtlesControl::unlock_atlas() {
    mt::Store& store = world().store();
    for (size_t i = 0; i < StoryImage_List.size(); ++i)
        mt::setShown(StoryImage_List[i], store.getInt("Story_Altes" + std::to_string(i)) == 1);
}

void AtlesControl::atlas_image(const std::string& _name) {
    playSE(world(), "button-3");
    if (APi_pic) APi_pic->setPicture(world().pictures().get("story/" + _name));
    mt::setShown(pic, true);
    world().log().write("pic_" + _name);
}

void AtlesControl::close_pic() {
    mt::setShown(pic, false);
}

} // namespace game
