// view_geometry.h -- the arithmetic of the map view: the size of a hex on the screen, hex <->
// view pixel, how much of the map the view shows, the scroll origin and scrolling to a hex.
//
// Design notes:
//  1. Hexes have pointed tops. At width w (32 or 16) a hex fills a w x w box; columns are w
//     apart, rows w - w/4 apart (24 or 12), odd rows shifted right by w/2. The whole map
//     measures 48 w + w/2 by 48 (w - w/4) + w/4 pixels. The pixel -> hex rule is MapData's
//     (game/map_data.h); this file adds the scroll origin and the test against the map.
//  2. The scroll origin is always even in both axes (the view scrolls two hexes at a time) and
//     lies between 0 and the maximum origin, which is never below 0 (a client larger than the
//     map gives a maximum of 0).
//  3. The map size comes from the GameHeader of a file: anything outside 1-48 counts as 48, so
//     no pixel ever maps to a column or row of 48 or more.
//  4. The selected hex (SelectedHex) and the viewing nation live in the core (game/selection.h).
//  5. Windows are reached through the map view hooks (display/map_view_hooks.h).
#pragma once

#include "game/game_records.h"

struct ViewRect {
  s32 left, top, right, bottom;
};

// ViewGeometry, one global record.
struct ViewGeometry {
  s32 mapSize;            // hexes per side, 1-48
  s32 hexWidth;           // w, 32 or 16
  s32 columnStep;         // w
  s32 rowStep;            // w - w/4
  s32 hqScaleX, hqScaleY; // 3 and 3 (the HQ overview)
  u8 originColumn;        // the map hex at the view's top-left; even
  u8 originRow;
  s32 visibleColumns;     // whole hexes the view shows
  s32 visibleRows;
  ViewRect wholeMap;      // (0, 0, 48 w + w/2, 48 (w - w/4) + w/4)
  ViewRect view;          // (0, 0, render extent)
  u8 maxOriginColumn;     // map size - visible columns, at least 0
  u8 maxOriginRow;
  u8 renderOriginColumn;  // equal to the scroll origin
  u8 renderOriginRow;
  s32 renderColumns;      // visible + 1 at origin 0, else + 3
  s32 renderRows;
  s32 renderOffsetX;      // 0
  s32 renderOffsetY;
  s32 renderExtentX;      // render columns x column step: the part of the back buffer drawn
  s32 renderExtentY;
  s32 zoomFlag;           // 1 at 32-pixel hexes, 0 at 16
  s32 vScrollWidth;       // the scroll bars FitViewToClient leaves room for
  s32 hScrollHeight;
};

ViewGeometry* GetViewGeometry();

// Map size (1-48, else 48), hex width (32, else 16), steps, origin (0, 0), whole-map
// rectangle, HQ scale 3 x 3, zoom flag. The visible area is not touched.
void SetViewGeometry(int mapSize, int hexWidth);
// The scroll bar sizes FitViewToClient subtracts (the Win32 view sets the system's).
void SetViewScrollBarSizes(int verticalBarWidth, int horizontalBarHeight);
// Fits the view to whole two-hex steps of the client and returns the fitted client size (the
// view rectangle becomes (0, 0, fitted size), then ComputeRenderWindow).
void FitViewToClient(int clientWidth, int clientHeight, int* outWidth, int* outHeight);
// Render origin, columns, rows and extent from the scroll origin; the extent is also the right
// and bottom of the view rectangle.
void ComputeRenderWindow();
// Stores the origin (held to 0 - maximum and made even), ComputeRenderWindow, moves the scroll
// bars' thumbs; when the back buffer exists, rebuilds it once and shows it whole.
void SetScrollOrigin(int column, int row);
// 1 when hex (x, y) lies in the visible part of the view.
int IsHexVisible(int x, int y);
// Top-left of the box of the hex at (column, row) relative to the scroll origin, in view
// pixels (the same numbers index the back buffer); row -1 is shifted like an odd row.
void HexToViewPixel(int column, int row, int* x, int* y);
// The hex under a view pixel, relative to the scroll origin: 1 when origin + result lies on
// the map, else both outputs -1 and 0.
int PixelToHex(int pixelX, int pixelY, int* column, int* row);
// The screen point of the top-left of map hex (x, y)'s box (drawing child -> screen).
void HexToScreenPoint(int x, int y, int* screenX, int* screenY);
// The map hex under the mouse cursor; 0 (and -1, -1) when outside the map.
int GetCursorHex(int* x, int* y);
// The origin ScrollToHex chooses for hex (x, y) (both even, within 0 - maximum).
void ComputeScrollOriginForHex(int x, int y, int* column, int* row);
// Scrolls so that hex (x, y) stands near the middle: nothing when it is visible and force is
// 0; else SetScrollOrigin and WM_HQSYNC to the HQ overview.
void ScrollToHex(int x, int y, int force);

// The screen position for a window of width x height next to the hex whose screen point is
// (px, py): above/below, left/right by PosStatus (0-3), moved aside by the beside flag, kept on
// the screen.
void ComputeWindowBesideHex(int px, int py, int hexWidth, int width, int height, int beside, int posStatus,
                            int screenWidth, int screenHeight, int* outX, int* outY);
// ComputeWindowBesideHex for map hex (x, y) with the PosStatus switch and the screen size.
void PlaceWindowBesideHex(int x, int y, int width, int height, int beside, int* outX, int* outY);
