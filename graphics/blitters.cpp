// blitters.cpp -- clipping and the row kernels of the 8-bit rectangle copies.
#include "graphics/blitters.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

}  // namespace

// Design notes on the row kernels:
//  1. A keyed row is taken 16 bytes at a time with SSE2 where the target has it (every x86_64
//     build), or 8 bytes at a time in a 64-bit word (the plain path of targets without SSE2, such
//     as the i686 build, and of rows shorter than 16 bytes); a row that is not a whole number of
//     groups ends with the group of its last bytes, which overlaps the one before: copying a
//     byte again that was already copied leaves it the same. Rows below 8 bytes go byte by byte.
//  2. In a group of 16 or 8, the bytes equal to the key are found at once (a compare, or the
//     zero-byte test on the word XOR the key repeated); a group of key bytes only is skipped, a
//     group without one is stored whole, and a mixed group is blended with the destination
//     (each key byte takes the destination's own value back). The destination ends the same as
//     with a byte-by-byte copy that writes only the bytes differing from the key.
//  3. An opaque row is one memcpy. Source and destination rows must not overlap.

namespace {

// One 8-byte word of a keyed row at byte i.
inline void KeyedWord(uint8_t* d, const uint8_t* s, int i, uint64_t keys) {
  const uint64_t highs = 0x8080808080808080ull, lows = 0x7F7F7F7F7F7F7F7Full;
  uint64_t v;
  memcpy(&v, s + i, 8);
  const uint64_t x = v ^ keys;                              // 0 in the key's bytes
  const uint64_t kept = (((x & lows) + lows) | x) & highs;  // 0x80 in every other byte
  if (kept == highs) {
    memcpy(d + i, &v, 8);
  } else if (kept) {
    const uint64_t mask = (kept - (kept >> 7)) | kept;  // 0xFF in the bytes to copy
    uint64_t o;
    memcpy(&o, d + i, 8);
    o = (o & ~mask) | (v & mask);
    memcpy(d + i, &o, 8);
  }
}

// The word path of a keyed row from byte i on. A row of 8 bytes or more ends with the word of
// its last 8 bytes, which may go over bytes already copied: copying them again gives the same
// bytes. Shorter rows go byte by byte.
inline void KeyedWordsFrom(uint8_t* d, const uint8_t* s, int i, int n, uint8_t key) {
  const uint64_t keys = 0x0101010101010101ull * key;
  if (n >= 8) {
    for (; i + 8 <= n; i += 8) KeyedWord(d, s, i, keys);
    if (i < n) KeyedWord(d, s, n - 8, keys);
    return;
  }
  for (; i < n; i++)
    if (s[i] != key) d[i] = s[i];
}

inline void KeyedRow(uint8_t* d, const uint8_t* s, int n, uint8_t key) {
#if defined(__SSE2__)
  if (n < 16) {
    KeyedWordsFrom(d, s, 0, n, key);
    return;
  }
  int i = 0;
  const __m128i keys = _mm_set1_epi8((char)key);
  auto blend16 = [&](int at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    const __m128i keyed = _mm_cmpeq_epi8(v, keys);
    if (_mm_movemask_epi8(keyed) == 0xFFFF) return;  // all key: nothing to write
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), _mm_or_si128(_mm_and_si128(keyed, o), _mm_andnot_si128(keyed, v)));
  };
  for (; i + 32 <= n; i += 32) {
    blend16(i);
    blend16(i + 16);
  }
  if (i + 16 <= n) {
    blend16(i);
    i += 16;
  }
  if (i < n) blend16(n - 16);  // the last 16 bytes, as the words do
#else
  KeyedWordsFrom(d, s, 0, n, key);
#endif
}

// A masked row: each byte the source's where the mask byte equals the value, else the fill.
inline void MaskedRow(uint8_t* d, const uint8_t* s, const uint8_t* m, int n, uint8_t value, uint8_t fill) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i values = _mm_set1_epi8((char)value), fills = _mm_set1_epi8((char)fill);
  for (; i + 16 <= n; i += 16) {
    const __m128i chosen = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)), values);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_and_si128(chosen, v), _mm_andnot_si128(chosen, fills)));
  }
#endif
  const uint64_t highs = 0x8080808080808080ull, lows = 0x7F7F7F7F7F7F7F7Full, ones = 0x0101010101010101ull;
  const uint64_t values64 = ones * value, fills64 = ones * fill;
  for (; i + 8 <= n; i += 8) {
    uint64_t v, k;
    memcpy(&v, s + i, 8);
    memcpy(&k, m + i, 8);
    const uint64_t x = k ^ values64;
    const uint64_t other = (((x & lows) + lows) | x) & highs;  // 0x80 where the mask differs
    const uint64_t fillMask = (other - (other >> 7)) | other;
    const uint64_t out = (v & ~fillMask) | (fills64 & fillMask);
    memcpy(d + i, &out, 8);
  }
  for (; i < n; i++) d[i] = m[i] == value ? s[i] : fill;
}

}  // namespace

void CopyRowsThroughMask(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int rowBytes, int rows,
                         ptrdiff_t destinationStep, ptrdiff_t sourceStep, ptrdiff_t maskStep, uint8_t value,
                         uint8_t fill) {
  if (rowBytes <= 0 || !destination || !source || !mask) return;
  for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep, mask += maskStep)
    MaskedRow(destination, source, mask, rowBytes, value, fill);
}

void CopyRowSkippingKey(uint8_t* d, const uint8_t* s, int n, uint8_t key) { KeyedRow(d, s, n, key); }
void CopyRowSkippingKeyWords(uint8_t* d, const uint8_t* s, int n, uint8_t key) { KeyedWordsFrom(d, s, 0, n, key); }

void CopyRowsSkippingKey(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                         ptrdiff_t sourceStep, uint8_t key) {
  if (rowBytes <= 0 || !destination || !source) return;
  // The widths of the map's tiles and sprites get a loop of their own, the row's length known.
  if (rowBytes == 32) {
    for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep)
      KeyedRow(destination, source, 32, key);
  } else if (rowBytes == 16) {
    for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep)
      KeyedRow(destination, source, 16, key);
  } else if (rowBytes == 12) {
    for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep)
      KeyedRow(destination, source, 12, key);
  } else {
    for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep)
      KeyedRow(destination, source, rowBytes, key);
  }
}

int CopyRowsAligned(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                    ptrdiff_t sourceStep) {
  if (rowBytes <= 0 || rows <= 0 || !destination || !source) return 0;
  int leadIn = 4 - (int)((uintptr_t)destination % 4);
  if (leadIn > rowBytes) leadIn = rowBytes;
  for (int r = 0; r < rows; r++, destination += destinationStep, source += sourceStep)
    memcpy(destination, source, (size_t)rowBytes);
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
  uint8_t* d = destinationBase + destinationOffset;
  for (int r = 0; r < rows; r++, d += destinationStep, source += sourceStep) memcpy(d, source, (size_t)rowBytes);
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
