// The launcher icon: a stack of the game's tiles on a rounded square in the splash's colours, drawn
// afresh at every size a desktop asks for rather than shrunk from one picture.
#pragma once

#include <filesystem>
#include <string>

#include "canvas.h"
#include "fonts.h"

namespace artgen {

// The sizes of the hicolor icon theme's usual folders, in pixels.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

Canvas appIcon(const Fonts& fonts, int size);
// Writes every size as <out-dir>/<N>x<N>/apps/<name>.png, the icon theme's layout.
void writeAppIcons(const std::filesystem::path& outDir, const std::string& name);

}  // namespace artgen
