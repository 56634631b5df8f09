// dib_bitmap_win32.cpp -- DibBitmap's pixels in a DIB section, the system palette, the module's
// bitmap resources and the palette made from a bitmap's colour table.
#include <windows.h>

#include <cstring>

#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"

void* PlatformCreateDibSurface(WindowRef window, const DibInfo* info, uint8_t** bits) {
  *bits = nullptr;
  HWND hwnd = (HWND)window;
  HDC dc = GetDC(hwnd);
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(hwnd, dc);
  if (!section || !pixels) {
    if (section) DeleteObject(section);
    return nullptr;
  }
  int rows = info->header.height < 0 ? -info->header.height : info->header.height;
  memset(pixels, 0, (size_t)DibStride(info->header.width, info->header.bitCount) * (size_t)rows);
  *bits = static_cast<uint8_t*>(pixels);
  return section;
}

void PlatformDeleteDibSurface(void* section, uint8_t*) { DeleteObject((HBITMAP)section); }

int PlatformGetSystemPaletteColors(WindowRef window, DibColor* colours) {
  HWND hwnd = (HWND)window;
  HDC dc = GetDC(hwnd);
  if (!dc) return 0;
  PALETTEENTRY entries[256] = {};
  // A device without a palette answers 0 but may still fill the static colours.
  GetSystemPaletteEntries(dc, 0, 256, entries);
  ReleaseDC(hwnd, dc);
  for (int i = 0; i < 256; i++) colours[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
  return 1;
}

int PlatformFindBitmapResource(const char* name, const uint8_t** data, size_t* size) {
  if (!name || !*name) return 0;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
  if (!found) return 0;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return 0;
  *data = static_cast<const uint8_t*>(bytes);
  *size = SizeofResource(module, found);
  return 1;
}

// Entry 0 and, for a full table, entry 255 are the system palette's own entries (PC_EXPLICIT:
// the low word names the system entry); the colours between keep their table colours
// (PC_NOCOLLAPSE); the last entry of a shorter table stays black. Without a table, a 24-bit
// picture gets a colour cube of 256 entries; any other, null.
void* DibBitmap::CreatePalette() const {
  if (!IsValid() || GetInfo()->header.size != 40) return nullptr;
  int count = GetColorCount();
  // The header block has the layout of a packed DIB's header and table.
  if (count <= 0) return GetBitCount() == 24 ? CreatePaletteFromDibBlock(&GetInfo()->header) : nullptr;
  struct {
    WORD version;
    WORD entries;
    PALETTEENTRY colours[256];
  } logical = {0x300, (WORD)count, {}};
  logical.colours[0] = {0, 0, 0, PC_EXPLICIT};
  for (int i = 1; i <= count - 2; i++) {
    const DibColor& c = GetColors()[i];
    logical.colours[i] = {c.red, c.green, c.blue, PC_NOCOLLAPSE};
  }
  if (count == 256) logical.colours[255] = {255, 0, 0, PC_EXPLICIT};
  return ::CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}
