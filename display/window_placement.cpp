// window_placement.cpp -- saved and restored window places, and snapping.
#include "display/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A window's start on one axis held so that the window lies within [0, room); 0 when it is larger.
int HoldAxis(int start, int size, int room) {
  // The far edge is tested first and zero last, so size wins over start: start 700, size 200, room
  // 800 gives 600, while size 900 gives -100 and then 0.
  if (start + size > room) start = room - size;
  return start < 0 ? 0 : start;
}

}  // namespace

PlacementResult ComputeRestorePlacement(int slot, int savedX, int savedY, int savedState, int savedWidth,
                                        int savedHeight, int outerWidth, int outerHeight, int clientWidth,
                                        int clientHeight, const PlacementMetrics& m) {
  PlacementResult r = {kPlaceSetPosition, 0, 0, outerWidth, outerHeight, kShowNormal};
  // Only x marks a missing position. With x at -1 the saved y is ignored too, and both stay 0.
  const bool positioned = savedX != -1;
  if (positioned) r.x = savedX, r.y = savedY;
  const bool sizeSaved = savedWidth != kNoSavedSize && savedHeight != kNoSavedSize;
  switch (slot) {
    case kSlotUnitTable:
    case kSlotMapView:
      r.call = kPlaceMoveWindow;
      // The saved size is taken as a pair or not at all; otherwise the outer size already in r
      // stands, so MoveWindow leaves the window as large as it is.
      if (positioned && sizeSaved && savedWidth > 0 && savedHeight > 0) r.width = savedWidth, r.height = savedHeight;
      break;
    case kSlotMainFrame:
      r.call = kPlaceMoveWindow;
      r.width = savedWidth, r.height = savedHeight;
      // A missing size key is the lowest int, so it falls below these limits as well. One side
      // that is too small replaces both: 90 x 500 becomes 800 x 600.
      if (r.width < 100 || r.height < 60) r.width = 800, r.height = 600;
      r.show = savedState == kSlotStateMinimised ? kShowMinimised
               : savedState == kSlotStateMaximised ? kShowMaximised
                                                   : kShowNormal;
      break;
    default: {
      int height = clientHeight + m.captionHeight;
      // This applies only to a start wholly beyond the screen: with screen width 1024 and client
      // width 200, x 1100 becomes 624. A window at x 1000 skips it and is moved by HoldAxis below,
      // just far enough to fit.
      if (IsFirstPlacedSlot(slot) && r.x >= m.screenWidth) r.x = m.screenWidth - 2 * clientWidth;
      if (IsFirstPlacedSlot(slot) && r.y >= m.screenHeight) r.y = m.screenHeight - height;
      break;
    }
  }
  // Held where it can be reached.
  if (slot == kSlotMainFrame) {
    // The size is cut before HoldAxis uses it: a frame 1280 wide on a 1024 screen becomes 1024
    // wide and starts at 0.
    r.width = std::min(r.width, m.screenWidth);
    r.height = std::min(r.height, m.screenHeight);
  }
  // The command and chat windows match neither branch and keep their position as it is; they are
  // placed in screen coordinates, so the MDI area's size does not apply to them.
  if (slot == kSlotMainFrame || IsFirstPlacedSlot(slot)) {
    r.x = HoldAxis(r.x, r.width, m.screenWidth);
    r.y = HoldAxis(r.y, r.height, m.screenHeight);
  } else if (!IsScreenPlacedSlot(slot) && m.areaWidth > 0 && m.areaHeight > 0) {
    // SetWindowPos leaves the size unchanged, so a width cut here would hold the window by a size
    // it does not have.
    if (r.call == kPlaceMoveWindow) {
      r.width = std::min(r.width, m.areaWidth);
      r.height = std::min(r.height, m.areaHeight);
    }
    r.x = HoldAxis(r.x, r.width, m.areaWidth);
    r.y = HoldAxis(r.y, r.height, m.areaHeight);
  }
  return r;
}

int IsFirstPlacedSlot(int slot) {
  return slot == kSlotHq || slot == kSlotToolPanel || slot == kSlotUnitInfo || slot == kSlotTerrainInfo;
}

// Width must be above 0, since each column steps left by it. With area (0, 0, 800, 600), a 200 x
// 150 window and (600, 0, 800, 150) taken, the top moves from 0 to 150 and the place is (600,
// 150).
void ComputeFirstToolWindowPlace(const PixelRect& area, int width, int height, const PixelRect* taken, int count,
                                 int* x, int* y) {
  // Columns from the right edge leftwards; in each, from the top down below every taken window
  // the place would overlap (each pass moves below one, so count + 1 passes settle a column).
  for (int left = area.right - width; left >= area.left; left -= width) {
    int top = area.top;
    for (int pass = 0; pass <= count; pass++) {
      int below = top;
      for (int i = 0; i < count; i++) {
        const PixelRect& t = taken[i];
        // All four comparisons are strict, so windows that only touch do not overlap and can stack
        // edge to edge.
        if (t.left < left + width && left < t.right && t.top < top + height && top < t.bottom)
          below = std::max(below, t.bottom);
      }
      // A pass that moved nothing means the place overlaps no taken window, so the column is
      // settled.
      if (below == top) break;
      top = below;
    }
    if (top + height <= area.bottom) {
      *x = left;
      *y = top;
      return;
    }
  }
  *x = std::max(area.left, area.right - width);
  *y = area.top;
}

int IsClearPlacedSlot(int slot) {
  switch (slot) {
    case kSlotUnitTable:
    case kSlotStatusTable:
    case kSlotNation:
    case kSlotWeapon:
    case kSlotTerrainList:
    case kSlotLabelTable:
    case kSlotChat:
      return 1;
  }
  return 0;
}

namespace {

// The area of the part of `a` that `b` covers.
int64_t OverlapArea(const PixelRect& a, const PixelRect& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are tested before multiplying, because rectangles apart on both axes give two
  // negatives: -10 times -20 would count as 200 covered.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

void ComputeClearWindowPlace(const PixelRect& area, int width, int height, const PixelRect* taken, int count, int* x,
                             int* y) {
  // Candidate starts on each axis: the area's two edges and, for every taken window, the places
  // just beyond each of its edges; each held inside the area.
  std::vector<int> xs = {area.left, area.right - width}, ys = {area.top, area.bottom - height};
  for (int i = 0; i < count; i++) {
    xs.push_back(taken[i].right);
    xs.push_back(taken[i].left - width);
    ys.push_back(taken[i].bottom);
    ys.push_back(taken[i].top - height);
  }
  // HoldAxis counts from 0, so the area's origin is taken off and added back. With an area from
  // 100 to 900 and width 300, a start of 700 is 600 inside, is held to 500 and becomes 600.
  // Duplicate starts do no harm.
  for (int& v : xs) v = area.left + HoldAxis(v - area.left, width, area.Width());
  for (int& v : ys) v = area.top + HoldAxis(v - area.top, height, area.Height());
  // Real coverage is never negative, so -1 lets the first candidate win whatever it covers.
  int64_t best = -1;
  int bx = xs[0], by = ys[0];
  for (int cy : ys) {
    for (int cx : xs) {
      const PixelRect place(cx, cy, cx + width, cy + height);
      int64_t covered = 0;
      // Coverage is summed per window, so a spot under two overlapping windows counts twice.
      for (int i = 0; i < count; i++) covered += OverlapArea(place, taken[i]);
      // Equal coverage is settled by the smaller y and then the smaller x, which makes the result
      // independent of the order of the candidates.
      const bool better = best < 0 || covered < best || (covered == best && (cy < by || (cy == by && cx < bx)));
      if (better) best = covered, bx = cx, by = cy;
    }
  }
  *x = bx;
  *y = by;
}

int IsScreenPlacedSlot(int slot) {
  switch (slot) {
    case kSlotHq:
    case kSlotToolPanel:
    case kSlotCommand:
    case kSlotUnitInfo:
    case kSlotTerrainInfo:
    case kSlotChat:
    case kSlotMainFrame:
      return 1;
  }
  return 0;
}

// These are the slots that ComputeRestorePlacement answers with kPlaceMoveWindow; the two must
// agree, or a saved size would not be restored.
int IsSizedSlot(int slot) { return slot == kSlotUnitTable || slot == kSlotMapView || slot == kSlotMainFrame; }

namespace {

// v lies within the reach of edge e: e - 20 <= v < e + 20.
bool Near(int v, int e) { return e - kSnapReach <= v && v < e + kSnapReach; }
bool Within(int v, int low, int high) { return low <= v && v <= high; }

const int kEdgeSearchOrder[kSnapWindowCount] = {kSnapToolPanel, kSnapHq, kSnapTerrainInfo, kSnapUnitInfo};

}  // namespace

int GetSnapSide(const PixelRect& w, const PixelRect& o) {
  bool rowsMeet = Within(w.top, o.top, o.bottom) || Within(w.bottom, o.top, o.bottom);
  bool columnsMeet = Within(w.left, o.left, o.right) || Within(w.right, o.left, o.right);
  // The order matters at corners, where a window may be near two sides: left wins over above. A
  // right edge at 195 is near a left edge at 200, since 180 <= 195 < 220.
  if (Near(w.right, o.left) && rowsMeet) return 2;
  if (Near(w.bottom, o.top) && columnsMeet) return 0;
  if (Near(w.left, o.right) && rowsMeet) return 3;
  if (Near(w.top, o.bottom) && columnsMeet) return 1;
  return kSnapNone;
}

int FindWindowEdgeAt(const SnapLayout& layout, int x, int y, int mode) {
  int px = x + 3 * layout.borderWidth;
  for (int index : kEdgeSearchOrder) {
    // The moving window is passed over, or the search could return its own edge.
    if (index == layout.moving || !layout.windows[index].exists) continue;
    const PixelRect& r = layout.windows[index].rect;
    // The bottom row lies outside the rectangle, so a window with bottom 120 is first met from
    // below at row 119, yet the edge returned is 120.
    if (r.left <= px && px < r.right && r.top <= y && y < r.bottom) return mode == 0 ? r.bottom : r.top;
  }
  return -1;
}

int SearchWindowEdge(const SnapLayout& layout, int x, int y, int mode) {
  const PixelRect& moving = layout.windows[layout.moving].rect;
  if (mode == 0) {
    int a = std::min(y, moving.top), b = std::max(y, moving.top);
    // The scan runs upwards to meet bottoms first. With y 100 and moving top 130 it tries rows 130
    // to 101; when y equals the moving top there are no rows and the result is -1.
    for (int row = b; row > a; row--) {
      int edge = FindWindowEdgeAt(layout, x, row, 0);
      if (edge != -1) return edge;
    }
  } else if (mode == 1) {
    int a = std::min(y, moving.bottom), b = std::max(y, moving.bottom);
    for (int row = a; row < b; row++) {
      int edge = FindWindowEdgeAt(layout, x, row, 1);
      if (edge != -1) return edge;
    }
  }
  return -1;
}

int SnapAgainstWindow(const SnapLayout& layout, const PixelRect& o, int windowStatus, int* outX, int* outY) {
  const PixelRect& w = layout.windows[layout.moving].rect;
  const int width = w.Width(), height = w.Height();
  int x, y;
  switch (GetSnapSide(w, o)) {
    case 0:
      x = w.left, y = o.top - height;
      break;
    case 1:
      x = w.left, y = o.bottom;
      break;
    case 2: {
      x = o.left - width;
      if (windowStatus == 0) {
        y = SearchWindowEdge(layout, x, o.top, 0);
        // On this side a missing edge gives up the snap and leaves the outputs untouched; on the
        // right side o's own top or bottom is used instead.
        if (y == -1) return 0;
      } else if (windowStatus == 1) {
        int edge = SearchWindowEdge(layout, x, o.bottom, 1);
        if (edge == -1) return 0;
        // Mode 1 finds the top of a window below, so the moving window's bottom is put there.
        y = edge - height;
      } else {
        // Any other status moves the window sideways only.
        y = w.top;
      }
      break;
    }
    case 3: {
      x = o.right;
      if (windowStatus == 0) {
        y = SearchWindowEdge(layout, x, o.top, 0);
        if (y == -1) y = o.top;
      } else if (windowStatus == 1) {
        int edge = SearchWindowEdge(layout, x, o.bottom, 1);
        y = (edge == -1 ? o.bottom : edge) - height;
      } else {
        y = w.top;
      }
      break;
    }
    default:
      return 0;
  }
  // The upper limit is applied before 0, so a window larger than the screen starts at 0. The clamp
  // can also push it over its neighbour: above a top of 50, a height of 120 gives -70 and then 0.
  x = std::max(0, std::min(x, layout.screenWidth - width));
  y = std::max(0, std::min(y, layout.screenHeight - height));
  *outX = x;
  *outY = y;
  return 1;
}

int ComputeSnapPosition(const SnapLayout& layout, int windowStatus, int* x, int* y) {
  // The index range is checked before the index is used to read the visible flag.
  if (layout.moving < 0 || layout.moving >= kSnapWindowCount || !layout.windows[layout.moving].visible) return 0;
  for (int index = 0; index < kSnapWindowCount; index++) {
    const SnapWindow& other = layout.windows[index];
    if (index == layout.moving || !other.exists || !other.visible) continue;
    // A neighbour that yields no position has not written x or y, so the next one starts afresh.
    if (SnapAgainstWindow(layout, other.rect, windowStatus, x, y)) return 1;
  }
  return 0;
}
