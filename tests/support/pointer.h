#pragma once
// Raw pointer input and hand-built element boxes for tests of the event system and widgets.

#include <string>

#include "platform/element.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace qv::test {

inline RawPointer Down(float x, float y) {
    return {RawPointer::Kind::Down, 0, {x, y}};
}
inline RawPointer Move(float x, float y) {
    return {RawPointer::Kind::Move, 0, {x, y}};
}
inline RawPointer Up(float x, float y) {
    return {RawPointer::Kind::Up, 0, {x, y}};
}
inline RawPointer Wheel(float x, float y, Vec2 steps) {
    return {RawPointer::Kind::Wheel, 0, {x, y}, steps};
}

// An element with a picture (so it takes hits), its rect given in screen pixels from the parent's top-left.
inline Element& Box(Element& parent, std::string name, Rect r) {
    Element& e = parent.AddChild(std::move(name));
    e.rect.anchorMin = e.rect.anchorMax = e.rect.pivot = {0, 1};
    e.rect.anchoredPosition = {r.x, -r.y};
    e.rect.sizeDelta = {r.w, r.h};
    e.Add<Image>();
    return e;
}

}  // namespace qv::test
