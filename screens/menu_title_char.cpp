// The menu's title character: one of the first five tile pictures, kept between runs and stepped on by a
// tap. They are the pictures of the skin in use: only its set is loaded, so the base set is gone once the
// player wears another skin.

#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"

namespace qv {

void MenuManager::InitTitleChar() {
    const int stored = keys::SelectedTitleChar.Read();
    // A character never chosen (or a damaged value) is drawn at random and not stored.
    ShowTitleChar(stored >= 0 && stored < iTitleCharCount ? stored : rand->Next(iTitleCharCount));
}

void MenuManager::ChangeTitleChar() {
    ResourceManager& art = Instance<ResourceManager>();
    // A picture that is none of the five (one of a skin worn before) counts as the last, so the step lands
    // on the first.
    int shown = iTitleCharCount - 1;
    for (int i = 0; i < iTitleCharCount; ++i)
        if (imageTitleChar->sprite && imageTitleChar->sprite == art.GetSpriteTiles(i)) shown = i;
    const int next = (shown + 1) % iTitleCharCount;
    ShowTitleChar(next);
    keys::SelectedTitleChar.Write(next);
    Prefs::Save();
}

void MenuManager::ShowTitleChar(int index) {
    if (std::shared_ptr<Sprite> tile = Instance<ResourceManager>().GetSpriteTiles(index))
        imageTitleChar->SetSprite(std::move(tile));
}

}  // namespace qv
