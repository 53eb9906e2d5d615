/*
 * Reads the language table into records and picks a record's words by language. The first bad
 * record stops the load with an error, so a caller gets the whole table or none of it. Repeated
 * IDs are kept in file order.
 */
#include "services/LanguageData.h"

#include "platform/DataFile.h"
#include "platform/Text.h"

namespace game {

const std::string& LanguageData::text(LanguageStatus status) const {
    return inLanguage(status, tw, cn, en);
}

std::vector<LanguageData> loadLanguageTable(const std::string& path) {
    const std::string text = mt::readDataText(path);
    nlohmann::json doc = mt::parseDataText(path, text);
    if (!doc.is_array()) throw mt::DataError(path + ": the table must be a list of records");
    // Built from the same text that was parsed, so that each index leads to its record's place in
    // the file.
    const mt::RecordPositions positions(text, "");
    std::vector<LanguageData> table;
    table.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& rec = doc[i];
        mt::RecordReader r{path, i, "text", positions.at(i)};
        if (!rec.is_object()) r.fail("a record must be an object");
        // The ID names the record in every later message.
        if (auto id = rec.find("ID"); id != rec.end() && id->is_string())
            r.what = mt::cat({"\"", id->get_ref<const std::string&>(), "\""});
        r.checkMembers(rec, {"ID", "tw", "cn", "en"});
        LanguageData d;
        d.ID = r.text(rec, "ID", true);
        if (d.ID.empty()) r.fail("\"ID\" must not be empty");
        d.tw = r.text(rec, "tw", false);
        d.cn = r.text(rec, "cn", false);
        d.en = r.text(rec, "en", false);
        table.push_back(std::move(d));
    }
    return table;
}

} // namespace game
