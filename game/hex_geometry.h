// hex_geometry.h -- hex steps, the fixed neighbour orders, hex distance and the hex description.
//
// The map is 48 x 48 hexes in offset rows: a hex is (x, y), 0 <= x, y < 48, y grows downwards
// and odd rows are shifted right by half a hex. With p = y mod 2, one step from (x, y) is:
//   E (x + 1, y)        W (x - 1, y)
//   SE (x + p, y + 1)   SW (x - 1 + p, y + 1)
//   NE (x + p, y - 1)   NW (x - 1 + p, y - 1)
//
// Directions are named once (HexCompass) and every module that visits neighbours in a fixed
// order has its own named table of them below. The orders are part of the behaviour: tie-breaks
// take the first neighbour found, so another order gives other routes and other choices.
//
// This header is a leaf: it depends on game/game_records.h only, and its inline parts (tables,
// steps, distance) need no game tables. GetHexInfo and its relatives read the global tables.
#pragma once

#include "game/game_records.h"

// The six directions by compass name. The numbering is this header's own; no table, file or
// message stores it. Use the order tables below to visit neighbours.
enum HexCompass {
  kHexE = 0,
  kHexSE = 1,
  kHexSW = 2,
  kHexW = 3,
  kHexNW = 4,
  kHexNE = 5,
  kHexCompassCount = 6,
};

// Order A: hex stepping with flag 1 and the neighbour lists (GetHexNeighbours).
inline constexpr HexCompass kHexOrderA[6] = {kHexSE, kHexE, kHexNE, kHexNW, kHexW, kHexSW};
// Order B: StepHex with flag 0, the range search, the route tracer and the computer player's
// neighbour scan (HexNeighbourOffsets).
inline constexpr HexCompass kHexOrderB[6] = {kHexSW, kHexW, kHexNW, kHexNE, kHexE, kHexSE};
// HexCell road bits: bit i is a road towards kHexRoadBitOrder[i].
inline constexpr HexCompass kHexRoadBitOrder[6] = {kHexNE, kHexE, kHexSE, kHexNW, kHexW, kHexSW};

// ---- MapData orders (kept here so that every direction order lives in one place) ----
// GetNeighbourHex directions 0-5: the neighbours that MapData's editing paints and links.
inline constexpr HexCompass kHexOrderMapNeighbour[6] = {kHexW, kHexSW, kHexSE, kHexE, kHexNE, kHexNW};
// The shore and river scans of the whole-map pictures: shore slot d faces kHexOrderShoreScan[d].
inline constexpr HexCompass kHexOrderShoreScan[6] = {kHexSE, kHexE, kHexNE, kHexNW, kHexW, kHexSW};

// Order B as offset tables of 16-bit values: index = the order-B direction 0-5.
struct HexOffsetTable {
  s16 dxEven[6];  // column offset on even rows
  s16 dxOdd[6];   // column offset on odd rows
  s16 dy[6];      // row offset
};
inline constexpr HexOffsetTable HexNeighbourOffsets = {
    {-1, -1, -1, 0, 1, 0},
    {0, -1, 0, 1, 1, 1},
    {1, 0, -1, -1, 0, 1},
};

// The one-step offset of a compass direction from a hex on row y (any y; only its parity counts).
inline void GetHexCompassOffset(int compass, int y, int* dx, int* dy) {
  static constexpr int8_t kDxEven[6] = {1, 0, -1, -1, -1, 0};  // E, SE, SW, W, NW, NE
  static constexpr int8_t kDxOdd[6] = {1, 1, 0, -1, 0, 1};
  static constexpr int8_t kDy[6] = {0, 1, 1, 0, -1, -1};
  *dx = (y & 1) ? kDxOdd[compass] : kDxEven[compass];
  *dy = kDy[compass];
}

// The neighbour of (x, y) in a compass direction; returns 1, or 0 when it lies off the map
// (the outputs are then written anyway and lie outside 0-47).
inline int GetCompassNeighbour(int x, int y, int compass, int* nx, int* ny) {
  int dx, dy;
  GetHexCompassOffset(compass, y, &dx, &dy);
  *nx = x + dx;
  *ny = y + dy;
  return IsOnMap(*nx, *ny) ? 1 : 0;
}

// Moves (x, y) one step in direction 0-5 of order A (orderFlag 1) or order B (orderFlag 0).
// Returns 1, or 0 when the new position would leave 0-47 (or the direction is outside 0-5),
// and then leaves the position unchanged.
int StepHex(u16* x, u16* y, int direction, int orderFlag);
int StepHex(int* x, int* y, int direction, int orderFlag);

// The number of steps between two hexes; symmetric, 0 from a hex to itself.
int GetHexDistance(int x1, int y1, int x2, int y2);

// HexInfo, the description of one hex. It holds pointers, so its documented 20-byte layout
// holds only in 32-bit builds; nothing of it is saved or sent.
struct HexInfo {
  u16 x;                 // filled by GetHexNeighbours only
  u16 y;
  u8 terrain;            // HexCell byte 0
  u8 sightMask;          // HexCell byte 5, seen-by bits
  u8 party;              // party index, 255 none
  u8 site;               // site index, 255 none
  PartyRecord* partyRecord;    // null when none
  WeaponRecord* weaponRecord;  // the party's weapon; null when none
  SiteRecord* siteRecord;      // null when none
};
static_assert(sizeof(void*) != 4 || sizeof(HexInfo) == 20, "HexInfo is 20 bytes on 32-bit");

// Fills terrain, seen-by bits, party (with its PartyRecord and WeaponRecord) and site (with its
// SiteRecord) of hex (x, y); 255 and null where the cell has none or its index is out of range.
// x and y of the record are not touched. An off-map hex gives 255 everywhere and nulls.
void GetHexInfo(int x, int y, HexInfo* info);

// Fills six records for the neighbours of (x, y) in order A: GetHexInfo plus x and y for a
// neighbour on the map; for one off the map x, y, terrain, seen-by bits, party and site 255
// and the three pointers null.
void GetHexNeighbours(int x, int y, HexInfo out[6]);

// The party's record and its weapon's record. Returns 1; for 255 (or any index outside 0-159)
// both outputs are null and it returns 0. A weapon byte outside 0-254 gives a null weapon.
int GetPartyRecords(int partyIndex, PartyRecord** party, WeaponRecord** weapon);

// The nation 1-4 of a party index (index / 40 + 1), 255 for 255 or any index outside 0-159: the
// combat rules' way to GetPartyNation.
u8 GetPartyNationOfIndex(int partyIndex);
