/*
 * Loads the editor's stage records and saves them, giving the outcome back in a result struct. A
 * read tells an absent file from one that is there but unreadable, then lets the stage rules split
 * the text into records. A save can first copy the old file to a free backup name, and it goes on
 * to the write only when that copy succeeded.
 */
#include "editor/stage_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/rules/stage_text.h"
#include "platform/files.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// Why a file that is there cannot be read.
std::string UnreadableReason(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return "it is a folder";
    if (::access(file.c_str(), R_OK) != 0) return std::strerror(errno);
    return "it is not a plain file";
}

// The first of "<file>.bak", "<file>.bak.2", ... that names nothing yet.
fs::path FreeBackupName(const fs::path& file) {
    fs::path name = file;
    name += ".bak";
    std::error_code ec;
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // taken. With .bak and .bak.2 present, the loop tries .bak.3 and returns it.
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) {
        name = file;
        name += ".bak." + std::to_string(n);
    }
    return name;
}

}  // namespace

StageFileRead ReadStageFile(const fs::path& file, std::ostream& log) {
    StageFileRead read;
    std::error_code ec;
    // A broken link passes this test, so it is reported as unreadable, not as missing.
    if (!fs::exists(fs::symlink_status(file, ec))) return read;
    const std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        read.state = StageFileRead::State::kUnreadable;
        read.problem = UnreadableReason(file);
        return read;
    }
    read.state = StageFileRead::State::kRead;
    const rules::StageRecords records = rules::ReadStageText(
        *text, rules::RecordKind::kEditor, rules::TextLife::kPassing, [&](const rules::DroppedPiece& piece) {
            ++read.droppedPieces;
            log << "Error_DB_Length!:" << piece.index << ":" << piece.length << "\n";
        });
    read.records.assign(records.begin(), records.end());
    return read;
}

StageFileSave WriteStageFile(const fs::path& file, const std::vector<std::string>& records, bool keepOld) {
    StageFileSave save;
    std::error_code ec;
    if (keepOld && fs::exists(fs::symlink_status(file, ec))) {
        const fs::path backup = FreeBackupName(file);
        if (!fs::copy_file(file, backup, ec)) {
            save.problem =
                "the old file could not be kept as " + backup.filename().string() + " (" + ec.message() + ")";
            return save;
        }
        // Set before the write, so the caller learns of the copy even when the write then fails.
        save.backup = backup;
    }
    if (!Files::WriteText(file, rules::JoinStageText(rules::StageRecords(records)))) {
        save.problem = "it cannot be written in " + file.parent_path().string();
        return save;
    }
    save.saved = true;
    return save;
}

}  // namespace qv
