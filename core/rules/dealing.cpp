#include "core/rules/dealing.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "platform/random.h"

namespace qv::rules {
namespace {

// The two start types are drawn among the first pictures.
constexpr int kStartTypes = 5;
// Every later stage's list opens with a triple of each start type.
constexpr int kStartTriples = 2;

// The first stage teaches with a fixed set: nine of type 0, nine of type 2, six of type 25.
std::vector<int> FirstStageList() {
    std::vector<int> list(9, 0);
    list.insert(list.end(), 9, 2);
    list.insert(list.end(), 6, 25);
    return list;
}

}  // namespace

void Shuffle(std::vector<int>& list, Random& rand) {
    for (size_t n = list.size(); n >= 2; --n) {
        const size_t k = static_cast<size_t>(rand.Next(static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
}

std::vector<int> MakeDealingList(int tileCount, int typeCount, int stageNum, Random& rand) {
    std::vector<int> pool(kTypeCount);
    std::iota(pool.begin(), pool.end(), 0);
    Shuffle(pool, rand);
    Shuffle(pool, rand);

    // Two start types, always different; the first stage draws them too, so every deal draws alike.
    const int v = rand.Next(kStartTypes);
    int w = rand.Next(kStartTypes);
    if (w == v) w = v == kStartTypes - 1 ? 0 : v + 1;
    std::erase(pool, v);
    std::erase(pool, w);

    if (stageNum == 0) return FirstStageList();
    std::vector<int> list{v, v, v, w, w, w};
    // A type count of 33 or 34 would run past the 32 types left in the pool; the cycle stays inside it.
    const int cycle = std::min(typeCount, static_cast<int>(pool.size()));
    int k = 0;
    for (int triple = kStartTriples; triple < tileCount / kMatchCount; ++triple) {
        list.insert(list.end(), kMatchCount, pool[static_cast<size_t>(k)]);
        k = k + 1 >= cycle ? 0 : k + 1;
    }
    return list;
}

int FewestTilesDealtWhole(int stageNum) {
    return stageNum == 0 ? static_cast<int>(FirstStageList().size()) : kStartTriples * kMatchCount;
}

bool DealsInThrees(int tileCount, int stageNum) {
    if (tileCount == 0) return true;  // nothing is dealt
    return tileCount % kMatchCount == 0 && tileCount >= FewestTilesDealtWhole(stageNum);
}

DealtBoard Deal(const StageLayout& layout, int stageNum, Random& rand) {
    DealtBoard board;
    board.cells = layout.cells;
    board.tileCount = layout.cells.Count();
    std::vector<int> list = MakeDealingList(board.tileCount, layout.typeCount, stageNum, rand);
    Shuffle(list, rand);
    Shuffle(list, rand);

    board.types.fill(-1);
    size_t next = 0;
    layout.cells.ForEach(
        [&](int cell) { board.types[cell] = static_cast<int8_t>(next < list.size() ? list[next++] : 0); });
    return board;
}

}  // namespace qv::rules
