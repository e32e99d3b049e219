#include "platform/scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// A behaviour that binds what a test scene names.
class ProbeManager : public Behaviour, public SingleInstance<ProbeManager> {
  public:
    std::string_view TypeName() const override { return "ProbeManager"; }
    bool IsManager() const override { return true; }
    void Bind(const Binder& b) override {
        b.Bind("objTarget", objTarget);
        b.BindArray("arrayCells", arrayCells);
    }
    void RegisterHandlers(HandlerTable& h) override {
        h.Add("ProbeManager.OnClickedCell", [this](std::string_view arg) { clicked = std::string(arg); });
    }
    void Awake() override { awoken = true; }
    void Start() override { started = awoken; }
    Element* objTarget = nullptr;
    std::vector<Element*> arrayCells;
    std::string clicked;
    bool awoken = false, started = false;
};
QV_REGISTER_BEHAVIOUR(ProbeManager);

std::string SceneText(const std::string& extraChild) {
    return R"({"roots": [{"name": "Canvas", "components": {"ProbeManager": {}}, "children": [
        {"name": "objTarget"},
        {"name": "arrayCells",
         "repeat": {"count": 12, "columns": 4, "origin": [-150, 100], "step": [100, -100],
                    "template": {"size": [90, 90], "components": {"Image": {},
                                 "Button": {"onClick": "ProbeManager.OnClickedCell:{i}"},
                                 "Text": {"text": "cell {n}"}}},
                    "each": [{"active": false}]}})" +
           extraChild + "]}]}";
}

class SceneTest : public ::testing::Test {
  protected:
    std::string BuildError(const std::string& text) {
        try {
            SceneManager::Get().Activate(SceneManager::Get().Build("Probe", text, "Probe.json"));
        } catch (const SceneError& e) {
            return e.what();
        }
        return "";
    }
    test::HeadlessGame game;
};

TEST_F(SceneTest, BindsByNameExpandsRepeatsAndResolvesHandlers) {
    ASSERT_EQ(BuildError(SceneText("")), "");
    ProbeManager& m = Instance<ProbeManager>();
    EXPECT_TRUE(m.started);
    ASSERT_EQ(m.arrayCells.size(), 12u);
    const Element& cell6 = *m.arrayCells[6];
    EXPECT_EQ(cell6.name(), "6");
    EXPECT_EQ(cell6.rect.anchoredPosition, (Vec2{50, 0}));  // column 2, row 1
    EXPECT_EQ(cell6.Get<Text>()->text(), "cell 7");
    EXPECT_FALSE(m.arrayCells[0]->activeSelf());
    EXPECT_TRUE(m.arrayCells[1]->activeSelf());
    m.arrayCells[6]->Get<Button>()->Click();
    EXPECT_EQ(m.clicked, "6");
}

TEST_F(SceneTest, StartUpErrorsNameTheProblem) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{\"roots\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}", "Probe.json:3:3: syntax error"},
        {R"({"roots": [{"name": "Canvas", "components": {"ProbeManager": {}}}]})",
         "ProbeManager: no element named \"objTarget\""},
        {SceneText(R"(, {"name": "b", "components": {"Button": {"onClick": "Nobody.OnClickedX"}}})"),
         "\"Canvas/b\" names the unknown handler \"Nobody.OnClickedX\""},
        {SceneText(R"(, {"name": "c", "components": {"Imag": {}}})"), "unknown component \"Imag\""},
        {SceneText(R"(, {"name": "d", "positon": [0, 0]})"), "unknown field \"positon\""},
        {SceneText(R"(, {"name": "e", "components": {"Image": {"sprite": "no_such_picture"}}})"),
         "picture \"no_such_picture\" is missing"},
        {SceneText(R"(, {"name": "objTarget"})"), "2 elements are named \"objTarget\""},
    };
    for (const Case& c : cases) {
        const std::string error = BuildError(c.text);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::Get().LoadScene("MainScene");
    auto load = SceneManager::Get().LoadSceneAsync("Title");
    load->allowSceneActivation = false;
    game.Frames(30);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(SceneManager::Get().active()->name(), "MainScene");
    load->allowSceneActivation = true;
    game.Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(SceneManager::Get().active()->name(), "Title");
}

TEST_F(SceneTest, EverySceneFileLoadsAndBinds) {
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::SceneDir())) {
        if (entry.path().extension() != ".json") continue;
        ++scenes;
        const std::string name = entry.path().stem().string();
        try {
            SceneManager::Get().LoadScene(name);
        } catch (const SceneError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GE(scenes, 3);
}

}  // namespace
}  // namespace qv
