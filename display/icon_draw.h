// icon_draw.h -- the icon painters: a unit's picture, a terrain or building picture and a
// strength number drawn into any device context (information windows, dialogs, list items,
// the label table, the terrain list, the battle animation), and the tile positions they use.
//
// The tile tables are portable; the painters are Win32 (icon_draw_win32.cpp) and all draw with
// black transparent. Positions are pixels in "terares.bmp" (32-pixel tiles).
#pragma once

#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;

// The building rows of the icon table for a site terrain 10-14: owner 1 (416 + 32k, 0), 2
// (32k, 32), 3 (160 + 32k, 32), 4 (320 + 32k, 32), any other owner neutral (256 + 32k, 0),
// k = capital 0, air base 1, army base 2, naval base 3, city 4. 0 for other terrains.
int GetBuildingIconPos(int terrain, int owner, int* x, int* y);
// The icon picture of a terrain: 1-6, 8, 9 and 0 the natural tiles of row 0, river (544, 32),
// road (512, 32), sites by GetBuildingIconPos. 0 (and (0, 0)) for codes above 15.
int GetTeraIconPos(int terrain, int owner, int* x, int* y);
// The label table's pictures: terrains 1-6 (32 (terrain - 1), 0); 8 (192, 0); 7 and 9 (224, 0);
// 15 (480, 32); sites with owner 1 (416 + 32k, 0), owner 5 (256 + 32k, 0), owners 2-4
// (32k + 160 (owner - 2), 32). 0 with (-1, -1) for any other owner, terrain 0 or above 15.
int GetLabelTilePos(int terrain, int owner, int* x, int* y);

// ---- Painters (Win32; the device context is an HDC) ----
// The weapon's large sprite recoloured for the nation (not acted), 32 x 32 at (x, y); nothing
// for an unknown weapon or a sprite index outside the sheet.
void DrawUnitIcon(void* dc, int x, int y, int weapon, int nation);
// The 12 x 12 strength number 1-10 at (x, y).
void DrawStrengthMark(void* dc, int x, int y, int strength);
// A size x size tile of a sheet drawn through SpriteCanvas32 with the canvas's palette.
void DrawTerrainSheetTile(void* dc, int x, int y, int size, DibBitmap* sheet, int sx, int sy);
// The 32 x 32 terrain or building picture (GetTeraIconPos) from TerrainSheet32.
void DrawTeraIcon(void* dc, int x, int y, int terrain, int owner);
// The same, with a building taken where the map takes it (framed rows with HexFrame on).
void DrawTeraIconForView(void* dc, int x, int y, int terrain, int owner);
// The same positions drawn straight from a device bitmap of the terrain sheet (an HBITMAP).
void DrawTeraIconFromBitmap(void* dc, int x, int y, int terrain, int owner, void* sheetBitmap);
// A framed sample hex: the terrain picture from the program folder's "terares.bmp" and, for a
// weapon other than 255, the unit over it.
void DrawHexSample(void* dc, int x, int y, int terrain, int owner, int weapon, int nation);
// The label table's picture into a canvas (and its device context): the terrain tile from
// TerrainSheet32 (the program folder's "terares.bmp", loaded at start-up), then for a weapon other
// than 255 the unit frame (the caller's copy of "labelIn.bmp") and the unit icon. The game
// palette is realised in the context for the icon and the context's palette is put back after.
void DrawLabelPicture(DibBitmap* canvas, void* dc, DibBitmap* unitFrame, int x, int y, int terrain, int owner,
                      int weapon, int nation);
