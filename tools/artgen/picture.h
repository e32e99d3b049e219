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
// The chapter gallery: its stamp, cover, picture frame, gift panel, closing flash and button icons.
Family galleryArt();

}  // namespace artgen
