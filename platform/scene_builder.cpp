#include "platform/scene_builder.h"

#include <functional>
#include <map>
#include <set>

#include "platform/animator.h"
#include "platform/physics2d.h"
#include "platform/popup.h"
#include "platform/ui.h"

namespace qv {

using nlohmann::json;

namespace {

// "file:line:column" of a byte offset, for syntax errors a designer can find.
std::string Where(std::string_view text, size_t byte, const std::string& file) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// Reads settings from one JSON object and complains about any key nobody read, so a typo in a scene
// file is an error instead of a silent default.
class Settings {
  public:
    Settings(const json& j, std::string what) : j_(j), what_(std::move(what)) {
        if (!j_.is_object()) throw SceneError(what_ + ": expected an object");
    }
    const json* Get(const char* key) {
        read_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    template <class T>
    void Read(const char* key, T& out) {
        if (const json* v = Get(key)) {
            try {
                out = v->get<T>();
            } catch (const json::exception&) {
                throw SceneError(what_ + ": \"" + key + "\" has the wrong type (" + v->dump() + ")");
            }
        }
    }
    void ReadVec2(const char* key, Vec2& out) {
        if (const json* v = Get(key)) out = ToVec2(*v, key);
    }
    void ReadColor(const char* key, Color& out) {
        if (const json* v = Get(key)) out = ToColor(*v, key);
    }
    void CheckAllRead() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!read_.count(it.key())) throw SceneError(what_ + ": unknown field \"" + it.key() + "\"");
    }
    Vec2 ToVec2(const json& v, const char* key) const {
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
            return {v[0].get<float>(), v[1].get<float>()};
        throw SceneError(what_ + ": \"" + key + "\" must be [x, y]");
    }
    Color ToColor(const json& v, const char* key) const {
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            Color c{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                    v.size() == 4 ? v[3].get<float>() : 1};
            return c;
        }
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.size() == 7 || s.size() == 9) {
                if (s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                    auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
                    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
                }
            }
        }
        throw SceneError(what_ + ": \"" + key + "\" must be [r, g, b, a] or \"#rrggbb[aa]\"");
    }
    const std::string& what() const { return what_; }

  private:
    const json& j_;
    std::string what_;
    std::set<std::string> read_;
};

// Anchor presets: a name for the common anchor pairs.
bool AnchorPreset(const std::string& name, RectTransform& rt) {
    static const std::map<std::string, std::pair<Vec2, Vec2>> presets = {
        {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
        {"top", {{0.5f, 1}, {0.5f, 1}}},
        {"bottom", {{0.5f, 0}, {0.5f, 0}}},
        {"left", {{0, 0.5f}, {0, 0.5f}}},
        {"right", {{1, 0.5f}, {1, 0.5f}}},
        {"top-left", {{0, 1}, {0, 1}}},
        {"top-right", {{1, 1}, {1, 1}}},
        {"bottom-left", {{0, 0}, {0, 0}}},
        {"bottom-right", {{1, 0}, {1, 0}}},
        {"stretch", {{0, 0}, {1, 1}}},
        {"top-stretch", {{0, 1}, {1, 1}}},
        {"bottom-stretch", {{0, 0}, {1, 0}}},
        {"middle-stretch", {{0, 0.5f}, {1, 0.5f}}},
        {"left-stretch", {{0, 0}, {0, 1}}},
        {"right-stretch", {{1, 0}, {1, 1}}},
        {"center-stretch", {{0.5f, 0}, {0.5f, 1}}},
    };
    auto it = presets.find(name);
    if (it == presets.end()) return false;
    rt.anchorMin = it->second.first;
    rt.anchorMax = it->second.second;
    return true;
}

template <class E>
E ReadEnum(Settings& s, const char* key, const std::map<std::string, E>& names, E fallback) {
    std::string value;
    s.Read(key, value);
    if (value.empty()) return fallback;
    auto it = names.find(value);
    if (it == names.end()) throw SceneError(s.what() + ": \"" + key + "\" has no value \"" + value + "\"");
    return it->second;
}

void ParseHandler(Settings& s, const char* key, std::string& handler, std::string* argument) {
    std::string desc;
    s.Read(key, desc);
    if (desc.empty()) return;
    const size_t colon = desc.find(':');
    handler = desc.substr(0, colon);
    if (argument && colon != std::string::npos) argument->assign(desc.substr(colon + 1));
    if (handler.find('.') == std::string::npos)
        throw SceneError(s.what() + ": \"" + key + "\" must name \"Class.Operation\", got \"" + desc + "\"");
}

using ComponentParser = std::function<void(Settings&, Element&)>;

const std::map<std::string, ComponentParser>& EngineComponents() {
    static const std::map<std::string, ComponentParser> parsers = {
        {"Image",
         [](Settings& s, Element& e) {
             auto& img = e.Add<Image>();
             std::string sprite;
             s.Read("sprite", sprite);
             if (!sprite.empty()) {
                 img.sprite = Sprite::Load(sprite);
                 if (!img.sprite) throw SceneError(s.what() + ": picture \"" + sprite + "\" is missing");
             }
             img.type = ReadEnum<Image::Type>(s, "imageType",
                                              {{"simple", Image::Type::Simple},
                                               {"sliced", Image::Type::Sliced},
                                               {"filled", Image::Type::Filled}},
                                              Image::Type::Simple);
             img.fillMethod = ReadEnum<Image::FillMethod>(s, "fillMethod",
                                                          {{"horizontal", Image::FillMethod::Horizontal},
                                                           {"vertical", Image::FillMethod::Vertical},
                                                           {"radial", Image::FillMethod::Radial360}},
                                                          Image::FillMethod::Horizontal);
             s.Read("fillOrigin", img.fillOrigin);
             s.Read("fillClockwise", img.fillClockwise);
             s.Read("fillAmount", img.fillAmount);
             s.Read("border", img.border);
             s.Read("preserveAspect", img.preserveAspect);
             s.Read("raycastTarget", img.raycastTarget);
             bool nativeSize = false;
             s.Read("nativeSize", nativeSize);
             if (nativeSize) img.SetNativeSize();
         }},
        {"Text",
         [](Settings& s, Element& e) {
             auto& t = e.Add<Text>();
             std::string text;
             s.Read("text", text);
             t.SetText(std::move(text));
             s.Read("fontSize", t.fontSize);
             s.Read("bold", t.bold);
             s.Read("wrap", t.wrap);
             s.Read("lineSpacing", t.lineSpacing);
             s.Read("raycastTarget", t.raycastTarget);
             s.Read("lang", t.lang);
             using A = Text::Align;
             t.align = ReadEnum<A>(s, "align",
                                   {{"UpperLeft", A::UpperLeft},
                                    {"UpperCenter", A::UpperCenter},
                                    {"UpperRight", A::UpperRight},
                                    {"MiddleLeft", A::MiddleLeft},
                                    {"MiddleCenter", A::MiddleCenter},
                                    {"MiddleRight", A::MiddleRight},
                                    {"LowerLeft", A::LowerLeft},
                                    {"LowerCenter", A::LowerCenter},
                                    {"LowerRight", A::LowerRight}},
                                   A::MiddleCenter);
         }},
        {"Button",
         [](Settings& s, Element& e) {
             auto& b = e.Add<Button>();
             ParseHandler(s, "onClick", b.handler, &b.argument);
             s.Read("interactable", b.interactable);
             s.Read("pressedScale", b.pressedScale);
         }},
        {"Toggle",
         [](Settings& s, Element& e) {
             auto& t = e.Add<Toggle>();
             ParseHandler(s, "onValueChanged", t.handler, nullptr);
             bool on = false;
             s.Read("isOn", on);
             t.SetIsOnWithoutNotify(on);
             s.Read("interactable", t.interactable);
         }},
        {"InputField",
         [](Settings& s, Element& e) {
             auto& f = e.Add<InputField>();
             ParseHandler(s, "onEndEdit", f.handler, nullptr);
             s.Read("characterLimit", f.characterLimit);
             std::string text;
             s.Read("text", text);
             f.SetTextWithoutNotify(std::move(text));
         }},
        {"ScrollView",
         [](Settings& s, Element& e) {
             auto& v = e.Add<ScrollView>();
             s.Read("horizontal", v.horizontal);
             s.Read("vertical", v.vertical);
             s.Read("scrollSensitivity", v.scrollSensitivity);
         }},
        {"CanvasScaler",
         [](Settings& s, Element& e) {
             auto& c = e.Add<CanvasScaler>();
             s.ReadVec2("referenceResolution", c.referenceResolution);
             s.Read("match", c.matchWidthOrHeight);
         }},
        {"Camera",
         [](Settings& s, Element& e) {
             auto& c = e.Add<Camera>();
             s.Read("orthographicSize", c.orthographicSize);
             s.ReadColor("background", c.backgroundColor);
             s.Read("main", c.isMain);
         }},
        {"Animator",
         [](Settings& s, Element& e) {
             auto& a = e.Add<Animator>();
             s.Read("state", a.defaultState);
             s.Read("playOnAwake", a.playOnAwake);
         }},
        {"Popup", [](Settings&, Element& e) { e.Add<Popup>(); }},
        {"BoxCollider",
         [](Settings& s, Element& e) {
             auto& c = e.Add<BoxCollider>();
             Vec2 offset = c.offset(), size = c.size();
             s.ReadVec2("offset", offset);
             s.ReadVec2("size", size);
             c.SetOffset(offset);
             c.SetSize(size);
             int layer = c.layer();
             s.Read("layer", layer);
             c.SetLayer(layer);
         }},
    };
    return parsers;
}

// Replaces "{i}" with the index and "{n}" with index + 1 in every string of a repeated element.
void Substitute(json& j, int index) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto [key, value] : {std::pair{"{i}", index}, std::pair{"{n}", index + 1}}) {
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at))
                s.replace(at, 3, std::to_string(value));
        }
        j = s;
    } else if (j.is_structured()) {
        for (auto& v : j)
            Substitute(v, index);
    }
}

}  // namespace

SceneBuilder::SceneBuilder(std::string name, std::string_view text, std::string file)
    : file_(std::move(file)), scene_(std::make_unique<Scene>(std::move(name))) {
    scene_->file_ = file_;
    try {
        doc_ = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        const size_t cut = what.find("syntax error");
        throw SceneError(Where(text, e.byte, file_) + ": " +
                         (cut == std::string::npos ? what : what.substr(cut)));
    }
    if (!doc_.is_object() || !doc_.contains("roots") || !doc_["roots"].is_array())
        throw SceneError(file_ + ": a scene file is an object with a \"roots\" array");
    for (const json& root : doc_["roots"]) {
        work_.push_back({root, &scene_->root()});
        total_ += Count(root);
    }
}

int SceneBuilder::Count(const json& desc) const {
    int n = 1;
    if (auto it = desc.find("children"); it != desc.end() && it->is_array())
        for (const json& c : *it)
            n += Count(c);
    if (auto it = desc.find("repeat"); it != desc.end() && it->is_object()) {
        int count = it->value("count", 0);
        if (auto places = it->find("places"); places != it->end() && places->is_array())
            count = static_cast<int>(places->size());
        if (auto tpl = it->find("template"); tpl != it->end()) n += std::max(count, 0) * Count(*tpl);
    }
    return n;
}

bool SceneBuilder::Build(int budget) {
    while (budget-- > 0 && !work_.empty()) {
        Work w = std::move(work_.front());
        work_.pop_front();
        BuildElement(w.desc, *w.parent);
    }
    return work_.empty();
}

void SceneBuilder::Fail(const Element* at, const std::string& what) const {
    throw SceneError(file_ + ": " + (at ? "\"" + at->FullPath() + "\": " : std::string()) + what);
}

void SceneBuilder::BuildElement(const json& desc, Element& parent) {
    if (!desc.is_object()) Fail(&parent, "a child must be an object");
    std::string name = desc.value("name", std::string());
    if (name.empty()) Fail(&parent, "an element without a name");
    Element& e = parent.AddChild(name);
    ++built_;
    try {
        Settings s(desc, file_ + ": \"" + e.FullPath() + "\"");
        s.Get("name");
        s.Get("comment");  // a note for the next designer
        bool active = true;
        s.Read("active", active);
        e.SetActive(active);
        std::string anchor;
        s.Read("anchor", anchor);
        if (!anchor.empty() && !AnchorPreset(anchor, e.rect)) Fail(&e, "unknown anchor \"" + anchor + "\"");
        s.ReadVec2("anchorMin", e.rect.anchorMin);
        s.ReadVec2("anchorMax", e.rect.anchorMax);
        // A stretched element fills its parent unless a size is given.
        if (e.rect.anchorMin.x != e.rect.anchorMax.x) e.rect.sizeDelta.x = 0;
        if (e.rect.anchorMin.y != e.rect.anchorMax.y) e.rect.sizeDelta.y = 0;
        s.ReadVec2("pivot", e.rect.pivot);
        s.ReadVec2("position", e.rect.anchoredPosition);
        s.ReadVec2("size", e.rect.sizeDelta);
        s.ReadVec2("scale", e.localScale);
        s.Read("rotation", e.rotation);
        s.ReadColor("color", e.color);
        s.Read("alpha", e.groupAlpha);
        s.Read("sortingOrder", e.sortingOrder);
        if (const json* components = s.Get("components")) AddComponents(*components, e);
        if (const json* children = s.Get("children")) {
            if (!children->is_array()) Fail(&e, "\"children\" must be an array");
            for (const json& c : *children)
                work_.push_back({c, &e});
        }
        if (const json* repeat = s.Get("repeat")) ExpandRepeat(*repeat, e);
        s.CheckAllRead();
    } catch (const json::exception& ex) {
        Fail(&e, ex.what());
    }
}

void SceneBuilder::AddComponents(const json& components, Element& e) {
    if (!components.is_object()) Fail(&e, "\"components\" must be an object keyed by component type");
    for (auto it = components.begin(); it != components.end(); ++it) {
        const std::string& type = it.key();
        Settings s(it.value(), file_ + ": \"" + e.FullPath() + "\": " + type);
        if (auto parser = EngineComponents().find(type); parser != EngineComponents().end()) {
            parser->second(s, e);
        } else if (auto behaviour = BehaviourRegistry::Get().Make(type)) {
            behaviour->scene_ = scene_.get();
            scene_->behaviours_.push_back(behaviour.get());
            e.AddComponent(std::move(behaviour));
        } else {
            Fail(&e, "unknown component \"" + type + "\"");
        }
        s.CheckAllRead();
    }
}

void SceneBuilder::ExpandRepeat(const json& repeat, Element& e) {
    Settings s(repeat, file_ + ": \"" + e.FullPath() + "\": repeat");
    const json* tpl = s.Get("template");
    if (!tpl || !tpl->is_object()) Fail(&e, "a repeat block needs a \"template\" element");
    int count = 0, columns = 0;
    Vec2 origin{}, step{};
    s.Read("count", count);
    s.Read("columns", columns);
    s.ReadVec2("origin", origin);
    s.ReadVec2("step", step);
    std::vector<Vec2> places;
    if (const json* p = s.Get("places")) {
        if (!p->is_array()) Fail(&e, "\"places\" must be an array of [x, y]");
        for (const json& place : *p)
            places.push_back(s.ToVec2(place, "places"));
        count = static_cast<int>(places.size());
    }
    const json* each = s.Get("each");
    if (each && (!each->is_array() || static_cast<int>(each->size()) > count))
        Fail(&e, "\"each\" must be an array of at most \"count\" overrides");
    s.CheckAllRead();
    if (count < 0) Fail(&e, "a negative repeat count");
    for (int i = 0; i < count; ++i) {
        json item = *tpl;
        if (each && i < static_cast<int>(each->size())) item.merge_patch((*each)[i]);
        Substitute(item, i);
        item["name"] = std::to_string(i);
        Vec2 at = places.empty() ? origin + Vec2{step.x * (columns > 0 ? i % columns : i),
                                                 step.y * (columns > 0 ? i / columns : 0)}
                                 : places[i];
        if (auto pos = item.find("position"); pos != item.end()) at = at + s.ToVec2(*pos, "position");
        item["position"] = {at.x, at.y};
        work_.push_back({std::move(item), &e});
    }
}

}  // namespace qv
