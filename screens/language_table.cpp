/*
 * Reads a tab-separated table of interface texts, one row per key and one column per language, and
 * refuses it whole on the first fault. Load reads the file, Parse cuts it into lines for a Reader,
 * and the Reader takes the first line that is neither blank nor a comment as the header and later
 * ones as rows. Finish checks that no key lacks a row before handing the rows over, so Get can
 * look up without a fallback.
 */
#include "screens/language_table.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "platform/files.h"

namespace qv {

namespace {

// Indexed by the Language value, so the order must match that enum; it also fixes the place of
// each text within a row.
constexpr std::string_view kCodes[LanguageTable::kLanguageCount] = {
    "en", "ko", "zh-Hans", "zh-Hant", "ja", "es", "pt", "ru", "it", "de", "fr", "id", "th", "ar", "vi", "hi"};
constexpr std::string_view kKeyColumn = "key";

// Yields at least one cell even for empty text, and a trailing tab yields an empty last one:
// "a\tb\t" gives "a", "b" and "".
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return cells;
        start = tab + 1;
    }
}

std::optional<int> LanguageIndex(std::string_view code) {
    for (int i = 0; i < LanguageTable::kLanguageCount; ++i)
        if (kCodes[i] == code) return i;
    return std::nullopt;
}

// "\n" is a line break and "\\" a backslash; any other backslash stays as written.
std::string Unescape(std::string_view cell) {
    // Reading left to right and skipping the second character of a pair keeps \\n as a backslash
    // and the letter n, not a line break.
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size() && (cell[i + 1] == 'n' || cell[i + 1] == '\\')) {
            out += cell[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

class Reader {
  public:
    Reader(std::string_view file, std::span<const std::string_view> keys) : file_(file), keys_(keys) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw LanguageTableError(std::string(file_) + ":" + std::to_string(line_) + ": " + what);
    }
    // A fault of the whole file, at no line of its own.
    [[noreturn]] void FailFile(const std::string& what) const {
        throw LanguageTableError(std::string(file_) + ": " + what);
    }

    void Line(std::string_view text, int number) {
        // Set before any check, so Fail names this line; skipped lines count too.
        line_ = number;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // a file saved with CRLF
        if (text.empty() || text.front() == '#') return;
        std::vector<std::string_view> cells = SplitTabs(text);
        if (columns_.empty())
            Header(cells);
        else
            Row(cells);
    }

    std::map<std::string, std::array<std::string, LanguageTable::kLanguageCount>, std::less<>> Finish() {
        if (columns_.empty()) FailFile("no header line of language codes");
        for (std::string_view key : keys_)
            if (!rows_.contains(key)) FailFile("no row for \"" + std::string(key) + "\"");
        return std::move(rows_);
    }

  private:
    void Header(const std::vector<std::string_view>& cells) {
        if (cells[0] != kKeyColumn)
            Fail("the header must start with \"key\", not \"" + std::string(cells[0]) + "\"");
        std::set<int> seen;
        // A filler for the key column keeps columns_[c] in step with cells[c]; it also makes
        // columns_ non-empty, which tells Line that the header is done.
        columns_.push_back(-1);
        for (size_t c = 1; c < cells.size(); ++c) {
            const std::optional<int> language = LanguageIndex(cells[c]);
            if (!language)
                Fail("column " + std::to_string(c + 1) + ": \"" + std::string(cells[c]) +
                     "\" is no language code");
            if (!seen.insert(*language).second)
                Fail("the column \"" + std::string(cells[c]) + "\" comes twice");
            columns_.push_back(*language);
        }
        // With repeats refused above, this leaves one column per language, in any order: 17 cells
        // with the key.
        for (int i = 0; i < LanguageTable::kLanguageCount; ++i)
            if (!seen.contains(i)) Fail("no column for the language \"" + std::string(kCodes[i]) + "\"");
    }

    void Row(const std::vector<std::string_view>& cells) {
        const std::string key(cells[0]);
        if (std::find(keys_.begin(), keys_.end(), cells[0]) == keys_.end())
            Fail("\"" + key + "\" is no key of this table");
        if (rows_.contains(key)) Fail("the row \"" + key + "\" comes twice");
        // Must come before the loop below, which indexes columns_ by cell: a stray tab makes 18
        // cells against 17 columns.
        if (cells.size() != columns_.size())
            Fail("the row \"" + key + "\" has " + std::to_string(cells.size() - 1) + " texts for " +
                 std::to_string(columns_.size() - 1) + " languages");
        auto& row = rows_[key];
        for (size_t c = 1; c < cells.size(); ++c) {
            const std::string_view code = kCodes[columns_[c]];
            if (cells[c].empty())
                Fail("the row \"" + key + "\" has no text for \"" + std::string(code) + "\"");
            // The text goes to the language's own place, not the column's: if the third column is
            // "en", cell 2 lands in entry 0.
            row[static_cast<size_t>(columns_[c])] = Unescape(cells[c]);
        }
    }

    std::string_view file_;
    std::span<const std::string_view> keys_;
    int line_ = 0;
    std::vector<int> columns_;  // the language of each column; -1 for the key column
    std::map<std::string, std::array<std::string, LanguageTable::kLanguageCount>, std::less<>> rows_;
};

}  // namespace

std::string_view LanguageTable::Code(Language language) {
    return kCodes[static_cast<int>(language)];
}

LanguageTable LanguageTable::Parse(std::string_view text, std::string_view file,
                                   std::span<const std::string_view> keys) {
    Reader reader(file, keys);
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        // Without a final newline find gives npos, so min ends the last line at the text's end.
        const size_t end = std::min(text.find('\n', start), text.size());
        reader.Line(text.substr(start, end - start), ++number);
        start = end + 1;
    }
    LanguageTable table;
    table.rows_ = reader.Finish();
    return table;
}

LanguageTable LanguageTable::Load(std::string_view name, std::span<const std::string_view> keys) {
    const std::filesystem::path file = Files::AssetDir() / "text" / name;
    const std::optional<std::string> text = Files::ReadText(file);
    if (!text) throw LanguageTableError("cannot read the language table " + file.string());
    return Parse(*text, file.string(), keys);
}

const std::string& LanguageTable::Get(std::string_view key, Language language) const {
    // The key must be one of those given to Parse; for these Finish has made sure a row exists.
    return rows_.find(key)->second[static_cast<size_t>(language)];
}

}  // namespace qv
