// transport_socket.h -- the TCP/IP transport: DirectPlay's calls over the program's own
// sockets. The host listens on TCP and answers session searches on UDP (and over TCP, to a
// guest that typed its address); each guest keeps one TCP connection to the host, which
// passes messages on between guests.
#pragma once

#include <cstdint>

#include "support/direct_play_object.h"

// The ports of network play: the host listens for guests on TCP port kNetDefaultGamePort and
// answers searches of the local network on UDP port kNetDefaultSearchPort (the same number;
// README.md names them for firewall rules and port forwards). A guest that typed the host's
// address needs only the TCP port.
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
// The TCP port a host listens on and a guest asks a typed host at (0: a host takes any free
// port). When another program holds it (or the search port), hosting fails with
// kDpErrPortInUse. Services made afterwards use it.
void SetSocketGamePort(uint16_t port);
uint16_t GetSocketGamePort();
// The keep-alive limit and the outbox limit of services made afterwards (tests shorten them);
// 0 restores the default.
void SetSocketKeepAlive(int silenceMs);
void SetSocketOutboxLimit(uint32_t bytes);
