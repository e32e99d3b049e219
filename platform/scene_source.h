#pragma once
// One scene file read into JSON, knowing where each of its objects starts in the text, so that an error
// can name the file, line and column. Internal to the scene loader.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv {

// How deep arrays and objects may nest in one scene file; the game's own files nest about 20 deep.
inline constexpr int kMaxSceneNesting = 64;

// Turns byte offsets into one file's text into "file:line:column".
class TextLines {
  public:
    TextLines(std::string file, std::string_view text);
    const std::string& file() const { return file_; }
    std::string Where(size_t offset) const;

  private:
    std::string file_;
    std::vector<size_t> lineStarts_;
};

class SceneSource {
  public:
    // Throws SceneError "file:line:column: ..." for a syntax error, a number out of range, values nested
    // more than kMaxSceneNesting deep, or a field given twice in one object.
    SceneSource(std::string file, std::string_view text);
    const std::string& file() const { return lines_->file(); }
    const nlohmann::json& doc() const { return doc_; }
    // Where an object of the document starts; `fallback` for any other value (one a repeat made).
    size_t OffsetOf(const nlohmann::json& value, size_t fallback) const;
    std::string Where(size_t offset) const { return lines_->Where(offset); }
    const std::shared_ptr<const TextLines>& lines() const { return lines_; }

  private:
    std::shared_ptr<const TextLines> lines_;
    nlohmann::json doc_;
    // Keyed by the object's own storage, which stays put when the value holding it moves.
    std::unordered_map<const nlohmann::json::object_t*, size_t> objectStarts_;
};

}  // namespace qv
