// This build's share sheet: the share card drawn over the game.

#include "platform/local/share_card.h"
#include "platform/share.h"

namespace qv {
namespace {

class LocalShareSheet : public ShareSheet {
  public:
    void Share(const ShareContent& content) override {
        if (ShareCard* card = ShareCard::OfActiveScene()) card->Open(content);
    }
};

}  // namespace

std::unique_ptr<ShareSheet> MakeShareSheet() {
    return std::make_unique<LocalShareSheet>();
}

}  // namespace qv
