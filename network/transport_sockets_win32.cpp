// transport_sockets_win32.cpp -- the socket calls on Winsock.
#include "network/transport_sockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace {
// Offers IPv4 TCP and UDP calls on Winsock, with addresses and ports in host byte order at the
// interface. NetSocketStartup has to succeed before the other calls, as Winsock refuses work until
// then. Handles pass through Wrap on the way out and Raw on the way in, so callers compare with
// kNoSocket alone. Readiness comes from select, whose sets hold at most FD_SETSIZE sockets, and a
// connection begun with NetTcpConnectStart is completed by NetSocketWait followed by
// NetTcpConnectFinished.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}
SOCKET Raw(NetSocket s) { return (SOCKET)s; }
// INVALID_SOCKET is translated explicitly, so callers need not know Winsock's own failure value.
NetSocket Wrap(SOCKET s) { return s == INVALID_SOCKET ? kNoSocket : (NetSocket)s; }
// A fixed port is this socket's alone: no other program can bind it beside us (Winsock lets a
// socket with SO_REUSEADDR take a port over unless its owner asked for exclusive use).
void ClaimPort(SOCKET s, uint16_t port) {
  BOOL on = TRUE;
  // Must run before bind. Port 0 is skipped because the system then chooses a free port itself.
  if (port) setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char*)&on, sizeof(on));
}
}  // namespace

int NetSocketStartup() {
  static std::mutex m;
  static int started = 0;
  // The lock keeps two threads from both seeing started as 0. A failed WSAStartup leaves it 0, so
  // a later call tries again.
  std::lock_guard<std::mutex> lock(m);
  if (!started) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
    started = 1;
  }
  return 1;
}

NetSocket NetTcpListen(uint32_t address, uint16_t port, uint16_t* boundPort) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  ClaimPort(s, port);
  sockaddr_in a = MakeAddress(address, port);
  if (bind(s, (sockaddr*)&a, sizeof(a)) != 0 || listen(s, 8) != 0) {
    closesocket(s);
    return kNoSocket;
  }
  // For port 0 this reports the number the system chose during bind.
  if (boundPort) *boundPort = NetSocketLocalPort(Wrap(s));
  return Wrap(s);
}

NetSocket NetTcpAccept(NetSocket listener, uint32_t* address) {
  sockaddr_in a = {};
  int size = sizeof(a);
  SOCKET s = accept(Raw(listener), (sockaddr*)&a, &size);
  if (s == INVALID_SOCKET) return kNoSocket;
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&on, sizeof(on));
  if (address) *address = ntohl(a.sin_addr.s_addr);
  return Wrap(s);
}

NetSocket NetTcpConnect(uint32_t address, uint16_t port, int timeoutMs) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  u_long nonBlocking = 1;
  // A blocking connect would ignore timeoutMs, so the socket is nonblocking until the attempt is
  // decided.
  ioctlsocket(s, FIONBIO, &nonBlocking);
  sockaddr_in a = MakeAddress(address, port);
  if (connect(s, (sockaddr*)&a, sizeof(a)) != 0) {
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
      closesocket(s);
      return kNoSocket;
    }
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    // Winsock reports a refused or failed attempt in the exception set and a successful one in the
    // write set, so both are watched.
    FD_SET(s, &failed);
    // 1500 ms becomes 1 second and 500000 microseconds.
    timeval t = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    // Winsock ignores the first argument. The result is 0 on timeout, and 1 with the socket
    // missing from the write set when the attempt failed.
    if (select(0, nullptr, &writable, &failed, &t) != 1 || !FD_ISSET(s, &writable)) {
      closesocket(s);
      return kNoSocket;
    }
  }
  nonBlocking = 0;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  BOOL on = TRUE;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&on, sizeof(on));
  return Wrap(s);
}

NetSocket NetTcpConnectStart(uint32_t address, uint16_t port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return kNoSocket;
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  sockaddr_in a = MakeAddress(address, port);
  // WSAEWOULDBLOCK means that the attempt is under way. The socket remains nonblocking for the
  // caller.
  if (connect(s, (sockaddr*)&a, sizeof(a)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
    closesocket(s);
    return kNoSocket;
  }
  return Wrap(s);
}

int NetTcpConnectFinished(NetSocket s) {
  int error = 0;
  int size = sizeof(error);
  // No pending error is also what an undecided attempt shows, so the peer name is asked for next
  // as the real proof.
  if (getsockopt(Raw(s), SOL_SOCKET, SO_ERROR, (char*)&error, &size) != 0 || error != 0) return 0;
  sockaddr_in peer = {};
  int peerSize = sizeof(peer);
  if (getpeername(Raw(s), (sockaddr*)&peer, &peerSize) != 0) return 0;  // not connected after all
  BOOL on = TRUE;
  setsockopt(Raw(s), IPPROTO_TCP, TCP_NODELAY, (const char*)&on, sizeof(on));
  return 1;
}

int NetSocketSendAll(NetSocket s, const void* data, size_t size) {
  const char* p = (const char*)data;
  while (size > 0) {
    // Winsock takes an int length, so large data goes out in pieces: 150000 bytes are offered as
    // 65536, 65536 and 18928 when each piece is taken whole.
    int n = send(Raw(s), p, size > 0x10000 ? 0x10000 : (int)size, 0);
    if (n <= 0) return 0;
    p += n;
    size -= (size_t)n;
  }
  return 1;
}

int NetSocketSendSome(NetSocket s, const void* data, size_t size) {
  // Unlike NetSocketSendAll this makes one attempt, and the caller sends the rest later. It
  // returns at once only on a nonblocking socket, since no per-call flag is passed.
  int n = send(Raw(s), (const char*)data, size > 0x10000 ? 0x10000 : (int)size, 0);
  if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
  return n;
}

int NetSocketSetNonBlocking(NetSocket s) {
  u_long nonBlocking = 1;
  return ioctlsocket(Raw(s), FIONBIO, &nonBlocking) == 0;
}

int NetSocketReceive(NetSocket s, void* buffer, size_t size) {
  int n = recv(Raw(s), (char*)buffer, size > 0x10000 ? 0x10000 : (int)size, 0);
  // An empty queue on a nonblocking socket gets its own value, as 0 already means that a TCP peer
  // has closed.
  if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? (int)kNetReceiveNothing : -1;
  return n;
}

NetSocket NetUdpOpen(uint32_t address, uint16_t port, int broadcast) {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return kNoSocket;
  BOOL on = TRUE;
  ClaimPort(s, port);
  if (broadcast) setsockopt(s, SOL_SOCKET, SO_BROADCAST, (const char*)&on, sizeof(on));
  sockaddr_in a = MakeAddress(address, port);
  if (bind(s, (sockaddr*)&a, sizeof(a)) != 0) {
    closesocket(s);
    return kNoSocket;
  }
  u_long nonBlocking = 1;
  // NetUdpReceiveFrom relies on this to return at once when no datagram is waiting.
  ioctlsocket(s, FIONBIO, &nonBlocking);
  return Wrap(s);
}

int NetUdpSendTo(NetSocket s, uint32_t address, uint16_t port, const void* data, size_t size) {
  sockaddr_in a = MakeAddress(address, port);
  return sendto(Raw(s), (const char*)data, (int)size, 0, (sockaddr*)&a, sizeof(a)) == (int)size;
}

int NetUdpReceiveFrom(NetSocket s, void* buffer, size_t size, uint32_t* address, uint16_t* port) {
  sockaddr_in a = {};
  int length = sizeof(a);
  int n = recvfrom(Raw(s), (char*)buffer, (int)size, 0, (sockaddr*)&a, &length);
  // Covers an empty queue, an error and also a datagram larger than the buffer, which Winsock
  // reports as a failure.
  if (n < 0) return -1;
  if (address) *address = ntohl(a.sin_addr.s_addr);
  if (port) *port = ntohs(a.sin_port);
  return n;
}

int NetSocketWaitReadable(const NetSocket* sockets, int count, int* ready, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  for (int i = 0; i < count && i < FD_SETSIZE; ++i) FD_SET(Raw(sockets[i]), &readable);
  timeval t = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  // A negative timeout passes a null pointer, which makes select wait without limit.
  int r = select(0, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &t);
  if (r < 0) return -1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    // select has reduced the set to the sockets that are ready. Those past FD_SETSIZE were not
    // added and so give 0.
    ready[i] = FD_ISSET(Raw(sockets[i]), &readable) ? 1 : 0;
    n += ready[i];
  }
  return n;
}

int NetSocketWait(const NetSocket* sockets, const int* wantWrite, int count, int* readable, int* writable,
                  int timeoutMs) {
  fd_set readSet, writeSet, failSet;
  FD_ZERO(&readSet);
  FD_ZERO(&writeSet);
  FD_ZERO(&failSet);
  for (int i = 0; i < count && i < FD_SETSIZE; ++i) {
    FD_SET(Raw(sockets[i]), &readSet);
    if (wantWrite && wantWrite[i]) {
      FD_SET(Raw(sockets[i]), &writeSet);
      // A failed connection attempt appears in this set and not in the write set. It is reported
      // as writable below, so the caller goes on to NetTcpConnectFinished and gets the failure
      // there.
      FD_SET(Raw(sockets[i]), &failSet);
    }
  }
  timeval t = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int r = select(0, &readSet, &writeSet, &failSet, timeoutMs < 0 ? nullptr : &t);
  if (r < 0) return -1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    readable[i] = FD_ISSET(Raw(sockets[i]), &readSet) ? 1 : 0;
    writable[i] = FD_ISSET(Raw(sockets[i]), &writeSet) || FD_ISSET(Raw(sockets[i]), &failSet) ? 1 : 0;
    // A socket with both flags set still adds only 1.
    n += readable[i] || writable[i];
  }
  return n;
}

uint16_t NetSocketLocalPort(NetSocket s) {
  sockaddr_in a = {};
  int size = sizeof(a);
  if (getsockname(Raw(s), (sockaddr*)&a, &size) != 0) return 0;
  return ntohs(a.sin_port);
}

void NetSocketClose(NetSocket s) {
  if (s != kNoSocket) closesocket(Raw(s));
}

int NetParseAddress(const char* text, uint32_t* address) {
  // Four decimal parts of 0-255 and nothing else (inet_addr would also take "1.2" and octal).
  if (!text) return 0;
  uint32_t value = 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    // The dot is required, and stepped over, before parts 1 to 3 but not before part 0.
    if (part && *p++ != '.') return 0;
    if (*p < '0' || *p > '9') return 0;
    unsigned n = 0;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
      // Three digits at most keeps n below 1000 and rejects "0001"; "010" passes and is read as
      // decimal 10.
      if (++digits > 3) return 0;
      n = n * 10 + (unsigned)(*p - '0');
    }
    if (n > 255) return 0;
    value = value << 8 | n;
  }
  // Anything left after the fourth part, even a space or a port, makes the text invalid.
  if (*p) return 0;
  if (address) *address = value;
  return 1;
}

uint32_t NetResolveHost(const char* name) {
  if (!name || !name[0]) return 0;
  uint32_t dotted = 0;
  // Literal addresses skip the lookup, which can block. A result of 0 stands for failure.
  if (NetParseAddress(name, &dotted)) return dotted;
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) return 0;
  uint32_t address = ntohl(((sockaddr_in*)result->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(result);
  return address;
}
