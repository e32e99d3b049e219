// The editor's grid: toggling cells, the count and its colour, the layers, clearing, and where the cells
// stand against the board.

#include <gtest/gtest.h>

#include "core/rules/board_rules.h"
#include "core/rules/cover_graph.h"
#include "platform/ui.h"
#include "support/editor_scene.h"

namespace qv::test {
namespace {

// White and dark grey are a cell that is on and one that is off; green and red are the count's
// colours. They are compared exactly, so a change of shade in the editor must be made here too.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDarkGrey{0.3f, 0.3f, 0.3f, 1};
constexpr Color kGreen{0, 0.6f, 0, 1};
constexpr Color kRed{0.6f, 0, 0, 1};

// Opens without a stage file, so each test starts on layer 1 with an empty grid.
class ToolGridTest : public EditorSceneTest {
  protected:
    void SetUp() override { Open(); }
    Color CountColour() { return tool().inputTileNum->textElement->color; }
};

TEST_F(ToolGridTest, ACellTappedTwiceIsAsItWas) {
    // Layers are numbered from 1 in calls such as TapCell but from 0 in the arrays, so layer 3 is
    // index 2.
    ToolTile& tile = *tool().arrayTilesLayer[2][40];
    Element& marker = *tool().arrayTilePreviewLayer[2][40];
    ASSERT_FALSE(tile.isEnable);

    TapCell(3, 40);
    EXPECT_TRUE(tool().arrayTilesMapLayer[2][40]);
    EXPECT_TRUE(tile.isEnable);
    EXPECT_EQ(tile.imageToolTile->element()->color, kWhite);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(tool().totalTileCount, 1);
    EXPECT_EQ(tool().inputTileNum->text(), "1");

    // The second tap must undo everything the first changed: the map, the tile and its colour, the
    // preview marker and the count.
    TapCell(3, 40);
    EXPECT_FALSE(tool().arrayTilesMapLayer[2][40]);
    EXPECT_FALSE(tile.isEnable);
    EXPECT_EQ(tile.imageToolTile->element()->color, kDarkGrey);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_EQ(tool().totalTileCount, 0);
    EXPECT_EQ(tool().inputTileNum->text(), "0");
}

TEST_F(ToolGridTest, TheCountIsGreenInThreesAndRedOtherwise) {
    EXPECT_EQ(tool().inputTileNum->text(), "0");
    // An empty grid is green, as 0 is a multiple of three.
    EXPECT_EQ(CountColour(), kGreen);
    for (int cell : {0, 1, 2})
        TapCell(1, cell);
    EXPECT_EQ(tool().inputTileNum->text(), "3");
    EXPECT_EQ(CountColour(), kGreen);
    // The fourth tile is on another layer: the count runs over the whole grid, and 4 leaves a
    // remainder of 1.
    TapCell(2, 0);
    EXPECT_EQ(tool().inputTileNum->text(), "4");
    EXPECT_EQ(CountColour(), kRed);
}

TEST_F(ToolGridTest, TheLayerStopsAtBothEndsAndOnlyItsFrameIsShown) {
    tool().OnClickedLayerDownButton();
    EXPECT_EQ(tool().currentLayerNum, 1);
    // Twenty steps up from layer 1 would reach 21, so the stop at 14 is really met.
    for (int n = 0; n < 20; ++n)
        tool().OnClickedLayerUpButton();
    EXPECT_EQ(tool().currentLayerNum, 14);
    EXPECT_EQ(tool().inputLayerNum->text(), "14");
    for (int layer = 1; layer <= 14; ++layer) {
        const Vec2 at = tool().objTilesLayerFrame[layer - 1]->rect.anchoredPosition;
        // The frame shown stands at the place for its layer's parity, and the other thirteen are
        // moved away rather than switched off. Layer 14 is even; after one step down, layer 13
        // takes the odd place.
        EXPECT_EQ(at, layer == 14 ? ToolManager::kEvenLayerPlace : ToolManager::kFrameAway) << layer;
    }
    tool().OnClickedLayerDownButton();
    EXPECT_EQ(tool().objTilesLayerFrame[12]->rect.anchoredPosition, ToolManager::kOddLayerPlace);
}

TEST_F(ToolGridTest, ClearingALayerTakesItsTilesAlone) {
    for (int cell = 0; cell < 7; ++cell)
        TapCell(5, cell * 10);
    TapCell(1, 4);
    TapCell(6, 4);
    tool().OnClickedLayerUpButton();
    tool().OnClickedLayerUpButton();
    // Seven tiles on layer 5 and one each on layers 1 and 6 make 9.
    ASSERT_EQ(tool().totalTileCount, 9);

    // Layer 3 is being edited while layer 5 is cleared, so the call must work from its argument
    // and leave the current layer alone. The count drops by 7, to 2.
    tool().ClearTileLayer(5);
    EXPECT_EQ(tool().totalTileCount, 2);
    EXPECT_EQ(tool().inputTileNum->text(), "2");
    EXPECT_EQ(tool().currentLayerNum, 3);
    for (int cell = 0; cell < 90; ++cell) {
        EXPECT_FALSE(tool().arrayTilesMapLayer[4][cell]);
        EXPECT_FALSE(tool().arrayTilePreviewLayer[4][cell]->activeSelf());
    }
    // The same cell on two other layers keeps its tile.
    EXPECT_TRUE(tool().arrayTilesMapLayer[0][4]);
    EXPECT_TRUE(tool().arrayTilesMapLayer[5][4]);

    // An empty layer, or none at all, changes nothing.
    tool().ClearTileLayer(5);
    tool().ClearTileLayer(15);
    EXPECT_EQ(tool().totalTileCount, 2);
    tool().OnClickedClearAllButton();
    EXPECT_EQ(tool().totalTileCount, 0);
}

TEST_F(ToolGridTest, ATileMayStandOnTheTopLayerOverNothing) {
    // No tile is needed on the layers beneath: the editor accepts one on layer 14 with the other
    // thirteen empty.
    TapCell(14, 0);
    EXPECT_TRUE(tool().arrayTilesMapLayer[13][0]);
    EXPECT_EQ(tool().totalTileCount, 1);
    // A layer that is not there changes nothing but the count field.
    tool().OnClickedToolTile(15, 0);
    tool().OnClickedToolTile(0, 0);
    EXPECT_EQ(tool().totalTileCount, 1);
    // A layer out of range gives layer 1's map, so a caller that edits through the result must
    // check the layer first. Comparing addresses shows that it is the map itself and not a copy.
    EXPECT_EQ(&tool().GetArrayMap(0, 15), &tool().arrayTilesMapLayer[0]);
    EXPECT_EQ(&tool().GetArrayMap(0, 14), &tool().arrayTilesMapLayer[13]);
}

TEST_F(ToolGridTest, TheLayerUnderTheEditedOneShowsWhereItsTilesStand) {
    TapCell(1, 10);
    TapCell(1, 20);
    EXPECT_FALSE(tool().objTilesBelow->activeSelf());  // nothing lies under layer 1
    tool().OnClickedLayerUpButton();
    ASSERT_TRUE(tool().objTilesBelow->activeSelf());
    // The marks stand where the layer beneath stands, not the edited one: while layer 2 is edited
    // they take the odd place, and for layer 3 the even one.
    EXPECT_EQ(tool().objTilesBelow->rect.anchoredPosition, ToolManager::kOddLayerPlace);
    for (int cell = 0; cell < 90; ++cell)
        EXPECT_EQ(tool().arrayTilesBelow[cell]->activeSelf(), cell == 10 || cell == 20) << cell;
    // Edits of the layer shown leave the marks alone; clearing the layer under it takes them away.
    TapCell(2, 10);
    EXPECT_FALSE(tool().arrayTilesBelow[11]->activeSelf());
    tool().OnClickedClearAllButton();
    EXPECT_FALSE(tool().arrayTilesBelow[10]->activeSelf());
    tool().OnClickedLayerUpButton();
    EXPECT_EQ(tool().objTilesBelow->rect.anchoredPosition, ToolManager::kEvenLayerPlace);
}

// The designer sees a layer where the board will put it: every cell, on every layer, stands where its board
// cell does, in the editor's larger units.
TEST_F(ToolGridTest, CellsStandAsTheBoardsCellsDo) {
    // Turns board distances into editor ones: a board step of 72 becomes 75.
    constexpr float kScale = 75.0f / 72.0f;
    // The frame's place is taken from the layer's parity, not from the frame itself, since frames
    // of layers not being edited are moved away.
    const auto editorCentre = [&](int layer, int cell) {
        const Vec2 frame = layer % 2 == 1 ? ToolManager::kOddLayerPlace : ToolManager::kEvenLayerPlace;
        return frame + tool().arrayTilesLayer[layer - 1][cell]->element()->rect.anchoredPosition;
    };
    // Fixes the offset between the two coordinate systems on cell 0 of layer 1. That cell
    // therefore matches by construction, and the others test the spacing and the shift between odd
    // and even layers.
    const Vec2 origin = editorCentre(1, 0) - Vec2{rules::CellX(rules::RegularCell(1, 0)) * kScale,
                                                  rules::CellY(rules::RegularCell(1, 0)) * kScale};
    for (int layer = 1; layer <= 14; ++layer) {
        for (int cell = 0; cell < 90; ++cell) {
            const int board = rules::RegularCell(layer, cell);
            const Vec2 expected = origin + Vec2{rules::CellX(board) * kScale, rules::CellY(board) * kScale};
            const Vec2 at = editorCentre(layer, cell);
            // The small tolerance allows for float rounding in the scaling. The first cell out of
            // place ends the test, which spares up to 1260 repeats of one mistake.
            ASSERT_NEAR(at.x, expected.x, 0.01) << "layer " << layer << " cell " << cell;
            ASSERT_NEAR(at.y, expected.y, 0.01) << "layer " << layer << " cell " << cell;
        }
    }
}

}  // namespace
}  // namespace qv::test
