// 16-bit PCM WAV files, the one format the game's sound device reads.
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

// Throws std::runtime_error when the file cannot be written. Samples beyond full scale are an error of
// the recipe, not clipped silently: the caller levels every clip first.
void WriteWav(const Buffer& buffer, const std::string& path);

}  // namespace soundgen
