// relay_hooks.h -- the network relays the rules call after they changed the tables.
//
// The network session fills the hooks (SetRelayHooks). Unfilled, nothing is sent and nobody is
// busy, which is also what a local game needs: the session's relays send nothing in a local
// game themselves.
#pragma once

struct RelayHooks {
  void (*sendTurnPhase)(int nationWithFall, int phase, int turn);  // host: OVCMSG_TURN_PHASE
  void (*requestTurnPhase)(int nationWithFall, int code);          // guest: the request
  void (*relayUnitOrder)();      // after an order was carried out (reads PartyOrderState)
  int (*isAnyoneBusy)();
  void (*netTurnStart)(int nation);
  // ---- labels: host OVCMSG_LABEL_EDIT to all, guest OVCMSG_LABEL_EDIT_REQUEST ----
  // kind 0 unit label, 1 terrain or site label; comment null or text; hex null or (x, y).
  void (*broadcastLabelEdit)(int kind, int row, int target, const char* comment, int terrain,
                             const unsigned char* hex, int extra);
  void (*requestLabelEdit)(int kind, int row, int target, const char* comment, int terrain,
                           const unsigned char* hex, int extra);
  // ---- replenishment: the answer of the person who owns the party, given on this machine ----
  // The planes bought for `party` (host: to all; guest: to the host, which applies and
  // broadcasts it). Every other machine applies it with ApplyNetReplenishment.
  void (*relayReplenishment)(int party, int planes);
  // ---- production: one produced party, after it was created here ----
  // host: OVCMSG_PRODUCTION to all; guest: OVCMSG_PRODUCTION_REQUEST to the host.
  void (*broadcastProduction)(int nation, int site, int weapon);
  void (*requestProduction)(int nation, int site, int weapon);
};

void SetRelayHooks(const RelayHooks* hooks);
RelayHooks* GetRelayHooks();

// Request codes of OVCMSG_TURN_PHASE_REQUEST.
enum {
  kRequestEndAction = 4,
  kRequestEndProduction = 6,
};

void SendTurnPhase(int nationWithFall, int phase, int turn);
void RequestTurnPhase(int nationWithFall, int code);
void RelayUnitOrder();
int IsAnyoneBusy();
void NetTurnStartHook(int nation);
void BroadcastLabelEdit(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                        int extra);
void RequestLabelEdit(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                      int extra);
void RelayReplenishment(int party, int planes);
void BroadcastProduction(int nation, int site, int weapon);
void RequestProduction(int nation, int site, int weapon);
