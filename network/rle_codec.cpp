// rle_codec.cpp -- the run-length codec: one algorithm over bytes or words.
#include "network/rle_codec.h"

#include <cstring>

namespace {

// A symbol stream of bytes (width 1) or little-endian words (width 2).
struct Symbols {
  const uint8_t* data;
  int width;
  uint32_t At(size_t i) const { return width == 1 ? data[i] : (uint32_t)(data[2 * i] | (data[2 * i + 1] << 8)); }
};

struct Output {
  uint8_t* data;
  int width;
  size_t count;     // symbols written
  size_t capacity;  // symbols
  // Writes one symbol; 0 when the output has now reached its capacity.
  int Put(uint32_t v) {
    if (count >= capacity) return 0;
    if (width == 1) {
      data[count] = (uint8_t)v;
    } else {
      data[2 * count] = (uint8_t)v;
      data[2 * count + 1] = (uint8_t)(v >> 8);
    }
    ++count;
    return count < capacity;
  }
};

// The encoder's steps; returns the symbols written or 0 at the limit.
size_t EncodeSymbols(Output* out, const Symbols& in, size_t n, uint32_t maxCount) {
  // maxCount: the largest count a pair may carry before the run is cut (254 for bytes).
  const uint32_t cut = maxCount - 1;  // what a cut pair says (253 for bytes)
  size_t i = 0;
  uint32_t current = in.At(i++);
  for (;;) {
    if (!out->Put(current)) return 0;
    if (i == n) return out->count;
    if (in.At(i) != current) {
      current = in.At(i++);
      continue;
    }
    ++i;
    uint32_t count = 2;
    if (!out->Put(current)) return 0;
    if (i == n) return out->Put(count) ? out->count : 0;
    while (in.At(i) == current) {
      ++i;
      ++count;
      if (i == n) return out->Put(count) ? out->count : 0;
      if (count > maxCount) {
        if (!out->Put(cut) || !out->Put(current) || !out->Put(current)) return 0;
        count -= cut;
      }
    }
    if (!out->Put(count)) return 0;
    if (i == n) return out->count;
    current = in.At(i++);
  }
}

size_t DecodeSymbols(Output* out, const Symbols& in, size_t n) {
  if (n == 0) return 0;
  size_t i = 0;
  uint32_t current = in.At(i++);
  for (;;) {
    if (out->count < out->capacity) out->Put(current);
    if (i == n) break;
    if (in.At(i) == current) {
      ++i;
      if (i == n) break;  // a pair without its count
      uint32_t count = in.At(i++);
      for (uint32_t k = 1; k < count && out->count < out->capacity; ++k) out->Put(current);
      if (i == n) break;
    }
    current = in.At(i++);
  }
  return out->count;
}

}  // namespace

size_t EncodeRle(uint8_t* dst, const uint8_t* src, int mode, size_t limit) {
  if (!dst || !src || limit == 0 || (mode != kRleBytes && mode != kRleWords)) return 0;
  const int width = mode == kRleBytes ? 1 : 2;
  const size_t n = limit / (size_t)width;
  size_t written = 0;
  if (n > 0) {
    Output out = {dst, width, 0, n};
    written = EncodeSymbols(&out, Symbols{src, width}, n, width == 1 ? 254 : 0xFFFE);
  }
  if (written == 0) {
    memmove(dst, src, limit);
    return 0;
  }
  return written * (size_t)width;
}

size_t DecodeRle(uint8_t* dst, const uint8_t* src, int mode, size_t length, size_t capacity) {
  if (!dst || !src) return 0;
  if (mode == kRleCopy) {
    const size_t n = length < capacity ? length : capacity;
    memcpy(dst, src, n);
    return n;
  }
  if (mode != kRleBytes && mode != kRleWords) return 0;
  const int width = mode == kRleBytes ? 1 : 2;
  Output out = {dst, width, 0, capacity / (size_t)width};
  return DecodeSymbols(&out, Symbols{src, width}, length / (size_t)width) * (size_t)width;
}
