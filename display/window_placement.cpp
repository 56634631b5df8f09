// window_placement.cpp -- saved and restored window places, and snapping.
#include "display/window_placement.h"

#include <algorithm>

PlacementResult ComputeRestorePlacement(int slot, int savedX, int savedY, int savedState, int savedWidth,
                                        int savedHeight, int outerWidth, int outerHeight, int clientWidth,
                                        int clientHeight, const PlacementMetrics& m) {
  PlacementResult r = {kPlaceSetPosition, 0, 0, outerWidth, outerHeight, kShowNormal};
  const bool positioned = savedX != -1;
  if (positioned) r.x = savedX, r.y = savedY;
  const bool sizeSaved = savedWidth != kNoSavedSize && savedHeight != kNoSavedSize;
  switch (slot) {
    case kSlotUnitTable:
    case kSlotMapView:
      r.call = kPlaceMoveWindow;
      if (positioned && sizeSaved && savedWidth > 0 && savedHeight > 0) r.width = savedWidth, r.height = savedHeight;
      break;
    case kSlotMainFrame:
      r.call = kPlaceMoveWindow;
      r.width = savedWidth, r.height = savedHeight;
      if (r.width < 100 || r.height < 60) r.width = 800, r.height = 600;
      r.show = savedState == kSlotStateMinimised ? kShowMinimised
               : savedState == kSlotStateMaximised ? kShowMaximised
                                                   : kShowNormal;
      break;
    default: {
      int height = clientHeight + m.captionHeight;
      bool pulled = slot == kSlotHq || slot == kSlotToolPanel || slot == kSlotUnitInfo || slot == kSlotTerrainInfo;
      if (pulled && r.x >= m.screenWidth) r.x = m.screenWidth - 2 * clientWidth;
      if (pulled && r.y >= m.screenHeight) r.y = m.screenHeight - height;
      break;
    }
  }
  return r;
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
  if (Near(w.right, o.left) && rowsMeet) return 2;
  if (Near(w.bottom, o.top) && columnsMeet) return 0;
  if (Near(w.left, o.right) && rowsMeet) return 3;
  if (Near(w.top, o.bottom) && columnsMeet) return 1;
  return kSnapNone;
}

int FindWindowEdgeAt(const SnapLayout& layout, int x, int y, int mode) {
  int px = x + 3 * layout.borderWidth;
  for (int index : kEdgeSearchOrder) {
    if (index == layout.moving || !layout.windows[index].exists) continue;
    const PixelRect& r = layout.windows[index].rect;
    if (r.left <= px && px < r.right && r.top <= y && y < r.bottom) return mode == 0 ? r.bottom : r.top;
  }
  return -1;
}

int SearchWindowEdge(const SnapLayout& layout, int x, int y, int mode) {
  const PixelRect& moving = layout.windows[layout.moving].rect;
  if (mode == 0) {
    int a = std::min(y, moving.top), b = std::max(y, moving.top);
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
        if (y == -1) return 0;
      } else if (windowStatus == 1) {
        int edge = SearchWindowEdge(layout, x, o.bottom, 1);
        if (edge == -1) return 0;
        y = edge - height;
      } else {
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
  x = std::max(0, std::min(x, layout.screenWidth - width));
  y = std::max(0, std::min(y, layout.screenHeight - height));
  *outX = x;
  *outY = y;
  return 1;
}

int ComputeSnapPosition(const SnapLayout& layout, int windowStatus, int* x, int* y) {
  if (layout.moving < 0 || layout.moving >= kSnapWindowCount || !layout.windows[layout.moving].visible) return 0;
  for (int index = 0; index < kSnapWindowCount; index++) {
    const SnapWindow& other = layout.windows[index];
    if (index == layout.moving || !other.exists || !other.visible) continue;
    if (SnapAgainstWindow(layout, other.rect, windowStatus, x, y)) return 1;
  }
  return 0;
}
