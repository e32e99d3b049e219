#include "platform/sdl/outline.h"

#include <algorithm>

namespace qv::sdl {

namespace {

// How far inside an outline its antialiased edge may reach.
constexpr int kEdge = 2;

}  // namespace

std::vector<Uint8> AlphaOf(SDL_Surface* argb) {
    std::vector<Uint8> alpha(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<Uint8>(row[x] >> 24);
    }
    return alpha;
}

size_t OutlineOf(const std::vector<Uint8>& alpha, int width, SDL_Rect cell) {
    const auto at = [&](int x, int y) { return alpha[static_cast<size_t>(cell.y + y) * width + cell.x + x]; };
    // Near the outline: a wholly transparent pixel within kEdge, or the part's own edge.
    const auto nearOutline = [&](int x, int y) {
        for (int dy = -kEdge; dy <= kEdge; ++dy)
            for (int dx = -kEdge; dx <= kEdge; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= cell.w || ny >= cell.h || at(nx, ny) == 0) return true;
            }
        return false;
    };
    size_t key = 1469598103934665603ull;  // FNV-1a over the size and the alpha
    const auto mix = [&key](size_t v) { key = (key ^ v) * 1099511628211ull; };
    mix(static_cast<size_t>(cell.w));
    mix(static_cast<size_t>(cell.h));
    bool anyOpaque = false;
    for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x) {
            const Uint8 a = at(x, y);
            if (a == 255)
                anyOpaque = true;
            else if (a > 0 && !nearOutline(x, y))
                return 0;
            mix(a);
        }
    return anyOpaque ? std::max<size_t>(key, 1) : 0;
}

}  // namespace qv::sdl
