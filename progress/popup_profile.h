#pragma once
// The profile popup's content: a slot for every profile image (slot k shows and selects image k), the
// selection mark, and the covers that keep the images not yet unlocked from being chosen. The name field
// above them belongs to PlayerInfoManager.

#include <vector>

#include "platform/scene.h"

namespace qv {

class Image;
class Text;

// Marks a slot of the profile popup; the slot's button selects its image.
class SlotProfile : public Behaviour {
  public:
    std::string_view TypeName() const override { return "SlotProfile"; }
};

class PopupProfile : public Behaviour {
  public:
    std::string_view TypeName() const override { return "PopupProfile"; }
    void ListFields(Fields& f) override;
    // The cover texts are found inside their covers as the scene starts.
    void Bind(const Binder& b) override;
    // Each slot shows its profile image.
    void Start() override;

    // The popup was just shown: its texts, mark and covers as the progress stands now.
    void OnShown();

    void SetProfileIcon(int indexTemp);
    void SetProfileMark();
    void SetProfileUnlockCovers();
    void InitText();

    std::vector<SlotProfile*> listSlotProfiles;
    std::vector<Element*> objCoverProfiles;  // 19
    std::vector<Text*> textCoverProfiles;    // covers 0..17; cover 18 has none
    Element* skinMarkProfile = nullptr;
};

}  // namespace qv
