// The queue's consistency with the history of picked tiles, checked in debug builds after every queue
// operation so that a broken queue stops the game where it broke rather than rounds later.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/game_master.h"

namespace qv {

std::string CheckQueueInvariant(const GameMaster& gm) {
    for (const Tile* tile : gm.listTileHistory) {
        if (tile->isOn)
            return "history tile at layer " + std::to_string(tile->tileLayerNumber) + ", position " +
                   std::to_string(tile->tileNumber) + " is still on the board";
    }
    // Per type: slots in the queue minus tiles in the history.
    std::map<int, int> balance;
    for (int type : gm.arrayQueueTileTypes)
        if (type != -1) ++balance[type];
    for (const Tile* tile : gm.listTileHistory)
        --balance[tile->tileTypeNumber];
    for (const auto& [type, difference] : balance) {
        if (difference == 0) continue;
        int inQueue = 0;
        for (int slot : gm.arrayQueueTileTypes)
            if (slot == type) ++inQueue;
        return "type " + std::to_string(type) + ": " + std::to_string(inQueue) + " in the queue, " +
               std::to_string(inQueue - difference) + " in the history";
    }
    return {};
}

#ifndef NDEBUG
void AssertQueueInvariant(const GameMaster& gm) {
    const std::string broken = CheckQueueInvariant(gm);
    if (broken.empty()) return;
    std::fprintf(stderr, "queue invariant broken: %s\n", broken.c_str());
    std::abort();
}
#endif

}  // namespace qv
