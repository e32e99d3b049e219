// The eight effects, each a short recipe of notes, sweeps and noise.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct Effect {
    std::string name;
    float loudness;  // the level it is set to: loudest 400 ms, in LUFS (measure.h)
    Buffer (*render)();
};

// Every effect ends within this: the game holds an effect's player for one second and then cuts it.
constexpr double kEffectMost = 0.95;

std::vector<Effect> Effects();

}  // namespace soundgen
