// pixel_rect.cpp -- the arithmetic of the pixel point and rectangle values.
#include "graphics/pixel_rect.h"

#include <algorithm>

// Compares and combines rectangles by value, leaving both operands unchanged. The tests count the
// right and bottom edges as part of the rectangle although Width is a plain difference, so spans
// 0-10 and 10-20 intersect with width 0. Edges are taken as ordered and are not sorted.
PixelRect PixelRect::CenterIn(const PixelRect& other) const {
  int32_t l = other.left + (other.Width() - Width()) / 2;
  int32_t t = other.top + (other.Height() - Height()) / 2;
  return PixelRect(l, t, l + Width(), t + Height());
}

bool PixelRect::IsInside(const PixelRect& o) const {
  return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
}

bool PixelRect::Intersects(const PixelRect& o) const {
  return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
}

bool PixelRect::Contains(const PixelPoint& p) const {
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
  // Without this test spans 0-10 and 20-30 would give left 20 and right 10.
  if (!Intersects(o)) return PixelRect();
  return PixelRect(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  return PixelRect(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom));
}
