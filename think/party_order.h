// party_order.h -- the computer player's orders: the PartyOrder record, its 56-byte wire image,
// the emitters the think commands call, and the executor that carries an order out through the
// unit-order state machine exactly as a person's clicks and command buttons do.
//
// Design notes.
// 1. The executor never writes the tables itself. It selects the party (SelectOrderParty),
//    points at hexes (SelectHex, then SetOrderDestination / ConfirmOrderAtHex with the party
//    index found in the hex's cell) and chooses modes with the command-window handler
//    (UpdateCommandButtons, then OnOrderCommand with 20040 + mode), so a person's order and the
//    computer's finish through the same code and are refused by the same tests.
// 2. An order the state machine refuses (a destination out of range, a disabled command) is
//    taken back with the cancel command, as a person would press it, until the machine is idle
//    again: the party stays unacted where it was and the interpreter goes on with the next one.
// 3. A PartyOrder holds pointers into this machine's tables; only its 32-bit layout is 56
//    bytes. What travels is the wire image, written and read field by field with 4-byte zero
//    placeholders where the pointers are; a received image gets its pointers from the local
//    tables (ReadPartyOrderWire), never from the bytes.
// 4. The battle seed and the surrender answer travel with every order type: a replayed order
//    hands both to the battle module before it is carried out (a move, transform, stow or load
//    can be ambushed on the way), and an executed order takes both back from PartyOrderState.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/game_records.h"

// Carried states of a party (PartyOrder byte 18).
enum {
  kCarriedOnMap = 0,
  kCarriedAboard = 1,         // aboard a carrier on the map
  kCarriedStowed = 2,         // stowed in a site
  kCarriedAboardStowed = 3,   // aboard a carrier that is stowed in a site
};

enum {
  kPartyOrderWireSize = 56,
  kOrderTypeEnd = 6,  // the end of the action phase (OrderMode 0-5 are the other types)
};

// PartyOrder, 56 bytes on 32-bit (pointers local to this machine). Packed to 2 bytes only where
// pointers are 4 bytes, which gives the documented layout; a 64-bit build keeps its pointers
// aligned, since nothing of the record itself is ever sent or saved there.
#if INTPTR_MAX == INT32_MAX
#pragma pack(push, 2)
#endif
struct PartyOrder {
  s16 party;                   // 0 party index
  PartyRecord* partyRecord;    // 2
  const WeaponRecord* weapon;  // 6
  HexCell* cell;               // 10 the cell of the party's position
  SiteRecord* site;            // 14 the site of that hex, or null
  s16 carried;                 // 18 kCarried*
  s16 carrier;                 // 20 carrier's party index (aboard), else 255
  PartyRecord* carrierRecord;  // 22
  s16 slot;                    // 26 place in the carrier's cargo or the site's storage, else 255
  s16 hasDestination;          // 28
  s16 destX;                   // 30
  s16 destY;                   // 32
  HexCell* destCell;           // 34
  SiteRecord* destSite;        // 38
  s16 type;                    // 42 OrderMode 0-5, or kOrderTypeEnd
  s16 targetX;                 // 44 battle, merge, load
  s16 targetY;                 // 46
  s16 loadCarrier;             // 48 the carrier to load into
  u16 surrender;               // 50 the surrender answer
  s32 battleSeed;              // 52
};
#if INTPTR_MAX == INT32_MAX
#pragma pack(pop)
#endif
static_assert(sizeof(void*) != 4 || sizeof(PartyOrder) == kPartyOrderWireSize, "PartyOrder is 56 bytes on 32-bit");
static_assert(sizeof(void*) != 4 || (offsetof(PartyOrder, carrierRecord) == 22 && offsetof(PartyOrder, destCell) == 34 &&
                                     offsetof(PartyOrder, type) == 42 && offsetof(PartyOrder, battleSeed) == 52),
              "PartyOrder offsets on 32-bit");

// The computer player's one order record. Its party index and record pointer double as the
// interpreter's party cursor.
PartyOrder* GetThinkPartyOrder();

// ---- Wire image ----
// Writes the 56 little-endian bytes of the order: scalars at their offsets, 0 in the pointer
// fields.
void WritePartyOrderWire(const PartyOrder* order, u8 out[kPartyOrderWireSize]);
// Reads a wire image of `size` bytes into `order` and points its pointers at this machine's
// tables (RebuildPartyOrderPointers). Returns 1, or 0 (order untouched) when the image is not
// 56 bytes, its type is outside 0-6, or an order of types 0-5 names a party outside 0-159.
int ReadPartyOrderWire(const u8* in, size_t size, PartyOrder* order);
// The local pointers of an order from its indices: the party's record and weapon, the cell
// under the party and its site, the carrier's record, the destination's cell and site; null
// wherever an index or position is out of range.
void RebuildPartyOrderPointers(PartyOrder* order);

// ---- Emitters (the think commands, for the party under the cursor) ----
// Each fills the origin, the destination and the type and calls PerformPartyOrder. With
// withDestination 0 the destination is the party's own position and has-destination is 0.
void EmitEndOrder();
void EmitMoveOrder(int x, int y);
void EmitBattleOrder(int withDestination, int x, int y, int targetX, int targetY);
void EmitTransformOrder(int withDestination, int x, int y);
void EmitStowOrder(int withDestination, int x, int y);
void EmitLoadOrder(int withDestination, int x, int y, int carrier);

// The origin part of the order from its party: the cell and site under the party, the carried
// state, the carrier and the place in the carrier's cargo or the site's storage.
void FillOrderOrigin(PartyOrder* order);
// Has-destination 1, destination (x, y), its cell and site.
void SetOrderTarget(PartyOrder* order, int x, int y);

// ---- Executor ----
// Carries out an order of this machine's computer player: only in the action phase and while
// the current nation is computer-run or auto-play is on. Dispatches by type, relays the order
// (BroadcastThinkOrder), resets the order state and redraws. Otherwise nothing is executed and
// the thinking stops (thinking flag cleared, progress window closed): the person plays on.
// Returns 1 when the order was carried out (whether or not the rules accepted it), else 0.
int PerformPartyOrder(PartyOrder* order);
// Carries out an order received from another machine (no phase or controller test): the
// received battle seed and surrender word are handed in first, for every type, and forgotten
// afterwards; then the same dispatch, a full reset of the order state and a redraw.
void ReplayPartyOrder(PartyOrder* order);
// The end of the computer's action phase: local game: the progress window closes and the
// phase advances; network host: the phase advances, the new position is sent and the window
// closes; a guest does neither. Then the thinking flag is cleared and a phase step is asked for.
void PerformEndOrder();
// What a click on the command window's button for `mode` (0-5) does: the buttons' states are
// refreshed and command 20040 + mode is carried out. Returns OnOrderCommand's result.
int SendOrderCommand(int mode);
