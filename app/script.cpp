/*
 * Drives the running game from text commands, one a line, and writes one JSON answer for each. Run
 * reads the lines, Execute parses one and prints its answer, and Dispatch brings the layout up to
 * date and picks the method for the command. Commands that touch or type first find their element
 * or field, then queue input events and run whole frames, since the game acts on the input only in
 * a frame. A refused command is answered with an error and the script goes on; a line that is too
 * long ends it.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "app/options.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"

namespace qv {

using nlohmann::json;

namespace {

json Ok() {
    return {{"ok", true}};
}
json Error(std::string message) {
    return {{"ok", false}, {"error", std::move(message)}};
}

// The whole text is one number of that type, and a finite one.
template <typename Number>
bool ParseNumber(const std::string& s, Number& out) {
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12abc". It also takes no leading space or plus sign.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // from_chars reads "inf" and "nan" as floating-point numbers, so they have to be turned away
    // here.
    if constexpr (std::is_floating_point_v<Number>) return std::isfinite(out);
    return true;
}

// Whole numbers are ints, other numbers floats, the rest text.
PrefKind GuessKind(const std::string& value) {
    // Int is tried first because every int also reads as a float. "5" is an Int, "5.0" a Float,
    // and "3000000000", too big for an int, a Float as well; "nan" stays text.
    int i = 0;
    float f = 0;
    if (ParseNumber(value, i)) return PrefKind::Int;
    if (ParseNumber(value, f)) return PrefKind::Float;
    return PrefKind::String;
}

const char* KindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "unknown";
}

// Stores the value's text as that kind; false when it is not one.
bool SetPref(const std::string& key, PrefKind kind, const std::string& value) {
    // Each number is parsed before the store is touched, so a refused value leaves the old one in
    // place: "2.5" for an Int stops at the point and changes nothing.
    switch (kind) {
        case PrefKind::Int: {
            int i = 0;
            if (!ParseNumber(value, i)) return false;
            Prefs::SetInt(key, i);
            return true;
        }
        case PrefKind::Float: {
            float f = 0;
            if (!ParseNumber(value, f)) return false;
            Prefs::SetFloat(key, f);
            return true;
        }
        case PrefKind::String:
            Prefs::SetString(key, value);
            return true;
    }
    return false;
}

// "a/b" matches an element whose full path ends with those names.
bool PathEndsWith(const Element& e, const std::vector<std::string_view>& parts) {
    // Compares from the last name upwards: for "Panel/Ok" the element must be named Ok and its
    // parent Panel. A path with more names than the element has ancestors runs into a null parent
    // and fails.
    const Element* at = &e;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!at || at->name() != *it) return false;
        at = at->parent();
    }
    return true;
}

// The parts are views into the path, so the path must outlive them. There is always at least one
// part, and empty names are kept: "a//b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        // With no slash left, slash - start is still longer than the rest of the path, and substr
        // cuts it to the end.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A coordinate as short as it reads exactly: 1976, 412.5.
std::string Number(float v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return std::string(text, ec == std::errc() ? end : text);
}

// A wait or a run of frames longer than an hour of game time is a slip (1e300 would never end).
constexpr int kMaxWaitSeconds = 3600;
// At 60 frames a second this comes to 216000 frames.
constexpr int kMaxFrames = kMaxWaitSeconds * 60;

// Where a pointer touches the element (its centre), or an error when that lies off the screen, where no
// finger reaches.
bool ScreenPoint(const Element& target, Vec2& point, std::string& error) {
    // Checks only that the point is on the screen, not what covers it; TapPoint adds that test.
    // The far edges are outside: on a screen 450 wide, x 449.5 passes and 450 does not.
    point = target.ScreenBounds().Center();
    const Vec2 screen = Engine::Get().backend().ScreenSize();
    if (point.x >= 0 && point.x < screen.x && point.y >= 0 && point.y < screen.y) return true;
    error = "\"" + target.FullPath() + "\" lies at (" + Number(point.x) + ", " + Number(point.y) +
            "), off the " + Number(screen.x) + "x" + Number(screen.y) + " screen";
    return false;
}

// Exactly `digits` decimal digits from `at` in `text`.
bool ReadDigits(const std::string& text, size_t at, size_t digits, int& out) {
    // Reads digits alone, where from_chars would let "-5" pass as a two-character month. "07"
    // gives 0, then 0 * 10 + 7 = 7.
    if (at + digits > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD" into the date of `t`; whether the text has that shape (the date may still not exist).
bool ParseDate(const std::string& text, System::DateTime& t) {
    // The length is tested first, so the fixed positions after it are within the text.
    return text.size() == 10 && text[4] == '-' && text[7] == '-' && ReadDigits(text, 0, 4, t.year) &&
           ReadDigits(text, 5, 2, t.month) && ReadDigits(text, 8, 2, t.day);
}

// "HH:MM" into the time of `t`, at the start of that minute.
bool ParseTime(const std::string& text, System::DateTime& t) {
    // Clock hands in the current time, whose seconds would otherwise stay in the result.
    t.second = 0;
    return text.size() == 5 && text[2] == ':' && ReadDigits(text, 0, 2, t.hour) &&
           ReadDigits(text, 3, 2, t.minute);
}

std::string ClockText(const System::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// One frame of the game with drawing; a script sees exactly what a player would.
void Frame() {
    Engine::Get().Frame();
}

}  // namespace

// False means only that a line was too long, which RunApp turns into exit status 2. The end of the
// input, a quit command and a game that is quitting all return true.
bool ScriptRunner::Run(std::istream& in) {
    // Both flags are tested before the next read, so nothing after a quit is taken from the input.
    for (std::string line; !quit_ && !Engine::Get().quitting();) {
        switch (ReadScriptLine(in, line)) {
            case LineRead::End:
                return true;
            case LineRead::TooLong:
                out_ << AnswerLine(Error("a line longer than " + std::to_string(kMaxScriptLine) +
                                         " bytes: this is no script, and it stops here"))
                     << std::endl;
                return false;
            case LineRead::Line:
                // Blank lines and comments get no answer, so answers pair with commands, not with
                // lines.
                if (!IsBlankOrComment(line)) Execute(line);
                break;
        }
    }
    return true;
}

// A line that does not parse is answered too, so each call writes exactly one line. The flush lets
// a program at the other end of a pipe read the answer before it sends its next command.
json ScriptRunner::Execute(const std::string& line) {
    std::string error;
    const std::optional<ScriptCommand> command = ParseScriptLine(line, error);
    const json answer = command ? Dispatch(*command) : Error(error);
    out_ << AnswerLine(answer) << std::endl;
    return answer;
}

// The arguments are indexed without a check below, so a command must arrive here with as many as
// it needs.
json ScriptRunner::Dispatch(const ScriptCommand& command) {
    const std::string& cmd = command.name;
    const std::vector<std::string>& w = command.args;
    // Elements may have moved since the last frame's layout (a scene just started, a script set a value).
    if (SceneManager::Get().active()) Engine::Get().Layout();
    // The methods below use the active scene without testing it, so this must come before them.
    // Quit alone works without one.
    if (!SceneManager::Get().active() && cmd != "quit") return Error("no scene is running");
    if (cmd == "tap") return Tap(w[0]);
    if (cmd == "press") return Press(w[0]);
    if (cmd == "release") return Release(w[0]);
    if (cmd == "drag") return Drag(w[0], w[1]);
    if (cmd == "key") return Key(w[0]);
    if (cmd == "wait") return Wait(w[0]);
    if (cmd == "frames") return Frames(w[0]);
    if (cmd == "shot") return Shot(w[0]);
    if (cmd == "dump") return Dump(w[0]);
    if (cmd == "state") return State();
    // The last argument tells a write from a read, because an empty value may be written too.
    if (cmd == "pref") return Pref(w[0], w.size() == 2 ? w[1] : std::string(), w.size() == 2);
    if (cmd == "lang") return Lang(w[0]);
    if (cmd == "window") return Window(w[0]);
    if (cmd == "clock") return Clock(w);
    if (cmd == "type") return Type(w[0]);
    // What is left after the parse is "quit".
    quit_ = true;
    return Ok();
}

// Finds the one element a path names, or returns null with the error set when there is none or
// more than one. It needs an active scene.
Element* ScriptRunner::Resolve(const std::string& path, std::string& error) const {
    Scene* scene = SceneManager::Get().active();
    std::vector<Element*> matches;
    if (!path.empty() && path[0] == '@') {
        // @Class.Operation[:arg]: the one active button bound to that handler.
        const std::string binding = path.substr(1);
        // "@Shop.Buy:3" splits into the handler "Shop.Buy" and the argument "3". Without a colon
        // the handler is the whole text and a button matches whatever its argument.
        const size_t colon = binding.find(':');
        const std::string handler = binding.substr(0, colon);
        scene->root().ForEach([&](Element& e) {
            const Button* b = e.Get<Button>();
            if (b && b->handler == handler && e.activeInHierarchy() &&
                (colon == std::string::npos || b->argument == binding.substr(colon + 1)))
                matches.push_back(&e);
        });
        if (matches.empty()) error = "no active button is bound to " + binding;
    } else {
        const auto parts = Split(path);
        // Unlike the button form, this one does not ask whether an element is active: dump may
        // describe a hidden one, and TapPoint refuses it for a tap. The root itself is never a
        // match.
        scene->root().ForEach([&](Element& e) {
            if (&e != &scene->root() && PathEndsWith(e, parts)) matches.push_back(&e);
        });
        if (matches.empty()) error = "no element matches \"" + path + "\"";
    }
    // Taking the first match could touch the wrong element, so all the full paths are listed and
    // the script can name a longer one.
    if (matches.size() > 1) {
        error = std::to_string(matches.size()) + " elements match \"" + path + "\":";
        for (const Element* m : matches)
            error += " " + m->FullPath();
        return nullptr;
    }
    return matches.empty() ? nullptr : matches[0];
}

// Gives the target's centre if a tap there would reach it: the target must be active, on the
// screen, and related to what the raycast hits.
bool ScriptRunner::TapPoint(Element& target, Vec2& point, std::string& error) const {
    if (!target.activeInHierarchy()) {
        error = "\"" + target.FullPath() + "\" is not shown";
        return false;
    }
    if (!ScreenPoint(target, point, error)) return false;
    Scene* scene = SceneManager::Get().active();
    Element* hit = Engine::Get().events().Raycast(scene->RootsInDrawOrder(), point);
    // A hit on the target or on anything inside it counts, such as a label that lies on a button.
    for (Element* e = hit; e; e = e->parent())
        if (e == &target) return true;
    // The hit may be a child of the target's handler, or the target may have no graphic of its own.
    for (Element* e = &target; e; e = e->parent())
        if (e == hit) return true;
    // With no hit at all, neither loop above can succeed, and the message ends in the other
    // wording.
    error = "\"" + target.FullPath() + "\" is covered by " +
            (hit ? "\"" + hit->FullPath() + "\"" : "nothing that takes taps");
    return false;
}

// Says where a tap on the element would land, without queuing one. It does not come through
// Dispatch, so it tests for a scene and lays out by itself.
json ScriptRunner::Locate(const std::string& path) {
    if (!SceneManager::Get().active()) return Error("no scene is running");
    Engine::Get().Layout();
    std::string error;
    Element* target = Resolve(path, error);
    Vec2 at;
    if (!target || !TapPoint(*target, at, error)) return Error(error);
    return {{"ok", true}, {"x", at.x}, {"y", at.y}};
}

// Down and up each get a frame of their own, so the game sees a press and then a release.
json ScriptRunner::Tap(const std::string& path) {
    std::string error;
    Element* target = Resolve(path, error);
    Vec2 at;
    if (!target || !TapPoint(*target, at, error)) return Error(error);
    EventSystem& events = Engine::Get().events();
    events.Queue({RawPointer::Kind::Down, 0, at});
    Frame();
    events.Queue({RawPointer::Kind::Up, 0, at});
    Frame();
    return {{"ok", true}, {"tapped", target->FullPath()}};
}

// Leaves pointer 0 down after its frame. Waits or frames may follow to hold it there until Release
// lifts the same pointer.
json ScriptRunner::Press(const std::string& path) {
    std::string error;
    Element* target = Resolve(path, error);
    Vec2 at;
    if (!target || !TapPoint(*target, at, error)) return Error(error);
    Engine::Get().events().Queue({RawPointer::Kind::Down, 0, at});
    Frame();
    return {{"ok", true}, {"pressed", target->FullPath()}};
}

json ScriptRunner::Release(const std::string& path) {
    std::string error;
    Element* target = Resolve(path, error);
    Vec2 at;
    // Only the screen is checked, not cover, so a finger may be lifted over an element that
    // something else hides.
    if (!target || !ScreenPoint(*target, at, error)) return Error(error);
    EventSystem& events = Engine::Get().events();
    // The move comes first so that the pointer is at the target when it lifts, within the same
    // frame.
    events.Queue({RawPointer::Kind::Move, 0, at});
    events.Queue({RawPointer::Kind::Up, 0, at});
    Frame();
    return {{"ok", true}, {"released", target->FullPath()}};
}

// The start must be open to a tap, while the end only has to be on the screen.
json ScriptRunner::Drag(const std::string& from, const std::string& to) {
    std::string error;
    Element* start = Resolve(from, error);
    Vec2 a;
    if (!start || !TapPoint(*start, a, error)) return Error(error);
    Element* end = Resolve(to, error);
    Vec2 b;
    // Both ends are settled before the first event, so a bad end leaves no pointer down.
    if (!end || !ScreenPoint(*end, b, error)) return Error(error);
    EventSystem& events = Engine::Get().events();
    events.Queue({RawPointer::Kind::Down, 0, a});
    Frame();
    // A finger's path: ten frames of movement.
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        // Starting at 1 makes the last step land on b itself: from x 100 to 200 the moves go 110,
        // 120 and so on to 200. The cast keeps the division from being one of whole numbers, which
        // would give 0 until the last step.
        events.Queue({RawPointer::Kind::Move, 0, Lerp(a, b, static_cast<float>(i) / kSteps)});
        Frame();
    }
    events.Queue({RawPointer::Kind::Up, 0, b});
    Frame();
    return {{"ok", true}, {"from", start->FullPath()}, {"to", end->FullPath()}};
}

namespace {

// The keys a script can press, beside the back key: each queues what the keyboard would.
struct ScriptKey {
    std::string_view name;
    void (EventSystem::*queue)();
};
// Key and KnownKeys both read this table, so a new row is pressed and listed alike.
constexpr ScriptKey kTextKeys[] = {
    {"enter", &EventSystem::QueueReturn},
    {"backspace", &EventSystem::QueueBackspace},
    {"tab", &EventSystem::QueueTab},
};

// The keyboard's shortcuts.
struct ScriptCommandKey {
    std::string_view name;
    CommandKey key;
};
// These go through PressCommandKey with a value, where the keys above each have a method of their
// own.
constexpr ScriptCommandKey kCommandKeys[] = {
    {"pageup", CommandKey::PageUp},
    {"pagedown", CommandKey::PageDown},
    {"ctrl+s", CommandKey::Save},
};

// The back key is in neither table, so it is named by hand at the front.
std::string KnownKeys() {
    std::string names = "back";
    for (const ScriptKey& k : kTextKeys)
        names += std::string(", ") + std::string(k.name);
    for (const ScriptCommandKey& k : kCommandKeys)
        names += std::string(", ") + std::string(k.name);
    return names;
}

}  // namespace

json ScriptRunner::Key(const std::string& key) {
    EventSystem& events = Engine::Get().events();
    if (key == "back") {
        // The back key is a held state, not a queued event. It needs a frame down and a frame up,
        // or it would stay held and the next "key back" would be no new press.
        events.SetBackKeyHeld(true);
        Frame();
        events.SetBackKeyHeld(false);
        Frame();
        return Ok();
    }
    for (const ScriptKey& k : kTextKeys) {
        if (k.name != key) continue;
        (events.*k.queue)();
        Frame();
        return Ok();
    }
    for (const ScriptCommandKey& k : kCommandKeys) {
        if (k.name != key) continue;
        events.PressCommandKey(k.key);
        Frame();
        return Ok();
    }
    return Error("unknown key \"" + key + "\" (known: " + KnownKeys() + ")");
}

json ScriptRunner::Type(const std::string& text) {
    EventSystem& events = Engine::Get().events();
    // Without a focused field there is nothing to type into, so the script must tap one first.
    const InputField* field = events.focused();
    if (!field) return Error("no text field is being edited: tap one first");
    events.QueueText(text);
    Frame();
    // The text is read back after the frame, so the answer shows what the field now holds, not
    // what was sent.
    return {{"ok", true}, {"field", field->element()->FullPath()}, {"text", field->text()}};
}

json ScriptRunner::Wait(const std::string& seconds) {
    double s = 0;
    // ParseNumber has already refused NaN, which would pass both comparisons.
    if (!ParseNumber(seconds, s) || s < 0 || s > kMaxWaitSeconds)
        return Error("wait wants seconds (0 to " + std::to_string(kMaxWaitSeconds) + "), got \"" + seconds +
                     "\"");
    // Measured in unscaled time, so the game's time scale does not stretch the wait. A wait of 0
    // runs no frame.
    const double until = Time::unscaledTime + s;
    // The same slack as a routine's wait: 0.4 s is exactly 24 frames of 1/60 s.
    while (Time::unscaledTime + 1e-6 < until && !Engine::Get().quitting())
        Frame();
    return {{"ok", true}, {"time", Time::unscaledTime}};
}

json ScriptRunner::Frames(const std::string& count) {
    int n = 0;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    if (ec != std::errc() || end != count.data() + count.size() || n < 0 || n > kMaxFrames)
        return Error("frames wants a count (0 to " + std::to_string(kMaxFrames) + "), got \"" + count + "\"");
    // A count of 0 runs nothing and just reports the frame number; a game that quits ends the run
    // early.
    for (int i = 0; i < n && !Engine::Get().quitting(); ++i)
        Frame();
    return {{"ok", true}, {"frame", Time::frameCount}};
}

json ScriptRunner::Shot(const std::string& file) {
    // Five characters leave at least one before ".png", and the test also keeps size() - 4 from
    // wrapping round. The ending is compared exactly, so ".PNG" is refused.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
        return Error("shot wants a file name ending in .png, got \"" + file + "\"");
    std::string error;
    RenderTexture picture;
    // The file is written only once the picture is drawn, and the error comes from whichever step
    // failed.
    if (!RenderScreen(picture, error) || !WritePng(picture, file, error)) return Error(error);
    return {{"ok", true}, {"file", file}};
}

json ScriptRunner::Dump(const std::string& path) {
    std::string error;
    // Resolve alone is enough here: an element that is hidden, covered or off the screen can still
    // be described.
    Element* e = Resolve(path, error);
    if (!e) return Error(error);
    return {{"ok", true}, {"element", DescribeElement(*e)}};
}

json ScriptRunner::State() {
    Scene* scene = SceneManager::Get().active();
    json managers = json::object();
    // The answer is keyed by type name, so of two managers of one type the later one's fields
    // stay.
    for (Behaviour* b : scene->behaviours()) {
        if (!b->IsManager()) continue;
        json fields = json::object();
        b->WriteState(fields);
        managers[std::string(b->TypeName())] = fields;
    }
    return {{"ok", true}, {"scene", scene->name()}, {"time", Time::unscaledTime}, {"state", managers}};
}

json ScriptRunner::Pref(const std::string& key, const std::string& value, bool set) {
    if (set) {
        // A key the game stores takes its own type; any other key the type its value's text suggests.
        const PrefKind kind = keys::KindOf(key).value_or(GuessKind(value));
        if (!SetPref(key, kind, value))
            return Error("\"" + key + "\" holds " + KindName(kind) + " values: \"" + value + "\" is not one");
        // Saved at once, so a store that cannot be written shows in this command's answer and not
        // only at exit.
        if (!Prefs::Save()) return Error("\"" + key + "\" is not saved: " + Prefs::Store().saveError());
    }
    // A write is answered from the store as well, so the answer shows the kind and value it now
    // holds. A key that is not there is no error: its value is null and no type is given.
    const auto v = Prefs::Store().Lookup(key);
    if (!v) return {{"ok", true}, {"key", key}, {"value", nullptr}};
    json answer = {{"ok", true}, {"key", key}, {"type", KindName(v->kind)}};
    switch (v->kind) {
        case PrefKind::Int:
            answer["value"] = v->i;
            break;
        case PrefKind::Float:
            answer["value"] = v->f;
            break;
        case PrefKind::String:
            answer["value"] = v->s;
            break;
    }
    return answer;
}

json ScriptRunner::Window(const std::string& size) {
    int width = 0, height = 0;
    if (!ParseWindow(size, width, height))
        return Error("window wants WIDTHxHEIGHT (64..16384 each), got \"" + size + "\"");
    std::string error;
    if (!Engine::Get().backend().Resize(width, height, error)) return Error(error);
    // The game sees the new size in its next frame, as it would see a window dragged to it.
    Frame();
    // The size is asked of the backend again, so the answer gives the one in force even if it
    // differs from the request.
    const Vec2 screen = Engine::Get().backend().ScreenSize();
    return {{"ok", true}, {"width", static_cast<int>(screen.x)}, {"height", static_cast<int>(screen.y)}};
}

json ScriptRunner::Clock(const std::vector<std::string>& args) {
    // Starting from the present moment means that a date given alone keeps the current time of
    // day.
    System::DateTime t = System::Now();
    if (!ParseDate(args[0], t)) return Error("clock wants a date as YYYY-MM-DD, got \"" + args[0] + "\"");
    if (args.size() == 2 && !ParseTime(args[1], t))
        return Error("clock wants a time as HH:MM, got \"" + args[1] + "\"");
    const std::string asked = args.size() == 2 ? args[0] + " " + args[1] : args[0];
    // ParseDate checks only the shape, so a 30 February gets this far and is refused here.
    if (!System::SetClockOverride(t)) return Error("there is no such date and time: \"" + asked + "\"");
    return {{"ok", true}, {"clock", ClockText(System::Now())}};
}

json ScriptRunner::Lang(const std::string& code) {
    if (!System::SetLanguageOverride(code)) return Error("\"" + code + "\" is not a language code");
    // A code can be accepted and still match no known language, so the answer names the language
    // the system settled on, not the code given.
    return {{"ok", true}, {"language", System::LanguageCode(System::GetSystemLanguage())}};
}

}  // namespace qv
