// One record of the language table: a text's ID and its words in the three languages, and the
// reader of assets/data/language.json.
#pragma once

#include "services/LanguageStatus.h"

#include <string>
#include <vector>

namespace game {

struct LanguageData {
    std::string ID;
    std::string tw;
    std::string cn;
    std::string en;

    // The words in that language; empty when the record has none for it.
    const std::string& text(LanguageStatus status) const;
};

// Reads the table, a JSON array of {"ID", "tw", "cn", "en"}; throws mt::DataError naming the
// file, the record's line and column, and what is wrong.
std::vector<LanguageData> loadLanguageTable(const std::string& path);

} // namespace game
