#pragma once
// What the program was started with that the game itself reads: the scene switches and the
// designer's shortcuts. Set once by app/ before the first scene loads.

#include <optional>
#include <string>

namespace qv {

struct Launch {
    bool editorMode = false;       // --editor: the level-editor build
    bool unlockMode = false;       // --unlock: everything unlocked
    std::optional<int> playStage;  // --play N: deal stage index N at once
    static Launch& Get() {
        static Launch launch;
        return launch;
    }
};

}  // namespace qv
