// View geometry: pixel -> hex against a point-in-hexagon reference at both zooms, the view's
// arithmetic, scrolling to a hex, the window beside a hex, the map size from a file and the
// viewing nation of a network game.
#include <gtest/gtest.h>

#include <vector>

#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "network/play_mode.h"
#include "tests/core/map_view_fixture.h"

namespace {

using mapview::InsideHexagon;

class ViewGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMapViewHooks(nullptr);
    SetViewScrollBarSizes(16, 16);
    SetViewGeometry(kMapSize, 32);
  }
  void TearDown() override { SetMapViewHooks(nullptr); }
};

// The reference hex of a view pixel at origin (oc, orow): the one whose half-open hexagon holds
// the point; (-1, -1) when that hex lies off the map.
void ReferenceHex(int w, int oc, int orow, int px, int py, int* column, int* row) {
  const int step = w - w / 4, r0 = py / step;
  for (int r = r0 - 1; r <= r0 + 1; r++) {
    for (int c = -2; c <= kMapSize + 1; c++) {
      const int left = c * w + ((r & 1) ? w / 2 : 0), top = r * step;
      if (!InsideHexagon(w, px - left, py - top)) continue;
      const bool on = oc + c >= 0 && oc + c < kMapSize && orow + r >= 0 && orow + r < kMapSize;
      *column = on ? c : -1;
      *row = on ? r : -1;
      return;
    }
  }
  *column = *row = -1;
}

TEST_F(ViewGeometryTest, PixelToHexMatchesTheHexagonsAtEveryPixelOfBothZooms) {
  for (int w : {32, 16}) {
    SetViewGeometry(kMapSize, w);
    FitViewToClient(4000, 4000, nullptr, nullptr);  // the whole map visible, origin (0, 0)
    const int width = GetViewGeometry()->wholeMap.right + w, height = GetViewGeometry()->wholeMap.bottom + w;
    int mismatches = 0;
    for (int py = 0; py < height; py++) {
      for (int px = 0; px < width; px++) {
        int c, r, rc, rr;
        const int ok = PixelToHex(px, py, &c, &r);
        ReferenceHex(w, 0, 0, px, py, &rc, &rr);
        if (c != rc || r != rr || ok != (rc >= 0)) {
          if (++mismatches < 5) ADD_FAILURE() << "w " << w << " pixel " << px << "," << py << ": " << c << "," << r
                                              << " want " << rc << "," << rr;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "hex width " << w;
  }
}

TEST_F(ViewGeometryTest, PixelToHexEdgeCasesAndTheScrollOrigin) {
  int c, r;
  EXPECT_EQ(PixelToHex(0, 0, &c, &r), 0);  // the pointed-top corner: the hex above and left
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(PixelToHex(16, 0, &c, &r), 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(PixelToHex(5, 30, &c, &r), 0);  // row 1's left half-hex gap
  FitViewToClient(656, 496, nullptr, nullptr);
  SetScrollOrigin(2, 4);
  EXPECT_EQ(PixelToHex(5, 30, &c, &r), 1);  // the same pixel is column 1 of the map now
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(PixelToHex(0, 0, &c, &r), 1);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, -1);
}

TEST_F(ViewGeometryTest, ViewArithmetic) {
  struct Case {
    int w, clientWidth, clientHeight;
    int visibleColumns, visibleRows, fittedWidth, fittedHeight, maxColumn, maxRow;
  } cases[] = {
      {32, 656, 496, 20, 20, 672, 504, 28, 28},
      {32, 640, 480, 18, 18, 608, 456, 30, 30},
      {32, 100, 100, 2, 2, 96, 72, 46, 46},
      {16, 640, 480, 38, 38, 632, 476, 10, 10},
      {32, 3000, 3000, 92, 124, 2976, 3000, 0, 0},  // larger than the map: the maximum stays 0
  };
  for (const Case& t : cases) {
    SetViewGeometry(kMapSize, t.w);
    int fw, fh;
    FitViewToClient(t.clientWidth, t.clientHeight, &fw, &fh);
    const ViewGeometry* v = GetViewGeometry();
    SCOPED_TRACE(testing::Message() << t.w << " " << t.clientWidth << "x" << t.clientHeight);
    EXPECT_EQ(v->visibleColumns, t.visibleColumns);
    EXPECT_EQ(v->visibleRows, t.visibleRows);
    EXPECT_EQ(fw, t.fittedWidth);
    EXPECT_EQ(fh, t.fittedHeight);
    EXPECT_EQ(v->maxOriginColumn, t.maxColumn);
    EXPECT_EQ(v->maxOriginRow, t.maxRow);
    EXPECT_EQ(v->renderColumns, t.visibleColumns + 1);
    EXPECT_EQ(v->renderExtentX, v->renderColumns * t.w);
    EXPECT_EQ(v->view.right, v->renderExtentX);
  }
}

TEST_F(ViewGeometryTest, SizesOfTheWholeMapAndTheMapSizeFromAFile) {
  struct Case {
    int mapSize, w, kept, right, bottom;
  } cases[] = {{48, 32, 48, 1552, 1160}, {48, 16, 48, 776, 580}, {30, 32, 30, 1552, 1160},
               {0, 32, 48, 1552, 1160},  {49, 32, 48, 1552, 1160}, {255, 16, 48, 776, 580}};
  for (const Case& t : cases) {
    SetViewGeometry(t.mapSize, t.w);
    EXPECT_EQ(GetViewGeometry()->mapSize, t.kept) << t.mapSize;
    EXPECT_EQ(GetViewGeometry()->wholeMap.right, t.right);
    EXPECT_EQ(GetViewGeometry()->wholeMap.bottom, t.bottom);
    EXPECT_EQ(GetViewGeometry()->rowStep, t.w - t.w / 4);
  }
  // A map size byte of 200 never lets a pixel reach column or row 48.
  SetViewGeometry(200, 32);
  FitViewToClient(4000, 4000, nullptr, nullptr);
  int c, r;
  EXPECT_EQ(PixelToHex(48 * 32 + 20, 100, &c, &r), 0);
  EXPECT_EQ(PixelToHex(100, 48 * 24 + 10, &c, &r), 0);
  EXPECT_EQ(PixelToHex(47 * 32 + 20, 47 * 24 + 16, &c, &r), 1);
  EXPECT_EQ(c, 47);
}

TEST_F(ViewGeometryTest, HexToViewPixelShiftsOddRowsAndRowMinusOne) {
  struct Case {
    int column, row, x, y;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 48, 24}, {-1, -1, -16, -24}, {2, 2, 64, 48}, {0, 3, 16, 72}};
  for (const Case& t : cases) {
    int x, y;
    HexToViewPixel(t.column, t.row, &x, &y);
    EXPECT_EQ(x, t.x) << t.column << "," << t.row;
    EXPECT_EQ(y, t.y);
  }
}

TEST_F(ViewGeometryTest, ScrollToHexCentresTheHexOnEvenOrigins) {
  // 18 visible columns and 20 rows: a 624 x 512 view at 32-pixel hexes (with 16-pixel bars).
  FitViewToClient(16 + 18 * 32 + 16, 16 + 20 * 24 + 8, nullptr, nullptr);
  ASSERT_EQ(GetViewGeometry()->visibleColumns, 18);
  ASSERT_EQ(GetViewGeometry()->visibleRows, 20);
  struct Case {
    int x, y, column, row;
  } cases[] = {{47, 47, 30, 28}, {0, 0, 0, 0}, {26, 10, 18, 0}, {20, 20, 12, 10}, {43, 27, 30, 18}};
  for (const Case& t : cases) {
    int c, r;
    ComputeScrollOriginForHex(t.x, t.y, &c, &r);
    EXPECT_EQ(c, t.column) << t.x << "," << t.y;
    EXPECT_EQ(r, t.row) << t.x << "," << t.y;
  }
  // An odd origin becomes the next even one, or the one before when that exceeds the maximum.
  FitViewToClient(16 + 30 * 32 + 16, 496, nullptr, nullptr);  // 30 columns: maximum 18
  int c, r;
  ComputeScrollOriginForHex(32, 0, &c, &r);  // 32 - 15 = 17 -> 18
  EXPECT_EQ(c, 18);
  FitViewToClient(16 + 28 * 32 + 16, 496, nullptr, nullptr);  // 28 columns: maximum 20
  ComputeScrollOriginForHex(29, 0, &c, &r);                   // 15 -> 16
  EXPECT_EQ(c, 16);
  SetViewGeometry(47, 32);                                    // an odd map: 30 columns, maximum 17
  FitViewToClient(16 + 30 * 32 + 16, 496, nullptr, nullptr);
  ComputeScrollOriginForHex(32, 0, &c, &r);                   // 17 -> 18 exceeds 17 -> 16
  EXPECT_EQ(c, 16);
}

int g_hqSyncs = 0, g_thumbColumn = -1, g_thumbRow = -1;
void CountHqSync() { g_hqSyncs++; }
void RecordThumbs(int column, int row) { g_thumbColumn = column, g_thumbRow = row; }

TEST_F(ViewGeometryTest, ScrollToAVisibleHexWithoutForceChangesNothing) {
  GetMapViewHooks()->notifyHqSync = CountHqSync;
  GetMapViewHooks()->setScrollThumbs = RecordThumbs;
  g_hqSyncs = 0;
  FitViewToClient(640, 480, nullptr, nullptr);
  ScrollToHex(5, 5, 0);
  EXPECT_EQ(g_hqSyncs, 0);
  EXPECT_EQ(GetViewGeometry()->originColumn, 0);
  ScrollToHex(5, 5, 1);  // forced: the same origin, but the view is told
  EXPECT_EQ(g_hqSyncs, 1);
  ScrollToHex(40, 40, 0);
  EXPECT_EQ(g_hqSyncs, 2);
  EXPECT_EQ(GetViewGeometry()->originColumn, 30);
  EXPECT_EQ(g_thumbColumn, 30);
  EXPECT_EQ(g_thumbRow, 30);
  EXPECT_TRUE(IsHexVisible(40, 40));
  EXPECT_FALSE(IsHexVisible(29, 40));
  // SetScrollOrigin holds the origin to the maximum and to even numbers.
  SetScrollOrigin(35, 7);
  EXPECT_EQ(GetViewGeometry()->originColumn, 30);
  EXPECT_EQ(GetViewGeometry()->originRow, 6);
  EXPECT_EQ(GetViewGeometry()->renderColumns, 18 + 3);
}

TEST_F(ViewGeometryTest, WindowBesideHexByPosStatusAndScreenEdges) {
  struct Case {
    int px, py, beside, posStatus, x, y;
  } cases[] = {
      {300, 300, 1, 0, 300 - 100 - 16, 300 - 50},  // above left
      {300, 300, 1, 1, 300 - 100 - 16, 300 + 32},  // below left
      {300, 300, 1, 2, 300 + 48, 300 - 50},        // above right
      {300, 300, 1, 3, 300 + 48, 300 + 32},        // below right
      {300, 300, 0, 3, 300 + 96, 300 + 64},        // not beside: moved further
      {600, 300, 1, 3, 600 + 48 - 164, 332},       // past the right edge
      {50, 20, 1, 0, 50 - 116 + 164, 20 - 50 + 82},  // past the left and top edges
      {300, 460, 1, 3, 348, 460 + 32 - 82},        // past the bottom
  };
  for (const Case& t : cases) {
    int x, y;
    ComputeWindowBesideHex(t.px, t.py, 32, 100, 50, t.beside, t.posStatus, 640, 480, &x, &y);
    EXPECT_EQ(x, t.x) << t.px << "," << t.py << " pos " << t.posStatus;
    EXPECT_EQ(y, t.y) << t.px << "," << t.py << " pos " << t.posStatus;
  }
}

int OwnSlot2() { return 2; }
int SlotCountry(int slot) { return slot == 2 ? 0 : 255; }

TEST(ViewingNation, NetworkGameShowsThisMachinesChosenNation) {
  ASSERT_EQ(AllocGameData(), 1);
  SetLocalGame(0);
  SessionQueryHooks session = {OwnSlot2, SlotCountry, nullptr};
  SetSessionQueryHooks(&session);
  GetGameHeader()->sightNation = 4;
  UpdateViewingCountry(0);
  EXPECT_EQ(GetGameHeader()->sightNation, 1);  // slot 2 chose nation 1, not nation 3
  SetViewingCountry(0, 0);
  SetViewingCountry(5, 0);
  EXPECT_EQ(GetGameHeader()->sightNation, 1);
  SetSessionQueryHooks(nullptr);
  SetLocalGame(1);
  FreeGameData();
}

}  // namespace
