// transport_socket.h -- the TCP/IP transport: DirectPlay's calls over the program's own
// sockets. The host listens on TCP and answers session searches on UDP; each guest keeps one
// TCP connection to the host, which passes messages on between guests.
#pragma once

#include <cstdint>

#include "support/direct_play_object.h"

enum : uint16_t { kNetDefaultSearchPort = 23461 };

// A new TCP/IP service (the provider factory).
DirectPlayService* CreateSocketService();
// The UDP port hosts answer searches on and guests search at (tests pick their own); the
// services made afterwards use it.
void SetSocketSearchPort(uint16_t port);
uint16_t GetSocketSearchPort();
