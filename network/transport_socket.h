// transport_socket.h -- the TCP/IP transport: DirectPlay's calls over the program's own
// sockets. The host listens on TCP and answers session searches on UDP; each guest keeps one
// TCP connection to the host, which passes messages on between guests.
#pragma once

#include <cstdint>

#include "support/direct_play_object.h"

// The ports of network play: the host listens for guests on TCP port kNetDefaultGamePort and
// answers searches on UDP port kNetDefaultSearchPort (the same number; README.md names it for
// firewall rules).
enum : uint16_t { kNetDefaultSearchPort = 23461, kNetDefaultGamePort = 23461 };
// A peer silent for longer than this is dropped; each side sends a keep-alive after a quarter
// of it without sending anything else.
enum { kNetKeepAliveMs = 10000 };
// Most bytes that may wait to go to one peer; a peer that lets more pile up is dropped.
enum : uint32_t { kNetOutboxLimit = 1u << 20 };

// A new TCP/IP service (the provider factory).
DirectPlayService* CreateSocketService();
// The UDP port hosts answer searches on and guests search at (tests pick their own); the
// services made afterwards use it.
void SetSocketSearchPort(uint16_t port);
uint16_t GetSocketSearchPort();
// The TCP port a host listens on (0: any free port); when it is taken, the host listens on a
// free one and says so on the log. Services made afterwards use it.
void SetSocketGamePort(uint16_t port);
uint16_t GetSocketGamePort();
// The keep-alive limit and the outbox limit of services made afterwards (tests shorten them);
// 0 restores the default.
void SetSocketKeepAlive(int silenceMs);
void SetSocketOutboxLimit(uint32_t bytes);
