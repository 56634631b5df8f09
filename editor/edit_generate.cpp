// edit_generate.cpp -- the generate step: the graphic layer and the per-hex layers B and C
// derived from the terrain codes.
//
// Design notes:
//  1. Each hex's graphic-layer byte is its terrain's class. A neighbour whose class has a higher
//     drawing priority and an edge set draws a piece of that set into the hex: edge set e owns
//     the 24 overlay codes e * 24 - 23 + place, places 0-5 one edge, 6-11 two neighbouring edges
//     (place k and k + 1), 12-17 a large and 18-23 a small corner at the vertex between them.
//     Places follow the directions north-east, east, south-east, south-west, west, north-west.
//  2. Layer C slot k (0-5) takes the piece of place k: a single edge, or the two-edge piece when
//     the next place faces the same edge set (the edge it covers then needs no piece of its
//     own). Where a low-priority hex (below 3) meets a high-priority class (3 or more) on two
//     neighbouring places, the large corner goes into the upper slot 6 + k.
//  3. Layer B holds only the naval piers: a naval base with a river, sea or shallows to the
//     west, south-west or north-west gets code 190 + 2 * (owner - 1) for owners 1-5.
#include <cstring>

#include "editor/edit_tools.h"
#include "game/map_data.h"

namespace {

const u8 kClassOfTerrain[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 12, 1, 14, 1};
const u8 kPriorityOfClass[16] = {0, 3, 4, 5, 6, 7, 2, 0, 1, 3, 3, 3, 0, 3, 0, 3};
const u8 kEdgeSetOfClass[16] = {0, 1, 2, 3, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 0};
// GetNeighbourHex direction of each place: NE, E, SE, SW, W, NW.
const int kDirectionOfPlace[6] = {4, 3, 2, 1, 0, 5};

int EdgeCode(int set, int place) { return set * 24 - 23 + place; }

int IsPierWater(int terrain) { return terrain == kTerrainRiver || terrain == kTerrainSea || terrain == kTerrainShallows; }

void GenerateHex(int x, int y) {
  const HexCell* hex = MapData::GetImageHex(x, y);
  const int own = GetTerrainClass(hex->terrain);
  const int ownPriority = kPriorityOfClass[own];
  int set[6] = {}, priority[6] = {};
  for (int place = 0; place < 6; place++) {
    int nx, ny;
    if (!GetNeighbourHex(x, y, kDirectionOfPlace[place], &nx, &ny)) continue;
    const int other = GetTerrainClass(MapData::GetImageHex(nx, ny)->terrain);
    if (kPriorityOfClass[other] > ownPriority && kEdgeSetOfClass[other]) {
      set[place] = kEdgeSetOfClass[other];
      priority[place] = kPriorityOfClass[other];
    }
  }
  u8* slots = MapData::GetShoreSlots(x, y);
  memset(slots, 0, kMapLayerSlots);
  int covered[6] = {};
  for (int place = 0; place < 6; place++) {
    const int next = (place + 1) % 6;
    if (!set[place] || set[place] != set[next]) continue;
    slots[place] = (u8)EdgeCode(set[place], 6 + place);
    covered[place] = covered[next] = 1;
    if (ownPriority < 3 && priority[place] >= 3) slots[6 + place] = (u8)EdgeCode(set[place], 12 + place);
  }
  for (int place = 0; place < 6; place++)
    if (set[place] && !covered[place]) slots[place] = (u8)EdgeCode(set[place], place);

  u8* pier = MapData::GetCodeLayerByte(x, y);
  *pier = 0;
  if (hex->terrain == kSiteNavalBase && hex->owner >= 1 && hex->owner <= kNeutralOwner) {
    for (int direction : {0, 1, 5}) {
      int nx, ny;
      if (GetNeighbourHex(x, y, direction, &nx, &ny) && IsPierWater(MapData::GetImageHex(nx, ny)->terrain)) {
        *pier = (u8)(190 + 2 * (hex->owner - 1));
        break;
      }
    }
  }
}

}  // namespace

int GetTerrainClass(int terrain) { return terrain >= 0 && terrain < 16 ? kClassOfTerrain[terrain] : 0; }

void GenerateGraphicsLayers() {
  if (!MapData::HasImage()) return;
  u8* graphics = MapData::GetImage() + kMapOffsetGraphics;
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      graphics[y * kMapSize + x] = (u8)GetTerrainClass(MapData::GetImageHex(x, y)->terrain);
      GenerateHex(x, y);
    }
  }
}
