// The draw list's pictures hidden under later ones, taken out before it is sent.
#include <cmath>
#include <functional>
#include <unordered_set>

#include "platform/sdl/renderer.h"

namespace qv::sdl {

namespace {

bool SameClip(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A picture's outline and where it lands, to 1/16 of a pixel: two pictures alike in these cover the same
// pixels.
struct Place {
    size_t outline;
    int corners[6];
    SDL_Rect clip;
    friend bool operator==(const Place& a, const Place& b) {
        for (int i = 0; i < 6; ++i)
            if (a.corners[i] != b.corners[i]) return false;
        return a.outline == b.outline && SameClip(a.clip, b.clip);
    }
};

struct PlaceHash {
    size_t operator()(const Place& p) const {
        size_t h = p.outline;
        const auto mix = [&h](int v) {
            h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        for (int c : p.corners)
            mix(c);
        mix(p.clip.x), mix(p.clip.y), mix(p.clip.w), mix(p.clip.h);
        return h;
    }
};

int Sixteenths(float v) {
    return static_cast<int>(std::lround(v * 16));
}

}  // namespace

void TreeRenderer::DropHidden() {
    // From the last picture back: one is hidden when a later opaque one has its place.
    std::unordered_set<Place, PlaceHash> covered;
    std::vector<bool> hidden(outlined_.size());
    bool any = false;
    for (size_t i = outlined_.size(); i-- > 0;) {
        const Outlined& o = outlined_[i];
        const Place place{
            o.outline,
            {Sixteenths(o.frame.origin.x), Sixteenths(o.frame.origin.y), Sixteenths(o.frame.du.x),
             Sixteenths(o.frame.du.y), Sixteenths(o.frame.dv.x), Sixteenths(o.frame.dv.y)},
            o.clip};
        if (covered.contains(place))
            hidden[i] = any = true;
        else if (o.opaque)
            covered.insert(place);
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
                   (!hidden[next] || outlined_[next].firstIndex + outlined_[next].indexCount <= i))
                ++next;
            if (next < outlined_.size() && outlined_[next].firstIndex == i) {
                i += outlined_[next].indexCount;
                continue;
            }
            kept.push_back(indices_[i++]);
        }
        const int count = static_cast<int>(kept.size()) - first;
        if (count == 0) continue;
        if (!batches.empty() && batches.back().texture == b.texture && SameClip(batches.back().clip, b.clip))
            batches.back().indexCount += count;
        else
            batches.push_back({b.texture, b.clip, first, count});
    }
    indices_ = std::move(kept);
    batches_ = std::move(batches);
}

}  // namespace qv::sdl
