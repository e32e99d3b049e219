#pragma once
// Off-screen pictures of the game: the main camera rendered into a target of the screen's size, its
// pixels read back, written as PNG (the screenshot that is shared).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

// Pixels as 0xAARRGGBB, rows from the top.
struct RenderTexture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Renders the active scene's main camera (the camera root marked isMain, with everything under it, and the
// canvas roots marked CameraCanvas) at the backend's screen size; overlays on other roots are not in it.
// False when there is no such camera.
bool RenderMainCamera(RenderTexture& out);

// Renders everything on screen the same way (the script's screenshots).
bool RenderScreen(RenderTexture& out, std::string& error);

// Writes the picture as an RGB PNG; false with the reason in `error`.
bool WritePng(const RenderTexture& picture, const std::filesystem::path& file, std::string& error);

}  // namespace qv
