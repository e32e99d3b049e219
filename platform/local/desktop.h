#pragma once
// What the local share card asks of the desktop: the clipboard, and the picture opened in the desktop's
// own viewer. Headless there is no desktop: both are only recorded, so tests and scripts can see them.

#include <filesystem>
#include <string>
#include <vector>

namespace qv::local {

// False with the reason in `error`.
bool CopyToClipboard(const std::string& text, std::string& error);
// What the clipboard holds now (headless: the last text copied).
std::string ClipboardText();

// Starts the desktop's opener (xdg-open) on the file, the path handed over as one argument with no shell
// between; false with the reason in `error` when it cannot be started. The opener runs on by itself.
bool OpenInViewer(const std::filesystem::path& file, std::string& error);
// The files OpenInViewer was given in a headless run.
const std::vector<std::filesystem::path>& OpenedFiles();

}  // namespace qv::local
