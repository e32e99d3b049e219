/*
 * Fills the profile popup and turns a press on a slot into the player's selection. The press
 * arrives as text, becomes a slot index and goes to PlayerInfoManager, which stores it; the mark
 * is then placed by reading the selection back, so the popup holds no copy of its own. Captions,
 * mark and covers are worked out anew at each OnShown, which is how a change of language or
 * progress reaches them.
 */
#include "progress/popup_profile.h"

#include <charconv>

#include "core/rules/profile_unlocks.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(SlotProfile);
QV_REGISTER_BEHAVIOUR(PopupProfile);

void PopupProfile::ListFields(Fields& f) {
    f.BoundChildren(QV_FIELD(listSlotProfiles));
    f.BoundChildren(QV_FIELD(objCoverProfiles), rules::kProfileCoverCount);
    f.Bound(QV_FIELD(skinMarkProfile));
    // "PopupProfile.SetProfileIcon:k" is slot k's button.
    f.Handler("SetProfileIcon", [this](std::string_view index) {
        int k = -1;
        const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), k);
        // The whole argument must be a number: "3" selects slot 3, while "3x" or an empty argument
        // changes nothing.
        if (error == std::errc() && end == index.data() + index.size()) SetProfileIcon(k);
    });
}

// The base class binds first, because the loop reads objCoverProfiles. The list is cleared so that
// binding again doesn't add the texts twice.
void PopupProfile::Bind(const Binder& b) {
    Behaviour::Bind(b);
    textCoverProfiles.clear();
    for (int cover = 0; cover < rules::kFirstProfileCover; ++cover)
        textCoverProfiles.push_back(
            &Binder(*objCoverProfiles[cover], "PopupProfile").Find<Text>("textCoverProfile"));
}

void PopupProfile::Start() {
    const std::vector<std::shared_ptr<Sprite>>& pictures = Instance<ResourceManager>().spriteProfiles;
    // Stops at the shorter of the two lists, so a slot without a picture keeps the one it has.
    for (size_t k = 0; k < listSlotProfiles.size() && k < pictures.size(); ++k)
        if (Image* picture = listSlotProfiles[k]->element()->image()) picture->SetSprite(pictures[k]);
}

void PopupProfile::OnShown() {
    InitText();
    SetProfileMark();
    SetProfileUnlockCovers();
}

void PopupProfile::SetProfileIcon(int indexTemp) {
    Instance<PlayerInfoManager>().ChangeSelectedProfile(indexTemp);
    SetProfileMark();
}

// A selection with no slot leaves the mark where it was.
void PopupProfile::SetProfileMark() {
    const int selected = Instance<PlayerInfoManager>().selectedProfile;
    if (selected < 0 || selected >= static_cast<int>(listSlotProfiles.size())) return;
    const Element* slot = listSlotProfiles[selected]->element();
    // The position is copied as it is, which relies on the mark and the slots being placed in the
    // same coordinates.
    skinMarkProfile->rect.anchoredPosition = slot->rect.anchoredPosition;
}

void PopupProfile::SetProfileUnlockCovers() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const int last = player.GetLastStage();
    // Unlock mode lifts every cover, whatever the last stage is.
    for (int cover = 0; cover < rules::kProfileCoverCount; ++cover)
        objCoverProfiles[cover]->SetActive(!player.IsUnlockMode && rules::IsProfileCoverShown(cover, last));
}

void PopupProfile::InitText() {
    const DataMaster::LanguageType language = Instance<LocalManager>().langType;
    for (size_t cover = 0; cover < textCoverProfiles.size(); ++cover)
        textCoverProfiles[cover]->SetText(
            UnlockAtChapterCaption(language, rules::kProfileCovers[cover].chapter));
}

}  // namespace qv
