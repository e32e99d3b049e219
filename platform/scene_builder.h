#pragma once
// Turns scene JSON into elements and components. Internal to the scene loader.

#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace qv {

// Builds a scene a piece at a time, so a background load can spread the work over frames.
class SceneBuilder {
  public:
    // Parses the text; throws SceneError with "file:line:column" for a syntax error.
    SceneBuilder(std::string name, std::string_view json, std::string file);

    // Builds up to `budget` more elements; true when the whole tree is built.
    bool Build(int budget);
    float fraction() const { return total_ == 0 ? 1.0f : static_cast<float>(built_) / total_; }
    std::unique_ptr<Scene> Take() { return std::move(scene_); }

  private:
    struct Work {
        nlohmann::json desc;
        Element* parent;
    };
    void BuildElement(const nlohmann::json& desc, Element& parent);
    void AddComponents(const nlohmann::json& components, Element& e);
    void ExpandRepeat(const nlohmann::json& repeat, Element& e);
    int Count(const nlohmann::json& desc) const;
    [[noreturn]] void Fail(const Element* at, const std::string& what) const;

    std::string file_;
    nlohmann::json doc_;
    std::unique_ptr<Scene> scene_;
    std::deque<Work> work_;
    int total_ = 0;
    int built_ = 0;
};

}  // namespace qv
