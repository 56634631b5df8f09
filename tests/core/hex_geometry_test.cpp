// Hex steps, neighbour orders and distance, checked against the offset-row rules and a
// breadth-first search.
#include <gtest/gtest.h>

#include <vector>

#include "game/hex_geometry.h"
#include "tests/core/range_fixture.h"

namespace {

// Steps counted by a breadth-first search over GetCompassNeighbour from (sx, sy).
std::vector<int> BreadthFirstSteps(int sx, int sy) {
  std::vector<int> steps(kHexCount, -1);
  std::vector<int> queue = {sy * kMapSize + sx};
  steps[queue[0]] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    int x = queue[head] % kMapSize, y = queue[head] / kMapSize;
    for (int c = 0; c < kHexCompassCount; ++c) {
      int nx, ny;
      if (!GetCompassNeighbour(x, y, c, &nx, &ny) || steps[ny * kMapSize + nx] >= 0) continue;
      steps[ny * kMapSize + nx] = steps[queue[head]] + 1;
      queue.push_back(ny * kMapSize + nx);
    }
  }
  return steps;
}

TEST(HexGeometry, DistanceMatchesBreadthFirstSearch) {
  const int sources[][2] = {{0, 0}, {47, 47}, {0, 47}, {47, 0}, {23, 24}, {24, 23}, {5, 1}, {40, 6}};
  for (const auto& s : sources) {
    std::vector<int> steps = BreadthFirstSteps(s[0], s[1]);
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x) {
        ASSERT_EQ(GetHexDistance(s[0], s[1], x, y), steps[y * kMapSize + x])
            << "from " << s[0] << "," << s[1] << " to " << x << "," << y;
        ASSERT_EQ(GetHexDistance(x, y, s[0], s[1]), steps[y * kMapSize + x]) << "symmetry";
      }
  }
}

TEST(HexGeometry, DistanceExamples) {
  EXPECT_EQ(GetHexDistance(0, 0, 1, 1), 2);
  EXPECT_EQ(GetHexDistance(0, 1, 1, 0), 1);
  EXPECT_EQ(GetHexDistance(0, 0, 2, 3), 4);
  EXPECT_EQ(GetHexDistance(0, 0, 0, 2), 2);
  EXPECT_EQ(GetHexDistance(7, 9, 7, 9), 0);
}

TEST(HexGeometry, OffsetTablesFollowTheCompassSteps) {
  // The compass rule itself, on an even and an odd row.
  struct Case { int compass, y, dx, dy; };
  const Case cases[] = {
      {kHexE, 4, 1, 0},  {kHexW, 4, -1, 0},  {kHexSE, 4, 0, 1},  {kHexSW, 4, -1, 1},
      {kHexNE, 4, 0, -1}, {kHexNW, 4, -1, -1}, {kHexE, 5, 1, 0},  {kHexW, 5, -1, 0},
      {kHexSE, 5, 1, 1},  {kHexSW, 5, 0, 1},  {kHexNE, 5, 1, -1}, {kHexNW, 5, 0, -1},
  };
  for (const Case& c : cases) {
    int dx, dy;
    GetHexCompassOffset(c.compass, c.y, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.compass << " row " << c.y;
    EXPECT_EQ(dy, c.dy) << c.compass << " row " << c.y;
  }
  // HexNeighbourOffsets is order B; StepHex walks order A (flag 1) and order B (flag 0).
  for (int d = 0; d < 6; ++d)
    for (int y = 10; y <= 11; ++y) {
      int dx, dy;
      GetHexCompassOffset(kHexOrderB[d], y, &dx, &dy);
      EXPECT_EQ(dx, (y & 1) ? HexNeighbourOffsets.dxOdd[d] : HexNeighbourOffsets.dxEven[d]) << d;
      EXPECT_EQ(dy, HexNeighbourOffsets.dy[d]) << d;
      for (int flag = 0; flag <= 1; ++flag) {
        GetHexCompassOffset(flag ? kHexOrderA[d] : kHexOrderB[d], y, &dx, &dy);
        u16 x16 = 20, y16 = (u16)y;
        ASSERT_EQ(StepHex(&x16, &y16, d, flag), 1);
        EXPECT_EQ(x16, 20 + dx);
        EXPECT_EQ(y16, y + dy);
      }
    }
  EXPECT_EQ(kHexOrderA[0], kHexSE);
  EXPECT_EQ(kHexOrderB[0], kHexSW);
  EXPECT_EQ(kHexRoadBitOrder[0], kHexNE);
}

TEST(HexGeometry, StepHexRefusesToLeaveTheMap) {
  struct Case { int x, y, direction, flag; };
  const Case cases[] = {
      {0, 10, 4, 1},   // W in order A
      {0, 10, 1, 0},   // W in order B
      {10, 47, 0, 1},  // SE
      {10, 47, 5, 0},  // SE in order B
      {47, 11, 0, 1},  // SE from an odd row at the east edge
      {47, 11, 1, 1},  // E
      {0, 0, 2, 0},    // NW
      {5, 5, 6, 1},    // no such direction
  };
  for (const Case& c : cases) {
    u16 x = (u16)c.x, y = (u16)c.y;
    EXPECT_EQ(StepHex(&x, &y, c.direction, c.flag), 0) << c.x << "," << c.y << " d" << c.direction;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

class HexInfoTest : public RangeWorld {};

TEST_F(HexInfoTest, NeighboursAtACornerAndOutOfRangeIndices) {
  int tank = PlaceParty(2, 3, kTank, 1, 0);
  PlaceSite(7, kSiteCity, 2, 0, 1, 3);
  GetHexCell(1, 0)->sightMask = 0x05;
  HexInfo around[6];
  GetHexNeighbours(0, 0, around);
  // Order A from (0, 0): SE (0, 1), E (1, 0), NE, NW, W and SW off the map.
  EXPECT_EQ(around[0].x, 0);
  EXPECT_EQ(around[0].y, 1);
  EXPECT_EQ(around[0].site, 7);
  EXPECT_EQ(around[0].siteRecord, GetSite(7));
  EXPECT_EQ(around[0].terrain, kSiteCity);
  EXPECT_EQ(around[1].party, tank);
  EXPECT_EQ(around[1].partyRecord, GetParty(tank));
  EXPECT_EQ(around[1].weaponRecord, GetWeaponTable() + kTank);
  EXPECT_EQ(around[1].sightMask, 0x05);
  for (int d = 2; d < 6; ++d) {
    EXPECT_EQ(around[d].x, 255) << d;
    EXPECT_EQ(around[d].terrain, 255) << d;
    EXPECT_EQ(around[d].party, 255) << d;
    EXPECT_EQ(around[d].site, 255) << d;
    EXPECT_EQ(around[d].partyRecord, nullptr) << d;
    EXPECT_EQ(around[d].weaponRecord, nullptr) << d;
    EXPECT_EQ(around[d].siteRecord, nullptr) << d;
  }
  // Indices from a damaged file never reach past a table.
  GetHexCell(5, 5)->party = 200;
  GetHexCell(5, 5)->site = 230;
  HexInfo info;
  info.x = 77;
  GetHexInfo(5, 5, &info);
  EXPECT_EQ(info.x, 77);
  EXPECT_EQ(info.party, 255);
  EXPECT_EQ(info.partyRecord, nullptr);
  EXPECT_EQ(info.site, 255);
  EXPECT_EQ(info.siteRecord, nullptr);
  GetParty(tank)->weapon = 255;
  PartyRecord* party;
  WeaponRecord* weapon;
  EXPECT_EQ(GetPartyRecords(tank, &party, &weapon), 1);
  EXPECT_EQ(weapon, nullptr);
  EXPECT_EQ(GetPartyRecords(255, &party, &weapon), 0);
  EXPECT_EQ(party, nullptr);
  EXPECT_EQ(GetPartyNationOfIndex(39), 1);
  EXPECT_EQ(GetPartyNationOfIndex(40), 2);
  EXPECT_EQ(GetPartyNationOfIndex(255), 255);
  EXPECT_EQ(GetPartyNationOfIndex(170), 255);
}

}  // namespace
