// transport.h -- where a party is kept rather than where it stands: stowing in a site, boarding
// and leaving carriers, cargo moving with its carrier, merging two weakened parties of one
// weapon and transforming a party into its other form (which is how infantry occupies sites).
//
// Design notes.
// 1. Links kept both ways: a party aboard (flag 0x08) names its carrier (byte 34) and appears
//    once in the carrier's cargo list (bytes 28-33); the carrier has flag 0x04 while its cargo
//    count (byte 26) is above 0, and the count equals the used entries of its list. A stowed
//    party (flag 0x10, also 0x20 in a replenishing site) appears once in the storage list of the
//    site at its position. Lists are compacted, keeping their order, when a party leaves.
// 2. Capacities read from files and the catalogue are held to the arrays: a site stores at most
//    16 parties, a carrier carries at most 6, whatever its record says.
// 3. The tests take the order in progress (PartyOrderState) and the saved cell under it
//    (GetOrderHexCopy) as the command window and the computer player ask them.
#pragma once

#include "game/game_records.h"

// The storage places a site offers (its capacity, at most 16) and the cargo places of a weapon
// (its capacity, at most 6; 0 for null).
int GetSiteStoreCapacity(const SiteRecord* site);
int GetCargoCapacity(const WeaponRecord* weapon);

// Whether party P may be stowed in the site on the order's hex: a site of its nation or an ally
// with storage, a free place or P already inside, and a site kind that takes P's altitude class
// (capital, city and army base ground, air base aircraft, naval base ships).
int CanStowAtOrderHex(int party);
// The order party goes into the first free storage place of the site at the pointed hex (flag
// 0x10, with 0x20 when the site replenishes). Returns 1.
int StowPartyInSite();
// Whether party P may board carrier C (place rules by C's class, C's capacity, P's board flags).
int CanBoardParty(int party, int carrier);
// Whether there is a carrier to board on the order's hex (never for infantry).
int CanBoardAtOrderHex(int party);

enum { kBoardingCandidateMax = 1 + kSiteStoreSlots };  // the cell's unit and a site's stored units
// The units the boarding choice lists for unit `moving` on map cell `cell` (the order hex's
// copy), in list order: the cell's unit unless it is none or the moving unit, then the units
// stored in the cell's site in storage order, unused slots left out. Writes at most
// kBoardingCandidateMax and returns their count (0 for a null cell).
int ListBoardingCandidates(const HexCell* cell, int moving, u8 out[kBoardingCandidateMax]);
// 1 when the boarding choice at the order's hex (GetOrderHexCopy) lists the carrier for the
// party and lets it be chosen (CanBoardParty).
int IsBoardingChoice(int party, int carrier);
// The order party goes aboard carrier C. 1; 0 for 255, a free slot or no free cargo place.
int BoardParty(int carrier);
// Whether BoardParty will find party P a cargo place in carrier C: a free one, or P's own when P
// rides C already (leaving C frees it first). 0 for unused parties.
int HasCargoPlaceFor(int party, int carrier);
// The order party leaves its storage (0 returned) or its carrier (1 returned); 0 otherwise.
int UnloadOrderParty();
// The cargo of carrier C takes the order's destination as its position.
void MoveCargoWithCarrier(int party);
// Whether party P may transform where the order stands (its other form can enter the terrain).
int CanTransformParty(int party);
// The order party becomes its other form (flag 0x80 toggles); an occupying form takes the site.
void TransformParty();

// Merge partners of P around the pointed hex (order A): parties of P's nation and weapon, the
// weapon mergeable, strength below 10; marked as targets while the attack marks are shown. The
// list of 6 is filled with 255 first. 1 when any.
int FindMergePartners(int party, u8* list);
// 1 when T is a merge partner of P standing next to (x, y).
int IsMergePartner(int party, int target, int x, int y);
// The merge order at the order's target: on success the order completes (1); else the marks
// are cleared, the mode returns to 0, the command window comes back (0).
int MergeAtOrder();
// Places both parties for the merge and merges them when they belong to one nation; 1 merged.
int TryMergeAtOrder();
// Source S gives min(S, 10 - T) strength to target T; T's fuel, experience, morale and
// ammunition become the strength-weighted averages; both acted; an emptied S is deleted. 1; 0
// when nothing can move (a free slot, T full).
int MergeParties(int source, int target);
