// transport_sockets.h -- the few socket calls the TCP/IP transport needs, one implementation
// per platform (Winsock in transport_sockets_win32.cpp, POSIX in transport_sockets_native.cpp),
// so the transport itself is portable and runs natively over 127.0.0.1 too.
//
// Addresses are IPv4 in host byte order (0x7F000001 is 127.0.0.1); ports in host order.
#pragma once

#include <cstddef>
#include <cstdint>

typedef intptr_t NetSocket;
constexpr NetSocket kNoSocket = -1;

enum : uint32_t {
  kNetAddressAny = 0,
  kNetAddressLoopback = 0x7F000001u,
  kNetAddressBroadcast = 0xFFFFFFFFu,
};

// Starts the socket library once per process; 1, or 0 when it cannot start.
int NetSocketStartup();
// A TCP listener on `address`:`port` (port 0: any free port, told in *boundPort); kNoSocket
// when the port is taken.
NetSocket NetTcpListen(uint32_t address, uint16_t port, uint16_t* boundPort);
// Takes a pending connection; kNoSocket when none or on failure. *address: the peer's.
NetSocket NetTcpAccept(NetSocket listener, uint32_t* address);
// Connects within `timeoutMs`; kNoSocket on failure or time-out.
NetSocket NetTcpConnect(uint32_t address, uint16_t port, int timeoutMs);
// Starts connecting without waiting: a non-blocking socket whose connection completes later,
// when it turns writable (NetTcpConnectFinished then tells how it went). kNoSocket when the
// connection failed at once (refused) or no socket could be made.
NetSocket NetTcpConnectStart(uint32_t address, uint16_t port);
// A connection of NetTcpConnectStart whose socket turned writable: 1 connected, 0 refused or
// failed (the caller closes the socket).
int NetTcpConnectFinished(NetSocket s);
// Sends every byte (blocking); 1, or 0 on failure.
int NetSocketSendAll(NetSocket s, const void* data, size_t size);
// Sends what the socket takes now without waiting: the bytes taken (0 when it takes none now),
// -1 on failure. The socket must have been made non-blocking (NetSocketSetNonBlocking).
int NetSocketSendSome(NetSocket s, const void* data, size_t size);
// Makes the socket's sends and receives return at once; 1, or 0 on failure.
int NetSocketSetNonBlocking(NetSocket s);
// Receives what is there (call when readable): bytes > 0, 0 when the peer closed, -1 on error,
// kNetReceiveNothing when a non-blocking socket has nothing after all.
int NetSocketReceive(NetSocket s, void* buffer, size_t size);
enum { kNetReceiveNothing = -2 };
// A UDP socket bound to `address`:`port` (0: any), broadcasts allowed when `broadcast`. A port
// that another socket holds is never shared: the bind fails (kNoSocket).
NetSocket NetUdpOpen(uint32_t address, uint16_t port, int broadcast);
// One datagram; 1, or 0 on failure.
int NetUdpSendTo(NetSocket s, uint32_t address, uint16_t port, const void* data, size_t size);
// One datagram (call when readable): its size, or -1 (nothing there or an error).
int NetUdpReceiveFrom(NetSocket s, void* buffer, size_t size, uint32_t* address, uint16_t* port);
// Waits until some of `sockets` are readable: ready[i] becomes 1 for those; returns how many
// (0 after `timeoutMs`), -1 on failure.
int NetSocketWaitReadable(const NetSocket* sockets, int count, int* ready, int timeoutMs);
// Waits until some of `sockets` are readable, or writable where wantWrite[i] is 1: readable[i]
// and writable[i] become 1 for those; returns how many sockets are ready (0 after
// `timeoutMs`), -1 on failure.
int NetSocketWait(const NetSocket* sockets, const int* wantWrite, int count, int* readable, int* writable,
                  int timeoutMs);
// The local port a socket is bound to (0 when unknown).
uint16_t NetSocketLocalPort(NetSocket s);
void NetSocketClose(NetSocket s);
// A dotted address ("192.0.2.7") in *address: 1, or 0 when `text` is not one. Never asks a
// name server.
int NetParseAddress(const char* text, uint32_t* address);
// A dotted address or a host name; 0 when unknown. A name may wait for the name server for
// seconds: never called on a thread that a person waits for.
uint32_t NetResolveHost(const char* name);
