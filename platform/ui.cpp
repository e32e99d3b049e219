/*
 * Gives the widgets their behaviour and writes their settings out as JSON. Pointer events drive
 * Button and Toggle, which change their own element or part and then run a callback if one is set.
 * InputField filters incoming text through one UTF-8 routine, keeps committed and composing text
 * apart, and pushes both to its label through Show, so a change to either is visible only after
 * that call. Parts left unset are looked up by name on first use.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace qv {

using nlohmann::json;

namespace {

json Pair(Vec2 v) {
    return json::array({v.x, v.y});
}

}  // namespace

// Direct children are searched before grandchildren, so a child wins over a deeper element of the
// same name, and among equals the earlier one wins. Anything deeper than two levels is not found.
Element* FindPart(const Element* owner, std::string_view name) {
    if (!owner) return nullptr;
    for (const auto& c : owner->children())
        if (c->name() == name) return c.get();
    for (const auto& c : owner->children())
        for (const auto& g : c->children())
            if (g->name() == name) return g.get();
    return nullptr;
}

namespace {

// The part a field names, found and kept on first use when the scene left it unset.
Element* Resolve(Element*& field, const Element* owner, std::string_view name) {
    // A failed search leaves the field null, so a part added later is still found by the next
    // call.
    if (!field) field = FindPart(owner, name);
    return field;
}

// The length of the well-formed UTF-8 character starting at `at`, or 0 for a broken one.
size_t CharLength(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned lead = byte(at);
    size_t length;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; 0x80 to 0xBF only
    // continue a character and cannot start one.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // Must come before the later bytes are read: a three-byte lead with one byte after it at the
    // end of the text is rejected here instead of being read past the end.
    if (at + length > s.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

// C0 and C1 control characters and DEL: nothing a one-line field shows.
bool IsControl(std::string_view ch) {
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space, is kept.
    return ch.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once. Combining marks count as characters of their own.
size_t CountChars(std::string_view s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

const char* Name(Image::Type t) {
    switch (t) {
        case Image::Type::Simple:
            return "simple";
        case Image::Type::Sliced:
            return "sliced";
        case Image::Type::Filled:
            return "filled";
    }
    return "";
}

const char* Name(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal:
            return "horizontal";
        case Image::FillMethod::Vertical:
            return "vertical";
        case Image::FillMethod::Radial360:
            return "radial";
    }
    return "";
}

const char* Name(Text::Align a) {
    // Indexed by the enum's value, so the order must match Text::Align: MiddleRight is 5 and
    // names[5] is "MiddleRight".
    static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names[static_cast<int>(a)];
}

}  // namespace

// ---- Image, Text

void Image::SetNativeSize() {
    if (!sprite || !element()) return;
    RectTransform& rt = element()->rect;
    // With both anchors at one point the rect no longer stretches with its parent, so sizeDelta is
    // the size itself.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

void Image::WriteJson(json& out) const {
    out["sprite"] = sprite ? sprite->name() : std::string();
    out["imageType"] = Name(type);
    out["fillMethod"] = Name(fillMethod);
    out["fillOrigin"] = fillOrigin;
    out["fillClockwise"] = fillClockwise;
    out["fillAmount"] = fillAmount;
    out["border"] = border;
    out["preserveAspect"] = preserveAspect;
    out["envelope"] = envelope;
    out["raycastTarget"] = raycastTarget;
}

void Text::SetText(std::string text) {
    // Setting the same text again leaves the version alone, so a changed version means changed
    // text. The public fields, such as caret, do not raise it.
    if (text == text_) return;
    text_ = std::move(text);
    ++version_;
}

void Text::WriteJson(json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize;
    out["bold"] = bold;
    out["align"] = Name(align);
    out["wrap"] = wrap;
    out["shrinkToFit"] = shrinkToFit;
    out["lineSpacing"] = lineSpacing;
    out["raycastTarget"] = raycastTarget;
    out["lang"] = lang;
}

// ---- Button

void Button::Click() {
    if (!interactable || !element() || !element()->activeInHierarchy()) return;
    if (onClick) onClick();
}

void Button::Shrink(bool on) {
    on = on && interactable;
    // Without this check a second shrink would take the shrunken scale for the resting one: 1
    // becomes 0.95, then 0.9025, and release would stop at 0.95.
    if (on == held_) return;
    held_ = on;
    Vec2& scale = element()->localScale;
    // Saved at each press, so a button resting at scale 2 shrinks to 1.9 and returns to 2. A scale
    // set by others during the hold is overwritten on release.
    if (on) restScale_ = scale;
    scale = on ? restScale_ * pressedScale : restScale_;
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    Shrink(true);
}

void Button::OnPointerEnter(const PointerEvent&) {
    // Shrinks again only if the press began on this button: leaving restores the scale but keeps
    // pressed_, which only the pointer's release clears.
    Shrink(pressed_);
}
void Button::OnPointerExit(const PointerEvent&) {
    Shrink(false);
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    Shrink(false);
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::WriteJson(json& out) const {
    out["onClick"] = argument.empty() ? handler : handler + ":" + argument;
    out["interactable"] = interactable;
    out["pressedScale"] = pressedScale;
}

// ---- Toggle

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable && element()->activeInHierarchy()) SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn_;
    // State and checkmark are updated before the callback, which can therefore read the new
    // isOn(). An unchanged value still refreshes the checkmark.
    SetIsOnWithoutNotify(on);
    if (changed && onValueChanged) onValueChanged(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Element* mark = Resolve(checkmark, element(), "Checkmark")) mark->SetActive(on);
}

void Toggle::WriteJson(json& out) const {
    out["onValueChanged"] = handler;
    out["isOn"] = isOn_;
    out["interactable"] = interactable;
}

// ---- InputField

std::string InputField::Printable(std::string_view utf8, int characterLimit) {
    std::string kept;
    Append(kept, utf8, characterLimit);
    return kept;
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_.clear();
    Append(text_, text, characterLimit);
    Show();
}

void InputField::Focus(double now) {
    focused_ = true;
    focusedAt_ = now;
    composition_.clear();
    // Reads focused_ and focusedAt_, so both are set first; the phase is then 0 and the caret
    // starts out shown.
    BlinkCaret(now);
}

void InputField::TypeText(std::string_view utf8) {
    composition_.clear();
    Append(text_, utf8, characterLimit);
    Show();
}

void InputField::SetComposition(std::string_view utf8) {
    composition_.clear();
    // Only what the limit leaves room for is shown: the rest could never be committed.
    std::string whole = text_;
    // With a limit of 5 and four characters committed, a two-character composition shows only its
    // first.
    Append(whole, utf8, characterLimit);
    composition_ = whole.substr(text_.size());
    Show();
}

void InputField::Backspace() {
    if (text_.empty() || !composition_.empty()) return;
    size_t at = text_.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a whole character goes at once.
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80)
        --at;
    text_.erase(at);
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the callback, so an EndEdit called from inside it returns at once and
    // onEndEdit runs once per edit.
    focused_ = false;
    // An uncommitted composition is the input method's, not the player's: it goes with the edit.
    composition_.clear();
    caretShown_ = false;
    Show();
    if (onEndEdit) onEndEdit(text_);
}

double InputField::BlinkCaret(double now) {
    const double half = fCaretBlinkPeriod / 2;
    // For an edit begun at 10, a `now` of 12.7 gives phase 0.7: the caret is hidden and changes in
    // 0.3 seconds. A time before the start counts as phase 0.
    const double phase = std::fmod(std::max(0.0, now - focusedAt_), fCaretBlinkPeriod);
    const bool shown = focused_ && phase < half;
    if (shown != caretShown_) {
        caretShown_ = shown;
        Show();
    }
    return phase < half ? half - phase : fCaretBlinkPeriod - phase;
}

void InputField::Append(std::string& to, std::string_view utf8, int characterLimit) {
    // What `to` already holds counts against the limit; text already over it is not cut, only not
    // extended.
    size_t count = CountChars(to);
    const size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    for (size_t at = 0; at < utf8.size() && count < limit;) {
        const size_t length = CharLength(utf8, at);
        if (length == 0) {
            // Skips one byte, not a presumed length, so a good character right after a broken lead
            // byte survives.
            ++at;
            continue;
        }
        const std::string_view ch = utf8.substr(at, length);
        at += length;
        // Dropped characters use up none of the limit: "a\nbc" with a limit of 2 gives "ab".
        if (IsControl(ch)) continue;
        to.append(ch);
        ++count;
    }
}

void InputField::Show() {
    if (Element* shown = Resolve(textElement, element(), "Text"))
        if (Text* label = shown->Get<Text>()) {
            label->SetText(text_ + composition_);
            label->caret = caretShown_;
            // A byte offset into the joined string, where the composition begins.
            label->underlineFrom = composition_.empty() ? std::string::npos : text_.size();
        }
    if (Element* hint = Resolve(placeholder, element(), "Placeholder"))
        hint->SetActive(text_.empty() && composition_.empty());
}

void InputField::WriteJson(json& out) const {
    out["onEndEdit"] = handler;
    out["characterLimit"] = characterLimit;
    out["text"] = text_;
    out["composition"] = composition_;
    out["focused"] = focused_;
}

// ---- CanvasScaler, Camera

float CanvasScaler::ScaleFactor(Vec2 screenSize) const {
    const Vec2 ref = referenceResolution;
    // Keeps zero and negative sizes away from the division and the logarithm; the canvas then
    // stays unscaled.
    if (screenSize.x <= 0 || screenSize.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
    // For a 720x1280 reference, a 1440x1280 screen gives 1 and 0: Expand takes the smaller, a
    // scale of 1, while a match of 0.5 gives about 1.41.
    const float byWidth = std::log2(screenSize.x / ref.x), byHeight = std::log2(screenSize.y / ref.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    // Between the two fits in log space, so matching halfway on a screen twice as wide and half as high
    // as the reference gives 1.
    return std::exp2(Lerp(byWidth, byHeight, matchWidthOrHeight));
}

void CanvasScaler::WriteJson(json& out) const {
    out["referenceResolution"] = Pair(referenceResolution);
    out["screenMatchMode"] = screenMatchMode == ScreenMatchMode::Expand ? "expand" : "matchWidthOrHeight";
    out["match"] = matchWidthOrHeight;
}

void Camera::WriteJson(json& out) const {
    out["orthographicSize"] = orthographicSize;
    out["background"] =
        json::array({backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a});
    out["main"] = isMain;
}

}  // namespace qv
