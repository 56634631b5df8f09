// blitters.cpp -- clipping and the row kernels of the 8-bit rectangle copies.
#include "graphics/blitters.h"

#include <cstring>

namespace {

// A clipped copy between two DibBitmaps: the start pixels and the size.
struct DibClip {
  int dx, dy, sx, sy, width, height;
};

// The clipping of KvDIBitBlt and CopyDibRect; 1 when something is left.
int ClipDibRect(const DibBitmap& destination, int dx0, int dy0, int width0, int height0, const DibBitmap& source, int sx0,
                int sy0, DibClip* out) {
  if (!destination.IsEightBit() || !source.IsEightBit()) return 0;  // byte-per-pixel copies only
  const int64_t dw = destination.GetWidth(), dh = destination.GetHeight();
  const int64_t sw = source.GetWidth(), sh = source.GetHeight();
  int64_t dx = dx0, dy = dy0, sx = sx0, sy = sy0, width = width0, height = height0;
  if (dx >= dw || dy >= dh) return 0;
  if (sx < 0 || sx >= sw || sy < 0 || sy >= sh) return 0;
  if (dx < 0) width += dx, sx -= dx, dx = 0;
  if (dy < 0) height += dy, sy -= dy, dy = 0;
  if (dx + width > dw) width = dw - dx;
  if (sx + width > sw) width = sw - sx;
  if (dy + height > dh) height = dh - dy;
  if (sy + height > sh) height = sh - sy;
  if (width <= 0 || height <= 0) return 0;
  *out = {(int)dx, (int)dy, (int)sx, (int)sy, (int)width, (int)height};
  return 1;
}

// A clipped copy between raw bitmaps: the first rows in memory, steps and size.
struct RawClip {
  uint8_t* destination;
  const uint8_t* source;
  ptrdiff_t destinationStep, sourceStep;
  int rowBytes, rows;
};

int64_t Rows(const DibInfoHeader* h) { return h->height < 0 ? -(int64_t)h->height : h->height; }

int IsUsable8(const DibInfoHeader* h, const void* bits) {
  return h && bits && h->bitCount == 8 && h->width > 0 && h->height != 0 && h->width <= kDibMaxSide && Rows(h) <= kDibMaxSide;
}

// The clipping of BlitDibRect: first to the source, then to the destination seen from the
// source. The copy starts at the rectangle's bottom row and walks up.
int ClipRawRect(const DibInfoHeader* dh, uint8_t* db, int dx, int dy, int width, int height, const uint8_t* sb,
                const DibInfoHeader* sh, int sx, int sy, RawClip* out) {
  if (!IsUsable8(dh, db) || !IsUsable8(sh, sb)) return 0;
  const int64_t sw = sh->width, sRows = Rows(sh), dw = dh->width, dRows = Rows(dh);
  int64_t left = sx > 0 ? sx : 0, top = sy > 0 ? sy : 0;
  int64_t right = (int64_t)sx + width, bottom = (int64_t)sy + height;
  if (right > sw) right = sw;
  if (bottom > sRows) bottom = sRows;
  if (left >= right || top >= bottom) return 0;
  const int64_t viewLeft = (int64_t)sx - dx, viewTop = (int64_t)sy - dy;
  if (left < viewLeft) left = viewLeft;
  if (top < viewTop) top = viewTop;
  if (right > viewLeft + dw) right = viewLeft + dw;
  if (bottom > viewTop + dRows) bottom = viewTop + dRows;
  if (left >= right || top >= bottom) return 0;
  const int64_t rows = bottom - top;
  const int64_t destinationTop = dy + (top - sy), destinationColumn = dx + (left - sx);
  const int64_t sStride = DibStride8(sh->width), dStride = DibStride8(dh->width);
  if (sh->height > 0) {
    out->source = sb + (sRows - bottom) * sStride + left;
    out->sourceStep = (ptrdiff_t)sStride;
  } else {
    out->source = sb + (bottom - 1) * sStride + left;
    out->sourceStep = -(ptrdiff_t)sStride;
  }
  if (dh->height < 0) {
    out->destination = db + destinationColumn + (destinationTop + rows - 1) * dStride;
    out->destinationStep = -(ptrdiff_t)dStride;
  } else {
    out->destination = db + destinationColumn + (dRows - destinationTop - rows) * dStride;
    out->destinationStep = (ptrdiff_t)dStride;
  }
  out->rowBytes = (int)(right - left);
  out->rows = (int)rows;
  return 1;
}

// Copies bytes one by one, leaving those equal to the key.
inline void CopyBytesSkippingKey(uint8_t* d, const uint8_t* s, int n, uint8_t key) {
  for (int i = 0; i < n; i++) {
    if (s[i] != key) d[i] = s[i];
  }
}

}  // namespace

void CopyRowsSkippingKey(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                         ptrdiff_t sourceStep, uint8_t key) {
  if (rowBytes <= 0 || !destination || !source) return;
  for (int r = 0; r < rows; r++) {
    uint8_t* d = destination + r * destinationStep;
    const uint8_t* s = source + r * sourceStep;
    int i = 0;
    for (; i + 4 <= rowBytes; i += 4) {
      if (s[i] != key && s[i + 1] != key && s[i + 2] != key && s[i + 3] != key) {
        memcpy(d + i, s + i, 4);
      } else {
        CopyBytesSkippingKey(d + i, s + i, 4, key);
      }
    }
    CopyBytesSkippingKey(d + i, s + i, rowBytes - i, key);
  }
}

int CopyRowsAligned(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                    ptrdiff_t sourceStep) {
  if (rowBytes <= 0 || rows <= 0 || !destination || !source) return 0;
  int leadIn = 4 - (int)((uintptr_t)destination % 4);
  if (leadIn > rowBytes) leadIn = rowBytes;
  const int words = (rowBytes - leadIn) / 4;
  const int tail = rowBytes - leadIn - words * 4;
  for (int r = 0; r < rows; r++) {
    uint8_t* d = destination + r * destinationStep;
    const uint8_t* s = source + r * sourceStep;
    for (int i = 0; i < leadIn; i++) *d++ = *s++;
    for (int w = 0; w < words; w++, d += 4, s += 4) memcpy(d, s, 4);
    for (int i = 0; i < tail; i++) *d++ = *s++;
  }
  return leadIn;
}

void BlitKeyed8(uint8_t* destinationBase, ptrdiff_t destinationOffset, const uint8_t* source, int rowBytes, int rows,
                ptrdiff_t destinationStep, ptrdiff_t sourceStep, uint8_t key) {
  if (rowBytes <= 0 || rows <= 0 || !destinationBase) return;
  CopyRowsSkippingKey(destinationBase + destinationOffset, source, rowBytes, rows, destinationStep, sourceStep, key);
}

void BlitCopy8(uint8_t* destinationBase, ptrdiff_t destinationOffset, const uint8_t* source, int rowBytes, int rows,
               ptrdiff_t destinationStep, ptrdiff_t sourceStep) {
  if (rowBytes <= 0 || rows <= 0 || !destinationBase || !source) return;
  const int words = rowBytes / 4, tail = rowBytes % 4;
  for (int r = 0; r < rows; r++) {
    uint8_t* d = destinationBase + destinationOffset + r * destinationStep;
    const uint8_t* s = source + r * sourceStep;
    for (int w = 0; w < words; w++, d += 4, s += 4) memcpy(d, s, 4);
    for (int i = 0; i < tail; i++) d[i] = s[i];
  }
}

int KvDIBitBlt(DibBitmap* destination, int dx, int dy, int width, int height, DibBitmap* source, int sx, int sy, uint8_t key) {
  if (!source) {
    PlatformBlitterDebugText("pSrcBuffer NULL in KvDIBitBlt\n");
    return 0;
  }
  if (!destination) {
    PlatformBlitterDebugText("pDstBuffer NULL in KvDIBitBlt\n");
    return 0;
  }
  DibClip c;
  if (!ClipDibRect(*destination, dx, dy, width, height, *source, sx, sy, &c)) return 0;
  CopyRowsSkippingKey(destination->GetPixelAddress(c.dx, c.dy), source->GetPixelAddress(c.sx, c.sy), c.width, c.height,
                      destination->GetRowStep(), source->GetRowStep(), key);
  return 1;
}

int CopyDibRect(DibBitmap* destination, int dx, int dy, int width, int height, DibBitmap* source, int sx, int sy) {
  DibClip c;
  if (!destination || !source || !ClipDibRect(*destination, dx, dy, width, height, *source, sx, sy, &c)) return 0;
  CopyRowsAligned(destination->GetPixelAddress(c.dx, c.dy), source->GetPixelAddress(c.sx, c.sy), c.width, c.height,
                  destination->GetRowStep(), source->GetRowStep());
  return 1;
}

int BlitDibRect(const DibInfoHeader* destinationHeader, uint8_t* destinationBits, int dx, int dy, int width, int height,
                const uint8_t* sourceBits, const DibInfoHeader* sourceHeader, int sx, int sy, uint8_t key, int keyed) {
  RawClip c;
  if (!ClipRawRect(destinationHeader, destinationBits, dx, dy, width, height, sourceBits, sourceHeader, sx, sy, &c)) return 0;
  if (keyed == 1) {
    BlitKeyed8(c.destination, 0, c.source, c.rowBytes, c.rows, c.destinationStep, c.sourceStep, key);
  } else {
    BlitCopy8(c.destination, 0, c.source, c.rowBytes, c.rows, c.destinationStep, c.sourceStep);
  }
  return 1;
}

int InvertDibRectByMask(const DibInfoHeader* destinationHeader, uint8_t* destinationBits, int dx, int dy, int width,
                        int height, const uint8_t* maskBits, const DibInfoHeader* maskHeader, int sx, int sy, uint8_t key) {
  RawClip c;
  if (!ClipRawRect(destinationHeader, destinationBits, dx, dy, width, height, maskBits, maskHeader, sx, sy, &c)) return 0;
  for (int r = 0; r < c.rows; r++) {
    uint8_t* d = c.destination + r * c.destinationStep;
    const uint8_t* m = c.source + r * c.sourceStep;
    for (int i = 0; i < c.rowBytes; i++) {
      if (m[i] != key) d[i] = (uint8_t)~d[i];
    }
  }
  return 1;
}
