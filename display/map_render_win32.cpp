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

// The hexes and what overlaps them are drawn again in the back buffer (not the whole view) and
// the rectangles drawn are shown; a view that must be rebuilt whole is rebuilt and shown whole.
void MapViewRedrawHexArea(int x, int y, int columns, int rows) {
  HWND child = GetMapViewChild();
  if (!child) {
    SetMapDirty(1);
    return;
  }
  const int updated = RenderMapHexArea(x, y, columns, rows);
  ViewRect rects[kMapRectsKept];
  const int count = TakeMapRectsToShow(rects);
  if (updated == 2) {
    const ViewGeometry* view = GetViewGeometry();
    RECT r = {0, 0, view->renderExtentX, view->renderExtentY};
    InvalidateRect(child, &r, FALSE);
  } else if (updated == 0) {
    SetMapDirty(1);
    InvalidateRect(child, nullptr, FALSE);
  }
  for (int i = 0; i < count && updated == 1; i++) {
    RECT r = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    InvalidateRect(child, &r, TRUE);
  }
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

namespace {

// The label fonts (12 and 14 pixels), made at their first use and kept while the map view's
// drawing child lives (FreeMapLabelFonts).
HFONT g_labelFonts[2] = {nullptr, nullptr};

HFONT LabelFont(int height) {
  HFONT& font = g_labelFonts[height == 14 ? 1 : 0];
  if (!font) font = CreateGameFont(height, 1, 0);
  return font;
}

}  // namespace

void FreeMapLabelFonts() {
  for (HFONT& font : g_labelFonts) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
}

// The label drawing hook: four copies into the back buffer's context, shadow first, within the
// label's clip rectangle when it has one.
void MapViewDrawLabelText(const MapLabelDraw* label) {
  HDC dc = (HDC)GetMapBackBuffer()->dc;
  if (!dc || !GetMapBackBuffer()->bits) return;
  HFONT font = LabelFont(label->height);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int clipped = label->clipRight > label->clipLeft;
  if (clipped) IntersectClipRect(dc, label->clipLeft, label->clipTop, label->clipRight, label->clipBottom);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, label->shadowColour);
  struct Copy {
    int dx, dy, shadow;
  } copies[4] = {{3, 1, 1}, {2, 1, 1}, {1, 0, 0}, {0, 0, 0}};
  for (const Copy& c : copies) {
    RECT r = {label->x + c.dx, label->y + c.dy, label->x + c.dx + label->width, label->y + c.dy + label->height};
    if (c.dx == 1) SetTextColor(dc, label->textColour);
    DrawTextA(dc, label->text, -1, &r, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (clipped) SelectClipRgn(dc, nullptr);
  if (oldFont) SelectObject(dc, oldFont);
  GdiFlush();
}
