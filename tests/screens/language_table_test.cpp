/*
 * Feeds hand-written tab-separated text to LanguageTable::Parse and checks both what a good table
 * returns and how a faulty one is refused. The tables hold just the two keys of kKeys. Texts carry
 * their language's number, so a text read from the wrong column shows up as a wrong digit.
 */
#include "screens/language_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

using L = DataMaster::LanguageType;

constexpr std::string_view kKeys[] = {"textQuitOk", "textQuitCancel"};
// The columns stand in the order of the languages' numbers, which Row relies on. The faulty cases
// edit this string by position: "en" starts at offset 4 and "ko" at 7.
constexpr const char* kHeader =
    "key\ten\tko\tzh-Hans\tzh-Hant\tja\tes\tpt\tru\tit\tde\tfr\tid\tth\tar\tvi\thi\n";

// A row of `key` whose text in language i is `prefix` + i.
std::string Row(const std::string& key, const std::string& prefix) {
    std::string row = key;
    for (int i = 0; i < LanguageTable::kLanguageCount; ++i)
        row += "\t" + prefix + std::to_string(i);
    return row + "\n";
}

TEST(LanguageTableTest, ReadsEveryLanguageByItsColumnWithNotesAndLineBreaks) {
    // The columns in another order than the languages', notes, a blank line, CRLF and escapes.
    std::string header = "key\thi\tvi\tar\tth\tid\tfr\tde\tit\tru\tpt\tes\tja\tzh-Hant\tzh-Hans\tko\ten\r\n";
    std::string quitOk = "textQuitOk";
    // Counts down because the header above lists the languages from last to first: "ok15" falls
    // under "hi" and "ok0" under "en".
    for (int i = LanguageTable::kLanguageCount - 1; i >= 0; --i)
        quitOk += "\tok" + std::to_string(i);
    // The second row's first two texts fall under "hi" and "vi". In the table's own characters,
    // one\ntwo becomes two lines, while a\\n becomes a backslash followed by a plain n. Fourteen
    // "x" fill the other languages.
    const std::string text = "# a note\n" + header + "\n" + quitOk + "\r\n# another\n" +
                             "textQuitCancel\tone\\ntwo\t" + std::string("a\\\\n\t") +
                             "x\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\tx\n";
    const LanguageTable table = LanguageTable::Parse(text, "t.tsv", kKeys);
    EXPECT_EQ(table.Get("textQuitOk", L::English), "ok0");
    EXPECT_EQ(table.Get("textQuitOk", L::Arabic), "ok13");
    EXPECT_EQ(table.Get("textQuitOk", L::Hindi), "ok15");
    EXPECT_EQ(table.Get("textQuitCancel", L::Hindi), "one\ntwo");
    EXPECT_EQ(table.Get("textQuitCancel", L::Vietnamese), "a\\n");
}

TEST(LanguageTableTest, AFaultyTableNamesTheFileTheLineAndTheKeyOrLanguage) {
    const std::string ok = Row("textQuitOk", "ok"), cancel = Row("textQuitCancel", "no");
    // The three characters removed are the tab and "th", so the header loses a whole column
    // instead of keeping an empty one.
    const std::string noThai = std::string(kHeader).replace(std::string(kHeader).find("\tth"), 3, "");
    std::string emptyKorean = cancel;
    // The tab after "no1" keeps the match from being "no10" to "no15"; language 1 is Korean.
    emptyKorean.replace(emptyKorean.find("\tno1\t"), 5, "\t\t");
    const struct Case {
        std::string text, message;
    } cases[] = {
        {"", "t.tsv: no header line of language codes"},
        {std::string(kHeader) + ok, "t.tsv: no row for \"textQuitCancel\""},
        {noThai + ok + cancel, "t.tsv:1: no column for the language \"th\""},
        {std::string(kHeader).replace(4, 2, "xx") + ok + cancel,
         "t.tsv:1: column 2: \"xx\" is no language code"},
        {std::string(kHeader).replace(7, 2, "en") + ok + cancel, "t.tsv:1: the column \"en\" comes twice"},
        {"name" + std::string(kHeader).substr(3) + ok + cancel,
         "t.tsv:1: the header must start with \"key\""},
        {std::string(kHeader) + ok + emptyKorean,
         "t.tsv:3: the row \"textQuitCancel\" has no text for \"ko\""},
        {std::string(kHeader) + ok + cancel.substr(0, cancel.rfind('\t')) + "\n",
         "t.tsv:3: the row \"textQuitCancel\" has 15 texts for 16 languages"},
        {std::string(kHeader) + ok + ok + cancel, "t.tsv:3: the row \"textQuitOk\" comes twice"},
        {std::string(kHeader) + ok + Row("textQuitOkk", "x") + cancel, "t.tsv:3: \"textQuitOkk\" is no key"},
    };
    for (const Case& c : cases) {
        try {
            LanguageTable::Parse(c.text, "t.tsv", kKeys);
            ADD_FAILURE() << "no error, expected: " << c.message;
        } catch (const LanguageTableError& e) {
            // Looks for the message anywhere in what(), so wording around it does not fail the
            // case.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qv
