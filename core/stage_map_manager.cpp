#include "core/stage_map_manager.h"

#include <iostream>

#include "core/rules/stage_text.h"
#include "platform/files.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(StageMapManager);

namespace {
// The editor's stage file, in the data folder.
constexpr std::string_view kStageFileName = "TileStageDB.csv";
}  // namespace

void StageMapManager::WriteState(nlohmann::json& out) {
    // 1,500 records of 1,387 characters would drown the rest of the state.
    out["listStageDB"]["Count"] = listStageDB.size();
}

void StageMapManager::LoadDBText() {
    listStageDB = rules::LoadStageText(Files::BuiltinStageText(), rules::RecordKind::kGame,
                                       rules::TextLife::kLasting, std::cerr);
    Files::ReleaseBuiltinStageText();
}

void StageMapManager::LoadDBText(std::string_view text, std::ostream& log) {
    listStageDB = rules::LoadStageText(text, rules::RecordKind::kGame, rules::TextLife::kPassing, log);
}

std::string StageMapManager::GetStageDBText(int stageNum) const {
    if (stageNum < 0 || static_cast<size_t>(stageNum) >= listStageDB.size()) return {};
    std::string record(listStageDB[static_cast<size_t>(stageNum)]);
    // Reading the record brought its pages of the built-in text back, and the system maps in their
    // neighbours with them (some 64 KB a read): over a session of rounds that added up to megabytes.
    Files::ReleaseBuiltinStageText();
    return record;
}

int StageMapManager::GetStageCount() const {
    return rules::PlayableStageCount(listStageDB.size());
}

bool StageMapManager::HasStage(int stageNum) const {
    return stageNum >= 0 && stageNum < GetStageCount();
}

bool StageMapManager::SaveDBText() const {
    return Files::WriteText(Files::DataDir() / kStageFileName, rules::JoinStageText(listStageDB));
}

}  // namespace qv
