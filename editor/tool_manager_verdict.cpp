// The verdict beside the count: whether the grid as it stands can be won, dealt and played off the main
// thread while the designer goes on editing.

#include <algorithm>

#include "editor/tool_manager.h"
#include "platform/ui.h"

namespace qv {

void ToolManager::RequestVerdict() {
    // The type field as typed, clamped as a save or a start will clamp it; what it holds is not touched.
    const std::optional<int> typed = FieldNumber(inputTileType);
    verdict_.Request(
        EditedLayout(std::clamp(typed.value_or(currentTypeCountNum), 1, rules::kEditorTypeCount)),
        currentStageNum);
    textVerdict->SetText(kJudgingText);
}

void ToolManager::ShowVerdict() {
    if (const std::optional<StageVerdict> verdict = verdict_.Poll())
        textVerdict->SetText(VerdictText(*verdict));
}

void ToolManager::OnEndEditTileType() {
    // A field tapped and left as it was changes nothing.
    if (FieldNumber(inputTileType) != currentTypeCountNum) SetEdited(true);
    RequestVerdict();
}

}  // namespace qv
