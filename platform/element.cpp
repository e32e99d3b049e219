/*
 * Maintains the element tree and computes where its elements stand on screen. A parent owns its
 * children and mirrors their active flags in a parallel list, which tree edits must keep in step.
 * Layout runs from the root down, storing a size and a local-to-screen mapping per element; hit
 * tests, bounds and screen placement read those stored results, so they are as fresh as the last
 * layout. Local y points up and screen y points down.
 */
#include "platform/element.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace qv {

void Component::WriteJson(nlohmann::json&) const {}

// Solves the two-by-two system by determinants. With axes (2, 0) and (0, -2), det is -4, and an
// offset of (10, -6) from the origin gives (5, 3). Axes that have collapsed onto a line have no
// inverse and give the default vector.
Vec2 Affine::Inverse(Vec2 screen) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0) return {};
    const Vec2 d = screen - origin;
    return {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
}

Element::Element(std::string name) : name_(std::move(name)) {}

Element::~Element() {
    // Children and components first, so nothing outlives the element it points at.
    children_.clear();
    components_.clear();
    Tweens::Forget(this);
}

// Renumbers the half-open range from..to, cut off at the end of the list.
void Element::RenumberChildren(size_t from, size_t to) {
    for (size_t i = from; i < to && i < children_.size(); ++i)
        children_[i]->siblingIndex_ = i;
}

// The index is the place after the move. Moving B to 3 in A B C D first leaves A C D, then gives A
// C D B; only places 1 to 3 are renumbered. An index past the end means last.
void Element::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto& flags = parent_->childActive_;
    const size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    // Moved out before the erase, which would otherwise destroy the element along with its slot.
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(from));
    flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(index), active_);
    parent_->RenumberChildren(std::min(from, index), std::max(from, index) + 1);
}

void Element::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // LayoutChildren reads this copy instead of the child, so active_ must not change without it.
    if (parent_) parent_->childActive_[SiblingIndex()] = active;
}

// Takes ownership of a child that must not be null. Its index is the list's size before the push,
// and its active flag is copied as it stands.
Element& Element::AddChild(std::unique_ptr<Element> child) {
    child->parent_ = this;
    child->siblingIndex_ = children_.size();
    childActive_.push_back(child->active_);
    children_.push_back(std::move(child));
    return *children_.back();
}

// Hands ownership to the caller; dropping the result destroys the element and its subtree.
// Siblings behind it move down one place. A root gives nullptr.
std::unique_ptr<Element> Element::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    const size_t index = SiblingIndex();
    std::unique_ptr<Element> self = std::move(siblings[index]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(index));
    parent_->childActive_.erase(parent_->childActive_.begin() + static_cast<std::ptrdiff_t>(index));
    parent_->RenumberChildren(index, siblings.size());
    parent_ = nullptr;
    return self;
}

void Element::SetParent(Element* newParent, bool keepScreenPlace) {
    if (!newParent || newParent == parent_) return;
    // Read before the move, while the mapping still reflects the old parent.
    const Vec2 screen = ScreenPosition();
    newParent->AddChild(Detach());
    if (keepScreenPlace) {
        // The new parent's mapping has to be current, because SetScreenPosition converts through
        // it.
        newParent->LayoutSubtree();
        SetScreenPosition(screen);
    }
}

// Takes the first child of a matching name at each level and does not go back: if the first "a"
// has no "b", "a/b" fails even when a second "a" has one. An empty path gives this element, and
// hidden children are found too.
Element* Element::Find(std::string_view path) const {
    const Element* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Element* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Element*>(at);
}

std::string Element::FullPath() const {
    std::string path = name_;
    // Stops short of the root, so a Button in a Panel under the root reads "Panel/Button". A
    // root's own path is its name.
    for (const Element* p = parent_; p && p->parent_; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

bool Element::activeInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

namespace {

// Keeps the first component of type T that the element gets.
template <class T>
void Remember(T*& slot, Component* c) {
    // A later component of the same type still joins components_, but the slot stays with the
    // first.
    if (!slot) slot = dynamic_cast<T*>(c);
}

}  // namespace

// Sorts the component into typed slots and flags once, so later readers need no cast. element_ is
// set before anything else, and spaceRoot_ is worked out after the camera and scaler slots it
// depends on.
Component& Element::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->element_ = this;
    Remember(image_, c);
    Remember(text_, c);
    Remember(scrollView_, c);
    Remember(camera_, c);
    Remember(canvasScaler_, c);
    Remember(animator_, c);
    if (auto* handler = dynamic_cast<PointerHandler*>(c)) pointerHandlers_.push_back(handler);
    spaceRoot_ = camera_ || canvasScaler_;
    if (dynamic_cast<SafeArea*>(c)) safeArea_ = true;
    if (scrollView_ || dynamic_cast<RectMask*>(c)) clipsChildren_ = true;
    components_.push_back(std::move(component));
    return *components_.back();
}

Rect Element::LocalRect() const {
    // The pivot is the local origin: a 100 by 40 element with its pivot in the middle spans
    // -50..50 and -20..20.
    return {-rect.pivot.x * size_.x, -rect.pivot.y * size_.y, size_.x, size_.y};
}

namespace {
// Screen pixels from the top edge, shared by all elements and set by LayoutRoots.
float reservedTop = 0;
}  // namespace

float ReservedTop() {
    return reservedTop;
}

Rect Element::FreeRect() const {
    Rect r = LocalRect();
    if (reservedTop <= 0) return r;
    // The strip's lower edge in local units (y up): the free part is what lies below it.
    const float edge = toScreen_.Inverse({ScreenPosition().x, reservedTop}).y;
    // With y = -50, h = 100 and the edge at 30, the free height is 80. The clamp keeps the full
    // height when the strip ends above the element and gives 0 when it covers it.
    r.h = std::clamp(edge, r.y, r.y + r.h) - r.y;
    return r;
}

void Element::ScreenCorners(Vec2 out[4]) const {
    const Rect r = LocalRect();
    out[0] = toScreen_.Apply({r.x, r.y});
    out[1] = toScreen_.Apply({r.x + r.w, r.y});
    out[2] = toScreen_.Apply({r.x + r.w, r.y + r.h});
    out[3] = toScreen_.Apply({r.x, r.y + r.h});
}

// The upright box around the four corners, so a rotated element's bounds are larger than the
// element.
Rect Element::ScreenBounds() const {
    Vec2 c[4];
    ScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Element::ContainsScreenPoint(Vec2 p) const {
    // Without this check, the default vector from Inverse could fall inside the rect and count as
    // a hit.
    if (!toScreen_.Invertible()) return false;
    const Vec2 local = toScreen_.Inverse(p);
    const Rect r = LocalRect();
    // The far edges are excluded, so a point on the border between two touching elements hits one
    // of them.
    return local.x >= r.x && local.x < r.x + r.w && local.y >= r.y && local.y < r.y + r.h;
}

namespace {

// The mapping of a child's local space given its parent's mapping and the area of the parent it is placed
// in (in the parent's local units).
Affine ChildMapping(const Affine& parentMap, const Rect& area, const Element& child) {
    const RectTransform& rt = child.rect;
    // The pivot picks a point between the anchors. Anchors 0 and 1 with pivot 0.5 give 0.5, the
    // middle of the area, to which anchoredPosition is added.
    const Vec2 anchor = rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot;
    const Vec2 pivotPos = Vec2{area.x, area.y} + anchor * Vec2{area.w, area.h} + rt.anchoredPosition;
    // Almost nothing turns, and the sine and cosine of every element were a tenth of layout's cost.
    float c = 1, s = 0;
    if (child.rotation != 0) {
        const float rad = child.rotation * 3.14159265358979f / 180.0f;
        c = std::cos(rad), s = std::sin(rad);
    }
    Affine m;
    m.origin = parentMap.Apply(pivotPos);
    // The child's axes in the parent's space, scaled and then turned; the parent's axes carry them
    // on to the screen. Scale thus lives in the mapping and leaves size_ alone.
    const Vec2 ax{c * child.localScale.x, s * child.localScale.x};
    const Vec2 ay{-s * child.localScale.y, c * child.localScale.y};
    m.axisX = parentMap.axisX * ax.x + parentMap.axisY * ax.y;
    m.axisY = parentMap.axisX * ay.x + parentMap.axisY * ay.y;
    return m;
}

Vec2 ChildSize(const Rect& area, const RectTransform& rt) {
    // Equal anchors leave sizeDelta as the size. Anchors 0.1 and 0.9 in an area 100 wide, with a
    // delta of -10, give 70.
    return (rt.anchorMax - rt.anchorMin) * Vec2{area.w, area.h} + rt.sizeDelta;
}

}  // namespace

void Element::LayoutChildren() {
    for (size_t i = 0; i < children_.size(); ++i) {
        // Hidden subtrees are neither drawn nor hit; they are laid out when they show again.
        if (!childActive_[i]) continue;
        Element* c = children_[i].get();
        const Rect area = AreaFor(*c);
        c->size_ = ChildSize(area, c->rect);
        c->toScreen_ = ChildMapping(toScreen_, area, *c);
        // Comes last because the grandchildren are placed from the size and mapping just stored.
        c->LayoutChildren();
    }
}

// Relies on the parent's stored size and mapping being current. A root keeps its own and only
// places its children.
void Element::LayoutSubtree() {
    if (parent_) {
        const Rect area = parent_->AreaFor(*this);
        size_ = ChildSize(area, rect);
        toScreen_ = ChildMapping(parent_->toScreen_, area, *this);
    }
    LayoutChildren();
}

void Element::SetScreenPosition(Vec2 screen) {
    if (!parent_) return;
    // Solve for the anchored position that puts the pivot at `screen`, in the parent's local space.
    const Vec2 current = ScreenPosition();
    // Taking the difference of two points cancels the parent's origin, leaving just the move to
    // add. If the parent's mapping cannot be inverted, both terms are equal and the element stays
    // put.
    const Vec2 deltaLocal = parent_->toScreen_.Inverse(screen) - parent_->toScreen_.Inverse(current);
    rect.anchoredPosition = rect.anchoredPosition + deltaLocal;
    LayoutSubtree();
}

void LayoutRoots(const std::vector<Element*>& roots, Vec2 screenSize) {
    // Strips are measured first, since the reserved height must be known before the final layout.
    // Strips ending at 80 and 120 reserve 120; with no active strip it is 0.
    float top = 0;
    for (const ReservedStrip* strip : ReservedStrip::All()) {
        const Element& e = *strip->element();
        if (!e.activeInHierarchy()) continue;
        // Only a strip of these roots counts: a scene still loading holds strips of its own.
        for (const Element* at = &e; at; at = at->parent()) {
            const auto root = std::find(roots.begin(), roots.end(), at);
            if (root == roots.end()) continue;
            // Brings the strip's bounds up to date before they are read. This pass still sees the
            // previous reservedTop; the closing loop lays the root out again with the new one.
            LayoutRoot(**root, screenSize);
            const Rect bounds = e.ScreenBounds();
            top = std::max(top, bounds.y + bounds.h);
            break;
        }
    }
    reservedTop = std::clamp(top, 0.0f, screenSize.y);
    for (Element* root : roots)
        LayoutRoot(*root, screenSize);
}

void LayoutRoot(Element& root, Vec2 screenSize) {
    if (const Camera* cam = root.camera()) {
        // World units: the camera's position at the screen's centre, y up.
        const float ppu = cam->PixelsPerUnit(screenSize);
        root.size_ = {0, 0};
        root.toScreen_.axisX = {ppu, 0};
        root.toScreen_.axisY = {0, -ppu};
        // Puts the camera's position at the centre: on an 800 by 600 screen at 100 pixels per
        // unit, a camera at (1, 2) gives the origin (300, 500), and the point (1, 2) maps to (400,
        // 300).
        root.toScreen_.origin =
            screenSize * 0.5f - Vec2{root.rect.anchoredPosition.x * ppu, -root.rect.anchoredPosition.y * ppu};
        // Direct children are laid out here even when inactive; the active check starts a level
        // below.
        for (auto& child : root.children_) {
            // A canvas drawn through the camera fills the camera's view, as the screen's canvases do.
            if (child->canvasScaler()) {
                LayoutCanvas(*child, screenSize);
            } else {
                const Rect area = root.AreaFor(*child);
                child->size_ = ChildSize(area, child->rect);
                child->toScreen_ = ChildMapping(root.toScreen_, area, *child);
                child->LayoutChildren();
            }
        }
        return;
    }
    LayoutCanvas(root, screenSize);
}

void LayoutCanvas(Element& canvas, Vec2 screenSize) {
    const CanvasScaler* scaler = canvas.canvasScaler();
    const float scale = scaler ? scaler->ScaleFactor(screenSize) : 1.0f;
    // The size is in canvas units: a factor of 2 on a 1080 by 1920 screen gives 540 by 960. The
    // factor must not be zero.
    canvas.size_ = {screenSize.x / scale, screenSize.y / scale};
    canvas.toScreen_.axisX = {scale * canvas.localScale.x, 0};
    canvas.toScreen_.axisY = {0, -scale * canvas.localScale.y};
    // The canvas's pivot sits at the same fraction of the screen.
    canvas.toScreen_.origin = {canvas.rect.pivot.x * screenSize.x, (1 - canvas.rect.pivot.y) * screenSize.y};
    canvas.LayoutChildren();
}

}  // namespace qv
