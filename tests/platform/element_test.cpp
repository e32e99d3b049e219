#include "platform/element.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/ui.h"

namespace qv {
namespace {

// The components the frame looks for are the ones Get finds: the first of each kind, whatever came before.
TEST(ElementTest, TheFirstComponentOfEachKindIsKeptAtHand) {
    Element e("e");
    EXPECT_EQ(e.image(), nullptr);
    EXPECT_EQ(e.text(), nullptr);
    EXPECT_EQ(e.animator(), nullptr);
    EXPECT_TRUE(e.pointerHandlers().empty());

    Button& button = e.Add<Button>();
    Image& image = e.Add<Image>();
    Text& text = e.Add<Text>();
    ScrollView& scroll = e.Add<ScrollView>();
    Animator& animator = e.Add<Animator>();
    e.Add<Image>();
    e.Add<Text>();

    EXPECT_EQ(e.image(), &image);
    EXPECT_EQ(e.text(), &text);
    EXPECT_EQ(e.scrollView(), &scroll);
    EXPECT_EQ(e.animator(), &animator);
    EXPECT_EQ(e.image(), e.Get<Image>());
    EXPECT_EQ(e.text(), e.Get<Text>());
    ASSERT_EQ(e.pointerHandlers().size(), 2u);  // in the order they were added
    EXPECT_EQ(e.pointerHandlers()[0], &button);
    EXPECT_EQ(e.pointerHandlers()[1], &scroll);
    EXPECT_FALSE(e.isSpaceRoot());
}

// The parent's list of its children's flags, and each child's place in the list, follow every change of a
// child and of the order.
TEST(ElementTest, AParentKnowsWhichChildrenAreActive) {
    Element parent("parent");
    for (const char* name : {"a", "b", "c", "d"})
        parent.AddChild(name);
    auto flagsMatch = [&] {
        for (size_t i = 0; i < parent.childCount(); ++i)
            if (parent.childActiveSelf(i) != parent.child(i)->activeSelf() ||
                parent.child(i)->SiblingIndex() != i)
                return false;
        return true;
    };
    Element& b = *parent.Find("b");
    b.SetActive(false);
    EXPECT_TRUE(flagsMatch());
    b.SetSiblingIndex(3);
    EXPECT_FALSE(parent.childActiveSelf(3));
    EXPECT_TRUE(flagsMatch());
    parent.Find("a")->SetActive(false);
    std::unique_ptr<Element> c = parent.Find("c")->Detach();
    EXPECT_TRUE(flagsMatch());
    c->SetActive(false);
    Element& added = parent.AddChild(std::move(c));
    EXPECT_TRUE(flagsMatch());
    added.SetParent(parent.Find("d"), false);
    EXPECT_TRUE(flagsMatch());
    EXPECT_FALSE(parent.Find("d")->childActiveSelf(0));
    EXPECT_EQ(parent.childCount(), 3u);
}

TEST(ElementTest, ACameraOrAScalerMakesASpaceOfItsOwn) {
    Element camera("camera"), canvas("canvas");
    Camera& cam = camera.Add<Camera>();
    CanvasScaler& scaler = canvas.Add<CanvasScaler>();
    EXPECT_EQ(camera.camera(), &cam);
    EXPECT_EQ(canvas.canvasScaler(), &scaler);
    EXPECT_TRUE(camera.isSpaceRoot());
    EXPECT_TRUE(canvas.isSpaceRoot());
}

}  // namespace
}  // namespace qv
