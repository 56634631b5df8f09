// battle.h -- battle execution: seeding, the engagement, the forecast, stray shots, the battle
// record, the presentation, area fire, statistics, losses and destroyed parties.
//
// Design notes:
//  1. A battle happens when an order in battle mode reaches its target (BattleAtOrder) and when
//     a walking party meets a hidden enemy (ResolveAmbush: the mover is the computing attacker
//     and deals nothing; only the ambusher's counter-attack hurts).
//  2. Network games: every machine must make the same random draws in the same order. The
//     machine that acts seeds the shared generator with the seed source (the time) and stores
//     the seed in PartyOrderState.battleSeed, which the order relay carries; a machine that
//     replays an order received from another machine hands the received seed in with
//     UseReceivedBattleSeed before it carries the order out -- for every order type, because a
//     move, transform, stow or load can be ambushed on the way. Nothing here draws a number
//     that another machine does not draw: the forecast and the display draw nothing, and the
//     stray-shot test reads the fixed sequence (graphics/fixed_random.h) that every machine
//     rewinds when a network game begins. A local game draws from the local generator.
//  3. Losses are applied after the presentation. A party is processed at most once as a loser
//     of the battle: strength never wraps below zero, a party already destroyed in this battle
//     (its slot free) is neither processed again nor booked lost twice, and area fire never
//     hits the attacker's own hex.
//  4. Calls into rules built elsewhere (statistics, the nation's ruin, label clearing) go
//     through game/battle_links.h; calls into the display, dialogs and sounds through the hook
//     headers, whose headless defaults fight every battle without showing anything.
#pragma once

#include <cstddef>

#include "game/combat_values.h"
#include "game/game_records.h"

#pragma pack(push, 1)

// BattleRecord, 46 bytes in the work buffer from byte 100: what the presentation shows of the
// last battle (battle animation, short result panel, map effects).
struct BattleRecord {
  u8 attacker;               // 0 attacker party index
  u8 attackerTerrain;        // 1 terrain code of the attacker's hex
  u8 defender;               // 2 defender party index; 255 when the shot hit no party
  u8 targetTerrain;          // 3 terrain code of the target hex
  u8 distance;               // 4 hex distance from the attacker to the target hex
  u8 strayed;                // 5 1 when the shot strayed
  s32 attackerFires;         // 6 1 in an order battle, 0 in an ambush (the attacker deals nothing)
  EngagementResult attack;   // 10 attacker result; +12 (byte 22) its position, +14 (24) survives
  EngagementResult defence;  // 28 defender result; +12 (byte 40) the target hex, +14 (42) survives
};

#pragma pack(pop)

static_assert(sizeof(BattleRecord) == 46, "BattleRecord");
static_assert(offsetof(BattleRecord, attackerFires) == 6 && offsetof(BattleRecord, attack) == 10 &&
                  offsetof(BattleRecord, defence) == 28,
              "BattleRecord offsets");
static_assert(offsetof(BattleRecord, attack) + offsetof(EngagementResult, position) == 22 &&
                  offsetof(BattleRecord, attack) + offsetof(EngagementResult, survives) == 24 &&
                  offsetof(BattleRecord, attack) + offsetof(EngagementResult, attackKind) == 26 &&
                  offsetof(BattleRecord, defence) + offsetof(EngagementResult, position) == 40 &&
                  offsetof(BattleRecord, defence) + offsetof(EngagementResult, survives) == 42,
              "BattleRecord inner offsets");

// RunBattle results.
enum {
  kBattleCancelled = 0,  // called off at the forecast (or nothing could be computed)
  kBattleFought = 1,
  kBattleAreaFire = 2,   // fought by an attacker whose attack kind is area fire
};

// ApplyBattleLosses kinds.
enum {
  kLossBattle = 0,      // the main exchange
  kLossAreaAttacker = 1,  // the attacker's share of area fire on a neighbour
  kLossAreaVictim = 2,    // a neighbour hit by area fire
};

// EnvironmentSettings switches read here.
enum {
  kEnvRealFightSw = 0,
  kEnvRealFightStatus = 1,
  kEnvOtherCountriesRealFightSw = 2,
};

// Window slot of the label table (refreshed after a label is released).
enum { kSlotLabelTable = 11 };

// The battle record in the work buffer (byte 100).
BattleRecord* GetBattleRecord();

// ---- Seeds ----
// Hands in the battle seed and the surrender answer received with an order of another machine,
// before that order is carried out (every order type). The next battles seed the shared
// generator with it instead of a new seed, and PartyOrderState takes both values.
void UseReceivedBattleSeed(s32 battleSeed, u16 surrender);
// Ends the use of a received seed (after the replayed order): battles fought here seed anew.
void ForgetReceivedBattleSeed();
// 1 while a received seed is in use.
int IsReceivedBattleSeedInUse();
// The source of new seeds on the acting machine: seconds of the clock by default. Null
// restores the default. Tests install a fixed source.
void SetBattleSeedSource(u32 (*source)());
// Network game: seeds the shared generator for a battle (a new seed stored in the order state,
// or the received one). Local game: nothing.
void SeedBattleRandom();

// ---- Battles ----
// The battle of the order party against the order's target. 1 when a battle took place (the
// order is completed, relayed and reset); 0 leaves the order in battle mode.
int BattleAtOrder();
// Puts the order party at the pointed hex and the target at the target hex for the battle and
// restores both positions afterwards (not in a record the battle emptied). 0 when both belong
// to one nation, else RunBattle with the forecast flag 1.
int RunOrderBattle();
// The battle of attacker A against defender D: kBattleCancelled, kBattleFought or
// kBattleAreaFire. `forecast` 1 offers the forecast to the person playing A here.
int RunBattle(int attacker, int defender, int forecast);
// The ambush: mover M (the computing attacker, dealing nothing) meets ambusher E; only E's
// counter-attack hurts. No range test, no stray shot, no statistics of inflicted strength.
void ResolveAmbush(int mover, int ambusher, int unused);

// Applies the enemy's hits to party P and the rest of one side's outcome: strength (never
// below 0), experience (at most 250), morale and ammunition (never below 0), proportional cargo
// losses. A party whose slot is free or whose strength is already 0 is left alone.
void ApplyBattleLosses(int party, int ownRank, int enemyRank, const EngagementResult* own,
                       const EngagementResult* enemy, int opponentSurvives, int kind, int fired, int opponent);

// ---- Stray shots ----
// 1 when the next value of the fixed sequence is a multiple of 6 (one read).
int ShotDeviates();
// Moves the target hex to a neighbour: direction = next fixed value mod 6 in order A; when that
// neighbour is off the map, the first neighbour on the map in order A (one read).
void PickDeviationHex(u8* x, u8* y);

// ---- Attack targets ----
// Marks (HexMark bit 0x20 on seen hexes) and counts the targets the party may attack from the
// order's pointed hex: parties of other nations on hexes the current nation's side sees.
// Returns 1 when any qualifies. The battle command sets AttackMarksShown before it marks.
int MarkAttackTargets(int party);
// 1 when attacker A may attack party Q from the order's pointed hex (see MarkAttackTargets).
int CanTargetFromPointedHex(int attacker, int target);
// 1 when the party standing on hex (x, y) is one MarkAttackTargets marks for the attacker now
// on the machine of the person who plays the attacker's nation (a target in reach from the
// pointed hex, on a hex the current nation's side sees and the attacker's nation sees itself,
// as that person's map shows it seen); marks nothing. 0 off the map, on an empty hex and for an
// unused attacker.
int IsAttackTargetAt(int attacker, int x, int y);

// ---- Destroyed parties ----
// Takes the party out of the site storage on (x, y) (the list is compacted) and out of the
// cell when the cell holds it.
void RemovePartyFromHex(int x, int y, int party);
// Empties the record; its cargo is deleted too (each counted as one more party lost) unless
// keepCargo; releases its labels (a victory label it carried is breached where it died and the
// nation's ruin is checked).
void DeletePartyWithCargo(int party, int keepCargo);
// The same for a carried party, which has no cargo of its own.
void DeleteCargoParty(int party);
