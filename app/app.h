#pragma once
// Start-up: folders, the store, the generators, the backend, the first scene; then the loop or the script.

#include <ostream>

#include "app/options.h"

namespace qv {

// Runs the game as the options say and returns the process's exit status.
int RunApp(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace qv
