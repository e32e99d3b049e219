// One list of a behaviour's fields serves binding, handlers and the script's state; the Popup component.

#include "platform/fields.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// A manager with one field of each kind that a list can hold, so that a single scene exercises
// binding, the click handler and the written state.
class ListedManager : public Behaviour, public SingleInstance<ListedManager> {
  public:
    std::string_view TypeName() const override { return "ListedManager"; }
    bool IsManager() const override { return true; }
    // The single list behind all three uses. Ref, Children and Numbered fields are found in the
    // scene and written to the state, Bound is found but not written, and Value is written without
    // belonging to an element.
    void ListFields(Fields& f) override {
        f.Ref(QV_FIELD(objPanel));
        f.Ref(QV_FIELD(textTitle));
        f.Ref(QV_FIELD(objPopupAsk));
        f.Children(QV_FIELD(objMarks), 2);
        // Prefix, number and suffix form the element's name, counting from 1: textItem1Count goes
        // to index 0 and textItem2Count to index 1.
        f.Numbered(QV_FIELD(textCounts), "textItem", "Count", 2);
        f.Bound(QV_FIELD(objHidden));
        f.Value(QV_FIELD(count));
        f.Handler(QV_OPERATION(ListedManager, Raise));
    }
    void Raise() { ++count; }

    Element* objPanel = nullptr;
    Text* textTitle = nullptr;
    Popup* objPopupAsk = nullptr;
    std::vector<Element*> objMarks;
    std::vector<Text*> textCounts;
    Element* objHidden = nullptr;
    int count = 0;
};
// Lets the scene text below name the component as "ListedManager".
QV_REGISTER_BEHAVIOUR(ListedManager);

// Element names must match the field names listed above, and objMarks needs its two children. The
// button reaches Raise through the handler's name alone.
constexpr const char* kScene = R"({"roots": [{"name": "Canvas", "components": {"ListedManager": {}},
    "children": [
        {"name": "objPanel", "components": {"Button": {"onClick": "ListedManager.Raise"}}},
        {"name": "textTitle", "components": {"Text": {"text": "Hello"}}},
        {"name": "objPopupAsk", "active": false, "components": {"Popup": {}, "Animator": {}}},
        {"name": "objMarks", "children": [{"name": "a"}, {"name": "b"}]},
        {"name": "textItem1Count", "components": {"Text": {"text": "3"}}},
        {"name": "textItem2Count", "components": {"Text": {"text": "4"}}},
        {"name": "objHidden"}]}]})";

class FieldsTest : public ::testing::Test {
  protected:
    // A listed element that is missing comes out of here as a SceneError.
    void Load(const std::string& text) {
        SceneManager::Get().Activate(SceneManager::Get().Build("Listed", text, "Listed.json"));
    }
    test::HeadlessGame game;
};

TEST_F(FieldsTest, TheListBindsRegistersAndWritesTheSameNames) {
    Load(kScene);
    ListedManager& m = Instance<ListedManager>();
    ASSERT_NE(m.objHidden, nullptr);
    EXPECT_EQ(m.textCounts[1]->text(), "4");

    // Goes the whole way from the scene's onClick text through the listed handler to Raise, which
    // adds one to count.
    m.objPanel->Get<Button>()->Click();
    EXPECT_EQ(m.count, 1);

    nlohmann::json state;
    // The form depends on the field's type: a text gives its string, an element an object with its
    // path, a popup its active flag and a list an array.
    m.WriteState(state);
    EXPECT_EQ(state["textTitle"], "Hello");
    EXPECT_EQ(state["objPanel"]["path"], "Canvas/objPanel");
    EXPECT_EQ(state["objPopupAsk"]["active"], false);
    EXPECT_EQ(state["objMarks"].size(), 2u);
    EXPECT_EQ(state["textCounts"], nlohmann::json({"3", "4"}));
    EXPECT_EQ(state["count"], 1);
    EXPECT_FALSE(state.contains("objHidden"));
}

TEST_F(FieldsTest, AMissingElementOfTheListStopsTheScene) {
    std::string text = kScene;
    // Both names are 14 characters long, so the rest of the scene stays as it was. The list still
    // asks for number 2, which no longer exists.
    text.replace(text.find("textItem2Count"), 14, "textItem9Count");
    try {
        Load(text);
        FAIL() << "the scene started without textItem2Count";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("textItem2Count"), std::string::npos) << e.what();
    }
}

TEST_F(FieldsTest, APopupShowsWithItsOpeningStateAndHidesAtOnce) {
    Load(kScene);
    Popup& popup = *Instance<ListedManager>().objPopupAsk;
    popup.Show();
    EXPECT_TRUE(popup.IsActive());
    // No frame has run since Show, so the opening state must have been started by Show itself.
    EXPECT_EQ(popup.element()->Get<Animator>()->currentState(), Popup::kOpeningState);
    popup.Hide();
    EXPECT_FALSE(popup.IsActive());
}

TEST(BackKeyOrderTest, ClosesTheFirstOpenRowOnly) {
    std::vector<bool> open = {false, true, true};
    std::vector<BackKeyRow> order;
    // Each row pairs a question with a closing action. The index is captured by value because the
    // rows are used after the loop, while open is shared by reference so that closing a row shows
    // in it.
    for (size_t i = 0; i < open.size(); ++i)
        order.push_back({[&open, i] { return open[i]; }, [&open, i] { open[i] = false; }});
    EXPECT_TRUE(CloseFirstOpen(order));
    EXPECT_EQ(open, (std::vector<bool>{false, false, true}));
    // Row 1 is closed by now, so this call gets to row 2, and the third finds nothing open and
    // returns false.
    EXPECT_TRUE(CloseFirstOpen(order));
    EXPECT_FALSE(CloseFirstOpen(order));
}

}  // namespace
}  // namespace qv
