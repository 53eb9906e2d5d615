/*
 * Turns JSON data files into checked values; the faults it finds become a DataError naming the
 * file and, where known, line and column. readDataText fetches the bytes, parseDataText builds the
 * document, and RecordPositions walks the same bytes to find where each record begins. A
 * RecordReader, given path, index and position, then takes typed members out of one record, its
 * checks meeting in fail. Positions are byte offsets, so parse and walks need the same unaltered
 * string, and the walks come after the parse because they check no syntax themselves.
 */
#include "platform/DataFile.h"

#include "platform/NumberFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

namespace mt {

std::string textPosition(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

namespace {

// Reads a text through the library once more, only to learn where it gave up: the library
// reports a number beyond a double with no place.
struct Locator {
    using json = nlohmann::json;
    std::optional<size_t> at;

    // True tells the library to read on; the values themselves are dropped.
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(size_t) { return true; }
    bool end_array() { return true; }
    // `read` is just past the token it gave up on: the place is where that token begins.
    bool parse_error(size_t read, const std::string& token, const json::exception&) {
        // For "[1e400]" `read` is 6 and the token 5 bytes long, so the place is 1. The test keeps
        // the unsigned subtraction from wrapping when the token's text is longer than what was
        // read.
        at = read >= token.size() ? read - token.size() : 0;
        return false;
    }
};

} // namespace

std::string libraryMessage(const nlohmann::json::exception& e) {
    std::string msg = e.what();
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
    if (e.id == 406) {
        // The first and last quote enclose the number, which gives "number 1e400 is out of range";
        // a message without two quotes falls through to the general cut below.
        auto open = msg.find('\''), close = msg.rfind('\'');
        if (open != std::string::npos && close > open)
            return "number " + msg.substr(open + 1, close - open - 1) + " is out of range";
    }
    if (auto p = msg.find("] "); msg.starts_with("[json.exception.") && p != std::string::npos)
        msg = msg.substr(p + 2);
    return msg;
}

namespace {

// Called once S_ISREG has said no, so the last line covers whatever kind is left.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Closes the descriptor on every way out of the scope, throws included. It must not be copied:
// both copies would close the same number.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads errno, so it has to follow the failed call directly, before another call can overwrite it.
[[noreturn]] void unreadable(const std::string& path) {
    throw DataError(path + ": cannot be read (" + std::strerror(errno) + ")");
}

} // namespace

std::string readDataText(const std::string& path) {
    // Opened without waiting, so a pipe with no writer is refused below rather than waited for;
    // what was opened is checked, never the name again.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) unreadable(path);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) unreadable(path);
    if (!S_ISREG(st.st_mode))
        throw DataError(path + ": is " + kindOf(st.st_mode) + ", not a regular file");
    const std::string tooLarge = path + ": is larger than " +
                                 std::to_string(kMaxDataFileBytes >> 20) +
                                 " MiB, the most a data file may hold";
    // Refuses a large file before any of it is read.
    if (static_cast<unsigned long long>(st.st_size) > kMaxDataFileBytes) throw DataError(tooLarge);
    // The file may grow while it is read: the limit holds for what is read, too.
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(file.fd, chunk, sizeof chunk);
        // A signal came before any byte did, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) unreadable(path);
        if (n == 0) return text;
        // Tested before the append, so the text never passes the limit; a file of exactly
        // kMaxDataFileBytes is accepted.
        if (text.size() + static_cast<size_t>(n) > kMaxDataFileBytes) throw DataError(tooLarge);
        text.append(chunk, static_cast<size_t>(n));
    }
}

namespace {

struct Repeat {
    size_t at; // where the second one's name begins
    std::string name;
};

// The first member given twice in one object, found in a walk over text that parsed: the
// library keeps the last of the two without a word. Names are compared as the library reads
// them, escapes decoded.
std::optional<Repeat> repeatedMember(const std::string& text) {
    // One entry per bracket still open. `awaitingName` tells a member's name from a string value,
    // and every object has its own `names`, so {"a":{"a":1}} repeats nothing.
    struct Open {
        bool object;
        bool awaitingName;
        std::set<std::string> names;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // `start` stays on the opening quote while the loop below leaves `i` on the closing
            // one, stepping over each escaped character so that an escaped quote does not end the
            // string.
            const size_t start = i++;
            bool escaped = false;
            for (; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] != '\\') continue;
                escaped = true;
                ++i;
            }
            if (open.empty() || !open.back().awaitingName) continue;
            open.back().awaitingName = false;
            // With its quotes on, the slice is a JSON text of its own, so parsing it decodes the
            // escapes; a name without a backslash is simply copied.
            std::string name =
                escaped
                    ? nlohmann::json::parse(text.substr(start, i + 1 - start)).get<std::string>()
                    : text.substr(start + 1, i - start - 1);
            // In {"a":1,"a":2} the second insert fails and the answer is offset 7, the second
            // name's opening quote.
            if (!open.back().names.insert(name).second) return Repeat{start, name};
        } else if (c == '{' || c == '[') {
            open.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().object) {
            // After a comma an object goes on with a name but an array with a value, so arrays
            // leave this false.
            open.back().awaitingName = true;
        }
    }
    return std::nullopt;
}

} // namespace

nlohmann::json parseDataText(const std::string& path, const std::string& text) {
    // The library ends its input at a zero byte: whatever follows would go unread (and unchecked).
    if (size_t zero = text.find('\0'); zero != std::string::npos)
        throw DataError(path + ":" + textPosition(text, zero) +
                        ": a zero byte, which no text holds");
    nlohmann::json doc;
    // parse_error derives from the exception type caught second, so its handler has to stand
    // first.
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is one past the offending character.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string msg = e.what();
        // Drops the library's own line and column, since the position already leads the message;
        // one without "syntax error" stays whole.
        if (auto p = msg.find("syntax error"); p != std::string::npos) msg = msg.substr(p);
        throw DataError(path + ":" + textPosition(text, at) + ": " + msg);
    } catch (const nlohmann::json::exception& e) {
        Locator where;
        // This pass reports through Locator::parse_error instead of throwing: for "[1e400]" it
        // sets offset 1, shown as ":1:2". If nothing is set, the message names the file alone.
        nlohmann::json::sax_parse(text, &where);
        std::string at = where.at ? ":" + textPosition(text, *where.at) : "";
        throw DataError(path + at + ": " + libraryMessage(e));
    }
    // Has to follow the parse: the walk relies on closed strings and balanced brackets.
    if (auto twice = repeatedMember(text))
        throw DataError(path + ":" + textPosition(text, twice->at) + ": member \"" + twice->name +
                        "\" is given twice in one object");
    return doc;
}

namespace {

bool jsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A light walk over text that parsed: strings are skipped whole, so braces inside them do not
// count. Each record's first byte, in order, whatever the record is (a record that is no object
// is named where it stands too).
std::vector<size_t> recordStarts(const std::string& text, const std::string& list) {
    std::vector<size_t> starts;
    int depth = 0;
    // The depth at which the list's "[" stands. For {"a":[5,6]} and list "a" it is 1: the "[" is
    // met at depth 1, and the comma between the records at depth 2.
    const int listDepth = list.empty() ? 0 : 1;
    // Inside the list, and after its "[" or a "," between its records.
    bool inList = false, awaiting = false;
    // The latest string at depth 1, name or value, as written with escapes left in. In an object
    // the string just before a "[" at that depth is the array's name.
    std::string lastKey;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (jsonSpace(c)) continue;
        // Comes before the string branch because a record may itself be a string. A "]" here means
        // an empty list, which has no record.
        if (awaiting && c != ']') starts.push_back(i);
        awaiting = false;
        if (c == '"') {
            size_t start = ++i;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            if (depth == 1) lastKey = text.substr(start, i - start);
            continue;
        }
        if (c == '[' || c == '{') {
            if (c == '[' && depth == listDepth && (list.empty() || lastKey == list))
                inList = awaiting = true;
            // Raised after the test above and lowered before the test below, so both compare the
            // depth the bracket itself stands at.
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
            if (depth == listDepth) inList = false;
        } else if (c == ',' && inList && depth == listDepth + 1) {
            awaiting = true;
        }
    }
    return starts;
}

} // namespace

RecordPositions::RecordPositions(const std::string& text, const std::string& list) {
    // One walk for every record, and one count of lines for all of them.
    std::vector<size_t> starts = recordStarts(text, list);
    // These carry over from one record to the next, which works because the starts come in
    // ascending order. The counting matches textPosition.
    size_t line = 1, col = 1, i = 0;
    for (size_t start : starts) {
        for (; i < start && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        positions_.push_back(std::to_string(line) + ":" + std::to_string(col));
    }
}

// An empty answer suits RecordReader::at, where it makes fail leave the position out.
std::string RecordPositions::at(size_t index) const {
    return index < positions_.size() ? positions_[index] : "";
}

void dataFault(const std::string& path, size_t record, const std::string& what,
               const std::string& message) {
    throw DataError(path + ": record " + std::to_string(record) + " (" + what + "): " + message);
}

void RecordReader::fail(const std::string& message) const {
    // dataFault does not return, so the throw below runs only when the position is known.
    if (at.empty()) dataFault(path, index, what, message);
    throw DataError(path + ":" + at + ": record " + std::to_string(index) + " (" + what +
                    "): " + message);
}

const nlohmann::json& RecordReader::member(const nlohmann::json& obj, const char* name,
                                           bool required) const {
    // Shared by all calls and never changed, so returning a reference to it is valid. A member
    // written as null is found and passes `required`; the typed readers treat it like an absent
    // one.
    static const nlohmann::json none;
    auto it = obj.find(name);
    if (it == obj.end()) {
        if (required) fail(std::string("missing \"") + name + "\"");
        return none;
    }
    return *it;
}

namespace {

std::string show(int32_t v) {
    return std::to_string(v);
}
std::string show(float v) {
    return formatGeneral(v);
}

// {1, 9} reads "1 to 9", and with `aboveLo` set "above 1, at most 9".
template <class T> std::string describe(const Range<T>& r) {
    if (r.aboveLo) return "above " + show(r.lo) + ", at most " + show(r.hi);
    return show(r.lo) + " to " + show(r.hi);
}

template <class T> bool within(T v, const Range<T>& r) {
    return (r.aboveLo ? v > r.lo : v >= r.lo) && v <= r.hi;
}

} // namespace

int32_t RecordReader::integer(const nlohmann::json& obj, const char* name, Range<int32_t> range,
                              bool required, int32_t fallback) const {
    const nlohmann::json& v = member(obj, name, required);
    // The fallback is returned as given, without a check against `range`.
    if (v.is_null()) return fallback;
    const std::string quoted = std::string("\"") + name + "\"";
    const std::string outOfRange = quoted + " is out of range: " + describe(range);
    int32_t n = 0;
    // Must precede is_number_integer, which is true for unsigned values too: read as int64_t,
    // 18446744073709551615 would become -1 and pass the int32 check.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > INT32_MAX) fail(outOfRange);
        n = static_cast<int32_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) fail(outOfRange);
        n = static_cast<int32_t>(i);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 and 3e0 pass, 2.5 does not.
        if (d != std::trunc(d)) fail(quoted + " must be a whole number");
        // Checked before the cast, since converting a double that int32_t cannot hold is
        // undefined.
        if (d < INT32_MIN || d > INT32_MAX) fail(outOfRange);
        n = static_cast<int32_t>(d);
    } else {
        fail(quoted + " must be a whole number");
    }
    if (!within(n, range)) fail(quoted + " must be " + describe(range));
    return n;
}

float RecordReader::number(const nlohmann::json& obj, const char* name, Range<float> range,
                           bool required, float fallback) const {
    const nlohmann::json& v = member(obj, name, required);
    if (v.is_null()) return fallback;
    const std::string quoted = std::string("\"") + name + "\"";
    if (!v.is_number()) fail(quoted + " must be a number");
    double d = v.get<double>();
    // The same holds for a float: the size is judged while the value is still a double.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        fail(quoted + " is out of range: " + describe(range));
    // The range sees the rounded value: 1e-50 becomes 0 here and fails a range that must lie above
    // 0.
    float f = static_cast<float>(d);
    if (!within(f, range)) fail(quoted + " must be " + describe(range));
    return f;
}

bool RecordReader::boolean(const nlohmann::json& obj, const char* name, bool fallback) const {
    const nlohmann::json& v = member(obj, name, false);
    if (v.is_null()) return fallback;
    if (!v.is_boolean()) fail(std::string("\"") + name + "\" must be true or false");
    return v.get<bool>();
}

std::string RecordReader::text(const nlohmann::json& obj, const char* name, bool required) const {
    const nlohmann::json& v = member(obj, name, required);
    // A required text written as null also comes back empty; picture refuses that through its
    // check for an empty name.
    if (v.is_null()) return {};
    if (!v.is_string()) fail(std::string("\"") + name + "\" must be a text");
    return v.get<std::string>();
}

namespace {

// A name as a message shows it: quoted, escaped, and cut short when long.
std::string shown(const std::string& name) {
    constexpr size_t kShown = 60;
    // Cuts by bytes, possibly inside a UTF-8 character; the `replace` handler below then
    // substitutes the broken bytes where the default would throw.
    const std::string head = name.size() > kShown ? name.substr(0, kShown) + "..." : name;
    return nlohmann::json(head).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Why `name` cannot name a picture inside the art folder, or "" when it can.
std::string pictureNameFault(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name.size() > kMaxPictureName)
        return "is " + std::to_string(name.size()) +
               " characters long; a picture name holds at most " + std::to_string(kMaxPictureName);
    const std::string named = shown(name);
    // Unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and count
    // as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return named + " holds a control character";
    if (name.front() == '/')
        return named + " is an absolute path; pictures are named within the art folder";
    // "http:", "file:", "C:": a scheme or a drive names a place outside the art folder.
    if (name.find(':') != std::string::npos)
        return named +
               " holds a scheme or a drive (\":\"); pictures are named within the art folder";
    if (name.find('\\') != std::string::npos)
        return named + " holds \"\\\"; folders are parted with \"/\"";
    // `<=` lets a trailing "/" yield one last empty part: for "hub/" `start` reaches 4, the size,
    // and the name is refused. Without a further "/", `end` becomes the size and the loop ends.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        // Only a whole part counts, so "a..b" is allowed.
        if (part == "..") return named + " climbs out of the art folder with \"..\"";
        if (part.empty() || part == ".")
            return named + " has an empty or \".\" part between its \"/\"";
        start = end + 1;
    }
    return "";
}

} // namespace

std::string RecordReader::picture(const nlohmann::json& obj, const char* name,
                                  const PictureExists& exists, const std::string& folder) const {
    const std::string value = text(obj, name, true);
    const std::string quoted = std::string("\"") + name + "\" ";
    // Runs before `exists`, which therefore gets only names that passed these rules. The result
    // leaves `folder` out.
    if (std::string fault = pictureNameFault(value); !fault.empty()) fail(quoted + fault);
    if (!exists(folder + value))
        fail(quoted + shown(value) + " names no picture: the art folder has no " + folder + value +
             ".svg or .png");
    return value;
}

void RecordReader::checkMembers(const nlohmann::json& obj,
                                std::initializer_list<const char*> known) const {
    // Catches misspelt names, which an optional read would pass over in silence by giving its
    // fallback.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) fail("unknown member \"" + it.key() + "\"");
    }
}

} // namespace mt
