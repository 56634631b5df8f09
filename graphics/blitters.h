// blitters.h -- rectangle copies of 8-bit pixels between bitmaps, opaque or with a key byte.
//
// Two families: between DibBitmap objects (KvDIBitBlt keyed, CopyDibRect opaque; tiles,
// sprites, transitions, pictures) and between raw headers and bits (BlitDibRect,
// InvertDibRectByMask; the map rendering, whose destination may be top-down). Rectangles are in
// image coordinates, y from the top. Both families end in row kernels that walk rows in memory
// order with a signed step per side (the pointer distance from one row to the next).
// Key bytes in use: 0 (tiles, sprites, map), 255 (the opening's wipes), 250 (cell transitions).
// Nothing here allocates; nothing writes outside the destination or reads outside the source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dib_bitmap.h"

// Copies the source rectangle at (sx, sy) to (dx, dy), leaving every destination pixel whose
// source pixel equals the key. Returns 1 when something was copied, 0 when nothing was (a null
// bitmap, dx or dy past the destination, sx or sy outside the source, nothing left after
// clipping: a negative dx or dy shortens the rectangle and moves the source start).
int KvDIBitBlt(DibBitmap* destination, int dx, int dy, int width, int height, DibBitmap* source, int sx, int sy, uint8_t key);
// The same clipping, copying every pixel.
int CopyDibRect(DibBitmap* destination, int dx, int dy, int width, int height, DibBitmap* source, int sx, int sy);

// Row kernels. `rowBytes` bytes of `rows` rows; then each pointer moves by its step. Source and
// destination rows must not overlap. The keyed kernels leave every destination byte whose source
// byte equals the key as it was; nothing for a zero length or pointer.
// One keyed row of n bytes (n <= 0 copies nothing): vector code where the target has it, then
// 64-bit words; and the same row in 64-bit words only, the path of targets without vectors (both
// give the same bytes; the second is named so that it can be checked where vectors exist).
void CopyRowSkippingKey(uint8_t* destination, const uint8_t* source, int n, uint8_t key);
void CopyRowSkippingKeyWords(uint8_t* destination, const uint8_t* source, int n, uint8_t key);
void CopyRowsSkippingKey(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                         ptrdiff_t sourceStep, uint8_t key);
// Each destination byte becomes the source byte where the mask byte equals `value`, else
// `fill` (mask rows move by their own step); nothing for a zero length or pointer.
void CopyRowsThroughMask(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int rowBytes, int rows,
                         ptrdiff_t destinationStep, ptrdiff_t sourceStep, ptrdiff_t maskStep, uint8_t value,
                         uint8_t fill);
// Opaque copy, one memcpy a row; returns the lead-in length of the destination's 4-byte words
// (4 - destination address mod 4, at most the row length), 0 when nothing was copied.
int CopyRowsAligned(uint8_t* destination, const uint8_t* source, int rowBytes, int rows, ptrdiff_t destinationStep,
                    ptrdiff_t sourceStep);
// The kernels of BlitDibRect: destination base + offset is the first row's first byte.
void BlitKeyed8(uint8_t* destinationBase, ptrdiff_t destinationOffset, const uint8_t* source, int rowBytes, int rows,
                ptrdiff_t destinationStep, ptrdiff_t sourceStep, uint8_t key);
void BlitCopy8(uint8_t* destinationBase, ptrdiff_t destinationOffset, const uint8_t* source, int rowBytes, int rows,
               ptrdiff_t destinationStep, ptrdiff_t sourceStep);

// Copies (sx, sy, width, height) of an 8-bit source to (dx, dy) of an 8-bit destination, either
// bottom-up or top-down (negative height). keyed = 1 skips source pixels equal to the key; any
// other value copies them all. The rectangle is clipped to the source and to the destination;
// returns 1 when something was copied, 0 otherwise (also for null pointers or other bit counts).
int BlitDibRect(const DibInfoHeader* destinationHeader, uint8_t* destinationBits, int dx, int dy, int width, int height,
                const uint8_t* sourceBits, const DibInfoHeader* sourceHeader, int sx, int sy, uint8_t key, int keyed);
// Clipped as BlitDibRect; inverts (bitwise NOT) each destination pixel whose mask pixel differs
// from the key. Returns 1/0 as BlitDibRect.
int InvertDibRectByMask(const DibInfoHeader* destinationHeader, uint8_t* destinationBits, int dx, int dy, int width,
                        int height, const uint8_t* maskBits, const DibInfoHeader* maskHeader, int sx, int sy, uint8_t key);

// The debugger text of a refused call (OutputDebugString on Win32, standard error natively).
void PlatformBlitterDebugText(const char* text);
