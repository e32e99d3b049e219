#pragma once
// What the clear of a stage lets the player wear: a profile picture, a tile skin, a wall or a pattern. The
// gift panel's "Equip" selects it; every other stage unlocks nothing.

#include <optional>

namespace qv::rules {

enum class ThemeKind { Profile, Tile, Wall, Pattern };

struct UnlockedTheme {
    ThemeKind kind;
    int index;  // the profile picture, skin, wall or pattern number
};

// The theme the clear of this stage index unlocks, if any.
std::optional<UnlockedTheme> UnlockedThemeOf(int stage);

}  // namespace qv::rules
