// All the chapter pictures on one sheet, numbered, to look them over as a player paging through them would.
#pragma once

#include <string>

namespace artgen {

// Reads chapter_00.png .. from `imagesDir` and writes the sheet to `sheetPath`; throws std::runtime_error
// naming a picture that cannot be read.
void writeChapterSheet(const std::string& imagesDir, const std::string& sheetPath);

}  // namespace artgen
