// unit_orders.h -- the unit-order state machine: one order at a time, from selection to completion.
//
// Design notes.
// 1. Every order of the action phase passes through here: a person's clicks and command-window
//    commands, the computer player's executor and orders replayed from other machines. The
//    machine keeps one order in PartyOrderState:
//      state 0 idle -> SelectOrderParty -> 1 selected (range shown)
//      1 -> SetOrderDestination (walk) -> 2 moved, waiting for its closing command
//      2 -> ConfirmOrderAtHex or a mode command -> 0; cancel steps back one level at a time.
// 2. The map cells under the order are saved in the work buffer (bytes 0-5 the origin cell as it
//    was before the party was put into it, bytes 6-11 the destination cell before the party
//    entered it), so a cancelled move restores the map byte for byte. The party's position,
//    fuel, flags and the map's sight change only when an order completes.
// 3. The HexCell party byte always shows where the order's party stands during the order, also
//    on the hexes of the walk.
// 4. An order that completes is relayed once to the other machines (RelayUnitOrder) before the
//    state is reset. After an ambush the relayed destination is the hex the order pointed at,
//    so every machine walks the same route, meets the same hidden party and charges the same
//    steps.
// 5. A person at this machine closes a battle or merge only on a hex the command window marked
//    and boards only what the boarding choice offers. A side out of this user's hands (the
//    computer's executor, a replay of another machine's order) closes where the order points,
//    except while the person-order checks are on: the host turns them on while it replays a
//    guest's request, so that what no person's window could send is refused there by the same
//    tests, worked out from the tables (IsAttackTargetAt, IsMergePartner, IsBoardingChoice).
// 6. Indices read from the tables (party bytes of cells, weapons, positions) are checked before
//    they index anything; a bad one is treated as none.
#pragma once

#include "game/game_records.h"
#include "game/move_range.h"

// OrderState.
enum OrderState {
  kOrderIdle = 0,
  kOrderSelected = 1,  // a party is selected and its range shown
  kOrderMoved = 2,     // the party moved (or pointed) and waits for its closing command
};

// OrderMode.
enum OrderMode {
  kModeMove = 0,
  kModeBattle = 1,
  kModeMerge = 2,
  kModeTransform = 3,
  kModeStow = 4,    // stow in a site, or land
  kModeLoad = 5,    // board a carrier
  kModeEndPhase = 6,  // the computer player's end order only
};

// The order in progress (module state; the network relay copies its fields in this order).
struct PartyOrderState {
  RouteStep* route;     // the step list in the work buffer from byte 200
  s32 stepCount;        // steps of the walked path
  u8 party;             // 255 none
  u8 nation;            // 0 none
  u8 originX, originY;  // where the party was selected; 255 none
  u8 pointedX, pointedY;  // the hex the order points at (the origin until the party moves)
  u8 destX, destY;      // where the move ends
  s32 state;            // OrderState
  s32 mode;             // OrderMode
  u8 targetParty;       // battle, merge and load
  u8 targetNation;
  u8 targetX, targetY;
  u16 surrender;        // the surrender answer (written by the capture rules)
  s32 battleSeed;       // the shared random seed of the last battle
  s32 walking;          // 1 while WalkOrderPath runs
};

// The live order state, read and written by the order commands, the combat, transport and
// capture rules, the relays and the display.
PartyOrderState* GetPartyOrderState();

// The two saved cells in the work buffer: the origin cell before selection, the destination
// cell before the party entered it.
HexCell* GetSavedOriginCell();
HexCell* GetSavedDestinationCell();

// Resets the order: party 255, nation 0, origin, pointed and destination 255, state and mode 0.
// full = 1 first repairs the map's party bytes (RepairMapPartyIndices) and at the end clears
// the surrender word.
void ResetPartyOrder(int full);

// Selects party p at hex (x, y): only in state 0, for a party of the current nation without the
// flags acted, waiting and out of order (0x43). Saves the cell, puts the party into it, flags it
// 0x8000 and starts its movement sound. Returns 1, or 0 (nothing changed). The caller then
// shows the range (CalcUnitMoveRange).
int SelectOrderParty(int party, int x, int y);

// Points the selected order at hex (x, y) where the clicked party is `clickedParty` (255 none):
// in battle or merge mode fights or merges; else walks the party there. Only in state 1.
// Returns 1 when the party moved and waits for its closing command; 0 otherwise (refused, or an
// ambush ended the order, or a battle or merge was tried).
int SetOrderDestination(int clickedParty, int x, int y);

// A click on (x, y) in state 2: completes a move (or a transform, stow or load point) at the
// destination, or fights or merges in those modes. Returns 1 when a move order was completed.
int ConfirmOrderAtHex(int clickedParty, int x, int y);

// Walks the order party along the traced route to the destination, hex by hex, stopping at a
// hidden party in the way or next to a hidden enemy that can ambush it. Returns 1 when an
// ambush ended (completed and relayed) the order, else 0.
int WalkOrderPath();

// Completes the move at the destination: sight along the path, acted, position, cargo, map
// cells, out of storage or carrier, fuel; selects the destination and (not the quiet variant)
// redraws the map.
void CompleteOrderMove();
void CompleteOrderMoveQuietly();

// 1 when the global WorkGrid cell of (x, y) has an accumulated cost (0 off the map).
int IsHexReached(int x, int y);

// Whether enemy e can ambush mover m: not allied, e has morale, and e's weapon has an attack
// above 0 in the slot of m's altitude class, ammunition, and that slot is not indirect-only.
int CanAmbush(int enemy, int mover);

// Marks the current nation's sight along the walked path with the weapon's vision and around
// the destination (the larger form's vision for an immobile transformable weapon).
void MarkVisionAlongPath(int weapon);

// Makes every cell's party byte agree with the party table: free slots, parties aboard or
// stowed, bad indices and parties standing elsewhere leave the cell; a party missing from the
// cell at its position is written there.
void RepairMapPartyIndices();

// The ambush battle at the stop hex against ambusher e (after the walk stopped).
void RunAmbushBattle(int stopX, int stopY, int ambusher);

// The order party's index (255 when idle).
int GetOrderParty();

// Turns the person-order checks on or off (design note 5; off at start). While on, a battle
// closes only on a target the battle command marks for the order party now, a merge only with
// a partner the merge command marks, and a load only into a carrier the boarding choice offers.
void SetPersonOrderChecks(int on);
int ArePersonOrderChecksOn();
