#pragma once
// The player's state. For now: the stage in play and the scene switches; saved progress comes with the
// round's course.

#include "platform/scene.h"

namespace qv {

class PlayerInfoManager : public Behaviour, public SingleInstance<PlayerInfoManager> {
  public:
    std::string_view TypeName() const override { return "PlayerInfoManager"; }
    bool IsManager() const override { return true; }
    void Awake() override;
    void WriteState(nlohmann::json& out) const override;

    int currentStageNum = 0;
    bool IsEditorMode = false;
    bool IsUnlockMode = false;
};

}  // namespace qv
