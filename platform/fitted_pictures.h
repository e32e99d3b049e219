#pragma once
// The splash's pictures made at the size its first frame draws them. They come at the size of the largest
// screens they are made for; scaled down to a smaller window while the window opens, on the thread that
// builds the scene, the first frame uploads and blends fewer pixels, one to one, instead of resampling
// them. Only the splash is fitted so: it is replaced within a second, so the window it opened with is the
// one it is shown in, where a scene that stays would blur if its window grew.

#include <memory>
#include <vector>

#include "platform/math.h"

namespace qv {

class Image;
class Scene;
class Sprite;

class FittedPictures {
  public:
    // Lays the scene out over a screen of this size and makes a smaller copy of every picture that each of
    // its images draws smaller than the picture's own size. The scene is not shown yet: it may be on any
    // thread.
    FittedPictures(Scene& scene, Vec2 screen);
    // Puts the copies in place, once the screen is known, if it is the size they were made for; else they
    // are dropped and the pictures stay as they are. Gives back the pictures replaced, for the caller to let
    // go when it suits: freeing their pixels takes a while.
    std::vector<std::shared_ptr<Sprite>> Apply(Vec2 screen);

  private:
    struct Fit {
        Image* image;
        std::shared_ptr<Sprite> sprite;
    };
    Vec2 screen_;
    std::vector<Fit> fits_;
};

}  // namespace qv
