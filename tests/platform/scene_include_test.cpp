/*
 * Checks scenes that are split over several files by "include" entries. Each test writes small
 * JSON files into a temporary scene folder, loads one through the shared SceneManager and compares
 * either the resulting element tree or the error text. The cases cover a split scene matching its
 * one-file form, errors that point to the file, line and column at fault, and a background load
 * that spreads its work over frames and reports progress.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/describe.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// Scene files written into a folder of the test's own, which is the scene folder.
class SceneIncludeTest : public ::testing::Test {
  protected:
    using Files = std::map<std::string, std::string>;  // path in the scene folder -> text
    // Writes the files into a fresh sub-folder and makes it the scene folder.
    std::string UseFiles(const Files& files) {
        const std::filesystem::path folder = dir.path() / std::to_string(folders++);
        // The alias Files in this class hides the platform's Files, hence the qv:: in the call.
        // Keys such as "parts/label.json" name a sub-folder that nothing here creates, so
        // WriteText has to make it or the expectation fails.
        for (const auto& [path, text] : files)
            EXPECT_TRUE(qv::Files::WriteText(folder / path, text)) << path;
        SceneManager::Get().SetSceneDir(folder.string());
        return folder.string();
    }
    // Loads the scene at once and returns the SceneError's text, or an empty string when the load
    // succeeds. An exception of another type passes through and fails the test.
    std::string LoadError(const std::string& name) {
        try {
            SceneManager::Get().LoadScene(name);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
    // Every element of the active scene, in order, in full.
    static std::string Tree() {
        std::string tree;
        SceneManager::Get().active()->root().ForEach(
            [&](Element& e) { tree += DescribeElement(e).dump() + "\n"; });
        return tree;
    }
    test::HeadlessGame game;
    test::TempDir dir;
    int folders = 0;
};

TEST_F(SceneIncludeTest, IncludedFilesBuildTheTreeThatOneFileWould) {
    // parts/panel.json includes "parts/label.json" although it lies in parts itself: include paths
    // start at the scene folder, not at the including file. The label file is used twice, once
    // directly in the panel and once inside the repeat's template. A "comment" may stand beside
    // "include".
    UseFiles({
        {"Inline.json", R"({"roots": [{"name": "Canvas", "children": [
            {"name": "objPanel", "active": false, "size": [200, 100], "children": [
                {"name": "objLabel", "components": {"Text": {"text": "cell {n}"}}}]},
            {"name": "objRow", "repeat": {"count": 3, "step": [50, 0], "template": {"children": [
                {"name": "objLabel", "components": {"Text": {"text": "cell {n}"}}}]}}},
            {"name": "after"}]}]})"},
        {"Split.json", R"({"roots": [{"name": "Canvas", "children": [
            {"include": "parts/panel.json", "comment": "the panel, in a file of its own"},
            {"name": "objRow", "repeat": {"count": 3, "step": [50, 0], "template": {"children": [
                {"include": "parts/label.json"}]}}},
            {"name": "after"}]}]})"},
        {"parts/panel.json", R"({"name": "objPanel", "active": false, "size": [200, 100], "children": [
            {"include": "parts/label.json"}]})"},
        {"parts/label.json", R"({"name": "objLabel", "components": {"Text": {"text": "cell {n}"}}})"},
    });
    ASSERT_EQ(LoadError("Inline"), "");
    const std::string inlined = Tree();
    // Has to stop the test on an error: if the first scene stayed active, the comparison below
    // would set its tree against itself.
    ASSERT_EQ(LoadError("Split"), "");
    EXPECT_EQ(Tree(), inlined);
    EXPECT_NE(inlined.find("cell 3"), std::string::npos);  // the repeat's "{n}" reached the included label
}

// A chain of `depth` elements, each the only child of the one before, the last holding `last`.
std::string Chain(int depth, const std::string& last) {
    // Each level's opening text is 27 characters on a single line, so element k of a chain starts
    // at column 27 * (k - 1) + 1. The nesting case below relies on this for its expected column.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "e", "children": [)";
    text += last;
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

TEST_F(SceneIncludeTest, IncludeErrorsNameTheFiles) {
    // One element of the canvas, at line 2, column 1 of Scene.json.
    auto scene = [](const std::string& child) {
        return "{\"roots\": [{\"name\": \"Canvas\", \"children\": [\n" + child + "\n]}]}";
    };
    struct Case {
        Files files;
        std::string expected;  // "{dir}" stands for the scene folder
    } cases[] = {
        {{{"Scene.json", scene(R"({"include": "parts/bad.json"})")},
          {"parts/bad.json", "{\"name\": \"objBad\",\n  \"size\": [1, 2}"}},
         "{dir}/parts/bad.json:2:16: syntax error"},
        {{{"Scene.json", scene(R"({"include": "parts/none.json"})")}},
         "{dir}/Scene.json:2:1: include: the included file \"{dir}/parts/none.json\" cannot be read"},
        {{{"Scene.json", scene(R"({"include": "a.json"})")},
          {"a.json", R"({"name": "a", "children": [{"include": "b.json"}]})"},
          {"b.json", R"({"name": "b", "children": [{"include": "a.json"}]})"}},
         "{dir}/b.json:1:28: an include cycle: {dir}/Scene.json -> {dir}/a.json -> {dir}/b.json -> "
         "{dir}/a.json"},
        {{{"Scene.json", scene(R"({"include": "../outside.json"})")}},
         "{dir}/Scene.json:2:1: include: \"../outside.json\" must be a file inside the scene folder"},
        {{{"Scene.json", scene(R"({"include": "/etc/hostname"})")}},
         "{dir}/Scene.json:2:1: include: \"/etc/hostname\" must be a file inside the scene folder"},
        {{{"Scene.json", scene(R"({"include": "a.json", "active": false})")}, {"a.json", R"({"name": "a"})"}},
         "{dir}/Scene.json:2:1: include: unknown field \"active\""},
        {{{"Scene.json", scene(R"({"include": "alias.json"})")},
          {"alias.json", R"({"include": "a.json"})"},
          {"a.json", R"({"name": "a"})"}},
         "{dir}/alias.json:1:1: an included file holds one element"},
        {{{"Scene.json", scene(R"({"include": "typo.json"})")},
          {"typo.json", "{\"name\": \"objTypo\",\n \"positon\": [0, 0]}"}},
         "{dir}/typo.json:1:1: \"Canvas/objTypo\": unknown field \"positon\""},
        {{{"Scene.json", scene(R"({"include": "button.json"})")},
          {"button.json", R"({"name": "objB", "components": {"Button": {"onClick": "Nobody.OnClickedX"}}})"}},
         "{dir}/button.json:1:1: \"Canvas/objB\" names the unknown handler \"Nobody.OnClickedX\""},
        // Each file nests within bounds; the included files together nest too deep.
        {{{"Scene.json", scene(Chain(28, R"({"include": "deeper.json"})"))},
          {"deeper.json", Chain(30, R"({"include": "deepest.json"})")},
          {"deepest.json", Chain(30, R"({"name": "leaf"})")}},
         "{dir}/deepest.json:1:136: elements are nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        const std::string folder = UseFiles(c.files);
        std::string expected = c.expected;
        // One message can hold several placeholders, five in the include cycle. The 5 in the
        // replacement is the length of "{dir}".
        for (size_t at = expected.find("{dir}"); at != std::string::npos; at = expected.find("{dir}", at))
            expected.replace(at, 5, folder);
        const std::string error = LoadError("Scene");
        // Looks for the expected text anywhere in the message, so words around it do not matter. A
        // load that wrongly succeeds gives an empty string and fails here too.
        EXPECT_NE(error.find(expected), std::string::npos) << "got: " << error << "\nwanted: " << expected;
    }
}

TEST_F(SceneIncludeTest, BackgroundLoadCountsTheIncludedElements) {
    // The canvas, the grid and its 998 cells: 1,000 elements, 400 built a frame after the frame that
    // reads the files.
    UseFiles({{"Scene.json", R"({"roots": [{"name": "Canvas", "children": [{"include": "grid.json"}]}]})"},
              {"grid.json", R"({"name": "grid", "repeat": {"count": 998, "template": {}}})"}});
    auto load = SceneManager::Get().LoadSceneAsync("Scene");
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int frame = 0; frame < 4; ++frame) {
        game.Frames(1);
        progress.push_back(load->progress);
    }
    // Reading the files takes progress to 0.05 and building fills the rest up to 0.9. With 400 of
    // 1,000 elements built it is 0.05 + 0.85 * 0.4 = 0.39, with 800 it is 0.73, and the last 200
    // bring it to 0.9, where it waits for activation to be allowed.
    const float building = 0.9f - 0.05f;
    EXPECT_FLOAT_EQ(progress[0], 0.05f);
    EXPECT_FLOAT_EQ(progress[1], 0.05f + building * 0.4f);
    EXPECT_FLOAT_EQ(progress[2], 0.05f + building * 0.8f);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    load->allowSceneActivation = true;
    game.Frames(1);
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(SceneManager::Get().active()->root().Find("Canvas/grid")->childCount(), 998u);
}

TEST_F(SceneIncludeTest, ADamagedIncludedFileStopsABackgroundLoadWithItsPlace) {
    const std::string folder = UseFiles(
        {{"Scene.json", R"({"roots": [{"include": "canvas.json"}]})"},
         {"canvas.json", "{\"name\": \"Canvas\",\n \"repeat\": {\"count\": \"20\", \"template\": {}}}"}});
    // The call only begins the load and stands outside the try: the error is expected from the
    // frames that carry the load on, even though the returned handle is not kept.
    SceneManager::Get().LoadSceneAsync("Scene");
    try {
        game.Frames(3);
        ADD_FAILURE() << "the load went on";
    } catch (const SceneError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            folder + "/canvas.json:2:12: \"Canvas\": repeat: \"count\" must be a whole number, got \"20\"");
    }
}

}  // namespace
}  // namespace qv
