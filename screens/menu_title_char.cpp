// The menu's title character: one of the first five tile pictures, kept between runs and stepped on by a
// tap.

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
    const auto& tiles = Instance<ResourceManager>().spriteTiles;
    // A picture that is none of the five counts as the last, so the step lands on the first.
    int shown = iTitleCharCount - 1;
    for (int i = 0; i < iTitleCharCount && i < static_cast<int>(tiles.size()); ++i)
        if (imageTitleChar->sprite == tiles[static_cast<size_t>(i)]) shown = i;
    const int next = (shown + 1) % iTitleCharCount;
    ShowTitleChar(next);
    keys::SelectedTitleChar.Write(next);
    Prefs::Save();
}

void MenuManager::ShowTitleChar(int index) {
    const auto& tiles = Instance<ResourceManager>().spriteTiles;
    if (index < static_cast<int>(tiles.size())) imageTitleChar->SetSprite(tiles[static_cast<size_t>(index)]);
}

}  // namespace qv
