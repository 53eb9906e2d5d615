#include "services/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LanguageManager.h"

namespace game {

SaveNotice& SaveNotice::create(mt::World& world) {
    mt::GameObject& root = world.create("SaveNotice");
    root.survivesLoads = true;
    auto& notice = root.add<SaveNotice>();
    notice.enabled = false;
    mt::GameObject& panel = world.create("SaveNotice_panel", &root);
    panel.localPosition = {0, 3.6f, 0};
    auto& back = panel.add<mt::Sprite>();
    back.setSize({8.6f, 1.6f});
    back.color = {0.45f, 0.1f, 0.12f, 0.92f};
    back.order = 9500;
    mt::GameObject& words = world.create("SaveNotice_text", &panel);
    auto& label = words.add<mt::TextLabel>();
    label.fontSize = 0.3f;
    // Within an upright phone's width too.
    label.wrapWidth = 6.0f;
    label.outline = 0.12f;
    label.order = 9501;
    panel.setActive(false);
    notice.panel = &panel;
    notice.text = &label;
    mt::World* w = &world;
    world.store().onFailure([w] {
        // Still saving: the file was written anew rather than given up.
        if (auto* n = w->findObjectOfType<SaveNotice>()) n->show(w->store().saving());
    });
    return notice;
}

void SaveNotice::show(bool rewritten) {
    words_ = rewritten ? "save_rewritten" : "save_failed";
    // The screen's language manager has the words; before the first screen stands there is
    // none yet, and the words wait for it.
    enabled = !sayWords();
    mt::setShown(panel, true);
    world().log().write(rewritten ? "told the player: the save was written anew"
                                  : "told the player: progress cannot be saved");
    startTask(hideLater(++shown_));
}

bool SaveNotice::sayWords() {
    auto* manager = world().findObjectOfType<LanguageManager>();
    if (!manager) return false;
    text->setText(manager->TextOf(words_));
    return true;
}

void SaveNotice::update(float) {
    if (sayWords()) enabled = false;
}

mt::Task SaveNotice::hideLater(int showing) {
    co_await wait(kSeconds);
    // A later notice keeps its own few seconds.
    if (showing == shown_) mt::setShown(panel, false);
}

} // namespace game
