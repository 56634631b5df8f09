// The editing tools through the view's mouse entry points: pen strokes, lines in road mode,
// copy and paste, the eyedropper, the label tool, the refresh after edits, and the generate step.
#include "editor/edit_document.h"
#include "editor/edit_tools.h"
#include "editor/edit_undo.h"
#include "editor/edit_windows.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class ToolsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    NewDocument();  // a sea map at 32-pixel hexes, the plain pen
  }
  int Down(int x, int y) { return EditViewLeftDown(World().view, ClientPointOfHex(x, y)); }
  int Move(int x, int y, int down) { return EditViewMouseMove(World().view, ClientPointOfHex(x, y), down); }
  int Up(int x, int y) { return EditViewLeftUp(World().view, ClientPointOfHex(x, y)); }
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  void SetKind(int kind) { EditorCommand(main_, kCmdDrawKindFirst + kind, 0); }
  void SetPen(int terrain, int owner) {
    SetPenTerrain(terrain);
    SetPenOwner(owner);
  }
  int Terrain(int x, int y) { return MapData::GetImageHex(x, y)->terrain; }
};

TEST_F(ToolsTest, APenStrokePaintsEveryHexThePointerEnters) {
  EXPECT_EQ(MapData::GetHexPixelSize(), 32);
  EXPECT_EQ(Down(5, 5), kViewCapture | kViewRepaint);
  EXPECT_EQ(World().view->capture, 1);
  EXPECT_EQ(Terrain(5, 5), kTerrainPlain);  // painted at the press
  MapData::GetImageHex(5, 5)->terrain = kTerrainSea;
  EXPECT_EQ(Move(5, 5, 1), 0);  // the press hex is not painted again
  EXPECT_EQ(Terrain(5, 5), kTerrainSea);
  EXPECT_EQ(Move(6, 5, 1), kViewRepaint);
  EXPECT_EQ(Terrain(6, 5), kTerrainPlain);
  EXPECT_EQ(Up(7, 5), kViewReleaseCapture | kViewRepaint);
  EXPECT_EQ(Terrain(7, 5), kTerrainPlain);
  EXPECT_EQ(World().view->capture, 0);
  EXPECT_EQ(World().view->pressX, -1);
  // Moving without the button paints nothing; the pointer's hex goes to the tool window.
  EXPECT_EQ(Move(9, 5, 0), 0);
  EXPECT_EQ(Terrain(9, 5), kTerrainSea);
  EXPECT_EQ((World().controlText[{kEditToolWindow, 1021}]), "座標(x,y) = ( 9, 5)");
}

TEST_F(ToolsTest, ADragThatEntersTheViewWithTheButtonDownPaintsNothing) {
  // A palette dragged by its caption across the view: the view sees moves with the button down
  // and no press of its own.
  ClearUndoRedo(main_);
  MarkEditorDocumentSaved();
  for (int kind : {kDrawPen, kDrawRoadErase, kDrawLine, kDrawBox}) {
    SetKind(kind);
    MapData::GetImageHex(8, 8)->roads = 3;
    EXPECT_EQ(Move(8, 8, 1), 0) << kind;
    EXPECT_EQ(Move(9, 8, 1), 0) << kind;
    EXPECT_EQ(Up(9, 8), 0) << kind;  // its release is no click either
    EXPECT_EQ(Terrain(8, 8), kTerrainSea) << kind;
    EXPECT_EQ(Terrain(9, 8), kTerrainSea) << kind;
    EXPECT_EQ(MapData::GetImageHex(8, 8)->roads, 3) << kind;
    EXPECT_EQ(MapData::GetDirtyFlags()[8 * kMapSize + 9] & 1, 0) << kind << ": an outline was drawn";
  }
  EXPECT_EQ(World().menuEnabled[kCmdUndo], 0);
  EXPECT_EQ(IsEditorDocumentModified(), 0);
  // A press in the view paints, and that stroke is undoable and marks the document.
  SetKind(kDrawPen);
  Down(8, 8);
  Move(9, 8, 1);
  Up(9, 8);
  EXPECT_EQ(Terrain(9, 8), kTerrainPlain);
  EXPECT_EQ(World().menuEnabled[kCmdUndo], 1);
  EXPECT_EQ(IsEditorDocumentModified(), 1);
  EditorCommand(main_, kCmdUndo, 0);
  EXPECT_EQ(Terrain(8, 8), kTerrainSea);
  EXPECT_EQ(Terrain(9, 8), kTerrainSea);
}

TEST_F(ToolsTest, ALineInRoadModeLinksRoadsAndPaintsNoTerrain) {
  SetKind(kDrawPen);
  MapData::SetRoadMode(1);
  EXPECT_EQ((World().controlEnabled[{kEditToolWindow, 1007}]), 0);
  EXPECT_EQ((World().controlEnabled[{kEditToolWindow, 1014}]), 0);
  Down(3, 3);  // the start
  EXPECT_EQ(MapData::GetImageHex(3, 3)->roads, 0);
  EXPECT_EQ(Move(3, 7, 1), kViewRepaint);  // the outline follows
  EXPECT_EQ(MapData::GetDirtyFlags()[7 * kMapSize + 3] & 1, 1);
  Up(3, 7);
  // Down column 3 the line steps SW from the odd rows and SE from the even ones; each hex has
  // the road bit towards the next and the next the bit back (bits: 0 NE, 2 SE, 3 NW, 5 SW).
  const int roads[] = {0x20, 0x01 | 0x04, 0x08 | 0x20, 0x01 | 0x04, 0x08};
  for (int y = 3; y <= 7; y++) {
    EXPECT_EQ(Terrain(3, y), kTerrainSea) << y;
    EXPECT_EQ(MapData::GetImageHex(3, y)->roads, roads[y - 3]) << y;
    EXPECT_EQ(MapData::GetImageHex(2, y)->roads | MapData::GetImageHex(4, y)->roads, 0) << "only the line " << y;
  }
  EXPECT_EQ(MapData::GetDirtyFlags()[7 * kMapSize + 3] & 1, 0);  // the outline is gone
  // A right click leaves road mode; the buttons come back.
  EditViewRightDown(World().view, ClientPointOfHex(10, 10));
  EXPECT_EQ(MapData::IsRoadMode(), 0);
  EXPECT_EQ((World().controlEnabled[{kEditToolWindow, 1007}]), 1);
}

TEST_F(ToolsTest, ACopyThreeColumnsByTwoRowsPastesCentredOnTheHex) {
  SetPen(kTerrainDesert, 0);
  SetKind(kDrawBox);
  Down(2, 3);
  Up(5, 5);
  EXPECT_EQ(Terrain(2, 3), kTerrainDesert);
  EXPECT_EQ(Terrain(5, 5), kTerrainDesert);
  SetKind(kDrawCopy);
  Down(2, 3);  // state 1: the first corner
  EXPECT_EQ(MapData::GetCopyState(), kCopyChoosing);
  Up(5, 5);  // state 2: 3 columns by 2 rows copied
  EXPECT_EQ(MapData::GetCopyState(), kCopyCopied);
  EXPECT_EQ(Move(10, 10, 0), kViewRepaint);  // the paste outline follows the pointer
  Down(10, 10);  // pasted at (9, 9)-(12, 11)
  EXPECT_EQ(MapData::GetCopyState(), kCopyPasted);
  Up(10, 10);
  EXPECT_EQ(MapData::GetCopyState(), kCopyIdle);
  for (int y = 9; y <= 11; y++)
    for (int x = 9; x <= 12; x++) EXPECT_EQ(Terrain(x, y), kTerrainDesert) << x << "," << y;
  EXPECT_EQ(Terrain(8, 10), kTerrainSea);
  EXPECT_EQ(Terrain(13, 10), kTerrainSea);
  EXPECT_EQ(Terrain(10, 8), kTerrainSea);
  EXPECT_EQ(Terrain(10, 12), kTerrainSea);
}

TEST_F(ToolsTest, RightClickingARedCityTakesItAsThePen) {
  SetPen(kSiteCity, 2);
  Click(4, 4);
  ASSERT_EQ(Terrain(4, 4), kSiteCity);
  SetPen(kTerrainPlain, 0);
  World().ClearSent();
  EXPECT_EQ(EditViewRightDown(World().view, ClientPointOfHex(4, 4)), 0);  // nothing to cancel
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteCity);
  EXPECT_EQ(MapData::GetPenOwner(), 2);
  ASSERT_EQ(World().CountSent(kEditPalette, WM_EDIT_PALETTEITEM), 1);
  EXPECT_EQ(World().sent.back().wParam, 17u);
  // A pick off the map changes nothing and tells the palette nothing.
  World().ClearSent();
  EditViewRightDown(World().view, MapPoint{2, 1});
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteCity);
  EXPECT_EQ(World().CountSent(kEditPalette, WM_EDIT_PALETTEITEM), 0);
}

TEST_F(ToolsTest, TheLabelToolOpensTheDialogOfTheHex) {
  SetKind(kDrawLabel);
  EXPECT_EQ(Down(6, 7), kViewRepaint);
  EXPECT_EQ(World().view->capture, 0);  // nothing is captured
  ASSERT_EQ(World().placeLabelCalls.size(), 1u);
  EXPECT_EQ(World().placeLabelCalls[0], std::make_pair(6, 7));
  // A building hex opens its site's dialog; one without a site row opens none.
  SetKind(kDrawPen);
  SetPen(kSiteAirBase, 1);
  Click(8, 8);
  SetKind(kDrawLabel);
  Down(8, 8);
  ASSERT_EQ(World().siteLabelCalls.size(), 1u);
  EXPECT_EQ(World().siteLabelCalls[0], MapData::GetImageHex(8, 8)->site);
  MapData::GetImageHex(8, 8)->site = 200;
  Down(8, 8);
  EXPECT_EQ(World().siteLabelCalls.size(), 1u);
  // A dialog that changed something redraws every hex: the new label shows.
  World().placeLabelResult = 1;
  MapData::SetPlaceLabelText(0, "港");
  MapData::SetPlaceLabelPos(0, (u16)(2 | 2 << 8));
  MapData::SetPlaceLabelShown(0, 1);
  World().texts.clear();
  Down(6, 7);
  EXPECT_EQ(World().texts, std::vector<std::string>{"港"});
}

TEST_F(ToolsTest, CountsAndOverviewAreRefreshedAfterAStrokeButNotAfterTheFirstClickOfALine) {
  EditorCommand(main_, kCmdToggleHq, 0);
  EditorCommand(main_, kCmdToggleSiteCounts, 0);
  World().ClearSent();
  Click(5, 5);
  EXPECT_GE(World().CountSent(kEditHqWindow, WM_EDIT_REFRESH), 1);
  EXPECT_GE(World().CountSent(kEditSiteCounts, WM_EDIT_REFRESH), 1);
  SetKind(kDrawLine);
  World().ClearSent();
  Down(5, 5);  // the line's start only
  EXPECT_EQ(World().CountSent(kEditHqWindow, WM_EDIT_REFRESH), 0);
  EXPECT_EQ(World().CountSent(kEditSiteCounts, WM_EDIT_REFRESH), 0);
  Up(9, 5);
  EXPECT_EQ(World().CountSent(kEditHqWindow, WM_EDIT_REFRESH), 1);
  EXPECT_EQ(Terrain(7, 5), kTerrainPlain);
}

TEST_F(ToolsTest, TheMegaHexPenPaintsSevenHexes) {
  EditorCommand(main_, kCmdPenMega, 0);
  EXPECT_EQ(World().menuChecked[kCmdPenMega], 1);
  EXPECT_EQ((World().buttonChecked[{kEditToolWindow, 1014}]), 1);
  Click(10, 10);
  int plains = 0;
  for (int i = 0; i < kHexCount; i++) plains += MapData::GetImageHexes()[i].terrain == kTerrainPlain;
  EXPECT_EQ(plains, 7);
}

TEST_F(ToolsTest, GenerateDerivesEdgesCornersAndPiers) {
  MapData::GetImageHex(10, 10)->terrain = kTerrainPlain;
  MapData::GetImageHex(11, 10)->terrain = kTerrainPlain;
  MapData::GetImageHex(20, 20)->terrain = kSiteNavalBase;
  MapData::GetImageHex(20, 20)->owner = 2;
  MapData::GetImageHex(30, 30)->terrain = kSiteNavalBase;  // no owner: no pier
  GenerateGraphicsLayers();
  const u8* graphics = MapData::GetImage() + kMapOffsetGraphics;
  EXPECT_EQ(graphics[10 * kMapSize + 10], 1);
  EXPECT_EQ(graphics[0], 8);
  EXPECT_EQ(graphics[20 * kMapSize + 20], 14);
  // The sea west of the plain: one edge towards the east (place 1) of edge set 1.
  EXPECT_EQ(MapData::GetShoreSlots(9, 10)[1], 2);
  // The sea above both plains faces them south-east (place 2) and south-west (place 3): the
  // two-edge piece of place 2, and the large corner in the upper slot 8 (sea below 3, plain 3).
  const u8* above = MapData::GetShoreSlots(10, 9);
  EXPECT_EQ(above[2], 1 * 24 - 23 + 6 + 2);
  EXPECT_EQ(above[3], 0);
  EXPECT_EQ(above[8], 1 * 24 - 23 + 12 + 2);
  // A plain beside the sea takes nothing from it (lower priority).
  for (int i = 0; i < 12; i++) EXPECT_EQ(MapData::GetShoreSlots(10, 10)[i], 0);
  EXPECT_EQ(*MapData::GetCodeLayerByte(20, 20), 192);
  EXPECT_EQ(*MapData::GetCodeLayerByte(30, 30), 0);
  EXPECT_EQ(*MapData::GetCodeLayerByte(10, 10), 0);
}

}  // namespace
}  // namespace edittest
