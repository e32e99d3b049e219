#pragma once
// The UI components an element can carry: settings for the renderer, and the widgets' own reactions to
// the pointer events the event system delivers.

#include <functional>
#include <memory>
#include <string>

#include "platform/element.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tracked.h"

namespace qv {

// A widget's part by name: a child, else a grandchild (a part may sit inside a background or a viewport).
Element* FindPart(const Element* owner, std::string_view name);

class Image : public Component {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string_view TypeName() const override { return "Image"; }
    void WriteJson(nlohmann::json& out) const override;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Sizes the element to the picture's own pixels.
    void SetNativeSize();

    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle in the element's colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right,
                         // 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1;
    float border = 0;  // Sliced: the corner size in sprite pixels
    // Keeping the picture's proportions: preserveAspect fits the whole picture inside the rect (simple and
    // filled pictures); envelope covers the whole rect with the picture's middle and leaves out what
    // overflows at two sides (simple pictures: a background that fills any screen unstretched). Envelope
    // wins when both are set.
    bool preserveAspect = false;
    bool envelope = false;
    bool raycastTarget = true;
};

class Text : public Component {
  public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string_view TypeName() const override { return "Text"; }
    void WriteJson(nlohmann::json& out) const override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    unsigned version() const { return version_; }

    int fontSize = 32;
    bool bold = false;
    Align align = Align::MiddleCenter;
    bool wrap = true;
    // Drawn smaller, down to half its size, when at its size it would not fit its rect: a single line its
    // width, lines stacked its height too, and no word cut across lines. For a caption that some language
    // words longer than its widget allows.
    bool shrinkToFit = false;
    float lineSpacing = 1;
    bool raycastTarget = false;
    // Language whose Han characters to prefer ("ja", "ko", "zh-Hans", "zh-Hant"); empty: the UI's language.
    std::string lang;
    // A text field's caret, drawn in the text's colour just after the end of its (last) line.
    bool caret = false;
    // A text field's composition in progress: the text from this byte on is underlined, as input methods
    // mark what they have not committed yet (a single line). npos: nothing is.
    size_t underlineFrom = std::string::npos;

  private:
    std::string text_;
    unsigned version_ = 0;
};

// Takes the back key while its element is shown, as a full-screen ad or a service's own screen does on a
// phone: the game does not see the key, and `onBack` (when set) runs once per press.
class BackKeyTrap : public Component, public Tracked<BackKeyTrap> {
  public:
    std::string_view TypeName() const override { return "BackKeyTrap"; }
    std::function<void()> onBack;
};

class Button : public Component, public PointerHandler {
  public:
    std::string_view TypeName() const override { return "Button"; }
    void WriteJson(nlohmann::json& out) const override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override;

    // Taps only while interactable and active; scripted taps go through here too.
    void Click();

    std::string handler;   // "Class.Operation", bound at scene start
    std::string argument;  // the text after ':' in the scene file
    std::function<void()> onClick;
    bool interactable = true;
    float pressedScale = 0.95f;  // feedback while held

  private:
    void Shrink(bool on);
    bool pressed_ = false;  // a press began here and has not ended
    bool held_ = false;     // shrunk: pressed and the pointer on the button
    Vec2 restScale_{1, 1};
};

class Toggle : public Component, public PointerHandler {
  public:
    std::string_view TypeName() const override { return "Toggle"; }
    void WriteJson(nlohmann::json& out) const override;
    void OnPointerClick(const PointerEvent&) override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    std::string handler;
    std::function<void(bool)> onValueChanged;
    Element* checkmark = nullptr;  // shown while on; the child (or grandchild) named "Checkmark"
    bool interactable = true;

  private:
    bool isOn_ = false;
};

// A one-line text field. While it is being edited it shows a blinking caret after its text and, before
// that, what the desktop's input method is composing (a Korean syllable being built, Japanese kana before
// their conversion): composed text joins the field's text only once the input method commits it.
class InputField : public Component, public PointerHandler {
  public:
    // One blink: the caret shows for the first half, is gone for the second.
    static constexpr double fCaretBlinkPeriod = 1.0;

    std::string_view TypeName() const override { return "InputField"; }
    void WriteJson(nlohmann::json& out) const override;

    // `utf8` as a field with this limit keeps it: printable characters only (no control characters, no
    // broken UTF-8), at most `characterLimit` of them (0: any number).
    static std::string Printable(std::string_view utf8, int characterLimit);

    const std::string& text() const { return text_; }
    // What the input method is composing; empty when nothing is.
    const std::string& composition() const { return composition_; }
    // Control characters and broken UTF-8 are dropped, and the text is cut at the limit.
    void SetTextWithoutNotify(std::string text);
    // Editing, driven by the event system's keyboard focus (a click on the field focuses it there).
    // `now` is the real time the edit began, from which the caret blinks.
    void Focus(double now = 0);
    // Committed text: it replaces any composition in progress.
    void TypeText(std::string_view utf8);
    // The input method's text in progress, shown and not yet part of the text; empty ends it.
    void SetComposition(std::string_view utf8);
    // The last character, however many bytes it takes; nothing while a composition is in progress, which
    // the input method edits itself.
    void Backspace();
    void EndEdit();  // ends an edit in progress: calls onEndEdit with the text
    bool focused() const { return focused_; }
    // Shows or hides the caret for the real time `now`; the seconds until it next changes.
    double BlinkCaret(double now);

    std::string handler;
    std::function<void(const std::string&)> onEndEdit;
    int characterLimit = 0;  // 0: none; counted in characters, not bytes
    // Parts found by name when left unset: the child "Text" shows the text, the child "Placeholder" is
    // shown while the text is empty.
    Element* textElement = nullptr;
    Element* placeholder = nullptr;

  private:
    // `utf8`'s printable characters appended to `to` while it holds fewer than `characterLimit` (0: any).
    static void Append(std::string& to, std::string_view utf8, int characterLimit);
    void Show();
    std::string text_;
    std::string composition_;
    bool focused_ = false;
    bool caretShown_ = false;
    double focusedAt_ = 0;
};

// Scales a canvas root from its reference resolution to the screen, matching the width (0), the height
// (1) or between; or, expanding, by whichever of the two keeps the whole reference on screen, in a portrait
// window and a landscape one alike.
class CanvasScaler : public Component {
  public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    std::string_view TypeName() const override { return "CanvasScaler"; }
    void WriteJson(nlohmann::json& out) const override;
    Vec2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float ScaleFactor(Vec2 screenSize) const;
};

// Marks an element that something outside the game draws over the top of the screen (a banner ad): while
// it is shown, the strip from the screen's top edge down to its lower edge is reserved, and every SafeArea
// keeps out of it. A phone keeps its banner's strip free the same way.
class ReservedStrip : public Component, public Tracked<ReservedStrip> {
  public:
    std::string_view TypeName() const override { return "ReservedStrip"; }
};

// Places its element by its anchors inside the part of its parent below the reserved strip, instead of the
// whole parent: an element anchored to the top moves down by the strip, a centred one by half of it, one
// anchored to the bottom stays. Its own rect is left as the scene gave it.
class SafeArea : public Component {
  public:
    std::string_view TypeName() const override { return "SafeArea"; }
};

// Marks a canvas root that the main camera draws (a camera-space canvas, where the others are overlays on
// the screen): a screenshot of the main camera shows it, over the camera's own children.
class CameraCanvas : public Component {
  public:
    std::string_view TypeName() const override { return "CameraCanvas"; }
};

// An orthographic camera root: its children are placed in world units, the camera's position at the
// screen's centre and orthographicSize units from the centre to the top edge.
class Camera : public Component {
  public:
    std::string_view TypeName() const override { return "Camera"; }
    void WriteJson(nlohmann::json& out) const override;
    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 0};
    bool isMain = false;  // the camera a screenshot renders
    float PixelsPerUnit(Vec2 screenSize) const { return screenSize.y / (2 * orthographicSize); }
};

}  // namespace qv

// The scroll view is a widget of its own file; everything that includes the widgets sees it too.
#include "platform/scroll_view.h"  // IWYU pragma: export
