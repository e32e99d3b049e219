// Pictures of one kind on one sheet, numbered, to look them over side by side (the sheets are not part of
// the game).
#pragma once

#include <string>

namespace artgen {

// Reads chapter_00.png .. from `imagesDir` and writes the sheet to `sheetPath`; throws std::runtime_error
// naming a picture that cannot be read.
void writeChapterSheet(const std::string& imagesDir, const std::string& sheetPath);
// The same for the walls wall_0 .. and, after them, the patterns' previews.
void writeWallSheet(const std::string& imagesDir, const std::string& sheetPath);
// The same for the profile images profile_00 ...
void writeProfileSheet(const std::string& imagesDir, const std::string& sheetPath);

}  // namespace artgen
