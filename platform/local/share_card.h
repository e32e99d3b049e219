#pragma once
// The local share sheet's card over the game: the shared picture, the subject and the link, with buttons
// that copy the link, open the picture in the desktop's viewer, or close the card; the back key (Escape)
// closes it too. It sits on a canvas root of the active scene, "ShareOverlay", made when first needed; the
// scene owns it, so nothing of it outlives the scene.

#include <memory>
#include <string>

#include "platform/element.h"
#include "platform/share.h"

namespace qv {

class Image;
class Sprite;
class Text;

class ShareCard : public Component {
  public:
    static constexpr int kSortingOrder = 9600;  // over the games service's screens, under a full-screen ad

    // The card of the active scene, made on first use; nullptr while no scene is active.
    static ShareCard* OfActiveScene();

    std::string_view TypeName() const override { return "ShareCard"; }

    // Shows the card with this content; the picture is read from the file now, so a file overwritten since
    // the last share shows its new picture.
    void Open(const ShareContent& content);
    void Close();
    bool IsOpen() const;

    void CopyLink();
    void OpenPicture();

    const ShareContent& content() const { return content_; }
    // The picture shown, nullptr when the file could not be read.
    const std::shared_ptr<Sprite>& picture() const;
    const std::string& status() const;

  private:
    void Build(Element& overlay);
    Element& AddButton(Element& panel, std::string name, Vec2 position, float width, std::string caption,
                       void (ShareCard::*action)());
    void SetStatus(std::string status);

    ShareContent content_;
    Element* card_ = nullptr;
    Image* picture_ = nullptr;
    Text* pictureMissing_ = nullptr;
    Text* subject_ = nullptr;
    Text* link_ = nullptr;
    Text* status_ = nullptr;
};

}  // namespace qv
