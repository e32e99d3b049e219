#include "platform/scene_source.h"

#include <algorithm>

#include "platform/scene.h"

namespace qv {

using nlohmann::json;

TextLines::TextLines(std::string file, std::string_view text) : file_(std::move(file)), lineStarts_{0} {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

std::string TextLines::Where(size_t offset) const {
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const size_t line = static_cast<size_t>(next - lineStarts_.begin());
    return file_ + ":" + std::to_string(line) + ":" + std::to_string(offset - *(next - 1) + 1);
}

namespace {

// The offsets of every '{' and '[' outside strings, in document order. The parser opens its objects and
// arrays in the same order, so the n-th one it opens starts at the n-th offset here: a string ends at the
// first '"' not escaped by '\', for this scan and for the parser alike, and the parser stops at the
// first thing that is not JSON.
std::vector<size_t> ContainerStarts(std::string_view text) {
    std::vector<size_t> starts;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            starts.push_back(i);
        }
    }
    return starts;
}

// The library's message without its "[json.exception...]" and "parse error at line, column" prefixes:
// the place comes first in our own form.
std::string Reason(const json::exception& e) {
    std::string what = e.what();
    if (const size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
    if (what.rfind("parse error", 0) == 0)
        if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return what;
}

// Builds the document from the parser's events, as the library's own reader does, and notes where each
// object starts. The parser itself does not recurse; limiting the nesting here bounds every later walk of
// the document (copies, merges, the element count).
class Reader final : public nlohmann::json_sax<json> {
  public:
    Reader(std::string_view text, const TextLines& lines, json& doc,
           std::unordered_map<const json::object_t*, size_t>& objectStarts)
        : lines_(lines), doc_(doc), objectStarts_(objectStarts), starts_(ContainerStarts(text)) {
        objectStarts_.reserve(starts_.size());
    }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::value_t::object); }
    bool key(string_t& key) override {
        auto [slot, added] = open_.back().value->get_ref<json::object_t&>().emplace(std::move(key), nullptr);
        if (!added)
            throw SceneError(lines_.Where(open_.back().at) + ": the field \"" + slot->first +
                             "\" is given twice");
        slot_ = &slot->second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::value_t::array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const json::exception& e) override {
        // `position` counts the characters read, the offending one included.
        throw SceneError(lines_.Where(position > 0 ? position - 1 : 0) + ": " + Reason(e));
    }

  private:
    struct Filling {
        json* value;
        size_t at;
    };
    json* Store(json value) {
        if (open_.empty()) {
            doc_ = std::move(value);
            return &doc_;
        }
        json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Put(json value) {
        Store(std::move(value));
        return true;
    }
    bool Open(json::value_t type) {
        const size_t at = starts_[opened_++];
        if (open_.size() >= static_cast<size_t>(kMaxSceneNesting))
            throw SceneError(lines_.Where(at) + ": values are nested more than " +
                             std::to_string(kMaxSceneNesting) + " deep");
        json* value = Store(json(type));
        if (type == json::value_t::object) objectStarts_[value->get_ptr<json::object_t*>()] = at;
        open_.push_back({value, at});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    const TextLines& lines_;
    json& doc_;
    std::unordered_map<const json::object_t*, size_t>& objectStarts_;
    const std::vector<size_t> starts_;
    size_t opened_ = 0;
    // The arrays and objects being filled, innermost last; a value's parent does not grow while the
    // value is open, so these pointers hold.
    std::vector<Filling> open_;
    json* slot_ = nullptr;  // the member the object's last key made
};

}  // namespace

SceneSource::SceneSource(std::string file, std::string_view text)
    : lines_(std::make_shared<const TextLines>(std::move(file), text)) {
    Reader reader(text, *lines_, doc_, objectStarts_);
    json::sax_parse(text, &reader);
}

size_t SceneSource::OffsetOf(const json& value, size_t fallback) const {
    if (!value.is_object()) return fallback;
    auto it = objectStarts_.find(value.get_ptr<const json::object_t*>());
    return it == objectStarts_.end() ? fallback : it->second;
}

}  // namespace qv
