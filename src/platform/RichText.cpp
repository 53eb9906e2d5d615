/*
 * Turns label markup into styled runs, and measures, cuts or strips the same markup. Parsing,
 * counting and cutting all let applyTag decide what is a tag, so they agree on which characters
 * are visible. Each walk starts from a stack holding one default style; an opening tag pushes a
 * changed copy of the top, and a closing tag pops it.
 */
#include "platform/RichText.h"

#include <cctype>
#include <cstdlib>

namespace mt {

namespace {

struct Style {
    bool bold = false, italic = false;
    std::optional<Color> color;
    std::optional<float> size;
};

std::optional<Color> parseColor(const std::string& v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return std::nullopt;
    auto byte = [&](size_t at) {
        return std::strtol(v.substr(at, 2).c_str(), nullptr, 16) / 255.0f;
    };
    // "#ff8000" gives 1, 128/255 (about 0.5), 0 and an alpha of 1.
    return Color{byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f};
}

// Applies a tag to the style stack; false if it is not a tag of the subset.
bool applyTag(const std::string& tag, std::vector<Style>& stack) {
    Style top = stack.back();
    if (tag == "b" || tag == "i") {
        (tag == "b" ? top.bold : top.italic) = true;
        stack.push_back(top);
        return true;
    }
    if (tag.rfind("color=", 0) == 0) {
        auto c = parseColor(tag.substr(6));
        if (!c) return false;
        top.color = c;
        stack.push_back(top);
        return true;
    }
    if (tag.rfind("size=", 0) == 0) {
        char* end = nullptr;
        float n = std::strtof(tag.c_str() + 5, &end);
        // The number must fill the rest of the tag: "12" passes, "12px" and "0" do not.
        if (end == tag.c_str() + 5 || *end || n <= 0) return false;
        top.size = n;
        stack.push_back(top);
        return true;
    }
    if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
        // A closing tag pops the newest style whatever its name: in "<b><i>x</b>y" the y stays
        // bold. The default style is never popped, since back() needs an entry.
        if (stack.size() > 1) stack.pop_back();
        return true;
    }
    return false;
}

} // namespace

std::vector<TextRun> parseRichText(const std::string& text) {
    std::vector<TextRun> runs;
    std::vector<Style> stack(1);
    std::string current;
    auto flush = [&](bool lineBreak) {
        // An empty run is still kept for a line break, so blank lines survive.
        if (current.empty() && !lineBreak) return;
        const Style& s = stack.back();
        runs.push_back({current, s.bold, s.italic, s.color, s.size, lineBreak});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\n') {
            flush(true);
            continue;
        }
        if (ch == '<') {
            auto close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                std::vector<Style> trial = stack;
                if (applyTag(tag, trial)) {
                    // The text so far belongs to the old style, so it goes out before the trial
                    // stack takes over.
                    flush(false);
                    stack = std::move(trial);
                    i = close;
                    continue;
                }
            }
        }
        current += ch;
    }
    flush(false);
    return runs;
}

namespace {

// The length of the tag of the subset starting at `at`, or 0 when no such tag starts there.
size_t tagLength(const std::string& text, size_t at, std::vector<Style>& stack) {
    if (text[at] != '<') return 0;
    auto close = text.find('>', at);
    if (close == std::string::npos) return 0;
    std::vector<Style> trial = stack;
    if (!applyTag(text.substr(at + 1, close - at - 1), trial)) return 0;
    stack = std::move(trial);
    return close - at + 1;
}

bool startsCharacter(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; a two-byte character thus counts once, at
    // its first byte.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

} // namespace

size_t richTextLength(const std::string& text) {
    std::vector<Style> stack(1);
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (size_t tag = tagLength(text, i, stack)) {
            i += tag - 1;
            continue;
        }
        if (startsCharacter(text[i])) ++n;
    }
    return n;
}

std::string richTextPrefix(const std::string& text, size_t shown) {
    std::vector<Style> stack(1);
    size_t n = 0, i = 0;
    for (; i < text.size(); ++i) {
        if (size_t tag = tagLength(text, i, stack)) {
            i += tag - 1;
            continue;
        }
        // Stops at the start of the first character not shown, so the last one keeps all its bytes
        // and tags right after it stay: "a<b>b" with 1 shown gives "a<b>".
        if (startsCharacter(text[i]) && n++ == shown) break;
    }
    return text.substr(0, i);
}

std::string stripRichText(const std::string& text) {
    std::string out;
    for (auto& r : parseRichText(text)) {
        out += r.text;
        if (r.lineBreak) out += '\n';
    }
    return out;
}

} // namespace mt
