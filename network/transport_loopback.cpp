// transport_loopback.cpp -- the in-process transport.
//
// Design notes:
//  1. The hub (one per process) holds the open sessions: each its description, its member
//     services and its players with their owner. Lock order: the hub's mutex, then a member's
//     own mutex (NetTransportBase). A service never holds its own mutex while calling the hub.
//  2. Every member keeps its own copy of the session's players (the base table), so Receive,
//     EnumPlayers and the local data work as in the socket transport.
//  3. Joins: refused (kDpErrNoNewPlayers) when the host closed joins or the session is full.
//  4. A guest's message for another guest passes the host's check first, as it does when the
//     socket transport's host passes it on (transport.h, notes 5).
#include "network/transport_loopback.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "network/transport.h"

namespace {

// Lets several services in one process act as the machines of a session by putting messages
// straight into each other's queues. Open makes a session or joins one by its instance id,
// CreatePlayer adds a player and tells the other members, Send picks the receivers and delivers on
// the sender's thread, and Close takes the service out again. A session lives until its host
// closes. The hub mutex guards the session list, the contents of the sessions and the session_
// pointers; the queue and player table of a service have their own mutex.
class LoopbackService;

struct LoopPlayer {
  uint32_t id, flags;
  char name[kDpShortNameSize];
  // Decides who may send as this player or destroy it. The pointer stays good because Close
  // removes a service's players before the service goes.
  LoopbackService* owner;
};

struct LoopSession {
  DpSessionDesc desc;
  LoopbackService* host;
  // Includes the host, so a loop over the members reaches it as well.
  std::vector<LoopbackService*> members;
  std::vector<LoopPlayer> players;
  // Counts up and is not set back when a player leaves, so a late message to a departed player
  // does not reach a newcomer.
  uint32_t nextId;
};

std::mutex& HubMutex() {
  static std::mutex m;
  return m;
}
// Holds pointers, so the session_ of each member stays valid when the vector grows or another
// session is erased.
std::vector<LoopSession*>& HubSessions() {
  static std::vector<LoopSession*> sessions;
  return sessions;
}

void (*g_createdHook)(void*) = nullptr;  // tests: runs inside CreatePlayer (see the header)
void* g_createdContext = nullptr;

class LoopbackService : public NetTransportBase {
 public:
  // Leaves the session first; otherwise the hub would keep pointers to a destroyed service.
  ~LoopbackService() override { Close(); }
  DpResult Initialize(const DpConnection&) override { return kDpOk; }
  DpResult EnumSessions(const DpSessionDesc* desc, uint32_t, DpEnumSessionsCallback callback, void* context,
                        uint32_t flags) override;
  DpResult Open(const DpSessionDesc* desc, uint32_t flags) override;
  DpResult Close() override;
  DpResult CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void* data,
                        uint32_t size, uint32_t flags) override;
  DpResult DestroyPlayer(uint32_t id) override;
  DpResult Send(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size) override;
  DpResult SetSessionDesc(const DpSessionDesc* desc, uint32_t flags) override;

  // Hub side (hub mutex held).
  void Deliver(uint32_t from, uint32_t to, const void* data, uint32_t size) {
    // The service's own mutex is taken here, so the caller must not hold it, not even when a
    // service delivers to itself.
    std::lock_guard<std::mutex> lock(mutex_);
    QueueLocked(from, to, data, size);
  }
  void LearnPlayer(const LoopPlayer& p, int announce) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored as a player of another machine and without an event, so nothing is queued for it in
    // this service.
    NetPlayerEntry* entry = AddPlayerLocked(p.id, p.flags, p.name, 0, nullptr);
    if (announce && entry) QueueCreatePlayerLocked(*entry);
  }
  void ForgetPlayer(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    NetPlayerEntry* entry = FindPlayerLocked(id);
    if (!entry) return;
    // Copied because the removal invalidates the entry, while the destroy message still needs its
    // name-independent data: id, flags and local data.
    NetPlayerEntry copy = *entry;
    RemovePlayerLocked(id);
    QueueDestroyPlayerLocked(copy);
  }
  void SessionLost() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Queued while the local players are still in the table, since they are the receivers. The
    // queue is kept, so this notice and earlier messages can still be received after open_ is 0.
    QueueSessionLostLocked();
    std::vector<NetPlayerEntry> keep;
    for (const NetPlayerEntry& p : players_)
      if (p.local) keep.push_back(p);
    players_ = keep;
    open_ = 0;
  }
  void SetDesc(const DpSessionDesc& desc) {
    std::lock_guard<std::mutex> lock(mutex_);
    desc_ = desc;
  }
  // The host's check of what it passes on between guests.
  int MayForward(uint32_t from, uint32_t to, const void* data, uint32_t size) {
    // Called on the host's service, so the sender's slot and name come from the host's own table
    // and not from what the guest keeps.
    std::lock_guard<std::mutex> lock(mutex_);
    return MayForwardLocked(from, to, data, size);
  }

 private:
  LoopSession* session_ = nullptr;  // guarded by the hub mutex
  DpResult DestroyPlayerHubLocked(uint32_t id);
};

LoopSession* FindSession(const DpGuid& instance) {
  for (LoopSession* s : HubSessions())
    if (IsSameDpGuid(s->desc.instance, instance)) return s;
  return nullptr;
}

DpResult LoopbackService::EnumSessions(const DpSessionDesc* desc, uint32_t, DpEnumSessionsCallback callback,
                                       void* context, uint32_t flags) {
  if (!desc || !callback) return kEInvalidArg;
  if (flags & kDpEnumSessionsStopAsync) return kDpOk;
  // Descriptions are copied under the hub mutex and the callback runs without it, so the callback
  // may call Open, which takes the same mutex.
  std::vector<DpSessionDesc> found;
  {
    std::lock_guard<std::mutex> lock(HubMutex());
    for (LoopSession* s : HubSessions()) {
      if (!IsSameDpGuid(s->desc.application, desc->application)) continue;
      DpSessionDesc d = s->desc;
      d.currentPlayers = (uint32_t)s->players.size();
      found.push_back(d);
    }
  }
  uint32_t timeout = 0;
  for (const DpSessionDesc& d : found)
    if (!callback(&d, &timeout, 0, context)) return kDpOk;
  // The closing call has no description. Its answer is ignored, so the search is one pass without
  // waiting; a callback that stopped earlier does not get this call.
  callback(nullptr, &timeout, kDpEnumSessionsTimedOut, context);
  return kDpOk;
}

DpResult LoopbackService::Open(const DpSessionDesc* desc, uint32_t flags) {
  if (!desc) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(HubMutex());
  if (session_) return kDpErrAlreadyInitialized;
  if (flags & kDpOpenCreate) {
    LoopSession* s = new LoopSession;
    s->desc = *desc;
    s->desc.size = sizeof(s->desc);
    s->desc.sessionName[sizeof(s->desc.sessionName) - 1] = 0;
    // Replaces whatever instance id the caller passed; guests learn the new one through
    // EnumSessions and join by it.
    s->desc.instance = MakeSessionInstanceId();
    s->host = this;
    s->members.push_back(this);
    s->nextId = 0x10000;
    HubSessions().push_back(s);
    session_ = s;
    std::lock_guard<std::mutex> own(mutex_);
    // Also drops what an earlier session left in the queue, such as an unread notice of its loss.
    ClearSessionLocked();
    desc_ = s->desc;
    open_ = 1;
    return kDpOk;
  }
  if (!(flags & kDpOpenJoin)) return kEInvalidArg;
  LoopSession* s = FindSession(desc->instance);
  if (!s || !IsSameDpGuid(s->desc.application, desc->application)) return kDpErrNoSessions;
  if (s->desc.flags & (kDpSessionJoinDisabled | kDpSessionNewPlayersDisabled)) return kDpErrNoNewPlayers;
  // Players are counted, not members, and 0 means no limit. With a limit of 2 and one player
  // present, two guests can both join here; the second to call CreatePlayer is then refused there.
  if (s->desc.maxPlayers && s->players.size() >= s->desc.maxPlayers) return kDpErrNoNewPlayers;
  s->members.push_back(this);
  session_ = s;
  {
    std::lock_guard<std::mutex> own(mutex_);
    ClearSessionLocked();
    desc_ = s->desc;
    open_ = 1;
  }
  // Runs after the block above because LearnPlayer locks mutex_ itself. Players already present
  // are entered without a create message, so the joining side finds them with EnumPlayers.
  for (const LoopPlayer& p : s->players) LearnPlayer(p, 0);
  return kDpOk;
}

DpResult LoopbackService::CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void*,
                                       uint32_t, uint32_t flags) {
  if (!id) return kEInvalidArg;
  std::unique_lock<std::mutex> lock(HubMutex());
  LoopSession* s = session_;
  if (!s) return kDpErrNoConnection;
  const int server = (flags & kDpPlayerServer) != 0;
  if (server && s->host != this) return kDpErrCantCreatePlayer;
  if (s->desc.maxPlayers && s->players.size() >= s->desc.maxPlayers) return kDpErrCantCreatePlayer;
  LoopPlayer p = {};
  p.id = server ? kDpIdServerPlayer : s->nextId++;
  // Keeps a second server player out: it would get the same fixed id as the first.
  for (const LoopPlayer& q : s->players)
    if (q.id == p.id) return kDpErrCantCreatePlayer;
  p.flags = server ? kDpPlayerServer : 0;
  // p starts zeroed and its last name byte is not written, so a name cut to fit still ends in
  // zero.
  if (shortName) strncpy(p.name, shortName, sizeof(p.name) - 1);
  p.owner = this;
  s->players.push_back(p);
  {
    std::lock_guard<std::mutex> own(mutex_);
    AddPlayerLocked(p.id, p.flags, p.name, 1, event);
  }
  // The creating service has its player as a local one already; the others enter it as remote and
  // queue a create message.
  for (LoopbackService* m : s->members)
    if (m != this) m->LearnPlayer(p, 1);
  // Released before the hook runs, since a hook that sends through a service needs this mutex.
  lock.unlock();
  // The others know the player now and may already answer it, before the caller has its id.
  if (g_createdHook) g_createdHook(g_createdContext);
  *id = p.id;
  return kDpOk;
}

// Shared by DestroyPlayer and Close, which both hold the hub mutex already. A player of another
// service counts as invalid here, so a service can remove only its own.
DpResult LoopbackService::DestroyPlayerHubLocked(uint32_t id) {
  LoopSession* s = session_;
  if (!s) return kDpErrNoConnection;
  auto it = std::find_if(s->players.begin(), s->players.end(),
                         [&](const LoopPlayer& p) { return p.id == id && p.owner == this; });
  if (it == s->players.end()) return kDpErrInvalidPlayer;
  s->players.erase(it);
  {
    std::lock_guard<std::mutex> own(mutex_);
    RemovePlayerLocked(id);
  }
  for (LoopbackService* m : s->members)
    if (m != this) m->ForgetPlayer(id);
  return kDpOk;
}

DpResult LoopbackService::DestroyPlayer(uint32_t id) {
  std::lock_guard<std::mutex> lock(HubMutex());
  return DestroyPlayerHubLocked(id);
}

DpResult LoopbackService::Close() {
  std::lock_guard<std::mutex> lock(HubMutex());
  LoopSession* s = session_;
  if (!s) return kDpOk;
  // The ids are gathered first because each removal erases from s->players, which would break a
  // loop over it.
  std::vector<uint32_t> own;
  for (const LoopPlayer& p : s->players)
    if (p.owner == this) own.push_back(p.id);
  for (uint32_t id : own) DestroyPlayerHubLocked(id);
  s->members.erase(std::remove(s->members.begin(), s->members.end(), this), s->members.end());
  // Cleared only after the players are gone: with a null session_, DestroyPlayerHubLocked would
  // return at once and leave them in the session.
  session_ = nullptr;
  {
    std::lock_guard<std::mutex> own_lock(mutex_);
    ClearSessionLocked();
  }
  // The host is no longer a member here, so the notice goes to the guests alone, after the destroy
  // messages of the host's players. Their session_ is cleared before the delete, so that none
  // points to freed memory and each can open a new session.
  if (s->host == this) {
    for (LoopbackService* m : s->members) {
      m->SessionLost();
      m->session_ = nullptr;
    }
    std::vector<LoopSession*>& all = HubSessions();
    all.erase(std::remove(all.begin(), all.end(), s), all.end());
    delete s;
  }
  return kDpOk;
}

DpResult LoopbackService::Send(uint32_t from, uint32_t to, uint32_t, const void* data, uint32_t size) {
  if (size > kNetMaxMessageSize) return kDpErrSendTooBig;
  if (size && !data) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(HubMutex());
  LoopSession* s = session_;
  if (!s) return kDpErrNoConnection;
  const LoopPlayer* sender = nullptr;
  for (const LoopPlayer& p : s->players)
    if (p.id == from && p.owner == this) sender = &p;
  // A service can send only as a player it owns, so it cannot use the id of another member's
  // player.
  if (!sender) return kDpErrInvalidPlayer;
  const int guest = s->host != this;
  if (to == kDpIdAllPlayers) {
    // A guest's message reaches the host, and the other guests only when the host passes it on.
    const int passed = !guest || s->host->MayForward(from, kDpIdAllPlayers, data, size);
    // A refused broadcast still reaches the host and the sender's own service, where QueueLocked
    // leaves out the sender itself. With host H and guests A and B, a refused message from A is
    // delivered to H and A but not to B.
    for (LoopbackService* m : s->members)
      if (m == s->host || m == this || passed) m->Deliver(from, kDpIdAllPlayers, data, size);
    return kDpOk;
  }
  for (const LoopPlayer& p : s->players) {
    if (p.id == to) {
      // Only a message from one guest's service to another's is checked. A refusal gives kDpOk
      // like a delivery, so the sender is not told.
      if (guest && p.owner != s->host && p.owner != this && !s->host->MayForward(from, to, data, size)) return kDpOk;
      p.owner->Deliver(from, to, data, size);
      return kDpOk;
    }
  }
  return kDpErrInvalidPlayer;
}

DpResult LoopbackService::SetSessionDesc(const DpSessionDesc* desc, uint32_t) {
  if (!desc) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(HubMutex());
  LoopSession* s = session_;
  if (!s) return kDpErrNoConnection;
  if (s->host != this) return kDpErrAccessDenied;
  // Only the limit and the flags are taken over. The ids stay, so FindSession still finds the
  // session, and players already present stay even if the new limit is lower.
  s->desc.maxPlayers = desc->maxPlayers;
  s->desc.flags = desc->flags;
  for (LoopbackService* m : s->members) m->SetDesc(s->desc);
  return kDpOk;
}

}  // namespace

DirectPlayService* CreateLoopbackService() { return new LoopbackService; }

void SetLoopbackPlayerCreatedHook(void (*hook)(void* context), void* context) {
  // Hook and context are stored without a lock, so they have to be set while no other thread is
  // creating a player.
  g_createdHook = hook;
  g_createdContext = context;
}

int CountLoopbackSessions() {
  std::lock_guard<std::mutex> lock(HubMutex());
  return (int)HubSessions().size();
}
