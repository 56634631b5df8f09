// unit_icons.cpp -- loading the unit icon sheets and finding a cell in them.
#include "dialogs/unit_icons.h"

#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"

// Creates each icon sheet on its first load call, keeps it behind a file-wide pointer, and turns
// an icon code and row into a pixel position within it. The getters hand out a sheet only when it
// is valid, so to callers a failed load looks the same as one never made.
const char kSmallUnitIconFile[] = "unit_s.bmp";
const char kRealFightUnitIconFile[] = "unit_rf.bmp";

namespace {

DibBitmap* g_smallIcons = nullptr;
DibBitmap* g_realFightIcons = nullptr;

void LoadSheet(DibBitmap** sheet, const char* name) {
  // A sheet whose file failed to load still occupies the pointer, so no second attempt is made
  // until FreeSheet has cleared it.
  if (!*sheet) *sheet = new DibBitmap(name);
}

void FreeSheet(DibBitmap** sheet) {
  delete *sheet;
  *sheet = nullptr;
}

DibBitmap* Loaded(DibBitmap* sheet) { return sheet && sheet->IsValid() ? sheet : nullptr; }

}  // namespace

void LoadSmallUnitIcons() { LoadSheet(&g_smallIcons, kSmallUnitIconFile); }
void FreeSmallUnitIcons() { FreeSheet(&g_smallIcons); }
void LoadRealFightUnitIcons() { LoadSheet(&g_realFightIcons, kRealFightUnitIconFile); }
void FreeRealFightUnitIcons() { FreeSheet(&g_realFightIcons); }
DibBitmap* GetSmallUnitIcons() { return Loaded(g_smallIcons); }
DibBitmap* GetRealFightUnitIcons() { return Loaded(g_realFightIcons); }

int GetUnitIconCell(const DibBitmap* sheet, int iconCode, int row, int* sx, int* sy) {
  if (!sheet || !sheet->IsValid() || iconCode < 0 || row < 1 || row > kUnitIconRows) return 0;
  int x = iconCode * kUnitIconSize;
  int y = (row - 1) * kUnitIconSize;
  // The far edges must fit too: icon code 3 in row 2 gives x 48 and y 16, so the sheet must be at
  // least 64 wide and 32 high.
  if (x + kUnitIconSize > sheet->GetWidth() || y + kUnitIconSize > sheet->GetHeight()) return 0;
  if (sx) *sx = x;
  if (sy) *sy = y;
  return 1;
}

void DrawSmallUnitIconToDib(DibBitmap* destination, int x, int y, int iconCode, int row) {
  DibBitmap* sheet = GetSmallUnitIcons();
  int sx = 0, sy = 0;
  if (!destination || !GetUnitIconCell(sheet, iconCode, row, &sx, &sy)) return;
  KvDIBitBlt(destination, x, y, kUnitIconSize, kUnitIconSize, sheet, sx, sy, 0);
}
