#pragma once
// Everything the player keeps between runs (stage reached, item stock, choices), the chapter arithmetic,
// the item payouts of rewarded ads and the star box, and the plumbing that the menu and the round share:
// the menu canvas, the wait frames, the how-to-play popup's frame, the back key and the music and sound
// switches.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/share.h"

namespace qv {

class Animator;
class Image;
class InputField;
class Popup;
class PopupSkin;
class PopupProfile;
class PopupTip;
struct PointerEvent;
class Text;

class PlayerInfoManager : public Behaviour, public SingleInstance<PlayerInfoManager> {
  public:
    // A count at or above this is never raised.
    static constexpr int iItemCountLimit = 999;
    // The highest count the game can store: its largest single payment (10, the daily bonus's last day)
    // made just under the limit. A stored count is read within 0..iItemCountMax.
    static constexpr int iItemCountMax = iItemCountLimit - 1 + 10;
    static constexpr int iItemCount = 4;
    static constexpr float fRewardOKDelay = 0.8f;
    static constexpr float fBackKeyRepeat = 0.5f;
    static constexpr float fHideMenuCanvasDelay = 0.2f;
    static constexpr const char* kSharedImageName = "shared_img.png";
    static constexpr const char* kShareSubject = "Quorvel";

    std::string_view TypeName() const override { return "PlayerInfoManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- Stored state and stage numbers (player_info_manager.cpp) ----
    void Init();
    int GetLastStage();
    void SaveLastStageNum();
    // SaveLastStageNum's write without its save, for an operation that saves it together with other keys;
    // whether it wrote.
    bool WriteLastStageNum();
    void ChangeCurrentStageToLast();
    void ChangeCurrentStageNum(int num);
    void AddCurrentStageNum();
    // The chapter of stage index mCurrentStage + 1.
    static int GetChapterNum(int mCurrentStage);
    // How many stages of the chapter have an index <= stageTemp, within 0..the chapter's size.
    static int GetChapterStageNum(int chapterTemp, int stageTemp);

    // ---- Item stock and ad payouts (player_info_items.cpp) ----
    // Item numbers 1..4.
    void ReduceItemCount(int indexTemp);
    void AddItemCount(int indexTemp);
    // Item index 0..3.
    void ChargeItemRewardAd(int itemIndex, int count);
    void ChargeItemAll();
    void UseReviveItem();
    // The count of item number 1..4; 0 for any other number.
    int ItemCount(int number) const;

    void CallRewardAdContinue();
    void CallRewardAdItem1();
    void CallRewardAdItem2();
    void CallRewardAdItem3();
    void CallRewardAdItemRandom();
    void CallRewardAdItemDouble();
    void OnFinishedRewardAdContinue();
    void OnFinishedRewardAdItem1();
    void OnFinishedRewardAdItem2();
    void OnFinishedRewardAdItem3();
    void OnFinishedRewardAdItemRandom();
    void OnFinishedRewardAdItemDouble();

    // ---- Reward popups (player_info_reward.cpp) ----
    void ShowRewardResultPopup(bool isStarBox, int multiply, int fixItemNum);
    void ShowRewardResultDouble();
    void ShowRewardResultOKButton();
    void HideRewardResultPopup();
    bool IsActiveRewardResultPopup() const;
    void ShowRewardPopup();
    void HideRewardPopup();
    bool IsActiveRewardPopup() const;

    // ---- Menu canvas, wait frames, how-to-play popup, back key (player_info_canvas.cpp) ----
    void ShowMenuCanvas();
    void HideMenuCanvas();
    void CallHideMenuCanvas();
    void SetWaitFrame(bool isOn);
    bool IsActiveWaitFrame() const;
    void SetWaitFrameBlack(bool isOn);
    // Opens over whatever is shown, the menu or a round, on its first page.
    void ShowTipPopup();
    void HideTipPopup();
    bool IsActiveTipPopup() const;
    // The switches of both option popups; each redraws its icons on the menu and in play.
    void ChangeEnableMusic();
    void ChangeEnableSound();

    // ---- Screenshot share (player_info_share.cpp) ----
    void ShareScreenshot();
    void TakeScreenshot();

    // ---- Daily bonus (player_info_daily.cpp) ----
    // A seven-day cycle of one claim a calendar day; a missed day does not reset it.
    static constexpr int iDailyRewardDays = 7;
    void ShowDailyPopup();
    void HideDailyPopup();
    bool IsActiveDailyPopup() const;
    void SetDailyReward();
    void CallRewardAdDailyRandom();
    void OnFinishedRewardAdDailyRandom();
    void TakeDailyReward();
    // What a claim on this day of the cycle pays.
    static int DailyRewardAmount(int day);
    // ---- Tile skin, wall, pattern and the theme popup (player_info_theme.cpp) ----
    // The wall routine's wait, and the walls it runs through every 50 stages (one every second stage).
    static constexpr float fWallSkinDelay = 0.1f;
    static constexpr int iWallSkinCycle = 25;
    // From this "DisplayRatio" on a screen is tall: the walls fill the menu canvas by its height.
    static constexpr float fTallDisplayRatio = 1.77f;
    // The theme fields and handlers, listed from ListFields.
    void ListThemeFields(Fields& f);
    void ChangeSelectedTile(int indexTemp);
    // Stores the choice; the wall routine it starts then puts the wall of the player's progress on screen.
    void ChangeSelectedWall(int indexTemp);
    void ChangeSeletedWallSkin();
    void ChangeSelectedPattern(int indexTemp);
    void SetThemeNewMarks(bool isOn);
    void ShowThemePopup();
    void HideThemePopup();
    bool IsActiveThemePopup() const;
    // The wall of the player's progress: which of `wallCount` pictures follows the last cleared stage.
    static int ProgressWall(int lastStage, int wallCount);
    // The size of every wall image on a menu canvas of `canvas` units at this "DisplayRatio": 1800 : 2400,
    // filling the canvas by its height on a tall screen and by its width on any other, and by the other
    // side where that one would leave part of the canvas bare.
    static Vec2 WallSkinSize(float displayRatio, Vec2 canvas);
    // The wall routine's sizing, for the menu canvas as it is now: again whenever the window changes it.
    void SizeWallSkins();
    // ---- Profile image, name and popup (player_info_profile.cpp) ----
    // The longest name, in characters (not bytes): it fits the menu's and the round's name labels.
    static constexpr int iUserIdLimit = 12;
    void ChangeSelectedProfile(int indexTemp);
    // Shows the chosen profile image (image 0 for a choice out of range) on the menu and in play.
    void ChangeSelectedProfile();
    // Takes the name typed into the name field: bound to the end of its edit.
    void ChangeUserId();
    void SetUserIdText();
    void PlayProfileAnims();
    void StopProfileAnims();
    void SetProfileNewMark(bool isOn);
    // Opens over whatever is shown, the menu or a round.
    void ShowProfilePopup();
    void HideProfilePopup();
    bool IsActiveProfilePopup() const;
    // A name as the game keeps it: printable characters only, at most iUserIdLimit of them, without the
    // spaces around it; empty when nothing is left.
    static std::string TidyUserId(std::string_view name);
    // ---- Chapter gallery (player_info_gallery.cpp) ----
    // A chapter number, for the forms that open the gallery on a chapter. A bool and an int turn into each
    // other without a word, so the number has a type of its own and any other argument is refused:
    // ShowGalleryPopup(true) always means the progress form, ShowGalleryPopup(GalleryChapter{5}) chapter 5,
    // and ShowGalleryPopup(5) does not compile.
    struct GalleryChapter {
        int stageTemp;
    };
    static constexpr float fGalleryClearMarkDelay = 0.05f;
    static constexpr float fGalleryClearStep = 0.5f;
    static constexpr float fGalleryCloseEffectStep = 1.0f;
    void ShowGalleryPopup(GalleryChapter stageTemp);
    void ShowGalleryPopup(bool isClearCall);
    template <class T>
    void ShowGalleryPopup(T) = delete;
    void InitGalleryChapter(GalleryChapter stageTemp);
    void InitGalleryChapter(bool isClearCall);
    template <class T>
    void InitGalleryChapter(T) = delete;
    void SetGalleryChapter();
    void ChangeGalleryChapter(bool isLeft);
    void SetDragPos(const PointerEvent& eventTemp);
    void SetDropPos(const PointerEvent& eventTemp);
    void SetGalleryChapterMark(bool isOn);
    void ShowGalleryClearEffect(int unlockIndex);
    void SetGalleryClearCloseButton();
    bool IsActiveGalleryClearCloseButton() const;
    void ShowClearGalleryCloseEffect();
    void HideClearGalleryCloseEffect();
    void HideGalleryPopup();
    bool IsActiveGalleryPopup() const;
    // The clear close button, as the back key of a round does while it shows: the closing effect, then
    // the gallery closes.
    void OnClickedGalleryClearCloseButton();
    // The gift panel's "Claim": the gift is the player's, and its panel goes.
    void OnClickedUnlockCloseButton();
    // The gift panel's "Equip": the player wears it at once (UIManager::SelectUnlockedTheme), and the panel
    // goes as with "Claim".
    void OnClickedUnlockEquipButton();

    // ---- Fields ----
    int currentStageNum = 0;
    bool IsClearMax = false;
    bool IsEditorMode = false;
    bool IsGameMode = false;
    bool IsUnlockMode = false;
    int item1Count = 0, item2Count = 0, item3Count = 0, item4Count = 0;
    int selectedPattern = 0, selectedProfile = 0, selectedTile = 0, selectedWall = 0;
    int currentGalleryNum = 1;
    bool isClickDelay = false;
    std::string userId;

    Element* objMenuCanvas = nullptr;
    Element* objWaitFrame = nullptr;
    Element* objWaitBlackFrame = nullptr;
    Image* imageMenuMusic = nullptr;
    Image* imageGameMusic = nullptr;
    Image* imageMenuSound = nullptr;
    Image* imageGameSound = nullptr;

    Popup* objPopupRewardResult = nullptr;
    std::vector<Element*> objRewardSlot;  // slot 0 the first reward, slot 1 the bonus
    Image* imageRewardResult1 = nullptr;
    Image* imageRewardResult2 = nullptr;
    Text* textRewardResult1 = nullptr;
    Text* textRewardResult2 = nullptr;
    Text* textRewardResultOK = nullptr;
    Element* objRewardOKButton = nullptr;
    Element* objRewardDoubleButton = nullptr;
    Popup* objPopupReward = nullptr;
    Popup* objPopupTip = nullptr;
    PopupTip* popupTip = nullptr;  // the content of objPopupTip

    Image* imageWallSkinMenu = nullptr;
    Image* imageWallSkinGame = nullptr;
    Image* imageWallSkinStage = nullptr;
    Element* transformCanvasMenu = nullptr;  // the element this manager sits on
    std::vector<Element*> objThemeNewMarks;  // on every theme button
    Popup* objPopupTheme = nullptr;
    PopupSkin* popupSkin = nullptr;  // the content of objPopupTheme
    Image* imageProfileMenu = nullptr;
    Image* imageProfileGame = nullptr;
    InputField* inputProfile = nullptr;
    Text* textProfileInput = nullptr;  // the field's text
    Text* textProfileMenu = nullptr;
    Text* textProfileGame = nullptr;
    Animator* animatorProfileMenu = nullptr;
    Animator* animatorProfileGame = nullptr;
    Animator* animatorProfileName = nullptr;
    Element* objProfileNotiMenu = nullptr;
    Element* objProfileNotiGame = nullptr;
    Popup* objPopupProfile = nullptr;
    PopupProfile* popupProfile = nullptr;  // the content of objPopupProfile

    Random rand;
    // The last screenshot; no pixels when the main camera could not be rendered.
    RenderTexture textureScreenShot;

    Popup* objPopupDaily = nullptr;
    std::vector<Element*> objDailySlots;   // per day: the highlight and claim button of the claimable day
    std::vector<Element*> objDailyCovers;  // per day: the cover of a day not yet reachable
    std::vector<Element*> objDailyLocks;   // per day: the mark of a day claimed in this cycle
    std::vector<Text*> textDailyAmounts;   // per day: what it pays, from the day table
    Element* objDailyNoti = nullptr;       // the badge of the menu's daily button
    Popup* objPopupGallery = nullptr;
    Text* textGalleyNum = nullptr;
    Image* imageGalleryPic = nullptr;
    Image* imageGalleryCover = nullptr;
    Text* textGalleryPer = nullptr;
    std::vector<Element*> objGalleryButtons;  // 0 the previous chapter, 1 the next
    Element* objGalleryChapterMark = nullptr;
    Animator* animClearMark = nullptr;
    Element* objUnlockImage = nullptr;
    Image* imageUnlockGift = nullptr;
    Text* textUnlockGift = nullptr;
    Element* objUnlockButton = nullptr;
    Element* objGalleryCloseButton = nullptr;
    Element* objGalleryClearCloseButton = nullptr;
    // Over the round's clear popup, where the closing effect plays once the gallery has gone.
    Element* objGalleryCloseImage = nullptr;
    Element* objGalleryClosePhoto = nullptr;
    std::array<float, 3> dragPos{};  // where the last swipe on the picture began: x, y and z = 0

  private:
    // The daily bonus's elements, handlers and state.
    void ListDailyFields(Fields& f);
    // Item numbers 1..4 only.
    int& ItemCountRef(int number);
    void StoreItemCount(int number);
    // Draws the reward item and dresses the slot's icon with it; returns the item index.
    int ChooseRewardItem(Image& icon);
    void ApplyRewardIcon(Image& icon, int itemIndex);
    Routine PlayBackKeyDelay();
    Routine PlayChangeSeletedWallSkin();
    void ShowThemeNewMarks(bool isOn);
    Routine TakeScreenshotAndShare();
    // The picture in the cache folder; false, said once a run on stderr, when it cannot be written.
    bool WriteSharedImage(const std::filesystem::path& file);
    void RefreshMusicIcons();
    void RefreshSoundIcons();
    // The chapter's popup opened in its ordinary mode: no gift, the ordinary close button.
    void OpenGalleryPopup();
    Routine PlayGalleryClearEffect(int unlockIndex);
    Routine PlayClearGalleryCloseEffect();
    void SetUnlockGift(int unlockIndex);

    std::unique_ptr<ShareSheet> shareSheet_ = MakeShareSheet();
    Vec2 wallCanvas_{};  // the menu canvas's size when the walls were last sized
    bool isShareFailureReported_ = false;
};

}  // namespace qv
