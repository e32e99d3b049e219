// The profile images: a face or an animal on a coloured disc each, entry 0 the neutral default, and the
// new-mark of the profile buttons.
#pragma once

#include <string>

namespace artgen {

// As many as the game's profile table holds; drawn at the size they are shown in the profile popup.
constexpr int kProfileCount = 20, kProfileSize = 152;

// The file name of profile image `index`: profile_00 ...
std::string profileName(int index);

}  // namespace artgen
