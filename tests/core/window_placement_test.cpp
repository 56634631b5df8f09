// Saved and restored window places and sizes, and tool-window snapping.
#include <gtest/gtest.h>

#include <vector>

#include "display/window_placement.h"

namespace {

const PlacementMetrics kScreen = {1024, 768, 18, 0, 0};
const PlacementMetrics kScreenAndClient = {1024, 768, 18, 800, 500};  // an MDI client of 800 x 500

PlacementResult Restore(int slot, int x, int y, int state, int w, int h, int outerW = 400, int outerH = 300,
                        int clientW = 390, int clientH = 270, const PlacementMetrics& m = kScreen) {
  return ComputeRestorePlacement(slot, x, y, state, w, h, outerW, outerH, clientW, clientH, m);
}

}  // namespace

TEST(WindowPlacement, RestoreTable) {
  struct Case {
    const char* what;
    int slot, x, y, state, w, h;
    PlacementResult expected;
  } cases[] = {
      {"unit table without a place keeps its size at 0,0", 1, -1, -1, 0, kNoSavedSize, kNoSavedSize,
       {kPlaceMoveWindow, 0, 0, 400, 300, kShowNormal}},
      {"map view with a saved place and size", 5, 10, 20, 1, 640, 480, {kPlaceMoveWindow, 10, 20, 640, 480, kShowNormal}},
      {"map view with a place but no size", 5, 10, 20, 1, kNoSavedSize, kNoSavedSize,
       {kPlaceMoveWindow, 10, 20, 400, 300, kShowNormal}},
      {"main frame too small", 13, 5, 6, 1, 99, 600, {kPlaceMoveWindow, 5, 6, 800, 600, kShowNormal}},
      {"main frame without a size", 13, -1, -1, 0, kNoSavedSize, kNoSavedSize,
       {kPlaceMoveWindow, 0, 0, 800, 600, kShowNormal}},
      {"main frame minimised", 13, 5, 6, 2, 900, 700, {kPlaceMoveWindow, 5, 6, 900, 700, kShowMinimised}},
      {"main frame maximised", 13, 5, 6, 3, 900, 59, {kPlaceMoveWindow, 5, 6, 800, 600, kShowMaximised}},
      {"HQ beyond the right edge", 0, 1024, 40, 1, 0, 0, {kPlaceSetPosition, 1024 - 2 * 390, 40, 400, 300, kShowNormal}},
      // Pulled back by the client height and caption, then held: the whole outer window shows.
      {"tool panel beyond the bottom", 3, 30, 900, 1, 0, 0, {kPlaceSetPosition, 30, 768 - 300, 400, 300, kShowNormal}},
      {"an MDI child without a known client keeps its place", 9, 2000, 2000, 1, 0, 0,
       {kPlaceSetPosition, 2000, 2000, 400, 300, kShowNormal}},
      // Held inside the screen on all four sides.
      {"main frame larger than the screen", 13, 5, 6, 1, 5000, 4000, {kPlaceMoveWindow, 0, 0, 1024, 768, kShowNormal}},
      {"main frame off the top left", 13, -500, -32768, 3, 800, 600, {kPlaceMoveWindow, 0, 0, 800, 600, kShowMaximised}},
      {"main frame partly off the bottom right", 13, 900, 700, 1, 800, 600,
       {kPlaceMoveWindow, 224, 168, 800, 600, kShowNormal}},
      {"tool panel off the top left", 3, -32768, -32768, 1, 0, 0, {kPlaceSetPosition, 0, 0, 400, 300, kShowNormal}},
      {"HQ partly beyond the right edge", 0, 900, 40, 1, 0, 0, {kPlaceSetPosition, 624, 40, 400, 300, kShowNormal}},
      {"terrain information partly off the left", 7, -100, 700, 1, 0, 0,
       {kPlaceSetPosition, 0, 468, 400, 300, kShowNormal}},
      {"unit information without a place", 6, -1, -1, 0, 0, 0, {kPlaceSetPosition, 0, 0, 400, 300, kShowNormal}},
  };
  for (const Case& c : cases) {
    PlacementResult r = Restore(c.slot, c.x, c.y, c.state, c.w, c.h);
    EXPECT_EQ(r.call, c.expected.call) << c.what;
    EXPECT_EQ(r.x, c.expected.x) << c.what;
    EXPECT_EQ(r.y, c.expected.y) << c.what;
    if (c.expected.call == kPlaceMoveWindow) {
      EXPECT_EQ(r.width, c.expected.width) << c.what;
      EXPECT_EQ(r.height, c.expected.height) << c.what;
    }
    EXPECT_EQ(r.show, c.expected.show) << c.what;
  }
}

// Saving keeps the outer size and restoring gives that outer size again: closing and reopening
// a window any number of times never grows it by its frame.
// The MDI children are held inside the MDI client, where the person can reach them.
TEST(WindowPlacement, MdiChildrenAreHeldInsideTheClient) {
  PlacementResult r = Restore(9, 2000, 2000, 1, 0, 0, 400, 300, 390, 270, kScreenAndClient);
  EXPECT_EQ(r.call, kPlaceSetPosition);
  EXPECT_EQ(r.x, 800 - 400);
  EXPECT_EQ(r.y, 500 - 300);
  r = Restore(11, -40, -32768, 1, 0, 0, 400, 300, 390, 270, kScreenAndClient);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  r = Restore(5, 10, 20, 1, 2000, 1500, 400, 300, 390, 270, kScreenAndClient);  // a larger frame last time
  EXPECT_EQ(r.call, kPlaceMoveWindow);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 500);
  r = Restore(1, 100, 50, 1, 300, 200, 400, 300, 390, 270, kScreenAndClient);  // inside: as saved
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 200);
}

// A tool window without a saved place goes to the right-hand column of the frame's client area,
// below the menu bar and below the tool windows already there.
TEST(WindowPlacement, FirstPlacesLeaveTheMenusFree) {
  const PixelRect area(0, 46, 800, 600);  // the frame's client area on the screen
  struct Case {
    const char* what;
    std::vector<PixelRect> taken;
    int width, height, x, y;
  } cases[] = {
      {"alone: the top of the column", {}, 160, 200, 640, 46},
      {"under the tool panel", {PixelRect(640, 46, 800, 246)}, 160, 190, 640, 246},
      {"under two windows", {PixelRect(640, 246, 800, 436), PixelRect(640, 46, 800, 246)}, 160, 100, 640, 436},
      {"a window elsewhere is no obstacle", {PixelRect(100, 46, 260, 246)}, 160, 200, 640, 46},
      {"a full column: the next one to its left", {PixelRect(640, 46, 800, 500)}, 160, 200, 480, 46},
      {"every column full: the top right", {PixelRect(0, 46, 800, 500)}, 160, 200, 640, 46},
      {"an area narrower than the window: its left", {}, 900, 100, 0, 46},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ComputeFirstToolWindowPlace(area, c.width, c.height, c.taken.data(), (int)c.taken.size(), &x, &y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
    EXPECT_GE(y, area.top) << c.what << ": over the menu bar";
  }
  for (int slot = 0; slot < kSlotCount; slot++)
    EXPECT_EQ(IsFirstPlacedSlot(slot), slot == 0 || slot == 3 || slot == 6 || slot == 7) << slot;
}

// The other windows without a saved place keep clear of the windows already open (the map view,
// the tool windows, each other): the top-most, left-most clear place, else the least covered.
TEST(WindowPlacement, FirstPlacesKeepClearOfTheWindowsOpen) {
  const PixelRect area(0, 0, 1000, 700);                 // an MDI client
  const PixelRect view(0, 0, 617, 340), panel(840, 0, 1000, 200);
  struct Case {
    const char* what;
    std::vector<PixelRect> taken;
    int width, height, x, y;
  } cases[] = {
      {"alone: the corner", {}, 260, 283, 0, 0},
      {"beside the map view", {view}, 200, 283, 617, 0},
      {"between the map view and the tool panel", {view, panel}, 220, 283, 617, 0},
      {"too wide for the gap: below the tool panel", {view, panel}, 260, 283, 617, 200},
      {"no room beside: below the map view", {view, PixelRect(617, 0, 1000, 700)}, 260, 283, 0, 340},
      {"below it, beside the one there", {view, PixelRect(617, 0, 1000, 700), PixelRect(0, 340, 260, 623)}, 260, 283,
       260, 340},
      {"a window too wide to fit beside: below", {view}, 587, 300, 0, 340},
      {"no clear place: the least covered, left-most",
       {PixelRect(0, 0, 1000, 600), PixelRect(0, 600, 500, 700)}, 400, 200, 500, 500},
      {"larger than the area: its corner", {view}, 1200, 800, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ComputeClearWindowPlace(area, c.width, c.height, c.taken.data(), (int)c.taken.size(), &x, &y);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
  // On the screen, below the menu bar: the chat window keeps to the frame's client area.
  int x = -1, y = -1;
  const PixelRect client(4, 42, 796, 596), tool(638, 42, 796, 243);
  ComputeClearWindowPlace(client, 300, 200, &tool, 1, &x, &y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 42) << "over the menu bar";
  for (int slot = 0; slot < kSlotCount; slot++)
    EXPECT_EQ(IsClearPlacedSlot(slot), slot == 1 || slot == 2 || (slot >= 8 && slot <= 12)) << slot;
}

TEST(WindowPlacement, SizeIsStableAcrossCloseAndReopen) {
  for (int slot : {1, 5, 13}) {
    int outerW = 500, outerH = 350;  // the window as first made
    int savedW = outerW, savedH = outerH;
    for (int round = 0; round < 5; round++) {
      PlacementResult r = Restore(slot, 12, 34, 1, savedW, savedH, 300, 200, 290, 170);
      ASSERT_EQ(r.call, kPlaceMoveWindow);
      EXPECT_EQ(r.width, outerW) << slot << " round " << round;
      EXPECT_EQ(r.height, outerH) << slot << " round " << round;
      savedW = r.width, savedH = r.height;  // what SaveWindowPlacement reads back
    }
  }
}

TEST(WindowPlacement, WhatIsSavedWhere) {
  for (int slot : {0, 3, 4, 6, 7, 12, 13}) EXPECT_EQ(IsScreenPlacedSlot(slot), 1) << slot;
  for (int slot : {1, 2, 5, 8, 9, 10, 11}) EXPECT_EQ(IsScreenPlacedSlot(slot), 0) << slot;
  for (int slot = 0; slot < kSlotCount; slot++) EXPECT_EQ(IsSizedSlot(slot), slot == 1 || slot == 5 || slot == 13);
}

namespace {

// A layout with the tool panel at (100, 100)-(200, 400) and the moving window given.
SnapLayout Layout(int moving, const PixelRect& movingRect) {
  SnapLayout l = {};
  l.windows[kSnapToolPanel] = {1, 1, PixelRect(100, 100, 200, 400)};
  l.windows[moving] = {1, 1, movingRect};
  l.moving = moving;
  l.borderWidth = 1;
  l.screenWidth = 1024;
  l.screenHeight = 768;
  return l;
}

}  // namespace

TEST(WindowSnapping, SideTable) {
  const PixelRect o(100, 100, 200, 400);
  struct Case {
    PixelRect w;
    int side;
  } cases[] = {
      {PixelRect(0, 150, 81, 250), 2},     // right edge 19 short of the left edge: left of it
      {PixelRect(0, 150, 80, 250), 2},     // 20 short: still within the reach (e - 20 <= v)
      {PixelRect(0, 150, 79, 250), 4},     // 21 short: too far
      {PixelRect(219, 150, 300, 250), 3},  // left edge 19 past the right edge: right of it
      {PixelRect(220, 150, 300, 250), 4},  // 20 past
      {PixelRect(181, 150, 260, 250), 3},  // overlapping by 19 still counts as near
      {PixelRect(120, 0, 180, 95), 0},     // above
      {PixelRect(120, 405, 180, 500), 1},  // below
      {PixelRect(219, 50, 300, 450), 4},   // taller than the other at both ends: no side
      {PixelRect(219, 400, 300, 450), 3},  // its top on the other's bottom edge (ends included)
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetSnapSide(c.w, o), c.side) << c.w.left << "," << c.w.top << "-" << c.w.right << "," << c.w.bottom;
}

TEST(WindowSnapping, RightOfThePanelAlignsTheTops) {
  int x = -1, y = -1;
  SnapLayout l = Layout(kSnapHq, PixelRect(219, 180, 319, 260));
  ASSERT_EQ(ComputeSnapPosition(l, 0, &x, &y), 1);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  l = Layout(kSnapHq, PixelRect(220, 180, 320, 260));
  EXPECT_EQ(ComputeSnapPosition(l, 0, &x, &y), 0) << "20 pixels away stays where it was released";
}

TEST(WindowSnapping, RightSideStacksUnderAWindowInTheColumn) {
  // Unit information sits right of the panel from 100 to 160; the HQ released lower in that
  // column lands under it.
  SnapLayout l = Layout(kSnapHq, PixelRect(210, 250, 310, 330));
  l.windows[kSnapUnitInfo] = {1, 1, PixelRect(200, 100, 300, 160)};
  int x, y;
  ASSERT_EQ(SnapAgainstWindow(l, l.windows[kSnapToolPanel].rect, 0, &x, &y), 1);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 160);
}

TEST(WindowSnapping, LeftSideNeedsAnEdgeWithStatusZero) {
  SnapLayout l = Layout(kSnapHq, PixelRect(10, 200, 90, 260));
  int x, y;
  EXPECT_EQ(SnapAgainstWindow(l, l.windows[kSnapToolPanel].rect, 0, &x, &y), 0);
  EXPECT_EQ(ComputeSnapPosition(l, 0, &x, &y), 0) << "no other candidate yields a place";
  // With the terrain information window standing in the landing column, its bottom decides.
  l.windows[kSnapTerrainInfo] = {1, 1, PixelRect(20, 100, 100, 150)};
  ASSERT_EQ(ComputeSnapPosition(l, 0, &x, &y), 1);
  EXPECT_EQ(x, 100 - 80);
  EXPECT_EQ(y, 150);
}

TEST(WindowSnapping, StatusOneAlignsBottomsAndOtherStatusKeepsTheTop) {
  SnapLayout l = Layout(kSnapUnitInfo, PixelRect(215, 200, 295, 260));
  int x, y;
  ASSERT_EQ(SnapAgainstWindow(l, l.windows[kSnapToolPanel].rect, 1, &x, &y), 1);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 400 - 60);
  ASSERT_EQ(SnapAgainstWindow(l, l.windows[kSnapToolPanel].rect, 2, &x, &y), 1);
  EXPECT_EQ(y, 200);
}

TEST(WindowSnapping, AboveAndBelowKeepTheLeftAndClampToTheScreen) {
  SnapLayout l = Layout(kSnapHq, PixelRect(120, 20, 220, 90));
  int x, y;
  ASSERT_EQ(ComputeSnapPosition(l, 0, &x, &y), 1);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 100 - 70);
  // A panel at the top of the screen: the window above it is clamped to y = 0.
  l = Layout(kSnapHq, PixelRect(120, -60, 220, 10));
  l.windows[kSnapToolPanel].rect = PixelRect(100, 15, 200, 300);
  ASSERT_EQ(ComputeSnapPosition(l, 0, &x, &y), 1);
  EXPECT_EQ(y, 0);
}

TEST(WindowSnapping, HiddenOrMissingWindowsAreNoCandidates) {
  SnapLayout l = Layout(kSnapHq, PixelRect(219, 180, 319, 260));
  l.windows[kSnapToolPanel].visible = 0;
  int x, y;
  EXPECT_EQ(ComputeSnapPosition(l, 0, &x, &y), 0);
  l.windows[kSnapToolPanel].visible = 1;
  l.windows[kSnapHq].visible = 0;
  EXPECT_EQ(ComputeSnapPosition(l, 0, &x, &y), 0) << "a hidden moving window does not snap";
}

TEST(WindowSnapping, EdgeSearchOrderAndRows) {
  SnapLayout l = Layout(kSnapHq, PixelRect(300, 300, 400, 400));
  // Two windows cover the test point: the terrain information window comes before the unit
  // information window in the search order.
  l.windows[kSnapUnitInfo] = {1, 0, PixelRect(500, 0, 600, 120)};
  l.windows[kSnapTerrainInfo] = {1, 0, PixelRect(500, 0, 600, 110)};
  EXPECT_EQ(FindWindowEdgeAt(l, 497, 50, 0), 110) << "invisible windows count for the edge search";
  EXPECT_EQ(FindWindowEdgeAt(l, 497, 50, 1), 0);
  EXPECT_EQ(FindWindowEdgeAt(l, 400, 50, 0), -1);
  // Mode 0 walks from the lower of the two rows upwards, excluding the upper row.
  EXPECT_EQ(SearchWindowEdge(l, 497, 100, 0), 120) << "row 119 is met first, inside the unit information";
  EXPECT_EQ(SearchWindowEdge(l, 497, 299, 0), -1) << "rows 300..300 only";
  EXPECT_EQ(SearchWindowEdge(l, 497, 100, 7), -1);
}
