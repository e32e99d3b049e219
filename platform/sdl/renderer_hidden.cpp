// The draw list's pictures hidden under later ones, taken out before it is sent.
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/sdl/renderer.h"

namespace qv::sdl {

namespace {

// A picture's outline and where it lands, to 1/16 of a pixel, and its clip: two pictures alike in these
// cover the same pixels: the outline key's two halves, six corner coordinates, the clip's four numbers.
using Place = std::array<int, 12>;

int Sixteenths(float v) {
    return static_cast<int>(std::lrint(v * 16));  // lrint, not lround: it compiles to one instruction
}

Place PlaceOf(size_t outline, const Vec2& origin, const Vec2& du, const Vec2& dv, const SDL_Rect& clip) {
    return {static_cast<int>(outline),
            static_cast<int>(static_cast<std::uint64_t>(outline) >> 32),  // 0 where size_t has 32 bits
            Sixteenths(origin.x),
            Sixteenths(origin.y),
            Sixteenths(du.x),
            Sixteenths(du.y),
            Sixteenths(dv.x),
            Sixteenths(dv.y),
            clip.x,
            clip.y,
            clip.w,
            clip.h};
}

size_t HashOf(const Place& p) {
    size_t h = 0;
    for (int v : p)
        h = (h ^ static_cast<unsigned>(v)) * 0x100000001b3ull;  // FNV-1a over the numbers
    return h ^ (h >> 29);
}

}  // namespace

void TreeRenderer::DropHidden() {
    // A table at least twice as big as the pictures, so probes stay short.
    size_t slots = 16;
    while (slots < 2 * outlined_.size())
        slots *= 2;
    dropSlots_.assign(slots, -1);
    dropPlaces_.clear();
    dropHidden_.assign(outlined_.size(), false);
    // From the last picture back: one is hidden when a later opaque one has its place.
    bool any = false;
    for (size_t i = outlined_.size(); i-- > 0;) {
        const Outlined& o = outlined_[i];
        const Place place = PlaceOf(o.outline, o.frame.origin, o.frame.du, o.frame.dv, o.clip);
        size_t slot = HashOf(place) & (slots - 1);
        while (dropSlots_[slot] >= 0 && dropPlaces_[static_cast<size_t>(dropSlots_[slot])] != place)
            slot = (slot + 1) & (slots - 1);
        if (dropSlots_[slot] >= 0) {
            dropHidden_[i] = any = true;
        } else if (o.opaque) {
            dropSlots_[slot] = static_cast<int>(dropPlaces_.size());
            dropPlaces_.push_back(place);
        }
    }
    if (!any) return;

    // The indices again without the hidden pictures'; batches left empty go, and neighbours that now share a
    // texture and a clip become one.
    std::vector<int> kept;
    kept.reserve(indices_.size());
    std::vector<Batch> batches;
    size_t next = 0;  // the first hidden picture not yet passed
    for (const Batch& b : batches_) {
        const int first = static_cast<int>(kept.size());
        for (int i = b.firstIndex; i < b.firstIndex + b.indexCount;) {
            while (next < outlined_.size() &&
                   (!dropHidden_[next] || outlined_[next].firstIndex + outlined_[next].indexCount <= i))
                ++next;
            if (next < outlined_.size() && outlined_[next].firstIndex == i) {
                i += outlined_[next].indexCount;
                continue;
            }
            kept.push_back(indices_[i++]);
        }
        const int count = static_cast<int>(kept.size()) - first;
        if (count == 0) continue;
        // A batch keeps whether it blends: an opaque picture's texture is copied unless the batch says so.
        if (!batches.empty() && batches.back().texture == b.texture &&
            SDL_RectEquals(&batches.back().clip, &b.clip)) {
            batches.back().indexCount += count;
            batches.back().translucent = batches.back().translucent || b.translucent;
        } else {
            batches.push_back({b.texture, b.clip, first, count, b.translucent});
        }
    }
    indices_ = std::move(kept);
    batches_ = std::move(batches);
}

}  // namespace qv::sdl
