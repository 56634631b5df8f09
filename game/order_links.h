// order_links.h -- the calls the order machine and the turn driver make into rule modules that
// live beside them: battles, transport and stowing, supply and fuel, the economy, occupation,
// labels, the settings and the computer player.
//
// Each link is one forwarding function into its module, so the order and driver code names one
// place per service.
#pragma once

#include "game/game_records.h"

struct WorkCell;

namespace links {

// ---- battles ----
// The battle of the order party against the order's target; 1 when a battle took place.
int BattleAtOrder();
// Marks (while attack marks are shown) and counts the hexes the party may attack from the
// order's pointed hex; 1 when any.
int MarkAttackTargets(int party);
// 1 when the party on (x, y) is one MarkAttackTargets marks for the party now (marks nothing).
int IsAttackTargetAt(int party, int x, int y);
// The ambush battle: the mover meets ambusher e (no range test).
void ResolveAmbush(int mover, int ambusher);

// ---- transport, stowing, merging, transformation ----
int CanStowAtOrderHex(int party);
int StowPartyInSite();
int CanBoardParty(int party, int carrier);
int CanBoardAtOrderHex(int party);
int BoardParty(int carrier);
int HasCargoPlaceFor(int party, int carrier);
// 1 when the boarding choice at the order's hex offers the carrier to the party.
int IsBoardingChoice(int party, int carrier);
int UnloadOrderParty();
void MoveCargoWithCarrier(int party);
int CanTransformParty(int party);
void TransformParty();
// Fills list (6 entries) with merge partners around the pointed hex; 1 when any.
int FindMergePartners(int party, u8* list);
// 1 when the target is a merge partner of the party standing next to (x, y).
int IsMergePartner(int party, int target, int x, int y);
int MergeAtOrder();

// ---- supply and fuel ----
int CalcMoveFuelUse(const WeaponRecord* weapon, int hexesMoved);
int CrashPartyOutOfFuel(int party);
void ConsumeIdleAircraftFuel();
void RunSupplyPass();
void RunReplenishmentPass();

// ---- economy, occupation, labels ----
void UpdateMarketRate();
void BookTurnIncome();
void InitSitesForGame();
// 1 when the phase may end.
int RemindVictoryLabel(int offerSurrender);

// ---- settings ----
int GetHalvikSetting();
// The live EnvironmentSettings switch 0-21.
int GetEnvironmentSwitch(int index);

// ---- computer player ----
// 0 when there is nothing to do.
int StartThinkAction(WorkCell* grid, u8* scratch);
void RunThinkProduction(WorkCell* grid, u8* scratch);

}  // namespace links

// EnvironmentSettings switches the driver reads.
enum {
  kEnvChimeSw = 14,
  kEnvChimeCnt = 15,
  kEnvChimeSelect = 16,
};
