// supply.h -- phase 1 (supply: morale, fuel and ammunition), phase 2 (replenishment of stowed
// parties), the fuel of moves and of idle aircraft, and the crash of an aircraft without fuel.
//
// All passes run for the current nation only and draw no random numbers, so every machine of a
// network game that runs them on the same tables gets the same result. The idle aircraft burn
// their fuel once at the end of every action phase on every machine: the machine that ends the
// phase burns it while advancing (the local game, the host, a guest ending its own phase), and a
// guest that learns of the change from phase 4 to 5 from the host burns it before it takes the
// new phase.
#pragma once

#include "game/game_records.h"

// Phase 1 for the current nation, party slot by slot: morale += rank minimum / 10 + 8 (at most
// 30) unless the party fought (flag 0x100, cleared here); a party aboard a carrier (class 13 or
// 14) or stowed is refilled; else a party resupplied by supply vehicles is refilled by the first
// supply vehicle of its nation among its neighbours, which spends one ammunition per party it
// changed.
void RunSupplyPass();
// Phase 2 for the current nation: Replensh for every party stowed in a replenishing site (flag
// 0x20) whose weapon is replenishable, that stands on a hex of the nation and has strength below
// 10, in slot order.
void RunReplenishmentPass();
// Fuel and ammunition up to the weapon's capacities; 1 when anything changed.
int RefillParty(int party);
// The fuel a move of `hexesMoved` costs: the hexes, but at least half the speed for an aircraft
// that burns fuel when idle.
int CalcMoveFuelUse(const WeaponRecord* weapon, int hexesMoved);
// End of the action phase: every aircraft of the current nation that burns fuel when idle and
// neither acted nor is stowed or aboard loses half its speed in fuel; at 0 it crashes and leaves
// its cell. Then the acted flags of the nation are cleared; the map is redrawn after a crash or
// when a flag was cleared (an acted party looks different).
void ConsumeIdleAircraftFuel();
// An aircraft on the map (neither stowed nor aboard) crashes: the crash notice (not for a
// computer nation), its strength and one party booked lost, the party deleted with its cargo;
// returns 1. Any other party keeps fuel 0 and 0 is returned. The caller clears the cell.
int CrashPartyOutOfFuel(int party);
