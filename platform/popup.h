#pragma once
// A popup: an element switched on and off. Showing it plays its opening animation on the element's
// Animator, when it has one; hiding is immediate. The game's Show/Hide/IsActive operations of each popup
// are one-line calls of it.

#include <functional>
#include <span>
#include <string_view>

#include "platform/animator.h"
#include "platform/element.h"
#include "platform/scene.h"

namespace qv {

class Popup : public Component {
  public:
    // The state every popup opens with.
    static constexpr std::string_view kOpeningState = AnimatorStates::kPopupIn;

    std::string_view TypeName() const override { return "Popup"; }

    void Show();
    void Hide();
    bool IsActive() const;

    // Whether the pictures under it are decoded as the scene is built although hidden, so that its first
    // opening draws at once: for the popups that open in the middle of play (a round's end). The others
    // decode theirs when first shown, and hold no pixels until a player opens them.
    bool readAhead = false;
};

// One row of a back-key order: whether its popup is open, and what the key does when it is the first open
// one (usually hiding it).
struct BackKeyRow {
    std::function<bool()> isOpen;
    std::function<void()> close;
};

// A row of two operations of the scene's single instances, `Instance<A>().isOpen()` and
// `Instance<B>().close()`.
template <class A, class B>
BackKeyRow Row(bool (A::*isOpen)() const, void (B::*close)()) {
    return {[isOpen] { return (Instance<A>().*isOpen)(); }, [close] { (Instance<B>().*close)(); }};
}

// Closes the first open row's popup; false when none is open.
bool CloseFirstOpen(std::span<const BackKeyRow> order);

}  // namespace qv
