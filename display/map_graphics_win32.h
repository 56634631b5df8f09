// map_graphics_win32.h -- the Win32-only objects of the map graphics.
#pragma once

#include <windows.h>

// StrengthDigitsBitmap: ten 12 x 12 strength numbers (resource 8020), a device bitmap; null
// when the resource is missing.
HBITMAP GetStrengthDigitsBitmap();
