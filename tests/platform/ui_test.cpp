/*
 * Drives the interface components through their public calls and checks the state they leave:
 * clicks, toggles, text editing, canvas scaling, image size, text versions and the settings a
 * component writes as JSON. The pointer and keyboard tests share one path: the canvas is laid out,
 * raw input is queued in an EventSystem, and Dispatch carries it to the elements under that
 * canvas. Layout has to come first, because a press is matched against boxes that layout has
 * placed. The other tests call components directly, or build a scene from JSON, and need no frame.
 * Tables of cases put the failing case into the message.
 */
#include "platform/ui.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

using test::Box;
using test::Down;
using test::Move;
using test::Up;

// GoogleTest builds a new fixture for each test, so neither elements nor keyboard focus carry over
// from one test to the next. The canvas has no scaler here, and the tests give boxes and presses
// in the same coordinates.
class UiTest : public ::testing::Test {
  protected:
    // One frame on a 720 x 1280 screen: layout, then this frame's input.
    void Frame(const std::vector<RawPointer>& input = {}) {
        LayoutRoot(canvas, {720, 1280});
        for (const RawPointer& raw : input)
            events.Queue(raw);
        // Dispatch also takes whatever a test queued itself before calling Frame, such as text,
        // backspace or return, which is why Frame is often called with no pointer input.
        events.Dispatch({&canvas});
    }
    // Press and release arrive in the same frame. A test that looks at the state while the pointer
    // is held calls Frame once for each step instead.
    void Tap(float x, float y) { Frame({Down(x, y), Up(x, y)}); }

    // Declared before events and so destroyed after it: the event system can point at a focused
    // field that lives under this canvas.
    Element canvas{"Canvas"};
    EventSystem events;
};

TEST_F(UiTest, AButtonShrinksWhileHeldOnItAndClicksOnRelease) {
    Element& e = Box(canvas, "ok", {100, 100, 200, 100});
    // A starting scale other than 1 shows that pressedScale multiplies the element's own scale: 2
    // * 0.5 gives 1 while held, and the release must bring back 2, not 1.
    e.localScale = {2, 2};
    Button& button = e.Add<Button>();
    button.pressedScale = 0.5f;
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    Frame({Down(110, 110)});
    EXPECT_EQ(e.localScale, (Vec2{1, 1}));
    // Sliding off the button restores its scale but does not end the press: moving back shrinks it
    // again, and the release over it still counts as one click.
    Frame({Move(700, 110)});
    EXPECT_EQ(e.localScale, (Vec2{2, 2}));
    Frame({Move(110, 110)});
    EXPECT_EQ(e.localScale, (Vec2{1, 1}));
    Frame({Up(110, 110)});
    EXPECT_EQ(e.localScale, (Vec2{2, 2}));
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable neither shrinks nor clicks.
    button.interactable = false;
    Frame({Down(110, 110)});
    EXPECT_EQ(e.localScale, (Vec2{2, 2}));
    Frame({Up(110, 110)});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonClicksOnlyWhileInteractableAndShown) {
    // Either condition alone is enough to stop the click. The last case hides the parent and not
    // the button itself, so the whole chain of ancestors has to count as shown.
    struct {
        bool interactable, parentActive;
        int clicks;
    } const cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        Element& parent = canvas.AddChild("panel");
        Button& button = parent.AddChild("button").Add<Button>();
        int clicks = 0;
        button.onClick = [&] { ++clicks; };
        button.interactable = c.interactable;
        parent.SetActive(c.parentActive);
        // Called directly, without a pointer, so Click itself has to check both conditions.
        button.Click();
        EXPECT_EQ(clicks, c.clicks) << c.interactable << c.parentActive;
        // The handler refers to clicks, a local of this pass through the loop, so the panel leaves
        // the canvas before the next case begins.
        parent.Detach();
    }
}

TEST_F(UiTest, AToggleFlipsOnClickAndShowsItsCheckmark) {
    Element& e = Box(canvas, "sound", {100, 100, 100, 100});
    // Boxes are relative to their parents: the background covers 100 to 200 on the screen and the
    // checkmark 120 to 180. A tap at 150 therefore lands on the checkmark, and one at 110 on the
    // background beside it.
    Element& mark = Box(Box(e, "Background", {0, 0, 100, 100}), "Checkmark", {20, 20, 60, 60});
    Toggle& toggle = e.Add<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged = [&](bool on) { heard.push_back(on); };

    Tap(150, 150);  // on the checkmark, whose toggle is two levels up
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(mark.activeSelf());
    Tap(110, 110);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.activeSelf());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // The checkmark must follow this call too, though the handler stays silent: heard keeps its
    // two entries to the end of the test.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.activeSelf());
    toggle.SetIsOn(true);  // no change, no news
    toggle.interactable = false;
    Tap(110, 110);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(heard.size(), 2u);
}

// The limit counts characters, not bytes: five characters of the first case take six bytes. It
// holds for the whole text, so in the second case two characters are in place and just one of the
// next three fits. A limit of 0 means none. In the last case the bad bytes are dropped and their
// valid neighbours kept. Its literals are split because a hex escape would otherwise swallow a
// following b, c or d as another digit.
TEST(InputFieldTest, TypedTextKeepsTheLimitInCharactersAndOnlyPrintableText) {
    struct {
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    } const cases[] = {
        {5, {"h\u00e9llo w\u00f6rld"}, "h\u00e9llo"},
        {3, {"\u65e5\u672c", "\u8a9e\u30c6\u30ad"}, "\u65e5\u672c\u8a9e"},
        {2, {"\U0001F44D\U0001F44D\U0001F44D"}, "\U0001F44D\U0001F44D"},
        {0, {"no limit at all"}, "no limit at all"},
        // Control characters, stray bytes, an overlong '/', a surrogate and a cut-off character.
        {0,
         {"a\x01"
          "b\n\t\x7f",
          "\xff"
          "c\xc0\xaf",
          "\xed\xa0\x80"
          "d",
          "\xe6\x97"},
         "abcd"},
    };
    for (const auto& c : cases) {
        InputField field;
        field.characterLimit = c.limit;
        for (const std::string& t : c.typed)
            field.TypeText(t);
        EXPECT_EQ(field.text(), c.expected) << c.expected;
    }
}

TEST(InputFieldTest, ShowsItsTextOrThePlaceholderAndBackspacesWholeCharacters) {
    Element e("Name");
    Text& shown = e.AddChild("Text").Add<Text>();
    Element& placeholder = e.AddChild("Placeholder");
    InputField& field = e.Add<InputField>();
    int ended = 0;
    field.onEndEdit = [&](const std::string&) { ++ended; };
    field.characterLimit = 4;

    // Setting text from code obeys the limit as typing does: seven characters come in and the
    // first four stay.
    field.SetTextWithoutNotify("\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8");
    EXPECT_EQ(shown.text(), "\u65e5\u672c\u8a9e\u30c6");
    EXPECT_FALSE(placeholder.activeSelf());
    field.Backspace();
    EXPECT_EQ(shown.text(), "\u65e5\u672c\u8a9e");
    // Three characters are left, so the fourth backspace meets an empty text and must do nothing.
    for (int i = 0; i < 4; ++i)
        field.Backspace();
    EXPECT_EQ(shown.text(), "");
    EXPECT_TRUE(placeholder.activeSelf());
    field.EndEdit();  // not being edited: nothing ends
    EXPECT_EQ(ended, 0);
}

TEST_F(UiTest, AnInputFieldEditsFromItsTapUntilReturnOrAPressElsewhere) {
    Element& e = Box(canvas, "Name", {100, 100, 400, 80});
    InputField& field = e.Add<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& text) { ended.push_back(text); };

    // Text queued while no field has the focus is dropped at the dispatch. It is not kept for the
    // field that is tapped next.
    events.QueueText("lost");  // nothing is being edited
    Frame();
    EXPECT_EQ(field.text(), "");

    Tap(150, 120);
    EXPECT_EQ(events.focused(), &field);
    EXPECT_TRUE(field.focused());
    // The queue keeps its order across kinds of input: "ab" loses its b, gains c, and return ends
    // the edit with "ac". The "d" behind the return finds no field and is lost, all within one
    // frame.
    events.QueueText("ab");
    events.QueueBackspace();
    events.QueueText("c");
    events.QueueReturn();
    events.QueueText("d");
    Frame();
    EXPECT_EQ(field.text(), "ac");
    EXPECT_EQ(ended, (std::vector<std::string>{"ac"}));
    EXPECT_EQ(events.focused(), nullptr);

    Tap(150, 120);
    // The press alone ends the edit, before its release. The text is still "ac", and the handler
    // is called again even though nothing was changed.
    Frame({Down(600, 600)});  // a press anywhere else
    EXPECT_EQ(ended.size(), 2u);
    // Releases the pointer so that the next tap starts from a clean press.
    Frame({Up(600, 600)});

    Tap(150, 120);
    Tap(150, 120);  // tapping the field being edited keeps editing
    EXPECT_EQ(ended.size(), 2u);
    e.SetActive(false);  // a hidden field ends its edit
    Frame();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_FALSE(field.focused());
}

// What the input method composes shows after the text and joins it only when committed; the limit, in
// characters, holds for what shows as for what is committed.
TEST(InputFieldTest, AnInputMethodsCompositionShowsUntilCommitted) {
    Element e("Name");
    Text& shown = e.AddChild("Text").Add<Text>();
    Element& placeholder = e.AddChild("Placeholder");
    InputField& field = e.Add<InputField>();
    field.characterLimit = 3;
    // Focus is given directly, without an event system, so this test covers the field's own
    // handling of a composition.
    field.Focus();

    field.SetComposition("\u3131");  // the first jamo of a syllable
    EXPECT_EQ(shown.text(), "\u3131");
    EXPECT_EQ(shown.underlineFrom, 0u);
    EXPECT_EQ(field.text(), "");
    // The placeholder goes by what is shown, not by what is committed: text() is still empty here.
    EXPECT_FALSE(placeholder.activeSelf());
    field.Backspace();  // the input method's own key while it composes
    field.SetComposition("\uAC00");
    EXPECT_EQ(shown.text(), "\uAC00");
    // Committing puts the typed text in place of the composition. Were the composition kept, the
    // syllable would show twice.
    field.TypeText("\uAC00");
    EXPECT_EQ(field.text(), "\uAC00");
    EXPECT_EQ(field.composition(), "");
    EXPECT_EQ(shown.underlineFrom, std::string::npos);
    // One of the three characters is committed, so two of the composed ones show and the third is
    // cut.
    field.SetComposition("\uB098\uB2E4\uB77C");  // only two more fit
    EXPECT_EQ(shown.text(), "\uAC00\uB098\uB2E4");
    // underlineFrom is a byte offset into the shown text, unlike the limit, which counts
    // characters. npos stands for no underline.
    EXPECT_EQ(shown.underlineFrom, 3u);  // after the one syllable committed, three bytes
    field.SetComposition("");
    EXPECT_EQ(shown.text(), "\uAC00");
    field.TypeText("\uB098\uB2E4\uB77C");
    EXPECT_EQ(field.text(), "\uAC00\uB098\uB2E4");
    field.Backspace();  // one syllable, three bytes
    EXPECT_EQ(field.text(), "\uAC00\uB098");

    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& text) { ended.push_back(text); };
    // Two of the three characters are in use, so this one fits and shows. Its absence afterwards
    // is due to EndEdit and not to the limit.
    field.SetComposition("\u3134");
    field.EndEdit();  // what was left uncommitted goes with the edit
    EXPECT_EQ(ended, (std::vector<std::string>{"\uAC00\uB098"}));
    EXPECT_EQ(shown.text(), "\uAC00\uB098");
}

TEST(InputFieldTest, TheCaretBlinksOnlyWhileEditing) {
    Element e("Name");
    Text& shown = e.AddChild("Text").Add<Text>();
    InputField& field = e.Add<InputField>();
    // The blink counts from this moment, not from zero on the clock, so the caret is visible at
    // once when an edit begins.
    field.Focus(10);
    struct {
        double now;
        bool caret;
        double nextBlink;
    } const cases[] = {
        {10.0, true, 0.5}, {10.2, true, 0.3}, {10.5, false, 0.5}, {10.9, false, 0.1}, {11.0, true, 0.5},
    };
    // The caret changes every half second after the focus: at 10.9 it is in the second half
    // second, so hidden, with 0.1 left. The comparison has a tolerance because differences such as
    // 10.9 - 10 are not exact in binary.
    for (const auto& c : cases) {
        EXPECT_NEAR(field.BlinkCaret(c.now), c.nextBlink, 1e-9) << c.now;
        EXPECT_EQ(shown.caret, c.caret) << c.now;
    }
    field.EndEdit();
    EXPECT_FALSE(shown.caret);
    // At 12.0, four half seconds after the focus, a running blink would show the caret, so this
    // proves that EndEdit stopped it.
    field.BlinkCaret(12.0);
    EXPECT_FALSE(shown.caret);
}

// Return, tab and a press elsewhere each end the edit once, with the committed text only.
TEST_F(UiTest, ReturnTabOrAPressElsewhereEndTheEditOnce) {
    Element& e = Box(canvas, "Name", {100, 100, 400, 80});
    InputField& field = e.Add<InputField>();
    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& text) { ended.push_back(text); };
    struct {
        const char* how;
        std::function<void()> leave;
    } const ways[] = {
        {"return", [&] { events.QueueReturn(); }},
        {"tab", [&] { events.QueueTab(); }},
        {"press elsewhere",
         [&] {
             Frame({Down(600, 600), Up(600, 600)});
         }},
    };
    // Each way starts from an empty text with one committed syllable and one still composing, so a
    // handler that received the composition as well would fail the comparison.
    for (const auto& way : ways) {
        ended.clear();
        field.SetTextWithoutNotify("");
        Tap(150, 120);
        events.QueueText("\uD55C");
        events.QueueComposition("\u3131");
        Frame();
        way.leave();
        Frame();
        EXPECT_EQ(ended, (std::vector<std::string>{"\uD55C"})) << way.how;
        EXPECT_EQ(events.focused(), nullptr) << way.how;
        // With no field being edited there is no blink to wait for, and the answer is this fixed
        // long wait.
        EXPECT_EQ(events.SecondsToCaretBlink(), 86400) << way.how;
    }
}

TEST(CanvasScalerTest, ScaleFactorMatchesWidthHeightOrBetween) {
    struct {
        Vec2 screen;
        float match, expected;
    } const cases[] = {
        {{1080, 2340}, 0, 1.5f},
        {{1080, 1920}, 1, 1.5f},
        {{1080, 2340}, 1, 2340.0f / 1280},
        {{1080, 2340}, 0.5f, std::sqrt(1.5f * 2340.0f / 1280)},
        {{1440, 640}, 0.5f, 1},  // twice as wide, half as high
        {{720, 1280}, 0.3f, 1},
        {{0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
}

// Expanding takes the smaller of the two ratios. For 1536 x 2048 they are 2.13 and 1.6, and 1.6 is
// the one at which the whole reference still fits.
TEST(CanvasScalerTest, ExpandingKeepsTheWholeReferenceOnScreen) {
    struct {
        Vec2 screen;
        float expected;
    } const cases[] = {
        {{1080, 2340}, 1.5f},            // tall: by the width
        {{1536, 2048}, 2048.0f / 1280},  // squarer: by the height
        {{1280, 720}, 720.0f / 1280},    // landscape: by the height
        {{720, 1280}, 1},
    };
    for (const auto& c : cases) {
        CanvasScaler scaler;
        scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
        scaler.matchWidthOrHeight = 0.5f;  // not used when expanding
        EXPECT_FLOAT_EQ(scaler.ScaleFactor(c.screen), c.expected) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(ImageTest, NativeSizeIsThePicturesPixels) {
    Element e("picture");
    // Stretched over the parent on purpose: in that state sizeDelta is an addition to the parent's
    // size, so the anchors have to be brought together for 30 x 20 to be the real size.
    e.rect.anchorMin = {0, 0};
    e.rect.anchorMax = {1, 1};
    Image& image = e.Add<Image>();
    image.SetNativeSize();  // no picture: nothing to size to
    EXPECT_EQ(e.rect.sizeDelta, (Vec2{100, 100}));
    image.SetSprite(std::make_shared<Sprite>(
        "p", SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888)));
    image.SetNativeSize();
    EXPECT_EQ(e.rect.sizeDelta, (Vec2{30, 20}));
    EXPECT_EQ(e.rect.anchorMax, e.rect.anchorMin);  // a stretched element would add its parent's size
}

// A version is there to be compared with an earlier one. The test asks for a difference and not
// for a particular number or step.
TEST(TextTest, TheVersionChangesOnlyWithTheText) {
    Text text;
    text.SetText("a");
    const unsigned first = text.version();
    text.SetText("a");
    EXPECT_EQ(text.version(), first);
    text.SetText("b");
    EXPECT_NE(text.version(), first);
}

// What a dump writes is what a scene file says: every setting read back under its scene-file key.
TEST(UiJsonTest, ComponentsWriteTheirSettingsUnderTheSceneFilesKeys) {
    // The fractions here, such as 0.25, 0.75 and 6.5, are exact in binary, so they come back equal
    // even after being held in a float. A value like 0.1 could fail the comparison below without
    // any setting being lost.
    const nlohmann::json elements = nlohmann::json::parse(R"([
        {"name": "Canvas", "components": {"CanvasScaler": {"referenceResolution": [1080, 1920], "match": 0.5}}},
        {"name": "Overlay", "components": {"CanvasScaler": {"screenMatchMode": "expand"}}},
        {"name": "Gauge", "components": {
            "Image": {"imageType": "filled", "fillMethod": "radial", "fillOrigin": 2, "fillClockwise": false,
                      "fillAmount": 0.25, "border": 8, "preserveAspect": true, "raycastTarget": false},
            "Button": {"onClick": "UIManager.ShowTutorial:2", "interactable": false, "pressedScale": 0.75}}},
        {"name": "Label", "components": {"Text": {"text": "Hello", "fontSize": 40, "bold": true, "align": "UpperLeft",
            "wrap": false, "lineSpacing": 1.5, "raycastTarget": true, "lang": "ja"}}},
        {"name": "Sound", "components": {"Toggle": {"onValueChanged": "Options.Sound", "isOn": true,
            "interactable": false}}},
        {"name": "Name", "components": {"InputField": {"onEndEdit": "Profile.ChangeUserId", "characterLimit": 8,
            "text": "Player"}}},
        {"name": "List", "components": {"ScrollView": {"horizontal": true, "vertical": false}}},
        {"name": "Background", "components": {"Image": {"envelope": true}, "SafeArea": {}}},
        {"name": "Board", "components": {"Camera": {"orthographicSize": 6.5, "background": [0.5, 0.25, 0, 1],
            "main": true}}}
    ])");
    std::unique_ptr<Scene> scene =
        SceneManager::Get().Build("ui", nlohmann::json{{"roots", elements}}.dump(), "ui.json");
    for (const nlohmann::json& desc : elements) {
        const Element* e = scene->root().Find(desc["name"].get<std::string>());
        ASSERT_NE(e, nullptr);
        for (const auto& [type, settings] : desc["components"].items()) {
            const Component* component = nullptr;
            for (const auto& c : e->components())
                if (c->TypeName() == type) component = c.get();
            ASSERT_NE(component, nullptr) << type;
            nlohmann::json dumped = nlohmann::json::object();
            component->WriteJson(dumped);
            // Goes through the keys of the description, so a dump may hold further keys without
            // failing. A key missing from the dump reads as null and fails as a mismatch.
            for (const auto& [key, value] : settings.items())
                EXPECT_EQ(dumped[key], value) << type << "." << key;
        }
    }
}

}  // namespace
}  // namespace qv
