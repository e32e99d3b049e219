#pragma once
// The profile images that clears unlock. Image 1 opens with the fourth stage; images 2..19 each with the
// last stage of a chapter, the clears that show the gallery's profile gifts. A cover hides an image's slot
// while the last cleared stage is below its threshold, the last stage of the chapter before the one it names.

#include <array>

namespace qv::rules {

constexpr int kProfileCoverCount = 19;
// The cover that has no chapter to name: image 1's.
constexpr int kFirstProfileCover = 18;

struct ProfileCover {
    int shownBelow;  // shown while the last cleared stage index is below this
    int chapter;     // the chapter its text names; 0 for none
    int image;       // the profile image whose slot it covers
};

constexpr std::array<ProfileCover, kProfileCoverCount> kProfileCovers = {{
    {59, 5, 2},    {139, 9, 3},   {219, 13, 4},  {279, 16, 5},  {339, 19, 6},  {399, 22, 7},  {459, 25, 8},
    {499, 27, 9},  {539, 29, 10}, {559, 30, 11}, {579, 31, 12}, {599, 32, 13}, {619, 33, 14}, {639, 34, 15},
    {659, 35, 16}, {679, 36, 17}, {699, 37, 18}, {719, 38, 19}, {3, 0, 1},
}};

constexpr bool IsProfileCoverShown(int cover, int lastCleared) {
    return lastCleared < kProfileCovers[cover].shownBelow;
}

// Whether the first clear of this stage index unlocks a profile image: the fourth stage, or the last stage
// of a chapter whose gift is a profile image (the gallery's gifts 300 + k for cover k).
constexpr bool UnlocksProfile(int stage) {
    for (const ProfileCover& c : kProfileCovers)
        if (c.shownBelow == stage) return true;
    return false;
}

}  // namespace qv::rules
