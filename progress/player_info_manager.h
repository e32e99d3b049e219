#pragma once
// Everything the player keeps between runs (stage reached, item stock, choices), the chapter arithmetic,
// the item payouts of rewarded ads and the star box, and the plumbing that the menu and the round share:
// the menu canvas, the wait frames, the how-to-play popup's frame, the back key and the music and sound
// switches.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/share.h"

namespace qv {

class Animator;
class Image;
class Popup;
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

    Random rand;
    // The last screenshot; no pixels when the main camera could not be rendered.
    RenderTexture textureScreenShot;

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
    // Item numbers 1..4 only.
    int& ItemCountRef(int number);
    void StoreItemCount(int number);
    // Draws the reward item and dresses the slot's icon with it; returns the item index.
    int ChooseRewardItem(Image& icon);
    void ApplyRewardIcon(Image& icon, int itemIndex);
    Routine PlayBackKeyDelay();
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
    bool isShareFailureReported_ = false;
};

}  // namespace qv
