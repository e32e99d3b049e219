// The stage text reader on any text: it keeps whole records only and reports the rest, without a crash.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "core/stage_map_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::StageMapManager manager;
    std::ostringstream log;
    manager.LoadDBText(std::string_view(reinterpret_cast<const char*>(data), size), log);
    for (std::string_view record : manager.listStageDB)
        if (record.size() != qv::StageMapManager::kRecordLength) std::abort();
    return 0;
}
