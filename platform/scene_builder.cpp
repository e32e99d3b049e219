/*
 * Turns the JSON text of a scene into a tree of elements with their components, a few elements at
 * a time so that a load can be spread over frames. The constructor parses the text and counts what
 * it will produce, reading included files as it meets them, so a scene that is too large, too deep
 * or includes itself fails before an element is made. The top elements then go into a queue;
 * building one element reads its fields, attaches its components and queues its children and
 * repeated items behind what already waits. Queue entries point into the parsed JSON, which the
 * builder's sources or a shared copy keep alive. Once Build returns true, Take hands the scene
 * over, still to be activated. Bad input throws a SceneError that starts with the place in the
 * file.
 */
#include "platform/scene_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/physics2d.h"
#include "platform/popup.h"
#include "platform/ui.h"

namespace qv {

using nlohmann::json;

namespace {

// What an error is about: the place in a file, the element once it exists, and which part of it.
struct Context {
    const SceneSource* source;
    // An offset into the source's text, which Where turns into the place that the message shows.
    size_t at;
    // Stays null while no element exists. BuildElement puts the parent here until the element
    // itself has been made.
    const Element* element = nullptr;
    std::string_view part = {};
};

// Puts the message together from the outside in: place, element path, part, then what is wrong.
// The scene's own root has no parent and is left out, so an error about a top element without a
// name shows just the place.
[[noreturn]] void Fail(const Context& c, const std::string& what) {
    std::string where = c.source->Where(c.at);
    if (c.element && c.element->parent()) where += ": \"" + c.element->FullPath() + "\"";
    if (!c.part.empty()) where += ": " + std::string(c.part);
    throw SceneError(where + ": " + what);
}

// A value as an error shows it: short enough for one line.
std::string Shown(const json& v) {
    // The limit is in bytes of the dumped JSON, not in characters.
    constexpr size_t kLongest = 60;
    std::string text = v.dump();
    if (text.size() <= kLongest) return text;
    size_t cut = kLongest;
    // A UTF-8 continuation byte has the bits 10xxxxxx. The cut steps back until the first dropped
    // byte starts a character: if a three-byte character begins at byte 59, the cut moves from 60
    // to 59 and the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a UTF-8 character
    return text.substr(0, cut) + "...";
}

template <class T>
constexpr const char* KindOf() {
    // Must come before the integral test, because bool is an integral type too. The texts complete
    // the sentence "must be ..., got ..." in Settings::Read.
    if constexpr (std::is_same_v<T, bool>) {
        return "true or false";
    } else if constexpr (std::is_integral_v<T>) {
        return "a whole number";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "a number";
    } else {
        return "a text";
    }
}

// Reads a value as T; false for another type, or a number that T cannot hold.
template <class T>
bool Convert(const json& v, T& out) {
    // bool is asked first for the same reason as in KindOf: the integral branch would otherwise
    // take it and accept numbers for a flag.
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // The JSON library reports unsigned numbers as integers as well, so they are taken first
        // and compared as uint64_t; a value above the int64_t range would wrap in the branch
        // below. For an int16_t, 40000 is above 32767 and is refused rather than wrapped. A number
        // written as 3.0 is a floating one and matches neither branch.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
        } else if (v.is_number_integer()) {
            const auto i = v.get<int64_t>();
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
            out = static_cast<T>(i);
        } else {
            return false;
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // Whole numbers are welcome here, so a scene can say 1 where a float is meant.
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        // Checked before the cast, since narrowing a double that the type cannot hold is
        // undefined. For a float, 1e39 is refused.
        if (std::abs(d) > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(d);
    } else {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
    }
    return true;
}

// Reads settings from one JSON object and complains about any key nobody read, so a typo in a scene
// file is an error instead of a silent default.
class Settings {
  public:
    // The JSON is kept by reference and must outlive this object. A value that is not an object
    // stops here, so the lookups below can rely on having one.
    Settings(const json& j, Context context) : j_(j), context_(context) {
        if (!j_.is_object()) Fail("expected an object");
    }
    // The qualified name is needed: a plain Fail would find this member, not the function above.
    [[noreturn]] void Fail(const std::string& what) const { qv::Fail(context_, what); }
    // The key counts as read even when it is absent or its value goes unused. That is how callers
    // permit a "comment": they call Get and drop the result.
    const json* Get(const char* key) {
        read_.push_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    template <class T>
    void Read(const char* key, T& out) {
        // An absent key leaves `out` as it was, so the default is whatever the caller or the
        // component already holds. Convert writes to `out` just when it succeeds.
        if (const json* v = Get(key); v && !Convert(*v, out))
            Fail("\"" + std::string(key) + "\" must be " + KindOf<T>() + ", got " + Shown(*v));
    }
    void ReadVec2(const char* key, Vec2& out) {
        if (const json* v = Get(key)) out = ToVec2(*v, key);
    }
    void ReadColor(const char* key, Color& out) {
        if (const json* v = Get(key)) out = ToColor(*v, key);
    }
    // Has to run after the last read of this object; a key fetched later would be reported as
    // unknown.
    void CheckAllRead() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
                Fail("unknown field \"" + it.key() + "\"");
    }
    Vec2 ToVec2(const json& v, const char* key) const {
        float x = 0, y = 0;
        // A single number stands for both axes, so a "scale" of 2 becomes {2, 2}. Otherwise the
        // value must be an array of exactly two numbers.
        if (Convert(v, x)) return {x, x};
        if (v.is_array() && v.size() == 2 && Convert(v[0], x) && Convert(v[1], y)) return {x, y};
        Fail("\"" + std::string(key) + "\" must be [x, y], got " + Shown(v));
    }
    Color ToColor(const json& v, const char* key) const {
        Color c;
        if (v.is_array() && (v.size() == 3 || v.size() == 4) && Convert(v[0], c.r) && Convert(v[1], c.g) &&
            Convert(v[2], c.b) && (v.size() == 3 || Convert(v[3], c.a))) {
            // Three numbers mean an opaque colour.
            if (v.size() == 3) c.a = 1;
            return c;
        }
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // The digits are checked before std::stoi sees them, because it would throw its own
            // exception on other text. "#ff8000" gives r = 255/255 = 1, g = 128/255, about 0.5, b
            // = 0 and, without a fourth pair, alpha 1.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
                return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            }
        }
        Fail("\"" + std::string(key) + "\" must be [r, g, b, a] or \"#rrggbb[aa]\", got " + Shown(v));
    }

  private:
    const json& j_;
    Context context_;
    // Views, not copies: the key texts passed to Get must stay valid until CheckAllRead has run.
    // String literals do.
    std::vector<std::string_view> read_;  // a handful of keys: a list is quicker than a set
};

// The settings of a game component, read through the same checks as an engine component's.
class BehaviourSettings final : public SceneSettings {
  public:
    // Settings::Read is a template and cannot be virtual, so each type that a behaviour may read
    // gets its own override. They all go through the one Settings object, so CheckAllRead in
    // AddComponents also sees the keys that the behaviour read.
    explicit BehaviourSettings(Settings& s) : s_(s) {}
    void Read(const char* key, int& out) override { s_.Read(key, out); }
    void Read(const char* key, int16_t& out) override { s_.Read(key, out); }
    void Read(const char* key, bool& out) override { s_.Read(key, out); }
    void Read(const char* key, std::string& out) override { s_.Read(key, out); }

  private:
    Settings& s_;
};

// Anchor presets: a name for the common anchor pairs.
bool AnchorPreset(const std::string& name, RectTransform& rt) {
    // Each pair is anchorMin, then anchorMax, as fractions of the parent with y = 1 at the top.
    // Equal values on an axis pin the element to a point; different ones stretch it, so
    // "top-stretch" spans x from 0 to 1 and stays at y = 1.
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
    // An absent key and an empty text both mean the fallback; another name that is not in the
    // table is an error.
    if (value.empty()) return fallback;
    auto it = names.find(value);
    if (it == names.end()) s.Fail("\"" + std::string(key) + "\" has no value \"" + value + "\"");
    return it->second;
}

void ParseHandler(Settings& s, const char* key, std::string& handler, std::string* argument) {
    std::string desc;
    s.Read(key, desc);
    if (desc.empty()) return;
    const size_t colon = desc.find(':');
    // With no colon, substr takes the whole text. Just the first colon splits: "Shop.Buy:a:b"
    // gives the handler "Shop.Buy" and the argument "a:b".
    handler = desc.substr(0, colon);
    if (argument && colon != std::string::npos) argument->assign(desc.substr(colon + 1));
    // Looks at the part before the colon, so a dot inside the argument does not make a name valid.
    // Whether the handler exists is found out when the scene activates.
    if (handler.find('.') == std::string::npos)
        s.Fail("\"" + std::string(key) + "\" must name \"Class.Operation\", got \"" + desc + "\"");
}

// More pixels than a quarter of the reference screen (a wall is 720 x 1280).
// Whether a hidden element's pictures are read ahead: outside any popup they are (a button that comes
// later in a round), inside one as the nearest popup asks.
bool IsReadAhead(const Element& e) {
    // The walk starts at the element itself and ends at the nearest popup. Ancestors already carry
    // their components here, because BuildElement queues children after it has added the parent's
    // components.
    for (const Element* at = &e; at; at = at->parent())
        if (const Popup* popup = at->Get<Popup>()) return popup->readAhead;
    return true;
}

bool IsLargePicture(const Sprite& sprite) {
    // This is 230400 pixels. The comparison is strict, so a 480 x 480 picture, exactly that many,
    // is not large. The width is widened to 64 bits before the multiplication so that the product
    // cannot overflow an int.
    constexpr int64_t kLargePixels = 720 * 1280 / 4;
    return static_cast<int64_t>(sprite.width()) * sprite.height() > kLargePixels;
}

using ComponentParser = std::function<void(Settings&, Element&)>;

// Maps a component type's name in the scene file to the function that adds the component and reads
// its settings. The table is made once, at the first call. A parser need not check for leftover
// keys, since AddComponents does so after it; a new setting does have to be read here, or scenes
// that use it fail as having an unknown field.
const std::map<std::string, ComponentParser>& EngineComponents() {
    static const std::map<std::string, ComponentParser> parsers = {
        {"Image",
         [](Settings& s, Element& e) {
             auto& img = e.Add<Image>();
             std::string sprite;
             s.Read("sprite", sprite);
             if (!sprite.empty()) {
                 img.sprite = Sprite::Load(sprite);
                 // A misspelt picture stops the load. An Image with no "sprite", or an empty one,
                 // is allowed and just has no picture.
                 if (!img.sprite) s.Fail("picture \"" + sprite + "\" is missing");
                 // A picture is decoded as the scene is built, so the frame that first shows it does not
                 // stall on it; but a large one hidden at first (a wall, a chapter's picture), and one in a
                 // hidden popup that does not ask for it, wait until they are first drawn, so one never
                 // shown holds no pixels.
                 if (e.activeInHierarchy() || (!IsLargePicture(*img.sprite) && IsReadAhead(e)))
                     img.sprite->ReadAhead();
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
             s.Read("envelope", img.envelope);
             s.Read("raycastTarget", img.raycastTarget);
             // Comes last because the sprite must be loaded by then, and BuildElement has already
             // read the element's "size".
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
             s.Read("shrinkToFit", t.shrinkToFit);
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
             // A button keeps the text after the colon as its argument; the toggle and the input
             // field below pass null because they take none.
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
             // Set without a notification: handlers are resolved when the scene activates, so at
             // this point there is nothing to call.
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
             s.Read("inertia", v.inertia);
             s.Read("decelerationRate", v.decelerationRate);
         }},
        {"CanvasScaler",
         [](Settings& s, Element& e) {
             auto& c = e.Add<CanvasScaler>();
             s.ReadVec2("referenceResolution", c.referenceResolution);
             using M = CanvasScaler::ScreenMatchMode;
             c.screenMatchMode = ReadEnum<M>(
                 s, "screenMatchMode", {{"matchWidthOrHeight", M::MatchWidthOrHeight}, {"expand", M::Expand}},
                 M::MatchWidthOrHeight);
             s.Read("match", c.matchWidthOrHeight);
         }},
        {"SafeArea", [](Settings&, Element& e) { e.Add<SafeArea>(); }},
        {"CameraCanvas", [](Settings&, Element& e) { e.Add<CameraCanvas>(); }},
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
             s.Read("enabled", a.enabled);
         }},
        {"Popup", [](Settings& s, Element& e) { s.Read("readAhead", e.Add<Popup>().readAhead); }},
        {"RectMask", [](Settings&, Element& e) { e.Add<RectMask>(); }},
        {"MusicPlayer", [](Settings&, Element& e) { e.Add<MusicPlayer>(); }},
        {"EffectPlayer", [](Settings&, Element& e) { e.Add<EffectPlayer>(); }},
        {"BoxCollider",
         [](Settings& s, Element& e) {
             auto& c = e.Add<BoxCollider>();
             // Starts from the component's own values, so the setters below write back the
             // defaults for settings that the scene leaves out.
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
    // Works in place and goes down through arrays and objects, changing values but not keys. With
    // index 2, "Tile{i} of {n}" becomes "Tile2 of 3".
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (auto [key, value] : {std::pair{"{i}", index}, std::pair{"{n}", index + 1}}) {
            // Both placeholders are three characters long, which is the 3 in the replacement. The
            // search goes on from where the number was put; digits cannot form a placeholder, so
            // the loop ends.
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at))
                s.replace(at, 3, std::to_string(value));
        }
        j = s;
    } else if (j.is_structured()) {
        for (auto& v : j)
            Substitute(v, index);
    }
}

// The key alone decides, whatever its value; SceneBuilder::Include checks the value and refuses
// the other fields of an element.
bool IsInclude(const json& desc) {
    return desc.is_object() && desc.contains("include");
}

// An include names a file below the scene folder, plainly: parts of letters, digits, '_', '-' and '.'
// joined by '/', none of them "." or "..". No path leaves the folder, and no "{i}" of a repeat changes it.
bool IsPlainRelativePath(const std::string& path) {
    if (path.empty() || path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               "0123456789_-./") != std::string::npos)
        return false;
    // The bound is <= so that the empty part after a closing '/' is looked at too: for "a/" the
    // second round begins at 2, the text's length, and refuses it. A leading '/' fails on its
    // empty first part.
    for (size_t begin = 0; begin <= path.size();) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = std::string_view(path).substr(begin, end - begin);
        if (part.empty() || part == "." || part == "..") return false;
        begin = end + 1;
    }
    return true;
}

// How many elements a repeat block makes, as the builder will read it. What the builder will refuse
// counts as none; a count beyond the scene's limit counts as just past it, so the sum cannot overflow.
int64_t RepeatCount(const json& repeat) {
    // "places" wins over "count", as it does in ExpandRepeat. The two must agree, or the count
    // made up front would differ from what is built.
    if (auto places = repeat.find("places"); places != repeat.end() && places->is_array())
        return static_cast<int64_t>(places->size());
    auto count = repeat.find("count");
    if (count == repeat.end()) return 0;
    if (count->is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(count->get<uint64_t>(), kMaxSceneElements + 1));
    // Reached by signed values. A negative count becomes 0 here and is refused when ExpandRepeat
    // reads it.
    if (count->is_number_integer())
        return std::clamp<int64_t>(count->get<int64_t>(), 0, kMaxSceneElements + 1);
    return 0;
}

// An override of "each" that changes what its element holds, so that element must be counted on its own.
bool ChangesStructure(const json& override) {
    // "children" and "repeat" are what Count looks into below an element, so overrides of other
    // fields, such as a colour, leave the template's count valid.
    return override.is_object() && (override.contains("children") || override.contains("repeat"));
}

// Adds to an element count, stopping at the scene's limit.
void AddCount(int64_t& total, int64_t more, const SceneSource& source, size_t at) {
    // Used both for the scene's total and for the partial sums within Count, so a huge scene stops
    // at the first sum past the limit.
    total += more;
    if (total > kMaxSceneElements)
        throw SceneError(source.Where(at) + ": the scene would have more than " +
                         std::to_string(kMaxSceneElements) + " elements");
}

}  // namespace

SceneBuilder::SceneBuilder(std::string name, std::string_view text, std::string file, std::string sceneDir)
    : sceneDir_(std::move(sceneDir)), scene_(std::make_unique<Scene>(std::move(name))) {
    scene_->file_ = file;
    // Sources are held by pointer, so a SceneSource stays where it is while includes add more
    // entries to the map; the queue and the include stack keep plain pointers to them.
    const SceneSource& source =
        *sources_.emplace(file, std::make_unique<SceneSource>(file, text)).first->second;
    const json& doc = source.doc();
    const auto roots = doc.find("roots");
    // Looking up a key in JSON that is not an object finds nothing, so a file holding a bare array
    // ends in this error too.
    if (roots == doc.end() || !roots->is_array())
        throw SceneError(source.Where(source.OffsetOf(doc, 0)) +
                         ": a scene file is an object with a \"roots\" array");
    // The scene's own file is the bottom of the include stack, so including it again from below
    // counts as a cycle.
    including_.push_back(&source);
    for (const json& root : *roots) {
        const size_t at = source.OffsetOf(root, 0);
        // The limit covers all the roots together. Counting a root also loads the files it
        // includes, so building takes them from memory.
        AddCount(total_, Count(root, source, at, 1), source, at);
        work_.push_back({&root, &scene_->root(), &source, at, nullptr});
    }
}

// Returns how many elements this description will make, itself included. It mirrors BuildElement
// and ExpandRepeat: a new way to create elements there needs its counterpart here, or the limits
// no longer hold.
int64_t SceneBuilder::Count(const json& desc, const SceneSource& source, size_t at, int depth) {
    if (!desc.is_object()) return 0;  // the builder says what is wrong with it
    if (IsInclude(desc)) {
        const SceneSource& included = Include(desc, source, at);
        // The stack holds the files that are open on the way down to this point. Including one
        // file twice side by side is fine, since it is popped in between; meeting it inside itself
        // is a cycle, reported as "a -> b -> a".
        if (std::find(including_.begin(), including_.end(), &included) != including_.end()) {
            std::string chain;
            for (const SceneSource* s : including_)
                chain += s->file() + " -> ";
            throw SceneError(source.Where(at) + ": an include cycle: " + chain + included.file());
        }
        including_.push_back(&included);
        const json& root = included.doc();
        // The included root takes the place of the include, so the depth stays the same.
        const int64_t n = Count(root, included, included.OffsetOf(root, 0), depth);
        including_.pop_back();
        return n;
    }
    // Roots are at depth 1. The check comes before the children are visited, which also bounds
    // this recursion.
    if (depth > kMaxElementDepth)
        throw SceneError(source.Where(at) + ": elements are nested more than " +
                         std::to_string(kMaxElementDepth) + " deep");
    int64_t n = 1;
    if (auto children = desc.find("children"); children != desc.end() && children->is_array())
        for (const json& child : *children)
            AddCount(n, Count(child, source, source.OffsetOf(child, at), depth + 1), source, at);
    auto repeat = desc.find("repeat");
    if (repeat == desc.end() || !repeat->is_object()) return n;
    auto tpl = repeat->find("template");
    if (tpl == repeat->end()) return n;
    const size_t tplAt = source.OffsetOf(*tpl, at);
    // The template is counted once and multiplied, so a long repeat costs no more to count than a
    // short one.
    const int64_t perItem = Count(*tpl, source, tplAt, depth + 1);
    const int64_t items = RepeatCount(*repeat);
    int64_t plainItems = items;
    if (auto each = repeat->find("each"); each != repeat->end() && each->is_array()) {
        // Items whose override changes their structure are counted one by one and taken out of the
        // multiplication. For 10 items of a 3-element template, with one override that makes its
        // item 5 elements, the sum is 1 + 5 + 9 * 3 = 33, the 1 being the element that holds the
        // repeat.
        for (size_t i = 0; i < each->size() && static_cast<int64_t>(i) < items; ++i) {
            if (!ChangesStructure((*each)[i])) continue;
            // The same merge as in ExpandRepeat: objects are merged key by key, an array such as
            // "children" is replaced whole, and a null removes its key.
            json item = *tpl;
            item.merge_patch((*each)[i]);
            AddCount(n, Count(item, source, tplAt, depth + 1), source, at);
            --plainItems;
        }
    }
    // Both factors are at most just past the limit, so the product fits.
    AddCount(n, plainItems * perItem, source, at);
    return n;
}

const SceneSource& SceneBuilder::Include(const json& include, const SceneSource& from, size_t at) {
    Settings s(include, {&from, at, nullptr, "include"});
    // Besides "include", a comment is the one thing allowed here. An include cannot move or change
    // the element it brings in.
    s.Get("comment");
    std::string path;
    s.Read("include", path);
    s.CheckAllRead();
    if (!IsPlainRelativePath(path))
        s.Fail("\"" + path +
               "\" must be a file inside the scene folder: a relative path of letters, digits, '_', '-' "
               "and '.', without \".\" or \"..\" parts");
    const std::string file = sceneDir_ + "/" + path;
    // Each file is read and parsed once, however many times it is included. It enters the map
    // after its checks have passed.
    auto it = sources_.find(file);
    if (it == sources_.end()) {
        const auto text = Files::ReadText(file);
        if (!text) s.Fail("the included file \"" + file + "\" cannot be read");
        auto source = std::make_unique<SceneSource>(file, *text);
        const json& doc = source->doc();
        // The root of an included file may not be another include, so BuildElement has just one
        // step to follow. Elements further down in it may include more files.
        if (!doc.is_object() || IsInclude(doc))
            throw SceneError(source->Where(source->OffsetOf(doc, 0)) +
                             ": an included file holds one element (an object with a \"name\")");
        it = sources_.emplace(file, std::move(source)).first;
    }
    return *it->second;
}

// Handles up to `budget` queue entries and returns true when none are left. A budget of 0 builds
// nothing and merely reports. The queue is first in, first out, so an element is made before its
// children, and siblings keep the order in which they were queued.
bool SceneBuilder::Build(int budget) {
    while (budget-- > 0 && !work_.empty()) {
        // Taken out of the queue before it is built, because BuildElement pushes new entries onto
        // the same queue.
        const Work w = std::move(work_.front());
        work_.pop_front();
        BuildElement(w);
    }
    return work_.empty();
}

std::unique_ptr<Scene> SceneBuilder::Take() {
    // The places recorded for the elements are plain pointers to these lines. The scene shares
    // ownership of them so that errors during activation can still name a line after the builder
    // is gone.
    for (const auto& [file, source] : sources_)
        scene_->files_.push_back(source->lines());
    // The builder's own pointer is empty after this, so Take ends its use.
    return std::move(scene_);
}

void SceneBuilder::BuildElement(const Work& w) {
    if (IsInclude(*w.desc)) {
        const SceneSource& included = Include(*w.desc, *w.source, w.at);
        const json& root = included.doc();
        const size_t at = included.OffsetOf(root, 0);
        // Outside a repeat the parsed file is used directly, with no copy. The direct call handles
        // the included element within the same unit of the budget.
        if (w.index < 0) return BuildElement({&root, w.parent, &included, at, nullptr, -1});
        // Inside a repeated element the included one takes the item's "{i}" and "{n}", as if written there.
        auto made = std::make_shared<json>(root);
        // Works on a copy, because the parsed file is shared by every include of it and the next
        // item needs its placeholders intact.
        Substitute(*made, w.index);
        const json* desc = made.get();
        return BuildElement({desc, w.parent, &included, at, std::move(made), w.index});
    }
    const json& desc = *w.desc;
    // Used until the element exists, so errors about a missing name point at the parent.
    const Context inParent{w.source, w.at, w.parent};
    if (!desc.is_object()) Fail(inParent, "a child must be an object");
    const auto name = desc.find("name");
    if (name == desc.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        Fail(inParent, "an element without a name (a \"name\" text)");
    Element& e = w.parent->AddChild(name->get<std::string>());
    ++built_;
    // Kept for the errors found while the scene activates, when the JSON is no longer at hand.
    scene_->places_.emplace(&e, Scene::Place{w.source->lines().get(), w.at});
    Settings s(desc, {w.source, w.at, &e});
    s.Get("name");
    s.Get("comment");  // a note for the next designer
    bool active = true;
    s.Read("active", active);
    // Set before the components are added: the Image parser asks whether the element is shown to
    // decide on reading its picture ahead.
    e.SetActive(active);
    std::string anchor;
    // The preset is applied first, so an "anchorMin" or "anchorMax" beside it overrides that
    // corner.
    s.Read("anchor", anchor);
    if (!anchor.empty() && !AnchorPreset(anchor, e.rect)) s.Fail("unknown anchor \"" + anchor + "\"");
    s.ReadVec2("anchorMin", e.rect.anchorMin);
    s.ReadVec2("anchorMax", e.rect.anchorMax);
    // A stretched element fills its parent unless a size is given.
    if (e.rect.anchorMin.x != e.rect.anchorMax.x) e.rect.sizeDelta.x = 0;
    // Each axis is treated on its own, and both before "size" is read, so an explicit size wins.
    // With "top-stretch" the x size becomes 0 while y keeps its default.
    if (e.rect.anchorMin.y != e.rect.anchorMax.y) e.rect.sizeDelta.y = 0;
    s.ReadVec2("pivot", e.rect.pivot);
    s.ReadVec2("position", e.rect.anchoredPosition);
    s.ReadVec2("size", e.rect.sizeDelta);
    s.ReadVec2("scale", e.localScale);
    s.Read("rotation", e.rotation);
    s.ReadColor("color", e.color);
    s.Read("alpha", e.groupAlpha);
    s.Read("sortingOrder", e.sortingOrder);
    // Comes after the rectangle's fields, since a component such as an Image with "nativeSize"
    // works on the finished rectangle.
    if (const json* components = s.Get("components")) AddComponents(*components, e, w);
    if (const json* children = s.Get("children")) {
        // Children are queued, not built here, which keeps one step small. Each entry carries on
        // the shared JSON copy, because the child's description may lie inside it, and the repeat
        // index, for includes further down.
        if (!children->is_array()) s.Fail("\"children\" must be an array");
        for (const json& c : *children)
            work_.push_back({&c, &e, w.source, w.source->OffsetOf(c, w.at), w.made, w.index});
    }
    // Queued after the plain children, so repeated items follow them among this element's
    // children.
    if (const json* repeat = s.Get("repeat")) ExpandRepeat(*repeat, e, w);
    s.CheckAllRead();
}

void SceneBuilder::AddComponents(const json& components, Element& e, const Work& w) {
    const Context here{w.source, w.source->OffsetOf(components, w.at), &e};
    if (!components.is_object()) Fail(here, "\"components\" must be an object keyed by component type");
    // The JSON library keeps an object's keys sorted, so components are added in the alphabetical
    // order of their types, not as the file lists them.
    for (auto it = components.begin(); it != components.end(); ++it) {
        const std::string& type = it.key();
        Settings s(it.value(), {w.source, w.source->OffsetOf(it.value(), here.at), &e, type});
        // Engine components are looked up first; a behaviour registered under one of their names
        // would not be reached.
        if (auto parser = EngineComponents().find(type); parser != EngineComponents().end()) {
            parser->second(s, e);
        } else if (auto behaviour = BehaviourRegistry::Get().Make(type)) {
            BehaviourSettings settings(s);
            // Runs before the behaviour is attached to its element or told its scene, so
            // ReadSettings cannot use either.
            behaviour->ReadSettings(settings);
            behaviour->scene_ = scene_.get();
            // The scene's list holds a plain pointer, noted before the next line moves ownership
            // to the element.
            scene_->behaviours_.push_back(behaviour.get());
            e.AddComponent(std::move(behaviour));
        } else {
            Fail(here, "unknown component \"" + type + "\"");
        }
        s.CheckAllRead();
    }
}

void SceneBuilder::ExpandRepeat(const json& repeat, Element& e, const Work& w) {
    Settings s(repeat, {w.source, w.source->OffsetOf(repeat, w.at), &e, "repeat"});
    const json* tpl = s.Get("template");
    // The template must be written out here because the items are made by patching it. Its
    // children may be includes.
    if (!tpl || !tpl->is_object() || IsInclude(*tpl)) s.Fail("a repeat block needs a \"template\" element");
    int count = 0, columns = 0;
    Vec2 origin{}, step{};
    s.Read("count", count);
    s.Read("columns", columns);
    s.ReadVec2("origin", origin);
    s.ReadVec2("step", step);
    std::vector<Vec2> places;
    if (const json* p = s.Get("places")) {
        if (!p->is_array()) s.Fail("\"places\" must be an array of [x, y]");
        for (const json& place : *p)
            places.push_back(s.ToVec2(place, "places"));
        // The number of places replaces any "count" given beside them.
        count = static_cast<int>(places.size());
    }
    const json* each = s.Get("each");
    // Overrides belong to the items by position and may be fewer than the items, but not more.
    // Each must be an object, since merging another value would replace the whole item.
    if (each && (!each->is_array() || static_cast<int>(each->size()) > count ||
                 !std::all_of(each->begin(), each->end(), [](const json& o) { return o.is_object(); })))
        s.Fail("\"each\" must be an array of at most \"count\" overrides");
    s.CheckAllRead();
    if (count < 0) s.Fail("a negative repeat count");
    const size_t tplAt = w.source->OffsetOf(*tpl, w.at);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<json>(*tpl);
        // The order matters: the override goes in first so that its own "{i}" and "{n}" are
        // replaced as well, and the name is set after both, so an item is named by its index
        // whatever the template or override says.
        if (each && i < static_cast<int>(each->size())) item->merge_patch((*each)[i]);
        // This also reaches into a nested repeat's template, so placeholders there take the outer
        // index and the inner items differ by name, place and override.
        Substitute(*item, i);
        (*item)["name"] = std::to_string(i);
        // With columns the items fill a grid row by row: for 4 columns and a step of {10, -20},
        // item 6 is in column 2 of row 1, at origin + {20, -20}. Without columns they form one row
        // along x, and step.y has no effect. Listed places replace origin and step.
        Vec2 place = places.empty() ? origin + Vec2{step.x * (columns > 0 ? i % columns : i),
                                                    step.y * (columns > 0 ? i / columns : 0)}
                                    : places[i];
        // A position in the template or the override is an offset from the item's place, not a
        // replacement for it.
        if (auto pos = item->find("position"); pos != item->end()) place = place + s.ToVec2(*pos, "position");
        (*item)["position"] = {place.x, place.y};
        // Taken before the pointer is moved into the entry. The entry, and those of the item's
        // children, then keep this copy of the JSON alive.
        const json* desc = item.get();
        // Within an outer repeated element, every string already took the outer index.
        work_.push_back({desc, &e, w.source, tplAt, std::move(item), w.index >= 0 ? w.index : i});
    }
}

}  // namespace qv
