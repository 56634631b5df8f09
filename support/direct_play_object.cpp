// direct_play_object.cpp -- the provider table, the DirectPlay object's forwarding to the
// chosen provider's service, and the default lobby (none).
#include "support/direct_play_object.h"

#include <cstdio>
#include <cstring>

// Keeps a process-wide table of providers and lets one object forward its session calls to the
// service of whichever provider was picked. Registration fills the table, EnumConnections hands
// out one connection block per entry, and InitializeConnection takes such a block back, finds the
// entry by its id and has the factory build the service. From then on the FORWARD macro passes
// calls through; until then they answer kDpErrUninitialized. The object owns its service and
// closes it before deleting it. Creation of the object and of the lobby depends on two replaceable
// globals.
const DpGuid kDpProviderTcpIp = {0x36E95EE0, 0x8577, 0x11cf, {0x96, 0x0c, 0x00, 0x80, 0xc7, 0x53, 0x4e, 0x82}};
const DpGuid kDpProviderIpx = {0x685bc400, 0x9d2c, 0x11cf, {0xa9, 0xcd, 0x00, 0xaa, 0x00, 0x68, 0x86, 0xe3}};
const DpGuid kDpProviderLoopback = {0x7a3e51c2, 0x4d0b, 0x4f6e, {0x9b, 0x21, 0x6c, 0x85, 0x3d, 0x10, 0xe7, 0x42}};

int IsSameDpGuid(const DpGuid& a, const DpGuid& b) { return memcmp(&a, &b, sizeof(DpGuid)) == 0; }

// Zeroing the whole block leaves empty strings and zero ids, so a caller sets just the fields its
// call needs; size goes in last because the memset would wipe it.
void ClearDpSessionDesc(DpSessionDesc* desc) {
  memset(desc, 0, sizeof(*desc));
  desc->size = sizeof(*desc);
}

namespace {

// Holds its own copy of the name, so the registering caller's string may go away. A null factory
// is accepted here and answered with kDpErrUnavailable when the provider is picked.
struct ProviderEntry {
  DpGuid guid;
  char shortName[64];
  DirectPlayServiceFactory factory;
};
enum { kMaxProviders = 8 };
ProviderEntry g_providers[kMaxProviders];
int g_providerCount = 0;
DpResult g_createFailure = kDpOk;

const ProviderEntry* FindProvider(const DpGuid& guid) {
  for (int i = 0; i < g_providerCount; ++i)
    if (IsSameDpGuid(g_providers[i].guid, guid)) return &g_providers[i];
  return nullptr;
}

// The lobby of a program that no lobby launched.
class NoLobbyService : public DirectPlayLobbyService {
 public:
  DpResult GetConnectionSettings(void*, uint32_t*) override { return kDpErrNotLobbied; }
  DpResult SetConnectionSettings(const void*, uint32_t) override { return kDpErrNotLobbied; }
  DpResult ConnectEx(uint32_t, DirectPlayObject**) override { return kDpErrNotLobbied; }
};

DpResult DefaultLobbyFactory(DirectPlayLobbyService** out) {
  *out = new NoLobbyService;
  return kDpOk;
}
DpResult (*g_lobbyFactory)(DirectPlayLobbyService**) = DefaultLobbyFactory;

}  // namespace

int RegisterDirectPlayProvider(const DpGuid& provider, const char* shortName, DirectPlayServiceFactory factory) {
  // The cast is allowed since g_providers itself is not const. A known id keeps its slot and thus
  // its place in the enumeration.
  ProviderEntry* entry = const_cast<ProviderEntry*>(FindProvider(provider));
  if (!entry) {
    // The lookup came first, so with 8 entries a ninth id is refused while any of the 8 can still
    // be replaced.
    if (g_providerCount >= kMaxProviders) return 0;
    entry = &g_providers[g_providerCount++];
  }
  entry->guid = provider;
  snprintf(entry->shortName, sizeof(entry->shortName), "%s", shortName ? shortName : "");
  entry->factory = factory;
  return 1;
}

// Dropping the count is enough: lookup and enumeration stop at it, and registration overwrites the
// old slots.
void ClearDirectPlayProviders() { g_providerCount = 0; }

DirectPlayObject::DirectPlayObject() {}
DirectPlayObject::~DirectPlayObject() {
  if (service_) {
    service_->Close();
    delete service_;
  }
}

// The connection block lives on this stack frame, so a callback that wants to keep it must copy
// it. Its address is left empty, the application id is ignored, and a callback returning 0 ends
// the loop with kDpOk all the same.
DpResult DirectPlayObject::EnumConnections(const DpGuid*, DpEnumConnectionsCallback callback, void* context,
                                           uint32_t flags) {
  if (!callback) return kEInvalidArg;
  for (int i = 0; i < g_providerCount; ++i) {
    DpConnection connection = {};
    connection.magic = kDpConnectionMagic;
    connection.provider = g_providers[i].guid;
    if (!callback(&g_providers[i].guid, &connection, sizeof(connection), g_providers[i].shortName, flags, context))
      break;
  }
  return kDpOk;
}

DpResult DirectPlayObject::InitializeConnection(const void* connection, uint32_t size, uint32_t) {
  if (!connection || size != sizeof(DpConnection)) return kEInvalidArg;
  DpConnection data;
  // A local copy needs no alignment from the caller's buffer and lets the address be terminated
  // without writing to that buffer.
  memcpy(&data, connection, sizeof(data));
  if (data.magic != kDpConnectionMagic) return kEInvalidArg;
  data.address[sizeof(data.address) - 1] = 0;
  if (service_) return kDpErrAlreadyInitialized;
  const ProviderEntry* provider = FindProvider(data.provider);
  if (!provider || !provider->factory) return kDpErrUnavailable;
  DirectPlayService* service = provider->factory();
  if (!service) return kEOutOfMemory;
  DpResult result = service->Initialize(data);
  // service_ stays null after a failure, so the same object can be initialized again with another
  // connection.
  if (result != kDpOk) {
    delete service;
    return result;
  }
  service_ = service;
  return kDpOk;
}

// The old service goes before the new one is stored, so the argument must not be the service
// already held. Null just detaches.
void DirectPlayObject::AdoptService(DirectPlayService* service) {
  if (service_) {
    service_->Close();
    delete service_;
  }
  service_ = service;
}

// Contains the return itself, so it has to be the last statement of a method.
#define FORWARD(call) return service_ ? service_->call : kDpErrUninitialized

DpResult DirectPlayObject::EnumSessions(const DpSessionDesc* desc, uint32_t timeoutMs,
                                        DpEnumSessionsCallback callback, void* context, uint32_t flags) {
  FORWARD(EnumSessions(desc, timeoutMs, callback, context, flags));
}
DpResult DirectPlayObject::Open(const DpSessionDesc* desc, uint32_t flags) { FORWARD(Open(desc, flags)); }
DpResult DirectPlayObject::Close() { FORWARD(Close()); }
DpResult DirectPlayObject::CreatePlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event,
                                        const void* data, uint32_t size, uint32_t flags) {
  FORWARD(CreatePlayer(id, shortName, event, data, size, flags));
}
DpResult DirectPlayObject::DestroyPlayer(uint32_t id) { FORWARD(DestroyPlayer(id)); }
DpResult DirectPlayObject::EnumPlayers(DpEnumPlayersCallback callback, void* context, uint32_t flags) {
  FORWARD(EnumPlayers(callback, context, flags));
}
DpResult DirectPlayObject::Receive(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer, uint32_t* size) {
  FORWARD(Receive(from, to, flags, buffer, size));
}
DpResult DirectPlayObject::Send(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size) {
  FORWARD(Send(from, to, flags, data, size));
}
DpResult DirectPlayObject::SendEx(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size,
                                  uint32_t, uint32_t) {
  FORWARD(Send(from, to, flags, data, size));
}
DpResult DirectPlayObject::GetSessionDesc(void* buffer, uint32_t* size) { FORWARD(GetSessionDesc(buffer, size)); }
DpResult DirectPlayObject::SetSessionDesc(const DpSessionDesc* desc, uint32_t flags) {
  FORWARD(SetSessionDesc(desc, flags));
}
DpResult DirectPlayObject::SetPlayerData(uint32_t id, const void* data, uint32_t size, uint32_t flags) {
  FORWARD(SetPlayerData(id, data, size, flags));
}
#undef FORWARD

DpResult CreateDirectPlayObject(DirectPlayObject** out) {
  if (!out) return kEInvalidArg;
  *out = nullptr;
  if (g_createFailure != kDpOk) return g_createFailure;
  *out = new DirectPlayObject;
  return kDpOk;
}

void ReleaseDirectPlayObject(DirectPlayObject* object) { delete object; }

void SetDirectPlayCreateFailure(DpResult failure) { g_createFailure = failure; }

DpResult CreateDirectPlayLobbyService(DirectPlayLobbyService** out) {
  if (!out) return kEInvalidArg;
  *out = nullptr;
  return g_lobbyFactory(out);
}

void SetDirectPlayLobbyFactory(DpResult (*factory)(DirectPlayLobbyService**)) {
  g_lobbyFactory = factory ? factory : DefaultLobbyFactory;
}
