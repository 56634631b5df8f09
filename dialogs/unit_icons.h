// unit_icons.h -- the two sheets of 16 x 16 unit icons: "unit_s.bmp" (the lists and tables) and
// "unit_rf.bmp" (the strength rows of the battle animation). A cell's column is the icon code
// (the weapon class); row r (1-5) is cell row r - 1: rows 1-4 the colours of nations 1-4, row 5
// the planes a replenishment adds. Black (index 0) is transparent.
//
// The sheets are loaded once when the main frame is created and freed when it is destroyed;
// until then (or when a load failed) every drawing routine draws nothing. Portable; the
// device-context painters are in unit_icons_win32.h.
#pragma once

class DibBitmap;

enum {
  kUnitIconSize = 16,
  kUnitIconRows = 5,
};

extern const char kSmallUnitIconFile[];      // "unit_s.bmp"
extern const char kRealFightUnitIconFile[];  // "unit_rf.bmp"

// Each loads its sheet once (a second call does nothing; a failed load shows the loader's box
// and leaves nothing to draw from) and frees it again.
void LoadSmallUnitIcons();
void FreeSmallUnitIcons();
void LoadRealFightUnitIcons();
void FreeRealFightUnitIcons();
// The loaded sheets; null while not loaded or when the load failed.
DibBitmap* GetSmallUnitIcons();
DibBitmap* GetRealFightUnitIcons();

// The top-left pixel of the cell of an icon code and row 1-5 in `sheet`: 1, or 0 when the sheet
// is missing or the cell lies outside it (nothing is to be drawn).
int GetUnitIconCell(const DibBitmap* sheet, int iconCode, int row, int* sx, int* sy);
// Copies the cell into `destination` at (x, y) with key byte 0; nothing for a missing
// destination, sheet or cell.
void DrawSmallUnitIconToDib(DibBitmap* destination, int x, int y, int iconCode, int row);
