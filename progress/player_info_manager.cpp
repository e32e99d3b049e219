#include "progress/player_info_manager.h"

#include "platform/launch.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(PlayerInfoManager);

void PlayerInfoManager::Awake() {
    IsEditorMode = Launch::Get().editorMode;
    IsUnlockMode = Launch::Get().unlockMode;
}

void PlayerInfoManager::WriteState(nlohmann::json& out) const {
    out["currentStageNum"] = currentStageNum;
    out["IsEditorMode"] = IsEditorMode;
    out["IsUnlockMode"] = IsUnlockMode;
}

}  // namespace qv
