// Combat values: golden values with a fixed seed, the draws per call, ranks and the module flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/combat_values.h"
#include "game/game_random.h"
#include "game/game_tables.h"
#include "tests/core/combat_fixture.h"

namespace {

const ArmValues kNone = {0, 0, 0, 0};

enum {
  kTank = 1,       // ground, caterpillars; direct fire at ground and sea
  kArtillery = 2,  // ground, tyres; indirect fire at ground
  kFighter = 3,    // air
  kAntiAir = 4,    // ground; direct fire at air
  kRocket = 5,     // ground; area fire that also fires at distance 1
  kLightGun = 6,   // ground; attack 33 at range 2
};

class CombatValuesTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    MakeWeapon(kTank, 1, 1, {0, 0, 10, 0}, {1, 50, 60, 0}, {1, 20, 20, 0});
    MakeWeapon(kArtillery, 1, 2, kNone, {3, 60, 10, 1}, kNone);
    MakeWeapon(kFighter, 0, 0, {2, 40, 20, 0}, {1, 45, 15, 0}, {1, 30, 15, 0});
    MakeWeapon(kAntiAir, 1, 2, {2, 70, 25, 0}, {1, 10, 20, 0}, kNone);
    MakeWeapon(kRocket, 1, 2, kNone, {3, 60, 15, 2}, kNone);
    MakeWeapon(kLightGun, 1, 1, kNone, {2, 33, 30, 0}, kNone);
  }
  static std::string DrawPattern() {
    std::string s;
    for (const auto& d : Draws()) s += d.first == kRandomDrawPercent ? 'P' : 'R';
    return s;
  }
};

// A tank duel at distance 1 with a counter-attack, local seed 12345: every field of both
// results, against values worked out by hand from the draw sequence
// P84 P64 P95 P25 P28 R23405 P77 P13 P72 P4 R14959.
TEST_F(CombatValuesTest, GoldenDuelWithCounterAttack) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10, 8);
  Party(d)->experience = 60;  // rank "Ｃ", minimum 50
  EngagementResult ra, rd;
  ASSERT_EQ(CalcBattleValues(0, a, d, &ra, &rd, 0), 1);
  EXPECT_EQ(DrawPattern(), "PPPPPRPPPPR");
  // 84 mod 6 == 0: spread 80.
  EXPECT_EQ(ra.expectedAttack, 500);
  EXPECT_EQ(ra.defence, 60);
  EXPECT_EQ(ra.expectedHits, 7);   // 500 / 63
  EXPECT_EQ(ra.spreadAttack, 293);
  EXPECT_EQ(ra.hits, 4);           // 293 / 63
  EXPECT_EQ(ra.attackKind, 0);
  EXPECT_EQ(ra.fires, 1);
  EXPECT_EQ(rd.expectedAttack, 440);  // 8 x 50 x 110 x 100 / 10000
  EXPECT_EQ(rd.defence, 63);          // 60 x 105 / 100
  EXPECT_EQ(rd.expectedHits, 7);      // 440 / 60
  EXPECT_EQ(rd.spreadAttack, 376);
  EXPECT_EQ(rd.hits, 6);
  EXPECT_EQ(rd.fires, 1);
  EXPECT_EQ(ra.terrainShare, 0);
  EXPECT_EQ(rd.terrainShare, 0);
}

// Distance 2 with support and forest: the strength multiplies the whole product before the
// division, (3 x 367224) / 10000 = 110, not 3 x (367224 / 10000) = 108.
TEST_F(CombatValuesTest, GoldenRangedShotWithSupportAndForest) {
  int a = PlaceParty(1, 0, kLightGun, 10, 10, 3);
  Party(a)->experience = 20;  // rank "Ｄ", minimum 20
  int d = PlaceParty(2, 0, kTank, 12, 10);
  SetTerrain(12, 10, kTerrainForest);
  PlaceParty(1, 1, kFighter, 13, 10);  // a supporter of another class next to the target
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 7);
  Draws().clear();
  EngagementResult ra, rd;
  ASSERT_EQ(CalcBattleValues(0, a, d, &ra, &rd, 0), 1);
  EXPECT_EQ(DrawPattern(), "PPPPR");  // no spread draw and no counter at distance 2
  EXPECT_EQ(ra.expectedAttack, 110);
  EXPECT_EQ(ra.defence, 30);
  EXPECT_EQ(rd.defence, 90);       // (60 + 30) x 100 / 100
  EXPECT_EQ(rd.terrainShare, 30);  // forest 15, doubled against a ground attacker
  EXPECT_EQ(ra.expectedHits, 1);  // 110 / 90
  EXPECT_EQ(ra.spreadAttack, 77);
  EXPECT_EQ(ra.hits, 0);          // 77 / 90
  EXPECT_EQ(rd.fires, 0);
  EXPECT_EQ(rd.hits, 0);
}

struct DrawCase {
  const char* name;
  int attackerWeapon, defenderWeapon;
  int dx;  // defender at (10 + dx, 10)
  int noSupport, fixedDistance;
  int defenderMorale;
  int result;
  const char* pattern;
};

TEST_F(CombatValuesTest, DrawsPerCall) {
  const DrawCase cases[] = {
      {"duel at distance 1 with counter", kTank, kTank, 1, 0, 0, 30, 1, "PPPPPRPPPPR"},
      {"defender with indirect fire only does not counter", kTank, kArtillery, 1, 0, 0, 30, 1, "PPPPPR"},
      {"defender without morale does not counter", kTank, kTank, 1, 0, 0, 0, 1, "PPPPPR"},
      {"defender with no attack against the class", kFighter, kArtillery, 1, 0, 0, 30, 1, "PPPPPR"},
      {"distance 2: no spread draw, no counter", kArtillery, kTank, 2, 0, 0, 30, 1, "PPPPR"},
      {"no-support flag at distance 1: no counter", kTank, kTank, 1, 1, 0, 30, 1, "PPPPPR"},
      {"fixed distance: no spread draw, no counter", kTank, kTank, 1, 0, 1, 30, 1, "PPPPR"},
      {"out of range: nothing drawn", kTank, kTank, 2, 0, 0, 30, 0, ""},
  };
  for (const DrawCase& c : cases) {
    ClearTables();
    int a = PlaceParty(1, 0, c.attackerWeapon, 10, 10);
    int d = PlaceParty(2, 0, c.defenderWeapon, 10 + c.dx, 10);
    Party(d)->morale = (u8)c.defenderMorale;
    Draws().clear();
    EngagementResult ra, rd;
    EXPECT_EQ(CalcBattleValues(c.noSupport, a, d, &ra, &rd, c.fixedDistance), c.result) << c.name;
    EXPECT_EQ(DrawPattern(), c.pattern) << c.name;
  }
}

TEST_F(CombatValuesTest, RefusedEngagements) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  EngagementResult ra, rd;
  memset(&ra, 0x5A, sizeof ra);
  memset(&rd, 0x5A, sizeof rd);
  EXPECT_EQ(CalcBattleValues(0, kNoIndex, d, &ra, &rd, 0), 0);
  EXPECT_EQ(ra.hits, 0x5A5A);  // untouched
  EXPECT_EQ(CalcBattleValues(0, a, kNoIndex, &ra, &rd, 0), 0);
  EXPECT_EQ(rd.hits, 0x5A5A);
  Party(d)->weapon = kNoIndex;  // a free slot clears the results
  EXPECT_EQ(CalcBattleValues(0, a, d, &ra, &rd, 0), 0);
  EXPECT_EQ(ra.hits, 0);
  EXPECT_EQ(rd.expectedAttack, 0);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(CombatValuesTest, AttackValueEdges) {
  MakeWeapon(7, 1, 1, kNone, {1, 250, 10, 0}, kNone);
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int big = PlaceParty(1, 1, 7, 20, 20);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  EXPECT_EQ(CalcAttackValue(a, d, 0, 1), 500);   // strength 10, attack 50, rank minimum 0
  EXPECT_EQ(CalcAttackValue(a, d, 0, 0), 500);   // spread 0 counts as 1
  EXPECT_EQ(CalcAttackValue(big, d, 0, 1), 999); // 2500 capped
  Draws().clear();
  CalcAttackValue(a, d, 0, 1);
  EXPECT_EQ(DrawPattern(), "PP");  // two draws even with spread 1
}

TEST_F(CombatValuesTest, TerrainDefence) {
  int ground = PlaceParty(2, 0, kTank, 11, 10);
  int air = PlaceParty(2, 1, kFighter, 12, 10);
  SetTerrain(11, 10, kTerrainForest);
  SetTerrain(12, 10, kTerrainForest);
  EXPECT_EQ(CalcTerrainDefence(ground, 1, 1), 30);  // ground attacker: doubled
  EXPECT_EQ(CalcTerrainDefence(ground, 0, 1), 15);  // aircraft attacker
  EXPECT_EQ(CalcTerrainDefence(ground, 4, 1), 15);  // ship attacker
  EXPECT_EQ(CalcTerrainDefence(ground, 1, 0), 0);   // flag off
  EXPECT_EQ(CalcTerrainDefence(air, 1, 1), 0);      // an aircraft never has a terrain share
  u16 share = 99;
  EXPECT_EQ(CalcDefenceValue(1, GetWeapon(kTank), ground, &share), 90);  // 60 + 30
  EXPECT_EQ(share, 30);
  // Defence is never 0.
  MakeWeapon(8, 1, 1, kNone, {1, 10, 0, 0}, kNone);
  int bare = PlaceParty(2, 2, 8, 13, 10);
  EXPECT_EQ(CalcDefenceValue(1, GetWeapon(kTank), bare, nullptr), 1);
}

TEST_F(CombatValuesTest, HitsNeverExceedTargetStrength) {
  int t = PlaceParty(2, 0, kTank, 11, 10, 3);
  for (int i = 0; i < 50; ++i) EXPECT_LE(CalcHits(999, 1, t, nullptr), 3);
}

TEST_F(CombatValuesTest, SupportBonusCounting) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 11);  // neighbours E 12,11 W 10,11 SE 12,12 SW 11,12 NE 12,10 NW 11,10
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 0);
  PlaceParty(1, 1, kTank, 12, 11);  // same class as the attacker: 2
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 2);
  int enemy = PlaceParty(2, 1, kFighter, 10, 11);  // D's nation: nothing
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 2);
  PlaceParty(1, 2, kFighter, 11, 12);  // air: 5 + 2
  PlaceParty(1, 3, kFighter, 12, 12);  // air again: 2 only
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 11);
  MakeWeapon(9, 2, 4, kNone, kNone, kNone);
  PlaceParty(1, 4, 9, 11, 10);  // sea: 5 + 2
  PlaceParty(1, 5, 9, 12, 10);  // 2
  PlaceParty(1, 6, 9, 10, 12);  // not a neighbour
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 20);
  // Six supporters of two other classes: 5 x 2 + 2 x 6 = 22, the most a full ring gives.
  GetHexCell(10, 11)->party = kNoIndex;
  Party(enemy)->weapon = kNoIndex;
  PlaceParty(1, 7, kTank, 10, 11);
  EXPECT_EQ(CalcSupportBonus(a, 1, d), 22);
  // Support at distance 1: the attacker next to D is not counted as its own supporter.
  int b = PlaceParty(1, 8, kTank, 30, 30);
  int e = PlaceParty(2, 8, kTank, 31, 30);
  EXPECT_EQ(CalcSupportBonus(b, 1, e), 0);
}

TEST_F(CombatValuesTest, CounterAttackRules) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int tank = PlaceParty(2, 0, kTank, 11, 10);
  int art = PlaceParty(2, 1, kArtillery, 9, 10);
  int rocket = PlaceParty(2, 2, kRocket, 10, 11);
  EXPECT_EQ(CanCounterAttack(tank, a), 1);
  EXPECT_EQ(CanCounterAttack(art, a), 0);     // indirect fire
  EXPECT_EQ(CanCounterAttack(rocket, a), 0);  // area fire never counters
  Party(tank)->ammunition = 0;
  EXPECT_EQ(CanCounterAttack(tank, a), 0);
}

TEST_F(CombatValuesTest, RanksAndProgress) {
  struct Case {
    int experience, rank, progress;
    const char* letter;
  } cases[] = {
      {0, 0, 0, "Ｅ"},  {19, 0, 9, "Ｅ"},  {20, 1, 0, "Ｄ"},   {49, 1, 9, "Ｄ"},
      {50, 2, 0, "Ｃ"}, {169, 3, 9, "Ｂ"}, {249, 4, 9, "Ａ"},  {250, 5, 10, "★"},
      {255, 5, 10, "★"},
  };
  for (const Case& c : cases) {
    char text[3];
    EXPECT_EQ(GetRankByExperience(c.experience, text), c.rank) << c.experience;
    EXPECT_STREQ(text, c.letter) << c.experience;
    EXPECT_EQ(GetRankProgressByExperience(c.experience), c.progress) << c.experience;
  }
  int p = PlaceParty(1, 0, kTank, 10, 10);
  Party(p)->experience = 120;
  EXPECT_EQ(GetRankMinimum(p), 100);
  char text[3];
  EXPECT_STREQ(GetPartyRankText(p, text), "Ｂ");
  EXPECT_EQ(GetPartyRankProgress(p), 2);  // (120 - 100) / 7
}

TEST_F(CombatValuesTest, SearchFlagsAreClearedAfterEveryCall) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int far = PlaceParty(2, 0, kTank, 20, 10);
  EngagementResult ra, rd;
  // Uncapped and without range test for the search ...
  EXPECT_EQ(CalcBattleValuesWithFlags(1, 1, 0, a, far, &ra, &rd, 0), 1);
  EXPECT_EQ(GetNoRangeTestFlag(), 0);
  EXPECT_EQ(GetUncappedHitsFlag(), 0);
  // ... and a later real battle still tests the range.
  EXPECT_EQ(CalcBattleValues(0, a, far, &ra, &rd, 0), 0);
  // Also when the search call itself refuses.
  EXPECT_EQ(CalcBattleValuesWithFlags(1, 1, 0, a, kNoIndex, &ra, &rd, 0), 0);
  EXPECT_EQ(GetNoRangeTestFlag(), 0);
}

TEST_F(CombatValuesTest, UncappedExpectedHits) {
  MakeWeapon(7, 1, 1, kNone, {1, 250, 10, 0}, kNone);
  MakeWeapon(8, 1, 1, kNone, {1, 10, 1, 0}, kNone);
  int a = PlaceParty(1, 0, 7, 10, 10);
  int d = PlaceParty(2, 0, 8, 11, 10, 2);
  EngagementResult ra, rd;
  ASSERT_EQ(CalcBattleValues(0, a, d, &ra, &rd, 0), 1);
  EXPECT_EQ(ra.expectedHits, 2);
  ASSERT_EQ(CalcBattleValuesWithFlags(0, 1, 0, a, d, &ra, &rd, 0), 1);
  EXPECT_EQ(ra.expectedHits, 999);  // 999 / 1, not capped by strength 2
  EXPECT_LE(ra.hits, 2);            // actual hits always are
}

}  // namespace

namespace {

// Catalogue values from a file are never used as indices: an altitude class outside 0-2, a
// terrain code outside the table or a party off the map give no value.
TEST_F(CombatValuesTest, BadCatalogueValuesGiveNoValue) {
  MakeWeapon(20, 9, 7, kNone, {1, 50, 60, 0}, kNone);  // altitude 9, movement type 7
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int odd = PlaceParty(2, 0, 20, 11, 10);
  EXPECT_EQ(CalcAttackValue(a, odd, 0, 1), 0);
  EXPECT_EQ(CalcDefenceValue(1, GetWeapon(20), a, nullptr), 1);  // no slot against class 9
  EXPECT_EQ(CalcTerrainDefence(odd, 1, 1), 0);
  SetTerrain(10, 10, 200);
  EXPECT_EQ(CalcTerrainDefence(a, 1, 1), 0);
  Party(a)->x = kNoIndex;
  EXPECT_EQ(CalcTerrainDefence(a, 1, 1), 0);
  EXPECT_EQ(CalcSupportBonus(a, 1, odd), 0);
}

}  // namespace
