// net_test_ports.h -- ports of their own for the tests that listen on sockets. The game's port
// (23461) belongs to whoever hosts a game on this machine: a person playing beside the tests, or
// another run's end-to-end game. A test that listened there would fail, or take the port from
// the person, or let a stranger's guest join it. Header only: the native and the Windows tests
// both use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

#include "network/transport_socket.h"
#include "network/transport_sockets.h"

// Sets the transport's search port and game port to ports that nothing on this machine holds
// now: the UDP search port and the TCP game port both bind. With `samePort` 0 the game port is
// the one after the search port; with 1 both are one number, as the game has them. Tries fifty
// random numbers with both ports in 10000-19999; returns the search port, or 0 when none was
// free (the ports are left at the last try, still not the game's own).
//
// The range lies below the ports the system hands out to outgoing connections (32768 and up on
// Linux, 49152 and up on Windows), so that no connection made meanwhile takes the port between
// this check and the test's listening on it; and below the end-to-end scripts' 20000-29999, so
// that a script's game beside the tests never meets them. core_tests_beside_a_game
// (CMakeLists.txt) runs every native test again while the game's port is held.
inline uint16_t UseFreeTestPorts(int samePort = 0) {
  static std::mt19937 random((uint32_t)std::random_device()() ^
                             (uint32_t)std::chrono::steady_clock::now().time_since_epoch().count());
  if (!NetSocketStartup()) return 0;
  for (int tries = 0; tries < 50; ++tries) {
    const uint16_t search = (uint16_t)(10000 + random() % 9999);
    const uint16_t game = samePort ? search : (uint16_t)(search + 1);
    const NetSocket udp = NetUdpOpen(kNetAddressAny, search, 0);
    const NetSocket tcp = udp == kNoSocket ? kNoSocket : NetTcpListen(kNetAddressAny, game, nullptr);
    const int free = tcp != kNoSocket;
    NetSocketClose(tcp);
    NetSocketClose(udp);
    SetSocketSearchPort(search);
    SetSocketGamePort(game);
    if (free) return search;
  }
  return 0;
}

// The game's own ports again, for whatever runs after the test.
inline void RestoreDefaultPorts() {
  SetSocketSearchPort(kNetDefaultSearchPort);
  SetSocketGamePort(kNetDefaultGamePort);
}
