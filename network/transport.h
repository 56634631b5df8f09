// transport.h -- what the program's network transports share: the players of a session, the
// queue of messages for the local players, the system messages, and the registration of the
// transports as the DirectPlay service providers.
//
// Design notes:
//  1. A transport is a DirectPlayService (support/direct_play_object.h). Two exist: the
//     in-process loopback (transport_loopback.h: machines in one process, for the native
//     tests) and TCP/IP (transport_socket.h: TCP to the host, UDP for the session search).
//  2. NetTransportBase holds the state both need, guarded by one mutex: the session's
//     description, the player table (local players, with their receive event, and the remote
//     ones this machine was told about, with the local data this machine keeps for each) and
//     the message queue. Messages for a local player are queued whole and its event is set.
//  3. Receive hands out the oldest message; a buffer too small gives kDpErrBufferTooSmall with
//     the size needed and keeps the message queued, so a caller grows its buffer and asks again.
//  4. A message is at most kNetMaxMessageSize bytes; larger sends give kDpErrSendTooBig.
//  5. Every message between guests passes the host, which checks it before passing it on
//     (SetNetForwardFilter): a guest can never make another guest believe something the host
//     would refuse to believe itself. The slot the host granted a player is that player's local
//     data, which the transport keeps, and so is its name, so the check needs nothing of the
//     session's own state. A departure is never passed on as it came: whether the others are
//     to hear of it depends on the session's phase, so the host's session, once it has taken
//     it, tells them itself.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "support/direct_play_object.h"

enum { kNetMaxMessageSize = 65536 };

struct NetPlayerEntry {
  uint32_t id;
  uint32_t flags;                      // kDpPlayerServer for the host's player
  char name[kDpShortNameSize];         // zero-terminated
  int local;                           // 1: a player of this machine
  DirectPlayEvent* event;              // local players: signalled when a message is queued
  uint8_t localData[kDpLocalDataMax];  // SetPlayerData(kDpSetLocal)
  uint32_t localDataSize;
};

struct NetQueuedMessage {
  uint32_t from;  // kDpIdSystem for a system message
  uint32_t to;    // the local player
  std::vector<uint8_t> bytes;
};

// The host's check of a guest's message that it is to pass on to another guest: `senderSlot`
// is the slot kept as the sender player's local data (-1 when it has none), `senderName` the
// sender player's name, `to` the player it is for (kDpIdAllPlayers: all). 1 passes it on; 0 does
// not, with the reason of the refusal in *why, or with *why null when it is the host's session
// that tells the others of it once it has taken it (a departure).
typedef int (*NetForwardFilter)(int senderSlot, const char* senderName, uint32_t to, const void* data, uint32_t size,
                                const char** why);
// Installs the check (RegisterNetworkProviders installs the session's); null passes everything.
void SetNetForwardFilter(NetForwardFilter filter);

class NetTransportBase : public DirectPlayService {
 public:
  DpResult Receive(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer, uint32_t* size) override;
  DpResult EnumPlayers(DpEnumPlayersCallback callback, void* context, uint32_t flags) override;
  DpResult GetSessionDesc(void* buffer, uint32_t* size) override;
  DpResult SetPlayerData(uint32_t id, const void* data, uint32_t size, uint32_t flags) override;

  // Number of messages waiting (tests).
  size_t CountQueuedMessages();

 protected:
  // The callers below hold mutex_.
  NetPlayerEntry* FindPlayerLocked(uint32_t id);
  NetPlayerEntry* AddPlayerLocked(uint32_t id, uint32_t flags, const char* name, int local, DirectPlayEvent* event);
  void RemovePlayerLocked(uint32_t id);
  int CountPlayersLocked() const { return (int)players_.size(); }
  // Queues a copy for local player `to` (0: every local player but `from`) and sets events.
  void QueueLocked(uint32_t from, uint32_t to, const void* data, uint32_t size);
  // System messages to every local player.
  void QueueCreatePlayerLocked(const NetPlayerEntry& player);
  void QueueDestroyPlayerLocked(const NetPlayerEntry& player);
  void QueueSessionLostLocked();
  void ClearSessionLocked();  // players, queue and description forgotten
  // The host's check before it passes a message of player `from` for `to` on to another
  // machine's player (the forward filter with the slot kept as `from`'s local data and its
  // name); logs a refusal, as a dropped message when the message was for one player: then
  // nobody else saw it.
  int MayForwardLocked(uint32_t from, uint32_t to, const void* data, uint32_t size);

  std::mutex mutex_;
  DpSessionDesc desc_ = {};
  int open_ = 0;
  std::vector<NetPlayerEntry> players_;
  std::deque<NetQueuedMessage> queue_;
};

// Builds the fixed system message images (direct_play_types.h) into `out`; returns the size.
uint32_t BuildCreatePlayerMessage(const NetPlayerEntry& player, uint32_t currentPlayers, uint8_t* out);
uint32_t BuildDestroyPlayerMessage(const NetPlayerEntry& player, uint8_t* out);

// A new session instance id (random, never all zero).
DpGuid MakeSessionInstanceId();

// Registers the TCP/IP transport as DirectPlay's TCP/IP provider and the loopback under its
// own id (listed only with the provider switch off). Safe to call again.
void RegisterNetworkProviders();
