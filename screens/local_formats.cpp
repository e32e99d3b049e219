/*
 * Builds the short per-language texts by copying a template out of a table and writing numbers
 * over its placeholders. The public functions are thin: each picks a key and hands its numbers to
 * Formatted, which gets the table from Formats. The first use reads the file and checks the
 * placeholders in every language, so later calls share one table that has passed that check.
 */
#include "screens/local_formats.h"

#include "screens/language_table.h"

namespace qv {

namespace {

struct Format {
    std::string_view key;
    int numbers;  // the placeholders {0} .. every language's text must hold
};
// The number beside a key must match the count its caller passes to Formatted: StageLabel has 2,
// so {0} and {1} are both required. With 0, no placeholder is checked.
constexpr Format kFormats[] = {{"ChapterLabel", 1},   {"StageLabel", 2},      {"DefaultUserId", 0},
                               {"RewardResultOK", 0}, {"UnlockAtChapter", 1}, {"GiftSkin", 0},
                               {"GiftColor", 0},      {"GiftPattern", 0},     {"GiftProfileImage", 0}};
constexpr std::string_view kFile = "formats.tsv";

std::string Placeholder(int n) {
    return "{" + std::to_string(n) + "}";
}

LanguageTable Read() {
    std::vector<std::string_view> keys;
    for (const Format& f : kFormats)
        keys.push_back(f.key);
    LanguageTable table = LanguageTable::Load(kFile, keys);
    // A placeholder lost in translation would show the label without its number.
    for (const Format& f : kFormats)
        for (int l = 0; l < LanguageTable::kLanguageCount; ++l) {
            // The cast relies on the language values running from 0 to kLanguageCount - 1.
            const auto language = static_cast<DataMaster::LanguageType>(l);
            for (int n = 0; n < f.numbers; ++n)
                if (table.Get(f.key, language).find(Placeholder(n)) == std::string::npos)
                    throw LanguageTableError(std::string(kFile) + ": the \"" +
                                             std::string(LanguageTable::Code(language)) + "\" text of \"" +
                                             std::string(f.key) + "\" has no " + Placeholder(n));
        }
    return table;
}

const LanguageTable& Formats() {
    // Built on the first call. If Read throws, the static stays unset and the next call reads the
    // file again.
    static const LanguageTable table = Read();
    return table;
}

// Works on a copy, so the shared table keeps its placeholders. The order of the numbers decides
// where they go: {3, 12} turns "CHAPTER {0}-{1}" into "CHAPTER 3-12".
std::string Formatted(std::string_view key, DataMaster::LanguageType language,
                      std::initializer_list<int> numbers) {
    std::string text = Formats().Get(key, language);
    int n = 0;
    for (int number : numbers) {
        const std::string placeholder = Placeholder(n++);
        // A placeholder may occur more than once. The search can resume at the same position
        // because the inserted number holds no brace to match again.
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), std::to_string(number));
    }
    return text;
}

}  // namespace

std::string ChapterLabel(DataMaster::LanguageType language, int chapter) {
    return Formatted("ChapterLabel", language, {chapter});
}

std::string ChapterStageLabel(DataMaster::LanguageType language, int chapter, int stageInChapter) {
    return Formatted("StageLabel", language, {chapter, stageInChapter});
}

std::string DefaultUserId(DataMaster::LanguageType language) {
    return Formatted("DefaultUserId", language, {});
}

std::string RewardClaimCaption(DataMaster::LanguageType language) {
    return Formatted("RewardResultOK", language, {});
}

std::string UnlockAtChapterCaption(DataMaster::LanguageType language, int chapter) {
    return Formatted("UnlockAtChapter", language, {chapter});
}

std::string GalleryGiftCaption(DataMaster::LanguageType language, rules::GiftKind kind) {
    switch (kind) {
        case rules::GiftKind::Skin:
            return Formatted("GiftSkin", language, {});
        case rules::GiftKind::Color:
            return Formatted("GiftColor", language, {});
        case rules::GiftKind::Pattern:
            return Formatted("GiftPattern", language, {});
        // Leaves the switch for the return below, which also serves a value outside the listed
        // kinds.
        case rules::GiftKind::ProfileImage:
            break;
    }
    return Formatted("GiftProfileImage", language, {});
}

void LoadFormats() {
    Formats();
}

}  // namespace qv
