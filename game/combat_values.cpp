// combat_values.cpp -- attack, defence, hits, support and the experience ranks.
#include "game/combat_values.h"

#include <cstring>

#include "game/game_random.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "support/machine_state.h"

// Works out what an engagement would yield from the party, weapon and terrain records, without
// changing them. CalcBattleValues leads: it checks both parties and the range, then takes attack
// values from strength, weapon, rank and support, defence values from weapon, terrain and rank,
// and divides one by the other for hits. A defender next to the attacker may get the same
// calculation in return. Two flags shared in this file loosen the checks for the length of one
// CalcBattleValuesWithFlags call. Calls that draw random numbers must keep their order and number.
const ExperienceRank kExperienceRankTable[kRankCount] = {
    {19, 0, "Ｅ"}, {49, 20, "Ｄ"}, {99, 50, "Ｃ"}, {169, 100, "Ｂ"}, {249, 170, "Ａ"}, {250, 250, "★"},
};

namespace {

int g_noRangeTest = 0;    // the range test is skipped (ambush, target search)
int g_uncappedHits = 0;   // A's expected hits are not capped by D's strength
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kNoRangeTestPerMachine = RegisterMachineState(&g_noRangeTest, sizeof g_noRangeTest);
const int kUncappedHitsPerMachine = RegisterMachineState(&g_uncappedHits, sizeof g_uncappedHits);

// A used party with a weapon of the catalogue, or null.
PartyRecord* GetCombatant(int partyIndex, const WeaponRecord** weapon) {
  PartyRecord* party = GetParty(partyIndex);
  const WeaponRecord* w = party ? GetWeapon(party->weapon) : nullptr;
  // Written even when the result is null, so a caller may ignore the party and test the weapon
  // alone, as CalcDefenceValue does.
  if (weapon) *weapon = w;
  return w ? party : nullptr;
}

inline int Min(int a, int b) { return a < b ? a : b; }

}  // namespace

int GetRankByExperience(int experience, char* outText) {
  // Starting at the last row gives an experience above 250 the top rank when no row matches.
  int rank = kRankCount - 1;
  // Relies on the rows rising by their highest value: experience 60 passes over 19 and 49 and
  // stops at 99, rank 2.
  for (int i = 0; i < kRankCount; ++i) {
    if (kExperienceRankTable[i].highest >= experience) {
      rank = i;
      break;
    }
  }
  if (outText) memcpy(outText, kExperienceRankTable[rank].letter, sizeof kExperienceRankTable[rank].letter);
  return rank;
}

char* GetPartyRankText(int partyIndex, char* outText) {
  const PartyRecord* party = GetParty(partyIndex);
  if (!party) {
    outText[0] = 0;
    return outText;
  }
  GetRankByExperience(party->experience, outText);
  return outText;
}

int GetRankMinimum(int partyIndex) {
  const PartyRecord* party = GetParty(partyIndex);
  if (!party) return 0;
  return kExperienceRankTable[GetRankByExperience(party->experience, nullptr)].lowest;
}

int GetRankProgressByExperience(int experience) {
  int rank = GetRankByExperience(experience, nullptr);
  // The top rank has no next row, so it must return before rank + 1 is used as an index.
  if (rank == kRankCount - 1) return 10;
  int lowest = kExperienceRankTable[rank].lowest;
  // Experience 60 is rank 2, from 50 up to the next rank's 100: the step is 5 and the progress (60
  // - 50) / 5 = 2.
  int step = (kExperienceRankTable[rank + 1].lowest - lowest) / 10;
  if (step == 0) return 255;
  return (experience - lowest) / step;
}

int GetPartyRankProgress(int partyIndex) {
  const PartyRecord* party = GetParty(partyIndex);
  return party ? GetRankProgressByExperience(party->experience) : 0;
}

const WeaponArm* GetArmAgainst(const WeaponRecord* weapon, const WeaponRecord* target) {
  if (!weapon || !target || target->altitude > 2) return nullptr;
  return &weapon->arms[target->altitude];
}

int CalcAttackValue(int attacker, int defender, int support, int spread) {
  const WeaponRecord *wa, *wd;
  PartyRecord* a = GetCombatant(attacker, &wa);
  PartyRecord* d = GetCombatant(defender, &wd);
  const WeaponArm* arm = a && d ? GetArmAgainst(wa, wd) : nullptr;
  // The spread draws are made whatever the parties are, so a bad record cannot shift the
  // sequence of the draws that follow.
  int s = spread == 0 ? 1 : spread;
  int h = s / 2 + 1;
  int r1 = RandomPercent() % h;
  int r2 = RandomPercent() % h;
  if (!arm) return 0;
  // The whole product is divided once, (S x X) / 10000, so no precision is lost before the
  // strength multiplies it; at most 10 x 255 x 150 x 125 = 47,812,500 fits in 32 bits.
  u32 x = (u32)arm->attack * (u32)(GetRankMinimum(attacker) * 2 / 10 + 100) * (u32)(support + 100);
  // Attack 100, rank minimum 50 and support 10 give x = 100 x 110 x 110 = 1,210,000; strength 8
  // then makes the base 968.
  u16 base = (u16)((u32)a->strength * x / 10000u);
  // With draws of 0 or more, spread 40 keeps the factor within 80 to 90 percent and spread 80
  // within 60 to 80. Spread 1 makes both remainders 0 and the factor exactly 100, which is how the
  // expected value is obtained.
  int factor = ((r1 + r2) / 4) % s + 100 - s / 2;
  u16 value = (u16)((u32)base * (u32)factor / 100u);
  return Min(value, kMaxCombatValue);
}

int CalcTerrainDefence(int partyIndex, int enemyMoveType, int flag) {
  const WeaponRecord* w;
  const PartyRecord* p = GetCombatant(partyIndex, &w);
  // These tests must precede the lookups below, which use the position, the terrain and the
  // movement type as indices.
  if (!flag || !p || w->moveType == 0 || w->moveType > 4 || !IsOnMap(p->x, p->y)) return 0;
  int terrain = GetHexCell(p->x, p->y)->terrain;
  if (terrain >= kTerrainCount) return 0;
  int v = GetTerrainTable()[terrain].defence[w->moveType];
  // Both sides need a movement type of 1 to 3 for the doubling; a party of type 4 keeps the plain
  // percentage.
  if (enemyMoveType >= 1 && enemyMoveType <= 3 && w->moveType < 4) v *= 2;
  return v;
}

int CalcDefenceValue(int terrainFlag, const WeaponRecord* enemyWeapon, int partyIndex, u16* terrainShare) {
  const WeaponRecord* w;
  GetCombatant(partyIndex, &w);
  const WeaponArm* arm = GetArmAgainst(w, enemyWeapon);
  int d = arm ? arm->defence : 0;
  int t = CalcTerrainDefence(partyIndex, enemyWeapon ? enemyWeapon->moveType : 0, terrainFlag);
  // The share is stored before the rank factor is applied, so it can be smaller than what terrain
  // finally adds to the defence value.
  if (terrainShare) *terrainShare = (u16)t;
  // Weapon defence 40, terrain 20 and rank minimum 100 give 60 x 110 / 100 = 66.
  u16 v = (u16)((d + t) * (GetRankMinimum(partyIndex) / 10 + 100) / 100);
  if (v >= 1000) return kMaxCombatValue;
  // The floor of 1 matters because CalcBattleValues divides by this value without a test.
  return v == 0 ? 1 : v;
}

int CalcHits(int attack, int defence, int target, u16* spreadAttack) {
  int r = RandomDraw();
  // A draw of 10 gives 90 percent: attack 500 becomes 450, and against defence 60 that is 7 hits
  // before the strength cap.
  u16 x = (u16)((u32)attack * (u32)(r % 40 + 80) / 100u);
  if (x > kMaxCombatValue) x = kMaxCombatValue;
  if (spreadAttack) *spreadAttack = x;
  int hits = x / (defence > 0 ? defence : 1);
  const PartyRecord* t = GetParty(target);
  // A target without a party record caps the hits at 0.
  return Min(hits, t ? t->strength : 0);
}

int CalcSupportBonus(int attacker, int nation, int defender) {
  const WeaponRecord* wa;
  const PartyRecord* d = GetParty(defender);
  if (!GetCombatant(attacker, &wa) || !d) return 0;
  HexInfo around[6];
  GetHexNeighbours(d->x, d->y, around);
  int count = 0;
  int classes[3] = {0, 0, 0};
  for (const HexInfo& n : around) {
    if (n.party == kNoIndex || n.party == attacker || !n.weaponRecord) continue;
    // The nation numbers must be equal, so a party of an allied nation gives no support.
    if (GetPartyNation(n.party) != nation) continue;
    ++count;
    int c = n.weaponRecord->altitude;
    // This is a mark, not a count: several supporters of one class earn the class bonus once. For
    // an attacker of class 1, supporters of classes 0, 0 and 2 give 5 x 2 + 2 x 3 = 16.
    if (c <= 2 && c != wa->altitude) classes[c] = 1;
  }
  int bonus = 5 * (classes[0] + classes[1] + classes[2]) + 2 * count;
  return Min(bonus, kMaxSupportBonus);
}

int IsInRange(int attacker, int defender) {
  const WeaponRecord *wa, *wd;
  const PartyRecord* a = GetCombatant(attacker, &wa);
  const PartyRecord* d = GetCombatant(defender, &wd);
  if (!a || !d || a->morale == 0 || a->ammunition == 0) return 0;
  const WeaponArm* arm = GetArmAgainst(wa, wd);
  return arm && GetHexDistance(a->x, a->y, d->x, d->y) <= arm->range ? 1 : 0;
}

// Distance is not tested here; CalcBattleValues asks only when the two sides are less than 2 hexes
// apart.
int CanCounterAttack(int partyIndex, int enemy) {
  const WeaponRecord *wp, *we;
  const PartyRecord* p = GetCombatant(partyIndex, &wp);
  if (!p || !GetCombatant(enemy, &we) || p->morale == 0 || p->ammunition == 0) return 0;
  const WeaponArm* arm = GetArmAgainst(wp, we);
  return arm && arm->attack > 0 && arm->type == 0 ? 1 : 0;
}

int GetAttackKind(int attacker, int defender) {
  const WeaponRecord *wa, *wd;
  if (!GetCombatant(attacker, &wa) || !GetCombatant(defender, &wd)) return 0;
  const WeaponArm* arm = GetArmAgainst(wa, wd);
  return arm ? arm->type : 0;
}

int GetGroundAttackKind(int attacker) {
  const WeaponRecord* wa;
  if (!GetCombatant(attacker, &wa)) return 0;
  return wa->arms[1].type;
}

int PickSpread() { return RandomPercent() % 6 == 0 ? 80 : 40; }

int CalcBattleValues(int noSupport, int attacker, int defender, EngagementResult* ra, EngagementResult* rd,
                     int fixedDistance) {
  if (attacker == kNoIndex || defender == kNoIndex) return 0;
  memset(ra, 0, sizeof *ra);
  memset(rd, 0, sizeof *rd);
  const WeaponRecord *wa, *wd;
  const PartyRecord* a = GetCombatant(attacker, &wa);
  const PartyRecord* d = GetCombatant(defender, &wd);
  if (!a || !d) return 0;
  if (!g_noRangeTest && !fixedDistance && !IsInRange(attacker, defender)) return 0;

  // Distance 2 for the fixed case sets the spread to 80 without a PickSpread draw and rules out
  // the counter-attack below.
  int dist = fixedDistance ? 2 : GetHexDistance(a->x, a->y, d->x, d->y);
  int s = dist == 1 ? PickSpread() : 80;
  int support = noSupport ? 0 : CalcSupportBonus(attacker, GetPartyNation(attacker), defender);

  int x = CalcAttackValue(attacker, defender, support, s);
  // Spread 1 cancels the effect of the two draws, but they are still consumed. Leaving out this
  // call or moving it before the one above would change the numbers every later draw receives.
  ra->expectedAttack = (u16)CalcAttackValue(attacker, defender, support, 1);
  // Both defence values are needed before any hits: the defender's divides the attack here, the
  // attacker's divides the counter-attack.
  ra->defence = (u16)CalcDefenceValue(1, wd, attacker, &ra->terrainShare);
  rd->defence = (u16)CalcDefenceValue(1, wa, defender, &rd->terrainShare);
  ra->expectedHits = (u16)(ra->expectedAttack / rd->defence);
  ra->fires = 1;
  if (!g_uncappedHits) ra->expectedHits = (u16)Min(ra->expectedHits, d->strength);
  // The attack value x already carries its spread; CalcHits applies a second random factor and
  // leaves that result in spreadAttack.
  ra->hits = (u16)Min(CalcHits(x, rd->defence, defender, &ra->spreadAttack), d->strength);
  ra->attackKind = (u8)(fixedDistance ? GetGroundAttackKind(attacker) : GetAttackKind(attacker, defender));

  // The counter-attack uses the defender's strength as recorded, not reduced by the hits just
  // computed, so both sides fire as if at the same moment. It gets no support bonus.
  if (dist < 2 && !noSupport && CanCounterAttack(defender, attacker)) {
    int y = CalcAttackValue(defender, attacker, 0, s);
    rd->expectedAttack = (u16)CalcAttackValue(defender, attacker, 0, 1);
    rd->expectedHits = (u16)Min(rd->expectedAttack / ra->defence, a->strength);
    rd->fires = 1;
    rd->hits = (u16)CalcHits(y, ra->defence, attacker, &rd->spreadAttack);
  }
  // Set even when the defender does not counter, so the fires field, not the kind, tells whether
  // it shot.
  rd->attackKind = (u8)GetAttackKind(defender, attacker);
  return 1;
}

int CalcBattleValuesWithFlags(int noRangeTest, int uncapped, int noSupport, int attacker, int defender,
                              EngagementResult* ra, EngagementResult* rd, int fixedDistance) {
  g_noRangeTest = noRangeTest ? 1 : 0;
  g_uncappedHits = uncapped ? 1 : 0;
  int result = CalcBattleValues(noSupport, attacker, defender, ra, rd, fixedDistance);
  // The flags are cleared rather than put back to earlier values, so a nested call would switch
  // them off for the outer one.
  g_noRangeTest = 0;
  g_uncappedHits = 0;
  return result;
}

int GetNoRangeTestFlag() { return g_noRangeTest; }
int GetUncappedHitsFlag() { return g_uncappedHits; }
