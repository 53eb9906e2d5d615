// Where a program keeps its files for this user, as the XDG base directories say.
#pragma once

#include <string>

namespace mt {

// $xdgVariable if set, else $HOME/underHome; "" when neither is known.
std::string userDir(const char* xdgVariable, const char* underHome);

} // namespace mt
