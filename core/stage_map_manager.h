#pragma once
// The stage database while the game runs: one record per stage, in stage order.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/stage_record.h"
#include "core/rules/stage_records.h"
#include "platform/scene.h"

namespace qv {

class StageMapManager : public Behaviour, public SingleInstance<StageMapManager> {
  public:
    // 14 layers of 90 cells, the special layer's 126, and the type-count character.
    static constexpr size_t kRecordLength = rules::kRecordLength;

    std::string_view TypeName() const override { return "StageMapManager"; }
    bool IsManager() const override { return true; }
    void Start() override { LoadDBText(); }
    void WriteState(nlohmann::json& out) override;

    // Reads the built-in stage text (or the one --stage-db put in its place); the records view it.
    void LoadDBText();
    // The same reading from any text, which the list copies; dropped pieces are reported on `log`, the
    // first few one by one.
    void LoadDBText(std::string_view text, std::ostream& log);
    std::string GetStageDBText(int stageNum) const;
    // The stages a round can be played on, 0 .. GetStageCount() - 1: the records, up to the game's 1,500.
    int GetStageCount() const;
    bool HasStage(int stageNum) const;
    // Writes the list to the editor's stage file in the data folder; false when it cannot be written.
    bool SaveDBText() const;

    rules::StageRecords listStageDB;
};

}  // namespace qv
