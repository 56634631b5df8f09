// map_view_fixture.h -- synthetic sheets and a fixed scene for the map display's tests, shared
// by the native tests and the Win32 tests (header only, portable).
//
// The sheets follow the documented geometry with recognisable values: the overlay sheet's
// strength cells hold 100 + n, the cargo triangle 130, the attack cross 140, the marker 150,
// the range outline 160, the fog checker black (0) inside the hex and white (255) around it, the
// hex mask 255 inside the hex; terrain tile (c, r) holds 1 + c + 18 r inside a key-0 border.
// Sprite code c of sprite k is ((x + y + k) mod 5) at pixel (x, y).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/map_graphics.h"
#include "display/view_geometry.h"
#include "game/game_records.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/settings.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"

namespace mapview {

// The point-in-hexagon reference: is (u, v), relative to the top-left of a w x w hex box, inside
// the hex? Half-open: a slanted top edge belongs to this hex, a slanted bottom edge to the hex
// below, the left side to this hex, the right side to the next.
inline bool InsideHexagon(int w, int u, int v) {
  const int half = w / 2, q = w / 4;
  if (u < 0 || u >= w || v < 0 || v >= w) return false;
  if (2 * v + u < half) return false;       // above the upper-left edge
  if (2 * v < u - half) return false;       // above the upper-right edge
  if (2 * v - u >= 6 * q) return false;     // on or below the lower-left edge
  if (2 * v + u >= 2 * w + half) return false;  // on or below the lower-right edge
  return true;
}

// Colour table of the synthetic sheets: a ramp, 255 white.
inline std::vector<DibColor> FixtureColours() {
  std::vector<DibColor> colours(256);
  for (int i = 0; i < 256; i++) colours[i] = DibColor{(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), 0};
  colours[0] = DibColor{0, 0, 0, 0};
  colours[255] = DibColor{255, 255, 255, 0};
  return colours;
}

inline DibBitmap* NewSheet(int width, int height) {
  std::vector<DibColor> colours = FixtureColours();
  return new DibBitmap(nullptr, width, height, colours.data());
}

inline void Put(DibBitmap* b, int x, int y, int value) {
  if (uint8_t* p = b->GetPixelAddress(x, y)) *p = (uint8_t)value;
}

// The overlay sheet, 136 x 76.
inline DibBitmap* MakeOverlaySheet() {
  DibBitmap* s = NewSheet(136, 76);
  for (int n = 1; n <= 10; n++)
    for (int y = 2; y < 10; y++)
      for (int x = 3; x < 9; x++) Put(s, 12 * (n - 1) + x, y, 100 + n);
  for (int y = 0; y < 12; y++)
    for (int x = 0; x < 16; x++)
      if (x >= 8 - y / 2 && x < 8 + y / 2) Put(s, 120 + x, y, 130);
  for (int w : {32, 16}) {
    const int attackX = w == 32 ? 0 : 64, markerX = w == 32 ? 32 : 80, rangeX = w == 32 ? 0 : 32;
    const int fogX = w == 32 ? 56 : 120, maskX = w == 32 ? 88 : 120, maskY = w == 32 ? 44 : 60;
    for (int v = 0; v < w; v++) {
      for (int u = 0; u < w; u++) {
        const bool inside = InsideHexagon(w, u, v);
        if (u == w / 2 || v == w / 2) Put(s, attackX + u, 12 + v, 140);
        if (u == v || u == w - 1 - v) Put(s, markerX + u, 12 + v, 150);
        const bool border = inside && (!InsideHexagon(w, u - 1, v) || !InsideHexagon(w, u + 1, v) ||
                                       !InsideHexagon(w, u, v - 1) || !InsideHexagon(w, u, v + 1));
        if (border) Put(s, rangeX + u, 44 + v, 160);
        Put(s, fogX + u, 44 + v, inside ? ((u + v) % 2 ? 0 : 255) : 255);
        Put(s, maskX + u, maskY + v, inside ? 255 : 0);
      }
    }
  }
  return s;
}

// A terrain sheet of 18 x 6 tiles of w pixels.
inline DibBitmap* MakeTerrainSheet(int w) {
  DibBitmap* s = NewSheet(18 * w, 6 * w);
  for (int r = 0; r < 6; r++)
    for (int c = 0; c < 18; c++)
      for (int y = 1; y < w - 1; y++)
        for (int x = 1; x < w - 1; x++) Put(s, c * w + x, r * w + y, 1 + c + 18 * r);
  return s;
}

inline int SpriteCode(int k, int x, int y) { return (x + y + k) % 5; }

// The sprite block with the fixture codes.
inline std::vector<uint8_t> MakeSpriteBlock() {
  std::vector<uint8_t> block(kUnitSpriteBlockSize, 0);
  for (int k = 0; k < kLargeSpriteCount; k++)
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x += 2)
        block[k * kLargeSpriteBytes + y * 16 + x / 2] = (uint8_t)(SpriteCode(k, x, y) << 4 | SpriteCode(k, x + 1, y));
  for (int k = 0; k < kSmallSpriteCount; k++)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x += 2)
        block[kSmallSpriteOffset + k * kSmallSpriteBytes + y * 8 + x / 2] =
            (uint8_t)(SpriteCode(k, x, y) << 4 | SpriteCode(k, x + 1, y));
  return block;
}

// Installs every synthetic sheet and the sprite block; `terrain` false keeps the terrain sheets
// that are installed (the real ones of a frame test).
inline void InstallSyntheticSheets(bool terrain = true) {
  SetMapSheet(kSheetCanvas32, NewSheet(32, 32));
  SetMapSheet(kSheetCanvas16, NewSheet(16, 16));
  SetMapSheet(kSheetOverlay, MakeOverlaySheet());
  SetMapSheet(kSheetBuildingMask, NewSheet(224, 48));
  if (terrain) {
    SetMapSheet(kSheetTerrain32, MakeTerrainSheet(32));
    SetMapSheet(kSheetTerrain16, MakeTerrainSheet(16));
  }
  std::vector<uint8_t> block = MakeSpriteBlock();
  SetUnitSpriteCodes(block.data());
}

// A 4-bit BMP file image of width x height with pixel(x, y) (0-15).
template <typename Pixel>
std::string MakeFourBitBmp(int width, int height, Pixel pixel) {
  const int stride = (width * 4 + 31) / 32 * 4;
  const uint32_t image = (uint32_t)stride * (uint32_t)height, offBits = 14 + 40 + 64;
  std::string out(offBits + image, '\0');
  auto put16 = [&](size_t at, uint32_t v) { out[at] = (char)(v & 255), out[at + 1] = (char)(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  out[0] = 'B', out[1] = 'M';
  put32(2, (uint32_t)out.size());
  put32(10, offBits);
  put32(14, 40);
  put32(18, (uint32_t)width);
  put32(22, (uint32_t)height);
  put16(26, 1);
  put16(28, 4);
  put32(34, image);
  put32(46, 16);
  for (int i = 0; i < 16; i++) out[54 + 4 * i] = (char)(i * 16);
  for (int y = 0; y < height; y++) {
    const size_t row = offBits + (size_t)(height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < width; x++) {
      const int v = pixel(x, y) & 15;
      char& byte = out[row + x / 2];
      byte = (char)(x % 2 ? (byte & 0xF0) | v : (byte & 0x0F) | (v << 4));
    }
  }
  return out;
}

// A 32-bit FNV-1a checksum of the back buffer's pixel rows, top to bottom.
inline uint32_t BackBufferChecksum() {
  const MapBackBuffer* back = GetMapBackBuffer();
  DibSurface surface = BackBufferSurface();
  uint32_t hash = 2166136261u;
  for (int y = 0; y < back->height; y++) {
    const uint8_t* row = SurfacePixel(surface, 0, y);
    for (int x = 0; x < back->width; x++) hash = (hash ^ row[x]) * 16777619u;
  }
  return hash;
}

// The back buffer as an 8-bit BMP file image with its colour table (or `colours`).
inline std::vector<uint8_t> BackBufferBmp(const DibColor* colours = nullptr) {
  const MapBackBuffer* back = GetMapBackBuffer();
  if (!back->bits) return {};
  DibBitmap copy(nullptr, back->width, back->height, colours ? colours : back->info.colors);
  for (int y = 0; y < back->height; y++)
    memcpy(copy.GetPixelAddress(0, y), SurfacePixel(BackBufferSurface(), 0, y), (size_t)back->width);
  return BuildBmpFile(copy, nullptr);
}

// Weapon rows of the scene: weapon i draws large sprite i * 7 and small sprite i.
inline void SetSceneWeapon(int index, int large, int small) {
  WeaponRecord* w = GetWeaponTable() + index;
  memset(w, 0, sizeof *w);
  snprintf(w->name, sizeof w->name, "W%d", index);
  w->speed = 6;
  w->sightRange = 2;
  w->moveType = 1;
  w->altitude = 1;
  w->iconLarge = (uint8_t)large;
  w->iconSmall = (uint8_t)small;
  w->transformTarget = 255;
}

// Puts party (nation, slot) with a weapon at (x, y); returns its index.
inline int PlaceSceneParty(int nation, int slot, int weapon, int x, int y, int strength, int flags) {
  const int index = (nation - 1) * kPartySlotsPerNation + slot;
  PartyRecord* p = GetPartyTable() + index;
  memset(p, 0, sizeof *p);
  memset(p->cargo, 255, sizeof p->cargo);
  memset(p->labelSlots, 255, sizeof p->labelSlots);
  p->carrier = 255;
  snprintf(p->name, sizeof p->name, "P%d", index);
  p->weapon = (uint8_t)weapon;
  p->strength = (uint8_t)strength;
  p->x = (uint8_t)x;
  p->y = (uint8_t)y;
  p->fuel = 50;
  p->flags = (uint16_t)flags;
  if (IsOnMap(x, y)) GetHexCell(x, y)->party = (uint8_t)index;
  return index;
}

// The fixed scene over whatever map the tables hold: parties of every nation (acted, carrying,
// several strengths), a site holding a unit, fog over the lower right, a movement range and
// attack marks shown. Viewing nation 1, fog on.
inline void BuildScene() {
  for (int i = 0; i < 8; i++) SetSceneWeapon(i, i * 7 + 3, i + 1);
  GameHeader* header = GetGameHeader();
  header->sightNation = 1;
  header->searchFlag = 1;
  header->nationInCharge = 1;
  header->phase = kPhaseAction;
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) {
      HexCell* cell = GetHexCell(x, y);
      cell->party = 255;
      cell->sightMask = (x + y < 40) ? 0x0F : 0x00;
    }
  int n = 0;
  for (int y = 1; y < 30; y += 3)
    for (int x = 1; x < 40; x += 4, n++) {
      const int nation = 1 + n % 4, slot = n / 4;
      if (slot >= kPartySlotsPerNation) continue;
      const int flags = (n % 3 == 0 ? kPartyActed : 0) | (n % 5 == 0 ? kPartyCarrying : 0);
      PlaceSceneParty(nation, slot, n % 8, x, y, 1 + n % 10, flags);
    }
  WorkCell* grid = GetWorkGrid();
  for (int i = 0; i < kHexCount; i++) grid[i] = WorkCell{0, 0, -1};
  for (int y = 4; y < 9; y++)
    for (int x = 5; x < 11; x++) grid[y * kMapSize + x].state = 1;
  ClearAttackMarks();
  SetAttackMarksShown();
  for (int x = 12; x < 16; x++) GetHexMark(x, 6)->flags |= kMarkAttack;
  EnvironmentSettings* env = GetEnvironmentSettings();
  env->cntSw = 1;
  env->partySw = env->buildSw = env->winSw = 0;  // text is the platform's: frames compare without it
}

}  // namespace mapview
