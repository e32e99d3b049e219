// The stage text reader on any text, as the game reads its database and as the level editor reads its file:
// it keeps whole records of the kind read only and reports the rest, without a crash.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "core/rules/stage_text.h"
#include "core/stage_map_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ostringstream log;
    qv::StageMapManager manager;
    manager.LoadDBText(text, log);
    for (std::string_view record : manager.listStageDB)
        if (record.size() != qv::StageMapManager::kRecordLength) std::abort();
    const qv::rules::StageRecords editor =
        qv::rules::LoadStageText(text, qv::rules::RecordKind::kEditor, qv::rules::TextLife::kPassing, log);
    for (std::string_view record : editor)
        if (record.size() != qv::rules::kEditorRecordLength) std::abort();
    return 0;
}
