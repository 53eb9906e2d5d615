/*
 * Shows a page of the log in a text label over a backdrop. Each update handles the toggle key,
 * then turns wheel and page keys into a scroll offset, and rebuilds the text only when the
 * remembered revision differs from the log's. Setting that revision to ~0u is how the other steps
 * ask for a rebuild.
 */
#include "platform/LogWindow.h"

#include "platform/Widgets.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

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
    // Only the two children are hidden, matching `shown_` at its start; the root, which carries
    // this component, stays active.
    back.setActive(false);
    text.setActive(false);
    return win;
}

void LogWindow::update(float) {
    Input& in = world().input();
    if (in.keyPressed(Key::LogWindow)) {
        shown_ = !shown_;
        back_ = 0;
        revision_ = ~0u;
        backdrop->gameObject().setActive(shown_);
        label->gameObject().setActive(shown_);
    }
    // Hidden, it takes nothing from the game.
    if (!shown_) return;
    // While it is up, the wheel scrolls the log rather than what lies beneath.
    float wheel = in.takeWheel();
    // A page moves 13 of the 14 lines, so one line stays in view as a guide.
    if (in.keyPressed(Key::PageUp)) wheel += kLines - 1;
    if (in.keyPressed(Key::PageDown)) wheel -= kLines - 1;
    if (wheel != 0) scroll(wheel);
    if (revision_ != world().log().revision()) refresh();
}

void LogWindow::scroll(float lines) {
    size_t count = world().log().lines().size();
    // With 100 lines the limit is 86, which still fills the window with the oldest 14. A log that
    // fits the window cannot scroll.
    size_t most = count > kLines ? count - kLines : 0;
    // Signed, so that scrolling past the newest line goes below zero and is clamped, where an
    // unsigned value would wrap.
    long long to = static_cast<long long>(back_) + static_cast<long long>(std::lround(lines));
    back_ = static_cast<size_t>(std::clamp<long long>(to, 0, static_cast<long long>(most)));
    revision_ = ~0u;
}

void LogWindow::refresh() {
    revision_ = world().log().revision();
    const auto& lines = world().log().lines();
    // With 100 lines and 10 scrolled back, this shows indexes 76 to 89. The log may have shed
    // lines since the last scroll, so the subtraction is guarded against wrapping.
    size_t end = lines.size() > back_ ? lines.size() - back_ : 0;
    size_t from = end > kLines ? end - kLines : 0;
    std::string text;
    for (size_t i = from; i < end; ++i)
        text += lines[i] + "\n";
    if (back_ > 0) text += "… " + std::to_string(back_) + " newer lines below (PageDown)";
    label->setText(text);
}

} // namespace mt
