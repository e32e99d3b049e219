#pragma once
// The words of every UI language as data: a table with one row per key and one column per language, read
// from a tab-separated file under assets/text/ that a translator edits and git diffs line by line.
//
//     key              en          ko          ...
//     textQuitOk       OK          확인        ...
//
// Lines starting with '#' and blank lines are notes. The header names the columns by language code (any
// order); "\n" in a cell is a line break and "\\" a backslash. Every key the game asks for needs a row,
// every language a column and every cell a text: a translation left out is an error, never English in
// disguise.

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/scene.h"
#include "progress/data_master.h"

namespace qv {

// A table that cannot be used: the message names the file and the line, key or language at fault.
class LanguageTableError : public SceneError {
  public:
    using SceneError::SceneError;
};

class LanguageTable {
  public:
    using Language = DataMaster::LanguageType;
    static constexpr int kLanguageCount = 16;

    // The column header of a language: "en", "ko", "zh-Hans", ... in LanguageType order.
    static std::string_view Code(Language language);

    // Reads a table whose rows must be exactly `keys`; throws LanguageTableError. `file` names it in errors.
    static LanguageTable Parse(std::string_view text, std::string_view file,
                               std::span<const std::string_view> keys);
    // assets/text/NAME, read and parsed; throws LanguageTableError when it cannot be read either.
    static LanguageTable Load(std::string_view name, std::span<const std::string_view> keys);

    // The text of a key the table was read for.
    const std::string& Get(std::string_view key, Language language) const;

  private:
    std::map<std::string, std::array<std::string, kLanguageCount>, std::less<>> rows_;
};

}  // namespace qv
