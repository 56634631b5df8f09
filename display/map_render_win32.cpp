// map_render_win32.cpp -- the map view's repaints on the screen: the dirty-flag redraws, the
// rectangle repaint, the WinG copy of the back buffer and the label text drawn into it.
#include <windows.h>

#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/view_geometry.h"
#include "display/wing_win32.h"
#include "graphics/gdi_helpers.h"

void MapViewRedraw() {
  HWND child = GetMapViewChild();
  if (!child) return;
  SetMapDirty(1);
  const ViewGeometry* view = GetViewGeometry();
  RECT r = {0, 0, view->renderExtentX, view->renderExtentY};
  InvalidateRect(child, &r, FALSE);
  UpdateWindow(child);
}

void MapViewRedrawHexArea(int x, int y, int columns, int rows) {
  SetMapDirty(1);
  HWND child = GetMapViewChild();
  if (!child) return;
  const ViewGeometry* view = GetViewGeometry();
  int left, top;
  HexToViewPixel(x - view->originColumn, y - view->originRow, &left, &top);
  RECT r = {left, top, left + columns * view->hexWidth - 1, top + rows * view->hexWidth - 1};
  InvalidateRect(child, &r, TRUE);
  UpdateWindow(child);
}

// The RepaintMapRect hook: invalidate and update without the dirty flag.
void MapViewRepaintRect(int left, int top, int right, int bottom) {
  HWND child = GetMapViewChild();
  if (!child) return;
  RECT r = {left, top, right, bottom};
  InvalidateRect(child, &r, FALSE);
  UpdateWindow(child);
}

void BlitBackBufferToScreen(HWND, HDC dc, const RECT* paint) {
  const MapBackBuffer* back = GetMapBackBuffer();
  if (!back->bits || !paint) return;
  GdiFlush();  // the portable painters write the bits directly
  const ViewGeometry* view = GetViewGeometry();
  WinGBitBlt(dc, paint->left, paint->top, paint->right - paint->left, paint->bottom - paint->top, (HDC)back->dc,
             paint->left + view->renderOffsetX, paint->top + view->renderOffsetY);
}

// The label drawing hook: four copies into the back buffer's context, shadow first.
void MapViewDrawLabelText(const MapLabelDraw* label) {
  HDC dc = (HDC)GetMapBackBuffer()->dc;
  if (!dc || !GetMapBackBuffer()->bits) return;
  HFONT font = CreateGameFont(label->height, 1, 0);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(dc);
  struct Copy {
    int dx, dy, shadow;
  } copies[4] = {{3, 1, 1}, {2, 1, 1}, {1, 0, 0}, {0, 0, 0}};
  for (const Copy& c : copies) {
    RECT r = {label->x + c.dx, label->y + c.dy, label->x + c.dx + label->width, label->y + c.dy + label->height};
    SetTextColor(dc, c.shadow ? label->shadowColour : label->textColour);
    DrawTextA(dc, label->text, -1, &r, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  GdiFlush();
}
