/*
 * Builds and trims a list of string views whose copied texts are kept alive by shared pointers in
 * the same object.
 */
#include "core/rules/stage_records.h"

#include <algorithm>

namespace qv::rules {

StageRecords::StageRecords(const std::vector<std::string>& records) {
    views_.reserve(records.size());
    for (const std::string& record : records)
        AppendCopy(record);
}

StageRecords::StageRecords(size_t count, std::string_view record) {
    // One copy serves every stage: the views never change what they show.
    auto text = std::make_shared<const std::string>(record);
    // Moving the pointer into Hold leaves the string itself in place, so these views stay valid.
    views_.assign(count, *text);
    Hold(std::move(text));
}

void StageRecords::AppendCopy(std::string_view record) {
    auto text = std::make_shared<const std::string>(record);
    views_.push_back(*text);
    Hold(std::move(text));
}

void StageRecords::Truncate(size_t count) {
    // Only the views go; the held texts remain.
    if (count < views_.size()) views_.resize(count);
}

bool operator==(const StageRecords& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace qv::rules
