// unit_icons_win32.cpp -- unit icons drawn into device contexts; the nationality flags.
#include "dialogs/unit_icons_win32.h"

#include "graphics/dib_bitmap.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"

namespace {

// Draws icon cells from either sheet into a device context and fills an array with the flag
// bitmaps. Both public icon painters go through DrawCell, which leaves the context untouched when
// the cell lookup fails and otherwise realises the game palette before the transparent blit.
void DrawCell(HDC dc, DibBitmap* sheet, int x, int y, int iconCode, int row) {
  int sx = 0, sy = 0;
  if (!dc || !GetUnitIconCell(sheet, iconCode, row, &sx, &sy)) return;
  RealizeGamePalette(dc);
  BlitBitmapTransparent(dc, x, y, (HBITMAP)sheet->GetBitmap(), sx, sy, kUnitIconSize, kUnitIconSize);
}

}  // namespace

void DrawSmallUnitIcon(HDC dc, int x, int y, int iconCode, int row) {
  DrawCell(dc, GetSmallUnitIcons(), x, y, iconCode, row);
}

void DrawRealFightUnitIcon(HDC dc, int x, int y, int iconCode, int row) {
  DrawCell(dc, GetRealFightUnitIcons(), x, y, iconCode, row);
}

void LoadNationalityBitmaps(HBITMAP out[kNationalityBitmapCount]) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kNationalityBitmapCount; i++)
    out[i] = LoadBitmapA(instance, MAKEINTRESOURCEA(kNationalityBitmapFirst + i));
}
