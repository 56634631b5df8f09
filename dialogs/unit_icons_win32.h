// unit_icons_win32.h -- drawing unit icons from the sheets into device contexts, and the
// nationality flag bitmaps (Win32).
#pragma once

#include <windows.h>

#include "dialogs/unit_icons.h"

// The cell of "unit_s.bmp" (column = icon code, row 1-5) at (x, y) with black transparent, the
// game palette realised; nothing while the sheet is not loaded or for a cell outside it.
void DrawSmallUnitIcon(HDC dc, int x, int y, int iconCode, int row);
// The same from "unit_rf.bmp".
void DrawRealFightUnitIcon(HDC dc, int x, int y, int iconCode, int row);

enum { kNationalityBitmapFirst = 8600, kNationalityBitmapCount = 11 };
// Loads bitmap resources 8600 + i for i = 0-10 (null where one is missing); the caller deletes
// them.
void LoadNationalityBitmaps(HBITMAP out[kNationalityBitmapCount]);
