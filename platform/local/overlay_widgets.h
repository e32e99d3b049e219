#pragma once
// This build's own service screens (house ads, the games service) are built in code, not read from scene
// files; these helpers place and dress their widgets in the game's look.

#include <string>

#include "platform/element.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace qv::local {

inline constexpr Color kInk{0.227f, 0.247f, 0.333f, 1};  // the game's dark caption colour
inline constexpr Color kMuted{0.42f, 0.44f, 0.53f, 1};   // its lead-text colour
inline constexpr Color kWhite{1, 1, 1, 1};

// A canvas root of the scene, named, drawn at `sortingOrder` and scaled so that what it shows stays whole in
// a landscape window too.
Element& AddOverlayRoot(Element& sceneRoot, std::string name, int sortingOrder);

// The component T on its root of the active scene; on first use the root is made and `build(t, root)`
// dresses it. The scene owns it, so nothing of it outlives the scene. nullptr while no scene is active.
template <class T, class Build>
T* OverlayOfActiveScene(std::string name, int sortingOrder, Build build) {
    Scene* scene = SceneManager::Get().active();
    if (!scene) return nullptr;
    for (const auto& root : scene->root().children())
        if (auto* found = root->Get<T>()) return found;
    Element& overlay = AddOverlayRoot(scene->root(), std::move(name), sortingOrder);
    T& made = overlay.Add<T>();
    build(made, overlay);
    return &made;
}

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
