// battle.cpp -- battle execution: seeding, stray shots, the battle record, presentation, area
// fire, statistics, losses and what a destroyed party leaves behind.
#include "game/battle.h"

#include <cstring>
#include <ctime>

#include "game/battle_links.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "game/order_links.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/seeded_random.h"
#include "support/machine_state.h"

namespace {

enum { kStrayMessageColour = 255 };

const char kStrayShotMessage[] = "弾道がずれました！";

u32 DefaultSeedSource() { return (u32)time(nullptr); }

u32 (*g_seedSource)() = DefaultSeedSource;
int g_receivedSeedInUse = 0;
s32 g_receivedSeed = 0;
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kReceivedSeedInUsePerMachine = RegisterMachineState(&g_receivedSeedInUse, sizeof g_receivedSeedInUse);
const int kReceivedSeedPerMachine = RegisterMachineState(&g_receivedSeed, sizeof g_receivedSeed);

// A used party (a weapon of the catalogue), or null.
PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && GetWeapon(party->weapon) ? party : nullptr;
}

// A party that still stands: used and with strength left.
PartyRecord* LivingParty(int index) {
  PartyRecord* party = UsedParty(index);
  return party && party->strength > 0 ? party : nullptr;
}

int AltitudeOf(int index) {
  const PartyRecord* party = UsedParty(index);
  return party ? GetWeapon(party->weapon)->altitude : -1;
}

int RankOf(int index) {
  const PartyRecord* party = GetParty(index);
  return party ? GetRankByExperience(party->experience, nullptr) : 0;
}

int TerrainAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y)->terrain : 0; }

int Distance(const PartyRecord* a, int x, int y) { return GetHexDistance(a->x, a->y, x, y); }

// Stops the movement sound of the order's party.
void StopOrderMoveSound() {
  const PartyRecord* party = UsedParty(GetPartyOrderState()->party);
  PlayMoveSound(0, party ? (int)party->weapon : (int)kNoIndex);
}

// Fills the battle record from both results (survival bytes are set after the presentation).
BattleRecord* FillBattleRecord(int attacker, int defender, int forecast, const EngagementResult* ra,
                               const EngagementResult* rd, int targetX, int targetY, int strayed) {
  const PartyRecord* a = GetParty(attacker);
  BattleRecord* record = GetBattleRecord();
  memset(record, 0, sizeof *record);
  record->attacker = (u8)attacker;
  record->attackerTerrain = (u8)TerrainAt(a->x, a->y);
  record->defender = (u8)defender;
  record->targetTerrain = (u8)TerrainAt(targetX, targetY);
  record->distance = (u8)Distance(a, targetX, targetY);
  record->strayed = (u8)strayed;
  record->attackerFires = forecast;
  record->attack = *ra;
  record->attack.position = MakePositionWord(a->x, a->y);
  record->defence = *rd;
  record->defence.position = MakePositionWord(targetX, targetY);
  return record;
}

// The presentation of a computed battle: blinking hexes, then the animation or the short panel
// when this machine shows the battle at all.
void PresentBattle(BattleRecord* record, int attacker, int defender, int targetX, int targetY) {
  const PartyRecord* a = GetParty(attacker);
  if (!links::GetEnvironmentSwitch(kEnvRealFightSw)) {
    ShowHexCursor(a->x, a->y, 0);
    ShowHexCursor(targetX, targetY, 0);
  } else if (links::GetEnvironmentSwitch(kEnvOtherCountriesRealFightSw) ||
             IsNationLocalHuman(GetPartyNation(attacker)) ||
             (defender != kNoIndex && IsNationLocalHuman(GetPartyNation(defender)))) {
    ShowHexCursor(a->x, a->y, 0);
    ShowHexCursor(targetX, targetY, 0);
    if (links::GetEnvironmentSwitch(kEnvRealFightStatus) == 0)
      ShowRealFight(record);
    else
      ShowBattleResultDialog(record);
  }
  RedrawMapView();
}

// Survival is decided before any loss: a side survives when its strength differs from the hits
// the other side deals.
void SetSurvivalBytes(BattleRecord* record, int attacker, int defender, const EngagementResult* ra,
                      const EngagementResult* rd) {
  const PartyRecord* a = GetParty(attacker);
  const PartyRecord* d = defender == kNoIndex ? nullptr : GetParty(defender);
  record->attack.survives = a->strength != rd->hits ? 1 : 0;
  record->defence.survives = d && d->strength != ra->hits ? 1 : 0;
}

// Removes and deletes a party whose strength ran out, and books it lost.
void DestroyParty(int index) {
  PartyRecord* party = GetParty(index);
  int nation = GetPartyNation(index);
  RemovePartyFromHex(party->x, party->y, index);
  DeletePartyWithCargo(index, 0);
  battle_links::AddPartiesLost(nation, 1);
}

// Area fire: the attacker's blast also hits the parties of its own altitude class on the six
// neighbours of the target hex that lie within its range -- never the attacker itself, which may
// stand next to the target. Returns the hits dealt there.
int SpreadAreaFire(int attacker, int targetX, int targetY) {
  HexInfo around[6];
  GetHexNeighbours(targetX, targetY, around);
  int altitude = AltitudeOf(attacker);
  int total = 0;
  for (const HexInfo& n : around) {
    int victim = n.party;
    if (victim == kNoIndex || victim == attacker || !LivingParty(victim) || AltitudeOf(victim) != altitude) continue;
    if (!LivingParty(attacker)) break;
    EngagementResult ra, rn;
    if (!CalcBattleValues(1, attacker, victim, &ra, &rn, 0)) continue;
    total += ra.hits;
    PartyRecord* v = GetParty(victim);
    int rankA = RankOf(attacker), rankV = RankOf(victim);
    ApplyBattleLosses(attacker, rankA, rankV, &ra, &rn, v->strength != ra.hits, kLossAreaAttacker, 0, victim);
    // The victim's own nation books what it lost.
    battle_links::AddStrengthLost(GetPartyNation(victim), ra.hits, v->weapon);
    ApplyBattleLosses(victim, rankV, rankA, &rn, &ra, 0, kLossAreaVictim, 0, attacker);
    if (v->strength == 0) DestroyParty(victim);
  }
  return total;
}

// Releases the four label slots of a deleted party (their rows as copied before the wipe).
void ReleasePartyLabels(int nation, const u8 slots[4], int lastX, int lastY) {
  for (int viewer = 0; viewer < 4; ++viewer) {
    int row = slots[viewer];
    if (row >= kLabelCount) continue;
    if (row % kLabelsPerNation < 4) {
      battle_links::ClearUnitLabel(row);
    } else if (viewer == nation - 1) {
      LabelRecord* label = GetLabelTable() + row;
      if (!label->breached) {
        label->x = (u8)lastX;
        label->y = (u8)lastY;
        label->breached = 1;
        ShowLabelBreachNotice(row);
        battle_links::CheckNationRuin(nation);
      }
    }
    RefreshSlotWindow(kSlotLabelTable);
  }
}

// Empties a used record and releases its labels; returns the cargo list it had (for the caller).
void WipeAndRelease(int index, u8 cargoOut[kCargoSlots]) {
  PartyRecord* party = GetParty(index);
  int nation = GetPartyNation(index);
  int lastX = party->x, lastY = party->y;
  u8 labels[4];
  memcpy(labels, party->labelSlots, sizeof labels);
  if (cargoOut) memcpy(cargoOut, party->cargo, kCargoSlots);
  WipePartyRecord(index);
  ReleasePartyLabels(nation, labels, lastX, lastY);
}

}  // namespace

BattleRecord* GetBattleRecord() { return reinterpret_cast<BattleRecord*>(GetWorkBuffer() + kWorkBattleRecord); }

// ---------------------------------------------------------------- seeds

void UseReceivedBattleSeed(s32 battleSeed, u16 surrender) {
  g_receivedSeed = battleSeed;
  g_receivedSeedInUse = 1;
  PartyOrderState* order = GetPartyOrderState();
  order->battleSeed = battleSeed;
  order->surrender = surrender;
}

void ForgetReceivedBattleSeed() { g_receivedSeedInUse = 0; }

int IsReceivedBattleSeedInUse() { return g_receivedSeedInUse; }

void SetBattleSeedSource(u32 (*source)()) { g_seedSource = source ? source : DefaultSeedSource; }

void SeedBattleRandom() {
  if (IsLocalGame()) return;
  PartyOrderState* order = GetPartyOrderState();
  if (g_receivedSeedInUse) {
    order->battleSeed = g_receivedSeed;
    SetRandomSeed((u32)g_receivedSeed);
    return;
  }
  u32 seed = g_seedSource();
  order->battleSeed = (s32)seed;
  SetRandomSeed(seed);
}

// ---------------------------------------------------------------- battles

int BattleAtOrder() {
  int result = RunOrderBattle();
  PartyOrderState* order = GetPartyOrderState();
  if (result != kBattleCancelled) {
    order->destX = order->pointedX;
    order->destY = order->pointedY;
    CompleteOrderMoveQuietly();
    RelayUnitOrder();
    PutBomberPattern(GetBattleRecord(), result);
    ResetPartyOrder(1);
    ClearAttackMarks();
    RedrawMapView();
    return 1;
  }
  order->mode = kModeBattle;
  const PartyRecord* party = UsedParty(order->party);
  if (party) PlayMoveSound(1, party->weapon);
  return 0;
}

int RunOrderBattle() {
  const PartyOrderState* order = GetPartyOrderState();
  int attacker = order->party, defender = order->targetParty;
  PartyRecord* a = UsedParty(attacker);
  PartyRecord* d = UsedParty(defender);
  if (!a || !d || attacker == defender) return kBattleCancelled;
  u8 ax = a->x, ay = a->y, dx = d->x, dy = d->y;
  a->x = order->pointedX;
  a->y = order->pointedY;
  d->x = order->targetX;
  d->y = order->targetY;
  int result = kBattleCancelled;
  if (GetPartyNation(attacker) != GetPartyNation(defender)) result = RunBattle(attacker, defender, 1);
  // A record the battle emptied keeps its empty position.
  if (a->weapon != kNoIndex) {
    a->x = ax;
    a->y = ay;
  }
  if (d->weapon != kNoIndex) {
    d->x = dx;
    d->y = dy;
  }
  return result;
}

int RunBattle(int attacker, int defender, int forecast) {
  SeedBattleRandom();
  EngagementResult ra, rd;
  // A battle that cannot be computed (out of range, a free slot) is not fought: nothing changes.
  if (!CalcBattleValues(0, attacker, defender, &ra, &rd, 0)) return kBattleCancelled;
  PartyRecord* a = GetParty(attacker);
  if (forecast && IsNationLocalHuman(GetPartyNation(attacker)) &&
      !ShowTempBattleDialog(attacker, defender, &ra, &rd))
    return kBattleCancelled;

  StopOrderMoveSound();
  links::UnloadOrderParty();

  // Stray shot: only beyond distance 1; the target hex moves to a neighbour.
  const PartyRecord* d = GetParty(defender);
  int targetX = d->x, targetY = d->y;
  int target = defender;
  int strayed = 0;
  if (Distance(a, targetX, targetY) > 1 && ShotDeviates()) {
    strayed = 1;
    SetViewMessage(kStrayShotMessage, kStrayMessageColour);
    int firstClass = AltitudeOf(defender);
    u8 x = (u8)targetX, y = (u8)targetY;
    PickDeviationHex(&x, &y);
    targetX = x;
    targetY = y;
    target = GetHexCell(targetX, targetY)->party;
    if (target == attacker || !LivingParty(target)) target = kNoIndex;
    if (target != kNoIndex) CalcBattleValues(0, attacker, target, &ra, &rd, 1);
    ShowHexMarker(targetX, targetY);
    PlayExplosionSound0();
    if (target != kNoIndex) {
      int newClass = AltitudeOf(target);
      if (firstClass == 0) {
        if (newClass != 0) ra.hits = 0;
      } else if (firstClass == 1) {
        if (newClass == 0) target = kNoIndex;
        else if (newClass == 2) ra.hits = 0;
      } else if (firstClass == 2) {
        if (newClass == 0) target = kNoIndex;
        else if (newClass == 1) ra.hits = 0;
      }
    }
    // A shot that hits no party deals no hits and meets no fire (the values computed last are
    // kept for the presentation).
    if (target == kNoIndex) {
      ra.hits = 0;
      rd.hits = 0;
    }
  }

  BattleRecord* record = FillBattleRecord(attacker, target, forecast, &ra, &rd, targetX, targetY, strayed);
  PresentBattle(record, attacker, target, targetX, targetY);
  SetSurvivalBytes(record, attacker, target, &ra, &rd);

  int result = kBattleFought;
  int hitTotal = ra.hits;
  if (ra.attackKind != 0) {
    result = kBattleAreaFire;
    hitTotal += SpreadAreaFire(attacker, targetX, targetY);
  }

  // Statistics: each nation books what it dealt and what it lost itself.
  int nationA = GetPartyNation(attacker);
  battle_links::AddStrengthInflicted(nationA, hitTotal);
  battle_links::AddStrengthLost(nationA, rd.hits, a->weapon);
  if (target != kNoIndex) {
    const PartyRecord* t = GetParty(target);
    battle_links::AddStrengthInflicted(GetPartyNation(target), rd.hits);
    battle_links::AddStrengthLost(GetPartyNation(target), ra.hits, t->weapon);
  }

  // Losses, ranks as they stand after the area fire.
  int rankA = RankOf(attacker);
  int rankD = target != kNoIndex ? RankOf(target) : 0;
  int attackerSurvives = record->attack.survives, defenderSurvives = record->defence.survives;
  if (LivingParty(attacker)) {
    ApplyBattleLosses(attacker, rankA, rankD, &ra, &rd, defenderSurvives, kLossBattle, ra.fires, target);
    if (a->strength == 0)
      DestroyParty(attacker);
    else
      a->flags |= kPartyNoMoraleGain;
  }
  if (target != kNoIndex && LivingParty(target)) {
    PartyRecord* t = GetParty(target);
    ApplyBattleLosses(target, rankD, rankA, &rd, &ra, attackerSurvives, kLossBattle, rd.fires, attacker);
    if (t->strength == 0) {
      int x = t->x, y = t->y;
      DestroyParty(target);
      SelectHex(x, y, 0);
    }
  }
  SetViewMessage(" ", 0);
  return result;
}

void ResolveAmbush(int mover, int ambusher, int) {
  SeedBattleRandom();
  EngagementResult rm, re;
  if (!CalcBattleValuesWithFlags(1, 0, 0, mover, ambusher, &rm, &re, 0)) return;
  // The mover is caught: it deals nothing; only the ambusher's counter-attack hurts.
  rm.expectedAttack = 0;
  rm.hits = 0;
  StopOrderMoveSound();
  const PartyRecord* e = GetParty(ambusher);
  BattleRecord* record = FillBattleRecord(mover, ambusher, 0, &rm, &re, e->x, e->y, 0);
  links::UnloadOrderParty();
  PresentBattle(record, mover, ambusher, e->x, e->y);
  SetSurvivalBytes(record, mover, ambusher, &rm, &re);

  int rankM = RankOf(mover), rankE = RankOf(ambusher);
  PartyRecord* m = GetParty(mover);
  int moverSurvives = 1;
  if (LivingParty(mover)) {
    ApplyBattleLosses(mover, rankM, rankE, &rm, &re, 1, kLossBattle, 0, ambusher);
    if (m->strength == 0) {
      moverSurvives = 0;
      DestroyParty(mover);
    } else {
      m->flags |= kPartyNoMoraleGain;
    }
  }
  if (LivingParty(ambusher))
    ApplyBattleLosses(ambusher, rankE, rankM, &re, &rm, moverSurvives, kLossBattle, re.fires, mover);
}

void ApplyBattleLosses(int partyIndex, int ownRank, int enemyRank, const EngagementResult* own,
                       const EngagementResult* enemy, int opponentSurvives, int kind, int fired, int opponent) {
  PartyRecord* party = LivingParty(partyIndex);
  if (!party) return;  // already destroyed in this battle: never processed twice
  int before = party->strength;
  int lost = enemy->hits < before ? enemy->hits : before;
  party->strength = (u8)(before - lost);
  if (party->strength == 0) return;  // the caller removes it

  int gain = 0;
  if (opponent != kNoIndex) {
    int step = (enemyRank > ownRank ? enemyRank - ownRank : 0) + 1;
    switch (kind) {
      case kLossBattle: gain = own->hits * step + (opponentSurvives ? 5 : 10); break;
      case kLossAreaAttacker: gain = own->hits * step + (opponentSurvives ? 0 : 5); break;
      case kLossAreaVictim: gain = 1; break;
      default: break;
    }
  }
  int experience = party->experience + gain;
  party->experience = (u8)(experience < kMaxExperience ? experience : kMaxExperience);

  if (kind != kLossAreaAttacker) {
    int morale = party->morale - (enemy->hits + 6);
    party->morale = (u8)(morale > 0 ? morale : 0);
  }
  if (fired && party->ammunition > 0) --party->ammunition;

  // A damaged carrier loses cargo strength in proportion to its own loss.
  if (!(party->flags & kPartyCarrying)) return;
  const WeaponRecord* weapon = GetWeapon(party->weapon);
  int capacity = weapon->cargoCapacity < kCargoSlots ? (int)weapon->cargoCapacity : (int)kCargoSlots;
  for (int i = 0; i < capacity; ++i) {
    PartyRecord* cargo = UsedParty(party->cargo[i]);
    if (!cargo) continue;
    int m = cargo->strength * enemy->hits / before;
    if (m < cargo->strength) {
      cargo->strength = (u8)(cargo->strength - m);
      continue;
    }
    DeletePartyWithCargo(party->cargo[i], 1);
    party->cargo[i] = kNoIndex;
    if (party->cargoCount > 0) --party->cargoCount;
    if (party->cargoCount == 0) {
      party->flags &= ~kPartyCarrying;
      break;
    }
  }
}

// ---------------------------------------------------------------- stray shots

int ShotDeviates() { return NextFixedRandom() % 6 == 0 ? 1 : 0; }

void PickDeviationHex(u8* x, u8* y) {
  int direction = NextFixedRandom() % 6;
  int nx = *x, ny = *y;
  if (StepHex(&nx, &ny, direction, 1)) {
    *x = (u8)nx;
    *y = (u8)ny;
    return;
  }
  for (int d = 0; d < 6; ++d) {
    nx = *x;
    ny = *y;
    if (StepHex(&nx, &ny, d, 1)) {
      *x = (u8)nx;
      *y = (u8)ny;
      return;
    }
  }
}

// ---------------------------------------------------------------- attack targets

namespace {

// The reach tests of CanTargetFromPointedHex, without marking.
int ReachesFromPointedHex(int attacker, int target) {
  const PartyRecord* a = UsedParty(attacker);
  const PartyRecord* q = UsedParty(target);
  if (!a || !q) return 0;
  if (AreNationsAllied(GetPartyNation(attacker), GetPartyNation(target)) || a->morale == 0) return 0;
  const WeaponArm* arm = GetArmAgainst(GetWeapon(a->weapon), GetWeapon(q->weapon));
  if (!arm || arm->attack == 0 || a->ammunition == 0) return 0;
  const PartyOrderState* order = GetPartyOrderState();
  int d = GetHexDistance(order->pointedX, order->pointedY, q->x, q->y);
  if (d > arm->range) return 0;
  if (arm->range > 1 && order->state == kOrderMoved) return 0;  // ranged weapons fire only before moving
  if (d == 1 && arm->type == 1) return 0;                       // indirect fire only
  return 1;
}

// The party on hex cell i when it is one the battle command marks for `attacker`, else 255.
int TargetInCell(int attacker, int i) {
  const HexCell* cell = GetHexTable() + i;
  if (!UsedParty(cell->party) || GetPartyNation(cell->party) == GetPartyNation(attacker)) return kNoIndex;
  if (!(cell->sightMask & GetAllianceMask(GetGameHeader()->nationInCharge))) return kNoIndex;
  return ReachesFromPointedHex(attacker, cell->party) ? cell->party : (int)kNoIndex;
}

}  // namespace

int MarkAttackTargets(int partyIndex) {
  if (!UsedParty(partyIndex)) return 0;
  int any = 0;
  for (int i = 0; i < kHexCount; ++i) {
    if (TargetInCell(partyIndex, i) == kNoIndex) continue;
    CanTargetFromPointedHex(partyIndex, GetHexTable()[i].party);  // marks it
    any = 1;
  }
  return any;
}

int IsAttackTargetAt(int attacker, int x, int y) {
  if (!UsedParty(attacker) || !IsOnMap(x, y)) return 0;
  // A mark goes only on a hex the map view shows as seen (kMarkSeen), and on the machine of the
  // person who plays the attacker's nation that is the nation's own seen-by bit: a target that
  // only an ally sees is counted by MarkAttackTargets but never marked there, so no click of
  // that person closes on it.
  if (!IsHexSeenByNation((u16)(x | y << 8), GetPartyNation(attacker))) return 0;
  return TargetInCell(attacker, y * kMapSize + x) != kNoIndex;
}

int CanTargetFromPointedHex(int attacker, int target) {
  if (!ReachesFromPointedHex(attacker, target)) return 0;
  const PartyRecord* q = UsedParty(target);
  MarkAttackTarget(q->x, q->y);
  return 1;
}

// ---------------------------------------------------------------- destroyed parties

void RemovePartyFromHex(int x, int y, int partyIndex) {
  if (!IsOnMap(x, y)) return;
  HexCell* cell = GetHexCell(x, y);
  SiteRecord* site = GetSite(cell->site);
  if (site && site->kind != kSiteFree) {
    for (int i = 0; i < kSiteStoreSlots; ++i) {
      if (site->stored[i] != partyIndex) continue;
      memmove(site->stored + i, site->stored + i + 1, kSiteStoreSlots - 1 - i);
      site->stored[kSiteStoreSlots - 1] = kNoIndex;
      break;
    }
  }
  if (cell->party == partyIndex) cell->party = kNoIndex;
}

void DeletePartyWithCargo(int partyIndex, int keepCargo) {
  if (!UsedParty(partyIndex)) return;  // nothing left to delete (never booked twice)
  u8 cargo[kCargoSlots];
  WipeAndRelease(partyIndex, cargo);
  if (keepCargo) return;
  for (u8 c : cargo) {
    if (!UsedParty(c) || c == partyIndex) continue;
    DeleteCargoParty(c);
    battle_links::AddPartiesLost(GetPartyNation(c), 1);
  }
}

void DeleteCargoParty(int partyIndex) {
  if (!UsedParty(partyIndex)) return;
  WipeAndRelease(partyIndex, nullptr);
}
