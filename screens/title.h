#pragma once
// The title scene's controller: stores the screen ratio, shows the loading caption in the system
// language, asks Korean-language players once for the two agreements, and loads the main scene.

#include <string>
#include <string_view>
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "screens/screen_fit.h"

namespace qv {

class Title : public Behaviour, public SingleInstance<Title> {
  public:
    std::string_view TypeName() const override { return "Title"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    void Awake() override;
    void Start() override;
    // Refits the title canvas when the screen's size changed.
    void Update() override;

    void OnClickedAgreementOKButton(int index);
    // The loading caption of the captions table, by the system language.
    static std::string NowLoadingCaption(SystemLanguage language);

    CanvasScaler* canvasScaler = nullptr;
    Image* imageLoadingBar = nullptr;
    bool isRequireAgreement = false;
    Element* objAgreementFrame = nullptr;
    std::vector<Element*> objAgreementMarks;
    std::vector<ScrollView*> scrolls;
    Text* textNowLoading = nullptr;

  private:
    void FitCanvas();
    void StartNextScene();
    Routine NextScene();

    ScreenFitWatch screenFit_;
};

}  // namespace qv
