// All the chapter pictures on one sheet, numbered, to look them over as a player paging through them would.
#pragma once

#include <string>

#include "canvas.h"

namespace artgen {

// A picture the generator wrote; throws std::runtime_error naming a file that cannot be read.
Canvas readPicture(const std::string& path);

// Reads chapter_00.png .. from `imagesDir` and writes the sheet to `sheetPath`; throws std::runtime_error
// naming a picture that cannot be read.
void writeChapterSheet(const std::string& imagesDir, const std::string& sheetPath);

}  // namespace artgen
