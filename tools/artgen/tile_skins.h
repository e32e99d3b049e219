// The five tile skins: what each skin's tiles are made of and the emoji on each of the 34 tile types.
// This is the table a designer edits. Within one skin every type must read differently at a glance,
// by shape first and colour second, even at 50 pixels.
#pragma once

#include <array>
#include <vector>

#include "core/rules/board_rules.h"
#include "tile.h"

namespace artgen {

constexpr int kTileTypes = qv::rules::kTypeCount;

struct TileSkin {
    const char* name;
    TileLook look;
    std::array<const char*, kTileTypes> emoji;  // UTF-8, indexed by tile type
};

// Skins in the game's order: 0 Classic, 1 Animals, 2 Garden, 3 Ocean, 4 Space & Night.
std::vector<TileSkin> tileSkins();

}  // namespace artgen
