// The blitters against a naive per-pixel reference, over a table of rectangles, keys and
// orientations, and the row kernels' edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"

namespace {

struct Rect {
  int dx, dy, w, h, sx, sy;
};

// Destination 13 x 11, source 17 x 9: odd widths, so rows carry padding.
const int kDw = 13, kDh = 11, kSw = 17, kSh = 9;

const Rect kRects[] = {
    {0, 0, 8, 8, 0, 0},        {-3, -2, 8, 8, 1, 1},     {5, 4, 20, 20, 0, 0},        {0, 0, 20, 20, 10, 6},
    {2, 2, 0, 5, 0, 0},        {2, 2, 5, 0, 0, 0},       {-10, 0, 5, 5, 0, 0},        {kDw, 0, 4, 4, 0, 0},
    {0, kDh, 4, 4, 0, 0},      {0, 0, 5, 5, -1, 0},      {0, 0, 5, 5, 0, -2},         {0, 0, 5, 5, kSw, 0},
    {0, 0, 5, 5, 0, kSh},      {3, 1, 7, 9, 2, 3},       {-1, -1, 100, 100, 0, 0},    {1, 0, INT_MAX, 3, 0, 0},
    {INT_MIN, 0, 5, 5, 0, 0},  {0, 0, -5, 5, 0, 0},      {12, 10, 1, 1, 16, 8},       {-5, -5, 6, 6, 3, 3},
    {4, -3, 9, 5, 15, 2},      {0, 0, kSw, kSh, 0, 0},
};
const uint8_t kKeys[] = {0, 250, 255};

std::vector<DibColor> Table() {
  std::vector<DibColor> t(256);
  for (int i = 0; i < 256; i++) t[i] = {(uint8_t)i, (uint8_t)i, (uint8_t)i, 0};
  return t;
}

// Fills a bitmap with a pattern in which the keys occur often; padding bytes get 0xEE.
void Fill(DibBitmap& b, int seed) {
  uint8_t* bits = b.GetBits();
  memset(bits, 0xEE, (size_t)b.GetStride() * b.GetHeight());
  uint32_t x = 2463534242u + seed;
  for (int y = 0; y < b.GetHeight(); y++) {
    for (int i = 0; i < b.GetWidth(); i++) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      uint8_t v = (uint8_t)x;
      int pick = (x >> 8) % 8;
      *b.GetPixelAddress(i, y) = pick == 0 ? 0 : pick == 1 ? 250 : pick == 2 ? 255 : v;
    }
  }
}

std::vector<uint8_t> Snapshot(const DibBitmap& b) { return std::vector<uint8_t>(b.GetBits(), b.GetBits() + (size_t)b.GetStride() * b.GetHeight()); }

// The reference: destination pixel (dx + i, dy + j) takes source pixel (sx + i, sy + j) wherever
// both lie inside; `strictSource` refuses a start outside the source (the DibBitmap family).
// `op`: 0 opaque, 1 keyed, 2 invert by mask. Returns 1 when any pixel pair lay inside.
int Reference(DibBitmap& d, const Rect& r, const DibBitmap& s, uint8_t key, int op, bool strictSource) {
  if (strictSource && (r.sx < 0 || r.sy < 0 || r.sx >= s.GetWidth() || r.sy >= s.GetHeight())) return 0;
  int any = 0;
  for (int64_t j = 0; j < r.h; j++) {
    for (int64_t i = 0; i < r.w; i++) {
      int64_t dx = (int64_t)r.dx + i, dy = (int64_t)r.dy + j, sx = (int64_t)r.sx + i, sy = (int64_t)r.sy + j;
      if (dx < 0 || dy < 0 || dx >= d.GetWidth() || dy >= d.GetHeight()) continue;
      if (sx < 0 || sy < 0 || sx >= s.GetWidth() || sy >= s.GetHeight()) continue;
      any = 1;
      uint8_t v = *s.GetPixelAddress((int)sx, (int)sy);
      uint8_t* p = d.GetPixelAddress((int)dx, (int)dy);
      if (op == 0 || (op == 1 && v != key)) *p = v;
      if (op == 2 && v != key) *p = (uint8_t)~*p;
    }
  }
  return any;
}

// The reference's loop for huge rectangles: no bitmap here is 64 pixels wide or high.
Rect Bounded(Rect r) {
  const int64_t limit = 64;
  if (r.w > limit) r.w = (int)limit;
  if (r.h > limit) r.h = (int)limit;
  return r;
}

struct Orientation {
  int destinationTopDown, sourceTopDown;
};
const Orientation kOrientations[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

std::unique_ptr<DibBitmap> Make(int w, int h, int topDown, int seed) {
  std::vector<DibColor> t = Table();
  auto b = std::make_unique<DibBitmap>(nullptr, w, topDown ? -h : h, t.data());
  Fill(*b, seed);
  return b;
}

}  // namespace

TEST(Blitters, KvDIBitBltAndCopyDibRectMatchTheReference) {
  for (const Orientation& o : kOrientations) {
    for (const Rect& r : kRects) {
      for (int op = 0; op < 2; op++) {
        for (uint8_t key : kKeys) {
          auto src = Make(kSw, kSh, o.sourceTopDown, 7);
          auto dst = Make(kDw, kDh, o.destinationTopDown, 3);
          auto ref = Make(kDw, kDh, o.destinationTopDown, 3);
          int expected = Reference(*ref, Bounded(r), *src, key, op, true);
          int got = op ? KvDIBitBlt(dst.get(), r.dx, r.dy, r.w, r.h, src.get(), r.sx, r.sy, key)
                       : CopyDibRect(dst.get(), r.dx, r.dy, r.w, r.h, src.get(), r.sx, r.sy);
          SCOPED_TRACE(::testing::Message() << "rect " << r.dx << "," << r.dy << " " << r.w << "x" << r.h << " from " << r.sx
                                            << "," << r.sy << " op " << op << " key " << (int)key << " topdown "
                                            << o.destinationTopDown << o.sourceTopDown);
          EXPECT_EQ(got, expected);
          EXPECT_EQ(Snapshot(*dst), Snapshot(*ref));
          if (!op) break;  // the opaque copy has no key
        }
      }
    }
  }
}

TEST(Blitters, BlitDibRectAndInvertMatchTheReference) {
  for (const Orientation& o : kOrientations) {
    for (const Rect& r : kRects) {
      for (int op = 0; op < 3; op++) {
        for (uint8_t key : kKeys) {
          auto src = Make(kSw, kSh, o.sourceTopDown, 11);
          auto dst = Make(kDw, kDh, o.destinationTopDown, 5);
          auto ref = Make(kDw, kDh, o.destinationTopDown, 5);
          int expected = Reference(*ref, Bounded(r), *src, key, op, false);
          const DibInfoHeader* dh = &dst->GetInfo()->header;
          const DibInfoHeader* sh = &src->GetInfo()->header;
          int got = op == 2 ? InvertDibRectByMask(dh, dst->GetBits(), r.dx, r.dy, r.w, r.h, src->GetBits(), sh, r.sx, r.sy, key)
                            : BlitDibRect(dh, dst->GetBits(), r.dx, r.dy, r.w, r.h, src->GetBits(), sh, r.sx, r.sy, key,
                                          op == 1 ? 1 : 0);
          SCOPED_TRACE(::testing::Message() << "rect " << r.dx << "," << r.dy << " " << r.w << "x" << r.h << " from " << r.sx
                                            << "," << r.sy << " op " << op << " key " << (int)key << " topdown "
                                            << o.destinationTopDown << o.sourceTopDown);
          EXPECT_EQ(got, expected);
          EXPECT_EQ(Snapshot(*dst), Snapshot(*ref));
          if (op == 0) break;
        }
      }
    }
  }
}

TEST(Blitters, TopDownAndBottomUpDestinationsGiveTheSamePicture) {
  auto src = Make(kSw, kSh, 0, 1);
  auto up = Make(kDw, kDh, 0, 2);
  auto down = Make(kDw, kDh, 1, 2);
  ASSERT_EQ(BlitDibRect(&up->GetInfo()->header, up->GetBits(), -2, 3, 15, 7, src->GetBits(), &src->GetInfo()->header, 1, 1, 0, 1), 1);
  ASSERT_EQ(BlitDibRect(&down->GetInfo()->header, down->GetBits(), -2, 3, 15, 7, src->GetBits(), &src->GetInfo()->header, 1, 1, 0, 1), 1);
  for (int y = 0; y < kDh; y++)
    for (int x = 0; x < kDw; x++) ASSERT_EQ(*up->GetPixelAddress(x, y), *down->GetPixelAddress(x, y)) << x << "," << y;
}

TEST(Blitters, KeyZeroKeepsTheDestinationUnderZeroPixels) {
  std::vector<DibColor> t = Table();
  DibBitmap src(nullptr, 4, 1, t.data()), dst(nullptr, 4, 1, t.data());
  const uint8_t from[4] = {0, 1, 0, 200};
  memcpy(src.GetBits(), from, 4);
  memset(dst.GetBits(), 9, 4);
  ASSERT_EQ(KvDIBitBlt(&dst, 0, 0, 4, 1, &src, 0, 0, 0), 1);
  const uint8_t want[4] = {9, 1, 9, 200};
  EXPECT_EQ(memcmp(dst.GetBits(), want, 4), 0);
}

TEST(Blitters, NullAndEmptyBitmapsCopyNothing) {
  std::vector<DibColor> t = Table();
  DibBitmap real(nullptr, 8, 8, t.data()), empty;
  EXPECT_EQ(KvDIBitBlt(nullptr, 0, 0, 4, 4, &real, 0, 0, 0), 0);
  EXPECT_EQ(KvDIBitBlt(&real, 0, 0, 4, 4, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(KvDIBitBlt(&real, 0, 0, 4, 4, &empty, 0, 0, 0), 0);
  EXPECT_EQ(KvDIBitBlt(&empty, 0, 0, 4, 4, &real, 0, 0, 0), 0);
  EXPECT_EQ(CopyDibRect(&empty, 0, 0, 4, 4, &real, 0, 0), 0);
  EXPECT_EQ(BlitDibRect(nullptr, real.GetBits(), 0, 0, 4, 4, real.GetBits(), &real.GetInfo()->header, 0, 0, 0, 1), 0);
  EXPECT_EQ(BlitDibRect(&real.GetInfo()->header, real.GetBits(), 0, 0, 4, 4, nullptr, &real.GetInfo()->header, 0, 0, 0, 1), 0);
  DibInfoHeader fourBit = real.GetInfo()->header;
  fourBit.bitCount = 4;
  EXPECT_EQ(BlitDibRect(&real.GetInfo()->header, real.GetBits(), 0, 0, 4, 4, real.GetBits(), &fourBit, 0, 0, 0, 1), 0);
}

TEST(Blitters, KernelsDoNothingForZeroLengthsAndReportTheLeadIn) {
  alignas(4) uint8_t dst[16] = {};
  uint8_t src[16];
  for (int i = 0; i < 16; i++) src[i] = (uint8_t)(i + 1);
  EXPECT_EQ(CopyRowsAligned(dst, src, 0, 2, 8, 8), 0);
  EXPECT_EQ(CopyRowsAligned(dst, src, 4, 0, 8, 8), 0);
  EXPECT_EQ(CopyRowsAligned(nullptr, src, 4, 1, 8, 8), 0);
  CopyRowsSkippingKey(dst, src, 0, 2, 8, 8, 0);
  BlitKeyed8(dst, 0, src, 4, 0, 8, 8, 0);
  BlitCopy8(dst, 0, src, 0, 1, 8, 8);
  for (uint8_t b : dst) EXPECT_EQ(b, 0);
  // Lead-in: 4 - (address mod 4), at most the row length.
  EXPECT_EQ(CopyRowsAligned(dst, src, 7, 1, 8, 8), 4);
  EXPECT_EQ(CopyRowsAligned(dst + 1, src, 7, 1, 8, 8), 3);
  EXPECT_EQ(CopyRowsAligned(dst + 3, src, 7, 1, 8, 8), 1);
  EXPECT_EQ(CopyRowsAligned(dst + 2, src, 1, 1, 8, 8), 1);
  EXPECT_EQ(memcmp(dst + 3, src, 7), 0);
  // Two rows with their own steps, the second walking backwards in the source.
  uint8_t out[16] = {};
  CopyRowsAligned(out + 1, src + 8, 5, 2, 8, -8);
  EXPECT_EQ(memcmp(out + 1, src + 8, 5), 0);
  EXPECT_EQ(memcmp(out + 9, src, 5), 0);
}

// Every destination and source alignment within a 16-byte group, every row length from 0 to
// 67 (whole vectors, whole words and every tail), each key, against a byte-by-byte reference;
// both the vector path and the word path of the keyed row, the opaque rows and the masked
// rows. The guard bytes around the row must stay untouched.
TEST(Blitters, RowKernelsMatchTheByteReferenceAtEveryAlignmentAndLength) {
  enum { kGuard = 24, kMaxLength = 67, kSpan = kGuard + 16 + kMaxLength + kGuard };
  typedef void (*KeyedRow)(uint8_t*, const uint8_t*, int, uint8_t);
  const KeyedRow kKeyed[] = {CopyRowSkippingKey, CopyRowSkippingKeyWords};
  uint32_t seed = 12345;
  auto next = [&seed]() { return seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5; };
  for (uint8_t key : kKeys) {
    for (int dAlign = 0; dAlign < 16; dAlign++) {
      for (int sAlign = 0; sAlign < 16; sAlign++) {
        for (int n = 0; n <= kMaxLength; n++) {
          alignas(16) uint8_t source[kSpan], start[kSpan], want[kSpan], got[kSpan];
          // Runs of keys and of other bytes, so that whole groups of each occur as well as mixed ones.
          for (int i = 0; i < kSpan; i++) {
            const uint32_t r = next();
            source[i] = (i / 9 + sAlign) % 3 == 0 ? key : (r >> 4) % 4 == 0 ? key : (uint8_t)r;
            start[i] = (r >> 20) % 3 == 0 ? key : (uint8_t)(r >> 12);  // also a mask that often holds the key
          }
          const uint8_t* s = source + kGuard + sAlign;
          memcpy(want, start, kSpan);
          for (int i = 0; i < n; i++)
            if (s[i] != key) want[kGuard + dAlign + i] = s[i];
          for (KeyedRow row : kKeyed) {
            memcpy(got, start, kSpan);
            row(got + kGuard + dAlign, s, n, key);
            ASSERT_EQ(memcmp(got, want, kSpan), 0) << "keyed, key " << (int)key << " alignments " << dAlign << ","
                                                   << sAlign << " length " << n
                                                   << (row == CopyRowSkippingKeyWords ? " (words)" : "");
          }
          // Two rows of the same alignments through the rectangle kernels, keyed and opaque.
          memcpy(got, start, kSpan);
          CopyRowsSkippingKey(got + kGuard + dAlign, s, n, 1, 0, 0, key);
          ASSERT_EQ(memcmp(got, want, kSpan), 0) << "rows, length " << n;
          memcpy(want, start, kSpan);
          memcpy(want + kGuard + dAlign, s, (size_t)n);
          memcpy(got, start, kSpan);
          BlitCopy8(got, kGuard + dAlign, s, n, 1, 0, 0);
          ASSERT_EQ(memcmp(got, want, kSpan), 0) << "opaque, alignments " << dAlign << "," << sAlign << " length " << n;
          memcpy(got, start, kSpan);
          EXPECT_EQ(CopyRowsAligned(got + kGuard + dAlign, s, n, 1, 0, 0), n ? std::min(n, 4 - dAlign % 4) : 0);
          ASSERT_EQ(memcmp(got, want, kSpan), 0) << "aligned, alignments " << dAlign << "," << sAlign << " length " << n;
          // The masked copy: the source where the mask (here the start bytes, shifted) holds the
          // value, the fill elsewhere.
          const uint8_t* mask = start + kGuard + (sAlign + 5) % 16;
          memcpy(want, start, kSpan);
          for (int i = 0; i < n; i++) want[kGuard + dAlign + i] = mask[i] == key ? s[i] : (uint8_t)~key;
          memcpy(got, start, kSpan);
          CopyRowsThroughMask(got + kGuard + dAlign, s, mask, n, 1, 0, 0, 0, key, (uint8_t)~key);
          ASSERT_EQ(memcmp(got, want, kSpan), 0) << "masked, alignments " << dAlign << "," << sAlign << " length " << n;
        }
      }
    }
  }
}
