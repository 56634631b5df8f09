// transport_loopback.h -- the in-process transport: every loopback service of the process is a
// machine on one pretend network, so the native tests host, search, join and exchange messages
// without sockets. Delivery is immediate and in order; the same calls, flags, system messages
// and results as the TCP/IP transport.
#pragma once

#include "support/direct_play_object.h"

// A new loopback service (the provider factory).
DirectPlayService* CreateLoopbackService();
// Number of sessions open on the pretend network (tests check that closing forgets them).
int CountLoopbackSessions();
// Tests: `hook` runs inside every CreatePlayer once the other machines know the new player and
// before its creator has the id back, as a remote answer can come first on a real network (null
// removes it). It may drain any machine's queue; the hub is not locked while it runs.
void SetLoopbackPlayerCreatedHook(void (*hook)(void* context), void* context);
