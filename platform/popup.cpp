/*
 * Shows and hides a popup through its element's active flag, and walks a back-key order.
 */
#include "platform/popup.h"

namespace qv {

void Popup::Show() {
    element()->SetActive(true);
    if (Animator* animator = element()->Get<Animator>()) animator->Play(kOpeningState);
}

void Popup::Hide() {
    element()->SetActive(false);
}

bool Popup::IsActive() const {
    return element()->activeSelf();
}

bool CloseFirstOpen(std::span<const BackKeyRow> order) {
    for (const BackKeyRow& row : order) {
        if (!row.isOpen()) continue;
        row.close();
        // Stops here, so with rows two and three open, only row two's close runs.
        return true;
    }
    return false;
}

}  // namespace qv
