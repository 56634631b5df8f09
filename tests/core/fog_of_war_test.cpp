// Fog of war per nation from parties and sites, by alliance, and the sight predicates.
#include <gtest/gtest.h>

#include <vector>

#include "game/control_predicates.h"
#include "game/fog_of_war.h"
#include "game/hex_geometry.h"
#include "network/play_mode.h"
#include "tests/core/range_fixture.h"

namespace {

struct Source {
  int x, y, radius;
  u8 mask;
};

// The seen-by bits every cell should hold: each source ORs its mask within its radius.
std::vector<u8> ExpectedSight(const std::vector<Source>& sources) {
  std::vector<u8> bits(kHexCount, 0);
  for (int i = 0; i < kHexCount; ++i)
    for (const Source& s : sources)
      if (GetHexDistance(s.x, s.y, i % kMapSize, i / kMapSize) <= s.radius) bits[i] |= s.mask;
  return bits;
}

class FogTest : public RangeWorld {};

TEST_F(FogTest, EachNationSeesFromItsPartiesAndSitesAndSharesWithItsAllies) {
  SetFog(1);
  for (int n = 1; n <= 3; ++n) SetController(n, kControllerComputer);
  SetController(4, kControllerNone0);
  Ally(1, 3);
  PlaceParty(1, 0, kTank, 10, 10);                      // sight 2, marks 1 and 3
  PlaceSite(0, kSiteCity, 1, 30, 30, 3);                // sight 3
  PlaceParty(2, 0, kFighter, 20, 20);                   // sight 4, nation 2 alone
  PlaceParty(3, 5, kDestroyer, 40, 5);                  // sight 3, marks 1 and 3
  int stowed = PlaceParty(1, 1, kFighter, 5, 40);       // stowed: sees nothing
  GetParty(stowed)->flags = kPartyStored;
  int aboard = PlaceParty(1, 2, kFighter, 40, 40);      // aboard: sees nothing
  GetParty(aboard)->flags = kPartyAboard;
  PlaceParty(4, 0, kFighter, 44, 20);                   // not in the game
  PlaceSite(1, kSiteAirBase, 2, 5, 40, 2);              // nation 2 sees round the stowed party
  GetHexCell(0, 0)->sightMask = 0xF5;                   // stale low bits go, high bits stay
  RecomputeFog();
  std::vector<u8> expected = ExpectedSight({{10, 10, 2, 0x05}, {30, 30, 3, 0x05}, {20, 20, 4, 0x02},
                                            {40, 5, 3, 0x05}, {5, 40, 2, 0x02}});
  expected[0] |= 0xF0;
  for (int i = 0; i < kHexCount; ++i)
    ASSERT_EQ(GetHexTable()[i].sightMask, expected[i]) << i % kMapSize << "," << i / kMapSize;
  // A fallen nation sees nothing any more.
  GetNation(2)->turnOfFall = 5;
  RecomputeFog();
  EXPECT_EQ(GetHexCell(20, 20)->sightMask, 0);
}

TEST_F(FogTest, SlotCountAndPositionsFromFilesAreHeldInRange) {
  SetFog(1);
  SetController(1, kControllerComputer);
  SetController(2, kControllerComputer);
  PlaceParty(2, 0, kTank, 20, 20);  // party index 40: nation 2's first slot
  GetNation(2)->partySlots = 0;     // nation 2 scans none of its own
  GetNation(1)->partySlots = 200;   // a damaged byte: only nation 1's 40 slots count
  int lost = PlaceParty(1, 0, kTank, 0, 0);
  GetParty(lost)->x = 60;
  PlaceSite(3, kSiteCity, 1, 1, 1, 2);
  GetSite(3)->y = 250;
  RecomputeFog();
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetHexTable()[i].sightMask, 0) << i;
  GetNation(1)->partySlots = 1;
  PlaceParty(1, 1, kTank, 30, 30);  // slot 1 lies beyond the one slot scanned
  RecomputeFog();
  EXPECT_EQ(GetHexCell(30, 30)->sightMask, 0);
  MarkNationSight(0);
  MarkNationSight(5);
  MarkSightAround(47, 47, 255, 0x08);  // a huge radius stays on the map
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetHexTable()[i].sightMask, 0x08);
}

TEST_F(FogTest, WithFogOffEverySightPredicateAnswersOne) {
  SetFog(0);
  RecomputeFog();
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetHexTable()[i].sightMask & 0x0F, 0x0F);
  GetHexCell(3, 3)->sightMask = 0;
  MarkSightAround(3, 3, 2, 0x01);
  EXPECT_EQ(GetHexCell(3, 3)->sightMask, 0);
  EXPECT_EQ(IsHexVisibleToNation(3, 3, 1), 1);
  EXPECT_EQ(IsSeenByLocalPlayer(0, 2), 1);
  EXPECT_EQ(IsHexSeenByNation(MakePositionWord(3, 3), 1), 0);  // the bit itself
}

TEST_F(FogTest, SightPredicatesWithFogOn) {
  SetFog(1);
  SetController(2, kControllerHuman);  // the person at this machine
  Ally(1, 3);
  GetHexCell(7, 8)->sightMask = 0x04;  // seen by nation 3 only
  struct Case { const char* name; int result, expected; };
  const Case cases[] = {
      {"visible to the ally of the seer", IsHexVisibleToNation(7, 8, 1), 1},
      {"visible to the seer", IsHexVisibleToNation(7, 8, 3), 1},
      {"not visible to others", IsHexVisibleToNation(7, 8, 2), 0},
      {"off the map", IsHexVisibleToNation(48, 8, 3), 0},
      {"bad nation", IsHexVisibleToNation(7, 8, 6), 0},
      {"own bit only", IsHexSeenByNation(MakePositionWord(7, 8), 1), 0},
      {"own bit", IsHexSeenByNation(MakePositionWord(7, 8), 3), 1},
      {"own bit, bad nation", IsHexSeenByNation(MakePositionWord(7, 8), 0), 0},
      {"own bit, off the map", IsHexSeenByNation(MakePositionWord(7, 49), 3), 0},
      {"local player's nation moves", IsSeenByLocalPlayer(0x00, 2), 1},
      {"a mask with the local player", IsSeenByLocalPlayer(0x03, 1), 1},
      {"nobody here watches", IsSeenByLocalPlayer(0x0D, 1), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST_F(FogTest, AllianceSightIsMarkedAgain) {
  SetFog(1);
  for (int n = 1; n <= 4; ++n) SetController(n, kControllerComputer);
  Ally(1, 2);
  PlaceParty(2, 0, kTank, 10, 10);
  for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].sightMask = 0x0B;  // 1, 2 and 4
  RecomputeAllianceSight();  // the current nation is 1: its alliance is 1 and 2
  std::vector<u8> expected = ExpectedSight({{10, 10, 2, 0x03}});
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetHexTable()[i].sightMask, expected[i] | 0x08) << i;
}

}  // namespace
