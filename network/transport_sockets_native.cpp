// transport_sockets_native.cpp -- the socket calls on POSIX (the native build).
#include "network/transport_sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {
// Wraps POSIX IPv4 sockets in plain functions whose addresses and ports are in host byte order,
// converted here and again when a peer is reported. A function that opens a socket closes it again
// when a later required step fails, so kNoSocket leaves nothing for the caller to release. A TCP
// client either blocks in NetTcpConnect or calls NetTcpConnectStart, waits for writability in
// NetSocketWait and then asks NetTcpConnectFinished. No state is kept between calls beyond the
// descriptors, which the caller ends with NetSocketClose.
sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  return a;
}
}  // namespace

int NetSocketStartup() { return 1; }

NetSocket NetTcpListen(uint32_t address, uint16_t port, uint16_t* boundPort) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return kNoSocket;
  // On POSIX this only lets a new listener follow one whose connections linger after it
  // closed; two listeners never share the port.
  int on = 1;
  // Must come before bind, which is where the option takes effect.
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in a = MakeAddress(address, port);
  if (bind(s, (sockaddr*)&a, sizeof(a)) != 0 || listen(s, 8) != 0) {
    close(s);
    return kNoSocket;
  }
  // With port 0 the system picks a free port at bind, so the real number has to be read back from
  // the socket.
  if (boundPort) *boundPort = NetSocketLocalPort(s);
  return s;
}

NetSocket NetTcpAccept(NetSocket listener, uint32_t* address) {
  sockaddr_in a = {};
  socklen_t size = sizeof(a);
  int s = accept((int)listener, (sockaddr*)&a, &size);
  if (s < 0) return kNoSocket;
  int on = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  if (address) *address = ntohl(a.sin_addr.s_addr);
  return s;
}

NetSocket NetTcpConnect(uint32_t address, uint16_t port, int timeoutMs) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return kNoSocket;
  // The original flags are kept so that the socket can be made blocking again once the connection
  // stands.
  const int flags = fcntl(s, F_GETFL, 0);
  fcntl(s, F_SETFL, flags | O_NONBLOCK);
  sockaddr_in a = MakeAddress(address, port);
  int r = connect(s, (sockaddr*)&a, sizeof(a));
  if (r != 0 && errno != EINPROGRESS) {
    close(s);
    return kNoSocket;
  }
  if (r != 0) {
    // POLLOUT is raised when the attempt ends, whether it succeeded or failed, so SO_ERROR has to
    // tell the two apart. A timeout makes poll return 0 and is treated as failure.
    pollfd p = {s, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof(error);
    if (poll(&p, 1, timeoutMs) != 1 || getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      close(s);
      return kNoSocket;
    }
  }
  fcntl(s, F_SETFL, flags);
  int on = 1;
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  return s;
}

NetSocket NetTcpConnectStart(uint32_t address, uint16_t port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return kNoSocket;
  fcntl(s, F_SETFL, fcntl(s, F_GETFL, 0) | O_NONBLOCK);
  sockaddr_in a = MakeAddress(address, port);
  // EINPROGRESS is the normal answer here: the returned socket is still connecting and stays
  // nonblocking afterwards.
  if (connect(s, (sockaddr*)&a, sizeof(a)) != 0 && errno != EINPROGRESS) {
    close(s);
    return kNoSocket;
  }
  return s;
}

int NetTcpConnectFinished(NetSocket s) {
  int error = 0;
  socklen_t size = sizeof(error);
  // A nonzero SO_ERROR is the reason the attempt failed. Zero is not proof of success, since an
  // attempt still under way has no error either, hence the getpeername check below.
  if (getsockopt((int)s, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return 0;
  sockaddr_in peer = {};
  socklen_t peerSize = sizeof(peer);
  if (getpeername((int)s, (sockaddr*)&peer, &peerSize) != 0) return 0;  // not connected after all
  int on = 1;
  setsockopt((int)s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  return 1;
}

// Loops because send may take only part of the data. A result of 0 can follow a partial send, and
// a full buffer on a nonblocking socket ends the loop that way too, so the stream cannot simply be
// resumed.
int NetSocketSendAll(NetSocket s, const void* data, size_t size) {
  const char* p = (const char*)data;
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the process.
    ssize_t n = send((int)s, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    p += n;
    size -= (size_t)n;
  }
  return 1;
}

int NetSocketSendSome(NetSocket s, const void* data, size_t size) {
  for (;;) {
    // MSG_DONTWAIT makes this one call nonblocking whatever mode the socket is in. A full buffer
    // gives 0, an error -1, otherwise the count of bytes taken, which may be less than size.
    ssize_t n = send((int)s, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return (int)n;
  }
}

int NetSocketSetNonBlocking(NetSocket s) {
  const int flags = fcntl((int)s, F_GETFL, 0);
  return flags >= 0 && fcntl((int)s, F_SETFL, flags | O_NONBLOCK) == 0;
}

int NetSocketReceive(NetSocket s, void* buffer, size_t size) {
  for (;;) {
    ssize_t n = recv((int)s, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Nothing waiting needs its own value because 0 from recv on a TCP socket means that the peer
    // has closed its side.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? (int)kNetReceiveNothing : -1;
    return (int)n;
  }
}

NetSocket NetUdpOpen(uint32_t address, uint16_t port, int broadcast) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return kNoSocket;
  int on = 1;
  if (broadcast) setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
  sockaddr_in a = MakeAddress(address, port);
  if (bind(s, (sockaddr*)&a, sizeof(a)) != 0) {
    close(s);
    return kNoSocket;
  }
  return s;
}

int NetUdpSendTo(NetSocket s, uint32_t address, uint16_t port, const void* data, size_t size) {
  sockaddr_in a = MakeAddress(address, port);
  return sendto((int)s, data, size, 0, (sockaddr*)&a, sizeof(a)) == (ssize_t)size;
}

int NetUdpReceiveFrom(NetSocket s, void* buffer, size_t size, uint32_t* address, uint16_t* port) {
  sockaddr_in a = {};
  socklen_t length = sizeof(a);
  // Does not wait: -1 stands for no datagram as well as for an error, while 0 is an empty
  // datagram. A datagram longer than the buffer is cut to fit.
  ssize_t n = recvfrom((int)s, buffer, size, MSG_DONTWAIT, (sockaddr*)&a, &length);
  if (n < 0) return -1;
  if (address) *address = ntohl(a.sin_addr.s_addr);
  if (port) *port = ntohs(a.sin_port);
  return (int)n;
}

int NetSocketWaitReadable(const NetSocket* sockets, int count, int* ready, int timeoutMs) {
  std::vector<pollfd> p((size_t)count);
  for (int i = 0; i < count; ++i) {
    p[(size_t)i].fd = (int)sockets[i];
    p[(size_t)i].events = POLLIN;
    p[(size_t)i].revents = 0;
  }
  int r = poll(p.data(), (nfds_t)count, timeoutMs);
  // A signal counts as a wait with nothing ready, but the ready array has not been written then,
  // so read it only after a positive result.
  if (r < 0) return errno == EINTR ? 0 : -1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    // A hangup or error counts as readable so that the caller goes on to receive and learns of it
    // there.
    ready[i] = (p[(size_t)i].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
    n += ready[i];
  }
  return n;
}

int NetSocketWait(const NetSocket* sockets, const int* wantWrite, int count, int* readable, int* writable,
                  int timeoutMs) {
  std::vector<pollfd> p((size_t)count);
  for (int i = 0; i < count; ++i) {
    p[(size_t)i].fd = (int)sockets[i];
    p[(size_t)i].events = (short)(POLLIN | (wantWrite && wantWrite[i] ? POLLOUT : 0));
    p[(size_t)i].revents = 0;
  }
  int r = poll(p.data(), (nfds_t)count, timeoutMs);
  if (r < 0) return errno == EINTR ? 0 : -1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const short got = p[(size_t)i].revents;
    readable[i] = (got & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
    // POLLERR sets both flags, even for a socket that did not ask for writing. That also wakes a
    // caller whose connection attempt failed.
    writable[i] = (got & (POLLOUT | POLLERR)) ? 1 : 0;
    // Counts sockets, not flags: one that is both readable and writable adds 1.
    n += readable[i] || writable[i];
  }
  return n;
}

uint16_t NetSocketLocalPort(NetSocket s) {
  sockaddr_in a = {};
  socklen_t size = sizeof(a);
  if (getsockname((int)s, (sockaddr*)&a, &size) != 0) return 0;
  return ntohs(a.sin_port);
}

void NetSocketClose(NetSocket s) {
  if (s != kNoSocket) close((int)s);
}

int NetParseAddress(const char* text, uint32_t* address) {
  in_addr a = {};
  if (!text || inet_pton(AF_INET, text, &a) != 1) return 0;
  if (address) *address = ntohl(a.s_addr);
  return 1;
}

uint32_t NetResolveHost(const char* name) {
  if (!name || !name[0]) return 0;
  uint32_t dotted = 0;
  if (NetParseAddress(name, &dotted)) return dotted;
  addrinfo hints = {};
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result) return 0;
  uint32_t address = ntohl(((sockaddr_in*)result->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(result);
  return address;
}
