#pragma once
// Plays a round through the real program as a player would: reads the managers' state and taps the tile a
// ranking of the queue prefers.

#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program.h"

namespace qv::test {

using nlohmann::json;

inline json GameState(Program& game) {
    return game.Send("state")["state"];
}

inline std::map<int, int> QueueCounts(const json& gm) {
    std::map<int, int> counts;
    for (int t : gm["arrayQueueTileTypes"])
        if (t != -1) ++counts[t];
    return counts;
}

inline int QueueLength(const json& gm) {
    int n = 0;
    for (const auto& [type, count] : QueueCounts(gm))
        n += count;
    return n;
}

// Taps the uncovered tile that `rank` ranks highest (by how many of its type stand in the queue), then lets
// `after` seconds pass; false when no tile is uncovered or every rank is negative.
template <class Rank>
bool TapBest(Program& game, const json& gm, Rank rank, double after = 0.5) {
    const std::map<int, int> queued = QueueCounts(gm);
    const json* best = nullptr;
    int bestRank = -1;
    for (const json& tile : gm["tilesOnBoard"]) {
        if (!tile["isEnable"]) continue;
        const auto it = queued.find(tile["type"]);
        const int r = rank(it == queued.end() ? 0 : it->second);
        if (r > bestRank) bestRank = r, best = &tile;
    }
    if (!best) return false;
    const json answer = game.Send("tap " + (*best)["path"].get<std::string>());
    EXPECT_TRUE(answer["ok"]) << answer;
    if (after > 0) game.Send("wait " + std::to_string(after));
    return true;
}

// Plays the round on screen to its end, always taking the tile whose type stands most often in the queue;
// false when it took more than `turnLimit` taps.
inline bool PlayRoundCarefully(Program& game, int turnLimit = 80) {
    for (int turns = 0; GameState(game)["GameMaster"]["isPlayable"]; ++turns) {
        if (turns >= turnLimit) return false;
        // Nothing to tap while the last three are still on their way out.
        if (!TapBest(game, GameState(game)["GameMaster"], [](int queued) { return queued; }))
            game.Send("wait 0.5");
    }
    return true;
}

}  // namespace qv::test
