// The editor's stage file: the list of records, loading one into the grid, storing the grid as one, and
// writing the list back.

#include <charconv>
#include <iostream>

#include "core/rules/stage_record.h"
#include "editor/stage_file.h"
#include "editor/tool_manager.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace qv {

namespace {

constexpr std::string_view kStageFileName = "TileStageDB.csv";
constexpr int kTypeCountCharBase = 64;  // "A" is one type
constexpr int kMaxTypeCount = rules::kEditorTypeCount;

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::filesystem::path ToolManager::StageFilePath() const {
    return Files::DataDir() / kStageFileName;
}

std::optional<int> ToolManager::FieldNumber(const InputField* field) {
    std::string_view text = field->text();
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // A sign of either kind, as a designer may type it; from_chars takes only the minus.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

void ToolManager::LoadDBText() {
    listStageDB.clear();
    const std::filesystem::path file = StageFilePath();
    StageFileRead read = ReadStageFile(file, std::cerr);
    unreadable_.clear();
    keepOldOnSave_ = read.droppedPieces > 0;
    switch (read.state) {
        case StageFileRead::State::kRead:
            listStageDB = std::move(read.records);
            if (keepOldOnSave_)
                ShowMessage(std::string(kStageFileName) + " holds " + std::to_string(read.droppedPieces) +
                            (read.droppedPieces == 1 ? " piece that is" : " pieces that are") +
                            " no editor record: the first save keeps the old file as " +
                            std::string(kStageFileName) + ".bak");
            else
                ShowMessage("");
            break;
        case StageFileRead::State::kMissing:
            ShowMessage(std::string(kStageFileName) + " is not there yet: the first save makes it");
            break;
        case StageFileRead::State::kUnreadable:
            unreadable_ = read.problem;
            std::cerr << "quorvel: the editor cannot read " << file << " (" << read.problem << ")\n";
            ShowMessage(std::string(kStageFileName) + " cannot be read (" + read.problem +
                        "): nothing is saved until it can be");
            break;
    }
}

void ToolManager::LoadStage() {
    const std::optional<int> n = FieldNumber(inputStageNum);
    if (!n) return;
    // The list is counted from 0: a negative number names no record, and the stage in the editor stays.
    if (*n < 0) {
        RefreshStageNumText();
        ShowErrorText();
        return;
    }
    currentStageNum = *n;
    if (static_cast<size_t>(*n) >= listStageDB.size()) {
        // Past the last record: an empty grid to lay a new stage out on, saved at the end of the list.
        ShowErrorText();
        ClearAllLayer();
        SetEdited(false);
        return;
    }
    RefreshStageNumText();
    const std::string& record = listStageDB[static_cast<size_t>(*n)];
    int t = static_cast<unsigned char>(record.back()) - kTypeCountCharBase;
    if (t <= 0) t = 1;
    if (t > kMaxTypeCount) t = kMaxTypeCount;
    currentTypeCountNum = t;
    RefreshTypeCountText();
    for (size_t i = 0; i + 1 < record.size(); ++i) {
        const size_t layer = i / iArrayLayerLength;
        if (layer >= static_cast<size_t>(iLayerCount)) break;
        arrayTilesMapLayer[layer][i % iArrayLayerLength] = record[i] == '1';
    }
    currentLayerNum = 1;
    RefreshLayerText();
    RefreshLayerTiles();
    RefreshTileCount();
    RefreshTileCountText();
    SetEdited(false);
}

void ToolManager::OnClickedChangeStageNumButton() {
    LoadStage();
}

void ToolManager::OnClickedStageUpButton() {
    ++currentStageNum;
    RefreshStageNumText();
    LoadStage();
}

void ToolManager::OnClickedStageDownButton() {
    if (currentStageNum == 0) return;
    --currentStageNum;
    RefreshStageNumText();
    LoadStage();
}

void ToolManager::OnClickedSaveButton() {
    // A file that is there but cannot be read would lose every record in it: nothing is written.
    if (!unreadable_.empty()) {
        LoadDBText();
        if (!unreadable_.empty()) return;
        // Readable now: its records are the list, and the grid, kept, becomes a new stage at its end rather
        // than replacing one the designer has not seen.
        currentStageNum = static_cast<int>(listStageDB.size());
        RefreshStageNumText();
        ShowMessage(std::string(kStageFileName) + " can be read now (" + std::to_string(listStageDB.size()) +
                    " stages): save again to store the grid as stage " + std::to_string(currentStageNum));
        return;
    }
    if (!SaveStage()) return;
    if (SaveDBText()) ShowSavedText();
}

std::optional<int> ToolManager::ReadTypeField() {
    std::optional<int> t = FieldNumber(inputTileType);
    if (!t) return std::nullopt;
    if (*t <= 0 || *t > kMaxTypeCount) {
        t = *t <= 0 ? 1 : kMaxTypeCount;
        inputTileType->SetTextWithoutNotify(std::to_string(*t));
    }
    currentTypeCountNum = *t;
    return t;
}

bool ToolManager::SaveStage() {
    // The record goes to the stage the field names, loaded or only typed: a number typed and saved is
    // "save as", and one past the end goes to the next free index.
    const std::optional<int> n = FieldNumber(inputStageNum);
    if (!n) return false;
    if (*n < 0) {
        ShowErrorText();
        RefreshStageNumText();
        return false;
    }
    std::string record;
    record.reserve(static_cast<size_t>(rules::kEditorRecordLength));
    for (const LayerMap& map : arrayTilesMapLayer)
        for (bool set : map)
            record += set ? '1' : '0';
    const std::optional<int> t = ReadTypeField();
    if (!t) return false;
    record += static_cast<char>(kTypeCountCharBase + *t);

    currentStageNum = *n;
    if (static_cast<size_t>(currentStageNum) < listStageDB.size()) {
        listStageDB[static_cast<size_t>(currentStageNum)] = std::move(record);
    } else {
        // However far past the end the number was, the record takes the next free index.
        listStageDB.push_back(std::move(record));
        currentStageNum = static_cast<int>(listStageDB.size()) - 1;
    }
    RefreshStageNumText();
    return true;
}

bool ToolManager::SaveDBText() {
    const StageFileSave save = WriteStageFile(StageFilePath(), listStageDB, keepOldOnSave_);
    if (!save.saved) {
        std::cerr << "quorvel: the editor's stages were not saved to " << StageFilePath() << ": "
                  << save.problem << "\n";
        ShowMessage("Not saved: " + save.problem);
        return false;
    }
    SetEdited(false);
    if (!save.backup.empty()) {
        keepOldOnSave_ = false;
        ShowMessage("The old file, with the pieces the editor could not read, is kept as " +
                    save.backup.filename().string());
    } else {
        ShowMessage("");
    }
    return true;
}

void ToolManager::ShowErrorText() {
    ShowNotice(objErrorText, "ShowErrorText");
}

void ToolManager::ShowSavedText() {
    ShowNotice(objSavedText, "ShowSavedText");
}

void ToolManager::ShowNotice(Element* notice, const char* routine) {
    // A second call while the notice is up neither restarts nor prolongs it.
    if (notice->activeSelf()) return;
    StartRoutine(this, routine, PlayNotice(notice));
}

Routine ToolManager::PlayNotice(Element* notice) {
    notice->SetActive(true);
    co_await Wait(fNoticeTime);
    notice->SetActive(false);
}

void ToolManager::RefreshStageNumText() {
    inputStageNum->SetTextWithoutNotify(std::to_string(currentStageNum));
}

void ToolManager::RefreshTypeCountText() {
    inputTileType->SetTextWithoutNotify(std::to_string(currentTypeCountNum));
}

}  // namespace qv
