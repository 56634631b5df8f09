// pixel_rect_win32.cpp -- client and screen conversions of the pixel point and rectangle values.
#include <windows.h>

#include "graphics/pixel_rect.h"

// Converts points and rectangles between a window's client area and the screen. The
// value-returning forms copy and call the in-place forms, and a rectangle converts its two corners
// as points, so the system is called only in the two in-place point methods.
PixelPoint PixelPoint::ClientToScreen(WindowRef window) const {
  PixelPoint p = *this;
  p.ClientToScreenInPlace(window);
  return p;
}

PixelPoint PixelPoint::ScreenToClient(WindowRef window) const {
  PixelPoint p = *this;
  p.ScreenToClientInPlace(window);
  return p;
}

void PixelPoint::ClientToScreenInPlace(WindowRef window) {
  if (!window) return;
  POINT pt = {x, y};
  ::ClientToScreen((HWND)window, &pt);
  x = pt.x, y = pt.y;
}

void PixelPoint::ScreenToClientInPlace(WindowRef window) {
  if (!window) return;
  POINT pt = {x, y};
  ::ScreenToClient((HWND)window, &pt);
  x = pt.x, y = pt.y;
}

PixelRect PixelRect::ClientToScreen(WindowRef window) const {
  // Tested here because the in-place form would leave the copy unchanged, not zero.
  if (!window) return PixelRect();
  PixelRect r = *this;
  r.ClientToScreenInPlace(window);
  return r;
}

PixelRect PixelRect::ScreenToClient(WindowRef window) const {
  if (!window) return PixelRect();
  PixelRect r = *this;
  r.ScreenToClientInPlace(window);
  return r;
}

void PixelRect::ClientToScreenInPlace(WindowRef window) {
  // TopLeft refers into this rectangle, so converting the point rewrites left and top directly.
  TopLeft().ClientToScreenInPlace(window);
  BottomRight().ClientToScreenInPlace(window);
}

void PixelRect::ScreenToClientInPlace(WindowRef window) {
  TopLeft().ScreenToClientInPlace(window);
  BottomRight().ScreenToClientInPlace(window);
}
