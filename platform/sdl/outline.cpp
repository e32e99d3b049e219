#include "platform/sdl/outline.h"

#include <algorithm>

namespace qv::sdl {

namespace {

// How far inside an outline its antialiased edge may reach.
constexpr int kEdge = 2;

// FNV-1a, over the part's size and then its alpha, at the width of size_t (32 bits in WebAssembly).
constexpr bool kWideKey = sizeof(size_t) == 8;
constexpr size_t kFnvStart = kWideKey ? static_cast<size_t>(1469598103934665603ull) : size_t{2166136261u};
constexpr size_t kFnvPrime = kWideKey ? static_cast<size_t>(1099511628211ull) : size_t{16777619u};
void Mix(size_t& key, size_t v) {
    key = (key ^ v) * kFnvPrime;
}

size_t SizeKey(int width, int height) {
    size_t key = kFnvStart;
    Mix(key, static_cast<size_t>(width));
    Mix(key, static_cast<size_t>(height));
    return key;
}

bool Solid(const std::vector<Uint8>& alpha, int width, SDL_Rect cell) {
    for (int y = 0; y < cell.h; ++y) {
        const Uint8* row = alpha.data() + static_cast<size_t>(cell.y + y) * width + cell.x;
        if (!std::all_of(row, row + cell.w, [](Uint8 a) { return a == 255; })) return false;
    }
    return true;
}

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

size_t SolidOutline(int width, int height) {
    // Hashing a whole plane of 255s one by one would cost a pass over every pixel for a key that depends on
    // the size alone; a marker after the size keeps it apart from the keys of parts with an edge.
    size_t key = SizeKey(width, height);
    Mix(key, 0x501Du);
    return std::max<size_t>(key, 1);
}

size_t OutlineOf(const std::vector<Uint8>& alpha, int width, SDL_Rect cell) {
    if (cell.w > 0 && cell.h > 0 && Solid(alpha, width, cell)) return SolidOutline(cell.w, cell.h);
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
    size_t key = SizeKey(cell.w, cell.h);
    bool anyOpaque = false;
    for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x) {
            const Uint8 a = at(x, y);
            if (a == 255)
                anyOpaque = true;
            else if (a > 0 && !nearOutline(x, y))
                return 0;
            Mix(key, a);
        }
    return anyOpaque ? std::max<size_t>(key, 1) : 0;
}

}  // namespace qv::sdl
