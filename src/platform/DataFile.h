// Data assets in JSON: a malformed file stops start-up with the file and position named.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace mt {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses a data file's text (readDataText, below); throws DataError "FILE:LINE:COLUMN: message"
// when it is not valid JSON, holds a number beyond a double or gives one member twice in an
// object.
nlohmann::json parseDataText(const std::string& path, const std::string& text);

// Where byte `byte` of `text` stands, as "LINE:COLUMN" counted from 1 (a column is a byte).
std::string textPosition(const std::string& text, size_t byte);

// What an exception of the JSON library says, without its code.
std::string libraryMessage(const nlohmann::json::exception& e);

// Runs `read`, turning an exception of the JSON library into a DataError about the file.
template <class Read> auto guardData(const std::string& path, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path + ": " + libraryMessage(e));
    }
}

// A problem in the content of a record: "FILE: record N (what): message".
[[noreturn]] void dataFault(const std::string& path, size_t record, const std::string& what,
                            const std::string& message);

// The values a number field takes: `lo` to `hi`, or above `lo` (`lo` itself not) when
// `aboveLo` is set, for a field that must be positive.
template <class T> struct Range {
    T lo, hi;
    bool aboveLo = false;
};
constexpr Range<int32_t> kAnyInt32{INT32_MIN, INT32_MAX};

// Whether the art folder holds the picture `name` ("hub/cloud_a"), as mt::artHasPicture says.
using PictureExists = std::function<bool(const std::string& name)>;
// The longest picture name a data file may give: far above any shipped one, far below what a
// file system refuses.
constexpr size_t kMaxPictureName = 200;

// Reads the members of one record, failing with the file, the record and what is wrong.
struct RecordReader {
    std::string path;
    size_t index = 0;
    std::string what = "?";
    // "LINE:COLUMN" of the record in the file, when known.
    std::string at;

    [[noreturn]] void fail(const std::string& message) const;
    const nlohmann::json& member(const nlohmann::json& obj, const char* name, bool required) const;
    // A whole number (written with or without a fraction of zero) that an int32 holds, within
    // `range`.
    int32_t integer(const nlohmann::json& obj, const char* name, Range<int32_t> range,
                    bool required = true, int32_t fallback = 0) const;
    // A number that a float holds, within `range` as the float it becomes: one that rounds to 0
    // or to infinity in a float is judged as that.
    float number(const nlohmann::json& obj, const char* name, Range<float> range,
                 bool required = true, float fallback = 0) const;
    bool boolean(const nlohmann::json& obj, const char* name, bool fallback) const;
    std::string text(const nlohmann::json& obj, const char* name, bool required) const;
    // A required text naming a picture of the art's `folder` ("story/"; "" for the art itself):
    // a relative name of at most kMaxPictureName characters that stays inside the folder (no
    // "..", no "/" first, no scheme) and names a picture that `exists`.
    std::string picture(const nlohmann::json& obj, const char* name, const PictureExists& exists,
                        const std::string& folder = "") const;
    void checkMembers(const nlohmann::json& obj, std::initializer_list<const char*> known) const;
    // Runs `read`, turning an exception of the JSON library into a fault of this record.
    template <class Read> auto guard(Read&& read) const -> decltype(read()) {
        try {
            return read();
        } catch (const nlohmann::json::exception& e) {
            fail(libraryMessage(e));
        }
    }
};

// The most a data file may hold: far above the largest shipped one (the language table, some
// 24 KB), far below what would strain a phone's memory.
constexpr size_t kMaxDataFileBytes = 4u << 20;

// The file's text, for the positions below. Throws DataError naming the file when it cannot be
// read, is no regular file (a directory, a pipe, a device) or holds more than kMaxDataFileBytes.
std::string readDataText(const std::string& path);
// Where every record of the list under the top-level member `list` begins (an empty `list` is
// a top-level array), found in one walk over the text.
class RecordPositions {
  public:
    RecordPositions(const std::string& text, const std::string& list);
    // Where record `index` begins, as "LINE:COLUMN", or "" when the text has no such record.
    std::string at(size_t index) const;

  private:
    std::vector<std::string> positions_;
};

} // namespace mt
