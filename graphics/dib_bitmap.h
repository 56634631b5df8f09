// dib_bitmap.h -- the program's one image class: a bitmap in a DIB section with its colour
// table; the program's own pictures are 8-bit with 256 colours.
//
// Design notes:
//  1. The pixel core is portable: the header block (a 40-byte DibInfoHeader followed by room for
//     256 DibColor entries), the bits, the name. The Win32 build keeps the bits in a DIB section
//     (GetBitmap gives its HBITMAP, to select into memory DCs); the native build keeps them in a
//     plain zeroed block. The blitters, the whole-map pictures and the renderer work on the bits.
//  2. Rows are padded to a multiple of 4 bytes. A positive header height is bottom-up (the file
//     order: pixel (0, 0) is the first byte of the last row in memory); a negative height is a
//     top-down surface. GetHeight is the row count either way; GetRowStep is the signed distance
//     in memory from row y to row y + 1 (counted from the top).
//  3. The header's colours-used value is the real colour count; every colour access stays below
//     it. Entries above the count read as black (the block is zeroed).
//  4. An object whose load failed is empty: width, height and bits 0, IsValid 0. Every user
//     tolerates it (the blitters copy nothing).
//  5. Names: a bitmap resource name ("TERARES", or "#8012" for a numbered resource), else a file
//     path, tried as given and then in the program folder.
//  6. Any uncompressed (or run-length) picture of a 12- or 40-byte header loads: 1, 4, 8, 16, 24
//     or 32 bits per pixel. Its section can be selected into a DC and drawn; the byte-per-pixel
//     operations (GetPixelAddress, the blitters, BuildBmpFile) take 8-bit pictures only and
//     give nothing for the others, whose pixels GetPixelColor still reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/message_boxes.h"  // WindowRef

#pragma pack(push, 1)
// The BITMAPINFOHEADER layout (40 bytes).
struct DibInfoHeader {
  uint32_t size;          // 40
  int32_t width;          // pixels
  int32_t height;         // rows; negative for a top-down image
  uint16_t planes;        // 1
  uint16_t bitCount;      // bits per pixel
  uint32_t compression;   // 0 = uncompressed (BI_RGB)
  uint32_t sizeImage;     // bytes of the image
  int32_t xPelsPerMeter;  // 0
  int32_t yPelsPerMeter;  // 0
  uint32_t clrUsed;       // colours in the table
  uint32_t clrImportant;  // 0 or the count
};
// One colour-table entry, the RGBQUAD layout.
struct DibColor {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;  // 0
};
// The header block of a DibBitmap: header and the full 256-entry table (the BITMAPINFO).
struct DibInfo {
  DibInfoHeader header;
  DibColor colors[256];
};
#pragma pack(pop)
static_assert(sizeof(DibInfoHeader) == 40, "DibInfoHeader is 40 bytes");
static_assert(sizeof(DibColor) == 4, "DibColor is 4 bytes");
static_assert(sizeof(DibInfo) == 40 + 1024, "DibInfo is a header and 256 colours");

enum {
  kDibMaxSide = 16384,         // largest width or height a bitmap may have
  kDibMaxRlePixels = 1 << 24,  // most pixels a run-length picture may have (16 MiB at 8 bits)
  kDibMaxFileBytes = 1 << 24,  // largest picture file the loaders read (16 MiB)
};

// Bytes per row of an 8-bit image of `width` pixels: width rounded up to a multiple of 4.
inline int32_t DibStride8(int32_t width) { return width > 0 ? (width + 3) & ~3 : 0; }
// Bytes per row of an image of `width` pixels at `bitCount` bits: padded to a multiple of 4.
inline int32_t DibStride(int32_t width, int bitCount) {
  return width > 0 && bitCount > 0 ? (int32_t)(((int64_t)width * bitCount + 31) / 32 * 4) : 0;
}

class DibBitmap {
 public:
  // Loads the bitmap by name (OpenDIB); a null name leaves an empty object. A failure shows
  // its box ("オープン失敗 %s" or "リード失敗", caption "OpenDIB") and leaves the object empty;
  // a file above kDibMaxFileBytes is not read ("リード失敗").
  explicit DibBitmap(const char* name);
  // A blank bitmap of width x height (a negative height makes a top-down surface), pixels 0,
  // with the caller's 256 colours (1,024 bytes; GetGameColorTable for the game), or for null
  // the system palette of the window's device context (black natively). Sizes outside
  // 1..kDibMaxSide leave the object empty and invalid; so does a pixel store the system cannot
  // give, after a box without owner "メモリー確保失敗", caption "malloc".
  DibBitmap(WindowRef window, int width, int height, const DibColor* colours);
  DibBitmap();  // empty
  virtual ~DibBitmap();

  virtual const DibInfo* GetInfo() const { return valid_ ? &info_ : nullptr; }
  virtual uint8_t* GetBits() const { return bits_; }
  // A new logical palette made from the colour table (HPALETTE on Win32; null natively).
  virtual void* CreatePalette() const;
  // The DIB section (HBITMAP on Win32); natively an opaque non-null handle while valid.
  virtual void* GetBitmap() const { return section_; }
  // Address of pixel (x, y) of an 8-bit picture, y counted from the top; null outside the image
  // and for other depths.
  virtual uint8_t* GetPixelAddress(int x, int y) const;
  // 0x02000000 + blue * 65536 + green * 256 + red of the pixel's colour (its table entry, or its
  // own colour at 16, 24 or 32 bits); 0 outside the image.
  virtual uint32_t GetPixelColor(int x, int y) const;
  // Copies entries from `first` on while the index is below the colour count and fewer than
  // `count` were copied; returns the number copied.
  virtual int GetColorTable(int first, int count, DibColor* destination) const;
  virtual int GetWidth() const { return valid_ ? info_.header.width : 0; }
  virtual int GetHeight() const;  // rows, whatever the orientation
  virtual int GetStride() const { return valid_ ? DibStride(info_.header.width, info_.header.bitCount) : 0; }
  virtual const char* GetName() const { return name_.c_str(); }

  int IsValid() const { return valid_; }
  int GetBitCount() const { return valid_ ? info_.header.bitCount : 0; }
  int IsEightBit() const { return valid_ && info_.header.bitCount == 8; }
  int IsTopDown() const { return valid_ && info_.header.height < 0; }
  // Signed bytes from row y to row y + 1 (y from the top): -stride bottom-up, +stride top-down.
  ptrdiff_t GetRowStep() const;
  int GetColorCount() const { return valid_ ? (int)info_.header.clrUsed : 0; }
  const DibColor* GetColors() const { return info_.colors; }
  // Loads an image from a BMP file image or packed DIB in memory into an empty object; 1/0
  // without a box (note 6 says which). The loaders and tests use it.
  int LoadFromMemory(const uint8_t* data, size_t size, const char* name);

 private:
  DibBitmap(const DibBitmap&) = delete;
  DibBitmap& operator=(const DibBitmap&) = delete;
  void OpenDIB(const char* name);
  int MakeSurface(WindowRef window);  // creates the pixel store for info_; 1/0
  void Release();

  int valid_ = 0;
  DibInfo info_ = {};           // header block: header and colour table
  uint8_t* bits_ = nullptr;     // the pixel bits
  void* section_ = nullptr;     // the DIB section (Win32) or the native block
  std::string name_;            // name loaded by, or the path found under
};

// Reads the BMP file at `path` (a full path, at most kDibMaxFileBytes) into a new DibBitmap without any
// box; null when it is missing, too large or unreadable. The caller deletes it.
DibBitmap* ReadDibBitmapFile(const char* path);

// Test seam: the next `count` pixel stores (of blank or loaded bitmaps) fail as if the system
// had no memory for them; 0 ends it.
void SetDibSurfaceFailures(int count);

// Platform seams of DibBitmap (dib_bitmap_win32.cpp / dib_bitmap_native.cpp).
// Makes the pixel store for `info` (zeroed); returns its handle and the bits, or null.
void* PlatformCreateDibSurface(WindowRef window, const DibInfo* info, uint8_t** bits);
void PlatformDeleteDibSurface(void* section, uint8_t* bits);
// The 256 entries of the system palette of the window's device context; 0 when there is none.
int PlatformGetSystemPaletteColors(WindowRef window, DibColor* colours);
// The bytes of the program's bitmap resource `name`; 1/0. The bytes stay valid for the
// program's life.
int PlatformFindBitmapResource(const char* name, const uint8_t** data, size_t* size);
