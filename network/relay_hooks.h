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
