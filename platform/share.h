#pragma once
// The system's share sheet: offers one file, with a subject and a text, to whatever the user shares with.
// What the user does with it is the sheet's business; nothing is reported back.

#include <filesystem>
#include <memory>
#include <string>

namespace qv {

struct ShareContent {
    std::filesystem::path file;
    std::string subject;
    std::string text;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Opens the sheet over the game with this content; a sheet already open shows the new content instead.
    virtual void Share(const ShareContent& content) = 0;
};

// This build's sheet (the local share card of platform/local/).
std::unique_ptr<ShareSheet> MakeShareSheet();

}  // namespace qv
