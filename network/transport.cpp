// transport.cpp -- the players, the message queue and the system messages of the transports.
#include "network/transport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "network/receive_dispatch.h"
#include "network/transport_loopback.h"
#include "network/transport_socket.h"

namespace {
// Keeps the players, description and incoming messages of one session for the concrete transports.
// A transport queues a message under the mutex, which stores one copy for each addressed local
// player and sets that player's event; Receive later takes the copies out in order of arrival.
// System messages are built as byte images and go through the same queue. The methods ending in
// Locked do not lock: the mutex is not recursive, so their caller holds it, and takes it once.
std::atomic<NetForwardFilter> g_forwardFilter{nullptr};
}

void SetNetForwardFilter(NetForwardFilter filter) { g_forwardFilter = filter; }

int NetTransportBase::MayForwardLocked(uint32_t from, uint32_t to, const void* data, uint32_t size) {
  // Loaded once, so a filter replaced by another thread between the test and the call below cannot
  // turn into a call through null.
  NetForwardFilter filter = g_forwardFilter.load();
  if (!filter) return 1;
  const NetPlayerEntry* sender = FindPlayerLocked(from);
  // Only local data of exactly four bytes counts as a slot: 02 00 00 00 gives 2, while an unknown
  // sender or another size gives -1.
  const int slot = sender && sender->localDataSize == 4 ? (int)GetLe32(sender->localData, 0) : -1;
  const char* why = nullptr;
  if (filter(slot, sender ? sender->name : "", to, data, size, &why)) return 1;
  if (!why) return 0;  // the host's session passes it on itself
  if (to == kDpIdAllPlayers) {
    // The host's own players have it too: their checks log it as they drop it.
    fprintf(stderr, "netcore: the host does not pass on a message of player %u (%u bytes): %s\n", from, size, why);
  } else {
    // The leading four bytes are read only when the message has them; a shorter one is logged with
    // -1.
    NetDropLog(why, size >= 4 ? (int)GetLe32((const uint8_t*)data, 0) : -1, from, size);
  }
  return 0;
}

DpResult NetTransportBase::Receive(uint32_t* from, uint32_t* to, uint32_t, void* buffer, uint32_t* size) {
  if (!size) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  if (queue_.empty()) return kDpErrNoMessages;
  const NetQueuedMessage& m = queue_.front();
  const uint32_t needed = (uint32_t)m.bytes.size();
  // A null buffer serves as a question for the size and gets this error even for a message of zero
  // bytes.
  if (!buffer || *size < needed) {
    *size = needed;
    return kDpErrBufferTooSmall;
  }
  if (needed) memcpy(buffer, m.bytes.data(), needed);
  *size = needed;
  if (from) *from = m.from;
  if (to) *to = m.to;
  queue_.pop_front();
  return kDpOk;
}

DpResult NetTransportBase::EnumPlayers(DpEnumPlayersCallback callback, void* context, uint32_t) {
  if (!callback) return kEInvalidArg;
  std::vector<NetPlayerEntry> copy;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return kDpErrNoConnection;
    // The callback runs on this copy with the mutex released, so it may call back into the
    // transport without a deadlock, and a player added meanwhile does not disturb the loop.
    copy = players_;
  }
  for (const NetPlayerEntry& p : copy)
    if (!callback(p.id, p.name, p.flags, context)) break;
  return kDpOk;
}

DpResult NetTransportBase::GetSessionDesc(void* buffer, uint32_t* size) {
  if (!size) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!open_) return kDpErrNoConnection;
  if (!buffer || *size < sizeof(DpSessionDesc)) {
    *size = sizeof(DpSessionDesc);
    return kDpErrBufferTooSmall;
  }
  DpSessionDesc desc = desc_;
  desc.size = sizeof(desc);
  // The count is taken from the player table at each call; the one stored in desc_ is not kept up
  // to date here.
  desc.currentPlayers = (uint32_t)players_.size();
  memcpy(buffer, &desc, sizeof(desc));
  *size = sizeof(desc);
  return kDpOk;
}

DpResult NetTransportBase::SetPlayerData(uint32_t id, const void* data, uint32_t size, uint32_t flags) {
  if (!(flags & kDpSetLocal)) return kEInvalidArg;  // remote data is never shared here
  if (size > kDpLocalDataMax || (size && !data)) return kEInvalidArg;
  std::lock_guard<std::mutex> lock(mutex_);
  NetPlayerEntry* player = FindPlayerLocked(id);
  if (!player) return kDpErrInvalidPlayer;
  // The whole field is cleared first, because the destroy message copies all of it: a shorter
  // value must not leave the tail of a longer one behind.
  memset(player->localData, 0, sizeof(player->localData));
  if (size) memcpy(player->localData, data, size);
  player->localDataSize = size;
  return kDpOk;
}

size_t NetTransportBase::CountQueuedMessages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

NetPlayerEntry* NetTransportBase::FindPlayerLocked(uint32_t id) {
  for (NetPlayerEntry& p : players_)
    if (p.id == id) return &p;
  return nullptr;
}

// The pointer returned here is good only until the table next changes, since the entries lie in a
// vector.
NetPlayerEntry* NetTransportBase::AddPlayerLocked(uint32_t id, uint32_t flags, const char* name, int local,
                                                  DirectPlayEvent* event) {
  NetPlayerEntry* existing = FindPlayerLocked(id);
  // A known id keeps its entry as it is; the new name, flags and event are ignored.
  if (existing) return existing;
  NetPlayerEntry p = {};
  p.id = id;
  p.flags = flags;
  if (name) {
    strncpy(p.name, name, sizeof(p.name) - 1);
    p.name[sizeof(p.name) - 1] = 0;
  }
  p.local = local;
  p.event = event;
  players_.push_back(p);
  return &players_.back();
}

void NetTransportBase::RemovePlayerLocked(uint32_t id) {
  for (size_t i = 0; i < players_.size(); ++i) {
    if (players_[i].id == id) {
      players_.erase(players_.begin() + (long)i);
      return;
    }
  }
}

void NetTransportBase::QueueLocked(uint32_t from, uint32_t to, const void* data, uint32_t size) {
  for (const NetPlayerEntry& p : players_) {
    if (!p.local) continue;
    // One addressee leaves out everybody else, a broadcast leaves out just the sender. With local
    // players 5 and 6, a broadcast from 5 is queued for 6 alone, while a message from 5 to 5 does
    // arrive.
    if (to != kDpIdAllPlayers ? p.id != to : p.id == from) continue;
    NetQueuedMessage m;
    m.from = from;
    // Even a broadcast is stored under the id of the player who gets it, so Receive tells the
    // caller which local player it is for.
    m.to = p.id;
    m.bytes.assign((const uint8_t*)data, (const uint8_t*)data + size);
    queue_.push_back(std::move(m));
    if (p.event) p.event->Set();
  }
}

// The message carries the table's size at this moment, so the new player has to be added before
// this call to be counted.
void NetTransportBase::QueueCreatePlayerLocked(const NetPlayerEntry& player) {
  uint8_t image[kDpSysCreatePlayerSize];
  uint32_t size = BuildCreatePlayerMessage(player, (uint32_t)players_.size(), image);
  QueueLocked(kDpIdSystem, kDpIdAllPlayers, image, size);
}

void NetTransportBase::QueueDestroyPlayerLocked(const NetPlayerEntry& player) {
  uint8_t image[kDpSysDestroyPlayerSize];
  uint32_t size = BuildDestroyPlayerMessage(player, image);
  QueueLocked(kDpIdSystem, kDpIdAllPlayers, image, size);
}

void NetTransportBase::QueueSessionLostLocked() {
  uint8_t image[kDpSysSessionLostSize];
  PutLe32(image, 0, kDpSysSessionLost);
  QueueLocked(kDpIdSystem, kDpIdAllPlayers, image, sizeof(image));
}

void NetTransportBase::ClearSessionLocked() {
  players_.clear();
  queue_.clear();
  ClearDpSessionDesc(&desc_);
  open_ = 0;
}

uint32_t BuildCreatePlayerMessage(const NetPlayerEntry& player, uint32_t currentPlayers, uint8_t* out) {
  memset(out, 0, kDpSysCreatePlayerSize);
  PutLe32(out, 0, kDpSysCreatePlayer);
  PutLe32(out, 4, 1);  // a player, not a group
  PutLe32(out, 8, player.id);
  PutLe32(out, 12, currentPlayers);
  PutLe32(out, 16, player.flags);
  memcpy(out + 20, player.name, kDpShortNameSize - 1);
  return kDpSysCreatePlayerSize;
}

uint32_t BuildDestroyPlayerMessage(const NetPlayerEntry& player, uint8_t* out) {
  memset(out, 0, kDpSysDestroyPlayerSize);
  PutLe32(out, 0, kDpSysDestroyPlayer);
  PutLe32(out, 4, 1);
  PutLe32(out, 8, player.id);
  PutLe32(out, 12, player.flags);
  PutLe32(out, 16, player.localDataSize);
  memcpy(out + 20, player.localData, kDpLocalDataMax);
  return kDpSysDestroyPlayerSize;
}

DpGuid MakeSessionInstanceId() {
  static std::mutex m;
  static std::mt19937 generator;
  static int seeded = 0;
  std::lock_guard<std::mutex> lock(m);
  if (!seeded) {
    std::random_device device;
    const uint32_t now = (uint32_t)std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock value keeps the seeds of two runs apart even where random_device gives the same
    // numbers each time.
    std::seed_seq seq{device(), device(), now};
    generator.seed(seq);
    seeded = 1;
  }
  DpGuid id;
  uint8_t* b = (uint8_t*)&id;
  // Each step writes four bytes, so the size of the id has to be a multiple of four.
  for (size_t i = 0; i < sizeof(id); i += 4) {
    const uint32_t v = generator();
    memcpy(b + i, &v, 4);
  }
  id.data1 |= 1;  // never all zero
  return id;
}

void RegisterNetworkProviders() {
  // Whatever hosts a session of this program checks what it passes on between guests.
  SetNetForwardFilter(CheckForwardedMessage);
  RegisterDirectPlayProvider(kDpProviderTcpIp, "TCP/IP", CreateSocketService);
  RegisterDirectPlayProvider(kDpProviderLoopback, "Loopback", CreateLoopbackService);
}
