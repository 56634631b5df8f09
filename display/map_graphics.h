// map_graphics.h -- the pictures the map view is built from, and its off-screen surface.
//
// Design notes:
//  1. At start-up LoadMapGraphics loads the unit sprites (4-bit colour codes, recoloured per
//     nation and acted state when drawn), the two sprite canvases, the terrain and building tile
//     sheets at 32 and 16 pixels, the overlay sheet of marks and masks and the building mask
//     sheet, and builds the back buffer's identity colour table. They live until FreeMapGraphics.
//  2. While a map view exists, WholeMapImage holds the whole-map picture "temp.bml" (32-pixel
//     hexes) or "temp.bms" (16) with the sites' buildings painted on. A picture that cannot be
//     loaded stops the render with its message and the emergency exit; every painter draws
//     nothing while there is no picture.
//  3. The back buffer (MapBackBuffer) is an 8-bit surface whose colour table equals the game
//     palette, so pixel values are palette indices throughout. The Win32 build keeps it in a
//     DIB section selected into a memory DC (the WinG stand-in, display/wing_win32.h); the
//     native build in a plain block. Everything that draws into it is portable.
//  4. All copies here are keyed with 0 ("key") unless said otherwise; rectangles are in
//     top-down image coordinates, whatever the orientation of the bitmap in memory, and are
//     clipped to both sides.
//  5. Sprite indices come from the weapon catalogue (bytes 59 and 60): an index outside the
//     sheets draws nothing.
#pragma once

#include <cstdint>

#include "game/game_records.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"

enum {
  kLargeSpriteCount = 208,  // "unitl.bmp": 13 bands of 16 sprites of 32 x 32
  kSmallSpriteCount = 19,   // "units.bmp": 19 sprites of 16 x 16
  kLargeSpriteBytes = 512,  // 32 lines of 16 bytes, two pixels a byte
  kSmallSpriteBytes = 128,  // 16 lines of 8 bytes
  kUnitSpriteBlockSize = 217856,
  kSmallSpriteOffset = 212992,
  kMapKey = 0,              // the transparent key byte of every keyed copy
};

// UnitColourTable [acted][nation - 1][code 1-4]: palette indices; code 0 is the key.
extern const u8 kUnitColourTable[2][4][4];
// The colour of a code (0 gives the key); nations outside 1-4 and codes outside 0-4 give 0.
u8 UnitColour(int acted, int nation, int code);

// A view of any 8-bit picture: its header and its bits (a DibBitmap, a packed DIB or the back
// buffer). Empty (null header) when the picture is missing.
struct DibSurface {
  const DibInfoHeader* header;
  uint8_t* bits;
};
DibSurface SurfaceOf(const DibBitmap* bitmap);
DibSurface SurfaceOf(PackedDib* dib);
int IsSurfaceUsable(DibSurface surface);  // 8-bit, nonzero size, bits present
// Address of pixel (x, y) counted from the top; null outside.
uint8_t* SurfacePixel(DibSurface surface, int x, int y);

// ---- Copy primitives (clipped; 1 when something was copied) ----
// Opaque copy.
int CopyDibRectRaw(DibSurface destination, int dx, int dy, int width, int height, DibSurface source, int sx, int sy);
// Copies the source where the mask byte (at mx, my of the mask) equals `value` and writes
// `fill` elsewhere.
int CopyDibRectThroughMask(DibSurface destination, int dx, int dy, int width, int height, DibSurface source, int sx,
                           int sy, DibSurface mask, int mx, int my, uint8_t value, uint8_t fill);
// Skips source pixels equal to the key and writes `to` for every `from`.
int CopyDibRectRecolour(DibSurface destination, int dx, int dy, int width, int height, DibSurface source, int sx,
                        int sy, uint8_t key, uint8_t from, uint8_t to);
// Keyed copy (key 0) of a whole bitmap or a part of it into a surface.
int BlitKeyed(DibSurface destination, int dx, int dy, int width, int height, DibSurface source, int sx, int sy,
              uint8_t key);

// ---- Sheets and sprites ----
// Start-up, in order; any failure returns 0 at once: unit sprites, canvases (resources 8012,
// 8013), the back buffer's colour table, "terares.bmp", "terare16.bmp" (program folder),
// overlay sheet (8011), building masks (8010), then the platform's extras (the HQ colour sheet
// and the strength digits). Returns 1.
int LoadMapGraphics();
void FreeMapGraphics();
// Reads "unitl.bmp" and "units.bmp" from the program folder; 0 when a file is missing,
// unreadable, not 4 bits per pixel or smaller than its sheet.
int LoadUnitSprites();
void FreeUnitSprites();
// Decodes a 4-bit sheet into the sprite block (tests): large 512 x 416, small 304 x 16.
int DecodeLargeSprites(const PackedDib* sheet, uint8_t* block);
int DecodeSmallSprites(const PackedDib* sheet, uint8_t* block);
const uint8_t* GetUnitSpriteCodes();  // kUnitSpriteBlockSize bytes; null before LoadUnitSprites
// Writes sprite `index` into SpriteCanvas32 (large) or SpriteCanvas16 (small), each code through
// UnitColourTable; 0 (nothing written) for an index outside the sheet, a nation outside 1-4,
// or no canvas or sprites.
int RecolourLargeSprite(int index, int nation, int acted);
int RecolourSmallSprite(int index, int nation, int acted);
// The same sprite's recoloured pixels themselves, 32 x 32 (large) or 16 x 16, line after line
// from the top; null where the recolouring would write nothing (the canvas aside). They stay
// valid until the next recolouring.
const uint8_t* GetRecolouredSprite(int index, int nation, int acted, int large);

enum MapSheet {
  kSheetCanvas32 = 0,    // SpriteCanvas32, 32 x 32, the game's colour table
  kSheetCanvas16 = 1,    // SpriteCanvas16
  kSheetTerrain32 = 2,   // "terares.bmp"
  kSheetTerrain16 = 3,   // "terare16.bmp"
  kSheetOverlay = 4,     // 136 x 76 marks and masks
  kSheetBuildingMask = 5,
  kMapSheetCount = 6,
};
DibBitmap* GetMapSheet(int sheet);
// Replaces a sheet (the old one is deleted; null removes it). Tests and the loader use it.
void SetMapSheet(int sheet, DibBitmap* bitmap);
// Replaces the sprite block with a copy of `block` (kUnitSpriteBlockSize bytes; null frees).
void SetUnitSpriteCodes(const uint8_t* block);

// ---- Back buffer ----
struct MapBackBuffer {
  DibInfo info;     // header (height signed by the recommended orientation) and 256 colours
  uint8_t* bits;    // the pixels; null while there is no surface
  void* dc;         // the drawing context holding the surface (Win32), an opaque handle natively
  void* surface;    // the surface handle
  int width, height;
  int dirty;        // 1: the next paint rebuilds the back buffer
};
MapBackBuffer* GetMapBackBuffer();
DibSurface BackBufferSurface();
// 20 static system colours in entries 0-9 and 246-255, SpriteCanvas32's colours in 10-245.
int BuildBackBufferColourTable();
// Makes (first call) or remakes the surface at width x height, cleared to black; returns the
// drawing context, null when no surface could be made (the old one is kept).
void* CreateBackBuffer(int width, int height);
void DeleteBackBuffer(void* dc);
// Deletes the back buffer and the whole-map picture.
void FreeBackBuffer();

// ---- Whole-map picture ----
// Loads program folder + "temp.bml" (width 32) or "temp.bms" as a packed 8-bit DIB. On failure:
// the box "テンポラリーファイル作成に失敗しました。強制終了します。" ("Orvanta", OK) owned by the
// main frame, then the emergency exit; returns null.
PackedDib* LoadWholeMapPicture(int hexWidth);
// Frees the old picture, loads the one of the current hex width, restores every hex into the
// back buffer and paints the buildings; 0 (nothing painted) when the picture failed.
int RenderWholeMapImage();
void FreeWholeMapImage();
PackedDib* GetWholeMapImage();

// ---- Tile positions (pixel positions in the sheet of hex width w; 1/0) ----
// Terrain tile column * 32, or 0 for a terrain without tile.
int GetTerrainTileX(int terrain);
// The building tile of a site terrain 10-14 for an owner (0 and 5, and any other, neutral) at
// the HexFrame switch; 0 for other terrains.
int GetBuildingTilePos(int terrain, int owner, int hexWidth, int* x, int* y);
// Bit i set when neighbour i (SE, E, NE, NW, W, SW) exists and is sea; else the same for
// shallows; else 255.
int GetSeaNeighbourPattern(int x, int y);
// The naval base tile turned to the sea for a pattern and an owner; the ordinary naval base
// tile for patterns outside the three groups.
void GetNavalBaseTilePos(int pattern, int owner, int hexWidth, int* x, int* y);

// ---- Painting on the whole-map picture and restoring hexes ----
void DrawBuildingsOnMapImage();
void DrawBuildingOnMapImage(int pixelX, int pixelY, int terrain, int owner);
void DrawNavalBaseOnMapImage(int pixelX, int pixelY, int hexX, int hexY, int owner);
// The building of hex (x, y) again from its cell (naval bases oriented), after it changed hands;
// the neutral city over a hex (a captured capital). Behind the display hooks RedrawSiteOnMapImage
// and PaintNeutralCityOnMapImage.
void RedrawSiteOnWholeMap(int x, int y);
void PaintNeutralCityOnWholeMap(int x, int y);
// Copies hex (x, y) of the picture, hex-shaped, into the back buffer at its view position.
void RestoreHexTerrain(int x, int y);
void RestoreAllHexTerrain();

// Platform seams (map_graphics_win32.cpp / map_graphics_native.cpp).
// Before the colour table is built: the system palette is cleared (Win32).
void PlatformClearSystemPalette();
// The HQ colour sheet and the strength digits bitmap; 1/0 (the digits are not checked).
int PlatformLoadMapExtras();
void PlatformFreeMapExtras();
// The recommended 8-bit format (header only); 0 when the platform recommends none.
int PlatformRecommendBackBufferFormat(DibInfoHeader* header);
void* PlatformCreateBackBufferDC();
void PlatformDeleteBackBufferDC(void* dc);
// Makes a surface for `info` selected into dc; returns its handle and the bits, or null.
void* PlatformCreateBackBufferSurface(void* dc, const DibInfo* info, uint8_t** bits);
void PlatformDeleteBackBufferSurface(void* dc, void* surface, uint8_t* bits);
