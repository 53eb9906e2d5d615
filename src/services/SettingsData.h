// The game's settings that are data rather than code (assets/data/settings.json), and their
// reader.
#pragma once

#include <string>

namespace game {

struct SettingsData {
    // The maker's web page: an http(s) address, or a page the game carries, named from the
    // assets folder ("site/index.html"). Empty: the game shows no button for it.
    std::string maker_page;
    // What the maker's buttons hand the browser: the address, or the carried page's own
    // address (a file:// address here, the page's place beside the game in the browser build).
    std::string address;
    // The page is the game's own, which opens at the section of the player's language.
    bool carried = false;
};

// Reads and checks the settings; throws mt::DataError naming the file, the position and what
// is wrong. A page the game carries must be a file under `assetRoot`, named without "..".
SettingsData loadSettings(const std::string& path, const std::string& assetRoot);

} // namespace game
