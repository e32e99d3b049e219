#pragma once
// This build's own service screens (house ads, the games service) are built in code, not read from scene
// files; these helpers place and dress their widgets in the game's look.

#include <string>

#include "platform/element.h"
#include "platform/ui.h"

namespace qv::local {

inline constexpr Color kInk{0.227f, 0.247f, 0.333f, 1};  // the game's dark caption colour
inline constexpr Color kMuted{0.42f, 0.44f, 0.53f, 1};   // its lead-text colour
inline constexpr Color kWhite{1, 1, 1, 1};

// A child at a point of its parent (the anchor, 0..1 each way), of a fixed size.
Element& Place(Element& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
// A child stretched over its parent.
Element& Fill(Element& parent, std::string name);
// A picture, stretched by its border when `border` is above 0; with no sprite a plain rectangle in the
// element's colour.
Image& AddPicture(Element& e, const std::string& sprite, float border, bool takesTaps);
Text& AddCaption(Element& e, std::string caption, int fontSize, Color color,
                 Text::Align align = Text::Align::MiddleCenter, bool bold = false);

}  // namespace qv::local
