// icon_draw.cpp -- the tile positions of the icon painters.
#include "display/icon_draw.h"

#include "game/game_records.h"
#include "game/map_data.h"

namespace {

// k of a site terrain: capital 0, air base 1, army base 2, naval base 3, city 4; -1 otherwise.
int SiteK(int terrain) {
  // The range test comes first because natural terrains have tile indices too. A site with tile
  // index 10 gives k = 2.
  return terrain >= kSiteCapital && terrain <= kSiteNavalBase ? GetTerrainTileIndex(terrain) - 8 : -1;
}

void Put(int* x, int* y, int px, int py) {
  *x = px;
  *y = py;
}

}  // namespace

int GetBuildingIconPos(int terrain, int owner, int* x, int* y) {
  const int k = SiteK(terrain);
  // Set before the site test, so the outputs are defined even when 0 is returned.
  Put(x, y, 0, 0);
  if (k < 0) return 0;
  switch (owner) {
    case 1: Put(x, y, 416 + 32 * k, 0); break;
    case 2: Put(x, y, 32 * k, 32); break;
    case 3: Put(x, y, 160 + 32 * k, 32); break;
    case 4: Put(x, y, 320 + 32 * k, 32); break;
    default: Put(x, y, 256 + 32 * k, 0); break;
  }
  return 1;
}

int GetTeraIconPos(int terrain, int owner, int* x, int* y) {
  Put(x, y, 0, 0);
  if (terrain == kTerrainRiver) {
    Put(x, y, 544, 32);
  } else if (terrain == kTerrainRoad) {
    Put(x, y, 512, 32);
  } else if (SiteK(terrain) >= 0) {
    // The result can be ignored: SiteK has already accepted the terrain, and that is the only test
    // that can fail there.
    GetBuildingIconPos(terrain, owner, x, y);
  } else if (terrain >= 0 && terrain < kTerrainCount) {
    const int tile = GetTerrainTileIndex(terrain);
    // A terrain without a tile index falls back to the first tile and still counts as success.
    Put(x, y, tile >= 0 ? tile * 32 : 0, 0);
  } else {
    return 0;
  }
  return 1;
}

int GetLabelTilePos(int terrain, int owner, int* x, int* y) {
  // Failure is marked by -1 here because (0, 0) is a real position, that of terrain 1.
  Put(x, y, -1, -1);
  const int k = SiteK(terrain);
  if (terrain >= kTerrainPlain && terrain <= kTerrainMountain) {
    Put(x, y, 32 * (terrain - 1), 0);
  } else if (terrain == kTerrainSea) {
    Put(x, y, 192, 0);
  } else if (terrain == kTerrainRiver || terrain == kTerrainShallows) {
    Put(x, y, 224, 0);
  } else if (terrain == kTerrainRoad) {
    Put(x, y, 480, 32);
  } else if (k >= 0 && owner == 1) {
    Put(x, y, 416 + 32 * k, 0);
  } else if (k >= 0 && owner == kNeutralOwner) {
    Put(x, y, 256 + 32 * k, 0);
  } else if (k >= 0 && owner >= 2 && owner <= 4) {
    // Each owner's block is five tiles, 160 pixels, wide: owner 3 with k = 2 gives 64 + 160 = 224.
    Put(x, y, 32 * k + 160 * (owner - 2), 32);
  } else {
    return 0;
  }
  return 1;
}
