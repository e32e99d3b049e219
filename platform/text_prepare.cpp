#include "platform/text_prepare.h"

#include <cmath>

#include "platform/element.h"
#include "platform/scene.h"
#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace qv {

std::vector<const Text*> HiddenTexts(Scene& scene) {
    std::vector<const Text*> texts;
    scene.root().ForEach([&](Element& e) {
        if (const Text* text = e.text(); text && !e.activeInHierarchy()) texts.push_back(text);
    });
    return texts;
}

std::optional<ShownPlace> PlaceWhenShown(const Element& e) {
    // The elements from e up to its highest hidden one; the parent of that one is shown, so laid out.
    std::vector<const Element*> chain;
    size_t hidden = 0;
    for (const Element* at = &e; at; at = at->parent()) {
        chain.push_back(at);
        if (!at->activeSelf()) hidden = chain.size();
    }
    Affine map = e.toScreen();
    Vec2 size = e.size();
    if (hidden > 0) {
        const Element* shown = chain[hidden - 1]->parent();
        if (!shown) return std::nullopt;
        map = shown->toScreen();
        size = shown->size();
        // Each element's size from its parent's, and its own scale and turn applied to its parent's axes,
        // as layout does; where it sits changes neither.
        for (size_t i = hidden; i-- > 0;) {
            const Element& child = *chain[i];
            if (child.isSpaceRoot()) return std::nullopt;
            if (child.Get<SafeArea>()) {
                if (child.parent() != shown) return std::nullopt;
                const Rect free = shown->FreeRect();
                size = {free.w, free.h};
            }
            const RectTransform& rt = child.rect;
            size = (rt.anchorMax - rt.anchorMin) * size + rt.sizeDelta;
            const float rad = child.rotation * 3.14159265358979f / 180.0f;
            const float c = std::cos(rad), s = std::sin(rad);
            const Vec2 x = map.axisX * (c * child.localScale.x) + map.axisY * (s * child.localScale.x);
            const Vec2 y = map.axisX * (-s * child.localScale.y) + map.axisY * (c * child.localScale.y);
            map.axisX = x, map.axisY = y;
        }
    }
    return ShownPlace{{std::hypot(map.axisX.x, map.axisX.y), std::hypot(map.axisY.x, map.axisY.y)}, size};
}

void PrepareHiddenText(const Text& text) {
    if (const std::optional<ShownPlace> place = PlaceWhenShown(*text.element()))
        sdl::PrepareText(text, place->scale, place->size);
}

}  // namespace qv
