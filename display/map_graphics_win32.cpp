// map_graphics_win32.cpp -- the Win32 services of the map graphics: the back buffer as a WinG
// surface, the cleared system palette, the HQ colour sheet and the strength digits bitmap.
#include <windows.h>

#include "display/hq_overview_win32.h"
#include "display/map_graphics.h"
#include "display/map_graphics_win32.h"
#include "display/wing_win32.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"

namespace {

HBITMAP g_digits = nullptr;
HPALETTE g_digitsPalette = nullptr;
// Nonzero only while the HQ colour sheet is loaded, so PlatformFreeMapExtras releases it at most
// once per load.
int g_hqSheet = 0;

}  // namespace

HBITMAP GetStrengthDigitsBitmap() { return g_digits; }

void PlatformClearSystemPalette() { ClearSystemPalette(); }

int PlatformLoadMapExtras() {
  g_hqSheet = LoadHQColourSheet();
  if (!g_hqSheet) return 0;
  g_digits = LoadBitmapResourceWithPalette(8020, &g_digitsPalette);  // not checked: no digits draw nothing
  return 1;
}

// Clearing the handles makes GetStrengthDigitsBitmap return null afterwards rather than a deleted
// bitmap.
void PlatformFreeMapExtras() {
  if (g_hqSheet) FreeHQColourSheet();
  g_hqSheet = 0;
  DeleteBitmapAndPalette(g_digits, g_digitsPalette);
  g_digits = nullptr;
  g_digitsPalette = nullptr;
}

// Fills in only height and width, the sign of the height carrying the row order; on 0 the caller's
// header is untouched.
int PlatformRecommendBackBufferFormat(DibInfoHeader* header) {
  BITMAPINFO info = {};
  if (!WinGRecommendDIBFormat(&info) || info.bmiHeader.biBitCount != 8) return 0;
  header->height = info.bmiHeader.biHeight;
  header->width = info.bmiHeader.biWidth;
  return 1;
}

void* PlatformCreateBackBufferDC() { return WinGCreateDC(); }
void PlatformDeleteBackBufferDC(void* dc) { WinGDeleteDC((HDC)dc); }

void* PlatformCreateBackBufferSurface(void* dc, const DibInfo* info, uint8_t** bits) {
  // The casts below rely on this layout: 40 header bytes plus 256 * 4 colour bytes, 1064 in all.
  static_assert(sizeof(DibInfo) == sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), "DibInfo is a BITMAPINFO");
  void* pixels = nullptr;
  HBITMAP bitmap = WinGCreateBitmap((HDC)dc, reinterpret_cast<const BITMAPINFO*>(info), &pixels);
  *bits = static_cast<uint8_t*>(pixels);
  // The colour table is set through the DC, so it reaches the new bitmap only once that is
  // selected there.
  if (bitmap) WinGSetDIBColorTable((HDC)dc, 0, 256, reinterpret_cast<const RGBQUAD*>(info->colors));
  return bitmap;
}

// The pixels belong to the bitmap and go with it, so the bits pointer is ignored.
void PlatformDeleteBackBufferSurface(void* dc, void* surface, uint8_t*) { WinGDeleteBitmap((HDC)dc, (HBITMAP)surface); }
