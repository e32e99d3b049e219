#pragma once
// What the canvases' fit reads of the screen: its ratio now, and whether it changed since the last fit. A
// desktop window changes size while the game runs (a phone turns), and a banner may come to take the top
// of it, so the fit follows the screen.

namespace qv {

// The screen's height over its width now; the stored ratio's default while the screen has no width.
float ScreenRatio();
// The share of the screen's height below the reserved strip (a banner's): 1 with no banner.
float ScreenShareBelowStrip();

// The screen at the last fit, so that a manager refits once a frame only when it changed.
class ScreenFitWatch {
  public:
    // The fit was just made for the screen as it is now.
    void Fitted();
    // The screen's size or its reserved strip differs from the last fit's (or no fit was made yet).
    bool Changed() const;

  private:
    int width_ = -1, height_ = -1;
    float reservedTop_ = -1;
};

}  // namespace qv
