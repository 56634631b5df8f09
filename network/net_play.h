// net_play.h -- the in-game synchronisation of a network game: the relays the rules call, the
// replay of what other machines did, the busy state, the network idle step, a nation's fall and
// what happens when a machine leaves.
//
// Design notes:
//  1. Every machine holds the whole tables and runs the same rules on them. The machine that
//     acts applies its action first; the host then broadcasts it (its own actions) or a guest
//     sends a request, which the host checks, applies and broadcasts; every other machine
//     replays it through the same rules. Only the host advances phases and runs the computer's
//     nations; a guest asks the host to end its own phases.
//  2. Replaying flag: set while a received order is carried out here, so the relay hooks that
//     the rules call on the way do not send it again.
//  3. Busy masks: the local mask holds a bit per kind of work in progress (1 production or
//     label, 3 the set-up until play begins, 5 a turn and phase change, 6 an order being
//     replayed, 7 an order being relayed); a guest tells the host when its mask turns non-zero
//     and back to zero, and the host keeps bit 31 - slot of each busy guest. While anyone is
//     busy the end-phase command is refused, the host neither steps phases nor thinks, and a
//     click on the map brings up the wait dialog.
//  4. Checks: the receive thread checks a message and its sender (network/receive_dispatch.h);
//     what needs the tables is checked here, on the main thread, before anything is applied:
//     a phase request must end the sender's own phase, an order must be for a used party of the
//     nation in its action phase, a production for a used site of that nation that can build
//     the weapon. A guest's request is held to what the person's own windows send, worked out
//     from the host's tables by the windows' own logic: an order is replayed under the checks of
//     the command window and the boarding choice (game/unit_orders.h, design note 5) and goes no
//     further when it completes nothing; a label change must be one the label table offers the
//     nation (display/label_table.h), with a comment its comment box takes; a party is
//     replenished at most once a turn, as the replenishment pass offers it; a phase end carries
//     the sender's fall only where its window's would (IsVictoryLabelOverdue). A refused message
//     is dropped and logged (NetDropLog) like the receive thread's, and never passed on.
//  5. Received actions are applied only while a network game is being played here; after the
//     game was closed (or in a local game) nothing of a late message reaches the tables. Once
//     the game is over (the results not shown yet, the game still open) the host takes no
//     guest's request.
//  6. Departures: during the set-up a departure cancels the set-up; during play the leave
//     notice shows for 3 seconds and the game is closed on every machine; the notice of a lost
//     host also closes the session when it ends. Once joins are closed the host tells the
//     others of every guest's departure it takes, also of a guest that vanished without saying
//     so (its player destroyed) or that said in the lobby that it leaves and stayed, so no
//     machine waits for it forever.
//  7. A local game never reaches this module's sends: every relay returns at once when the game
//     is local, and nobody is busy.
#pragma once

#include <cstdint>

#include "network/net_messages.h"

struct PartyOrder;

// Busy bits of the local mask.
enum {
  kBusyProduction = 1,  // replaying a production or a label change
  kBusySetUp = 3,       // from the reset until play begins
  kBusyTurnPhase = 5,   // applying or requesting a turn and phase change
  kBusyReplay = 6,      // replaying a unit order or a computer-run order
  kBusyRelay = 7,       // relaying a unit order
  kBusyResetMask = 1 << kBusySetUp,
};

enum { kLeaveNoticeMs = 3000 };

// What the platform shows and does for this module; unfilled (natively): nothing is shown, and
// a closing notice closes the session at once.
struct NetPlayHooks {
  // The leave notice over the main frame ("Orvanta", 3,000 ms); `closing`: the session is to be
  // closed when the notice ends (CloseSessionCallback).
  void (*showLeaveNotice)(const char* text, int closing);
  // WM_NETPLAYERLEFT to the main frame, which closes the game.
  void (*playerLeft)();
  // The set-up must end: its abort flag, Cancel and 20002 to the open set-up dialog.
  void (*abortSetUp)();
};
void SetNetPlayHooks(const NetPlayHooks* hooks);

// Installs this module into the program: the relay hooks of the rules, the computer player's
// order relay, the handlers of the in-game events (17, 24, 26, 29, 31, 35, 36, 38-45) and the
// reset of the busy state. Safe to call again.
void InstallNetPlayHooks();

// ---- state ----
// ResetToLocalGame's part: local mask 8, remote mask 0, not replaying, the phase-request memory
// (255, 255, 254), no party replenished.
void ResetNetPlayState();
int IsReplayingNetOrder();
uint32_t GetLocalBusyMask();
uint32_t GetRemoteBusyMask();

// ---- busy state ----
// Sets or clears a bit of the local mask; a guest of a network game sends OVCMSG_BUSY_STATE when
// the mask turns non-zero (1) or zero (0).
void SetNetBusy(int bit, int on);
// 1 while this machine (and, on the host, a guest) is busy; always 0 in a local game.
int IsNetworkBusy();
// Whether the wait dialog is to be shown now: 0 in a local game or when nobody is busy, 0 on a
// guest whose phase request is outdated (nation, phase or turn moved on); else 1.
int ShouldShowWaitForOthers();
// Whether the open wait dialog may end: no session any more, or nobody busy.
int IsWaitForOthersOver();

// ---- relays (the rules call them through network/relay_hooks.h and think/think_hooks.h) ----
// Host: a carried fall first, then OVCMSG_TURN_PHASE to all, then CheckGameOverFlag.
void SendTurnPhaseRelay(int nationWithFall, int phase, int turn);
// Guest: remembers the position, applies a carried fall and asks the host (codes 4, 6).
void RequestTurnPhaseRelay(int nationWithFall, int code);
// After an order was carried out: busy bit 7; in a network game and not replaying, the host
// sends it to all (SendUnitOrder), a guest asks the host (RequestUnitOrder).
void RelayUnitOrderNow();
// Host: OVCMSG_UNIT_ORDER of `order`, or with null of the order state just carried out (nothing
// for a computer-run nation, whose orders travel as OVCMSG_THINK_ORDER); then
// CheckGameOverFlag. kDpOk, or the send's failure.
int32_t SendUnitOrder(const NetUnitOrder* order);
// Guest: the order state just carried out, to the host, when its nation is played here.
int32_t RequestUnitOrder();
// The NetUnitOrder of the order state just carried out.
void FillNetUnitOrder(NetUnitOrder* out);
// Host, network game, current nation computer-run: OVCMSG_THINK_ORDER, then CheckGameOverFlag.
void BroadcastThinkOrderRelay(const PartyOrder* order);
void BroadcastProductionRelay(int nation, int site, int weapon);
void RequestProductionRelay(int nation, int site, int weapon);
void BroadcastLabelEditRelay(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                             int extra);
void RequestLabelEditRelay(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                           int extra);
// The planes bought for a party: the host to all, a guest to the host (OVCMSG_REPLENISHMENT).
void RelayReplenishmentNow(int party, int planes);
// DeclareGameOver's relay: the host of a network game sends OVCMSG_GAME_OVER (session phase 5).
void BroadcastGameOver();

// ---- receivers (main thread, from WM_NETEVENT; value and payload as receive_dispatch.h says) --
int OnTurnPhase(int value, intptr_t payload);          // 35, guests
int OnTurnPhaseRequest(int value, intptr_t payload);   // 36, host
int OnUnitOrder(int value, intptr_t payload);          // 38, guests
int OnUnitOrderRequest(int value, intptr_t payload);   // 39, host
int OnProduction(int value, intptr_t payload);         // 40, guests
int OnProductionRequest(int value, intptr_t payload);  // 41, host
int OnThinkOrder(int value, intptr_t payload);         // 42, guests
int OnLabelEdit(int value, intptr_t payload);          // 43, guests
int OnLabelEditRequest(int value, intptr_t payload);   // 44, host
int OnReplenishment(int value, intptr_t payload);      // 45, both
int OnGameOverMessage(int value, intptr_t payload);    // 31, guests
int OnBusyState(int value, intptr_t payload);          // 29, host
int OnSessionLost(int value, intptr_t payload);        // 26
// Event 17: a machine left (value the slot, payload 1 when the host is gone).
int DisconnectNotice(int slot, intptr_t payload);

// A received unit order carried out here: BuildPartyOrderFromNet, replaying flag, the order,
// then RunNetworkIdleStep. (The host carries out a guest's request the same way, under the
// person-order checks.)
void ReplayNetUnitOrder(const NetUnitOrder& order);
// The PartyOrder of a received unit order (other fields zero, pointers into the local tables).
void BuildPartyOrderFromNet(const NetUnitOrder& in, PartyOrder* out);
// A received computer-run order (re-pointed to the local tables) carried out here.
void ReplayThinkOrder(PartyOrder* order);

// ---- a nation's fall and the leave notices ----
// The fall of a nation that had not fallen yet (ApplyNationFallByCommand).
void NationFalls(int nation);
// The notice of slot `slot` leaving (-1: this machine lost the network), 3 seconds.
void ShowLeaveNotice(int slot, int closing);
// The end of a closing notice: the session is closed.
void CloseSessionCallback();

// ---- the start of play ----
// The tables' part of the start of play on every machine: the fixed random sequence rewound (so
// every machine draws its stray shots alike), a new unsaved game, the weapon lists sorted, the
// statistics cleared, every party reset, the site kinds' values and the sites of absent nations.
void PrepareNetworkGameTables();
// The phases' part, once the game runs (InitGameProgress): the set-up's busy bit cleared (and on
// the host every guest's busy state forgotten); the host announces the first phase and returns
// 1 (the caller asks for the first phase step); a guest waits for the host (phase 255) and
// returns 0.
int BeginNetworkPhases();

// ---- idle step ----
// The main loop's idle work in a network game: the host runs a pending phase step, then one
// step of the computer player while a computer-run nation acts and nobody is busy; a guest does
// nothing here. Returns 0.
int RunNetworkIdleStep();
// 1 while the idle step has something to do now.
int HasNetworkIdleWork();

// The slot whose nation is `nation` (1-4) in the session's settings, or -1.
int FindSlotOfNation(int nation);
