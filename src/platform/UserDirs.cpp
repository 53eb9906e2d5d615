/*
 * Picks a per-user directory from the environment; a variable set to an empty string counts as
 * unset.
 */
#include "platform/UserDirs.h"

#include <cstdlib>
#include <filesystem>

namespace mt {

std::string userDir(const char* xdgVariable, const char* underHome) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / underHome).string();
    return "";
}

} // namespace mt
