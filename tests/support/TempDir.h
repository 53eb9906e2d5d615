// A directory of its own for each test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace test {

class TempDir {
  public:
    // The template ends in the six X characters that mkdtemp requires, and it replaces them in the
    // string's own buffer, so the pattern has to be a writable local string.
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "monstile-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // With an error_code, a file system error is dropped here instead of thrown out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::filesystem::path> entries() const {
        return {std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()};
    }

  private:
    std::filesystem::path path_;
};

} // namespace test
