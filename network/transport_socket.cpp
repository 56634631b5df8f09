// transport_socket.cpp -- the TCP/IP transport.
//
// Design notes:
//  1. Topology: a star. The host listens on the fixed game port and answers search queries on
//     the UDP search port; when another program holds either port, hosting fails
//     (kDpErrPortInUse) rather than moving to a port no guest would look at. Every message
//     between guests passes the host, which checks what it passes on (transport.h, notes 5).
//  2. The search: with no host address in the connection data, a UDP query goes to the local
//     broadcast address and to 127.0.0.1 every 500 ms. With an address, the search asks that
//     host over TCP on the game port instead (a session query), once a second, so that a game
//     across a router needs only the host's TCP port forwarded. A dotted address is taken as
//     it is; a name is resolved once, on a thread of its own, never on the caller's. Until a
//     session is found, EnumSessions answers how the last query went: kDpErrConnecting (not
//     known yet), kDpErrUnknownHost (no such name), kDpErrNoSessions (nobody hosts there: the
//     connection was refused or not answered as a host answers), kDpErrTimeout (no answer).
//  3. Frames on TCP: u32 length (kind and body), u8 kind, body; integers little-endian.
//       1 join request   guest->host  application id, instance id
//       2 join reply     host->guest  result, description, reserved player id, player count,
//                                     players
//       3 create request guest->host  flags, short name (creates the reserved player)
//       5 player added   host->guest  player
//       6 player removed host->guest  id, flags
//       7 destroy        guest->host  id
//       8 message        both         from, to, data
//       9 description    host->guest  description
//      10 keep-alive     both         (empty)
//      11 session query  guest->host  application id (before any join, on a connection of its own)
//      12 session answer host->guest  description (with the current players)
//     A player on the wire is id, flags and a 20-byte name; a description is flags, instance,
//     application, max and current players and the 256-byte name.
//  4. Checks (a peer is never trusted): a frame longer than kMaxFrame, of an unknown kind, of
//     a wrong length for its kind, or sent before the join was accepted (but a session query)
//     ends that connection. The host accepts a message only from a player of the connection
//     it came on and never lets a guest create the server player or any player but the one
//     its join reserved; a guest accepts a message only from a player it was told about and
//     only for its own player or all. The host holds at most 8 connections and drops one that
//     has not joined within 10 seconds. Each such drop is logged.
//  5. Threads: one I/O thread per service waits on every socket (and a wake-up socket), reads
//     and handles frames with the service's mutex held. Sending never waits for a peer: a
//     frame goes into the peer's outbox, as much of it as the socket takes at once is written
//     by the caller, and the I/O thread writes the rest when the socket takes more. An outbox
//     holds at most kNetOutboxLimit bytes; a peer that lets more pile up is dropped.
//  6. Nothing waits for the network on the caller's thread. A join connects and asks the host
//     on the I/O thread: with kDpOpenReturnStatus, Open answers kDpErrConnecting until it is
//     done, then its result (kDpErrNoConnection refused, kDpErrTimeout no answer within 5
//     seconds for the connection and 5 for the reply, the host's refusal); without it Open
//     waits for that. Close ends a join under way. The join reply reserves the guest's player
//     id (the host counts it against the session's maximum), so CreatePlayer makes the player
//     at once and tells the host, which creates it before it reads anything later from that
//     guest. Until then the host passes the guest no message for all: it had no player yet.
//  7. A guest that loses its host gets the destroy messages of the remote players (the server
//     player first) and a session-lost message. A host that loses a guest destroys that
//     guest's players for everybody.
//  8. Keep-alive: each side sends a keep-alive frame after a quarter of the keep-alive limit
//     without sending anything; a joined peer heard nothing from for longer than the limit is
//     dropped as a lost one (notes 7), so a vanished machine is reported like a departed one.
#include "network/transport_socket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "network/transport.h"
#include "network/transport_sockets.h"

namespace {

std::atomic<uint16_t> g_searchPort{kNetDefaultSearchPort};
std::atomic<uint16_t> g_gamePort{kNetDefaultGamePort};
std::atomic<int> g_keepAliveMs{kNetKeepAliveMs};
std::atomic<uint32_t> g_outboxLimit{kNetOutboxLimit};

enum FrameKind : uint8_t {
  kFrameJoinRequest = 1,
  kFrameJoinReply = 2,
  kFrameCreateRequest = 3,
  kFramePlayerAdded = 5,
  kFramePlayerRemoved = 6,
  kFrameDestroy = 7,
  kFrameMessage = 8,
  kFrameDescription = 9,
  kFrameKeepAlive = 10,
  kFrameSessionQuery = 11,
  kFrameSessionAnswer = 12,
};

enum {
  kMaxFrame = kNetMaxMessageSize + 16,
  kWireDescSize = 300,
  kWirePlayerSize = 28,
  kJoinReplyHead = 4 + kWireDescSize + 4 + 4,  // result, description, reserved id, player count
  kMaxPlayers = 16,
  kReplyTimeoutMs = 5000,    // a join: the host's reply after the connection
  kConnectTimeoutMs = 5000,  // a join: the connection
  kQueryTimeoutMs = 3000,    // a session query to a typed host: connection and answer
  kQueryRepeatMs = 1000,
  kSearchRepeatMs = 500,
  kSearchForgetMs = 4000,
  kQuerySize = 24,
  kAnswerSize = 312,
  kMaxConnections = 8,       // a host takes at most this many connections at a time
  kJoinDeadlineMs = 10000,   // a connection that has not joined by then is dropped
  kCloseFlushMs = 500,       // how long Close goes on writing what the outboxes still hold
  kBusyWaitMs = 50,          // the I/O thread's longest wait while a join or a typed search runs
};
const uint32_t kQueryMagic = 0x51564154u;   // "TAVQ"
const uint32_t kAnswerMagic = 0x52564154u;  // "TAVR"
const uint32_t kSearchVersion = 1;

void LogDrop(const char* what) { fprintf(stderr, "netcore: %s\n", what); }

void PutDesc(uint8_t* out, const DpSessionDesc& d) {
  PutLe32(out, 0, d.flags);
  memcpy(out + 4, &d.instance, 16);
  memcpy(out + 20, &d.application, 16);
  PutLe32(out, 36, d.maxPlayers);
  PutLe32(out, 40, d.currentPlayers);
  memcpy(out + 44, d.sessionName, 256);
  out[44 + 255] = 0;
}

void GetDesc(const uint8_t* in, DpSessionDesc* d) {
  ClearDpSessionDesc(d);
  d->flags = GetLe32(in, 0);
  memcpy(&d->instance, in + 4, 16);
  memcpy(&d->application, in + 20, 16);
  d->maxPlayers = GetLe32(in, 36);
  d->currentPlayers = GetLe32(in, 40);
  memcpy(d->sessionName, in + 44, 256);
  d->sessionName[255] = 0;
}

void PutPlayer(uint8_t* out, uint32_t id, uint32_t flags, const char* name) {
  PutLe32(out, 0, id);
  PutLe32(out, 4, flags);
  memset(out + 8, 0, kDpShortNameSize);
  if (name) memcpy(out + 8, name, strnlen(name, kDpShortNameSize - 1));
}

typedef std::chrono::steady_clock Clock;

struct Connection {
  NetSocket socket = kNoSocket;
  std::vector<uint8_t> input;      // bytes of an unfinished frame
  std::vector<uint8_t> outbox;     // frames not yet taken by the socket, from outboxHead on
  size_t outboxHead = 0;
  int joined = 0;                  // the host accepted its join
  int connecting = 0;              // guest: the TCP connection is not made yet
  int query = 0;                   // guest: a session query to a typed host, not the session
  uint32_t reservedId = 0;         // host: the player id its join reserved, not created yet
  std::vector<uint32_t> players;   // host: the players this connection created
  int closing = 0;                 // to be dropped by the I/O thread
  Clock::time_point opened = Clock::now();
  Clock::time_point lastHeard = Clock::now();  // the last bytes received
  Clock::time_point lastSent = Clock::now();   // the last frame queued
  size_t Pending() const { return outbox.size() - outboxHead; }
};

struct FoundHost {
  DpSessionDesc desc;
  uint32_t address;
  uint16_t port;
  std::chrono::steady_clock::time_point seen;
};

// A host name being resolved on a thread of its own; shared with that thread, which may
// outlive the service (a name server can keep it waiting long after the guest gave up).
struct NameLookup {
  std::mutex mutex;
  int done = 0;
  uint32_t address = 0;  // 0: no such name
};

// A join under way (guest; notes 6).
struct PendingJoin {
  int active = 0;
  int done = 0;
  DpResult result = kDpOk;
  Clock::time_point deadline;
  uint32_t run = 0;  // which join this is, so a waiter knows when Close ended its own
};

class SocketService : public NetTransportBase {
 public:
  SocketService()
      : searchPort_(g_searchPort.load()),
        gamePort_(g_gamePort.load()),
        keepAliveMs_(g_keepAliveMs.load()),
        outboxLimit_(g_outboxLimit.load()) {}
  ~SocketService() override {
    Close();
    StopThread();
    NetSocketClose(searchSocket_);
    NetSocketClose(wakeSocket_);
    if (query_) {
      NetSocketClose(query_->socket);
      delete query_;
    }
  }
  DpResult Initialize(const DpConnection& connection) override;
  DpResult EnumSessions(const DpSessionDesc* desc, uint32_t timeoutMs, DpEnumSessionsCallback callback,
                        void* context, uint32_t flags) override;
  DpResult Open(const DpSessionDesc* desc, uint32_t flags) override;
  DpResult Close() override;
  DpResult CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void* data,
                        uint32_t size, uint32_t flags) override;
  DpResult DestroyPlayer(uint32_t id) override;
  DpResult Send(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size) override;
  DpResult SetSessionDesc(const DpSessionDesc* desc, uint32_t flags) override;

 private:
  // ---- threads and sockets ----
  int StartThread();
  void StopThread();
  void Wake();
  void ThreadMain();
  void ReadConnection(Connection* c);
  void HandleFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size);
  void HostFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size);
  void GuestFrameLocked(uint8_t kind, const uint8_t* body, uint32_t size);
  void QueryFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size);
  void DropConnectionLocked(Connection* c, const char* why);
  void HostLostGuestLocked(Connection* c);
  void GuestLostHostLocked();
  int SendFrameLocked(Connection* c, uint8_t kind, const void* body, uint32_t size);
  // Writes what the socket takes now of the outbox; 0 when the connection was dropped.
  int FlushLocked(Connection* c);
  // A connection of NetTcpConnectStart turned writable: the join request or the session query
  // goes out, or the connection failed (I/O thread).
  void ConnectedLocked(Connection* c);
  // The keep-alives due and the peers silent for too long (I/O thread).
  void KeepAliveLocked();
  // Close: goes on writing the outboxes for at most kCloseFlushMs.
  void FlushBeforeCloseLocked(std::unique_lock<std::mutex>& lock);
  int SendFrame2Locked(Connection* c, uint8_t kind, const void* head, uint32_t headSize, const void* data,
                       uint32_t dataSize);
  void BroadcastFrameLocked(Connection* except, uint8_t kind, const void* body, uint32_t size);
  Connection* OwnerLocked(uint32_t playerId);
  // A guest's connection to its host (the first one not being dropped), or null.
  Connection* HostConnectionLocked() {
    for (Connection* c : connections_)
      if (!c->closing) return c;
    return nullptr;
  }
  // Players and the ids that joins reserved (host): what the session's maximum counts.
  uint32_t CountSeatsLocked() const;
  void AnswerSearch();
  void ReadSearchAnswers();
  // A session found (by either search): its entry takes the newest answer.
  void NoteFoundHostLocked(const FoundHost& f);
  void SendSearchQueries();
  // ---- the search of a typed host (notes 2), I/O thread ----
  void TypedSearchLocked();
  void StartQueryLocked();
  // The query in flight ended: `status` is how (kDpOk an answer came).
  void EndQueryLocked(DpResult status);
  // ---- joining (notes 6) ----
  DpResult ApplyJoinReplyLocked(const uint8_t* body, uint32_t size);
  // The join under way ends with `result`; on a failure its connection goes.
  void FinishJoinLocked(DpResult result);
  // Open's answer about the join under way: kDpErrConnecting while it runs and `poll`, else
  // its result once it ended (the join is then over).
  DpResult JoinAnswerLocked(std::unique_lock<std::mutex>& lock, int poll);

  uint16_t searchPort_;
  uint16_t gamePort_;
  int keepAliveMs_;
  uint32_t outboxLimit_;
  char address_[64] = {};
  int host_ = 0;                  // 1 host, 0 guest or nothing
  uint32_t nextId_ = 0x10000;
  NetSocket listener_ = kNoSocket;
  NetSocket searchSocket_ = kNoSocket;  // host: answers; guest: queries and answers
  NetSocket wakeSocket_ = kNoSocket;
  uint16_t wakePort_ = 0;
  uint16_t tcpPort_ = 0;
  std::vector<Connection*> connections_;  // host: the guests; guest: the host
  std::thread thread_;
  std::atomic<int> stop_{0};
  int searching_ = 0;
  std::chrono::steady_clock::time_point lastQuery_;
  std::vector<FoundHost> found_;
  DpGuid searchApplication_ = {};          // the program whose sessions the search looks for
  // The typed host (notes 2).
  int typed_ = 0;                          // the connection data named a host
  std::shared_ptr<NameLookup> lookup_;     // while its name is being resolved
  int typedKnown_ = 0;                     // 0 not yet, 1 its address is typedAddress_, -1 no such name
  uint32_t typedAddress_ = 0;
  DpResult typedStatus_ = kDpErrConnecting;  // how the last query went
  Connection* query_ = nullptr;            // the query in flight
  Clock::time_point queryDeadline_;
  Clock::time_point nextQuery_;
  // Joining (guest).
  PendingJoin join_;
  std::condition_variable joinCondition_;
  uint32_t reservedId_ = 0;                // the player id the host's join reply reserved
};

// ---------------------------------------------------------------- threads and sockets

int SocketService::StartThread() {
  if (thread_.joinable()) return 1;
  if (!NetSocketStartup()) return 0;
  if (wakeSocket_ == kNoSocket) {
    wakeSocket_ = NetUdpOpen(kNetAddressLoopback, 0, 0);
    if (wakeSocket_ == kNoSocket) return 0;
    wakePort_ = NetSocketLocalPort(wakeSocket_);
  }
  stop_ = 0;
  thread_ = std::thread(&SocketService::ThreadMain, this);
  return 1;
}

void SocketService::StopThread() {
  if (!thread_.joinable()) return;
  stop_ = 1;
  Wake();
  thread_.join();
}

void SocketService::Wake() {
  if (wakeSocket_ == kNoSocket) return;
  const uint8_t byte = 0;
  NetUdpSendTo(wakeSocket_, kNetAddressLoopback, wakePort_, &byte, 1);
}

void SocketService::ThreadMain() {
  std::vector<NetSocket> sockets;
  std::vector<Connection*> owners;
  std::vector<int> ready, writable, wantWrite;
  const int idleWaitMs = keepAliveMs_ / 4 < 1000 ? (keepAliveMs_ / 4 > 10 ? keepAliveMs_ / 4 : 10) : 1000;
  while (!stop_) {
    sockets.clear();
    owners.clear();
    wantWrite.clear();
    int waitMs = idleWaitMs;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      TypedSearchLocked();
      if ((join_.active && !join_.done) || (typed_ && searching_) || query_) waitMs = std::min(waitMs, (int)kBusyWaitMs);
      sockets.push_back(wakeSocket_);
      owners.push_back(nullptr);
      wantWrite.push_back(0);
      if (listener_ != kNoSocket) {
        sockets.push_back(listener_);
        owners.push_back(nullptr);
        wantWrite.push_back(0);
      }
      if (searchSocket_ != kNoSocket) {
        sockets.push_back(searchSocket_);
        owners.push_back(nullptr);
        wantWrite.push_back(0);
      }
      std::vector<Connection*> all = connections_;
      if (query_) all.push_back(query_);
      for (Connection* c : all) {
        if (c->closing) continue;
        sockets.push_back(c->socket);
        owners.push_back(c);
        wantWrite.push_back(c->connecting || c->Pending() > 0);
      }
    }
    ready.assign(sockets.size(), 0);
    writable.assign(sockets.size(), 0);
    int n = NetSocketWait(sockets.data(), wantWrite.data(), (int)sockets.size(), ready.data(), writable.data(), waitMs);
    if (n < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    for (size_t i = 0; i < sockets.size() && !stop_; ++i) {
      if (writable[i] && owners[i]) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (owners[i]->closing) continue;
        if (owners[i]->connecting) {
          ConnectedLocked(owners[i]);
          continue;  // whatever it has to say comes with the next turn
        }
        FlushLocked(owners[i]);
      }
      if (!ready[i]) continue;
      if (sockets[i] == wakeSocket_) {
        uint8_t scrap[16];
        while (NetUdpReceiveFrom(wakeSocket_, scrap, sizeof(scrap), nullptr, nullptr) > 0) {
        }
      } else if (sockets[i] == listener_) {
        NetSocket s = NetTcpAccept(listener_, nullptr);
        if (s != kNoSocket) {
          std::lock_guard<std::mutex> lock(mutex_);
          if (connections_.size() >= kMaxConnections) {
            LogDrop("too many connections: a new one is refused");
            NetSocketClose(s);
          } else {
            NetSocketSetNonBlocking(s);
            Connection* c = new Connection;
            c->socket = s;
            connections_.push_back(c);
          }
        }
      } else if (sockets[i] == searchSocket_) {
        if (host_) {
          AnswerSearch();
        } else {
          ReadSearchAnswers();
        }
      } else if (owners[i] && !owners[i]->connecting) {
        ReadConnection(owners[i]);
      }
    }
    // Forget the connections that were dropped, and those that never joined in time.
    std::lock_guard<std::mutex> lock(mutex_);
    KeepAliveLocked();
    const auto now = Clock::now();
    if (join_.active && !join_.done && now > join_.deadline) FinishJoinLocked(kDpErrTimeout);
    if (query_ && !query_->closing && now > queryDeadline_) EndQueryLocked(kDpErrTimeout);
    const auto deadline = now - std::chrono::milliseconds(kJoinDeadlineMs);
    for (Connection* c : connections_)
      if (host_ && !c->joined && !c->closing && c->opened < deadline) DropConnectionLocked(c, "no join in time");
    for (size_t i = 0; i < connections_.size();) {
      if (connections_[i]->closing) {
        NetSocketClose(connections_[i]->socket);
        delete connections_[i];
        connections_.erase(connections_.begin() + (long)i);
      } else {
        ++i;
      }
    }
    if (query_ && query_->closing) {
      NetSocketClose(query_->socket);
      delete query_;
      query_ = nullptr;
    }
  }
}

void SocketService::ReadConnection(Connection* c) {
  uint8_t chunk[16384];
  int n = NetSocketReceive(c->socket, chunk, sizeof(chunk));
  if (n == kNetReceiveNothing) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (c->closing) return;
  c->lastHeard = Clock::now();
  if (n <= 0) {
    DropConnectionLocked(c, n == 0 ? nullptr : "connection failed");
    return;
  }
  c->input.insert(c->input.end(), chunk, chunk + n);
  size_t used = 0;
  while (!c->closing && c->input.size() - used >= 5) {
    const uint32_t length = GetLe32(c->input.data() + used, 0);
    if (length < 1 || length > kMaxFrame) {
      DropConnectionLocked(c, "frame of a bad length");
      return;
    }
    if (c->input.size() - used < 4 + (size_t)length) break;
    const uint8_t* frame = c->input.data() + used + 4;
    HandleFrameLocked(c, frame[0], frame + 1, length - 1);
    used += 4 + length;
  }
  if (!c->closing) c->input.erase(c->input.begin(), c->input.begin() + (long)used);
}

int SocketService::SendFrame2Locked(Connection* c, uint8_t kind, const void* head, uint32_t headSize,
                                    const void* data, uint32_t dataSize) {
  if (!c || c->closing) return 0;
  const size_t frameSize = 5 + (size_t)headSize + dataSize;
  if (c->Pending() + frameSize > outboxLimit_) {
    DropConnectionLocked(c, "a peer that takes no more messages (its outbox is full)");
    return 0;
  }
  const int wasEmpty = c->Pending() == 0;
  uint8_t prefix[5];
  PutLe32(prefix, 0, (uint32_t)(1 + headSize + dataSize));
  prefix[4] = kind;
  c->outbox.insert(c->outbox.end(), prefix, prefix + 5);
  if (headSize) c->outbox.insert(c->outbox.end(), (const uint8_t*)head, (const uint8_t*)head + headSize);
  if (dataSize) c->outbox.insert(c->outbox.end(), (const uint8_t*)data, (const uint8_t*)data + dataSize);
  c->lastSent = Clock::now();
  if (c->connecting) return 1;  // written once the connection is made
  if (!FlushLocked(c)) return 0;
  if (wasEmpty && c->Pending()) Wake();  // the I/O thread writes the rest when the socket takes it
  return 1;
}

int SocketService::FlushLocked(Connection* c) {
  while (c->Pending()) {
    const int n = NetSocketSendSome(c->socket, c->outbox.data() + c->outboxHead, c->Pending());
    if (n < 0) {
      DropConnectionLocked(c, "send failed");
      return 0;
    }
    if (n == 0) break;
    c->outboxHead += (size_t)n;
  }
  if (!c->Pending()) {
    c->outbox.clear();
    c->outboxHead = 0;
  } else if (c->outboxHead >= 65536 && c->outboxHead * 2 >= c->outbox.size()) {
    c->outbox.erase(c->outbox.begin(), c->outbox.begin() + (long)c->outboxHead);
    c->outboxHead = 0;
  }
  return 1;
}

void SocketService::ConnectedLocked(Connection* c) {
  if (!NetTcpConnectFinished(c->socket)) {
    if (c->query) {
      EndQueryLocked(kDpErrNoSessions);  // nothing listens there
    } else {
      FinishJoinLocked(kDpErrNoConnection);
    }
    return;
  }
  c->connecting = 0;
  c->lastHeard = c->lastSent = Clock::now();
  if (c->query) {
    uint8_t query[16];
    memcpy(query, &searchApplication_, 16);
    SendFrameLocked(c, kFrameSessionQuery, query, sizeof(query));
    return;
  }
  // The connection is made: the join request (queued by Open) goes out; the host has its
  // own time to answer.
  join_.deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  FlushLocked(c);
}

void SocketService::KeepAliveLocked() {
  const auto now = Clock::now();
  const auto silence = std::chrono::milliseconds(keepAliveMs_);
  for (Connection* c : connections_) {
    if (c->closing || !c->joined) continue;
    if (now - c->lastHeard > silence) {
      DropConnectionLocked(c, "a peer silent for longer than the keep-alive limit");
      continue;
    }
    if (now - c->lastSent >= silence / 4) SendFrameLocked(c, kFrameKeepAlive, nullptr, 0);
  }
}

void SocketService::FlushBeforeCloseLocked(std::unique_lock<std::mutex>& lock) {
  const auto limit = Clock::now() + std::chrono::milliseconds(kCloseFlushMs);
  for (;;) {
    std::vector<NetSocket> sockets;
    std::vector<Connection*> owners;
    for (Connection* c : connections_) {
      if (c->closing || c->connecting || !c->Pending()) continue;
      sockets.push_back(c->socket);
      owners.push_back(c);
    }
    if (sockets.empty() || Clock::now() >= limit) return;
    std::vector<int> readable(sockets.size()), writable(sockets.size()), want(sockets.size(), 1);
    lock.unlock();
    NetSocketWait(sockets.data(), want.data(), (int)sockets.size(), readable.data(), writable.data(), 50);
    lock.lock();
    for (size_t i = 0; i < owners.size(); ++i)
      if (writable[i] && !owners[i]->closing) FlushLocked(owners[i]);
  }
}

int SocketService::SendFrameLocked(Connection* c, uint8_t kind, const void* body, uint32_t size) {
  return SendFrame2Locked(c, kind, body, size, nullptr, 0);
}

void SocketService::BroadcastFrameLocked(Connection* except, uint8_t kind, const void* body, uint32_t size) {
  for (Connection* c : connections_)
    if (c != except && c->joined && !c->closing) SendFrameLocked(c, kind, body, size);
}

Connection* SocketService::OwnerLocked(uint32_t playerId) {
  for (Connection* c : connections_)
    for (uint32_t id : c->players)
      if (id == playerId) return c;
  return nullptr;
}

uint32_t SocketService::CountSeatsLocked() const {
  uint32_t seats = (uint32_t)CountPlayersLocked();
  for (const Connection* c : connections_) seats += !c->closing && c->reservedId != 0;
  return seats;
}

void SocketService::DropConnectionLocked(Connection* c, const char* why) {
  if (c->closing) return;
  if (c->query) {
    EndQueryLocked(kDpErrNoSessions);  // it closed or said what no host says
    return;
  }
  c->closing = 1;
  if (why) LogDrop(why);
  if (host_) {
    HostLostGuestLocked(c);
  } else {
    GuestLostHostLocked();
  }
  Wake();
}

void SocketService::HostLostGuestLocked(Connection* c) {
  std::vector<uint32_t> gone = c->players;
  c->players.clear();
  c->reservedId = 0;
  for (uint32_t id : gone) {
    NetPlayerEntry* p = FindPlayerLocked(id);
    if (!p) continue;
    NetPlayerEntry copy = *p;
    RemovePlayerLocked(id);
    QueueDestroyPlayerLocked(copy);
    uint8_t body[8];
    PutLe32(body, 0, copy.id);
    PutLe32(body, 4, copy.flags);
    BroadcastFrameLocked(c, kFramePlayerRemoved, body, sizeof(body));
  }
}

void SocketService::GuestLostHostLocked() {
  if (join_.active && !join_.done) FinishJoinLocked(kDpErrConnectionLost);
  reservedId_ = 0;
  if (!open_) return;
  std::vector<NetPlayerEntry> remote;
  for (const NetPlayerEntry& p : players_)
    if (!p.local) {
      if (p.flags & kDpPlayerServer) {
        remote.insert(remote.begin(), p);
      } else {
        remote.push_back(p);
      }
    }
  for (const NetPlayerEntry& p : remote) {
    RemovePlayerLocked(p.id);
    QueueDestroyPlayerLocked(p);
  }
  QueueSessionLostLocked();
  open_ = 0;
}

// ---------------------------------------------------------------- frames

void SocketService::HandleFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size) {
  if (c->query) {
    QueryFrameLocked(c, kind, body, size);
  } else if (host_) {
    HostFrameLocked(c, kind, body, size);
  } else {
    GuestFrameLocked(kind, body, size);
  }
}

void SocketService::HostFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size) {
  if (!c->joined && kind != kFrameJoinRequest && kind != kFrameSessionQuery) {
    DropConnectionLocked(c, "frame before the join");
    return;
  }
  switch (kind) {
    case kFrameSessionQuery: {
      if (size != 16 || c->joined || memcmp(body, &desc_.application, 16) != 0) {
        DropConnectionLocked(c, "bad session query");
        return;
      }
      uint8_t answer[kWireDescSize];
      DpSessionDesc d = desc_;
      d.currentPlayers = CountSeatsLocked();
      PutDesc(answer, d);
      SendFrameLocked(c, kFrameSessionAnswer, answer, sizeof(answer));  // the guest closes it
      return;
    }
    case kFrameJoinRequest: {
      if (size != 32 || c->joined) {
        DropConnectionLocked(c, "bad join request");
        return;
      }
      DpGuid application, instance;
      memcpy(&application, body, 16);
      memcpy(&instance, body + 16, 16);
      DpResult result = kDpOk;
      if (!IsSameDpGuid(application, desc_.application) || !IsSameDpGuid(instance, desc_.instance)) {
        result = kDpErrNoSessions;
      } else if (desc_.flags & (kDpSessionJoinDisabled | kDpSessionNewPlayersDisabled)) {
        result = kDpErrNoNewPlayers;
      } else if (desc_.maxPlayers && CountSeatsLocked() >= desc_.maxPlayers) {
        result = kDpErrCantCreatePlayer;  // the session is full: no player can be made for it
      }
      std::vector<uint8_t> reply(kJoinReplyHead);
      PutLe32(reply.data(), 0, (uint32_t)result);
      DpSessionDesc d = desc_;
      d.currentPlayers = CountSeatsLocked();
      PutDesc(reply.data() + 4, d);
      if (result == kDpOk) {
        c->reservedId = nextId_++;
        PutLe32(reply.data(), 4 + kWireDescSize, c->reservedId);
        PutLe32(reply.data(), 4 + kWireDescSize + 4, (uint32_t)players_.size());
        for (const NetPlayerEntry& p : players_) {
          uint8_t player[kWirePlayerSize];
          PutPlayer(player, p.id, p.flags, p.name);
          reply.insert(reply.end(), player, player + kWirePlayerSize);
        }
      }
      if (SendFrameLocked(c, kFrameJoinReply, reply.data(), (uint32_t)reply.size()) && result == kDpOk) c->joined = 1;
      return;
    }
    case kFrameCreateRequest: {
      if (size != 4 + kDpShortNameSize || !c->reservedId) {
        DropConnectionLocked(c, "create of a player the join did not reserve");
        return;
      }
      char name[kDpShortNameSize];
      memcpy(name, body + 4, sizeof(name));
      name[sizeof(name) - 1] = 0;
      const uint32_t id = c->reservedId;
      c->reservedId = 0;
      NetPlayerEntry* p = AddPlayerLocked(id, 0, name, 0, nullptr);  // never the server player
      c->players.push_back(id);
      uint8_t added[kWirePlayerSize];
      PutPlayer(added, p->id, p->flags, p->name);
      NetPlayerEntry copy = *p;
      QueueCreatePlayerLocked(copy);
      BroadcastFrameLocked(c, kFramePlayerAdded, added, sizeof(added));
      return;
    }
    case kFrameDestroy: {
      if (size != 4) {
        DropConnectionLocked(c, "bad destroy request");
        return;
      }
      const uint32_t id = GetLe32(body, 0);
      for (size_t i = 0; i < c->players.size(); ++i) {
        if (c->players[i] != id) continue;
        c->players.erase(c->players.begin() + (long)i);
        NetPlayerEntry* p = FindPlayerLocked(id);
        if (!p) return;
        NetPlayerEntry copy = *p;
        RemovePlayerLocked(id);
        QueueDestroyPlayerLocked(copy);
        uint8_t removed[8];
        PutLe32(removed, 0, copy.id);
        PutLe32(removed, 4, copy.flags);
        BroadcastFrameLocked(c, kFramePlayerRemoved, removed, sizeof(removed));
        return;
      }
      LogDrop("destroy of a player the guest does not own");
      return;
    }
    case kFrameMessage: {
      if (size < 8) {
        DropConnectionLocked(c, "bad message frame");
        return;
      }
      const uint32_t from = GetLe32(body, 0), to = GetLe32(body, 4);
      int owned = 0;
      for (uint32_t id : c->players) owned |= id == from;
      if (!owned) {
        LogDrop("message from a player the connection does not own");
        return;
      }
      const uint8_t* data = body + 8;
      const uint32_t dataSize = size - 8;
      if (to == kDpIdAllPlayers) {
        // The host's own players get it; the other guests only what the host passes on.
        QueueLocked(from, kDpIdAllPlayers, data, dataSize);
        if (!MayForwardLocked(from, kDpIdAllPlayers, data, dataSize)) return;
        for (Connection* other : connections_)
          if (other != c && other->joined && !other->closing && !other->players.empty())
            SendFrameLocked(other, kFrameMessage, body, size);
        return;
      }
      NetPlayerEntry* target = FindPlayerLocked(to);
      if (!target) {
        LogDrop("message to an unknown player");
        return;
      }
      if (target->local) {
        QueueLocked(from, to, data, dataSize);
      } else if (Connection* owner = OwnerLocked(to)) {
        if (MayForwardLocked(from, to, data, dataSize)) SendFrameLocked(owner, kFrameMessage, body, size);
      }
      return;
    }
    case kFrameKeepAlive:
      if (size != 0) DropConnectionLocked(c, "bad keep-alive");
      return;
    default:
      DropConnectionLocked(c, "frame a guest may not send");
      return;
  }
}

void SocketService::GuestFrameLocked(uint8_t kind, const uint8_t* body, uint32_t size) {
  Connection* c = HostConnectionLocked();
  switch (kind) {
    case kFrameJoinReply: {
      if (!join_.active || join_.done) {
        if (c) DropConnectionLocked(c, "reply nobody asked for");
        return;
      }
      const DpResult result = ApplyJoinReplyLocked(body, size);
      if (result == kDpOk && c) c->joined = 1;
      FinishJoinLocked(result);
      return;
    }
    case kFramePlayerAdded: {
      if (size != kWirePlayerSize || !open_) break;
      const uint32_t id = GetLe32(body, 0);
      if (id == kDpIdSystem || FindPlayerLocked(id) || players_.size() >= kMaxPlayers) {
        LogDrop("player announced twice or too many players");
        return;
      }
      char name[kDpShortNameSize];
      memcpy(name, body + 8, sizeof(name));
      name[sizeof(name) - 1] = 0;
      NetPlayerEntry* p = AddPlayerLocked(id, GetLe32(body, 4) & kDpPlayerServer, name, 0, nullptr);
      NetPlayerEntry copy = *p;
      QueueCreatePlayerLocked(copy);
      return;
    }
    case kFramePlayerRemoved: {
      if (size != 8 || !open_) break;
      NetPlayerEntry* p = FindPlayerLocked(GetLe32(body, 0));
      if (!p || p->local) {
        LogDrop("removal of a player that is not remote");
        return;
      }
      NetPlayerEntry copy = *p;
      RemovePlayerLocked(copy.id);
      QueueDestroyPlayerLocked(copy);
      return;
    }
    case kFrameMessage: {
      if (size < 8 || !open_) break;
      const uint32_t from = GetLe32(body, 0), to = GetLe32(body, 4);
      NetPlayerEntry* sender = FindPlayerLocked(from);
      if (!sender || sender->local) {
        LogDrop("message from an unknown player");
        return;
      }
      NetPlayerEntry* target = to == kDpIdAllPlayers ? nullptr : FindPlayerLocked(to);
      if (to != kDpIdAllPlayers && (!target || !target->local)) {
        LogDrop("message for a player of another machine");
        return;
      }
      QueueLocked(from, to, body + 8, size - 8);
      return;
    }
    case kFrameKeepAlive:
      if (size != 0) break;
      return;
    case kFrameDescription: {
      if (size != kWireDescSize || !open_) break;
      DpSessionDesc d;
      GetDesc(body, &d);
      desc_.flags = d.flags;
      desc_.maxPlayers = d.maxPlayers;
      return;
    }
    default:
      break;
  }
  if (c) DropConnectionLocked(c, "frame the host may not send");
}

void SocketService::QueryFrameLocked(Connection* c, uint8_t kind, const uint8_t* body, uint32_t size) {
  if (kind != kFrameSessionAnswer || size != kWireDescSize) {
    DropConnectionLocked(c, nullptr);
    return;
  }
  FoundHost f;
  GetDesc(body, &f.desc);
  if (!IsSameDpGuid(f.desc.application, searchApplication_)) {
    DropConnectionLocked(c, nullptr);
    return;
  }
  f.address = typedAddress_;
  f.port = gamePort_;
  f.seen = Clock::now();
  NoteFoundHostLocked(f);
  EndQueryLocked(kDpOk);
}

// ---------------------------------------------------------------- search

void SocketService::NoteFoundHostLocked(const FoundHost& f) {
  for (FoundHost& old : found_) {
    if (IsSameDpGuid(old.desc.instance, f.desc.instance)) {
      old = f;
      return;
    }
  }
  if (found_.size() < 64) found_.push_back(f);
}

void SocketService::AnswerSearch() {
  uint8_t query[64];
  uint32_t address = 0;
  uint16_t port = 0;
  int n;
  while ((n = NetUdpReceiveFrom(searchSocket_, query, sizeof(query), &address, &port)) >= 0) {
    if (n != kQuerySize || GetLe32(query, 0) != kQueryMagic || GetLe32(query, 4) != kSearchVersion) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || memcmp(query + 8, &desc_.application, 16) != 0) continue;
    uint8_t answer[kAnswerSize];
    PutLe32(answer, 0, kAnswerMagic);
    PutLe32(answer, 4, kSearchVersion);
    PutLe32(answer, 8, tcpPort_);
    DpSessionDesc d = desc_;
    d.currentPlayers = CountSeatsLocked();
    PutDesc(answer + 12, d);
    NetUdpSendTo(searchSocket_, address, port, answer, sizeof(answer));
  }
}

void SocketService::ReadSearchAnswers() {
  uint8_t answer[kAnswerSize + 8];
  uint32_t address = 0;
  uint16_t port = 0;
  int n;
  while ((n = NetUdpReceiveFrom(searchSocket_, answer, sizeof(answer), &address, &port)) >= 0) {
    if (n != kAnswerSize || GetLe32(answer, 0) != kAnswerMagic || GetLe32(answer, 4) != kSearchVersion) continue;
    const uint32_t tcpPort = GetLe32(answer, 8);
    if (tcpPort == 0 || tcpPort > 0xFFFF) continue;
    FoundHost f;
    GetDesc(answer + 12, &f.desc);
    f.address = address;
    f.port = (uint16_t)tcpPort;
    f.seen = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    NoteFoundHostLocked(f);
  }
}

void SocketService::SendSearchQueries() {
  uint8_t query[kQuerySize];
  PutLe32(query, 0, kQueryMagic);
  PutLe32(query, 4, kSearchVersion);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    memcpy(query + 8, &searchApplication_, 16);
  }
  NetUdpSendTo(searchSocket_, kNetAddressBroadcast, searchPort_, query, sizeof(query));
  NetUdpSendTo(searchSocket_, kNetAddressLoopback, searchPort_, query, sizeof(query));
  lastQuery_ = std::chrono::steady_clock::now();
}

void SocketService::TypedSearchLocked() {
  if (!typed_) return;
  if (typedKnown_ == 0 && lookup_) {
    std::lock_guard<std::mutex> lookupLock(lookup_->mutex);
    if (lookup_->done) {
      typedAddress_ = lookup_->address;
      typedKnown_ = typedAddress_ ? 1 : -1;
      if (!typedAddress_) typedStatus_ = kDpErrUnknownHost;
    }
  }
  if (typedKnown_ == 1 && searching_ && !query_ && Clock::now() >= nextQuery_) StartQueryLocked();
}

void SocketService::StartQueryLocked() {
  NetSocket s = NetTcpConnectStart(typedAddress_, gamePort_);
  if (s == kNoSocket) {
    EndQueryLocked(kDpErrNoSessions);
    return;
  }
  query_ = new Connection;
  query_->socket = s;
  query_->connecting = 1;
  query_->query = 1;
  queryDeadline_ = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
}

void SocketService::EndQueryLocked(DpResult status) {
  typedStatus_ = status;
  if (query_) query_->closing = 1;  // the I/O thread closes it
  nextQuery_ = Clock::now() + std::chrono::milliseconds(kQueryRepeatMs);
}

// ---------------------------------------------------------------- the service calls

DpResult SocketService::Initialize(const DpConnection& connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  snprintf(address_, sizeof(address_), "%s", connection.address);
  typed_ = address_[0] != 0;
  typedKnown_ = 0;
  typedStatus_ = kDpErrConnecting;
  lookup_.reset();
  if (!typed_) return kDpOk;
  if (NetParseAddress(address_, &typedAddress_)) {
    typedKnown_ = 1;
    return kDpOk;
  }
  // A name: a thread of its own asks the name server (notes 2).
  std::shared_ptr<NameLookup> lookup = std::make_shared<NameLookup>();
  lookup_ = lookup;
  std::string name = address_;
  std::thread([lookup, name] {
    const uint32_t address = NetSocketStartup() ? NetResolveHost(name.c_str()) : 0;
    std::lock_guard<std::mutex> lookupLock(lookup->mutex);
    lookup->address = address;
    lookup->done = 1;
  }).detach();
  return kDpOk;
}

DpResult SocketService::EnumSessions(const DpSessionDesc* desc, uint32_t timeoutMs, DpEnumSessionsCallback callback,
                                     void* context, uint32_t flags) {
  if (!desc || !callback) return kEInvalidArg;
  if (flags & kDpEnumSessionsStopAsync) {
    std::lock_guard<std::mutex> lock(mutex_);
    searching_ = 0;
    return kDpOk;
  }
  if (host_) return kDpErrAccessDenied;
  const int async = (flags & kDpEnumSessionsAsync) != 0;
  int typed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    searchApplication_ = desc->application;
    typed = typed_;
    if (typed && !searching_) {  // a new search of the typed host: at once, nothing known yet
      nextQuery_ = Clock::now();
      if (typedKnown_ >= 0) typedStatus_ = kDpErrConnecting;
    }
  }
  if (!typed && searchSocket_ == kNoSocket) {
    if (!NetSocketStartup()) return kDpErrUnavailable;
    NetSocket s = NetUdpOpen(kNetAddressAny, 0, 1);
    if (s == kNoSocket) return kDpErrUnavailable;
    std::lock_guard<std::mutex> lock(mutex_);
    searchSocket_ = s;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    searching_ = 1;
  }
  if (!StartThread()) return kDpErrUnavailable;
  Wake();
  if (!typed) {
    const auto now = std::chrono::steady_clock::now();
    if (!async || now - lastQuery_ >= std::chrono::milliseconds(kSearchRepeatMs)) SendSearchQueries();
  }
  if (!async) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs ? timeoutMs : 1000));
  std::vector<DpSessionDesc> sessions;
  DpResult status;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!async) searching_ = 0;
    const auto limit = std::chrono::steady_clock::now() - std::chrono::milliseconds(kSearchForgetMs);
    for (size_t i = 0; i < found_.size();) {
      if (found_[i].seen < limit) {
        found_.erase(found_.begin() + (long)i);
        continue;
      }
      if (IsSameDpGuid(found_[i].desc.application, desc->application)) sessions.push_back(found_[i].desc);
      ++i;
    }
    status = typed ? typedStatus_ : kDpOk;
  }
  // A typed host that is not found says why (notes 2); a found session is listed.
  if (sessions.empty() && status != kDpOk) return status;
  uint32_t timeout = 0;
  for (const DpSessionDesc& d : sessions)
    if (!callback(&d, &timeout, 0, context)) return kDpOk;
  callback(nullptr, &timeout, kDpEnumSessionsTimedOut, context);
  return kDpOk;
}

DpResult SocketService::ApplyJoinReplyLocked(const uint8_t* body, uint32_t size) {
  if (size < 4 + kWireDescSize) return kDpErrNoConnection;
  DpResult result = (DpResult)GetLe32(body, 0);
  if (result != kDpOk) return result;
  if (size < kJoinReplyHead) return kDpErrNoConnection;
  const uint32_t reserved = GetLe32(body, 4 + kWireDescSize);
  const uint32_t count = GetLe32(body, 4 + kWireDescSize + 4);
  if (count > kMaxPlayers || size != kJoinReplyHead + count * kWirePlayerSize) return kDpErrNoConnection;
  if (reserved == kDpIdSystem || reserved == kDpIdServerPlayer) return kDpErrNoConnection;
  ClearSessionLocked();
  GetDesc(body + 4, &desc_);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = body + kJoinReplyHead + i * kWirePlayerSize;
    char name[kDpShortNameSize];
    memcpy(name, p + 8, sizeof(name));
    name[sizeof(name) - 1] = 0;
    const uint32_t id = GetLe32(p, 0);
    if (id != kDpIdSystem && id != reserved && !FindPlayerLocked(id))
      AddPlayerLocked(id, GetLe32(p, 4) & kDpPlayerServer, name, 0, nullptr);
  }
  reservedId_ = reserved;
  open_ = 1;
  return kDpOk;
}

void SocketService::FinishJoinLocked(DpResult result) {
  if (!join_.active || join_.done) return;
  join_.done = 1;
  join_.result = result;
  if (result != kDpOk) {
    ClearSessionLocked();
    reservedId_ = 0;
    for (Connection* c : connections_) c->closing = 1;  // never joined: nobody to tell
    Wake();
  }
  joinCondition_.notify_all();
}

DpResult SocketService::JoinAnswerLocked(std::unique_lock<std::mutex>& lock, int poll) {
  const uint32_t run = join_.run;
  if (!poll)
    while (join_.active && !join_.done && join_.run == run) joinCondition_.wait(lock);
  if (!join_.active || join_.run != run) return kDpErrUserCancel;  // Close ended it
  if (!join_.done) return kDpErrConnecting;
  const DpResult result = join_.result;
  join_.active = 0;
  join_.done = 0;
  return result;
}

DpResult SocketService::Open(const DpSessionDesc* desc, uint32_t flags) {
  if (!desc) return kEInvalidArg;
  if (!NetSocketStartup()) return kDpErrUnavailable;
  const int poll = (flags & kDpOpenReturnStatus) != 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (join_.active) return JoinAnswerLocked(lock, poll);  // the join under way
    if (open_ || host_ || HostConnectionLocked()) return kDpErrAlreadyInitialized;
  }
  if (flags & kDpOpenCreate) {
    StopThread();  // the search socket is replaced by the answering one
    // Both ports are the session's alone: when another program holds one, nobody hosts here
    // (a port of our own choosing would never be found, nor reached through a port forward).
    uint16_t port = 0;
    NetSocket listener = NetTcpListen(kNetAddressAny, gamePort_, &port);
    NetSocket answer = listener == kNoSocket ? kNoSocket : NetUdpOpen(kNetAddressAny, searchPort_, 0);
    if (listener == kNoSocket || answer == kNoSocket) {
      LogDrop(listener == kNoSocket ? "the game port is taken: no session is hosted"
                                    : "the search port is taken: no session is hosted");
      NetSocketClose(listener);
      if (searchSocket_ != kNoSocket) StartThread();
      return kDpErrPortInUse;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ClearSessionLocked();
      desc_ = *desc;
      desc_.size = sizeof(desc_);
      desc_.sessionName[sizeof(desc_.sessionName) - 1] = 0;
      desc_.instance = MakeSessionInstanceId();
      listener_ = listener;
      tcpPort_ = port;
      NetSocketClose(searchSocket_);
      searchSocket_ = answer;
      host_ = 1;
      open_ = 1;
    }
    if (!StartThread()) {
      Close();
      return kDpErrCantCreateSession;
    }
    Wake();
    return kDpOk;
  }
  if (!(flags & kDpOpenJoin)) return kEInvalidArg;
  std::unique_lock<std::mutex> lock(mutex_);
  uint32_t address = 0;
  uint16_t port = 0;
  for (const FoundHost& f : found_) {
    if (IsSameDpGuid(f.desc.instance, desc->instance) && IsSameDpGuid(f.desc.application, desc->application)) {
      address = f.address;
      port = f.port;
    }
  }
  if (!port) return kDpErrNoSessions;
  NetSocket s = NetTcpConnectStart(address, port);
  if (s == kNoSocket) return kDpErrNoConnection;
  Connection* c = new Connection;
  c->socket = s;
  c->connecting = 1;
  connections_.push_back(c);
  join_.active = 1;
  join_.done = 0;
  join_.result = kDpOk;
  join_.deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  ++join_.run;
  uint8_t request[32];
  memcpy(request, &desc->application, 16);
  memcpy(request + 16, &desc->instance, 16);
  SendFrameLocked(c, kFrameJoinRequest, request, sizeof(request));  // written once connected
  lock.unlock();
  const int started = StartThread();
  Wake();
  lock.lock();
  if (!started) FinishJoinLocked(kDpErrUnavailable);
  return JoinAnswerLocked(lock, poll);
}

DpResult SocketService::Close() {
  std::vector<Connection*> gone;
  NetSocket listener = kNoSocket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ && connections_.empty() && listener_ == kNoSocket && !join_.active) return kDpOk;
  }
  StopThread();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    FlushBeforeCloseLocked(lock);  // a departure said just before still reaches the others
    gone.swap(connections_);
    listener = listener_;
    listener_ = kNoSocket;
    if (host_) {
      NetSocketClose(searchSocket_);
      searchSocket_ = kNoSocket;
    }
    ClearSessionLocked();
    join_.active = 0;  // a join under way ends here (its waiter hears kDpErrUserCancel)
    join_.done = 0;
    joinCondition_.notify_all();
    reservedId_ = 0;
    host_ = 0;
    searching_ = 0;
  }
  for (Connection* c : gone) {
    NetSocketClose(c->socket);
    delete c;
  }
  NetSocketClose(listener);
  if ((searchSocket_ != kNoSocket || typed_) && !StartThread()) LogDrop("search stopped");
  return kDpOk;
}

DpResult SocketService::CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void*,
                                     uint32_t, uint32_t flags) {
  if (!id) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return kDpErrNoConnection;
  if (host_) {
    const int server = (flags & kDpPlayerServer) != 0;
    const uint32_t newId = server ? kDpIdServerPlayer : nextId_++;
    if (FindPlayerLocked(newId)) return kDpErrCantCreatePlayer;
    if (desc_.maxPlayers && CountSeatsLocked() >= desc_.maxPlayers) return kDpErrCantCreatePlayer;
    NetPlayerEntry* p = AddPlayerLocked(newId, server ? kDpPlayerServer : 0, shortName, 1, event);
    uint8_t added[kWirePlayerSize];
    PutPlayer(added, p->id, p->flags, p->name);
    BroadcastFrameLocked(nullptr, kFramePlayerAdded, added, sizeof(added));
    *id = newId;
    return kDpOk;
  }
  // A guest makes the one player its join reserved, at once (notes 6).
  if (flags & kDpPlayerServer) return kDpErrCantCreatePlayer;
  Connection* c = HostConnectionLocked();
  if (!c || !c->joined) return kDpErrNoConnection;
  const uint32_t newId = reservedId_;
  if (!newId || FindPlayerLocked(newId)) return kDpErrCantCreatePlayer;
  uint8_t request[4 + kDpShortNameSize] = {};
  if (shortName) memcpy(request + 4, shortName, strnlen(shortName, kDpShortNameSize - 1));
  if (!SendFrameLocked(c, kFrameCreateRequest, request, sizeof(request))) return kDpErrConnectionLost;
  reservedId_ = 0;
  AddPlayerLocked(newId, 0, (const char*)request + 4, 1, event);
  *id = newId;
  return kDpOk;
}

DpResult SocketService::DestroyPlayer(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  NetPlayerEntry* p = FindPlayerLocked(id);
  if (!p || !p->local) return kDpErrInvalidPlayer;
  const uint32_t flags = p->flags;
  RemovePlayerLocked(id);
  if (host_) {
    uint8_t removed[8];
    PutLe32(removed, 0, id);
    PutLe32(removed, 4, flags);
    BroadcastFrameLocked(nullptr, kFramePlayerRemoved, removed, sizeof(removed));
  } else if (Connection* c = HostConnectionLocked()) {
    uint8_t body[4];
    PutLe32(body, 0, id);
    SendFrameLocked(c, kFrameDestroy, body, sizeof(body));
  }
  return kDpOk;
}

DpResult SocketService::Send(uint32_t from, uint32_t to, uint32_t, const void* data, uint32_t size) {
  if (size > kNetMaxMessageSize) return kDpErrSendTooBig;
  if (size && !data) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return kDpErrNoConnection;
  NetPlayerEntry* sender = FindPlayerLocked(from);
  if (!sender || !sender->local) return kDpErrInvalidPlayer;
  uint8_t head[8];
  PutLe32(head, 0, from);
  PutLe32(head, 4, to);
  if (!host_) {
    if (to != kDpIdAllPlayers && !FindPlayerLocked(to)) return kDpErrInvalidPlayer;
    Connection* c = HostConnectionLocked();
    if (!SendFrame2Locked(c, kFrameMessage, head, 8, data, size)) return kDpErrConnectionLost;
    if (to == kDpIdAllPlayers) QueueLocked(from, kDpIdAllPlayers, data, size);  // other local players
    return kDpOk;
  }
  if (to == kDpIdAllPlayers) {
    QueueLocked(from, kDpIdAllPlayers, data, size);
    for (Connection* c : connections_)  // a guest whose player is not made yet had no player to get it
      if (c->joined && !c->closing && !c->players.empty()) SendFrame2Locked(c, kFrameMessage, head, 8, data, size);
    return kDpOk;
  }
  NetPlayerEntry* target = FindPlayerLocked(to);
  if (!target) return kDpErrInvalidPlayer;
  if (target->local) {
    QueueLocked(from, to, data, size);
    return kDpOk;
  }
  Connection* owner = OwnerLocked(to);
  if (!owner || !SendFrame2Locked(owner, kFrameMessage, head, 8, data, size)) return kDpErrInvalidPlayer;
  return kDpOk;
}

DpResult SocketService::SetSessionDesc(const DpSessionDesc* desc, uint32_t) {
  if (!desc) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return kDpErrNoConnection;
  if (!host_) return kDpErrAccessDenied;
  desc_.maxPlayers = desc->maxPlayers;
  desc_.flags = desc->flags;
  uint8_t body[kWireDescSize];
  PutDesc(body, desc_);
  BroadcastFrameLocked(nullptr, kFrameDescription, body, sizeof(body));
  return kDpOk;
}

}  // namespace

DirectPlayService* CreateSocketService() { return new SocketService; }
void SetSocketSearchPort(uint16_t port) { g_searchPort = port; }
uint16_t GetSocketSearchPort() { return g_searchPort.load(); }
void SetSocketGamePort(uint16_t port) { g_gamePort = port; }
uint16_t GetSocketGamePort() { return g_gamePort.load(); }
void SetSocketKeepAlive(int silenceMs) { g_keepAliveMs = silenceMs > 0 ? silenceMs : (int)kNetKeepAliveMs; }
void SetSocketOutboxLimit(uint32_t bytes) { g_outboxLimit = bytes ? bytes : (uint32_t)kNetOutboxLimit; }
