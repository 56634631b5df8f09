// hq_overview_test.cpp -- the HQ overview's colour cells in its three modes, the view frame's
// position and its drag (clamped, even), where a drag may start, and the mode buttons' radio
// behaviour.
#include <gtest/gtest.h>

#include <vector>

#include "display/display_country.h"
#include "display/hq_overview.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"

namespace {

class HQOverview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ResetHQModes();
    SetLocalGame(1);
  }
  void TearDown() override {
    ResetHQModes();
    SetGameRunState(0);
    SetLocalGame(1);
    SetSessionQueryHooks(nullptr);
    FreeGameData();
  }
};

HexCell Cell(int terrain, int owner, int party, int sight) {
  return HexCell{(u8)terrain, (u8)owner, (u8)party, kNoIndex, 0, (u8)sight};
}

TEST_F(HQOverview, CellColoursByMode) {
  struct Case {
    const char* name;
    HexCell cell;
    int mode, viewer, cell_;
  } cases[] = {
      {"picture: plain", Cell(1, 0, kNoIndex, 0), 1, 1, 0},
      {"picture: shallows", Cell(9, 0, kNoIndex, 0), 1, 1, 8},
      {"picture: terrain 10", Cell(10, 0, kNoIndex, 0), 1, 1, 9},
      {"picture: owned by nation 3", Cell(11, 3, kNoIndex, 0), 1, 1, 12},
      {"picture: neutral", Cell(11, 5, kNoIndex, 0), 1, 1, 14},
      {"picture: units are not shown", Cell(1, 0, 0, 1), 1, 1, 0},
      {"picture: blocked has no cell", Cell(0, 0, kNoIndex, 0), 1, 1, -1},
      {"buildings: plain grey", Cell(1, 0, kNoIndex, 0), 2, 1, 15},
      {"buildings: shallows grey", Cell(9, 0, kNoIndex, 0), 2, 1, 23},
      {"buildings: owner 1", Cell(10, 1, kNoIndex, 0), 2, 1, 10},
      {"buildings: unowned terrain 10 has no cell", Cell(10, 0, kNoIndex, 0), 2, 1, -1},
      {"units: a seen party of nation 2", Cell(1, 0, 45, 0x01), 3, 1, 11},
      {"units: seen by nation 4 only", Cell(1, 0, 45, 0x08), 3, 4, 11},
      {"units: an unseen party shows terrain", Cell(4, 0, 45, 0x02), 3, 1, 18},
      {"units: an unseen party on an owned hex", Cell(10, 2, 45, 0x02), 3, 1, 14},
      {"units: an owned hex without party", Cell(10, 2, kNoIndex, 0x01), 3, 1, 14},
      {"units: own party of nation 4", Cell(1, 0, 159, 0x01), 3, 1, 13},
      {"units: no viewer (no game) sees nothing", Cell(1, 0, 0, 0x0F), 3, 5, 15},
      {"units: a bad party index is no party", Cell(1, 0, 200, 0x0F), 3, 1, 15},
      {"mode 0", Cell(1, 0, kNoIndex, 0), 0, 1, -1},
      {"mode 4", Cell(1, 0, kNoIndex, 0), 4, 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetHQCellColourIndexFor(c.cell, c.mode, c.viewer), c.cell_) << c.name;
}

// The picture: each hex's 3 x 3 cell of the sheet at (3x, 3y), black where the hex has no cell
// or the sheet is too narrow for it, all black without a sheet.
TEST_F(HQOverview, ThePictureIsEachHexsColourCell) {
  // Pixel (u, v) of cell n: (n + 1) in red, u in green, v in blue.
  auto makeSheet = [](int width) {
    std::vector<uint32_t> sheet((size_t)width * kHQCellPixels);
    for (int v = 0; v < kHQCellPixels; v++)
      for (int x = 0; x < width; x++) sheet[v * width + x] = 0x010000u * (uint32_t)(x / 3 + 1) + 0x100u * (uint32_t)(x % 3) + (uint32_t)v;
    return sheet;
  };
  const int width = kHQSheetCells * kHQCellPixels;
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) *GetHexCell(x, y) = Cell(1 + (x + y) % 9, (x * y) % 7 == 0 ? 1 + x % 4 : 0, kNoIndex, 0x0F);
  GetHexCell(4, 5)->terrain = 0;  // no cell in the picture mode
  std::vector<uint32_t> picture(kHQPictureSize * kHQPictureSize, 0xDEADu);
  for (int mode = kHQModePicture; mode <= kHQModeUnits; mode++) {
    for (int sheetWidth : {width, 15 * kHQCellPixels}) {
      const std::vector<uint32_t> sheet = makeSheet(sheetWidth);
      ComposeHQPicture(GetHexTable(), mode, sheet.data(), sheetWidth, picture.data());
      for (int y = 0; y < kMapSize; y++)
        for (int x = 0; x < kMapSize; x++) {
          const int cell = GetHQCellColourIndex(*GetHexCell(x, y), mode);
          for (int v = 0; v < 3; v++)
            for (int u = 0; u < 3; u++) {
              const uint32_t want = cell >= 0 && (cell + 1) * 3 <= sheetWidth ? 0x010000u * (uint32_t)(cell + 1) + 0x100u * (uint32_t)u + (uint32_t)v : 0;
              ASSERT_EQ(picture[(3 * y + v) * kHQPictureSize + 3 * x + u], want)
                  << "mode " << mode << " hex " << x << "," << y << " sheet width " << sheetWidth;
            }
        }
    }
  }
  EXPECT_EQ(GetHQCellColourIndex(*GetHexCell(4, 5), kHQModePicture), -1);
  ComposeHQPicture(GetHexTable(), kHQModePicture, nullptr, 0, picture.data());
  for (uint32_t p : picture) ASSERT_EQ(p, 0u);
}

TEST_F(HQOverview, UnitsModeUsesTheNationTheWindowsShow) {
  HexCell seenByTwo = Cell(1, 0, 0, 0x02);
  EXPECT_EQ(GetDisplayCountry(), 5) << "no game in progress";
  EXPECT_EQ(GetHQCellColourIndex(seenByTwo, 3), 15);
  SetGameRunState(2);
  GetGameHeader()->nationInCharge = 2;
  EXPECT_EQ(GetDisplayCountry(), 2);
  EXPECT_EQ(GetHQCellColourIndex(seenByTwo, 3), 10);
  GetGameHeader()->nationInCharge = 1;
  EXPECT_EQ(GetHQCellColourIndex(seenByTwo, 3), 15);
  // A network game shows this machine's nation, whoever's turn it is; none chosen: nobody.
  SetLocalGame(0);
  static int chosen = 1;
  SessionQueryHooks hooks = {};
  hooks.getSlotCountryIndex = [](int) { return chosen; };
  SetSessionQueryHooks(&hooks);
  EXPECT_EQ(GetDisplayCountry(), 2);
  EXPECT_EQ(GetHQCellColourIndex(seenByTwo, 3), 10);
  chosen = kNoIndex;
  EXPECT_EQ(GetDisplayCountry(), 5);
}

// 18 x 20 visible hexes of a 48-hex map: the largest origin is (30, 28).
const HQViewInput kView = {0, 0, 18, 20, 30, 28, 3, 3};

TEST_F(HQOverview, TheFrameFollowsTheViewOrigin) {
  HQViewInput view = kView;
  view.originColumn = 12;
  view.originRow = 6;
  HQViewRect rect = {};
  SyncHQViewRect(view, &rect);
  EXPECT_EQ(rect.x, 39);
  EXPECT_EQ(rect.y, 21);
  EXPECT_EQ(rect.width, 57);
  EXPECT_EQ(rect.height, 63);
  EXPECT_EQ(HQColumnAtPixel(view, rect.x), 12);
  EXPECT_EQ(HQRowAtPixel(view, rect.y), 6);
}

TEST_F(HQOverview, DraggingCentresTheFrameClampedAndEven) {
  struct Case {
    const char* name;
    int px, py, column, row;
  } cases[] = {
      {"centre", 75, 75, 14, 14},            // (72 / 3 - 9, 72 / 3 - 10) = (15, 14) made even
      {"left and top of the picture", 3, 3, 0, 0},
      {"beyond the left and top edges", -40, -200, 0, 0},
      {"just inside the first hexes", 30, 33, 0, 0},
      {"beyond the right and bottom edges", 400, 300, 30, 28},
      {"the far corner", 147, 147, 30, 28},
      {"odd column asked", 3 + 3 * 20, 3 + 3 * 25, 10, 14},  // 20 - 9 = 11, 25 - 10 = 15
  };
  for (const Case& c : cases) {
    HQViewRect rect = {0, 0, 57, 63};
    MoveHQViewRectTo(kView, c.px, c.py, &rect);
    EXPECT_EQ(HQColumnAtPixel(kView, rect.x), c.column) << c.name;
    EXPECT_EQ(HQRowAtPixel(kView, rect.y), c.row) << c.name;
    EXPECT_EQ(rect.width, 57) << c.name;
    EXPECT_EQ(rect.height, 63) << c.name;
  }
  // An odd largest origin: the frame never passes it, and stays even below it.
  HQViewInput odd = {0, 0, 17, 19, 31, 29, 3, 3};
  HQViewRect rect = {};
  MoveHQViewRectTo(odd, 500, 500, &rect);
  EXPECT_EQ(HQColumnAtPixel(odd, rect.x), 30);
  EXPECT_EQ(HQRowAtPixel(odd, rect.y), 28);
  // Every pointer position gives an even origin within the limits.
  for (int p = -20; p < 180; ++p) {
    MoveHQViewRectTo(kView, p, 180 - p, &rect);
    int column = HQColumnAtPixel(kView, rect.x), row = HQRowAtPixel(kView, rect.y);
    ASSERT_TRUE(column >= 0 && column <= 30 && column % 2 == 0) << p;
    ASSERT_TRUE(row >= 0 && row <= 28 && row % 2 == 0) << p;
  }
  // A view as wide as the map has only origin 0, even when its largest origin came out below 0.
  HQViewInput wide = {0, 0, 50, 50, -2, -2, 3, 3};
  MoveHQViewRectTo(wide, 147, 147, &rect);
  EXPECT_EQ(rect.x, 3);
  EXPECT_EQ(rect.y, 3);
}

TEST_F(HQOverview, ADragStartsOnlyOnThePicture) {
  struct Case {
    int x, y, starts;
  } cases[] = {{3, 3, 1}, {147, 147, 1}, {75, 3, 1}, {2, 75, 0}, {75, 2, 0}, {148, 75, 0},
               {75, 148, 0}, {0, 0, 0}, {30, 160, 0} /* the buttons' row */};
  for (const Case& c : cases) EXPECT_EQ(IsHQDragStart(c.x, c.y), c.starts) << c.x << "," << c.y;
}

TEST_F(HQOverview, TheModeButtonsBehaveAsARadioGroup) {
  // At start: button 1 (3150) pressed.
  HQButtonDraw draw = DecideHQButtonDraw(3150, 0, 0);
  EXPECT_EQ(draw.bitmap, 8248);
  EXPECT_TRUE(draw.pressed);
  EXPECT_EQ(draw.repaintButton, 0);
  EXPECT_EQ(DecideHQButtonDraw(3151, 0, 0).bitmap, 8246);
  EXPECT_EQ(DecideHQButtonDraw(3152, 0, 1).bitmap, 8253) << "disabled";
  // Pressing 3151: pushed (selection change), it becomes the pressed mode.
  draw = DecideHQButtonDraw(3151, 1, 0);
  EXPECT_EQ(draw.bitmap, 8249);
  EXPECT_EQ(GetHQPressedMode(), 2);
  // Released: the shown mode's button (still 1) is repainted normal, 3151 stays pressed.
  draw = DecideHQButtonDraw(3151, 1, 0);
  EXPECT_EQ(draw.repaintButton, 3150);
  EXPECT_EQ(draw.repaintBitmap, 8245);
  EXPECT_EQ(draw.bitmap, 8249);
  SetHQDisplayMode(2);  // the command then switches the mode
  EXPECT_EQ(DecideHQButtonDraw(3150, 0, 0).bitmap, 8245);
  EXPECT_EQ(DecideHQButtonDraw(3150, 0, 0).repaintButton, 0);
  EXPECT_EQ(DecideHQButtonDraw(3151, 0, 0).bitmap, 8249) << "a plain redraw keeps it pressed";
  // Not a mode button.
  EXPECT_EQ(DecideHQButtonDraw(3149, 1, 0).bitmap, 0);
  EXPECT_EQ(DecideHQButtonDraw(3153, 1, 0).bitmap, 0);
  EXPECT_EQ(GetHQPressedMode(), 2);
  SetHQDisplayMode(7);
  EXPECT_EQ(GetHQDisplayMode(), 2) << "modes outside 1-3 are ignored";
}

}  // namespace
