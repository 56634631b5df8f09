// relay_hooks.cpp -- forwarding to the network relays; nothing is sent when unfilled.
#include "network/relay_hooks.h"

namespace {
// Forwards each relay call of the rules through one process-wide table of function pointers that
// the network session fills. Every relay function tests its own entry before the call, so a partly
// filled table works: a missing entry is skipped, and the busy query then answers 0. No lock
// guards the table, so it has to be filled while no other thread calls through it.
RelayHooks g_relay = {};
}

// Copies the whole table, so the caller's struct need not outlive the call, and entries left null
// in it replace earlier ones.
void SetRelayHooks(const RelayHooks* hooks) { g_relay = hooks ? *hooks : RelayHooks{}; }
// Hands out the live table, not a copy.
RelayHooks* GetRelayHooks() { return &g_relay; }

void SendTurnPhase(int nationWithFall, int phase, int turn) {
  if (g_relay.sendTurnPhase) g_relay.sendTurnPhase(nationWithFall, phase, turn);
}
void RequestTurnPhase(int nationWithFall, int code) {
  if (g_relay.requestTurnPhase) g_relay.requestTurnPhase(nationWithFall, code);
}
void RelayUnitOrder() {
  if (g_relay.relayUnitOrder) g_relay.relayUnitOrder();
}
int IsAnyoneBusy() { return g_relay.isAnyoneBusy ? g_relay.isAnyoneBusy() : 0; }
void NetTurnStartHook(int nation) {
  if (g_relay.netTurnStart) g_relay.netTurnStart(nation);
}
void BroadcastLabelEdit(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                        int extra) {
  if (g_relay.broadcastLabelEdit) g_relay.broadcastLabelEdit(kind, row, target, comment, terrain, hex, extra);
}
void RequestLabelEdit(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                      int extra) {
  if (g_relay.requestLabelEdit) g_relay.requestLabelEdit(kind, row, target, comment, terrain, hex, extra);
}
void RelayReplenishment(int party, int planes) {
  if (g_relay.relayReplenishment) g_relay.relayReplenishment(party, planes);
}
void BroadcastProduction(int nation, int site, int weapon) {
  if (g_relay.broadcastProduction) g_relay.broadcastProduction(nation, site, weapon);
}
void RequestProduction(int nation, int site, int weapon) {
  if (g_relay.requestProduction) g_relay.requestProduction(nation, site, weapon);
}
