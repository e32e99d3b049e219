#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui.h"

namespace qv {

namespace {

// A collider wider than this many cells goes to the list every query scans rather than into the grid.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr double kCellLimit = 1 << 30;  // keeps cell numbers of far-off rectangles inside int
constexpr size_t kMinBuckets = 64;

bool Finite(const Rect2& r) {
    return std::isfinite(r.center.x) && std::isfinite(r.center.y) && std::isfinite(r.halfExtents.x) &&
           std::isfinite(r.halfExtents.y);
}

// Where an element's local space lies in its camera root's space: local point p is at origin + scale * p.
struct Space {
    Vec2 origin{};
    Vec2 scale{1, 1};
    Vec2 size{};
    Vec2 pivot{};
};

// The same placement that layout gives (anchors, pivot, position, scale), walked down from the root.
// A SafeArea's shift below the reserved strip is left out: it moves all it holds together, so the overlaps
// are the same with the shift or without, and the index stays right when a banner comes or goes.
Space SpaceOf(const Element& e) {
    // A canvas's space does not change with the screen, so the index stays right when the window resizes.
    if (!e.parent() || e.isSpaceRoot()) return {{}, {1, 1}, e.size(), e.rect.pivot};
    const Space parent = SpaceOf(*e.parent());
    const RectTransform& rt = e.rect;
    const Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
    const Vec2 anchor = rt.anchorMin + (rt.anchorMax - rt.anchorMin) * rt.pivot;
    const Vec2 pivotPos = parentMin + anchor * parent.size + rt.anchoredPosition;
    return {parent.origin + parent.scale * pivotPos, parent.scale * e.localScale,
            (rt.anchorMax - rt.anchorMin) * parent.size + rt.sizeDelta, rt.pivot};
}

}  // namespace

BoxCollider::BoxCollider() {
    Physics2D::Get().Register(this);
}

BoxCollider::~BoxCollider() {
    Physics2D::Get().Unregister(this);
}

void BoxCollider::WriteJson(nlohmann::json& out) const {
    out["offset"] = {offset_.x, offset_.y};
    out["size"] = {size_.x, size_.y};
    out["enabled"] = enabled_;
    out["layer"] = layer_;
}

void BoxCollider::Changed() {
    Physics2D::Get().MarkMoved(this);
}

void BoxCollider::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    Changed();
}

void BoxCollider::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    Changed();
}

void BoxCollider::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Changed();
}

void BoxCollider::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    Changed();
}

Rect2 BoxCollider::WorldRect() const {
    if (!element()) return {};
    const Space space = SpaceOf(*element());
    const Vec2 half = space.scale * size_ * 0.5f;
    return {space.origin + space.scale * offset_, {std::fabs(half.x), std::fabs(half.y)}};
}

Physics2D& Physics2D::Get() {
    // Never destroyed: colliders of a scene that a static owns unregister during exit.
    static Physics2D* physics = new Physics2D();
    return *physics;
}

void Physics2D::Register(BoxCollider* collider) {
    if (collider->slot_ != BoxCollider::kNoSlot) return;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(hot_.size());
        hot_.emplace_back();
        entries_.emplace_back();
    }
    hot_[slot].collider = collider;
    collider->slot_ = slot;
    ++registered_;
    // A new collider has no element yet; its rectangle is taken when the next query flushes.
    MarkDirty(slot);
}

void Physics2D::Unregister(BoxCollider* collider) {
    const uint32_t slot = collider->slot_;
    if (slot == BoxCollider::kNoSlot || hot_[slot].collider != collider) return;
    Remove(slot);
    hot_[slot].collider = nullptr;  // a pending dirty mark on the slot is skipped by the flush
    freeSlots_.push_back(slot);
    collider->slot_ = BoxCollider::kNoSlot;
    --registered_;
}

void Physics2D::MarkMoved(BoxCollider* collider) {
    const uint32_t slot = collider->slot_;
    if (slot != BoxCollider::kNoSlot && hot_[slot].collider == collider) MarkDirty(slot);
}

void Physics2D::MarkAllMoved() {
    rebuildAll_ = true;
}

void Physics2D::MarkDirty(uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(slot);
}

void Physics2D::Rebuild() {
    for (uint32_t slot : dirty_)
        entries_[slot].dirty = false;
    dirty_.clear();
    rebuildAll_ = false;
    for (auto& bucket : buckets_)
        bucket.clear();
    oversized_.clear();

    extents_.clear();
    for (uint32_t slot = 0; slot < hot_.size(); ++slot) {
        Hot& h = hot_[slot];
        entries_[slot].inGrid = false;
        if (!h.collider) continue;
        h.rect = h.collider->WorldRect();
        h.layer = h.collider->layer();
        if (h.collider->enabled() && Finite(h.rect))
            extents_.push_back(2 * std::max(h.rect.halfExtents.x, h.rect.halfExtents.y));
    }
    // Cells as big as a typical collider: each sits in about four cells and a query of its size looks at
    // one to four.
    float cell = 1;
    if (!extents_.empty()) {
        auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
        std::nth_element(extents_.begin(), middle, extents_.end());
        if (*middle > 0) cell = *middle;
    }
    inverseCell_ = 1 / cell;
    if (!std::isfinite(inverseCell_)) inverseCell_ = 1;  // a median so small its inverse overflows

    size_t buckets = kMinBuckets;
    while (buckets < 2 * registered_)
        buckets *= 2;
    if (buckets_.size() < buckets) buckets_.resize(buckets);

    for (uint32_t slot = 0; slot < hot_.size(); ++slot) {
        const Hot& h = hot_[slot];
        if (h.collider && h.collider->enabled() && Finite(h.rect)) Insert(slot);
    }
}

void Physics2D::Flush() {
    // Many changes at once (a scene just built, a board re-dealt) are cheaper, and get a fitting cell
    // size, as one rebuild.
    if (rebuildAll_ || dirty_.size() * 4 > registered_) {
        Rebuild();
        return;
    }
    for (uint32_t slot : dirty_)
        Update(slot);
    dirty_.clear();
}

void Physics2D::Update(uint32_t slot) {
    entries_[slot].dirty = false;
    Hot& h = hot_[slot];
    if (!h.collider) return;
    Remove(slot);
    h.rect = h.collider->WorldRect();
    h.layer = h.collider->layer();
    if (h.collider->enabled() && Finite(h.rect)) Insert(slot);
}

int Physics2D::Cell(float v) const {
    const double cell = std::floor(static_cast<double>(v) * inverseCell_);
    return static_cast<int>(std::clamp(cell, -kCellLimit, kCellLimit));
}

std::vector<uint32_t>& Physics2D::Bucket(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    return buckets_[h & (buckets_.size() - 1)];
}

void Physics2D::Insert(uint32_t slot) {
    const Rect2& r = hot_[slot].rect;
    Entry& e = entries_[slot];
    e.x0 = Cell(r.center.x - r.halfExtents.x);
    e.x1 = Cell(r.center.x + r.halfExtents.x);
    e.y0 = Cell(r.center.y - r.halfExtents.y);
    e.y1 = Cell(r.center.y + r.halfExtents.y);
    const int64_t cells = (int64_t{e.x1} - e.x0 + 1) * (int64_t{e.y1} - e.y0 + 1);
    e.oversized = cells > kMaxCellsPerCollider;
    if (e.oversized) {
        oversized_.push_back(slot);
    } else {
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x)
                Bucket(x, y).push_back(slot);
    }
    e.inGrid = true;
}

void Physics2D::Remove(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.inGrid) return;
    auto drop = [slot](std::vector<uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (e.oversized) {
        drop(oversized_);
    } else {
        // Two of its cells may share a bucket: each visit drops one of its two copies.
        for (int y = e.y0; y <= e.y1; ++y)
            for (int x = e.x0; x <= e.x1; ++x)
                drop(Bucket(x, y));
    }
    e.inGrid = false;
}

// Tests every slot of the list against the box. Written without branches on the outcome: about half the
// candidates near a tile overlap it, which no branch predictor guesses.
void Physics2D::Scan(const std::vector<uint32_t>& slots, const Rect2& box, int layer,
                     std::vector<BoxCollider*>& out) {
    size_t n = out.size();
    out.resize(n + slots.size());
    for (uint32_t slot : slots) {
        Hot& h = hot_[slot];
        const bool fresh = h.stamp != stamp_;
        h.stamp = stamp_;
        const bool hit = fresh & (h.layer == layer) & h.rect.Overlaps(box);
        out[n] = h.collider;
        n += hit;
    }
    out.resize(n);
}

std::span<BoxCollider* const> Physics2D::OverlapBox(Vec2 center, Vec2 halfExtents, int layer) {
    OverlapBox(center, halfExtents, layer, results_);
    return results_;
}

void Physics2D::OverlapBox(Vec2 center, Vec2 halfExtents, int layer, std::vector<BoxCollider*>& out) {
    out.clear();
    Flush();
    const Rect2 box{center, {std::fabs(halfExtents.x), std::fabs(halfExtents.y)}};
    if (!Finite(box)) return;
    if (++stamp_ == 0) {
        for (Hot& h : hot_)
            h.stamp = 0;
        stamp_ = 1;
    }
    const int x0 = Cell(box.center.x - box.halfExtents.x), x1 = Cell(box.center.x + box.halfExtents.x);
    const int y0 = Cell(box.center.y - box.halfExtents.y), y1 = Cell(box.center.y + box.halfExtents.y);
    const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (cells > static_cast<int64_t>(buckets_.size())) {
        // A box over more cells than there are buckets: every collider is quicker to test than every cell.
        for (uint32_t slot = 0; slot < hot_.size(); ++slot) {
            const Hot& h = hot_[slot];
            if (entries_[slot].inGrid && h.layer == layer && h.rect.Overlaps(box)) out.push_back(h.collider);
        }
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Scan(Bucket(x, y), box, layer, out);
    Scan(oversized_, box, layer, out);
}

}  // namespace qv
