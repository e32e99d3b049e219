#pragma once
// Pointer and key input. The backends feed raw presses, moves and releases; the event system turns them
// into events on elements, as a touch screen's event system does: enter and exit only while pressed, a
// click when the press ends on the element it began on, a drop when a dragged press ends elsewhere.

#include <string>
#include <vector>

#include "platform/math.h"

namespace qv {

class Element;
class InputField;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{};  // screen pixels
    Vec2 pressPosition{};
    Vec2 delta{};                    // movement since the last event
    Vec2 scrollDelta{};              // wheel
    Element* pressTarget = nullptr;  // the element the press began on (the handler's element)
    bool dragging = false;
};

// Implemented by components that react to the pointer. The event goes to every handler component of the
// first element, from the one hit upwards, that has one.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrop(const PointerEvent&) {}
    // To the drag handler over the element pressed, when the press begins (before it could turn into a drag).
    virtual void OnInitializePotentialDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnScroll(const PointerEvent&) {}
    // A handler that takes drags (a scroll view) takes the press over once it moves past the threshold,
    // and takes the wheel over the elements inside it.
    virtual bool HandlesDrag() const { return false; }
};

// Raw input as the backend saw it this frame.
struct RawPointer {
    enum class Kind { Down, Move, Up, Wheel };
    Kind kind;
    int pointerId;
    Vec2 position;
    Vec2 wheel{};  // steps; y > 0 away from the user, x > 0 to the right
};

// Keys that stand for a command where there is a keyboard (the level editor's shortcuts).
enum class CommandKey { PageUp, PageDown, Save };

class EventSystem {
  public:
    // Pixels a press must travel before it counts as a drag.
    int dragThreshold = 10;

    void Queue(RawPointer raw) { pending_.push_back(raw); }
    // Keys for the field being edited. Text is what the keyboard or the input method committed; a
    // composition is the input method's text in progress (empty: it ended); return and tab end the edit.
    void QueueText(std::string utf8) { pendingText_.push_back({KeyInput::Kind::Text, std::move(utf8)}); }
    void QueueComposition(std::string utf8) {
        pendingText_.push_back({KeyInput::Kind::Composition, std::move(utf8)});
    }
    void QueueBackspace() { pendingText_.push_back({KeyInput::Kind::Backspace, {}}); }
    void QueueReturn() { pendingText_.push_back({KeyInput::Kind::Return, {}}); }
    void QueueTab() { pendingText_.push_back({KeyInput::Kind::Tab, {}}); }
    // A press counts for the frame it came in even when the key was let go within that frame (a quick
    // tap, a phone's back gesture): the latch holds it until the frame ends.
    void SetBackKeyHeld(bool held) {
        backHeld_ = held;
        if (held) backLatched_ = true;
    }
    bool backKeyHeld() const { return backHeld_ || backLatched_; }
    // A command key counts for the frame it was pressed in, however soon it was let go.
    void PressCommandKey(CommandKey key) { commandKeys_ |= Bit(key); }
    bool commandKeyPressed(CommandKey key) const { return (commandKeys_ & Bit(key)) != 0; }
    // The loop calls this once the frame's game code has run.
    void EndFrame() {
        backLatched_ = false;
        commandKeys_ = 0;
    }
    // Nothing is queued, pressed or held: input leaves the next frame nothing to do.
    bool quiet() const {
        return pending_.empty() && pendingText_.empty() && presses_.empty() && !backKeyHeld() &&
               commandKeys_ == 0;
    }
    // The key is held and a shown BackKeyTrap took it this frame.
    bool backKeyTaken() const { return backTaken_; }

    // Delivers this frame's input to the elements under these roots (drawn last = hit first): the
    // pointer first, then the keys to the focused input field.
    void Dispatch(const std::vector<Element*>& rootsInDrawOrder);
    // The topmost element under a screen point that takes pointer hits.
    Element* Raycast(const std::vector<Element*>& rootsInDrawOrder, Vec2 screen) const;
    // Forgets presses and keyboard focus, e.g. when a scene is replaced (its elements are gone, so nothing
    // is told). A handler may call it mid-dispatch: the rest of that frame's input is dropped.
    void Reset();

    // The handler element a press began on, while the press lasts and still belongs to it.
    Element* pressed(int pointerId = 0) const;

    // The input field that takes typed text; a click on a field focuses it, a press elsewhere ends its
    // edit. Focusing another field (or none) ends the current edit.
    void SetFocus(InputField* field);
    InputField* focused() const { return focused_; }
    // Real seconds until the focused field's caret blinks next; none (a day) when no field is focused.
    double SecondsToCaretBlink() const { return focused_ ? caretBlinkIn_ : kNoBlink; }

  private:
    static constexpr double kNoBlink = 86400;
    struct KeyInput {
        enum class Kind { Text, Composition, Backspace, Return, Tab };
        Kind kind;
        std::string text;
    };
    struct Press {
        int pointerId;
        Vec2 pressPosition;
        Vec2 last;
        Element* pressTarget = nullptr;  // the handler the press began on; kept to tell it from a drop
        Element* dragTarget = nullptr;   // the handler that takes the press over once it drags
        Element* hovered = nullptr;      // the element under the pointer (enter/exit go up its chain)
        bool dragging = false;           // moved beyond the threshold
        bool dragBegun = false;          // the drag target got its begin-drag
        bool upOwed = true;              // the press target has not had its up yet
        bool eligibleForClick = true;
    };
    using Event = void (PointerHandler::*)(const PointerEvent&);

    void Down(const std::vector<Element*>& roots, const RawPointer& raw);
    void Move(const std::vector<Element*>& roots, const RawPointer& raw);
    void Up(const std::vector<Element*>& roots, const RawPointer& raw);
    void Wheel(const std::vector<Element*>& roots, const RawPointer& raw);
    void Keys();
    // Moves the hovered element to `now`: exits up the old chain, enters up the new one, each stopping
    // at the elements the two share. False once a handler reset the system.
    bool Hover(Press& press, Element* now, const PointerEvent& ev);
    // Tells every handler component of `e` (when it is active); false once a handler reset the system,
    // after which nothing may touch the old elements.
    bool Send(Element* e, Event event, const PointerEvent& ev);
    bool Alive() const { return resets_ == era_; }
    void Forget(Press& press);  // drops the elements that went inactive during the press
    PointerEvent MakeEvent(const Press& press, Vec2 position) const;
    Press* Find(int pointerId);
    void Remove(int pointerId);

    std::vector<RawPointer> pending_;
    std::vector<RawPointer> batch_;  // this frame's events, so handlers may queue more meanwhile
    std::vector<KeyInput> pendingText_;
    std::vector<KeyInput> textBatch_;
    std::vector<Press> presses_;
    InputField* focused_ = nullptr;
    double caretBlinkIn_ = kNoBlink;
    unsigned resets_ = 0;
    unsigned era_ = 0;  // resets_ when the current dispatch began
    bool backHeld_ = false;
    bool backLatched_ = false;  // pressed since the frame began
    bool backWasHeld_ = false;  // at the last dispatch, so a trap acts once per press
    bool backTaken_ = false;
    bool backTrapped_ = false;  // a trap took the press that is held now
    unsigned commandKeys_ = 0;  // pressed since the frame began, a bit for each CommandKey
    void TrapBackKey();
    static constexpr unsigned Bit(CommandKey key) { return 1u << static_cast<unsigned>(key); }
};

// The game's view of the keys: the back key is Escape on a keyboard.
struct Input {
    static bool GetBackKey();
    static bool GetCommandKey(CommandKey key);
};

}  // namespace qv
