#include "platform/LogWindow.h"

#include "platform/Widgets.h"
#include "platform/World.h"

namespace mt {

LogWindow& LogWindow::create(World& world) {
    GameObject& root = world.create("LogWindow");
    root.survivesLoads = true;
    root.localPosition = {0, 2.6f, 0};
    auto& win = root.add<LogWindow>();
    GameObject& back = world.create("LogWindow_backdrop", &root);
    win.backdrop = &back.add<Sprite>();
    win.backdrop->setSize({13.4f, 4.8f});
    win.backdrop->color = {0.05f, 0.04f, 0.1f, 0.82f};
    win.backdrop->order = 10000;
    GameObject& text = world.create("LogWindow_text", &root);
    text.localPosition = {-6.5f, 0, 0};
    win.label = &text.add<TextLabel>();
    win.label->align = Align::Left;
    win.label->fontSize = 0.24f;
    win.label->bold = false;
    win.label->order = 10001;
    back.setActive(false);
    text.setActive(false);
    return win;
}

void LogWindow::update(float) {
    if (world().input().keyPressed(Key::LogWindow)) {
        shown_ = !shown_;
        backdrop->gameObject().setActive(shown_);
        label->gameObject().setActive(shown_);
    }
    if (shown_ && revision_ != world().log().revision()) refresh();
}

void LogWindow::refresh() {
    revision_ = world().log().revision();
    const auto& lines = world().log().lines();
    size_t from = lines.size() > kLines ? lines.size() - kLines : 0;
    std::string text;
    for (size_t i = from; i < lines.size(); ++i)
        text += lines[i] + "\n";
    label->setText(text);
}

} // namespace mt
