// Battle execution on small fixtures: the exchange, area fire, stray shots, losses and clamps,
// destroyed parties and their labels, ambushes, the forecast and the network replay.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/battle.h"
#include "game/battle_links.h"
#include "game/combat_values.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/sound_hooks.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "network/play_mode.h"
#include "support/seeded_random.h"
#include "tests/core/combat_fixture.h"

namespace {

const ArmValues kNone = {0, 0, 0, 0};

enum {
  kTank = 1,       // ground; direct fire at ground, range 1
  kArtillery = 2,  // ground; indirect fire at ground, range 3
  kFighter = 3,    // air
  kRocket = 5,     // ground; area fire at ground that also fires at distance 1, range 3
  kTransport = 10, // ground carrier of 4
  kAntiAir = 11,   // ground; direct fire at air only, range 3
};

// What the hooks saw.
struct Seen {
  std::vector<std::pair<int, int>> markers;
  std::vector<std::string> messages;
  std::vector<int> breachNotices;
  std::vector<int> ruinChecks;
  std::vector<int> refreshedSlots;
  std::vector<int> bomberKinds;
  std::vector<std::pair<int, int>> moveSounds;
  int forecasts = 0;
  int forecastAnswer = 1;
  int explosions = 0;
};
Seen g_seen;

void OnMarker(int x, int y) { g_seen.markers.emplace_back(x, y); }
void OnMessage(const char* text, int) { g_seen.messages.push_back(text); }
int OnBomber(const BattleRecord*, int kind) {
  g_seen.bomberKinds.push_back(kind);
  return 1;
}
int OnRefreshSlot(int slot) {
  g_seen.refreshedSlots.push_back(slot);
  return 1;
}
int OnForecast(int, int, const EngagementResult*, const EngagementResult*) {
  ++g_seen.forecasts;
  return g_seen.forecastAnswer;
}
int OnBreach(int label) {
  g_seen.breachNotices.push_back(label);
  return 1;
}
void OnRuin(int nation) { g_seen.ruinChecks.push_back(nation); }
void OnExplosion(int) { ++g_seen.explosions; }
void OnMoveSound(int on, int weapon) { g_seen.moveSounds.emplace_back(on, weapon); }
u32 FixedSeed() { return 0x9ABCDEF0u; }
u32 OtherSeed() { return 4242u; }

class BattleTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    g_seen = Seen();
    DisplayHooks display = {};
    display.showHexMarker = OnMarker;
    display.setViewMessage = OnMessage;
    display.putBomberPattern = OnBomber;
    display.refreshSlotWindow = OnRefreshSlot;
    SetDisplayHooks(&display);
    DialogHooks dialogs = {};
    dialogs.showTempBattleDialog = OnForecast;
    dialogs.showLabelBreachNotice = OnBreach;
    SetDialogHooks(&dialogs);
    SoundHooks sound = {};
    sound.playExplosionSound = OnExplosion;
    sound.playMoveSound = OnMoveSound;
    SetSoundHooks(&sound);
    BattleLinks links = {};
    links.checkNationRuin = OnRuin;
    SetBattleLinks(&links);
    ResetPartyOrder(0);
    ResetFixedRandom();
    MakeWeapon(kTank, 1, 1, {0, 0, 10, 0}, {1, 50, 60, 0}, {1, 20, 20, 0});
    MakeWeapon(kArtillery, 1, 2, kNone, {3, 60, 10, 1}, kNone);
    MakeWeapon(kFighter, 0, 0, {2, 40, 20, 0}, {1, 45, 15, 0}, {1, 30, 15, 0});
    MakeWeapon(kRocket, 1, 2, kNone, {3, 60, 15, 2}, kNone);
    WeaponRecord* t = MakeWeapon(kTransport, 1, 2, kNone, {1, 10, 40, 0}, kNone);
    t->cargoCapacity = 4;
    t->abilityFlags = kAbilityCarries;
    MakeWeapon(kAntiAir, 1, 2, {3, 70, 25, 0}, kNone, kNone);
  }
  void TearDown() override {
    SetDisplayHooks(nullptr);
    SetDialogHooks(nullptr);
    SetSoundHooks(nullptr);
    SetBattleLinks(nullptr);
    SetBattleSeedSource(nullptr);
    ForgetReceivedBattleSeed();
    ResetPartyOrder(0);  // an order left in battle mode or marks left shown are not the next test's
    ClearAttackMarks();
    CombatFixture::TearDown();
  }
  static TurnStats* Stats(int nation) { return GetTurnStatsTable() + (nation - 1) * kTurnStatsTurns + 1; }
  static void SkipFixed(int n) {
    for (int i = 0; i < n; ++i) NextFixedRandom();
  }
  // The tables a battle may change, as bytes.
  static std::string TableBytes() {
    std::string s(reinterpret_cast<const char*>(LockMapStateBlock()), kMapStateBlockSize);
    s.append(reinterpret_cast<const char*>(LockForceBlock()), kForceBlockSize);
    s.append(reinterpret_cast<const char*>(GetBattleRecord()), sizeof(BattleRecord));
    return s;
  }
  static void RestoreTableBytes(const std::string& s) {
    memcpy(LockMapStateBlock(), s.data(), kMapStateBlockSize);
    memcpy(LockForceBlock(), s.data() + kMapStateBlockSize, kForceBlockSize);
    memcpy(GetBattleRecord(), s.data() + kMapStateBlockSize + kForceBlockSize, sizeof(BattleRecord));
  }
};

// The golden duel of the combat tests (local seed 12345: A deals 4, D counters with 6), carried
// out: strength, experience, morale, ammunition, the fought flag and the statistics.
TEST_F(BattleTest, CounterAttackIsApplied) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10, 8);
  Party(d)->experience = 60;
  EXPECT_EQ(RunBattle(a, d, 0), kBattleFought);
  EXPECT_EQ(Party(a)->strength, 4);
  EXPECT_EQ(Party(d)->strength, 4);
  EXPECT_EQ(Party(a)->experience, 4 * 3 + 5);   // hits x (rank gap 2 + 1) + 5: the target survived
  EXPECT_EQ(Party(d)->experience, 60 + 6 + 5);  // no gap upwards
  EXPECT_EQ(Party(a)->morale, 30 - (6 + 6));
  EXPECT_EQ(Party(d)->morale, 30 - (4 + 6));
  EXPECT_EQ(Party(a)->ammunition, 4);
  EXPECT_EQ(Party(d)->ammunition, 4);  // the counter-attack fires too
  EXPECT_TRUE(Party(a)->flags & kPartyNoMoraleGain);
  EXPECT_FALSE(Party(d)->flags & kPartyNoMoraleGain);
  EXPECT_EQ(Stats(1)->enemyStrengthDestroyed, 4);
  EXPECT_EQ(Stats(1)->strengthLost, 6);
  EXPECT_EQ((int)Stats(1)->valueLost, 600);
  EXPECT_EQ(Stats(2)->enemyStrengthDestroyed, 6);
  EXPECT_EQ(Stats(2)->strengthLost, 4);
  const BattleRecord* r = GetBattleRecord();
  EXPECT_EQ(r->attacker, a);
  EXPECT_EQ(r->defender, d);
  EXPECT_EQ(r->distance, 1);
  EXPECT_EQ(r->strayed, 0);
  EXPECT_EQ(r->attack.position, MakePositionWord(10, 10));
  EXPECT_EQ(r->defence.position, MakePositionWord(11, 10));
  EXPECT_EQ(r->attack.hits, 4);
  EXPECT_EQ(r->defence.hits, 6);
  EXPECT_EQ(r->attack.survives, 1);
  EXPECT_EQ(r->defence.survives, 1);
}

TEST_F(BattleTest, DestroyedDefenderIsRemovedAndBookedOnce) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10, 1);
  Party(d)->morale = 0;  // cannot counter
  ASSERT_EQ(RunBattle(a, d, 0), kBattleFought);
  EXPECT_EQ(Party(d)->weapon, kNoIndex);
  EXPECT_EQ(GetHexCell(11, 10)->party, kNoIndex);
  EXPECT_EQ(Stats(2)->partiesLost, 1);
  EXPECT_EQ(Party(a)->experience, 1 * 1 + 10);  // the target did not survive
  EXPECT_EQ(GetBattleRecord()->defence.survives, 0);
  // Deleting it again books nothing more.
  DeletePartyWithCargo(d, 0);
  EXPECT_EQ(Stats(2)->partiesLost, 1);
}

// Area fire next to the attacker: the rocket's own hex is a neighbour of the target, and the
// blast must not hit it; the ground parties on the other neighbours are hit, the aircraft not.
TEST_F(BattleTest, AreaFireNeverHitsTheAttackersOwnHex) {
  int a = PlaceParty(1, 0, kRocket, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  int friendly = PlaceParty(1, 1, kTank, 12, 10);  // neighbour E of the target, own nation
  int enemy = PlaceParty(2, 1, kTank, 11, 11);     // neighbour SE of the target
  int plane = PlaceParty(2, 2, kFighter, 10, 9);   // neighbour NW: another class
  GetWeaponTable()[kRocket].arms[1].attack = 30;  // a blast that leaves the victims standing
  GetWeaponTable()[kRocket].arms[1].defence = 90;  // and an attacker that survives the counter
  int result = RunBattle(a, d, 0);
  EXPECT_EQ(result, kBattleAreaFire);
  // The attacker loses only what the target's counter-attack dealt: the blast spares its hex.
  int counter = GetBattleRecord()->defence.hits;
  EXPECT_EQ(Party(a)->strength, 10 - counter);
  EXPECT_EQ(Party(plane)->strength, 10);
  int friendlyLoss = 10 - Party(friendly)->strength;
  int enemyLoss = 10 - Party(enemy)->strength;
  int targetLoss = 10 - Party(d)->strength;
  EXPECT_GT(friendlyLoss, 0);
  EXPECT_GT(enemyLoss, 0);
  EXPECT_EQ(Stats(1)->enemyStrengthDestroyed, targetLoss + friendlyLoss + enemyLoss);
  EXPECT_EQ(Stats(2)->enemyStrengthDestroyed, counter);
  // Each nation books its own losses.
  EXPECT_EQ(Stats(1)->strengthLost, counter + friendlyLoss);
  EXPECT_EQ(Stats(2)->strengthLost, targetLoss + enemyLoss);
  // A blast victim gains 1 experience, loses morale by the hits it took, spends no ammunition.
  EXPECT_EQ(Party(enemy)->experience, 1);
  EXPECT_EQ(Party(enemy)->morale, 30 - (enemyLoss + 6));
  EXPECT_EQ(Party(enemy)->ammunition, 5);
  // The attacker's morale falls once (its area share costs none) and it fired once.
  EXPECT_EQ(Party(a)->morale, 30 - (counter + 6));
  EXPECT_EQ(Party(a)->ammunition, 4);
  // A ground result of 1 without a blast.
  int b = PlaceParty(3, 0, kTank, 30, 30);
  int e = PlaceParty(4, 0, kTank, 31, 30);
  EXPECT_EQ(RunBattle(b, e, 0), kBattleFought);
}

// Area fire that destroys a neighbour books it once and leaves its hex empty.
TEST_F(BattleTest, AreaFireDestroysAWeakNeighbourOnce) {
  int a = PlaceParty(1, 0, kRocket, 10, 10);
  int d = PlaceParty(2, 0, kTank, 12, 10);
  int weak = PlaceParty(2, 1, kTank, 13, 10, 1);
  SkipFixed(1);  // 40: no stray shot at distance 2
  Party(a)->experience = 250;  // ensure hits
  WeaponRecord* w = GetWeaponTable() + kRocket;
  w->arms[1].attack = 250;
  RunBattle(a, d, 0);
  EXPECT_EQ(Party(weak)->weapon, kNoIndex);
  EXPECT_EQ(GetHexCell(13, 10)->party, kNoIndex);
  EXPECT_EQ(Party(d)->weapon, kNoIndex);
  EXPECT_EQ(Stats(2)->partiesLost, 2);
  EXPECT_EQ(Party(a)->experience, 250);  // never above 250
}

// A nation whose ruin check (triggered by an area-fire victim carrying its victory label) wipes
// all its parties: the main target, already gone when the losses are applied, is not processed
// again and not booked twice.
void RuinWipesNationTwo(int nation) {
  g_seen.ruinChecks.push_back(nation);
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    int index = (nation - 1) * kPartySlotsPerNation + slot;
    const PartyRecord* p = GetParty(index);
    if (p->weapon == kNoIndex) continue;
    RemovePartyFromHex(p->x, p->y, index);
    DeletePartyWithCargo(index, 0);
  }
}

TEST_F(BattleTest, ATargetGoneBeforeTheLossesIsNotProcessedAgain) {
  BattleLinks links = {};
  links.checkNationRuin = RuinWipesNationTwo;
  SetBattleLinks(&links);
  GetWeaponTable()[kRocket].arms[1].attack = 250;
  int a = PlaceParty(1, 0, kRocket, 10, 10);
  int d = PlaceParty(2, 0, kTank, 12, 10);
  int victim = PlaceParty(2, 1, kTank, 13, 10, 1);
  const int row = (2 - 1) * kLabelsPerNation + 8;
  GetLabelTable()[row].target = (u16)(victim + 1);
  Party(victim)->labelSlots[1] = row;
  EXPECT_EQ(RunBattle(a, d, 0), kBattleAreaFire);
  EXPECT_EQ(g_seen.ruinChecks, std::vector<int>{2});
  EXPECT_EQ(Party(d)->weapon, kNoIndex);
  EXPECT_EQ(Party(d)->strength, 0);
  EXPECT_EQ(Stats(2)->partiesLost, 1);  // the blast victim only
  EXPECT_EQ(GetHexCell(12, 10)->party, kNoIndex);
  EXPECT_TRUE(Party(a)->flags & kPartyNoMoraleGain);
}

struct StrayCase {
  const char* name;
  int firstWeapon;   // weapon of the aimed-at party
  int strayWeapon;   // weapon of the party on the hex the shot strays to, 0 none
  int attacker;      // attacker weapon
  bool strayHit;     // the party on the stray hex loses strength
  bool nobody;       // the battle record names no defender
};

// With the fixed sequence at 12 (a multiple of 6) the shot strays; the next value 16 gives
// direction 4 of order A (W), so a shot at (13, 10) lands on (12, 10).
TEST_F(BattleTest, StrayShotsWithTheFixedSequence) {
  MakeWeapon(12, 1, 2, kNone, {3, 200, 10, 0}, {3, 200, 10, 0});  // long direct fire, ground and sea
  MakeWeapon(13, 2, 4, kNone, kNone, kNone);                      // a ship
  const StrayCase cases[] = {
      {"onto an empty hex: nobody is hit", kTank, 0, 12, false, true},
      {"onto another ground party: it is hit", kTank, kTank, 12, true, false},
      {"ground shot onto an aircraft: nothing at all", kTank, kFighter, 12, false, true},
      {"ground shot onto a ship: no hits", kTank, 13, 12, false, false},
  };
  for (const StrayCase& c : cases) {
    ClearTables();
    g_seen = Seen();
    ResetFixedRandom();
    SkipFixed(3);
    int a = PlaceParty(1, 0, c.attacker, 10, 10);
    int d = PlaceParty(2, 0, c.firstWeapon, 13, 10);
    int s = c.strayWeapon ? PlaceParty(3, 0, c.strayWeapon, 12, 10) : kNoIndex;
    ASSERT_EQ(RunBattle(a, d, 0), kBattleFought) << c.name;
    const BattleRecord* r = GetBattleRecord();
    EXPECT_EQ(r->strayed, 1) << c.name;
    EXPECT_EQ(r->defender, c.nobody ? kNoIndex : s) << c.name;
    EXPECT_EQ(r->defence.position, MakePositionWord(12, 10)) << c.name;
    EXPECT_EQ(g_seen.markers.size(), 1u) << c.name;
    EXPECT_EQ(g_seen.explosions, 1) << c.name;
    ASSERT_FALSE(g_seen.messages.empty());
    EXPECT_EQ(g_seen.messages.front(), "弾道がずれました！") << c.name;
    EXPECT_EQ(g_seen.messages.back(), " ") << c.name;
    EXPECT_EQ(Party(d)->strength, 10) << c.name;  // the aimed-at party is missed
    if (s != kNoIndex) {
      EXPECT_EQ(Party(s)->strength < 10, c.strayHit) << c.name;
    }
    if (!c.strayHit) {
      // A shot that hit nobody books no inflicted strength; the attacker still spent
      // ammunition and morale.
      EXPECT_EQ(Stats(1)->enemyStrengthDestroyed, 0) << c.name;
      EXPECT_EQ(r->attack.hits, 0) << c.name;
    }
    EXPECT_EQ(Party(a)->ammunition, 4) << c.name;
    EXPECT_EQ(Party(a)->morale, 24) << c.name;
    EXPECT_EQ(GetFixedRandomIndex(), 5) << c.name;
  }
}

TEST_F(BattleTest, NoStrayShotAtDistanceOne) {
  SkipFixed(3);  // 12 would stray
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  RunBattle(a, d, 0);
  EXPECT_EQ(GetBattleRecord()->strayed, 0);
  EXPECT_EQ(GetFixedRandomIndex(), 3);  // not read at all
}

TEST_F(BattleTest, DeviationHexAtTheMapEdge) {
  ResetFixedRandom();
  SkipFixed(5);  // 98 mod 6 = 2: NE of (0, 0) is off the map, the first on the map in order A is SE
  u8 x = 0, y = 0;
  PickDeviationHex(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
}

TEST_F(BattleTest, ProportionalCargoLoss) {
  int t = PlaceParty(1, 0, kTransport, 10, 10);
  int c1 = PlaceParty(1, 1, kTank, 10, 10, 10);
  int c2 = PlaceParty(1, 2, kTank, 10, 10, 3);
  int c3 = PlaceParty(1, 3, kTank, 10, 10, 1);
  GetHexCell(10, 10)->party = (u8)t;
  PartyRecord* carrier = Party(t);
  carrier->cargo[0] = (u8)c1;
  carrier->cargo[1] = (u8)c2;
  carrier->cargo[2] = (u8)c3;
  carrier->cargoCount = 3;
  carrier->flags |= kPartyCarrying;
  EngagementResult own = {}, enemy = {};
  enemy.hits = 5;
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(carrier->strength, 5);
  EXPECT_EQ(Party(c1)->strength, 5);  // 10 x 5 / 10
  EXPECT_EQ(Party(c2)->strength, 2);  // 3 x 5 / 10 = 1 lost
  EXPECT_EQ(Party(c3)->strength, 1);  // 1 x 5 / 10 = 0 lost
  // A second blow of 4: c1 loses 5 x 4 / 5 = 4, c2 loses 2 x 4 / 5 = 1, c3 none.
  enemy.hits = 4;
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(Party(c1)->strength, 1);
  EXPECT_EQ(Party(c2)->strength, 1);
  // A blow that takes as much as a cargo has deletes it and frees its slot.
  carrier->strength = 2;
  enemy.hits = 1;  // c1, c2 and c3 lose 1 x 1 / 2 = 0
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(carrier->cargoCount, 3);
  carrier->strength = 3;
  Party(c1)->strength = 2;
  enemy.hits = 2;  // c1: 2 x 2 / 3 = 1 (kept at 1); c2, c3: 1 x 2 / 3 = 0
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(Party(c1)->strength, 1);
  carrier->strength = 2;
  enemy.hits = 2;  // the carrier dies: nothing else happens here
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(carrier->strength, 0);
  EXPECT_EQ(carrier->cargoCount, 3);
  // The destroyed transport takes its cargo with it, each counted lost.
  DeletePartyWithCargo(t, 0);
  EXPECT_EQ(Party(c1)->weapon, kNoIndex);
  EXPECT_EQ(Party(c2)->weapon, kNoIndex);
  EXPECT_EQ(Party(c3)->weapon, kNoIndex);
  EXPECT_EQ(Stats(1)->partiesLost, 3);
}

// The loss m = cargo strength x hits / carrier strength stays below the cargo's strength while
// the carrier survives, so only a cargo with nothing left is deleted: its slot is freed and the
// carrier stops carrying when none is left.
TEST_F(BattleTest, CargoWithNothingLeftIsDeleted) {
  int t = PlaceParty(1, 0, kTransport, 10, 10, 4);
  int c1 = PlaceParty(1, 1, kTank, 10, 10, 2);
  GetHexCell(10, 10)->party = (u8)t;
  PartyRecord* carrier = Party(t);
  carrier->cargo[0] = (u8)c1;
  carrier->cargoCount = 1;
  carrier->flags |= kPartyCarrying;
  EngagementResult own = {}, enemy = {};
  enemy.hits = 3;  // 2 x 3 / 4 = 1 < 2: kept with 1
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(Party(c1)->strength, 1);
  EXPECT_EQ(carrier->cargoCount, 1);
  carrier->strength = 4;
  Party(c1)->strength = 0;
  enemy.hits = 1;  // m = 0 is not below 0
  ApplyBattleLosses(t, 0, 0, &own, &enemy, 1, kLossBattle, 0, kNoIndex);
  EXPECT_EQ(Party(c1)->weapon, kNoIndex);
  EXPECT_EQ(carrier->cargo[0], kNoIndex);
  EXPECT_EQ(carrier->cargoCount, 0);
  EXPECT_FALSE(carrier->flags & kPartyCarrying);
}

struct ClampCase {
  const char* name;
  int strength, experience, morale, ammunition;
  int hitsTaken, ownHits, kind, fired, opponentSurvives;
  int strengthAfter, experienceAfter, moraleAfter, ammunitionAfter;
};

TEST_F(BattleTest, LossClamps) {
  const ClampCase cases[] = {
      {"experience stops at 250", 10, 245, 30, 5, 1, 3, kLossBattle, 1, 1, 9, 250, 23, 4},
      {"morale stops at 0", 10, 0, 4, 5, 2, 0, kLossBattle, 0, 1, 8, 5, 0, 5},
      {"ammunition stops at 0", 10, 0, 30, 0, 0, 0, kLossBattle, 1, 0, 10, 10, 24, 0},
      {"area share: no morale loss", 10, 0, 30, 5, 0, 2, kLossAreaAttacker, 0, 0, 10, 7, 30, 5},
      {"area victim: 1 experience", 10, 0, 30, 5, 3, 0, kLossAreaVictim, 0, 0, 7, 1, 21, 5},
      {"more hits than strength: 0, not a wrap", 2, 0, 30, 5, 9, 0, kLossBattle, 1, 1, 0, 0, 30, 5},
  };
  for (const ClampCase& c : cases) {
    ClearTables();
    int p = PlaceParty(1, 0, kTank, 10, 10, c.strength);
    int o = PlaceParty(2, 0, kTank, 11, 10);
    PartyRecord* party = Party(p);
    party->experience = (u8)c.experience;
    party->morale = (u8)c.morale;
    party->ammunition = (u8)c.ammunition;
    EngagementResult own = {}, enemy = {};
    own.hits = (u16)c.ownHits;
    enemy.hits = (u16)c.hitsTaken;
    ApplyBattleLosses(p, 0, 0, &own, &enemy, c.opponentSurvives, c.kind, c.fired, o);
    EXPECT_EQ(party->strength, c.strengthAfter) << c.name;
    EXPECT_EQ(party->experience, c.experienceAfter) << c.name;
    EXPECT_EQ(party->morale, c.moraleAfter) << c.name;
    EXPECT_EQ(party->ammunition, c.ammunitionAfter) << c.name;
  }
}

TEST_F(BattleTest, ExperienceGainUsesTheRankGap) {
  int p = PlaceParty(1, 0, kTank, 10, 10);
  int o = PlaceParty(2, 0, kTank, 11, 10);
  EngagementResult own = {}, enemy = {};
  own.hits = 2;
  ApplyBattleLosses(p, 1, 4, &own, &enemy, 0, kLossBattle, 0, o);  // 2 x (3 + 1) + 10
  EXPECT_EQ(Party(p)->experience, 18);
  ApplyBattleLosses(p, 4, 1, &own, &enemy, 1, kLossBattle, 0, kNoIndex);  // no opponent: no gain
  EXPECT_EQ(Party(p)->experience, 18);
}

TEST_F(BattleTest, AFreeOrDestroyedPartyIsNotProcessedAgain) {
  int p = PlaceParty(1, 0, kTank, 10, 10, 3);
  EngagementResult own = {}, enemy = {};
  enemy.hits = 3;
  ApplyBattleLosses(p, 0, 0, &own, &enemy, 1, kLossBattle, 1, kNoIndex);
  ASSERT_EQ(Party(p)->strength, 0);
  PartyRecord before = *Party(p);
  ApplyBattleLosses(p, 0, 0, &own, &enemy, 1, kLossBattle, 1, kNoIndex);
  EXPECT_EQ(memcmp(&before, Party(p), sizeof before), 0);
  DeletePartyWithCargo(p, 0);
  PartyRecord empty = *Party(p);
  ApplyBattleLosses(p, 0, 0, &own, &enemy, 1, kLossBattle, 1, kNoIndex);
  EXPECT_EQ(memcmp(&empty, Party(p), sizeof empty), 0);
}

// A party carrying its nation's victory label dies: the label is breached where it died, the
// breach is announced and the ruin check runs; another nation's unit label on it is cleared
// with its comment kept; the label table is refreshed after each released label.
TEST_F(BattleTest, VictoryLabelBreachedWhenItsCarrierDies) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10, 1);
  Party(d)->morale = 0;
  const int victoryRow = (2 - 1) * kLabelsPerNation + 8;
  const int unitRow = 0;  // nation 1's first unit label
  LabelRecord* victory = GetLabelTable() + victoryRow;
  victory->target = (u16)(d + 1);
  LabelRecord* unit = GetLabelTable() + unitRow;
  SetFieldText(unit->name, sizeof unit->name, "P40");
  unit->target = (u16)(d + 1);
  SetFieldText(unit->comment, sizeof unit->comment, "watch it");
  Party(d)->labelSlots[0] = unitRow;
  Party(d)->labelSlots[1] = victoryRow;
  ASSERT_EQ(RunBattle(a, d, 0), kBattleFought);
  ASSERT_EQ(Party(d)->weapon, kNoIndex);
  EXPECT_EQ(victory->breached, 1);
  EXPECT_EQ(victory->x, 11);
  EXPECT_EQ(victory->y, 10);
  EXPECT_EQ(g_seen.breachNotices, std::vector<int>{victoryRow});
  EXPECT_EQ(g_seen.ruinChecks, std::vector<int>{2});
  EXPECT_EQ(unit->target, kNoIndex);
  EXPECT_EQ(unit->name[0], 0);
  EXPECT_STREQ(unit->comment, "watch it");
  EXPECT_EQ(g_seen.refreshedSlots, (std::vector<int>{kSlotLabelTable, kSlotLabelTable}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Party(d)->labelSlots[i], kNoIndex);
}

TEST_F(BattleTest, AnAlreadyBreachedLabelIsNotAnnouncedAgain) {
  int p = PlaceParty(2, 0, kTank, 11, 10);
  const int row = (2 - 1) * kLabelsPerNation + 9;
  GetLabelTable()[row].breached = 1;
  GetLabelTable()[row].x = 3;
  Party(p)->labelSlots[1] = row;
  DeletePartyWithCargo(p, 0);
  EXPECT_TRUE(g_seen.breachNotices.empty());
  EXPECT_TRUE(g_seen.ruinChecks.empty());
  EXPECT_EQ(GetLabelTable()[row].x, 3);
}

TEST_F(BattleTest, RemovePartyFromHexCompactsTheSiteStorage) {
  SiteRecord* site = GetSite(0);
  site->kind = kSiteArmyBase;
  site->x = 5;
  site->y = 5;
  site->capacity = 6;
  const u8 stored[4] = {40, 41, 42, 43};
  memcpy(site->stored, stored, 4);
  GetHexCell(5, 5)->site = 0;
  GetHexCell(5, 5)->party = 41;
  RemovePartyFromHex(5, 5, 41);
  EXPECT_EQ(site->stored[0], 40);
  EXPECT_EQ(site->stored[1], 42);
  EXPECT_EQ(site->stored[2], 43);
  EXPECT_EQ(site->stored[3], kNoIndex);
  EXPECT_EQ(GetHexCell(5, 5)->party, kNoIndex);
  RemovePartyFromHex(5, 5, 99);  // not there: nothing
  EXPECT_EQ(site->stored[0], 40);
  RemovePartyFromHex(60, 5, 40);  // off the map: nothing
}

// The ambush: the mover deals nothing, only the ambusher's counter-attack hurts; the search
// flag is gone afterwards, so a later battle tests the range again.
TEST_F(BattleTest, AmbushOnlyTheAmbusherHurts) {
  int m = PlaceParty(1, 0, kTank, 10, 10);
  int e = PlaceParty(2, 0, kTank, 11, 10);
  ResolveAmbush(m, e, 0);
  const BattleRecord* r = GetBattleRecord();
  EXPECT_EQ((int)r->attackerFires, 0);
  EXPECT_EQ(r->attacker, m);
  EXPECT_EQ(r->defender, e);
  EXPECT_EQ(r->attack.hits, 0);
  EXPECT_EQ(r->attack.expectedAttack, 0);
  EXPECT_EQ(r->defence.position, MakePositionWord(11, 10));
  EXPECT_EQ(Party(e)->strength, 10);
  EXPECT_EQ(Party(m)->strength, 10 - r->defence.hits);
  EXPECT_GT(r->defence.hits, 0);
  EXPECT_EQ(Party(m)->ammunition, 5);  // the mover did not fire
  EXPECT_EQ(Party(e)->ammunition, 4);
  EXPECT_TRUE(Party(m)->flags & kPartyNoMoraleGain);
  EXPECT_EQ(Stats(2)->enemyStrengthDestroyed, 0);  // no inflicted strength for an ambush
  EXPECT_EQ(GetNoRangeTestFlag(), 0);
  int far = PlaceParty(2, 1, kTank, 20, 20);
  EXPECT_EQ(RunBattle(m, far, 0), kBattleCancelled);
  EXPECT_EQ(Party(far)->strength, 10);
}

TEST_F(BattleTest, ForecastCancelledLeavesEverythingUnchanged) {
  GetNation(1)->controller = kControllerHuman;  // played here
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  g_seen.forecastAnswer = 0;
  std::string before = TableBytes();
  EXPECT_EQ(RunBattle(a, d, 1), kBattleCancelled);
  EXPECT_EQ(g_seen.forecasts, 1);
  EXPECT_EQ(TableBytes(), before);
  // The computer's battles and battles without the forecast flag are not offered.
  GetNation(1)->controller = kControllerComputer;
  g_seen.forecastAnswer = 1;
  RunBattle(a, d, 1);
  EXPECT_EQ(g_seen.forecasts, 1);
}

// The order battle: both parties stand at the order's hexes for the battle; afterwards the order
// is completed and reset and the map effect gets the battle's result.
TEST_F(BattleTest, BattleAtOrderCompletesTheOrder) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  ASSERT_EQ(SelectOrderParty(a, 10, 10), 1);
  PartyOrderState* order = GetPartyOrderState();
  order->mode = kModeBattle;
  order->targetParty = (u8)d;
  order->targetNation = 2;
  order->targetX = 11;
  order->targetY = 10;
  EXPECT_EQ(BattleAtOrder(), 1);
  EXPECT_EQ(g_seen.bomberKinds, std::vector<int>{kBattleFought});
  EXPECT_EQ(order->party, kNoIndex);
  EXPECT_EQ(order->state, kOrderIdle);
  EXPECT_LT(Party(d)->strength + Party(a)->strength, 20);
  EXPECT_TRUE(Party(a)->flags & kPartyActed);
  EXPECT_EQ(Party(a)->x, 10);
}

TEST_F(BattleTest, CancelledOrderBattleStaysInBattleMode) {
  GetNation(1)->controller = kControllerHuman;
  int a = PlaceParty(1, 0, kTank, 10, 10);
  int d = PlaceParty(2, 0, kTank, 11, 10);
  ASSERT_EQ(SelectOrderParty(a, 10, 10), 1);
  PartyOrderState* order = GetPartyOrderState();
  order->mode = kModeBattle;
  order->targetParty = (u8)d;
  order->targetX = 11;
  order->targetY = 10;
  g_seen.forecastAnswer = 0;
  g_seen.moveSounds.clear();
  EXPECT_EQ(BattleAtOrder(), 0);
  EXPECT_EQ(order->mode, kModeBattle);
  EXPECT_EQ(order->party, a);
  EXPECT_EQ(Party(d)->strength, 10);
  ASSERT_FALSE(g_seen.moveSounds.empty());
  EXPECT_EQ(g_seen.moveSounds.back(), std::make_pair(1, (int)kTank));  // the movement sound again
  // Both of one nation: no battle at all.
  int friendParty = PlaceParty(1, 1, kTank, 11, 11);
  order->targetParty = (u8)friendParty;
  order->targetX = 11;
  order->targetY = 11;
  EXPECT_EQ(RunOrderBattle(), kBattleCancelled);
}

struct TargetCase {
  const char* name;
  int weapon;
  int tx;       // target at (10 + tx, 10)
  int allied;   // nation 2 allied with nation 1
  int morale;
  int state;    // order state
  int expected;
};

TEST_F(BattleTest, TargetsFromThePointedHex) {
  const TargetCase cases[] = {
      {"tank next to the enemy", kTank, 1, 0, 30, kOrderSelected, 1},
      {"tank out of range", kTank, 2, 0, 30, kOrderSelected, 0},
      {"allied", kTank, 1, 1, 30, kOrderSelected, 0},
      {"no morale", kTank, 1, 0, 0, kOrderSelected, 0},
      {"artillery before moving", kArtillery, 3, 0, 30, kOrderSelected, 1},
      {"artillery after moving", kArtillery, 3, 0, 30, kOrderMoved, 0},
      {"indirect fire never at distance 1", kArtillery, 1, 0, 30, kOrderSelected, 0},
      {"no attack against the class", kAntiAir, 1, 0, 30, kOrderSelected, 0},
  };
  for (const TargetCase& c : cases) {
    ClearTables();
    ResetPartyOrder(0);
    ClearAttackMarks();
    GetNation(1)->allianceBits = (u8)(c.allied ? 3 : 1);
    GetNation(2)->allianceBits = (u8)(c.allied ? 3 : 2);
    int a = PlaceParty(1, 0, c.weapon, 10, 10);
    int q = PlaceParty(2, 0, kTank, 10 + c.tx, 10);
    Party(a)->morale = (u8)c.morale;
    PartyOrderState* order = GetPartyOrderState();
    order->party = (u8)a;
    order->pointedX = 10;
    order->pointedY = 10;
    order->state = c.state;
    GetHexMark(10 + c.tx, 10)->flags = kMarkSeen;
    SetAttackMarksShown();
    EXPECT_EQ(IsAttackTargetAt(a, 10 + c.tx, 10), c.expected) << c.name;
    EXPECT_EQ(HasAttackMark(10 + c.tx, 10), 0) << c.name << ": asking marks nothing";
    EXPECT_EQ(CanTargetFromPointedHex(a, q), c.expected) << c.name;
    EXPECT_EQ(MarkAttackTargets(a), c.expected) << c.name;
    EXPECT_EQ(HasAttackMark(10 + c.tx, 10), c.expected) << c.name;
  }
}

TEST_F(BattleTest, UnseenPartiesAreNoTargets) {
  int a = PlaceParty(1, 0, kTank, 10, 10);
  PlaceParty(2, 0, kTank, 11, 10);
  GetHexCell(11, 10)->sightMask = 0x02;  // only nation 2 sees it
  PartyOrderState* order = GetPartyOrderState();
  order->party = (u8)a;
  order->pointedX = 10;
  order->pointedY = 10;
  order->state = kOrderSelected;
  EXPECT_EQ(MarkAttackTargets(a), 0);
  EXPECT_EQ(IsAttackTargetAt(a, 11, 10), 0);
  GetHexCell(11, 10)->sightMask = 0x03;  // nation 1 sees it too
  EXPECT_EQ(IsAttackTargetAt(a, 11, 10), 1);
  EXPECT_EQ(IsAttackTargetAt(a, 12, 10), 0) << "an empty hex";
  // Nation 1 allied with nation 3, which alone sees the hex: the side sees it, and the battle
  // command counts it, but nation 1's map shows the hex unseen and never marks it.
  GetNation(1)->allianceBits = GetNation(3)->allianceBits = 0x05;
  GetHexCell(11, 10)->sightMask = 0x04;
  EXPECT_EQ(MarkAttackTargets(a), 1);
  EXPECT_EQ(IsAttackTargetAt(a, 11, 10), 0) << "seen by an ally only";
}

// Network play: the acting machine seeds with its seed source and keeps the seed in the order
// state; a second machine that replays the same battle from the same tables with the received
// seed ends with byte-identical tables, whatever its generator held before.
TEST_F(BattleTest, ReplayedBattleGivesIdenticalTables) {
  SetLocalGame(0);
  int a = PlaceParty(1, 0, kRocket, 10, 10);
  int d = PlaceParty(2, 0, kTank, 13, 10);
  PlaceParty(2, 1, kTank, 12, 11);
  PlaceParty(3, 0, kTank, 14, 10);
  PlaceParty(2, 2, kTank, 20, 20);  // a bystander
  const std::string start = TableBytes();

  SetBattleSeedSource(FixedSeed);
  ResetFixedRandom();
  SetRandomSeed(1);
  ASSERT_NE(RunBattle(a, d, 0), kBattleCancelled);
  const s32 sent = GetPartyOrderState()->battleSeed;
  EXPECT_EQ((u32)sent, FixedSeed());
  const std::string acted = TableBytes();
  EXPECT_NE(acted, start);

  // The second table set: the same start, another generator state, the seed received.
  RestoreTableBytes(start);
  SetBattleSeedSource(OtherSeed);
  ResetFixedRandom();
  SetRandomSeed(987654321u);
  UseReceivedBattleSeed(sent, 0);
  ASSERT_NE(RunBattle(a, d, 0), kBattleCancelled);
  ForgetReceivedBattleSeed();
  EXPECT_EQ(TableBytes(), acted);

  // Without the seed the replay would come out differently.
  RestoreTableBytes(start);
  ResetFixedRandom();
  RunBattle(a, d, 0);
  EXPECT_NE(TableBytes(), acted);
}

// An ambush met during a move (or a transform, stow or load) is replayed alike when the seed
// and the surrender answer travel with the order, whatever its type.
TEST_F(BattleTest, ReplayedAmbushGivesIdenticalTables) {
  SetLocalGame(0);
  int m = PlaceParty(1, 0, kTank, 10, 10);
  int e = PlaceParty(2, 0, kTank, 11, 10);
  const std::string start = TableBytes();
  SetBattleSeedSource(FixedSeed);
  ResolveAmbush(m, e, 0);
  const s32 sent = GetPartyOrderState()->battleSeed;
  const std::string acted = TableBytes();

  RestoreTableBytes(start);
  SetBattleSeedSource(OtherSeed);
  SetRandomSeed(5);
  UseReceivedBattleSeed(sent, 0x0102);
  EXPECT_EQ(GetPartyOrderState()->surrender, 0x0102);
  EXPECT_EQ(IsReceivedBattleSeedInUse(), 1);
  ResolveAmbush(m, e, 0);
  ForgetReceivedBattleSeed();
  EXPECT_EQ(IsReceivedBattleSeedInUse(), 0);
  EXPECT_EQ(TableBytes(), acted);
}

TEST_F(BattleTest, LocalGamesDoNotSeed) {
  SetLocalGame(1);
  SetBattleSeedSource(FixedSeed);
  SetRandomSeed(77);
  GetPartyOrderState()->battleSeed = 5;
  SeedBattleRandom();
  EXPECT_EQ(GetRandomSeed(), 77u);
  EXPECT_EQ(GetPartyOrderState()->battleSeed, 5);
}

}  // namespace
