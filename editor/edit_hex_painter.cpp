// edit_hex_painter.cpp -- the editor's hex painter (see edit_hex_painter.h).
//
// Design notes:
//  1. A cell (i, j) below is the sheet rectangle at pixel (i, j) of the hex's size w x h. The
//     terrain sheet: the marker at (0, 0), terrains 1-6 at (t * w, 0), 7-9 at ((t - 7) * w, h),
//     the old codes 16 and 17 at (4w, h) and (5w, h), buildings at ((t - 10) * w, (owner + 1) * h),
//     road arms at (bit * w, 7h). "Edittera.bmp": code c at (((c - 1) % 12) * w, ((c - 1) / 12) * h).
//  2. An empty hex (terrain 0) shows the underlay cut to the hex shape, or without one a white
//     hex, so that nothing drawn there before (a tool's outline marker) stays behind.
//  3. Overlay and edge codes and site names are drawn at 32-pixel hexes only; place-label texts
//     at both sizes.
#include "editor/edit_hex_painter.h"

#include <cstring>

#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"

namespace {

enum {
  kTextColour = 255,   // a GDI colour value
  kTextHeight = 10,
  kTextFormatCentre = 1,  // DT_CENTER
};

struct HexPlace {
  int x, y;  // top-left pixel of the hex's cell
  int w, h;
};

void DrawCell(DibBitmap* sheet, const HexPlace& at, int sx, int sy, u8 key) {
  DibBitmap* target = MapData::GetTargetSheet();
  if (target && sheet) KvDIBitBlt(target, at.x, at.y, at.w, at.h, sheet, sx, sy, key);
}

void DrawCodeCell(DibBitmap* sheet, const HexPlace& at, int code, u8 key) {
  DrawCell(sheet, at, ((code - 1) % 12) * at.w, ((code - 1) / 12) * at.h, key);
}

DibBitmap* CurrentUnderlay() {
  return MapData::GetHexPixelSize() == 32 ? MapData::GetRoad32Sheet() : MapData::GetRoad16Sheet();
}

// The hex-shape mask of the mark sheet: (112, 0) at 32 pixels, (144, 16) at 16; 255 inside.
void MaskCell(int w, int* mx, int* my) {
  *mx = w == 32 ? 112 : 144;
  *my = w == 32 ? 0 : 16;
}

int NearestWhite(const DibBitmap* bitmap) {
  int best = 0, bestDistance = 1 << 30;
  const DibColor* colours = bitmap->GetColors();
  for (int i = 0; i < bitmap->GetColorCount(); i++) {
    int dr = 255 - colours[i].red, dg = 255 - colours[i].green, db = 255 - colours[i].blue;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// An empty hex: the underlay's piece cut to the hex shape through the scratch, or white.
void DrawEmptyHex(const HexPlace& at) {
  DibBitmap* target = MapData::GetTargetSheet();
  DibBitmap* mark = MapData::GetMarkSheet();
  DibBitmap* underlay = CurrentUnderlay();
  DibBitmap* scratch = MapData::GetMarkSprite();
  int mx, my;
  MaskCell(at.w, &mx, &my);
  if (underlay && underlay->IsValid() && scratch && scratch->IsValid()) {
    CopyDibRect(scratch, 0, 0, at.w, at.h, underlay, at.x, at.y);
    KvDIBitBlt(scratch, 0, 0, at.w, at.h, mark, mx, my, 255);  // outside the hex becomes 0
    KvDIBitBlt(target, at.x, at.y, at.w, at.h, scratch, 0, 0, 0);
    return;
  }
  if (!mark || !mark->IsValid()) return;
  const u8 white = (u8)NearestWhite(target);
  for (int y = 0; y < at.h; y++) {
    for (int x = 0; x < at.w; x++) {
      const u8* inside = mark->GetPixelAddress(mx + x, my + y);
      u8* pixel = target->GetPixelAddress(at.x + x, at.y + y);
      if (inside && pixel && *inside == 255) *pixel = white;
    }
  }
}

void DrawFrame(const HexPlace& at) {
  if (MapData::GetHexFrame()) DrawCell(MapData::GetMarkSheet(), at, at.w == 32 ? 0 : 32, 0, 0);
}

void DrawNameText(const HexPlace& at, const char* text) {
  EditDrawTextOnBitmap(MapData::GetTargetSheet(), at.x, at.y, at.x + 32, at.y + 24, text, kTextHeight, kTextColour,
                       kTextFormatCentre);
}

void DrawTerrain(const HexCell* hex, const HexPlace& at) {
  DibBitmap* terrainSheet = MapData::GetTerrainSheet();
  const int t = hex->terrain;
  if (t == 0)
    DrawEmptyHex(at);
  else if (t >= 1 && t <= 6)
    DrawCell(terrainSheet, at, t * at.w, 0, 0);
  else if (t >= 7 && t <= 9)
    DrawCell(terrainSheet, at, (t - 7) * at.w, at.h, 0);
  else if (t == 16)
    DrawCell(terrainSheet, at, 4 * at.w, at.h, 0);
  else if (t == 17)
    DrawCell(terrainSheet, at, 5 * at.w, at.h, 0);
}

void DrawLayerCodes(int x, int y, const HexPlace& at) {
  DibBitmap* overlay = MapData::GetBeachSheet();
  const u8* a = MapData::GetOverlaySlots(x, y);
  for (int i = kMapLayerSlots - 1; i >= 0; i--)
    if (a[i]) DrawCodeCell(overlay, at, a[i], 0);
  const u8* c = MapData::GetShoreSlots(x, y);
  for (int i = kMapLayerSlots - 1; i >= 0; i--)
    if (c[i]) DrawCodeCell(overlay, at, c[i], 0);
}

void DrawRoads(const HexCell* hex, const HexPlace& at) {
  for (int bit = 0; bit < 6; bit++)
    if (hex->roads & (1 << bit)) DrawCell(MapData::GetTerrainSheet(), at, bit * at.w, 7 * at.h, 0);
}

void DrawBuilding(const HexCell* hex, const HexPlace& at) {
  DibBitmap* terrainSheet = MapData::GetTerrainSheet();
  DrawCell(terrainSheet, at, at.w, 0, 0);
  if (hex->owner <= kNeutralOwner) DrawCell(terrainSheet, at, (hex->terrain - 10) * at.w, (hex->owner + 1) * at.h, 0);
  if (at.w != 32 || hex->site >= kSiteCount) return;
  const SiteRecord& site = MapData::GetImageSites()[hex->site];
  if (!site.nameShown) return;
  char name[33];
  CopyFieldText(name, site.name, sizeof site.name);
  DrawNameText(at, name);
}

void DrawPlaceLabels(int x, int y, const HexPlace& at) {
  const PlaceLabel* labels = MapData::GetImagePlaceLabels();
  for (int i = 0; i < kMapBuildLayout.placeLabelCount; i++) {
    const PlaceLabel& label = labels[i];
    if (!label.shown || label.x != x || label.y != y) continue;
    char text[33];
    CopyFieldText(text, label.name, sizeof label.name);
    DrawNameText(at, text);
  }
}

}  // namespace

void EditDrawHex(int x, int y, int normal) {
  if (!MapData::HasImage() || !IsOnMap(x, y) || !MapData::GetTargetSheet()) return;
  const MapPoint pixel = MapData::HexToPixel(nullptr, x, y);
  const int size = MapData::GetHexPixelSize() == 32 ? 32 : 16;
  const HexPlace at = {pixel.x, pixel.y, size, size};
  const HexCell* hex = MapData::GetImageHex(x, y);
  if (!normal && (MapData::GetDirtyFlags()[y * kMapSize + x] & 1)) {
    if (MapData::GetDrawKind() == kDrawCopy)
      DrawCell(MapData::GetMarkSheet(), at, size == 32 ? 80 : 144, 0, 255);
    else
      DrawCell(MapData::GetTerrainSheet(), at, 0, 0, 0);
    DrawFrame(at);
    return;
  }
  DrawTerrain(hex, at);
  if (size == 32 && hex->terrain != 0) DrawLayerCodes(x, y, at);
  DrawRoads(hex, at);
  if (hex->terrain >= kSiteCapital && hex->terrain != 16 && hex->terrain != 17) DrawBuilding(hex, at);
  const u8 pier = *MapData::GetCodeLayerByte(x, y);
  if (size == 32 && pier) DrawCodeCell(MapData::GetBeachSheet(), at, pier, 255);
  DrawFrame(at);
  DrawPlaceLabels(x, y, at);
}

void EditCopyUnderlayToTarget() {
  DibBitmap* underlay = CurrentUnderlay();
  DibBitmap* target = MapData::GetTargetSheet();
  if (underlay && underlay->IsValid() && target)
    CopyDibRect(target, 0, 0, target->GetWidth(), target->GetHeight(), underlay, 0, 0);
}

void FillBitmapWhite(DibBitmap* bitmap) {
  if (!bitmap || !bitmap->IsEightBit()) return;
  const u8 white = (u8)NearestWhite(bitmap);
  for (int y = 0; y < bitmap->GetHeight(); y++)
    memset(bitmap->GetPixelAddress(0, y), white, (size_t)bitmap->GetWidth());
}
