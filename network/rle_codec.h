// rle_codec.h -- the run-length codec of the map transfer.
//
// Mode 0 works on bytes: a byte that is not repeated is written as it is; a run of n >= 2
// equal bytes v is written as v, v, n. A run that would reach the count 255 before the input
// ends is cut: v, v, 253 is written and the run goes on as a new pair counting from 2 (a run
// that ends the input may close with the count 255). Mode 1 is the same on 16-bit words
// (little-endian) with the count a word. Mode 2 (decoding only) is a plain copy.
// Example (mode 0): ten 7s, then 3, 4, 4 encode to 7, 7, 10, 3, 4, 4, 2.
#pragma once

#include <cstddef>
#include <cstdint>

enum { kRleBytes = 0, kRleWords = 1, kRleCopy = 2 };

// Encodes `limit` bytes of `src` into `dst` (room for `limit` bytes): the input length is also
// the output capacity, so only an encoding shorter than the input succeeds. Returns the bytes
// written; 0 when the output would reach the limit (then dst holds a copy of the input), for
// an empty input, a null pointer or another mode.
size_t EncodeRle(uint8_t* dst, const uint8_t* src, int mode, size_t limit);

// Decodes `length` bytes of `src` into `dst` of `capacity` bytes and returns the bytes
// written. Never writes beyond the capacity (the rest of the input is then ignored); a pair
// whose count byte is missing ends the decoding. Null pointers or another mode give 0.
size_t DecodeRle(uint8_t* dst, const uint8_t* src, int mode, size_t length, size_t capacity);
