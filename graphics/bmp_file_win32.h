// bmp_file_win32.h -- packed DIBs turned into device-dependent bitmaps and palettes. Win32 only.
#pragma once

#include <windows.h>

#include "graphics/bmp_file.h"

// A logical palette of every colour of the packed DIB's table (flags 0), or for 24 bits per
// pixel without a table the 256-colour cube; null otherwise.
HPALETTE CreatePaletteFromDibBlock(const PackedDib* dib);
// A device-dependent bitmap of the packed DIB on the screen's DC (CBM_INIT), with the palette
// selected and realised when one is given; null for a null block.
HBITMAP CreateBitmapFromDib(const PackedDib* dib, HPALETTE palette, UINT usage);
// The bitmap resource `id` read as a packed DIB, the colour-remap hook run over it, its own
// palette made into *palette, the bitmap made with the game palette realised. Null (and a null
// palette) when the resource is missing or unreadable.
HBITMAP LoadBitmapResourceWithPalette(int id, HPALETTE* palette);
// The same from a BMP file; null when it cannot be opened or read.
HBITMAP LoadBitmapFileWithPalette(const char* path, HPALETTE* palette);
// Draws the whole bitmap resource `id` at (x, y) with its own palette realised
// (BlitBitmapWithPalette) and frees both; 1, or 0 when the resource is missing or not drawn.
int DrawBitmapResource(HDC dc, int id, int x, int y);
// Deletes either when not null.
void DeleteBitmapAndPalette(HBITMAP bitmap, HPALETTE palette);
