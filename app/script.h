#pragma once
// Scripted play: one command a line, one JSON answer a line. How anyone reproduces a bug, and how the
// end-to-end tests play.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_line.h"
#include "platform/math.h"

namespace qv {

class Element;

class ScriptRunner {
  public:
    explicit ScriptRunner(std::ostream& out) : out_(out) {}
    // Runs every line of `in`; returns when the input ends or a `quit` command arrives. False when it
    // stopped at a line too long for a script, after answering it.
    bool Run(std::istream& in);
    // One command; the answer is also written to the output as one line.
    nlohmann::json Execute(const std::string& line);
    bool quit() const { return quit_; }
    // Where `tap PATH` would land, in screen pixels: {"ok":true,"x":..,"y":..}, or the error the tap would
    // give. Nothing is written to the output.
    nlohmann::json Locate(const std::string& path);

  private:
    nlohmann::json Dispatch(const ScriptCommand& command);
    nlohmann::json Tap(const std::string& path);
    nlohmann::json Press(const std::string& path);
    nlohmann::json Release(const std::string& path);
    nlohmann::json Drag(const std::string& from, const std::string& to);
    nlohmann::json Key(const std::string& key);
    nlohmann::json Type(const std::string& text);
    nlohmann::json Wait(const std::string& seconds);
    nlohmann::json Frames(const std::string& count);
    nlohmann::json Shot(const std::string& file);
    nlohmann::json Dump(const std::string& path);
    nlohmann::json State();
    nlohmann::json Pref(const std::string& key, const std::string& value, bool set);
    nlohmann::json Lang(const std::string& code);
    nlohmann::json Window(const std::string& size);
    // `clock YYYY-MM-DD [HH:MM]`; without a time the clock keeps its time of day.
    nlohmann::json Clock(const std::vector<std::string>& args);

    // Resolves a PATH (or @Class.Operation[:arg]) to one element; sets `error` when none or several match.
    Element* Resolve(const std::string& path, std::string& error) const;
    // Where a tap on the element lands, or an error when another element would take it.
    bool TapPoint(Element& target, Vec2& point, std::string& error) const;

    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace qv
