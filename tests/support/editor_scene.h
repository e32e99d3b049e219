#pragma once
// The level editor's scene on the headless backend, with a stage file of the test's choosing in the data
// folder.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "editor/tool_manager.h"
#include "editor/tool_tile.h"
#include "support/headless_game.h"

namespace qv::test {

// An editor record (1261 characters) with tiles on these cells of layer 1 and this type character.
std::string EditorRecord(std::initializer_list<int> layer1Cells = {}, char typeChar = 'G');

class EditorSceneTest : public ::testing::Test {
  protected:
    EditorSceneTest();
    ~EditorSceneTest() override;
    // Writes the stage file (nullopt: none), opens the editor and lets it settle; what the editor writes
    // on stderr meanwhile is kept in `log`.
    void Open(const std::optional<std::string>& stageFile = std::nullopt);
    ToolManager& tool() { return Instance<ToolManager>(); }
    void TapCell(int layer, int cell) { tool().arrayTilesLayer[layer - 1][cell]->OnClickedToolTileButton(); }
    // Types into a field as a designer does: the field is edited, the text replaced, the edit ended.
    void TypeInto(InputField* field, const std::string& text);
    std::string StageFileText() const;

    HeadlessGame game;
    std::ostringstream log;

  private:
    std::streambuf* savedCerr_ = nullptr;
};

}  // namespace qv::test
