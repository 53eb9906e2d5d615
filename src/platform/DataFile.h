// Data assets in JSON: a malformed file stops start-up with the file and position named.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace mt {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses a data file; throws DataError "FILE:LINE:COLUMN: message" when it is not valid JSON.
nlohmann::json loadDataFile(const std::string& path);

// A problem in the content of a record: "FILE: record N (what): message".
[[noreturn]] void dataFault(const std::string& path, size_t record, const std::string& what,
                            const std::string& message);

} // namespace mt
