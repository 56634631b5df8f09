// icon_draw_win32.cpp -- the icon painters: unit, terrain and building pictures and strength
// numbers drawn into device contexts, black transparent.
#include <windows.h>

#include <string>

#include "display/icon_draw.h"
#include "display/map_graphics.h"
#include "display/map_graphics_win32.h"
#include "game/game_tables.h"
#include "graphics/blitters.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/program_folder.h"

namespace {

// Draws SpriteCanvas32 (size x size from its top-left) at (x, y).
void DrawCanvas(HDC dc, int x, int y, int size) {
  DibBitmap* canvas = GetMapSheet(kSheetCanvas32);
  if (!dc || !canvas || !canvas->GetBitmap()) return;
  // GDI may batch drawing calls, so pending ones are finished before the canvas is read.
  GdiFlush();
  BlitBitmapTransparent(dc, x, y, (HBITMAP)canvas->GetBitmap(), 0, 0, size, size);
}

// The name is appended without a separator, so the folder text must already end with one.
std::string ProgramFile(const char* name) { return std::string(GetProgramFolder()) + name; }

}  // namespace

void DrawUnitIcon(void* dc, int x, int y, int weapon, int nation) {
  const WeaponRecord* record = GetWeapon(weapon);
  // DrawCanvas copies whatever the shared canvas holds, so a failed recolouring must stop here or
  // an earlier picture would be drawn.
  if (!record || !RecolourLargeSprite(record->iconLarge, nation, 0)) return;
  DrawCanvas((HDC)dc, x, y, 32);
}

void DrawStrengthMark(void* dc, int x, int y, int strength) {
  HBITMAP digits = GetStrengthDigitsBitmap();
  if (!dc || !digits || strength < 1 || strength > 10) return;
  // The digits lie side by side in 12-pixel cells starting with 1, so strength 7 is taken from x =
  // 72.
  BlitBitmapTransparent((HDC)dc, x, y, digits, 12 * (strength - 1), 0, 12, 12);
}

void DrawTerrainSheetTile(void* dc, int x, int y, int size, DibBitmap* sheet, int sx, int sy) {
  DibBitmap* canvas = GetMapSheet(kSheetCanvas32);
  // The tile passes through the top-left of the 32-pixel canvas, which limits its size to 32.
  if (!canvas || !sheet || size <= 0 || size > 32) return;
  if (!CopyDibRect(canvas, 0, 0, size, size, sheet, sx, sy)) return;
  DrawCanvas((HDC)dc, x, y, size);
}

void DrawTeraIcon(void* dc, int x, int y, int terrain, int owner) {
  int sx, sy;
  // Both outputs are set even on failure, but a zero result means there is no picture to draw.
  if (!GetTeraIconPos(terrain, owner, &sx, &sy)) return;
  DrawTerrainSheetTile(dc, x, y, 32, GetMapSheet(kSheetTerrain32), sx, sy);
}

void DrawTeraIconForView(void* dc, int x, int y, int terrain, int owner) {
  int sx, sy;
  // Zero means there is no building tile for this hex, and DrawTeraIcon then works out its own
  // position.
  if (GetBuildingTilePos(terrain, owner, 32, &sx, &sy)) {
    DrawTerrainSheetTile(dc, x, y, 32, GetMapSheet(kSheetTerrain32), sx, sy);
  } else {
    DrawTeraIcon(dc, x, y, terrain, owner);
  }
}

void DrawTeraIconFromBitmap(void* dc, int x, int y, int terrain, int owner, void* sheetBitmap) {
  int sx, sy;
  if (!dc || !sheetBitmap || !GetTeraIconPos(terrain, owner, &sx, &sy)) return;
  BlitBitmapTransparent((HDC)dc, x, y, (HBITMAP)sheetBitmap, sx, sy, 32, 32);
}

void DrawHexSample(void* dc, int x, int y, int terrain, int owner, int weapon, int nation) {
  HDC hdc = (HDC)dc;
  if (!hdc) return;
  HPALETTE palette = nullptr;
  HBITMAP sheet = LoadBitmapFileWithPalette(ProgramFile("terares.bmp").c_str(), &palette);
  HPALETTE oldPalette = palette ? SelectPalette(hdc, palette, FALSE) : nullptr;
  if (palette) RealizePalette(hdc);
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
  // Rectangle leaves out its right and bottom edges, so this covers x - 1 to x + 32: a one-pixel
  // border around the 32-pixel tile. If the sheet did not load, the white square remains without
  // terrain.
  Rectangle(hdc, x - 1, y - 1, x + 33, y + 33);
  SelectObject(hdc, oldBrush);
  DrawTeraIconFromBitmap(hdc, x, y, terrain, owner, sheet);
  // The old palette goes back before the sheet's palette is deleted, because a palette must not be
  // deleted while a device context has it selected.
  if (palette) SelectPalette(hdc, oldPalette, FALSE);
  DeleteBitmapAndPalette(sheet, palette);
  if (weapon != 255) DrawUnitIcon(hdc, x, y, weapon, nation);
}

void DrawLabelPicture(DibBitmap* canvas, void* dc, DibBitmap* unitFrame, int x, int y, int terrain, int owner,
                      int weapon, int nation) {
  if (!canvas) return;
  GdiFlush();  // the copies below write the canvas's bits themselves
  // A terrain of 255 leaves the canvas as it is, so a unit can be drawn without a new background.
  if (terrain != 255) {
    int sx, sy;
    if (GetLabelTilePos(terrain, owner, &sx, &sy)) KvDIBitBlt(canvas, x, y, 32, 32, GetMapSheet(kSheetTerrain32), sx, sy, 0);
  }
  if (weapon != 255) {
    // The frame must go down before the icon, or it would be copied over it. The frame is written
    // through the canvas and the icon through dc, so both must refer to the same picture.
    KvDIBitBlt(canvas, x, y, 32, 32, unitFrame, 0, 0, 0);
    HDC hdc = (HDC)dc;
    // Read before RealizeGamePalette selects another palette; afterwards the context's own palette
    // could no longer be found and put back.
    HGDIOBJ oldPalette = hdc ? GetCurrentObject(hdc, OBJ_PAL) : nullptr;
    RealizeGamePalette(hdc);
    DrawUnitIcon(dc, x, y, weapon, nation);
    if (oldPalette) SelectPalette(hdc, (HPALETTE)oldPalette, FALSE);
  }
}
