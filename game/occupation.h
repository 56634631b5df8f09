// occupation.h -- the capture of sites, the surrender offer, a nation's fall and ruin, the
// preparation of the sites when a game starts and the test whether a nation still stands.
//
// Design notes.
// 1. What keeps a nation from ruin (HoldsRuinGround): a capital it owns, or one of its
//    victory-condition labels used and not breached (placed on a site or hex, or carried by one
//    of its parties). A victory-condition building alone keeps nothing: one without a label (a
//    fifth building, or an enemy capital a captor took) does not hold its owner up. The standing
//    test of the game-setup dialogs (IsNationStanding) counts these too, and also an owned
//    victory-condition building that was not taken (SiteRecord byte 27 set, byte 61 clear).
// 2. A fall happens once per nation: EliminateNation, the accepted surrender and the fall by
//    command do nothing for a nation that has a turn of fall or is falling right now (its own
//    parties' deletion can breach its last victory label and ask for its ruin again).
// 3. The acting nation is the nation of the order in progress. A fall that no other nation's
//    order caused (an idle aircraft's crash at the end of a phase, the nation's own carrier
//    dying in its own order) has no conqueror: the sites become neutral and the conqueror byte
//    stays 0. A surrender or a fall by command sets bit 7 of the conqueror byte, which the
//    results read; nothing clears it afterwards.
// 4. Site counts (NationRecord bytes 24-28, GameHeader bytes 34-38) follow every change of a
//    site's owner or kind one site at a time, so they always equal a recount of the site table.
// 5. The site and its hex cell always change owner together.
#pragma once

#include "game/game_records.h"

// The surrender word of PartyOrderState: the answer of the machine that plays the current nation.
enum { kSurrenderRefused = 0, kSurrenderAccepted = 1 };
// Conqueror byte bit 7: the nation surrendered or fell by command.
enum { kConquerorSurrendered = 0x80 };

// Gives a site the values of kind `kind` (10-14) from the site-kind table: sight, services,
// capacity, production and income; nothing for another kind. (The map editor uses it too, when a
// repair gives a site record its hex's kind.)
void ApplyKindValues(SiteRecord* site, int kind);

// Once per game: sites of nations that take no part become neutral (capitals become cities), the
// sites of the others take their kind's values, the site totals are recounted, every label is
// cleared and the victory-condition buildings are set up (local game) or dropped (network game).
void InitSitesForGame();

// The occupation at the order's pointed hex by the order's nation (called by TransformParty when
// the new form occupies). 1 when a site was taken; 0 for no site, or an own or allied one.
int OccupySiteAtOrder();
// The acting nation takes site `site` standing on `cell`: a capital becomes a city; a site of a
// computer nation ready to surrender may end in its surrender; the old owner's ruin is checked.
void CaptureSite(int site, HexCell* cell);

// Eliminates the nation when nothing keeps it standing, then shows the ruin notice and, when the
// game is decided, declares the game over. Nothing for a nation that is falling right now, that
// takes no part, or that stands. Returns 0.
int CheckNationRuin(int nation);
// The fall itself (once): parties destroyed, sites to the conqueror (neutral without one), turn
// of fall and conqueror set, the fall booked. 1 when the nation fell now, 0 otherwise.
int EliminateNation(int nation);
// The fall of a network game's nation that placed no victory label in time, applied on every
// machine: capital to city, parties destroyed, labels cleared, sites neutral, turn of fall,
// conqueror 0x80, then CheckNationRuin. 1 when it fell now; 0 when it had fallen already.
int ApplyNationFallByCommand(int nation);

// The standing test of the game-setup dialogs: 0 for a nation that takes no part or has fallen;
// else 1 when HoldsRuinGround holds or the nation owns an untaken victory-condition building.
int IsNationStanding(int nation);
// The ruin test: 1 when the nation owns a capital or one of its victory labels is used and
// unbreached (placed or carried).
int HoldsRuinGround(int nation);
// The conqueror of a fall now: the order's nation when it is another nation in play, else 0.
int GetFallConqueror(int fallen);

// Deletes every party of the nation (with its cargo), booking its strength and the party lost.
void DestroyNationParties(int nation);
// Hands every site of oldOwner to newOwner (a nation, or 5 neutral): stored parties destroyed,
// site counts moved, the building repainted, the new owner's sight marked around it.
void TransferNationSites(int oldOwner, int newOwner);
// Deletes every party stored in the site (nothing when its capacity is 0), booking each lost.
void DestroyStoredParties(int site);
// A capital becomes a city: terrain and kind 11, the counts moved, the city values of the
// site-kind table, a name beginning "首都" begins "都市". Nothing for another kind.
void ConvertCapitalToCity(int site);
