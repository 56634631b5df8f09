// The tool windows' logic: the palette's buttons and the eyedropper give the same pens, road
// mode greys the tool window's kinds, the pen's picture and name, the tool window's commands,
// the HQ overview's frame and drag, the site counts with their income, the terrain list's
// scrolling, and what the canvases are drawn from.
#include <cstring>
#include <vector>

#include "editor/edit_document.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_tools.h"
#include "graphics/dib_bitmap.h"
#include "graphics/string_table.h"
#include "tests/editor/editor_fixture.h"

namespace edittest {
namespace {

class ToolWindowsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    NewDocument();  // a sea map at 32-pixel hexes
  }
  void Click(int x, int y) {
    const MapPoint at = ClientPointOfHex(x, y);
    EditViewLeftDown(World().view, at);
    EditViewLeftUp(World().view, at);
  }
  // The item the eyedropper sends the palette for hex (x, y); 0 when it sent none.
  int Pick(int x, int y) {
    World().ClearSent();
    EditViewRightDown(World().view, ClientPointOfHex(x, y));
    for (const SentMessage& m : World().sent)
      if (m.slot == kEditPalette && m.message == WM_EDIT_PALETTEITEM) return (int)m.wParam;
    return 0;
  }
  int Checked(int slot, int id) { return World().buttonChecked[{slot, id}]; }
  int Enabled(int id) {
    auto it = World().controlEnabled.find({kEditToolWindow, id});
    return it == World().controlEnabled.end() ? 1 : it->second;
  }
};

// A bitmap of the game's kind (256 colours with a known grey, white and dark) for the canvases.
std::vector<DibColor> TestColours() {
  std::vector<DibColor> table(256);
  for (int i = 0; i < 256; i++) table[i] = {(uint8_t)i, (uint8_t)(i / 2), (uint8_t)(255 - i), 0};
  table[7] = {192, 192, 192, 0};
  table[255] = {255, 255, 255, 0};
  table[248] = {128, 128, 128, 0};
  table[0] = {0, 0, 0, 0};
  return table;
}

TEST_F(ToolWindowsTest, EveryPaletteButtonAndThePickOfItsHexGiveTheSamePen) {
  int sites = 0;
  for (int id = kPaletteButtonFirst; id <= kPaletteButtonLast; id++) {
    if (!IsPaletteButton(id) || id == kPaletteRoadButton) continue;
    SCOPED_TRACE(id);
    ASSERT_EQ(OnPaletteCommand(id), 1);
    const int terrain = MapData::GetPenTerrain(), owner = MapData::GetPenOwner();
    const int x = 2 + (id - kPaletteButtonFirst) % 5 * 3, y = 2 + (id - kPaletteButtonFirst) / 5 * 3;
    Click(x, y);
    ASSERT_EQ(MapData::GetImageHex(x, y)->terrain, terrain);
    ASSERT_EQ(MapData::GetImageHex(x, y)->owner, owner);
    sites += terrain >= kSiteCapital;
    // Another pen, then the eyedropper on the painted hex: the same pen and the same button.
    OnPaletteCommand(id == kPaletteButtonFirst ? kPaletteButtonFirst + 7 : kPaletteButtonFirst);
    const int item = Pick(x, y);
    EXPECT_EQ(kPaletteRadioFirst + item, id);
    EXPECT_EQ(MapData::GetPenTerrain(), terrain);
    EXPECT_EQ(MapData::GetPenOwner(), owner);
    OnPaletteItemPicked(FakeWindow(kEditPalette), item);
    EXPECT_EQ(Checked(kEditPalette, id), 1);
    EXPECT_EQ(Checked(kEditPalette, kPaletteButtonFirst + (id == kPaletteButtonFirst)), 0);
  }
  EXPECT_EQ(sites, 24);  // five kinds for four nations and four neutral kinds
  // The button ids follow the items: a red air base is 2011 + 5 + 2.
  OnPaletteCommand(2018);
  EXPECT_EQ(MapData::GetPenTerrain(), kSiteAirBase);
  EXPECT_EQ(MapData::GetPenOwner(), 2);
  EXPECT_EQ(IsPaletteButton(2031), 0) << "no neutral capital";
  EXPECT_EQ(OnPaletteCommand(2036), 0);
  EXPECT_EQ(OnPaletteCommand(1999), 0);
}

TEST_F(ToolWindowsTest, TheRoadButtonGreysTheKindsUntilAnotherButtonOrAPick) {
  ASSERT_EQ(OnPaletteCommand(kPaletteRoadButton), 1);
  EXPECT_EQ(MapData::IsRoadMode(), 1);
  for (int id = kToolDrawKindFirst; id <= kToolPenMega; id++) EXPECT_EQ(Enabled(id), 0) << id;
  ASSERT_FALSE(World().pens.empty());
  EXPECT_EQ(World().pens.back(), kPenItemRoad);  // the road shown as the pen
  // A road is drawn like a line, from the press to the release, painting no terrain.
  EditViewLeftDown(World().view, ClientPointOfHex(4, 4));
  EditViewMouseMove(World().view, ClientPointOfHex(4, 6), 1);
  EditViewLeftUp(World().view, ClientPointOfHex(4, 8));
  // Down column 4: SE from the even rows, SW from the odd ones, each hex linked to the next
  // (road bits 0 NE, 2 SE, 3 NW, 5 SW); nothing beside the line.
  const int lineRoads[] = {0x04, 0x08 | 0x20, 0x01 | 0x04, 0x08 | 0x20, 0x01};
  for (int y = 3; y <= 9; y++)
    for (int x = 2; x <= 6; x++) {
      const int expected = x == 4 && y >= 4 && y <= 8 ? lineRoads[y - 4] : 0;
      EXPECT_EQ(MapData::GetImageHex(x, y)->roads, expected) << x << "," << y;
      EXPECT_EQ(MapData::GetImageHex(x, y)->terrain, kTerrainSea);
    }
  OnPaletteCommand(kPaletteButtonFirst + 2);  // rough land
  EXPECT_EQ(MapData::IsRoadMode(), 0);
  for (int id = kToolDrawKindFirst; id <= kToolPenMega; id++) EXPECT_EQ(Enabled(id), 1) << id;
  OnPaletteCommand(kPaletteRoadButton);
  OnPaletteItemPicked(FakeWindow(kEditPalette), kTerrainSea);
  EXPECT_EQ(MapData::IsRoadMode(), 0);
  EXPECT_EQ(Checked(kEditPalette, kPaletteButtonFirst + 7), 1);
}

TEST(EditPenPicture, CellsAndNamesOfTheItems) {
  struct Case {
    int item, owner, road, x, y;
    const char* name;
  };
  const Case kCases[] = {
      {kSiteAirBase, 2, 0, 64, 96, "(赤)空軍基地"},  // a red air base
      {kSiteCapital, 1, 0, 0, 64, "(青)首都"},
      {kSiteNavalBase, 5, 0, 128, 192, "(中)海軍基地"},
      {kSiteArmyBase, 4, 0, 96, 160, "(黄)陸軍基地"},
      {kTerrainPlain, 0, 0, 32, 0, "平地"},
      {kTerrainMountain, 0, 0, 192, 0, "山岳"},
      {kTerrainRiver, 0, 0, 0, 32, "河川"},
      {kTerrainShallows, 0, 0, 64, 32, "浅瀬"},
      {kTerrainPlain, 0, 1, 96, 32, "道"},  // road mode shows the road whatever the item
      {150, 0, 0, 160, 384, "山岳マスク"},
      {181, 0, 0, 0, 480, "建物マスク"},
      {0, 0, 0, 0, 0, "進入禁止"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.item);
    const EditPenPicture pen = GetPenPicture(c.item, c.owner, c.road);
    EXPECT_EQ(pen.cellX, c.x);
    EXPECT_EQ(pen.cellY, c.y);
    EXPECT_STREQ(GetPenName(pen.name), c.name);
  }
  EXPECT_STREQ(GetPenName(38), "");
  EXPECT_STREQ(GetPenName(-1), "");
}

TEST(EditPenPicture, ThePictureIsTheSheetsCellOverTheGrey) {
  const std::vector<DibColor> colours = TestColours();
  DibBitmap sheet(nullptr, 224, 256, colours.data()), picture(nullptr, 32, 32, colours.data());
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 224; x++) *sheet.GetPixelAddress(x, y) = (x + y) % 3 ? (uint8_t)(1 + x / 32 + y / 32) : 0;
  ASSERT_EQ(DrawPenPicture(&picture, &sheet, GetPenPicture(kSiteAirBase, 2, 0)), 1);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      const uint8_t want = *sheet.GetPixelAddress(64 + x, 96 + y);
      ASSERT_EQ(*picture.GetPixelAddress(x, y), want ? want : 7) << x << "," << y;
    }
  EXPECT_EQ(DrawPenPicture(&picture, nullptr, GetPenPicture(1, 0, 0)), 0);
}

TEST(EditToolWindow, ButtonsSendTheMenuCommandsOfTheirActions) {
  struct Case {
    int id, command;
  };
  const Case kCases[] = {{1003, kCmdToggleHq},   {1005, kCmdTogglePalette}, {1004, kCmdToggleSiteCounts},
                         {1006, kCmdToggleTerrainInfo}, {1002, kCmdHexFrame}, {1001, kCmdHexSize32},
                         {1000, kCmdHexSize16}, {1007, 40021},           {1012, 40026},
                         {1013, kCmdPenSingle}, {1014, kCmdPenMega},     {1015, kCmdUndo},
                         {1016, kCmdRedo},      {1019, 0},               {1021, 0},
                         {999, 0}};
  for (const Case& c : kCases) EXPECT_EQ(GetToolWindowCommand(c.id), c.command) << c.id;
  // Every control stands inside the window; the draw kinds and pen kinds are two radio groups.
  int groups = 0;
  for (const EditToolControl& c : kEditToolControls) {
    EXPECT_LE(c.x + c.w, kToolWindowWidth + 1) << c.id;
    EXPECT_LE(c.y + c.h, kToolWindowHeight) << c.id;
    groups += c.kind == kToolControlRadioGroup;
  }
  EXPECT_EQ(groups, 2);
}

TEST_F(ToolWindowsTest, ToolWindowButtonsDriveTheViewThroughTheMainWindow) {
  EditorCommand(main_, GetToolWindowCommand(1009), 0);  // 箱塗り
  EXPECT_EQ(MapData::GetDrawKind(), kDrawBox);
  EXPECT_EQ(Checked(kEditToolWindow, 1009), 1);
  EXPECT_EQ(Checked(kEditToolWindow, 1007), 0);
  EditorCommand(main_, GetToolWindowCommand(1014), 0);  // メガヘックス
  EXPECT_EQ(MapData::GetNeighbourPen(), 1);
  EXPECT_EQ(Checked(kEditToolWindow, 1014), 1);
  EditorCommand(main_, GetToolWindowCommand(1000), 0);  // 16-pixel hexes
  EXPECT_EQ(MapData::GetHexPixelSize(), 16);
  EXPECT_EQ(Checked(kEditToolWindow, 1000), 1);
  EXPECT_EQ(Checked(kEditToolWindow, 1001), 0);
  EditorCommand(main_, GetToolWindowCommand(1005), 0);  // the palette shown, its button follows
  EXPECT_EQ(World().visible.count(kEditPalette), 1u);
  EXPECT_EQ(Checked(kEditToolWindow, 1005), 1);
}

TEST_F(ToolWindowsTest, TheHqFrameFollowsTheViewAndStaysOnTheMap) {
  struct Case {
    int size, left, top, right, bottom;
    EditHqFrame want;
  };
  const Case kCases[] = {
      {32, 320, 240, 600, 400, {10, 10, 18, 16}},
      {32, 0, 0, 600, 400, {0, 0, 18, 16}},
      {32, 1000, 900, 600, 400, {31, 37, 16, 10}},  // reaches the last hex: the frame ends at 47
      {16, 0, 0, 800, 600, {0, 0, 47, 47}},         // wider than the map
      {16, 320, 120, 400, 300, {20, 10, 25, 25}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.left);
    MapData::SetHexPixelSize(c.size);
    EditHqFrame frame = GetInitialHqFrame();
    SetHqFrameFromView(&frame, EditRect{c.left, c.top, c.right, c.bottom});
    EXPECT_EQ(frame.x, c.want.x);
    EXPECT_EQ(frame.y, c.want.y);
    EXPECT_EQ(frame.w, c.want.w);
    EXPECT_EQ(frame.h, c.want.h);
  }
  const EditHqFrame initial = GetInitialHqFrame();
  EXPECT_EQ(initial.x, 0);
  EXPECT_EQ(initial.w, 28);
}

TEST_F(ToolWindowsTest, DraggingInTheOverviewScrollsTheViewWithTheFrameCentredOnThePointer) {
  EditViewState* view = World().view;  // 600 x 400 at 32-pixel hexes: 18 x 16 hexes
  EditHqFrame frame = GetInitialHqFrame();
  SetHqFrameFromView(&frame, EditRect{view->originX, view->originY, view->clientWidth, view->clientHeight});
  struct Case {
    int px, py, x, y;
  };
  const Case kCases[] = {{72, 72, 15, 16}, {0, 0, 0, 0}, {-30, 60, 0, 12}, {143, 143, 29, 31}, {100, 10, 24, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.px);
    EditRect origin;
    ASSERT_EQ(MoveHqFrameTo(&frame, c.px, c.py, &origin), 1);
    EXPECT_EQ(frame.x, c.x);
    EXPECT_EQ(frame.y, c.y);
    // The view scrolls there; its answer puts the frame where the view now stands, unchanged.
    EditViewSetOrigin(view, origin.left, origin.top);
    EXPECT_EQ(view->originX, c.x * 32);
    EXPECT_EQ(view->originY, c.y * 24);
    EditHqFrame answered = frame;
    SetHqFrameFromView(&answered, EditRect{view->originX, view->originY, view->clientWidth, view->clientHeight});
    EXPECT_EQ(answered.x, frame.x);
    EXPECT_EQ(answered.y, frame.y);
    EXPECT_EQ(answered.w, 18);
  }
  EditRect origin = {};
  EditHqFrame before = frame;
  EXPECT_EQ(MoveHqFrameTo(&frame, 144, 20, &origin), 0);  // beyond the picture: ignored
  EXPECT_EQ(frame.x, before.x);
  EXPECT_EQ(IsHqDragStart(143, 0), 1);
  EXPECT_EQ(IsHqDragStart(144, 0), 0);
  EXPECT_EQ(IsHqDragStart(0, -1), 0);
}

TEST_F(ToolWindowsTest, SiteCountsAreZeroOnAMapWithoutSites) {
  EditSiteCounts counts;
  CountEditorSites(&counts);
  EXPECT_EQ(counts.totalCount, 0);
  EXPECT_EQ(counts.totalIncome, 0);
  const std::vector<DibColor> colours = TestColours();
  DibBitmap canvas(nullptr, kSiteCountWidth, kSiteCountHeight, colours.data());
  std::vector<EditCanvasText> texts;
  ComposeSiteCountCanvas(&canvas, nullptr, counts, &texts);
  int numbers = 0;
  for (const EditCanvasText& t : texts)
    if (!t.black) {
      EXPECT_EQ(t.text, "       0") << t.x << "," << t.y;
      numbers++;
    }
  EXPECT_EQ(numbers, 6 * 2 * 6);  // counts and incomes of five owners and the totals, six rows
}

TEST_F(ToolWindowsTest, SiteCountsByKindAndOwnerWithTheirIncome) {
  struct Site {
    int terrain, owner, x, y;
  };
  const Site kSites[] = {{kSiteCapital, 1, 3, 3}, {kSiteCity, 1, 5, 3},     {kSiteCity, 1, 7, 3},
                         {kSiteCapital, 2, 30, 30}, {kSiteAirBase, 2, 32, 30}, {kSiteArmyBase, 5, 20, 20}};
  for (const Site& s : kSites) {
    SetPenTerrain(s.terrain);
    SetPenOwner(s.owner);
    Click(s.x, s.y);
  }
  EditSiteCounts counts;
  CountEditorSites(&counts);
  EXPECT_EQ(counts.count[0][0], 1);
  EXPECT_EQ(counts.count[1][0], 2);
  EXPECT_EQ(counts.income[1][0], 600);
  EXPECT_EQ(counts.ownerIncome[0], 1100);
  EXPECT_EQ(counts.ownerIncome[1], 500);
  EXPECT_EQ(counts.income[2][1], 0);  // bases bring nothing
  EXPECT_EQ(counts.count[3][4], 1);
  EXPECT_EQ(counts.kindCount[0], 2);
  EXPECT_EQ(counts.kindIncome[0], 1000);
  EXPECT_EQ(counts.totalCount, 6);
  EXPECT_EQ(counts.totalIncome, 1600);
  // Where the window writes them: a kind's row from y 24 + 36 i, counts above incomes.
  const std::vector<DibColor> colours = TestColours();
  DibBitmap canvas(nullptr, kSiteCountWidth, kSiteCountHeight, colours.data());
  std::vector<EditCanvasText> texts;
  ComposeSiteCountCanvas(&canvas, nullptr, counts, &texts);
  auto textAt = [&](int x, int y) {
    for (const EditCanvasText& t : texts)
      if (t.x == x && t.y == y) return t.text;
    return std::string("(none)");
  };
  EXPECT_EQ(textAt(54, 25 + 36), "       2");     // BLUE's cities
  EXPECT_EQ(textAt(54, 43 + 36), "     600");     // and their income
  EXPECT_EQ(textAt(348, 25), "       2");         // capitals in all
  EXPECT_EQ(textAt(289, 25 + 3 * 36), "       1"); // the neutral army base
  EXPECT_EQ(textAt(54, 206), "       3");         // BLUE's sites
  EXPECT_EQ(textAt(54, 224), "    1100");
  EXPECT_EQ(textAt(348, 224), "    1600");
  EXPECT_EQ(textAt(5, 35 + 36 * 2), LoadStringShort(20));  // "空軍", in black
}

TEST(EditSiteCountCanvas, TheBandsOfThePictureGoWhereTheRowsAre) {
  const std::vector<DibColor> colours = TestColours();
  DibBitmap picture(nullptr, kSiteCountWidth, 92, colours.data());
  for (int y = 0; y < 92; y++)
    for (int x = 0; x < kSiteCountWidth; x++) *picture.GetPixelAddress(x, y) = y < 23 ? 1 : y < 58 ? 2 : 3;
  DibBitmap canvas(nullptr, kSiteCountWidth, kSiteCountHeight, colours.data());
  EditSiteCounts counts = {};
  std::vector<EditCanvasText> texts;
  ComposeSiteCountCanvas(&canvas, &picture, counts, &texts);
  struct Case {
    int y, value;
  };
  const Case kCases[] = {{0, 1}, {22, 1}, {23, 7}, {24, 2}, {58, 2}, {59, 7}, {24 + 36 * 4 + 34, 2},
                         {204, 7}, {205, 3}, {238, 3}, {239, 7}};
  for (const Case& c : kCases) EXPECT_EQ(*canvas.GetPixelAddress(200, c.y), c.value) << "y " << c.y;
}

TEST(EditToolWindowCanvas, GreyWithASunkenFrameAroundThePen) {
  const std::vector<DibColor> colours = TestColours();
  DibBitmap canvas(nullptr, kToolWindowWidth, kToolWindowHeight, colours.data());
  DrawToolWindowCanvas(&canvas);
  EXPECT_EQ(*canvas.GetPixelAddress(0, 0), 7);
  EXPECT_EQ(*canvas.GetPixelAddress(50, 60), 7);
  EXPECT_EQ(*canvas.GetPixelAddress(50, 34), 248);   // dark above
  EXPECT_EQ(*canvas.GetPixelAddress(3, 60), 248);    // and to the left
  EXPECT_EQ(*canvas.GetPixelAddress(50, 113), 255);  // light below
  EXPECT_EQ(*canvas.GetPixelAddress(191, 60), 255);  // and to the right
  EXPECT_EQ(NearestCanvasColour(nullptr, 1, 2, 3), 0);
}

TEST(EditTerrainList, ScrollsWithinTheRangeLessThePage) {
  const int page = 320, last = kTerrainListRange - page;
  struct Case {
    int position, code, thumb, want;
  };
  const Case kCases[] = {
      {10, kScrollLineBack, 0, 9},         {0, kScrollLineBack, 0, 0},
      {10, kScrollLineForward, 0, 11},     {last, kScrollLineForward, 0, last},
      {200, kScrollPageBack, 0, 0},        {100, kScrollPageForward, 0, last},
      {0, kScrollPageForward, 0, last},
      {5, kScrollThumbTrack, 500, last},   {5, kScrollThumbPosition, 123, 123},
      {50, kScrollTop, 0, 0},              {50, kScrollBottom, 0, last},
      {50, 8, 0, 50},
  };
  for (const Case& c : kCases) EXPECT_EQ(ScrollTerrainList(c.position, c.code, c.thumb, page), c.want) << c.code;
  EXPECT_EQ(ScrollTerrainList(0, kScrollBottom, 0, 700), 0) << "a page wider than the picture";
}

TEST(EditTerrainInfoCanvas, TheLegendStandsAtItsPlace) {
  const std::vector<DibColor> colours = TestColours();
  DibBitmap title(nullptr, 110, 235, colours.data());
  for (int y = 0; y < 235; y++)
    for (int x = 0; x < 110; x++) *title.GetPixelAddress(x, y) = 9;
  DibBitmap canvas(nullptr, kTerrainInfoWidth, kTerrainInfoHeight, colours.data());
  DrawTerrainInfoCanvas(&canvas, &title);
  EXPECT_EQ(*canvas.GetPixelAddress(2, 54), 9);
  EXPECT_EQ(*canvas.GetPixelAddress(111, 288), 9);
  EXPECT_EQ(*canvas.GetPixelAddress(1, 54), 7);
  EXPECT_EQ(*canvas.GetPixelAddress(2, 53), 7);
  EXPECT_EQ(*canvas.GetPixelAddress(112, 60), 7);
}

}  // namespace
}  // namespace edittest
