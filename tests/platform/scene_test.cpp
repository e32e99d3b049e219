/*
 * Builds scenes from JSON text and checks what comes out: the element tree, the names and handlers
 * bound to a behaviour, the error text for a bad scene, which pictures are decoded early, and a
 * load held back until it may activate. Three of the tests send their text through BuildError,
 * which builds and activates it in one go; those that need a good scene then read the outcome from
 * the live ProbeManager. The last two tests load scenes by name instead. All of them go through
 * the one SceneManager that Get() returns, so a scene must be active before Instance is asked for
 * its manager.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// A behaviour that binds what a test scene names.
class ProbeManager : public Behaviour, public SingleInstance<ProbeManager> {
  public:
    std::string_view TypeName() const override { return "ProbeManager"; }
    bool IsManager() const override { return true; }
    // The names here must match elements in the scene. An absent name or one carried by two
    // elements is an error, and the last two cases of the start-up error test rely on that.
    void Bind(const Binder& b) override {
        b.Bind("objTarget", objTarget);
        b.BindArray("arrayCells", arrayCells);
    }
    void RegisterHandlers(HandlerTable& h) override {
        // The argument is the text after the colon in the scene's onClick, so
        // "ProbeManager.OnClickedCell:6" arrives as "6". It is copied into a string because a
        // string_view does not own its characters.
        h.Add("ProbeManager.OnClickedCell", [this](std::string_view arg) { clicked = std::string(arg); });
    }
    void Awake() override { awoken = true; }
    // Copies awoken rather than setting true, so started also proves that Awake ran before Start.
    void Start() override { started = awoken; }
    void Update() override { ++updates; }
    Element* objTarget = nullptr;
    // Filled by BindArray with the 12 repeated cells in index order. The probe only looks at these
    // elements and never frees them.
    std::vector<Element*> arrayCells;
    std::string clicked;
    bool awoken = false, started = false;
    int updates = 0;
};
QV_REGISTER_BEHAVIOUR(ProbeManager);

// The text of extraChild is pasted straight after the arrayCells element, inside the canvas's
// children, so it must be empty or begin with a comma. The "each" list has one entry and therefore
// changes cell 0 alone.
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

// GoogleTest constructs the fixture anew for each test, so every test starts with its own
// HeadlessGame.
class SceneTest : public ::testing::Test {
  protected:
    // Returns the message of the SceneError, or an empty string when the scene was built and
    // activated. Both steps sit inside the try, so it does not matter which of them finds the
    // problem. An exception of another type is not caught here and fails the test.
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
    // An ASSERT, because without an active scene there would be no ProbeManager for the next line
    // to fetch.
    ASSERT_EQ(BuildError(SceneText("")), "");
    ProbeManager& m = Instance<ProbeManager>();
    EXPECT_TRUE(m.started);
    ASSERT_EQ(m.arrayCells.size(), 12u);
    const Element& cell6 = *m.arrayCells[6];
    EXPECT_EQ(cell6.name(), "6");
    // From the origin (-150, 100) and the step (100, -100): x is -150 + 2 * 100 = 50 and y is 100
    // - 1 * 100 = 0.
    EXPECT_EQ(cell6.rect.anchoredPosition, (Vec2{50, 0}));  // column 2, row 1
    // In the template {n} counts from one and {i} from zero, so the cell with index 6 reads "cell
    // 7" while its click passes "6".
    EXPECT_EQ(cell6.Get<Text>()->text(), "cell 7");
    EXPECT_FALSE(m.arrayCells[0]->activeSelf());
    EXPECT_TRUE(m.arrayCells[1]->activeSelf());
    m.arrayCells[6]->Get<Button>()->Click();
    EXPECT_EQ(m.clicked, "6");
}

TEST_F(SceneTest, UpdateRunsEachFrameWhileTheBehaviourIsShownAndEnabled) {
    ASSERT_EQ(BuildError(SceneText("")), "");
    ProbeManager& m = Instance<ProbeManager>();
    game.Frames(3);
    EXPECT_EQ(m.updates, 3);
    // Hiding the element and disabling the behaviour are tried one at a time, so each has to stop
    // Update by itself. The count goes 3, then 3 after two hidden frames, 3 after two disabled
    // ones, and 4 after the last frame.
    m.element()->SetActive(false);
    game.Frames(2);
    m.element()->SetActive(true);
    m.enabled = false;
    game.Frames(2);
    m.enabled = true;
    game.Frames(1);
    EXPECT_EQ(m.updates, 4);
}

// A canvas whose one child starts at line 2, column 1.
std::string Canvas(const std::string& child) {
    return "{\"roots\": [{\"name\": \"Canvas\", \"children\": [\n" + child + "\n]}]}";
}

// `inner` wrapped `depth` times in `open` ... `close`.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST_F(SceneTest, StartUpErrorsNameTheProblemAndWhereItIs) {
    // The root object and its array are two levels and each wrapper adds two more, so 31 wrappers
    // reach 64. The brace of the 32nd is the first value too deep: 11 characters of opening text
    // plus 31 * 27 puts it at column 849.
    const std::string deepChildren =
        "{\"roots\": [" + Nested(R"({"name": "a", "children": [)", R"({"name": "b"})", "]}", 100000) + "]}";
    // Depth counts inside a free "comment" value too. Three levels are open after the first 36
    // characters, so the 62nd bracket is level 65, at column 98.
    const std::string deepComment =
        R"({"roots": [{"name": "a", "comment": )" + Nested("[", "", "]", 1000000) + "}]}";
    // The position is line:column of the JSON value at fault, often the enclosing object: 2:1 is
    // the child's own brace, 2:38 the brace of the Text settings. For the overflowing number it is
    // the last character, column 30. In the nested repeat each count is below the limit, but their
    // product is 2.5 billion, more than a signed 32-bit int holds.
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{\"roots\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}", "Probe.json:3:3: syntax error"},
        {"{\"roots\": [\n  {\"name\": \"A\", \"size\": [1e400, 0]}\n]}",
         "Probe.json:2:30: number overflow parsing '1e400'"},
        {Canvas(R"({"name": "i", "position": [0, 0], "position": [1, 1]})"),
         "Probe.json:2:1: the field \"position\" is given twice"},
        {deepChildren, "Probe.json:1:849: values are nested more than 64 deep"},
        {deepComment, "Probe.json:1:98: values are nested more than 64 deep"},
        {Canvas(R"({"name": 5})"), "Probe.json:2:1: \"Canvas\": an element without a name"},
        {Canvas(R"({"name": "d", "positon": [0, 0]})"),
         "Probe.json:2:1: \"Canvas/d\": unknown field \"positon\""},
        {Canvas(R"({"name": "f", "color": [1, "x", 0]})"),
         "Probe.json:2:1: \"Canvas/f\": \"color\" must be [r, g, b, a] or \"#rrggbb[aa]\", got [1,\"x\",0]"},
        {Canvas(R"({"name": "s", "sortingOrder": 3000000000})"),
         "Probe.json:2:1: \"Canvas/s\": \"sortingOrder\" must be a whole number, got 3000000000"},
        {Canvas(R"({"name": "g", "components": {"Text": {"fontSize": "big"}}})"),
         "Probe.json:2:38: \"Canvas/g\": Text: \"fontSize\" must be a whole number, got \"big\""},
        {Canvas(R"({"name": "c", "components": {"Imag": {}}})"),
         "Probe.json:2:29: \"Canvas/c\": unknown component \"Imag\""},
        {Canvas(R"({"name": "e", "components": {"Image": {"sprite": "no_such_picture"}}})"),
         "Probe.json:2:39: \"Canvas/e\": Image: picture \"no_such_picture\" is missing"},
        {Canvas(R"({"name": "h", "repeat": {"count": "20", "template": {}}})"),
         "Probe.json:2:25: \"Canvas/h\": repeat: \"count\" must be a whole number, got \"20\""},
        {Canvas(R"({"name": "r", "repeat": {"count": 20000000, "template": {}}})"),
         "Probe.json:2:1: the scene would have more than 100000 elements"},
        {Canvas(R"({"name": "r", "repeat": {"count": 50000, "template":
                     {"repeat": {"count": 50000, "template": {}}}}})"),
         "Probe.json:2:1: the scene would have more than 100000 elements"},
        {Canvas(R"({"name": "b", "components": {"Button": {"onClick": "Nobody.OnClickedX"}}})"),
         "Probe.json:2:1: \"Canvas/b\" names the unknown handler \"Nobody.OnClickedX\""},
        {R"({"roots": [{"name": "Canvas", "components": {"ProbeManager": {}}}]})",
         "Probe.json:1:12: ProbeManager: no element named \"objTarget\""},
        {SceneText(R"(, {"name": "objTarget"})"), "2 elements are named \"objTarget\""},
    };
    for (const Case& c : cases) {
        const std::string error = BuildError(c.text);
        // A substring search, so a case may leave out the part of the message it does not care
        // about, as the last one leaves out the position.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

// Pictures are decoded as the scene is built, off the frame that first shows them, but a large one hidden at
// first waits until it is drawn, so a wall never shown holds no pixels; so do those of a hidden popup, unless
// it asks to be ready at once (a round's end).
TEST_F(SceneTest, AllButLargeHiddenPicturesAndThoseOfPopupsAtRestAreDecodedAsTheSceneIsBuilt) {
    SceneManager::Get().Activate(SceneManager::Get().Build("Probe", SceneText(R"(,
        {"name": "wall", "components": {"Image": {"sprite": "title_background"}}},
        {"name": "hidden", "active": false, "children": [
            {"name": "icon", "components": {"Image": {"sprite": "tick_mark"}}},
            {"name": "hiddenWall", "components": {"Image": {"sprite": "board_background"}}}]},
        {"name": "menuPopup", "active": false, "components": {"Popup": {}}, "children": [
            {"name": "icon", "components": {"Image": {"sprite": "icon_close"}}}]},
        {"name": "roundPopup", "active": false, "components": {"Popup": {"readAhead": true}}, "children": [
            {"name": "icon", "components": {"Image": {"sprite": "icon_home"}}}]})"),
                                                           "Probe.json"));
    // The canvas holds objTarget, arrayCells, then these four.
    const Element& root = *Instance<ProbeManager>().element();
    ASSERT_EQ(root.childCount(), 6u);
    const auto picture = [](const Element& e) { return e.image()->sprite; };
    // By index, child 2 is wall, 3 is hidden, 4 is menuPopup and 5 is roundPopup; a child added to
    // SceneText would shift them all.
    const Element& hiddenWall = *root.child(3)->child(1);
    ASSERT_EQ(hiddenWall.name(), "hiddenWall");
    EXPECT_TRUE(picture(*root.child(2))->holdsPixels());
    EXPECT_TRUE(picture(*root.child(3)->child(0))->holdsPixels());
    EXPECT_FALSE(picture(hiddenWall)->holdsPixels());
    EXPECT_EQ(picture(hiddenWall)->width(), 720);  // its size is known, for the layout
    // This icon and the one in roundPopup differ only in the popup's readAhead, which is what
    // decides whether the pixels are there.
    EXPECT_FALSE(picture(*root.child(4)->child(0))->holdsPixels());
    EXPECT_TRUE(picture(*root.child(5)->child(0))->holdsPixels());
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::Get().LoadScene("MainScene");
    auto load = SceneManager::Get().LoadSceneAsync("Title");
    load->allowSceneActivation = false;
    // Thirty frames give the load ample time to finish its preparation, so what holds it at 0.9 is
    // the flag alone. The old scene stays active meanwhile.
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
    // Guards against passing for nothing, as the loop would if the directory held no scene files.
    EXPECT_GE(scenes, 3);
}

}  // namespace
}  // namespace qv
