// game_palette_win32.h -- the GamePalette object: realising it in device contexts. Win32 only.
#pragma once

#include <windows.h>

// The GamePalette, or null before the first build.
HPALETTE GetGamePalette();
// Selects the GamePalette into the DC (foreground) and realises it: 1, or 0 without a DC or a
// palette or when realising fails (nothing is changed then).
int RealizeGamePalette(HDC dc);
// Realises an all-black palette of 256 PC_NOCOLLAPSE entries on the screen and drops it again,
// so that the next palette realised maps from a clean system palette.
void ClearSystemPalette();

// The call that reads the system palette's entries (GetSystemPaletteEntries: device context,
// first entry, count, out entries; the number read). Tests put in one that fails, as on a
// display without a palette; null restores the system's.
typedef UINT(WINAPI* SystemPaletteReader)(HDC, UINT, UINT, LPPALETTEENTRY);
void SetSystemPaletteReader(SystemPaletteReader reader);
