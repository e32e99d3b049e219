#pragma once
// Captions made ready before they are first shown. Drawing a text at a size for the first time opens its
// fonts at that size (about half a millisecond each) and loads its glyphs (about 25 us a character), all in
// the frame that shows it: a popup's first opening went over its frame's budget for that alone. A loading
// screen prepares the scene's hidden texts instead, a few a frame.

#include <optional>
#include <vector>

#include "platform/math.h"

namespace qv {

class Element;
class Scene;
class Text;

// The texts of the scene that are not shown now, in tree order.
std::vector<const Text*> HiddenTexts(Scene& scene);

// Where a hidden element lands once it and its hidden ancestors show, as they stand now, under the nearest
// shown ancestor as last laid out.
struct ShownPlace {
    Vec2 scale;  // screen pixels per local unit, along each of its axes
    Vec2 size;   // its rect, in local units
};
// Nothing when that ancestor would not decide it: a hidden root, a hidden canvas or camera between them
// (the screen places those), or a safe area under a hidden parent.
std::optional<ShownPlace> PlaceWhenShown(const Element& e);

// Opens the fonts and loads the glyphs the text needs where it is drawn once shown; nothing when that
// place is not known.
void PrepareHiddenText(const Text& text);

}  // namespace qv
