// view_geometry.cpp -- hex <-> view pixel, the visible area, the scroll origin, scrolling to a hex.
#include "display/view_geometry.h"

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view_hooks.h"
#include "game/display_hooks.h"
#include "game/map_data.h"
#include "game/settings.h"

namespace {

// Turns map hexes into pixels and back for the map view, and decides which part of the map shows.
// All the methods work on the one record g_view. SetViewGeometry sets the hex size and steps,
// FitViewToClient derives the visible counts and the largest origins from them, and
// ComputeRenderWindow derives the drawn area from the scroll origin. They depend on each other in
// that order, so a new hex size needs a new fit before scrolling or visibility tests are right.
// ScrollToHex picks an origin with ComputeScrollOriginForHex and hands it to SetScrollOrigin,
// which also moves the thumbs and redraws.
ViewGeometry g_view = {kMapSize, 32, 32, 24, 3, 3, 0, 0, 0, 0, {0, 0, 1552, 1160}, {0, 0, 0, 0}, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 1, 16, 16};

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// The largest origin for a view of `visible` hexes on the map, never below 0.
u8 MaxOrigin(int visible) {
  // The map size is held to 1-48, so the result fits a u8. A 48 map with 24 visible columns gives
  // 24.
  int max = g_view.mapSize - visible;
  return (u8)(max > 0 ? max : 0);
}

// An origin held to 0 - max and made even (towards 0).
u8 HoldOrigin(int value, int max) { return (u8)(Clamp(value, 0, max) & ~1); }

}  // namespace

ViewGeometry* GetViewGeometry() { return &g_view; }

// Resets the origin to (0, 0) but leaves the visible counts and largest origins of the previous
// hex size in place until FitViewToClient runs again.
void SetViewGeometry(int mapSize, int hexWidth) {
  const int w = hexWidth == 32 ? 32 : 16;
  g_view.mapSize = mapSize >= 1 && mapSize <= kMapSize ? mapSize : kMapSize;
  g_view.hexWidth = w;
  g_view.columnStep = w;
  g_view.rowStep = w - w / 4;
  g_view.originColumn = g_view.originRow = 0;
  // Measured with kMapSize even when the loaded map is smaller. At w = 16 it is 776 x 580.
  g_view.wholeMap = ViewRect{0, 0, kMapSize * w + w / 2, kMapSize * (w - w / 4) + w / 4};
  g_view.hqScaleX = g_view.hqScaleY = 3;
  g_view.zoomFlag = w == 32 ? 1 : 0;
}

// Negative sizes count as 0. The new sizes take effect at the next FitViewToClient.
void SetViewScrollBarSizes(int verticalBarWidth, int horizontalBarHeight) {
  g_view.vScrollWidth = verticalBarWidth > 0 ? verticalBarWidth : 0;
  g_view.hScrollHeight = horizontalBarHeight > 0 ? horizontalBarHeight : 0;
}

void FitViewToClient(int clientWidth, int clientHeight, int* outWidth, int* outHeight) {
  const int w = g_view.hexWidth, step = g_view.rowStep;
  int width = clientWidth - g_view.vScrollWidth, height = clientHeight - g_view.hScrollHeight;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  // Rounded down to whole pairs of hexes, which keeps the visible count even, plus the half hex by
  // which odd rows stick out. At w = 32 a client of 800 x 600 with 16-pixel bars leaves 784 x 584:
  // 12 pairs give 768 + 16 = 784 and 24 columns, and 12 row pairs give 576 + 8 = 584 and 24 rows.
  width = width / (2 * w) * (2 * w) + w / 2;
  height = height / (2 * step) * (2 * step) + w / 4;
  g_view.visibleColumns = width / g_view.columnStep;
  g_view.visibleRows = height / step;
  g_view.maxOriginColumn = MaxOrigin(g_view.visibleColumns);
  g_view.maxOriginRow = MaxOrigin(g_view.visibleRows);
  // A larger client lowers the maximum, so the old origin may now lie past it and is held again.
  g_view.originColumn = HoldOrigin(g_view.originColumn, g_view.maxOriginColumn);
  g_view.originRow = HoldOrigin(g_view.originRow, g_view.maxOriginRow);
  const int fittedWidth = width + g_view.vScrollWidth, fittedHeight = height + g_view.hScrollHeight;
  if (outWidth) *outWidth = fittedWidth;
  if (outHeight) *outHeight = fittedHeight;
  g_view.view = ViewRect{0, 0, fittedWidth, fittedHeight};
  ComputeRenderWindow();
}

// Must run after every change of the origin or the visible counts, because the drawing extent
// depends on both. With 24 visible columns at w = 32 the extent is 25 x 32 = 800 at origin 0 and
// 27 x 32 = 864 elsewhere.
void ComputeRenderWindow() {
  g_view.renderOriginColumn = g_view.originColumn;
  g_view.renderOriginRow = g_view.originRow;
  g_view.renderColumns = g_view.visibleColumns + (g_view.originColumn == 0 ? 1 : 3);
  g_view.renderRows = g_view.visibleRows + (g_view.originRow == 0 ? 1 : 3);
  g_view.renderOffsetX = g_view.renderOffsetY = 0;
  g_view.renderExtentX = g_view.renderColumns * g_view.columnStep;
  g_view.renderExtentY = g_view.renderRows * g_view.rowStep;
  g_view.view.right = g_view.renderExtentX;
  g_view.view.bottom = g_view.renderExtentY;
}

void SetScrollOrigin(int column, int row) {
  g_view.originColumn = HoldOrigin(column, g_view.maxOriginColumn);
  g_view.originRow = HoldOrigin(row, g_view.maxOriginRow);
  ComputeRenderWindow();
  SetViewScrollThumbs(g_view.originColumn, g_view.originRow);
  // Without a back buffer the origin, the extent and the thumbs are still updated; only the
  // drawing is skipped.
  if (GetMapBackBuffer()->bits) {
    // One rebuild, shown as it is (RedrawMapView would mark the view dirty and build it again).
    RenderMapBackBuffer();
    SetMapDirty(0);
    RepaintMapRect(0, 0, g_view.renderExtentX, g_view.renderExtentY);
  }
}

// The ranges are half open: origin 4 with 24 visible columns covers columns 4 to 27. Hexes that
// are only partly shown at the edge don't count.
int IsHexVisible(int x, int y) {
  return x >= g_view.originColumn && x < g_view.originColumn + g_view.visibleColumns && y >= g_view.originRow &&
         y < g_view.originRow + g_view.visibleRows;
}

// The parity test uses the row relative to the origin. It agrees with the map's own odd rows only
// because the origin is even. At w = 32, (3, 5) gives x = 96 + 16 = 112 and y = 120.
void HexToViewPixel(int column, int row, int* x, int* y) {
  *x = column * g_view.hexWidth + ((row & 1) ? g_view.hexWidth / 2 : 0);
  *y = row * g_view.rowStep;
}

int PixelToHex(int pixelX, int pixelY, int* column, int* row) {
  // MapData's rule at the view's hex size (its other users set their own size before drawing).
  MapData::SetHexPixelSize(g_view.hexWidth);
  MapPoint hex = MapData::PixelToHex(nullptr, pixelX, pixelY);
  // The origin is added for the map test alone; the outputs stay relative to the view, and callers
  // such as GetCursorHex add it themselves.
  const int x = g_view.originColumn + hex.x, y = g_view.originRow + hex.y;
  if (x < 0 || y < 0 || x >= g_view.mapSize || y >= g_view.mapSize) {
    *column = *row = -1;
    return 0;
  }
  *column = hex.x;
  *row = hex.y;
  return 1;
}

void HexToScreenPoint(int x, int y, int* screenX, int* screenY) {
  HexToViewPixel(x - g_view.originColumn, y - g_view.originRow, screenX, screenY);
  ViewClientToScreen(screenX, screenY);
}

int GetCursorHex(int* x, int* y) {
  int px, py, column, row;
  *x = *y = -1;
  // The order matters: px and py are used only after GetViewCursorPoint has succeeded.
  if (!GetViewCursorPoint(&px, &py) || !PixelToHex(px, py, &column, &row)) return 0;
  *x = g_view.originColumn + column;
  *y = g_view.originRow + row;
  return 1;
}

void ComputeScrollOriginForHex(int x, int y, int* column, int* row) {
  const int halfColumns = g_view.visibleColumns / 2, halfRows = g_view.visibleRows / 2;
  const int maxColumn = g_view.maxOriginColumn, maxRow = g_view.maxOriginRow;
  // With a 48 map and 24 visible columns, x = 20 gives 20 - 12 = 8, x = 5 gives 0 and x = 40 gives
  // the maximum, 24.
  int c = x < halfColumns ? 0 : x > g_view.mapSize - halfColumns ? maxColumn : x - halfColumns;
  int r = y < halfRows ? 0 : y > maxRow ? maxRow : y - halfRows;
  // An odd origin goes up to the next even one, or down when that would pass the maximum: 9
  // becomes 10, but 23 with a maximum of 23 becomes 22. SetScrollOrigin then has nothing left to
  // round.
  if (c & 1) c = c + 1 > maxColumn ? c - 1 : c + 1;
  if (r & 1) r = r + 1 > maxRow ? r - 1 : r + 1;
  *column = Clamp(c, 0, maxColumn);
  *row = Clamp(r, 0, maxRow);
}

void ScrollToHex(int x, int y, int force) {
  if (IsHexVisible(x, y) && !force) return;
  int column, row;
  ComputeScrollOriginForHex(x, y, &column, &row);
  SetScrollOrigin(column, row);
  // Sent after the origin is stored, so a receiver that reads g_view finds the new one.
  NotifyHqSync();
}

void ComputeWindowBesideHex(int px, int py, int w, int width, int height, int beside, int posStatus,
                            int screenWidth, int screenHeight, int* outX, int* outY) {
  // 0 is left and above, 1 left and below, 2 right and above, anything else right and below. At w
  // = 32, a 200 x 100 window for the point (400, 300) goes to (184, 200) with 0 and to (448, 200)
  // with 2.
  switch (posStatus) {
    case 0: px -= width + w / 2, py -= height; break;
    case 1: px -= width + w / 2, py += w; break;
    case 2: px += w + w / 2, py -= height; break;
    default: px += w + w / 2, py += w; break;
  }
  if (!beside) px += w + w / 2, py += w;
  // The shift mirrors the window to the other side of the hex. On a 640-pixel screen, 448 + 200 is
  // too far right, and 448 - 264 = 184 is exactly the left-hand position from the switch. The
  // vertical shift of height + w works the same way between above and below.
  if (px + width > screenWidth) {
    px -= width + 2 * w;
  } else if (px <= 0) {
    px += width + 2 * w;
  }
  if (py + height > screenHeight) {
    py -= height + w;
  } else if (py <= 0) {
    py += height + w;
  }
  *outX = px;
  *outY = py;
}

void PlaceWindowBesideHex(int x, int y, int width, int height, int beside, int* outX, int* outY) {
  int px, py, screenWidth, screenHeight;
  HexToScreenPoint(x, y, &px, &py);
  GetViewScreenSize(&screenWidth, &screenHeight);
  ComputeWindowBesideHex(px, py, g_view.hexWidth, width, height, beside, GetEnvironmentSettings()->posStatus,
                         screenWidth, screenHeight, outX, outY);
}
