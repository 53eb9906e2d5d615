/*
 * Finds a font file for a pattern, asking a small memo file first and fontconfig only when that
 * fails. A memo entry counts only while the font file's size and modification time match those
 * noted when it was stored, so a replaced or removed font leads to a new question. The answer then
 * takes the place of the old entry. In the browser there is neither memo nor fontconfig, just a
 * choice between two packed files.
 */
#include "platform/sdl/FontFinder.h"

#include "platform/ReplaceFile.h"
#include "platform/sdl/PictureCache.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace mt {

namespace fs = std::filesystem;

namespace {

// A memo line: pattern, file, index, size, modification time (ns), tab apart.
struct Line {
    std::string pattern;
    FoundFont font;
    long long size = 0, mtime = 0;
};

// False for a missing file or anything but a regular one, leaving the outputs untouched. The time
// is joined into one number: 2 s and 5 ns become 2000000005.
bool stamp(const std::string& file, long long& size, long long& mtime) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<long long>(st.st_size);
    mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// A line that doesn't parse is skipped by itself and the others still count; a memo that can't be
// opened gives an empty list.
std::vector<Line> readMemo(const std::string& memo) {
    std::vector<Line> lines;
    std::ifstream in(memo);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        Line l;
        std::string index, size, mtime;
        if (!std::getline(fields, l.pattern, '\t') || !std::getline(fields, l.font.file, '\t') ||
            !std::getline(fields, index, '\t') || !std::getline(fields, size, '\t') ||
            !std::getline(fields, mtime) || l.font.file.empty() || l.font.file[0] != '/')
            continue;
        try {
            size_t used = 0;
            l.font.index = std::stoi(index, &used);
            // stoi stops quietly at the first odd character: "12x" yields 12 with 2 of 3
            // characters used, so the length check turns it down.
            if (used != index.size() || l.font.index < 0) continue;
            l.size = std::stoll(size, &used);
            if (used != size.size()) continue;
            l.mtime = std::stoll(mtime, &used);
            if (used != mtime.size()) continue;
        } catch (const std::exception&) {
            continue;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

#ifndef __EMSCRIPTEN__
std::optional<FoundFont> askFontconfig(const std::string& pattern) {
    FcInit();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return std::nullopt;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::optional<FoundFont> found;
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    // fontconfig answers with its nearest font even when nothing fits, so the family name must
    // show that this is a CJK face.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)).find("CJK") != std::string::npos) {
        // The path belongs to `match` and is copied before that is destroyed. The index stays 0 if
        // the pattern carries none.
        found = FoundFont{reinterpret_cast<char*>(path), 0};
        FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return found;
}
#endif

} // namespace

std::optional<FoundFont> recallFont(const std::string& memo, const std::string& pattern) {
    if (memo.empty()) return std::nullopt;
    for (const Line& l : readMemo(memo)) {
        long long size = 0, mtime = 0;
        if (l.pattern == pattern && stamp(l.font.file, size, mtime) && size == l.size &&
            mtime == l.mtime)
            return l.font;
    }
    return std::nullopt;
}

void rememberFont(const std::string& memo, const std::string& pattern, const FoundFont& found) {
    long long size = 0, mtime = 0;
    // A font that can't be stamped is not stored, as recallFont could never confirm it.
    if (memo.empty() || !stamp(found.file, size, mtime)) return;
    std::vector<Line> lines = readMemo(memo);
    // One line per pattern: recallFont would otherwise meet the outdated one first.
    std::erase_if(lines, [&](const Line& l) { return l.pattern == pattern; });
    lines.push_back({pattern, found, size, mtime});
    std::error_code ec;
    fs::create_directories(fs::path(memo).parent_path(), ec);
    replaceFile(memo, [&](std::ostream& out) {
        for (const Line& l : lines)
            out << l.pattern << '\t' << l.font.file << '\t' << l.font.index << '\t' << l.size
                << '\t' << l.mtime << '\n';
    });
}

std::string defaultFontMemo() {
    const std::string pictures = PictureCache::defaultDir();
    // A sibling of the picture folder: ".../monstile/pictures" leads to ".../monstile/fonts".
    return pictures.empty() ? "" : (fs::path(pictures).parent_path() / "fonts").string();
}

#ifdef __EMSCRIPTEN__
// The browser build packs its own two faces, cut to the characters the game's texts use.
std::optional<FoundFont> findFont(const std::string& pattern, const std::string&) {
    FoundFont f{pattern.find(" SC") != std::string::npos ? MONSTILE_WEB_FONT_SC : MONSTILE_WEB_FONT,
                0};
    if (!fs::exists(f.file)) return std::nullopt;
    return f;
}
#else
std::optional<FoundFont> findFont(const std::string& pattern, const std::string& memo) {
    if (auto known = recallFont(memo, pattern)) return known;
    auto found = askFontconfig(pattern);
    // A failed search is not remembered, so the next start asks again.
    if (found) rememberFont(memo, pattern, *found);
    return found;
}
#endif

} // namespace mt
