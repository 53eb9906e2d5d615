/*
 * Builds a hidden warning panel and shows it for a few seconds when the store reports a failed
 * save. create() sets everything up and registers the callback; a failure then leads to show(),
 * which starts the task that hides the panel again.
 */
#include "services/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace game {

SaveNotice& SaveNotice::create(mt::World& world) {
    mt::GameObject& root = world.create("SaveNotice");
    root.survivesLoads = true;
    auto& notice = root.add<SaveNotice>();
    notice.enabled = false;
    mt::GameObject& panel = world.create("SaveNotice_panel", &root);
    panel.localPosition = {0, 3.6f, 0};
    auto& back = panel.add<mt::Sprite>();
    back.setSize({8.6f, 1.15f});
    back.color = {0.45f, 0.1f, 0.12f, 0.92f};
    back.order = 9500;
    mt::GameObject& words = world.create("SaveNotice_text", &panel);
    auto& label = words.add<mt::TextLabel>();
    // These words are set directly and not through UILanguage, so choosing another language does
    // not change them.
    label.setText("無法儲存進度\n這次遊玩的進度只會保留到關閉遊戲為止");
    label.fontSize = 0.3f;
    label.outline = 0.12f;
    label.order = 9501;
    panel.setActive(false);
    notice.panel = &panel;
    notice.text = &label;
    mt::World* w = &world;
    // Registered after `panel` is set, because show() uses it. The callback looks the notice up
    // each time instead of holding a reference, so it does nothing if the notice is gone.
    world.store().onFailure([w] {
        if (auto* n = w->findObjectOfType<SaveNotice>()) n->show();
    });
    return notice;
}

void SaveNotice::show() {
    mt::setShown(panel, true);
    world().log().write("told the player: progress cannot be saved");
    startTask(hideLater());
}

mt::Task SaveNotice::hideLater() {
    // The task is suspended here, so show() returns at once and the game goes on while the panel
    // is up.
    co_await wait(kSeconds);
    mt::setShown(panel, false);
}

} // namespace game
