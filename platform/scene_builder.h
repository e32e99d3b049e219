#pragma once
// Turns scene JSON into elements and components. Internal to the scene loader.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "platform/scene_source.h"

namespace qv {

// Far above what the game's own scenes hold (MainScene: about 8,700 elements, 9 deep), so only a damaged
// file reaches them.
inline constexpr int64_t kMaxSceneElements = 100000;
inline constexpr int kMaxElementDepth = 64;

// Builds a scene a piece at a time, so a background load can spread the work over frames. An element of
// "roots" or "children" may be {"include": "path/in/the/scene/dir.json"}: that file's one element stands
// in its place.
class SceneBuilder {
  public:
    // Parses the text and every file it includes, and counts the elements they make; throws SceneError
    // "file:line:column: ..." for a damaged file, a missing include, an include cycle, or a tree too deep or
    // too large.
    SceneBuilder(std::string name, std::string_view json, std::string file, std::string sceneDir);

    // Builds up to `budget` more elements; true when the whole tree is built.
    bool Build(int budget);
    float fraction() const { return total_ == 0 ? 1.0f : static_cast<float>(built_) / total_; }
    std::unique_ptr<Scene> Take();

  private:
    struct Work {
        const nlohmann::json* desc;  // an element or an include
        Element* parent;
        const SceneSource* source;  // the file desc comes from
        size_t at;                  // where desc starts in that file
        // A repeat's copy of its template, kept until the elements made from it are built.
        std::shared_ptr<const nlohmann::json> made;
        // The index of the outermost repeated element desc lies in, whose "{i}" and "{n}" an included
        // file takes too; -1 outside repeats.
        int index = -1;
    };
    void BuildElement(const Work& w);
    void AddComponents(const nlohmann::json& components, Element& e, const Work& w);
    void ExpandRepeat(const nlohmann::json& repeat, Element& e, const Work& w);
    int64_t Count(const nlohmann::json& desc, const SceneSource& source, size_t at, int depth);
    const SceneSource& Include(const nlohmann::json& include, const SceneSource& from, size_t at);

    std::string sceneDir_;
    // Every file read, by path; the work points into their documents.
    std::map<std::string, std::unique_ptr<SceneSource>> sources_;
    std::vector<const SceneSource*> including_;  // the chain of includes being counted, for cycles
    std::unique_ptr<Scene> scene_;
    std::deque<Work> work_;
    int64_t total_ = 0;
    int64_t built_ = 0;
};

}  // namespace qv
