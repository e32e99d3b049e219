// The list of pictures the generator writes. Pictures come in families, one source file each; a new
// family is a function returning its pictures, added to the list in main.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "core/rules/chapters.h"
#include "fonts.h"

namespace artgen {

struct Picture {
    std::string name;  // file name without ".png"
    std::function<Canvas(const Fonts&)> draw;
};

using Family = std::vector<Picture>;

// Splash and title: the logo and the two backgrounds.
Family titleArt();
// Interface pieces tinted at run time: panels, buttons, the loading bar, tick boxes.
Family interfaceArt();
// The board: for every skin a sheet of its tile faces with the tile's cover and shadow, the queue tray and
// its warning, the default wall of play.
Family boardArt();
// A round's interface: item buttons and icons, reward stars, the star gauge, popup icons, the gift,
// the star box, the popup ribbon and the dimming behind popups.
Family roundArt();
// One picture per chapter, chapter_00 for the first, each a scene of its own. They are twice as wide as
// high and as wide as the screen's layout, the largest place they are shown.
constexpr int kChapterCount = qv::rules::kChapterCount, kChapterWidth = 720, kChapterHeight = 360;
Family chapterArt();
// The daily bonus: the day cards, the veil, the claimed stamp, the claim glow and the menu's calendar icon.
Family dailyArt();
// The walls wall_0 .., drawn at 3 : 4 (the game shows them at 1800 : 2400, scaled) and no larger than
// their memory allows, with a small copy of each, wall_thumb_0 .., for the theme popup's list. They are
// designed at kWallDesignWidth x kWallDesignHeight and shrunk to their stored size: soft gradients and a
// faint motif lose nothing a player sees, and a wall's texture takes 1.0 MB instead of 1.8 MB.
constexpr int kWallCount = 25, kWallDesignWidth = 600, kWallDesignHeight = 800, kWallWidth = 450,
              kWallHeight = 600, kWallThumbWidth = 150, kWallThumbHeight = 200;
Family wallArt();
// The theme popup's pictures: a preview of each tile skin (skin_preview_0 .. 4), one per pattern
// (pattern_0 .. 9) and the theme button's icon.
constexpr int kSkinPreviewWidth = 370, kSkinPreviewHeight = 460, kPatternCount = 10, kPatternSize = 160;
Family themeArt();
// The profile images and the new-mark (profile_art.h).
Family profileArt();
// The chapter gallery: its stamp, cover, picture frame, gift panel, closing flash and button icons.
Family galleryArt();

}  // namespace artgen
