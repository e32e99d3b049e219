#include "core/stage_map_manager.h"

#include <algorithm>
#include <array>
#include <iostream>

#include "platform/files.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(StageMapManager);

namespace {
// The editor's stage file, in the data folder.
constexpr std::string_view kStageFileName = "TileStageDB.csv";
constexpr std::string_view kRecordSeparator = ",\n";
// Characters that may stand anywhere in the text, even inside a record, and are not part of it.
constexpr std::string_view kBreaks = "\n\r\t";

// `text` without its breaks, into `out`. Each break character gets its own search (a memchr), so the usual
// piece, whose only break is the line feed in front of it, costs three fast scans rather than a test per
// character.
void StripBreaks(std::string_view text, std::string& out) {
    out.clear();
    std::array<size_t, kBreaks.size()> next;
    for (size_t k = 0; k < kBreaks.size(); ++k)
        next[k] = text.find(kBreaks[k]);
    size_t from = 0;
    while (true) {
        const size_t stop = *std::min_element(next.begin(), next.end());
        out.append(text.substr(from, stop - from));
        if (stop == std::string_view::npos) return;
        from = stop + 1;
        for (size_t k = 0; k < kBreaks.size(); ++k)
            if (next[k] == stop) next[k] = text.find(kBreaks[k], from);
    }
}
}  // namespace

void StageMapManager::WriteState(nlohmann::json& out) {
    // 1,500 records of 1,387 characters would drown the rest of the state.
    out["listStageDB"]["Count"] = listStageDB.size();
}

void StageMapManager::LoadDBText() {
    LoadDBText(Files::BuiltinStageText(), std::cerr);
}

void StageMapManager::LoadDBText(std::string_view text, std::ostream& log) {
    listStageDB.clear();
    listStageDB.reserve(text.size() / kRecordLength + 1);
    // Dropping the breaks piece by piece gives the same pieces as dropping them from the whole text
    // first, since they are never commas, and needs no copy of the whole text.
    std::string piece;
    size_t begin = 0, index = 0;
    while (true) {
        const size_t comma = text.find(',', begin);
        const size_t end = comma == std::string_view::npos ? text.size() : comma;
        StripBreaks(text.substr(begin, end - begin), piece);
        if (piece.size() == kRecordLength)
            listStageDB.push_back(piece);
        else
            log << "Error_DB_Length!:" << index << ':' << piece.size() << '\n';
        if (comma == std::string_view::npos) break;
        begin = comma + 1;
        ++index;
    }
}

std::string StageMapManager::GetStageDBText(int stageNum) const {
    if (stageNum < 0 || static_cast<size_t>(stageNum) >= listStageDB.size()) return {};
    return listStageDB[static_cast<size_t>(stageNum)];
}

bool StageMapManager::SaveDBText() const {
    std::string text;
    text.reserve(listStageDB.size() * (kRecordLength + kRecordSeparator.size()));
    for (size_t i = 0; i < listStageDB.size(); ++i) {
        if (i > 0) text += kRecordSeparator;
        text += listStageDB[i];
    }
    return Files::WriteText(Files::DataDir() / kStageFileName, text);
}

}  // namespace qv
