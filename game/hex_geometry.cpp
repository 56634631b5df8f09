// hex_geometry.cpp -- hex steps, distance and the hex description records.
#include "game/hex_geometry.h"

#include <cstdlib>

#include "game/game_tables.h"

namespace {

// Order-B direction d as a step from row y.
void OrderBOffset(int direction, int y, int* dx, int* dy) {
  *dx = (y & 1) ? HexNeighbourOffsets.dxOdd[direction] : HexNeighbourOffsets.dxEven[direction];
  *dy = HexNeighbourOffsets.dy[direction];
}

void ClearHexInfo(HexInfo* info) {
  info->terrain = kNoIndex;
  info->sightMask = kNoIndex;
  info->party = kNoIndex;
  info->site = kNoIndex;
  info->partyRecord = nullptr;
  info->weaponRecord = nullptr;
  info->siteRecord = nullptr;
}

}  // namespace

int StepHex(int* x, int* y, int direction, int orderFlag) {
  if (direction < 0 || direction >= 6) return 0;
  int dx, dy;
  if (orderFlag)
    GetHexCompassOffset(kHexOrderA[direction], *y, &dx, &dy);
  else
    OrderBOffset(direction, *y, &dx, &dy);
  int nx = *x + dx, ny = *y + dy;
  if (!IsOnMap(nx, ny)) return 0;
  *x = nx;
  *y = ny;
  return 1;
}

// The starting hex is tested here too, which the int form leaves to its callers: from (48, 5) a
// step west would otherwise land on column 47 and be accepted.
int StepHex(u16* x, u16* y, int direction, int orderFlag) {
  int ix = *x, iy = *y;
  if (!IsOnMap(ix, iy)) return 0;
  if (!StepHex(&ix, &iy, direction, orderFlag)) return 0;
  *x = (u16)ix;
  *y = (u16)iy;
  return 1;
}

// Going dy rows diagonally also gains columns, and how many depends on the start row's parity and
// the side. From (0, 0) to (3, 2) the two row steps gain one column and two sideways steps remain:
// 3 + (2 + 1) / 2 = 4.
int GetHexDistance(int x1, int y1, int x2, int y2) {
  int dx = abs(x1 - x2), dy = abs(y1 - y2);
  bool odd = (y1 & 1) != 0;
  if ((odd && x1 < x2) || (!odd && x1 > x2)) return dx >= (dy + 1) / 2 ? dx + dy / 2 : dy;
  return dx >= dy / 2 ? dx + (dy + 1) / 2 : dy;
}

int GetPartyRecords(int partyIndex, PartyRecord** party, WeaponRecord** weapon) {
  *party = GetParty(partyIndex);
  *weapon = nullptr;
  if (!*party) return 0;
  if ((*party)->weapon < kWeaponCount) *weapon = GetWeaponTable() + (*party)->weapon;
  return 1;
}

void GetHexInfo(int x, int y, HexInfo* info) {
  ClearHexInfo(info);
  if (!IsOnMap(x, y)) return;
  const HexCell* cell = GetHexCell(x, y);
  info->terrain = cell->terrain;
  info->sightMask = cell->sightMask;
  // The index is copied only once its record is found, so a party other than 255 comes with a
  // partyRecord; weaponRecord can still be null.
  if (GetPartyRecords(cell->party, &info->partyRecord, &info->weaponRecord)) info->party = cell->party;
  info->siteRecord = GetSite(cell->site);
  if (info->siteRecord) info->site = cell->site;
}

void GetHexNeighbours(int x, int y, HexInfo out[6]) {
  for (int d = 0; d < 6; ++d) {
    int nx = x, ny = y;
    // The centre is tested because the int StepHex does not test it; an off-map centre gives six
    // empty records.
    if (IsOnMap(x, y) && StepHex(&nx, &ny, d, 1)) {
      GetHexInfo(nx, ny, &out[d]);
      out[d].x = (u16)nx;
      out[d].y = (u16)ny;
    } else {
      ClearHexInfo(&out[d]);
      out[d].x = kNoIndex;
      out[d].y = kNoIndex;
    }
  }
}

u8 GetPartyNationOfIndex(int partyIndex) {
  // The range test keeps out an index such as 160, which the division by 40 would turn into nation
  // 5.
  return partyIndex >= 0 && partyIndex < kPartyCount ? GetPartyNation(partyIndex) : (u8)kNoIndex;
}
