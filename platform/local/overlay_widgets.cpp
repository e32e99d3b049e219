/*
 * Builds the pieces of screens that are made in code: a canvas root, children placed in it, and
 * the picture or caption that dresses a child. Each helper returns a reference to what it added,
 * so calls can be nested and the result adjusted further.
 */
#include "platform/local/overlay_widgets.h"

#include "platform/sprite.h"

namespace qv::local {

Element& AddOverlayRoot(Element& sceneRoot, std::string name, int sortingOrder) {
    Element& root = sceneRoot.AddChild(std::move(name));
    root.sortingOrder = sortingOrder;
    root.Add<CanvasScaler>().screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    return root;
}

Element& Place(Element& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    Element& e = parent.AddChild(std::move(name));
    // Anchors that coincide do not stretch with the parent, so sizeDelta is the widget's own size.
    e.rect.anchorMin = e.rect.anchorMax = anchor;
    e.rect.anchoredPosition = position;
    e.rect.sizeDelta = size;
    return e;
}

Element& Fill(Element& parent, std::string name) {
    Element& e = parent.AddChild(std::move(name));
    e.rect.anchorMin = {0, 0};
    e.rect.anchorMax = {1, 1};
    // With the anchors on opposite corners, a zero sizeDelta means exactly the parent's size.
    e.rect.sizeDelta = {0, 0};
    return e;
}

Image& AddPicture(Element& e, const std::string& sprite, float border, bool takesTaps) {
    Image& image = e.Add<Image>();
    if (!sprite.empty()) image.SetSprite(Sprite::Load(sprite));
    if (border > 0) {
        image.type = Image::Type::Sliced;
        image.border = border;
    }
    image.raycastTarget = takesTaps;
    return image;
}

Text& AddCaption(Element& e, std::string caption, int fontSize, Color color, Text::Align align, bool bold) {
    e.color = color;
    Text& text = e.Add<Text>();
    text.SetText(std::move(caption));
    text.fontSize = fontSize;
    text.align = align;
    text.bold = bold;
    return text;
}

}  // namespace qv::local
