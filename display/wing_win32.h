// wing_win32.h -- the program's own small stand-in for the WinG fast-blit service, over DIB
// sections (Win32).
//
// What the map view expects of it: a recommended 8-bit DIB format, a memory drawing context
// that holds an 8-bit surface, that surface's colour table (made equal to the game palette, so
// no colours are translated) and a plain copy of a rectangle to a window's device context.
#pragma once

#include <windows.h>

// Fills `info` with the recommended format: a 40-byte header, one plane, 8 bits, no
// compression, top-down (height -1). Returns TRUE.
BOOL WinGRecommendDIBFormat(BITMAPINFO* info);
// A memory drawing context compatible with the screen; null on failure.
HDC WinGCreateDC();
// A DIB section of the header's size and orientation (colours from `info`), selected into the
// drawing context; *bits receives its pixels. Null on failure (nothing selected). The first
// bitmap selected into a context replaces the context's stock bitmap, which the stand-in keeps
// and puts back when the bitmap is deleted (WinGDeleteBitmap).
HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits);
// Selects the stock bitmap back when `bitmap` is the one selected, then deletes it.
void WinGDeleteBitmap(HDC dc, HBITMAP bitmap);
// The colour table of the bitmap selected into the context; returns the entries set.
UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours);
// Copies (sx, sy, width, height) of the context's surface to (x, y) of `destination`.
BOOL WinGBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy);
// Deletes the drawing context (after its bitmap).
void WinGDeleteDC(HDC dc);
