#pragma once
// One button of the stage list: the stage it starts and whether it is locked, next to play, or cleared.

#include <vector>

#include "platform/scene.h"

namespace qv {

class Image;
class Text;

class SlotStage : public Behaviour {
  public:
    // The states of a stage button.
    static constexpr int iStateLocked = 0;
    static constexpr int iStateNext = 1;
    static constexpr int iStateCleared = 2;

    std::string_view TypeName() const override { return "SlotStage"; }
    void Bind(const Binder& b) override;
    // The button on this element taps OnClickedStageSlot.
    void Awake() override;
    void WriteJson(nlohmann::json& out) const override;

    void Init(int mStageNum);
    void SetStateLock(int mStateNum);
    void OnClickedStageSlot();

    Image* imageSlot = nullptr;
    std::vector<Image*> imageStars;
    Element* objLock = nullptr;
    int stageNum = 0;
    Text* textStageNum = nullptr;
    bool isUnlock = false;
};

}  // namespace qv
