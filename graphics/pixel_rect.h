// pixel_rect.h -- point and rectangle values in pixels, laid out like the system's POINT and RECT.
//
// Plain value types: the arithmetic is portable; the conversions between a window's client and
// screen coordinates are Win32 (pixel_rect_win32.cpp) and leave the value alone for a null window.
#pragma once

#include <cstdint>

typedef void* WindowRef;  // an HWND on the Win32 side

struct PixelPoint {
  int32_t x;
  int32_t y;

  PixelPoint() : x(0), y(0) {}
  PixelPoint(int32_t px, int32_t py) : x(px), y(py) {}
  PixelPoint(const PixelPoint& other) = default;
  PixelPoint& operator=(const PixelPoint& other) = default;

  PixelPoint operator+(const PixelPoint& d) const { return PixelPoint(x + d.x, y + d.y); }
  PixelPoint operator-(const PixelPoint& d) const { return PixelPoint(x - d.x, y - d.y); }
  PixelPoint operator*(int32_t n) const { return PixelPoint(x * n, y * n); }
  // Integer division; a zero divisor leaves the point as it is.
  PixelPoint operator/(int32_t n) const { return n ? PixelPoint(x / n, y / n) : *this; }
  bool operator==(const PixelPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const PixelPoint& o) const { return !(*this == o); }
  void Clear() { x = y = 0; }

  // Win32: client <-> screen of `window`; unchanged for a null window.
  PixelPoint ClientToScreen(WindowRef window) const;
  PixelPoint ScreenToClient(WindowRef window) const;
  void ClientToScreenInPlace(WindowRef window);
  void ScreenToClientInPlace(WindowRef window);
};

struct PixelRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  PixelRect() : left(0), top(0), right(0), bottom(0) {}
  PixelRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  PixelRect(const PixelPoint& topLeft, const PixelPoint& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  PixelRect(const PixelRect& other) = default;
  PixelRect& operator=(const PixelRect& other) = default;

  void Set(int32_t l, int32_t t, int32_t r, int32_t b) { left = l, top = t, right = r, bottom = b; }
  // Copies any RECT-shaped record (four 32-bit integers: left, top, right, bottom).
  template <typename RectLike>
  void AssignRect(const RectLike& r) { Set((int32_t)r.left, (int32_t)r.top, (int32_t)r.right, (int32_t)r.bottom); }

  // The corner points, as references into the rectangle (it is laid out like two points).
  PixelPoint& TopLeft() { return *reinterpret_cast<PixelPoint*>(&left); }
  PixelPoint& BottomRight() { return *reinterpret_cast<PixelPoint*>(&right); }
  int32_t& TopRef() { return top; }
  int32_t& BottomRef() { return bottom; }

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  PixelPoint Size() const { return PixelPoint(Width(), Height()); }

  PixelRect operator+(const PixelPoint& d) const { return PixelRect(left + d.x, top + d.y, right + d.x, bottom + d.y); }
  PixelRect operator-(const PixelPoint& d) const { return PixelRect(left - d.x, top - d.y, right - d.x, bottom - d.y); }
  bool operator==(const PixelRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }

  // Keeps the size; the top-left becomes other's top-left + (other's size - own size) / 2.
  PixelRect CenterIn(const PixelRect& other) const;
  // Within `other`, edges included.
  bool IsInside(const PixelRect& other) const;
  // The two overlap, edges included (sharing an edge counts).
  bool Intersects(const PixelRect& other) const;
  // left <= x <= right and top <= y <= bottom.
  bool Contains(const PixelPoint& p) const;
  // The common part, or all zero when the two do not meet.
  PixelRect Intersection(const PixelRect& other) const;
  // The smallest rectangle holding both.
  PixelRect Union(const PixelRect& other) const;

  // Win32: all zero (the new-value forms) or unchanged (in place) for a null window.
  PixelRect ClientToScreen(WindowRef window) const;
  PixelRect ScreenToClient(WindowRef window) const;
  void ClientToScreenInPlace(WindowRef window);
  void ScreenToClientInPlace(WindowRef window);
};

static_assert(sizeof(PixelPoint) == 8, "PixelPoint is laid out like a POINT");
static_assert(sizeof(PixelRect) == 16, "PixelRect is laid out like a RECT");
