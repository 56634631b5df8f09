// control_predicates.h -- who is in control: which nation is played by the person at this
// machine, by the computer or by another machine, which nations are allied; and small questions
// the windows and rules ask about nations, capitals, waiting parties and the order's hex.
//
// Controllers (NationRecord byte 18): 0 and 1 take no part, 3 the computer, 2 and 4 the person
// at this machine in a local game, 5 + s the person at network slot s (0 host, 1-3 guests).
// Nation numbers outside 1-4 and indices outside their tables answer 0 (or none); nothing here
// writes outside a table.
#pragma once

#include "game/game_records.h"
#include "game/hex_geometry.h"

// ---- Session queries ----
// The network session fills these at start-up; unfilled, this machine is slot 0, the host,
// and no slot has chosen a nation. They are read only in a network game.
struct SessionQueryHooks {
  int (*getOwnNetSlot)();               // this machine's slot 0-3
  int (*getSlotCountryIndex)(int slot); // nation index 0-3 the slot chose, 255 none
  int (*isSessionHost)();               // 1 when the session is hosted here
};
// Installs the hooks; entries left null keep their defaults. Null restores all defaults.
void SetSessionQueryHooks(const SessionQueryHooks* hooks);
// The answers of the hooks: this machine's slot, the nation index a slot chose, and whether the
// session is hosted here.
int SessionOwnSlot();
int SessionSlotCountryIndex(int slot);
int SessionIsHost();

// ---- Control ----
// 1 when the controller stands for the person at this machine: 2 or 4 in a local game, 5 + own
// slot in a network game; 0 otherwise (0, 1 and 3 never).
int IsLocalHumanController(int controller);
// IsLocalHumanController of the nation's controller; 0 for a nation outside 1-4.
int IsNationLocalHuman(int nation);
// 1 when the current nation's controller is 3.
int IsCurrentNationComputer();
// Network game: the 0-based nation chosen by this machine's slot; local game: 255.
int GetLocalPlayerNationIndex();
// Whether the side to move is out of this user's hands: local game: the thinking flag; network
// game: 1 when this machine is the host and the thinking flag is set (the computer plays a
// computer-run nation), else 1 when the current nation is not played here.
int IsComputerOrRemoteInControl();
// 1 when a equals b or bit b - 1 of a's alliance mask is set; 0 for nations outside 1-4.
int AreNationsAllied(int a, int b);
// The nation's alliance mask (own bit included); 0 for a nation outside 1-4.
u8 GetAllianceMask(int nation);

// ---- Nations and parties ----
// The capital position of a nation: the first site of kind 10 it owns (its record returned);
// else its first used victory-condition label: the label's own hex for a terrain label (target
// 222) or a label placed on a hex, else the labelled party's position (null returned). Nothing
// found, or a nation outside 1-4: (255, 255) and null.
SiteRecord* GetCapitalHex(int nation, u8* x, u8* y);
// Writes the slots 0-39 of the nation's parties waiting for allocation (flag 0x02 set, 0x40
// clear, slot used) into list (room for 40) in slot order; returns their count (0 for a nation
// outside 1-4).
int ListUnallocatedParties(int nation, u8* list);
// For a site index: 2 when its owner is played at this machine, is the current nation, the site
// has storage and a party waits for allocation; 1 when all that holds but nothing waits; 0
// otherwise (also for 255 or an index outside 0-199).
int CheckSiteAllocationAt(int siteIndex);
// CheckSiteAllocationAt for the site of the SelectedHex.
int CheckSiteAllocation();
// Whether a party may act from where it stands: 0 for 255 or a free slot; 1 when not aboard;
// aboard: 1 when its carrier is stowed on an air or naval base hex, is a landing ship (class 16)
// on shallows, or is a carrier (class 13 or 14); else 0.
int CanPartyLeaveCarrier(int partyIndex);

// ---- The order's hex ----
// The saved HexCell copy under the order in progress: the origin's copy (work buffer bytes 0-5),
// or the destination's copy (bytes 6-11) when the order state is 2 and the destination differs
// from the origin.
const HexCell* GetOrderHexCopy();
// Fills terrain, seen-by bits, party index with its WeaponRecord (null for 255), site index with
// its SiteRecord (null for 255) from GetOrderHexCopy; x, y and the PartyRecord stay untouched.
void GetOrderHexInfo(HexInfo* info);
