/*
 * Runs the editor scene with the language, editor mode and std::cerr changed for the length of one
 * test, and feeds it stage files and field input. The settings are made before Open() loads the
 * scene.
 */
#include "support/editor_scene.h"

#include <iostream>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/launch.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "screens/menu_manager.h"

namespace qv::test {

// In layer 1 a cell is its own index: {0, 5} with 'G' puts '1' at 0 and 5 and 'G' at 1260.
std::string EditorRecord(std::initializer_list<int> layer1Cells, char typeChar) {
    std::string record(1260, '0');
    for (int cell : layer1Cells)
        record[static_cast<size_t>(cell)] = '1';
    return record + typeChar;
}

EditorSceneTest::EditorSceneTest() {
    System::SetLanguageOverride("en");
    Launch::Get().editorMode = true;
    savedCerr_ = std::cerr.rdbuf(log.rdbuf());
}

EditorSceneTest::~EditorSceneTest() {
    // Must come before log is destroyed, or std::cerr would keep a dangling buffer.
    std::cerr.rdbuf(savedCerr_);
    Launch::Get().editorMode = false;
}

void EditorSceneTest::Open(const std::optional<std::string>& stageFile) {
    if (stageFile) {
        ASSERT_TRUE(Files::WriteText(Files::DataDir() / "TileStageDB.csv", *stageFile));
    }
    SceneManager::Get().LoadScene("EditorScene");
    ASSERT_TRUE(headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10));
}

void EditorSceneTest::TypeInto(InputField* field, const std::string& text) {
    EventSystem& events = Engine::Get().events();
    events.SetFocus(field);
    field->SetTextWithoutNotify(text);
    events.SetFocus(nullptr);
}

std::string EditorSceneTest::StageFileText() const {
    return Files::ReadText(Files::DataDir() / "TileStageDB.csv").value_or("<no file>");
}

}  // namespace qv::test
