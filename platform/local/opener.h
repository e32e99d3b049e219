#pragma once
// The desktop's viewer for a file (platform/local/desktop.cpp's OpenInViewer); the web build has its own.

#include <filesystem>
#include <string>

namespace qv::local {

// Starts the viewer on `file` and lets it run on by itself; false with the reason in `error`.
bool StartViewer(const std::filesystem::path& file, std::string& error);

}  // namespace qv::local
