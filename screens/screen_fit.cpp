#include "screens/screen_fit.h"

#include "platform/element.h"
#include "platform/system.h"
#include "progress/stored_keys.h"

namespace qv {

float ScreenRatio() {
    const int width = System::ScreenWidth();
    return width <= 0 ? keys::DisplayRatio.def : static_cast<float>(System::ScreenHeight()) / width;
}

float ScreenShareBelowStrip() {
    const int height = System::ScreenHeight();
    const float share = height <= 0 ? 1.0f : (height - ReservedTop()) / static_cast<float>(height);
    // A strip over the whole screen leaves nothing to fit into: the fit is then made as without it.
    return share > 0 ? share : 1.0f;
}

void ScreenFitWatch::Fitted() {
    width_ = System::ScreenWidth();
    height_ = System::ScreenHeight();
    reservedTop_ = ReservedTop();
}

bool ScreenFitWatch::Changed() const {
    return System::ScreenWidth() != width_ || System::ScreenHeight() != height_ ||
           ReservedTop() != reservedTop_;
}

}  // namespace qv
