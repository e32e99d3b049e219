#include "platform/input.h"

#include <utility>

#include "platform/element.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace qv {

namespace {

bool TakesHits(const Element& e) {
    if (const Image* image = e.image(); image && image->raycastTarget) return true;
    if (const Text* text = e.text(); text && text->raycastTarget) return true;
    return false;
}

// The topmost hit in a subtree: later children over earlier ones, children over their parent. A scroll
// view (or a mask) clips what lies under it, so what is scrolled out of sight takes no hits.
Element* HitIn(Element& e, Vec2 p) {
    if (!e.activeSelf()) return nullptr;
    if (e.clipsChildren() && !e.ContainsScreenPoint(p)) return nullptr;
    for (size_t i = e.childCount(); i-- > 0;)
        if (Element* hit = HitIn(*e.child(i), p)) return hit;
    return TakesHits(e) && e.ContainsScreenPoint(p) ? &e : nullptr;
}

Element* HandlerFrom(Element* e) {
    while (e && e->pointerHandlers().empty())
        e = e->parent();
    return e;
}

Element* DragHandlerFrom(Element* e) {
    for (; e; e = e->parent())
        for (const PointerHandler* h : e->pointerHandlers())
            if (h->HandlesDrag()) return e;
    return nullptr;
}

bool IsAncestorOrSelf(const Element* ancestor, const Element* e) {
    for (; e; e = e->parent())
        if (e == ancestor) return true;
    return false;
}

}  // namespace

void EventSystem::TrapBackKey() {
    backTaken_ = false;
    const bool held = backKeyHeld();
    const bool isNewPress = held && !backWasHeld_;
    backWasHeld_ = held;
    if (isNewPress || !held) backTrapped_ = false;
    if (!held) return;
    for (BackKeyTrap* trap : BackKeyTrap::All()) {
        if (!trap->element() || !trap->element()->activeInHierarchy()) continue;
        backTaken_ = backTrapped_ = true;
        // The handler may close what holds the trap, so the list is not touched after it.
        if (isNewPress && trap->onBack) trap->onBack();
        return;
    }
    // A press that closed a trap's screen stays the trap's until it is let go: a key held a few frames
    // must not close what lay under the screen too.
    backTaken_ = backTrapped_;
}

void EventSystem::Dispatch(const std::vector<Element*>& rootsInDrawOrder) {
    TrapBackKey();
    era_ = resets_;
    batch_.clear();
    batch_.swap(pending_);
    for (const RawPointer& raw : batch_) {
        switch (raw.kind) {
            case RawPointer::Kind::Down:
                Down(rootsInDrawOrder, raw);
                break;
            case RawPointer::Kind::Move:
                Move(rootsInDrawOrder, raw);
                break;
            case RawPointer::Kind::Up:
                Up(rootsInDrawOrder, raw);
                break;
            case RawPointer::Kind::Wheel:
                Wheel(rootsInDrawOrder, raw);
                break;
        }
        if (!Alive()) return;
    }
    Keys();
}

Element* EventSystem::Raycast(const std::vector<Element*>& rootsInDrawOrder, Vec2 screen) const {
    for (size_t i = rootsInDrawOrder.size(); i-- > 0;) {
        Element* root = rootsInDrawOrder[i];
        if (!root || !root->activeInHierarchy()) continue;
        if (Element* hit = HitIn(*root, screen)) return hit;
    }
    return nullptr;
}

void EventSystem::Reset() {
    presses_.clear();
    focused_ = nullptr;
    ++resets_;
}

Element* EventSystem::pressed(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointerId == pointerId) return p.upOwed ? p.pressTarget : nullptr;
    return nullptr;
}

void EventSystem::SetFocus(InputField* field) {
    if (field == focused_) return;
    if (InputField* old = std::exchange(focused_, nullptr)) {
        const unsigned before = resets_;
        old->EndEdit();
        if (resets_ != before) return;
    }
    focused_ = field;
    if (field) field->Focus(Time::unscaledTime);
}

void EventSystem::Down(const std::vector<Element*>& roots, const RawPointer& raw) {
    if (Press* stale = Find(raw.pointerId)) {
        // The release went missing (it happened outside the window): end that press where it was last
        // seen, as a cancelled one.
        stale->eligibleForClick = stale->dragging = false;
        Up(roots, RawPointer{RawPointer::Kind::Up, raw.pointerId, stale->last});
        if (!Alive()) return;
    }
    Element* hit = Raycast(roots, raw.position);
    Element* target = HandlerFrom(hit);
    if (focused_ && focused_->element() != target) {
        SetFocus(nullptr);
        if (!Alive()) return;
    }
    presses_.push_back(Press{raw.pointerId, raw.position, raw.position});
    Press& press = presses_.back();
    press.pressTarget = target;
    press.dragTarget = DragHandlerFrom(hit);
    press.upOwed = press.eligibleForClick = target != nullptr;
    const PointerEvent ev = MakeEvent(press, raw.position);
    if (!Send(target, &PointerHandler::OnPointerDown, ev)) return;
    if (press.dragTarget != target && !Send(press.dragTarget, &PointerHandler::OnInitializePotentialDrag, ev))
        return;
    Hover(press, hit, ev);
}

void EventSystem::Move(const std::vector<Element*>& roots, const RawPointer& raw) {
    // A pointer that is not pressed hovers nothing, as on a touch screen.
    Press* press = Find(raw.pointerId);
    if (!press) return;
    Forget(*press);
    PointerEvent ev = MakeEvent(*press, raw.position);
    press->last = raw.position;
    if (!Hover(*press, Raycast(roots, raw.position), ev)) return;
    if (!press->dragging) {
        const Vec2 d = raw.position - press->pressPosition;
        const float threshold = static_cast<float>(dragThreshold);
        if (d.x * d.x + d.y * d.y <= threshold * threshold) return;
        press->dragging = ev.dragging = true;
        if (press->dragTarget) {
            press->dragBegun = true;
            if (!Send(press->dragTarget, &PointerHandler::OnBeginDrag, ev)) return;
            // The drag takes the press over: the element it began on lets go and will not click.
            if (press->dragTarget != press->pressTarget && press->upOwed) {
                press->upOwed = press->eligibleForClick = false;
                if (!Send(press->pressTarget, &PointerHandler::OnPointerUp, ev)) return;
            }
        }
    }
    if (press->dragBegun) Send(press->dragTarget, &PointerHandler::OnDrag, ev);
}

void EventSystem::Up(const std::vector<Element*>& roots, const RawPointer& raw) {
    Press* found = Find(raw.pointerId);
    if (!found) return;
    Press& press = *found;
    Forget(press);
    Element* under = HandlerFrom(Raycast(roots, raw.position));
    const PointerEvent ev = MakeEvent(press, raw.position);
    if (press.upOwed) {
        press.upOwed = false;
        if (!Send(press.pressTarget, &PointerHandler::OnPointerUp, ev)) return;
    }
    if (press.eligibleForClick && under == press.pressTarget) {
        if (!Send(press.pressTarget, &PointerHandler::OnPointerClick, ev)) return;
        InputField* field = press.pressTarget->Get<InputField>();
        if (field && press.pressTarget->activeInHierarchy()) {
            SetFocus(field);
            if (!Alive()) return;
        }
    }
    // A press that began on a handler and was dragged onto another one is dropped there.
    if (press.dragging && press.pressTarget && under && under != press.pressTarget)
        if (!Send(under, &PointerHandler::OnDrop, ev)) return;
    if (press.dragBegun && !Send(press.dragTarget, &PointerHandler::OnEndDrag, ev)) return;
    if (!Hover(press, nullptr, ev)) return;
    Remove(raw.pointerId);
}

void EventSystem::Wheel(const std::vector<Element*>& roots, const RawPointer& raw) {
    PointerEvent ev;
    ev.pointerId = raw.pointerId;
    ev.position = ev.pressPosition = raw.position;
    ev.scrollDelta = raw.wheel;
    Send(DragHandlerFrom(Raycast(roots, raw.position)), &PointerHandler::OnScroll, ev);
}

void EventSystem::Keys() {
    textBatch_.clear();
    textBatch_.swap(pendingText_);
    // A field that was hidden, or ended its edit itself, no longer takes the keys.
    if (focused_ && (!focused_->focused() || !focused_->element()->activeInHierarchy())) {
        SetFocus(nullptr);
        if (!Alive()) return;
    }
    for (const KeyInput& key : textBatch_) {
        if (!focused_) return;  // typing with no field being edited goes nowhere
        switch (key.kind) {
            case KeyInput::Kind::Text:
                focused_->TypeText(key.text);
                break;
            case KeyInput::Kind::Composition:
                focused_->SetComposition(key.text);
                break;
            case KeyInput::Kind::Backspace:
                focused_->Backspace();
                break;
            // Tab leaves the field: the game has no second field to move on to.
            case KeyInput::Kind::Return:
            case KeyInput::Kind::Tab:
                SetFocus(nullptr);
                break;
        }
        if (!Alive()) return;
    }
    if (focused_) caretBlinkIn_ = focused_->BlinkCaret(Time::unscaledTime);
}

bool EventSystem::Hover(Press& press, Element* now, const PointerEvent& ev) {
    Element* before = press.hovered;
    if (before == now) return true;
    Element* shared = before;
    while (shared && !IsAncestorOrSelf(shared, now))
        shared = shared->parent();
    press.hovered = now;
    for (Element* e = before; e && e != shared; e = e->parent())
        if (!Send(e, &PointerHandler::OnPointerExit, ev)) return false;
    for (Element* e = now; e && e != shared; e = e->parent())
        if (!Send(e, &PointerHandler::OnPointerEnter, ev)) return false;
    return true;
}

bool EventSystem::Send(Element* e, Event event, const PointerEvent& ev) {
    if (!e || !e->activeInHierarchy()) return Alive();
    // By index: a handler may add components, and after a reset `e` itself may be gone.
    for (size_t i = 0; i < e->pointerHandlers().size(); ++i) {
        (e->pointerHandlers()[i]->*event)(ev);
        if (!Alive()) return false;
    }
    return true;
}

void EventSystem::Forget(Press& press) {
    if (press.pressTarget && !press.pressTarget->activeInHierarchy())
        press.upOwed = press.eligibleForClick = false;
    if (press.dragTarget && !press.dragTarget->activeInHierarchy()) press.dragTarget = nullptr;
}

PointerEvent EventSystem::MakeEvent(const Press& press, Vec2 position) const {
    PointerEvent ev;
    ev.pointerId = press.pointerId;
    ev.position = position;
    ev.pressPosition = press.pressPosition;
    ev.delta = position - press.last;
    ev.pressTarget = press.pressTarget;
    ev.dragging = press.dragging;
    return ev;
}

EventSystem::Press* EventSystem::Find(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

void EventSystem::Remove(int pointerId) {
    std::erase_if(presses_, [pointerId](const Press& p) { return p.pointerId == pointerId; });
}

bool Input::GetBackKey() {
    const EventSystem& events = Engine::Get().events();
    return events.backKeyHeld() && !events.backKeyTaken();
}

bool Input::GetCommandKey(CommandKey key) {
    return Engine::Get().events().commandKeyPressed(key);
}

}  // namespace qv
