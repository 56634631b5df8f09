// bmp_file.h -- BMP files and packed DIBs: the shared header reader, the readers and the writer.
//
// Reading rules (every reader, and DibBitmap's loader):
//  1. An optional 14-byte file header, recognised by its type "BM"; its bits offset then says
//     where the image starts (counted from the file header).
//  2. A 40-byte info header, or a 12-byte core header (16-bit width, height, planes, bit count)
//     converted to a 40-byte one with its RGBTRIPLE table turned into RGBQUAD entries. Any other
//     header size, a width or height of 0 or above kDibMaxSide, or more than 256 colours is
//     refused. Run-length images (RLE8 at 8 bits, RLE4 at 4 bits) are decoded; other
//     compressions are refused. What is read is always uncompressed. A run-length image whose
//     runs end before its last row, or that has more than kDibMaxRlePixels pixels, is refused:
//     its size is bounded by what its data can fill.
//  3. The colour count is colours-used, else 2, 16 or 256 for 1, 4 or 8 bits per pixel, else
//     0. With a file header the table is cut to what fits before the bits offset.
//  4. The image size is always computed from width, height and bit count (rows padded to 4
//     bytes); a header's own value is replaced. The whole image must lie inside the data.
// Nothing reads or writes outside the buffer it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/dib_bitmap.h"

class DiskFile;

#pragma pack(push, 1)
// The BITMAPFILEHEADER layout (14 bytes).
struct BmpFileHeader {
  uint16_t type;       // 0x4D42 "BM"
  uint32_t size;       // bytes of the whole file
  uint16_t reserved1;  // 0
  uint16_t reserved2;  // 0
  uint32_t offBits;    // where the image starts
};
#pragma pack(pop)
static_assert(sizeof(BmpFileHeader) == 14, "BmpFileHeader is 14 bytes");

enum {
  kBmpHeadBytes = 14 + 40 + 256 * 4,  // the most a file header, info header and table take
  kBmpFileType = 0x4D42,
  kBmpCoreHeaderSize = 12,
  kBmpInfoHeaderSize = 40,
  kBmpRle8 = 1,  // compression values
  kBmpRle4 = 2,
};

// What the header reader found in a BMP file image or packed DIB.
struct DibLayout {
  DibInfoHeader header;    // normalised 40-byte header (sizeImage and clrUsed filled)
  DibColor colors[256];    // the table, header.clrUsed entries (the rest zero)
  size_t bitsOffset;       // where the image bytes start in the data
  int hadFileHeader;       // 1 when a "BM" file header was read
  uint32_t rawHeaderSize;  // 12 or 40: the header as found
  uint32_t encoding;       // the image's compression as found: 0, kBmpRle8 or kBmpRle4
  size_t encodedSize;      // bytes of image data at bitsOffset (all inside the data)
};

// Colours in the table of a 12- or 40-byte header (the rules above); 0 for other bit counts.
uint32_t GetDibColorCount(const DibInfoHeader* header);
// Bytes of the image: ((bitCount * width + 31) / 32 * 4) * |height|; 0 when it would not fit.
uint32_t GetDibImageSize(int32_t width, int32_t height, int bitCount);
// Reads the headers and table of `size` bytes at `data`; 1 on success, 0 when refused.
int ReadDibLayout(const uint8_t* data, size_t size, DibLayout* out);
// Writes the image of a layout read from the same data, uncompressed (header.sizeImage bytes),
// to `out`; 1/0.
int ReadDibImageBytes(const uint8_t* data, size_t size, const DibLayout& layout, uint8_t* out);

// A packed DIB: one block holding a 40-byte header, its colour table (clrUsed entries) and the
// image. Made by the readers, freed by FreePackedDib.
typedef DibInfoHeader PackedDib;
void FreePackedDib(PackedDib* dib);
DibColor* GetPackedDibColors(PackedDib* dib);
uint8_t* GetPackedDibBits(PackedDib* dib);
size_t GetPackedDibSize(const PackedDib* dib);  // header + table + image
// Makes a packed DIB of a layout and the data it was read from; null when out of memory.
PackedDib* MakePackedDib(const DibLayout& layout, const uint8_t* data, size_t size);

// Readers: each returns the block, or null on any failure (no box, except the resource reader).
// A BMP file image or packed DIB in memory (e.g. a locked bitmap resource).
PackedDib* ReadDibFromMemory(const void* data, size_t size);
// An open file from its current position to its end (at most kDibMaxFileBytes of it).
PackedDib* ReadDibFile(DiskFile& file);
// A BMP file.
PackedDib* LoadPackedDibFile(const char* path);
// A bitmap resource of the program: only an uncompressed 8-bit 40-byte header is accepted and
// its colours-used becomes 256; anything else shows "Unknown DIB format" ("FATAL ERROR").
PackedDib* LoadPackedDibResource(const char* name);
// The resource, or with the flag set the file.
PackedDib* LoadPackedDib(const char* name, int fromFile);

// Writers. The image of a BMP file: file header, 40-byte header, colour table, image.
// BuildBmpFile writes an 8-bit bitmap's bits bottom-up with `colours` (256 entries; null for the
// bitmap's own table, padded to 256): the whole-map picture of 1552 x 1160 is 1,801,398 bytes
// with its image at 1,078. Empty for an empty bitmap or one of another depth.
std::vector<uint8_t> BuildBmpFile(const DibBitmap& bitmap, const DibColor* colours);
// The BMP file image of a packed DIB (its header normalised, its table kept).
std::vector<uint8_t> BuildBmpFileFromPackedDib(const PackedDib* dib);
// Writes BuildBmpFile to `path` (replacing the file only when the whole write succeeded); 1/0.
int SaveBitmapFile(const char* path, const DibBitmap* bitmap, const DibColor* colours);
// Writes a packed DIB as a BMP file at the open file's position; 1/0.
int WriteBmpToHandle(DiskFile& file, const PackedDib* dib);

// Runs over every bitmap resource that LoadBitmapResourceWithPalette reads, before its palette is
// made; unhooked it changes nothing.
typedef void (*BitmapRemapHook)(PackedDib* dib);
void SetBitmapRemapHook(BitmapRemapHook hook);
void RunBitmapRemapHook(PackedDib* dib);
