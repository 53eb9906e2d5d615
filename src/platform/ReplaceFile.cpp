/*
 * Streams the content into a temporary file and renames that over the target, removing the
 * temporary when the stream or the rename fails.
 */
#include "platform/ReplaceFile.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace mt {

bool replaceFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    namespace fs = std::filesystem;
    // Beside the target, so the rename stays within one directory.
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        write(out);
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

} // namespace mt
