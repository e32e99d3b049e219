#include "screens/title.h"

#include "platform/fields.h"
#include "platform/prefs.h"
#include "progress/data_master.h"
#include "progress/stored_keys.h"
#include "screens/local_manager.h"
#include "screens/screen_fit.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(Title);

namespace {
constexpr const char* kMainScene = "MainScene";
// Taller than this, the title canvas keeps its width; otherwise its height.
constexpr float kMatchWidthAbove = 1.78f;
constexpr float kLoadReady = 0.9f;
constexpr double kBeforeLoad = 0.5;
constexpr double kBeforeActivation = 0.5;
// The title fills the first half of the bar; the main scene's loading sequence fills the rest.
constexpr float kBarShare = 0.5f;
}  // namespace

void Title::ListFields(Fields& f) {
    f.Ref(QV_FIELD(canvasScaler), "canvasTitle");
    f.Ref(QV_FIELD(imageLoadingBar));
    f.Value(QV_FIELD(isRequireAgreement));
    f.Ref(QV_FIELD(objAgreementFrame));
    f.Children(QV_FIELD(objAgreementMarks), 2);
    f.Children(QV_FIELD(scrolls), 2);
    f.Ref(QV_FIELD(textNowLoading));

    f.Handler("OnClickedAgreementOKButton", [this](std::string_view arg) {
        OnClickedAgreementOKButton(arg == "0" ? 0 : arg == "1" ? 1 : -1);
    });
}

void Title::Awake() {
    System::SetTargetFrameRate(60);
    System::SetVSyncCount(0);
}

std::string Title::NowLoadingCaption(SystemLanguage language) {
    // Chinese of no script has no caption of its own here, unlike the main scene's choice of language.
    const DataMaster::LanguageType column = language == SystemLanguage::Chinese
                                                ? DataMaster::LanguageType::English
                                                : DataMaster::LanguageOf(language);
    return LocalManager::Captions().Get("textNowLoadingMenu", column);
}

void Title::Start() {
    keys::DisplayRatio.Write(ScreenRatio());
    Prefs::Save();

    FitCanvas();

    isRequireAgreement = false;
    const SystemLanguage language = System::GetSystemLanguage();
    textNowLoading->SetText(NowLoadingCaption(language));

    if (language == SystemLanguage::Korean) isRequireAgreement = keys::Agreement.Read() == 0;

    if (isRequireAgreement) {
        objAgreementFrame->SetActive(true);
        for (Element* mark : objAgreementMarks)
            mark->SetActive(false);
        for (ScrollView* scroll : scrolls)
            scroll->SetVerticalNormalizedPosition(1);
    } else {
        objAgreementFrame->SetActive(false);
        StartNextScene();
    }
}

void Title::Update() {
    if (screenFit_.Changed()) FitCanvas();
}

// By the screen's ratio now: the stored ratio is the one at the start, while the window may change since.
void Title::FitCanvas() {
    screenFit_.Fitted();
    canvasScaler->matchWidthOrHeight = ScreenRatio() > kMatchWidthAbove ? 0 : 1;
}

void Title::OnClickedAgreementOKButton(int index) {
    if (index != 0 && index != 1) return;
    Element* mark = objAgreementMarks[index];
    mark->SetActive(!mark->activeSelf());
    if (!objAgreementMarks[0]->activeSelf() || !objAgreementMarks[1]->activeSelf()) return;
    keys::Agreement.Write(1);
    Prefs::Save();
    objAgreementFrame->SetActive(false);
    StartNextScene();
}

void Title::StartNextScene() {
    StartRoutine(this, "NextScene", NextScene());
}

Routine Title::NextScene() {
    co_await Wait(kBeforeLoad);
    auto load = SceneManager::Get().LoadSceneAsync(kMainScene);
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= kLoadReady) {
            co_await Wait(kBeforeActivation);
            load->allowSceneActivation = true;
            imageLoadingBar->fillAmount = kBarShare;
        } else {
            imageLoadingBar->fillAmount = load->progress * kBarShare;
        }
        co_await NextFrame();
    }
}

}  // namespace qv
