// bmp_file_win32.cpp -- device-dependent bitmaps and palettes made from packed DIBs.
#include "graphics/bmp_file_win32.h"

#include <cstdio>

#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Turns packed DIBs from resources or BMP files into screen bitmaps and logical palettes, and can
// draw a resource straight to a DC. Both loaders hand the block they read to one helper, which
// runs the remap hook, builds the palette, then the bitmap, and frees the block. The caller owns
// the bitmap and palette it gets back; DrawBitmapResource deletes its own after the blit.
struct LogPalette256 {
  WORD version;
  WORD entries;
  PALETTEENTRY colours[256];
};

// Reads the packed DIB, runs the remap hook and makes the palette and the bitmap.
HBITMAP BitmapWithPalette(PackedDib* dib, HPALETTE* palette) {
  if (palette) *palette = nullptr;
  if (!dib) return nullptr;
  // The hook comes first so that a table it changes shows in both the palette and the bitmap.
  RunBitmapRemapHook(dib);
  if (palette) *palette = CreatePaletteFromDibBlock(dib);
  HBITMAP bitmap = CreateBitmapFromDib(dib, GetGamePalette(), DIB_RGB_COLORS);
  FreePackedDib(dib);
  return bitmap;
}

}  // namespace

HPALETTE CreatePaletteFromDibBlock(const PackedDib* dib) {
  if (!dib || dib->size != 40) return nullptr;
  LogPalette256 logical = {0x300, 0, {}};
  uint32_t count = GetDibColorCount(dib);
  // More entries than this would overrun logical.colours.
  if (count > 256) return nullptr;
  if (count > 0) {
    const DibColor* table = GetPackedDibColors(const_cast<PackedDib*>(dib));
    for (uint32_t i = 0; i < count; i++) logical.colours[i] = {table[i].red, table[i].green, table[i].blue, 0};
    logical.entries = (WORD)count;
  } else if (dib->bitCount == 24) {
    // Red and green run through 0, 32, ..., 224; blue steps by 64 each time both wrapped.
    BYTE red = 0, green = 0, blue = 0;
    // Entry 1 is (32, 0, 0), entry 8 is (0, 32, 0), entry 64 is (0, 0, 64) and the last is (224,
    // 224, 192): 8 x 8 x 4 colours fill the table.
    for (int i = 0; i < 256; i++) {
      logical.colours[i] = {red, green, blue, 0};
      if (!(red += 32)) {
        if (!(green += 32)) blue = (BYTE)(blue + 64);
      }
    }
    logical.entries = 256;
  } else {
    return nullptr;
  }
  return CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

HBITMAP CreateBitmapFromDib(const PackedDib* dib, HPALETTE palette, UINT usage) {
  if (!dib) return nullptr;
  PackedDib* block = const_cast<PackedDib*>(dib);
  HDC screen = GetDC(nullptr);
  HPALETTE old = nullptr;
  // On a palette display CreateDIBitmap matches colours against the palette realised in the DC, so
  // this must precede it.
  if (palette) {
    old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
  }
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(dib), CBM_INIT, GetPackedDibBits(block),
                                  reinterpret_cast<const BITMAPINFO*>(dib), usage);
  if (old) SelectPalette(screen, old, FALSE);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP LoadBitmapResourceWithPalette(int id, HPALETTE* palette) {
  char name[16];
  snprintf(name, sizeof name, "#%d", id);
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!PlatformFindBitmapResource(name, &data, &size)) {
    // BitmapWithPalette, which otherwise clears the handle, is not reached on this path.
    if (palette) *palette = nullptr;
    return nullptr;
  }
  return BitmapWithPalette(ReadDibFromMemory(data, size), palette);
}

HBITMAP LoadBitmapFileWithPalette(const char* path, HPALETTE* palette) {
  return BitmapWithPalette(LoadPackedDibFile(path), palette);
}

void DeleteBitmapAndPalette(HBITMAP bitmap, HPALETTE palette) {
  if (bitmap) DeleteObject(bitmap);
  if (palette) DeleteObject(palette);
}

int DrawBitmapResource(HDC dc, int id, int x, int y) {
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LoadBitmapResourceWithPalette(id, &palette);
  int drawn = bitmap ? BlitBitmapWithPalette(dc, bitmap, palette, x, y, SRCCOPY) : 0;
  // Runs after a failed load or blit too; either handle may be null.
  DeleteBitmapAndPalette(bitmap, palette);
  return drawn;
}
