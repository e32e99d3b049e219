/*
 * Picks the UI language from the system's and writes the matching captions into the scene's text
 * elements. One key array drives everything: it names the rows the caption table must have, the
 * elements to bind, and the slots of textCaptions, so the same index means the same caption
 * throughout. ListFields sizes and binds those slots, and Init relies on that when Awake calls it.
 */
#include "screens/local_manager.h"

#include "platform/fields.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(LocalManager);

namespace {

// A key added here also needs a row in captions.tsv with a text for every language, or loading the
// table throws.
constexpr std::string_view kCaptionKeys[] = {
    "textAutoUnlock", "textChargeOK1", "textChargeOK2", "textChargeOK3", "textChargeOK4", "textChargeTitle1",
    "textChargeTitle2", "textChargeTitle3", "textChargeTitle4", "textClearHome", "textClearNext",
    "textClearTitle", "textDailyTitle", "textDailyMain", "textFailedRetry", "textFailedRevive",
    "textFailedTitle", "textGameAuto", "textMainMenuEffects", "textMainMenuGameplay", "textMainMenuMoregame",
    "textMainMenuMusic", "textMainMenuTheme", "textMainMenuTitle", "textMoreGameMenu", "textMoreGameQuit",
    "textNowLoadingMenu", "textPauseHome", "textPauseResume", "textPauseRetry", "textPauseTitle",
    "textPlayGameButton", "textQuitCancel", "textQuitDesc", "textQuitOk", "textQuitTitle", "textReviewDesc",
    "textReviewOK", "textReviewTitle", "textRewardDesc", "textRewardOK", "textRewardResultDouble",
    "textRewardResultOK", "textRewardTitle", "textThemeTitle", "textThemeToggle1", "textThemeToggle2",
    "textThemeToggle3", "textTipDesc", "textTipTitle1", "textTipTitle2", "textTipTitle3", "textTipTitle4",
    "textUnlockClose", "textUnlockSelect", "textUnlockClear", "textUnlockTitle", "textProfileTitle",
    // The captions of this game's own screens: the menu's next-stage heading, the failed popup's advice, the
    // charge popups' offers, the review popup's second button, the reward result's title, the two
    // tutorial popups and the lessons of the first stages; the option popup's review and store-page rows.
    "textMenuNextLabel", "textFailedInfo", "textChargeInfo1", "textChargeInfo2", "textChargeInfo3",
    "textChargeInfo4", "textReviewLater", "textRewardResultTitle", "textItemTutoTitle", "textItemTuto",
    "textItemTutoOK", "textFailedTutoTitle", "textFailedTuto", "textFailedTutoOK", "textTutorialPick",
    "textTutorialMatch", "textTutorialAgain", "textTutorialTakeBack", "textTutorialAutoMatch",
    "textTutorialShuffle", "textTutorialAutoComplete", "textMainMenuReview", "textMainMenuStore",
    // The daily bonus's claim button.
    "textDailyClaim"};

}  // namespace

std::span<const std::string_view> LocalManager::CaptionKeys() {
    return kCaptionKeys;
}

const LanguageTable& LocalManager::Captions() {
    // Read once and kept for the rest of the run; a load that throws is tried again on the next
    // call.
    static const LanguageTable table = LanguageTable::Load("captions.tsv", kCaptionKeys);
    return table;
}

void LocalManager::ListFields(Fields& f) {
    f.Value("langType", static_cast<int>(langType));
    // Sized before the loop, which hands out a reference to each slot; growing the vector later
    // could move the slots and leave such references dangling.
    textCaptions.resize(std::size(kCaptionKeys));
    for (size_t i = 0; i < std::size(kCaptionKeys); ++i)
        f.EveryInScene(kCaptionKeys[i], textCaptions[i]);
    f.Value("keysWithoutWidget", KeysWithoutWidget());
}

void LocalManager::Awake() {
    Init();
}

// Indexes textCaptions by key without a bounds check, so ListFields must have sized it first.
// Calling it again reads the system language anew and overwrites the captions.
void LocalManager::Init() {
    langType = DataMaster::LanguageOf(System::GetSystemLanguage());
    const LanguageTable& captions = Captions();
    for (size_t i = 0; i < std::size(kCaptionKeys); ++i)
        for (Text* text : textCaptions[i])
            text->SetText(captions.Get(kCaptionKeys[i], langType));
}

// Loops over the slots rather than the keys, so before ListFields has sized them the result is
// empty, which then does not mean that every key has an element.
std::vector<std::string> LocalManager::KeysWithoutWidget() const {
    std::vector<std::string> keys;
    for (size_t i = 0; i < textCaptions.size(); ++i)
        if (textCaptions[i].empty()) keys.emplace_back(kCaptionKeys[i]);
    return keys;
}

}  // namespace qv
