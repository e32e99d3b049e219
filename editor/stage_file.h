#pragma once
// The level editor's stage file, TileStageDB.csv in the data folder: its editor records in stage order. It
// is read whole when the editor opens and written whole at every save, replaced at once (written beside
// it, then renamed), so a save never leaves half a file.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qv {

struct StageFileRead {
    enum class State {
        kRead,        // the file was read (an empty file too)
        kMissing,     // there is no file: the first save makes it
        kUnreadable,  // something stands there that cannot be read (a folder, no permission)
    };
    State state = State::kMissing;
    std::vector<std::string> records;
    // Pieces of other lengths that the reader left out: a save writes the list alone, so they would go.
    size_t droppedPieces = 0;
    std::string problem;  // kUnreadable: why, in a few words
};

// Every dropped piece is logged as "Error_DB_Length!:" index ":" length.
StageFileRead ReadStageFile(const std::filesystem::path& file, std::ostream& log);

struct StageFileSave {
    bool saved = false;
    // Where the old file was kept before it was replaced; empty when it was not copied.
    std::filesystem::path backup;
    std::string problem;  // when not saved: why, in a few words
};

// Writes the records as the editor's file. With `keepOld`, the file that is there is first copied to
// "<file>.bak" (or ".bak.2", ".bak.3", ... when that name is taken), and nothing is written when the copy
// fails.
StageFileSave WriteStageFile(const std::filesystem::path& file, const std::vector<std::string>& records,
                             bool keepOld);

}  // namespace qv
