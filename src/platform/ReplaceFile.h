// Writing a file whole or not at all.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace mt {

// Writes `path` through `write`, aside first and then renamed into place, so a reader never
// meets half a file. False, with the old file (if any) untouched, when writing failed.
bool replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write);

} // namespace mt
