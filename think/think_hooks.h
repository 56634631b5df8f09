// think_hooks.h -- how the computer player reaches the network: the relay of its orders.
//
// The network session fills the hook at start-up (SetThinkHooks). Unfilled, nothing is sent,
// which is what a local game and the native tests need. The progress of the think program goes
// to the thinking progress window through NotifyThinkProgress (game/display_hooks.h), and the
// units it buys travel with the production relays (network/relay_hooks.h).
#pragma once

struct PartyOrder;

struct ThinkHooks {
  // OVCMSG_THINK_ORDER: the host sends every order the computer carried out to the guests. The
  // hook decides whether to send (network game, host, current nation computer-run) and writes
  // the 56-byte wire image with WritePartyOrderWire (think/party_order.h).
  void (*broadcastThinkOrder)(const PartyOrder* order);
};

// Installs the hooks; entries left null do nothing. Null restores all defaults.
void SetThinkHooks(const ThinkHooks* hooks);
ThinkHooks* GetThinkHooks();  // the live table, for tests that replace one entry

void BroadcastThinkOrder(const PartyOrder* order);
