/*
 * Decides whether a round can still be won by a depth-first search over picks. Solve settles
 * finished rounds itself and hands the others to Search, where each level copies the round, tries
 * the moves in order of promise and goes deeper while play continues. Positions proved lost are
 * remembered by key, so reaching one again by another order of picks costs a single node. Running
 * out of budget or being stopped leaves the verdict open.
 */
#include "tools/model/solver.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "core/rules/cover_graph.h"

namespace qv::model {
namespace {

using Key = std::pair<uint64_t, uint64_t>;

struct KeyHash {
    size_t operator()(const Key& key) const { return static_cast<size_t>(key.first); }
};

// Each step can be undone, so two different inputs never give the same output.
uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Only the queue's multiset matters for what can still happen, not the order of its slots.
uint64_t QueueWord(const QueueModel& queue) {
    std::array<int, rules::kQueueLength> types{};
    // The added 1 keeps type 0 apart from an absent slot. Types 3 and 0 become 1 and 4 once
    // sorted, packed as 1 * 64 + 4 = 68.
    for (int i = 0; i < queue.Size(); ++i)
        types[i] = queue.Slot(i) + 1;
    for (int i = 1; i < queue.Size(); ++i)  // insertion sort: at most six entries
        for (int j = i; j > 0 && types[j - 1] > types[j]; --j)
            std::swap(types[j - 1], types[j]);
    uint64_t word = 0;
    for (int i = 0; i < queue.Size(); ++i)
        word = word << 6 | static_cast<uint64_t>(types[i]);
    return word;
}

// Tile types are left out because the deal is fixed within one search; the cells still on the
// board and the queue tell positions apart. The two halves mix differently to form a 128-bit key.
Key KeyOf(const RoundModel& round) {
    uint64_t a = 0x243f6a8885a308d3ull;
    uint64_t b = 0x13198a2e03707344ull;
    auto add = [&](uint64_t word) {
        a = Mix(a ^ word);
        b = Mix(b + (word ^ 0xa4093822299f31d0ull));
    };
    for (uint64_t word : round.OnBoard().Words())
        add(word);
    add(QueueWord(round.Queue()));
    return {a, b};
}

// Other pickable tiles of the same type: a three within reach.
int Partners(const RoundModel& round, int cell) {
    int partners = 0;
    round.ForEachPickable([&](int other) {
        if (other != cell && round.TypeOf(other) == round.TypeOf(cell)) ++partners;
    });
    return partners;
}

class Search {
  public:
    Search(const RoundModel& start, const SolverOptions& options)
        : budget_(options.nodeBudget), stop_(options.stop) {
        // Each level below the start has one more tile picked, so this room suffices for the
        // deepest line.
        levels_.reserve(static_cast<size_t>(start.LeftCount()) + 1);
        levels_.push_back(start);
    }

    bool Run() { return Dfs(); }
    bool Exhausted() const { return exhausted_; }
    uint64_t Nodes() const { return nodes_; }
    std::vector<int> TakePicks() { return std::move(picks_); }

  private:
    struct Move {
        int cell;
        int score;
    };

    bool Dfs() {
        // The flag only ends the search, it guards no data: a relaxed load is enough.
        if (nodes_ >= budget_ || (stop_ && stop_->load(std::memory_order_relaxed))) {
            exhausted_ = true;
            return false;
        }
        // Counted before the lookup, so a repeated dead position uses budget too.
        ++nodes_;
        const RoundModel& round = levels_.back();
        const Key key = KeyOf(round);
        if (dead_.contains(key)) return false;

        for (const Move& move : OrderedMoves(round)) {
            RoundModel child = levels_.back();
            const Outcome outcome = child.Pick(move.cell);
            picks_.push_back(move.cell);
            // Returning without popping leaves the whole winning line in picks_ for TakePicks.
            if (outcome == Outcome::kWon) return true;
            if (outcome == Outcome::kPlaying) {
                levels_.push_back(child);
                const bool won = Dfs();
                levels_.pop_back();
                if (won) return true;
            }
            picks_.pop_back();
            // This must come before the insert below: a position whose search was cut short is not
            // proved lost.
            if (exhausted_) return false;
        }
        dead_.insert(key);
        return false;
    }

    // Threes first, then pairs, then the picks that uncover most; moves that lose at once are left out, and
    // of the tiles of one type that cover nothing only one is tried, since such tiles are interchangeable.
    static std::vector<Move> OrderedMoves(const RoundModel& round) {
        std::vector<Move> moves;
        std::array<bool, rules::kTypeCount> leafTried{};
        const rules::CoverGraph& graph = rules::CoverGraph::Get();
        round.ForEachPickable([&](int cell) {
            const auto below = graph.Below(cell);
            // Only tiles still on the board count, so a cell can become a leaf as those under it
            // are taken.
            const bool leaf = std::none_of(below.begin(), below.end(), [&](int c) { return round.IsOn(c); });
            if (leaf) {
                if (leafTried[round.TypeOf(cell)]) return;
                leafTried[round.TypeOf(cell)] = true;
            }
            const int inQueue = round.Queue().CountOf(round.TypeOf(cell));
            // The seventh slot with no three loses at once.
            if (inQueue < rules::kMatchCount - 1 && round.Queue().Size() == rules::kQueueLength - 1) return;
            // Two in the queue and 3 uncovered score 2003; one in the queue, a partner and 4
            // uncovered score 1104. The cap counts only the partners needed to finish the three.
            moves.push_back({cell, 1000 * inQueue + 100 * std::min(Partners(round, cell), 2 - inQueue) +
                                       round.UncoverCount(cell)});
        });
        // Stable, so equal scores keep the order in which the cells were visited.
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Move& x, const Move& y) { return x.score > y.score; });
        return moves;
    }

    uint64_t budget_;
    const std::atomic<bool>* stop_;
    uint64_t nodes_ = 0;
    bool exhausted_ = false;
    std::vector<RoundModel> levels_;
    std::vector<int> picks_;
    std::unordered_set<Key, KeyHash> dead_;
};

}  // namespace

SolveResult Solve(const rules::DealtBoard& board, const SolverOptions& options) {
    return Solve(RoundModel(board), options);
}

SolveResult Solve(const RoundModel& round, const SolverOptions& options) {
    SolveResult result;
    // A finished round offers no picks, so the search would call even a won one unwinnable.
    if (round.State() != Outcome::kPlaying) {
        result.verdict = round.State() == Outcome::kWon ? Verdict::kWinnable : Verdict::kUnwinnable;
        return result;
    }
    Search search(round, options);
    if (search.Run()) {
        result.verdict = Verdict::kWinnable;
        result.picks = search.TakePicks();
    } else {
        // A failed search proves the round unwinnable only if it ran to its end.
        result.verdict = search.Exhausted() ? Verdict::kUnknown : Verdict::kUnwinnable;
    }
    result.nodes = search.Nodes();
    return result;
}

}  // namespace qv::model
