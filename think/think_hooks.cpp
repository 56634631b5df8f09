// think_hooks.cpp -- forwarding to the computer player's network hook; a no-op when unfilled.
#include "think/think_hooks.h"

namespace {
ThinkHooks g_think = {};
}

void SetThinkHooks(const ThinkHooks* hooks) { g_think = hooks ? *hooks : ThinkHooks{}; }
ThinkHooks* GetThinkHooks() { return &g_think; }

void BroadcastThinkOrder(const PartyOrder* order) {
  if (g_think.broadcastThinkOrder) g_think.broadcastThinkOrder(order);
}
