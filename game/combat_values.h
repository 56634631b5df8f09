// combat_values.h -- what one engagement between two parties would yield: attack, defence,
// expected and actual hits for both sides, and the experience ranks.
//
// Nothing here changes a party. The battle execution (game/battle.h) applies the results, the
// battle forecast shows them and the computer player scores targets with them.
//
// Design notes:
//  1. Every random number comes from game/game_random.h (RandomPercent, RandomDraw), so in a
//     network game every machine that replays a battle from the same seed makes the same draws.
//     The count and order of the draws are part of the behaviour (see CalcBattleValues).
//  2. All arithmetic is integer; values are kept in unsigned 16 bits where the records hold
//     them. Weapon data comes from files: an altitude class outside 0-2, a weapon index outside
//     the catalogue or a terrain code outside the table counts as "no value", never as an index.
//  3. Two module flags change CalcBattleValues for target searches (no range test, uncapped
//     expected hits). They are never left set: they exist only for the length of one
//     CalcBattleValuesWithFlags call.
#pragma once

#include <cstddef>

#include "game/game_records.h"

#pragma pack(push, 1)

// EngagementResult, 18 bytes: the result for one side of an engagement.
struct EngagementResult {
  u16 expectedAttack;  // +0 attack value without random spread
  u16 defence;         // +2 own defence value against the other side (never 0)
  u16 expectedHits;    // +4 expected attack / the other's defence, capped by its strength
  u16 spreadAttack;    // +6 attack value with the random hit factor applied
  u16 hits;            // +8 actual hits, at most the other's strength
  u16 terrainShare;    // +10 terrain part included in the own defence value
  u16 position;        // +12 the battle record's hex word (x | y << 8); not written here
  u8 survives;         // +14 the battle record's survival byte; not written here
  u8 unused15;         // +15
  u8 attackKind;       // +16 attack kind of the slot used (0 direct fire, else area fire)
  u8 fires;            // +17 1 when this side's attack was computed
};

// ExperienceRank, 5 bytes: one row of the rank table.
struct ExperienceRank {
  u8 highest;      // highest experience of the rank
  u8 lowest;       // lowest experience of the rank (the rank minimum)
  char letter[3];  // full-width letter (2 Shift-JIS bytes) and a zero
};

#pragma pack(pop)

static_assert(sizeof(EngagementResult) == 18, "EngagementResult");
static_assert(offsetof(EngagementResult, hits) == 8 && offsetof(EngagementResult, position) == 12 &&
                  offsetof(EngagementResult, survives) == 14 && offsetof(EngagementResult, attackKind) == 16 &&
                  offsetof(EngagementResult, fires) == 17,
              "EngagementResult offsets");
static_assert(sizeof(ExperienceRank) == 5, "ExperienceRank");

enum {
  kRankCount = 6,
  kMaxExperience = 250,
  kMaxCombatValue = 999,
  kMaxSupportBonus = 25,
};

// The six ranks "Ｅ" (0-19) to "★" (250).
extern const ExperienceRank kExperienceRankTable[kRankCount];

// The rank index 0-5 of an experience: the first row whose highest value is not below it
// (rank 5 when none). Copies the letter (3 bytes with the zero) into `outText` when not null.
int GetRankByExperience(int experience, char* outText);
// The rank letter of a party into `outText` (3 bytes); returns outText. An empty text for an
// index outside 0-159.
char* GetPartyRankText(int partyIndex, char* outText);
// The lowest experience of the party's rank; 0 for an index outside 0-159.
int GetRankMinimum(int partyIndex);
// Progress 0-9 inside the rank: (experience - lowest) / step, step = (next rank's lowest -
// lowest) / 10; 10 at rank 5; 255 if the step were 0.
int GetRankProgressByExperience(int experience);
int GetPartyRankProgress(int partyIndex);
// The windows show the progress as that many boxes of 8 x 12 pixels side by side, box i from
// x + 8i to x + 8i + 7.
enum { kRankProgressBoxWidth = 8, kRankProgressBoxHeight = 12 };

// The attack slot of weapon `weapon` against a target of weapon `target` (the slot of the
// target's altitude class); null when either is null or the class is outside 0-2.
const WeaponArm* GetArmAgainst(const WeaponRecord* weapon, const WeaponRecord* target);

// Attack value of A against D with support U (percent) and spread s (0 counts as 1). Always
// makes two RandomPercent draws. Returns at most 999; 0 for a free or invalid party.
int CalcAttackValue(int attacker, int defender, int support, int spread);
// Defence value of party P against enemy weapon E, 1-999; the terrain share goes to
// `terrainShare` (may be null). `terrainFlag` 0 leaves the terrain out.
int CalcDefenceValue(int terrainFlag, const WeaponRecord* enemyWeapon, int party, u16* terrainShare);
// Defence percentage of P's hex for P's movement type; doubled against a ground attacker
// (movement type 1-3) when P moves on the ground; 0 for aircraft, flag 0 or P off the map.
int CalcTerrainDefence(int party, int enemyMoveType, int flag);
// Actual hits of attack a against defence d on target T: one raw draw; the spread attack goes
// to `spreadAttack` (may be null). At most T's strength.
int CalcHits(int attack, int defence, int target, u16* spreadAttack);
// Support bonus of A's nation n around D's hex: 5 per altitude class among the supporters that
// differs from A's, 2 per supporter, at most 25.
int CalcSupportBonus(int attacker, int nation, int defender);
// 1 when A has morale and ammunition and D lies within A's range against D's class.
int IsInRange(int attacker, int defender);
// 1 when P has morale, ammunition and a direct-fire attack above 0 against E's class.
int CanCounterAttack(int party, int enemy);
// Attack kind of A's slot against D's class; of A's ground slot. 0 for an invalid party.
int GetAttackKind(int attacker, int defender);
int GetGroundAttackKind(int attacker);
// The spread: 40, or 80 when RandomPercent mod 6 is 0 (one draw).
int PickSpread();

// The engagement of attacker A against defender D. Returns 1, or 0 when A or D is 255 (results
// untouched), when either slot is free (results cleared) or when the range test fails.
//   noSupport      1: no support bonus and no counter-attack (area fire on the neighbours);
//   fixedDistance  1: no range test, distance counts as 2 (no counter), kind from the ground slot.
// Draws, in this order: PickSpread (distance 1 only), 2 for A's spread attack, 2 for its
// expected attack, 1 raw for its hits; when D counters, 2 + 2 + 1 more in the same pattern.
int CalcBattleValues(int noSupport, int attacker, int defender, EngagementResult* ra,
                     EngagementResult* rd, int fixedDistance);

// CalcBattleValues with the module flags set for this one call and cleared afterwards:
//   noRangeTest  skip the range test (the ambush, the computer player's search);
//   uncapped     expected hits of A not capped by D's strength (the computer player's scores).
int CalcBattleValuesWithFlags(int noRangeTest, int uncapped, int noSupport, int attacker, int defender,
                              EngagementResult* ra, EngagementResult* rd, int fixedDistance);

// The module flags as they stand (0 outside CalcBattleValuesWithFlags).
int GetNoRangeTestFlag();
int GetUncappedHitsFlag();
