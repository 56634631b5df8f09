// direct_play_object.h -- the DirectPlay object and the lobby object that the support
// library's wrappers hold: the calls, flags and results of DirectPlay 4 and DirectPlayLobby 3,
// served by the program's own transports.
//
// Design notes:
//  1. A DirectPlayObject is what the wrappers call "the DirectPlay object". It lists the
//     registered service providers (EnumConnections), and InitializeConnection picks one and
//     makes its DirectPlayService, to which every later call goes. Before that, session calls
//     answer kDpErrUninitialized.
//  2. A DirectPlayService is one provider's session service: the in-process loopback, the
//     TCP/IP sockets (network/transport*.h), or a test's fake. The providers are registered at
//     run time (RegisterDirectPlayProvider), so the support library depends on none of them.
//  3. Player ids: 0 stands for the system (as sender) and for all players (as destination); the
//     host's server player is 1; other ids are the service's choice. Messages to all players
//     never come back to the sender. System messages arrive from id 0 as the fixed images of
//     direct_play_types.h.
//  4. The lobby object reads the settings of a lobby that launched the program. This program
//     has no lobby component: the default lobby service answers kDpErrNotLobbied, so start-up
//     goes on as a stand-alone program. Tests install their own (SetDirectPlayLobbyFactory).
#pragma once

#include <cstdint>

#include "support/direct_play_event.h"
#include "support/direct_play_types.h"

// Callbacks of the enumerations: return 1 to go on, 0 to stop.
// Connections: the provider, its connection data (a DpConnection) and its short name.
typedef int (*DpEnumConnectionsCallback)(const DpGuid* provider, const void* connection, uint32_t size,
                                         const char* shortName, uint32_t flags, void* context);
// Sessions: one found session per call; a last call with desc null and kDpEnumSessionsTimedOut.
typedef int (*DpEnumSessionsCallback)(const DpSessionDesc* desc, uint32_t* timeout, uint32_t flags, void* context);
// Players of the open session.
typedef int (*DpEnumPlayersCallback)(uint32_t id, const char* shortName, uint32_t flags, void* context);

// One provider's session service (see the notes). Every call returns a DpResult.
class DirectPlayService {
 public:
  virtual ~DirectPlayService() {}
  // Takes the connection data the provider was chosen with (an address to search at, say).
  virtual DpResult Initialize(const DpConnection& connection) = 0;
  // Sessions of desc->application; kDpEnumSessionsAsync keeps searching in the background
  // and reports what was found so far, kDpEnumSessionsStopAsync ends that search.
  virtual DpResult EnumSessions(const DpSessionDesc* desc, uint32_t timeoutMs, DpEnumSessionsCallback callback,
                                void* context, uint32_t flags) = 0;
  // kDpOpenCreate hosts a new session from desc (flags, application, max players, name);
  // kDpOpenJoin joins the found session desc->instance of desc->application.
  virtual DpResult Open(const DpSessionDesc* desc, uint32_t flags) = 0;
  virtual DpResult Close() = 0;
  // Creates a local player; `event` (may be null) is signalled whenever a message is queued
  // for it. kDpPlayerServer makes the host's server player (id 1).
  virtual DpResult CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void* data,
                                uint32_t size, uint32_t flags) = 0;
  virtual DpResult DestroyPlayer(uint32_t id) = 0;
  virtual DpResult EnumPlayers(DpEnumPlayersCallback callback, void* context, uint32_t flags) = 0;
  // The oldest message for any local player (kDpReceiveAll). A buffer smaller than the message
  // gives kDpErrBufferTooSmall with *size the size needed, and the message stays queued; an
  // empty queue gives kDpErrNoMessages.
  virtual DpResult Receive(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer, uint32_t* size) = 0;
  virtual DpResult Send(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size) = 0;
  // The session's DpSessionDesc; *size too small (or buffer null) gives kDpErrBufferTooSmall
  // with the size needed.
  virtual DpResult GetSessionDesc(void* buffer, uint32_t* size) = 0;
  // Host only: the new maximum of players and flags (kDpSessionJoinDisabled closes joins).
  virtual DpResult SetSessionDesc(const DpSessionDesc* desc, uint32_t flags) = 0;
  // kDpSetLocal: data this machine keeps with a player (handed back in its destroy message).
  virtual DpResult SetPlayerData(uint32_t id, const void* data, uint32_t size, uint32_t flags) = 0;
};

typedef DirectPlayService* (*DirectPlayServiceFactory)();

// Registers a provider under its id and short name (a second registration of an id replaces
// the first). Returns 1; 0 when the table (8 providers) is full.
int RegisterDirectPlayProvider(const DpGuid& provider, const char* shortName, DirectPlayServiceFactory factory);
// Forgets every provider (tests).
void ClearDirectPlayProviders();

// The DirectPlay object (IDirectPlay4A-shaped; see the notes).
class DirectPlayObject {
 public:
  DirectPlayObject();
  ~DirectPlayObject();
  DirectPlayObject(const DirectPlayObject&) = delete;
  DirectPlayObject& operator=(const DirectPlayObject&) = delete;

  DpResult EnumConnections(const DpGuid* application, DpEnumConnectionsCallback callback, void* context,
                           uint32_t flags);
  // Picks the provider of `connection` (a DpConnection of `size` bytes): kEInvalidArg for
  // anything else, kDpErrUnavailable for an unregistered provider, kDpErrAlreadyInitialized
  // the second time, else the provider's own answer.
  DpResult InitializeConnection(const void* connection, uint32_t size, uint32_t flags);
  DpResult EnumSessions(const DpSessionDesc* desc, uint32_t timeoutMs, DpEnumSessionsCallback callback,
                        void* context, uint32_t flags);
  DpResult Open(const DpSessionDesc* desc, uint32_t flags);
  DpResult Close();
  DpResult CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void* data,
                        uint32_t size, uint32_t flags);
  DpResult DestroyPlayer(uint32_t id);
  DpResult EnumPlayers(DpEnumPlayersCallback callback, void* context, uint32_t flags);
  DpResult Receive(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer, uint32_t* size);
  DpResult Send(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size);
  // The asynchronous send: the same delivery (the transports never block on a peer).
  DpResult SendEx(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size,
                  uint32_t priority, uint32_t timeout);
  DpResult GetSessionDesc(void* buffer, uint32_t* size);
  DpResult SetSessionDesc(const DpSessionDesc* desc, uint32_t flags);
  DpResult SetPlayerData(uint32_t id, const void* data, uint32_t size, uint32_t flags);

  // Adopts a ready service (the lobby's connection, tests); the object deletes it.
  void AdoptService(DirectPlayService* service);
  DirectPlayService* GetService() const { return service_; }

 private:
  DirectPlayService* service_ = nullptr;
};

// Creates a DirectPlay object (the COM creation of CLSID_DirectPlay). Returns kDpOk with
// *out set, or the factory's failure (kENoInterface: DirectPlay is not installed).
DpResult CreateDirectPlayObject(DirectPlayObject** out);
// Closes and deletes the object (null does nothing).
void ReleaseDirectPlayObject(DirectPlayObject* object);
// Replaces the creation result for tests (kDpOk restores normal creation).
void SetDirectPlayCreateFailure(DpResult failure);

// ---- Lobby ----

#pragma pack(push, 1)
// The connection settings a lobby hands over (DPLCONNECTION's content, fixed layout).
struct DpLobbyConnection {
  uint32_t size;             // sizeof(DpLobbyConnection)
  uint32_t flags;            // kDpLobbyCreateSession or kDpLobbyJoinSession
  DpSessionDesc session;
  char playerShortName[kDpShortNameSize];
  DpConnection connection;   // the provider and address to connect with
};
#pragma pack(pop)
static_assert(sizeof(DpLobbyConnection) == 8 + 304 + 20 + 84, "DpLobbyConnection layout");

// The lobby's service (IDirectPlayLobby3A-shaped).
class DirectPlayLobbyService {
 public:
  virtual ~DirectPlayLobbyService() {}
  // The settings the program was launched with; *size too small (or buffer null) gives
  // kDpErrBufferTooSmall with the size needed; kDpErrNotLobbied when no lobby launched it.
  virtual DpResult GetConnectionSettings(void* buffer, uint32_t* size) = 0;
  virtual DpResult SetConnectionSettings(const void* settings, uint32_t size) = 0;
  // Connects the session of the settings; *out receives a new DirectPlay object on success.
  // With kDpConnectReturnStatus it may answer kDpErrConnecting while the connection is pending.
  virtual DpResult ConnectEx(uint32_t flags, DirectPlayObject** out) = 0;
};

// Creates the lobby service (the COM creation of CLSID_DirectPlayLobby): by default one that
// answers kDpErrNotLobbied.
DpResult CreateDirectPlayLobbyService(DirectPlayLobbyService** out);
// Replaces the lobby creation (tests); null restores the default.
void SetDirectPlayLobbyFactory(DpResult (*factory)(DirectPlayLobbyService** out));
