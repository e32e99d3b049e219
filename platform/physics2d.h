#pragma once
// The box-overlap query over the board tiles' check rectangles. Every collider's rectangle is taken in
// one space, the world units of the camera root it lives under, and kept in a uniform grid hash so a
// query only looks at the colliders near it.

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/element.h"
#include "platform/math.h"

namespace qv {

// An axis-aligned rectangle as centre and half-extents, y up.
struct Rect2 {
    Vec2 center{};
    Vec2 halfExtents{};

    // Strict overlap: rectangles that only touch along an edge or at a corner do not overlap. An overlap
    // thinner than a hundred-thousandth of the two rectangles' joint size counts as touching, so a
    // touching pair whose places went through a chain of parent scales stays touching after rounding.
    bool Overlaps(const Rect2& other) const {
        const float sx = (halfExtents.x + other.halfExtents.x) * (1 - kTouchTolerance);
        const float sy = (halfExtents.y + other.halfExtents.y) * (1 - kTouchTolerance);
        // `&` rather than `&&`: the query loop stays free of branches on the outcome.
        return (std::fabs(center.x - other.center.x) < sx) & (std::fabs(center.y - other.center.y) < sy);
    }
    static constexpr float kTouchTolerance = 1e-5f;
};

// A check rectangle on an element, in the element's local units with the pivot at the origin.
// Registers itself with Physics2D for its whole life; changing it marks it for the next query.
class BoxCollider : public Component {
  public:
    BoxCollider();
    ~BoxCollider() override;
    BoxCollider(const BoxCollider&) = delete;
    BoxCollider& operator=(const BoxCollider&) = delete;

    std::string_view TypeName() const override { return "BoxCollider"; }
    void WriteJson(nlohmann::json& out) const override;

    Vec2 offset() const { return offset_; }
    Vec2 size() const { return size_; }
    bool enabled() const { return enabled_; }
    int layer() const { return layer_; }
    void SetOffset(Vec2 offset);
    void SetSize(Vec2 size);
    void SetEnabled(bool enabled);
    void SetLayer(int layer);  // the collision group a query searches

    // The rectangle in the space of the nearest Camera or canvas ancestor (else the topmost one), from the
    // elements' positions, anchors, pivots and scales along the way, without a layout pass. Rotation is
    // not applied: board tiles do not turn. A collider without an element has an empty rectangle at 0.
    Rect2 WorldRect() const;

  private:
    friend class Physics2D;
    static constexpr uint32_t kNoSlot = UINT32_MAX;
    void Changed();

    Vec2 offset_{};
    Vec2 size_{1, 1};
    bool enabled_ = true;
    int layer_ = 0;
    uint32_t slot_ = kNoSlot;
};

class Physics2D {
  public:
    // The one index of the process; it outlives every collider, whatever order statics die in.
    static Physics2D& Get();

    // Colliders register and unregister themselves; registering twice or unregistering an unknown
    // collider does nothing.
    void Register(BoxCollider* collider);
    void Unregister(BoxCollider* collider);

    // The enabled colliders of `layer` whose world rectangles overlap the box, in no particular order.
    // The span lives in a buffer that the next query reuses: a caller that queries again while walking
    // the result takes the overload with its own buffer.
    std::span<BoxCollider* const> OverlapBox(Vec2 center, Vec2 halfExtents, int layer);
    void OverlapBox(Vec2 center, Vec2 halfExtents, int layer, std::vector<BoxCollider*>& out);

    // Elements move without telling their colliders: whoever moves them says so, for one collider or,
    // when the whole board slides in, for all of them.
    void MarkMoved(BoxCollider* collider);
    void MarkAllMoved();
    // Recomputes every rectangle and the grid's cell size now.
    void Rebuild();

    size_t colliderCount() const { return registered_; }

  private:
    // What a query reads, packed so the colliders near a box share few cache lines.
    struct Hot {
        Rect2 rect;
        int layer = 0;
        uint32_t stamp = 0;  // the last query that looked at it, so one spanning cells is seen once
        BoxCollider* collider = nullptr;
    };
    // What only updates read.
    struct Entry {
        bool dirty = false;
        bool inGrid = false;
        bool oversized = false;              // spans too many cells: kept in a list every query scans
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the cells it was put into
    };

    Physics2D() = default;
    void MarkDirty(uint32_t slot);
    void Flush();
    void Insert(uint32_t slot);
    void Remove(uint32_t slot);
    void Update(uint32_t slot);
    void Scan(const std::vector<uint32_t>& slots, const Rect2& box, int layer,
              std::vector<BoxCollider*>& out);
    int Cell(float v) const;
    std::vector<uint32_t>& Bucket(int x, int y);

    std::vector<Hot> hot_;        // by slot
    std::vector<Entry> entries_;  // by slot
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> dirty_;
    std::vector<std::vector<uint32_t>> buckets_;
    std::vector<uint32_t> oversized_;
    std::vector<BoxCollider*> results_;
    std::vector<float> extents_;  // scratch for choosing the cell size
    size_t registered_ = 0;
    bool rebuildAll_ = true;
    float inverseCell_ = 1;  // cells per world unit
    uint32_t stamp_ = 0;
};

}  // namespace qv
