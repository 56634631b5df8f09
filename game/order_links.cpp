// order_links.cpp -- the order machine's and the turn driver's links into the neighbouring rule
// modules: each forwards to its module.
#include "game/order_links.h"

#include "game/battle.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "game/occupation.h"
#include "game/settings.h"
#include "game/supply.h"
#include "game/transport.h"
#include "think/think_program.h"

namespace links {

// ---- battles ----
int BattleAtOrder() { return ::BattleAtOrder(); }
// The leading :: reaches the global function of the same name; without it this wrapper would call
// itself without end. The order code uses this call in two ways: UpdateCommandButtons takes the
// result as the battle button's state, while ChooseTargets ignores it and wants only the marks.
int MarkAttackTargets(int party) { return ::MarkAttackTargets(party); }
int IsAttackTargetAt(int party, int x, int y) { return ::IsAttackTargetAt(party, x, y); }
// The third argument is fixed at 0 here, so order code cannot choose another value.
void ResolveAmbush(int mover, int ambusher) { ::ResolveAmbush(mover, ambusher, 0); }

// ---- transport, stowing, merging, transformation ----
int CanStowAtOrderHex(int party) { return ::CanStowAtOrderHex(party); }
int StowPartyInSite() { return ::StowPartyInSite(); }
int CanBoardParty(int party, int carrier) { return ::CanBoardParty(party, carrier); }
int CanBoardAtOrderHex(int party) { return ::CanBoardAtOrderHex(party); }
int BoardParty(int carrier) { return ::BoardParty(carrier); }
// Load tests this before FinishOrderMove, so a refusal comes before the party's position and flags
// have changed.
int HasCargoPlaceFor(int party, int carrier) { return ::HasCargoPlaceFor(party, carrier); }
int IsBoardingChoice(int party, int carrier) { return ::IsBoardingChoice(party, carrier); }
int UnloadOrderParty() { return ::UnloadOrderParty(); }
// FinishOrderMove calls this after writing the party's new position and before UnloadOrderParty.
void MoveCargoWithCarrier(int party) { ::MoveCargoWithCarrier(party); }
int CanTransformParty(int party) { return ::CanTransformParty(party); }
void TransformParty() { ::TransformParty(); }
// The list needs room for six entries; callers pass a u8[6] even when they use only the result.
int FindMergePartners(int party, u8* list) { return ::FindMergePartners(party, list); }
int IsMergePartner(int party, int target, int x, int y) { return ::IsMergePartner(party, target, x, y); }
int MergeAtOrder() { return ::MergeAtOrder(); }

// ---- supply and fuel ----
int CalcMoveFuelUse(const WeaponRecord* weapon, int hexesMoved) { return ::CalcMoveFuelUse(weapon, hexesMoved); }
// A nonzero result makes SpendOrderMoveFuel clear the party's cell, using coordinates it read
// before this call.
int CrashPartyOutOfFuel(int party) { return ::CrashPartyOutOfFuel(party); }
void ConsumeIdleAircraftFuel() { ::ConsumeIdleAircraftFuel(); }
void RunSupplyPass() { ::RunSupplyPass(); }
void RunReplenishmentPass() { ::RunReplenishmentPass(); }

// ---- economy, occupation, labels ----
void UpdateMarketRate() { ::UpdateMarketRate(); }
void BookTurnIncome() { ::BookTurnIncome(); }
void InitSitesForGame() { ::InitSitesForGame(); }
int RemindVictoryLabel(int offerSurrender) { return ::RemindVictoryLabel(offerSurrender); }

// ---- settings ----
int GetHalvikSetting() { return GetSettings()->halvik; }

int GetEnvironmentSwitch(int index) {
  if (index < 0 || index >= kEnvironmentSwitchCount) return 0;
  // The settings are read as a plain byte array, so an index is a byte offset: kEnvChimeSw, 14,
  // reads the byte at offset 14. Reordering or widening a field there shifts what the indexes
  // mean.
  return reinterpret_cast<const u8*>(GetEnvironmentSettings())[index];
}

// ---- computer player ----
int StartThinkAction(WorkCell* grid, u8* scratch) { return ::StartThinkAction(grid, scratch); }
void RunThinkProduction(WorkCell* grid, u8* scratch) { ::RunThinkProduction(grid, scratch); }

}  // namespace links
