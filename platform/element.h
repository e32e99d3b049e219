#pragma once
// The element tree: every thing on screen is an Element with a rect, a colour and components.
// Local coordinates grow upwards (y up) from the element's pivot; layout turns them into screen pixels.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.h"

namespace qv {

class Animator;
class Camera;
class CanvasScaler;
class Element;
class Image;
class PointerHandler;
class ScrollView;
class Text;

// A component adds data or behaviour to one element. The scene file names it by TypeName().
class Component {
  public:
    virtual ~Component() = default;
    virtual std::string_view TypeName() const = 0;
    // The component's fields for `dump`; engine components write their settings, game components their
    // game fields.
    virtual void WriteJson(nlohmann::json& out) const;
    Element* element() const { return element_; }

  private:
    friend class Element;
    Element* element_ = nullptr;
};

// Placement inside the parent, as in a UI layout: anchors are fractions of the parent's rect, the pivot a
// fraction of this rect, the position the pivot's offset from the anchor point.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
};

// Local-to-screen mapping: screen = origin + axisX * x + axisY * y.
struct Affine {
    Vec2 origin{};
    Vec2 axisX{1, 0};
    Vec2 axisY{0, -1};
    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 Inverse(Vec2 screen) const;
    // False for an element scaled to nothing along an axis: it covers no point of the screen.
    bool Invertible() const { return axisX.x * axisY.y - axisY.x * axisX.y != 0; }
};

class Element {
    // What layout and drawing read of every shown element comes first, close together in memory: a frame
    // walks thousands of elements, and loading each was most of the walk's cost.
    bool active_ = true;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    // Each child's active flag, kept beside the list: hidden children are skipped without being touched.
    std::vector<unsigned char> childActive_;
    // Where this element stands among its parent's children: showing or hiding a tile's parts writes the
    // parent's flag list, and a search of a layer's hundred tiles for each was most of a board's re-check.
    size_t siblingIndex_ = 0;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
    ScrollView* scrollView_ = nullptr;
    Animator* animator_ = nullptr;

  public:
    explicit Element(std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Element* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
    Element* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    size_t childCount() const { return children_.size(); }
    size_t SiblingIndex() const { return parent_ ? siblingIndex_ : 0; }
    void SetSiblingIndex(size_t index);

    Element& AddChild(std::unique_ptr<Element> child);
    Element& AddChild(std::string name) { return AddChild(std::make_unique<Element>(std::move(name))); }
    // Moves this element under another parent; with keepScreenPlace the element stays where it is drawn.
    void SetParent(Element* newParent, bool keepScreenPlace);
    std::unique_ptr<Element> Detach();

    // The direct child with this name, or the descendant along "a/b/c".
    Element* Find(std::string_view path) const;
    std::string FullPath() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Whether the child at this index is active, read from this element's own list of the children's flags:
    // the walks over the tree skip hidden children without loading them.
    bool childActiveSelf(size_t index) const { return childActive_[index] != 0; }

    RectTransform rect;
    Vec2 localScale{1, 1};
    float rotation = 0;    // degrees, counter-clockwise
    Color color{};         // tint of this element's own graphic
    float groupAlpha = 1;  // opacity of the whole subtree
    int sortingOrder = 0;  // among scene roots: higher draws later

    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // Whether the element carries a Camera or a CanvasScaler: a space of its own for what lies under it.
    // Kept as a flag because the overlap queries ask it of every ancestor.
    bool isSpaceRoot() const { return spaceRoot_; }
    // The components that layout, drawing, animation and the pointer look for on every element every
    // frame, found once when they are added (the first of a kind, as Get finds it): a dynamic_cast per
    // element per frame was most of a frame's cost.
    Image* image() const { return image_; }
    Text* text() const { return text_; }
    ScrollView* scrollView() const { return scrollView_; }
    // Carries a ScrollView or a RectMask: what lies under it is drawn and hit only inside its rect.
    bool clipsChildren() const { return clipsChildren_; }
    Camera* camera() const { return camera_; }
    CanvasScaler* canvasScaler() const { return canvasScaler_; }
    Animator* animator() const { return animator_; }
    // Every component that takes pointer events, in the order they were added.
    const std::vector<PointerHandler*>& pointerHandlers() const { return pointerHandlers_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Filled by layout each frame (and on demand): where the element is on screen.
    const Affine& toScreen() const { return toScreen_; }
    Vec2 size() const { return size_; }
    // The local rect, pivot at the origin.
    Rect LocalRect() const;
    // The part of the local rect below the screen's reserved strip (ReservedTop): where SafeArea children
    // are placed.
    Rect FreeRect() const;
    // The four corners of the rect on screen: lower-left, lower-right, upper-right, upper-left.
    void ScreenCorners(Vec2 out[4]) const;
    Rect ScreenBounds() const;
    bool ContainsScreenPoint(Vec2 p) const;
    // The pivot's place in the parent's local space, and back: used to move an element to a screen point.
    Vec2 ScreenPosition() const { return toScreen_.Apply({0, 0}); }
    void SetScreenPosition(Vec2 screen);

    // Layout: computes this subtree's screen mapping from the parent's.
    void LayoutSubtree();

    // Calls f on this element and every descendant, depth first, parents before children.
    template <class F>
    void ForEach(F&& f) {
        f(*this);
        for (auto& c : children_)
            c->ForEach(f);
    }

  private:
    friend void LayoutRoot(Element& root, Vec2 screenSize);
    friend void LayoutCanvas(Element& canvas, Vec2 screenSize);
    void LayoutChildren();
    // Tells the children from `from` up to `to` (not included) where they stand now.
    void RenumberChildren(size_t from, size_t to);
    // Where in this element a child is placed: the local rect, or its free part for a SafeArea child.
    Rect AreaFor(const Element& child) const { return child.safeArea_ ? FreeRect() : LocalRect(); }

    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    Camera* camera_ = nullptr;
    CanvasScaler* canvasScaler_ = nullptr;
    std::vector<PointerHandler*> pointerHandlers_;
    bool spaceRoot_ = false;
    bool clipsChildren_ = false;
    bool safeArea_ =
        false;  // carries a SafeArea: a flag, because layout asks it of every element every frame
    Affine toScreen_;
    Vec2 size_{};
};

// Lays out a scene's roots over a screen of this size. The roots that hold a shown ReservedStrip go first
// and their strips are measured, so every SafeArea is placed below this frame's strip.
void LayoutRoots(const std::vector<Element*>& roots, Vec2 screenSize);
// Screen pixels from the top edge down that the shown ReservedStrips covered when LayoutRoots last ran.
float ReservedTop();
// Lays out a scene root over a screen of this size: canvases scale by their scaler, cameras map world
// units, plain roots take the screen's pixels. A canvas under a camera fills the camera's view.
void LayoutRoot(Element& root, Vec2 screenSize);
// Lays out a canvas over the whole screen, as a root canvas or one drawn through a camera.
void LayoutCanvas(Element& canvas, Vec2 screenSize);

}  // namespace qv
