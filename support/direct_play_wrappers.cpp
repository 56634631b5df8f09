// direct_play_wrappers.cpp -- the interface, player and lobby wrappers.
#include "support/direct_play_wrappers.h"

#include <cstring>
#include <new>

#include "support/direct_play_ui.h"

// ---------------------------------------------------------------- DirectPlayInterface

DirectPlayInterface::DirectPlayInterface() {}
DirectPlayInterface::~DirectPlayInterface() {}

int DirectPlayInterface::SetInterfacePointer(DirectPlayObject* object) {
  if (!object) return 0;
  object_ = object;
  return 1;
}

DpResult DirectPlayInterface::AddDirectPlayPlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event,
                                                  const void* data, uint32_t size, uint32_t flags) {
  if (!object_) return kEFail;
  uint32_t newId = 0;
  // CreatePlayer writes into a local id, so the caller's variable is set just once, after the
  // call, and lastPlayerId_ still names the last player that was really created when this attempt
  // fails. A failure that leaves newId alone hands back 0.
  DpResult result = object_->CreatePlayer(&newId, shortName, event, data, size, flags);
  if (result == kDpOk) lastPlayerId_ = newId;
  if (id) *id = newId;
  return result;
}

DpResult DirectPlayInterface::RemoveDirectPlayPlayer(uint32_t id) {
  return object_ ? object_->DestroyPlayer(id) : kEFail;
}

DpResult DirectPlayInterface::EnumSessionPlayers(uint32_t, DpEnumPlayersCallback callback, void* context,
                                                 uint32_t flags) {
  return object_ ? object_->EnumPlayers(callback, context, flags) : kEFail;
}

DpResult DirectPlayInterface::ReceiveDirectPlayMessage(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer,
                                                       uint32_t* size) {
  return object_ ? object_->Receive(from, to, flags, buffer, size) : kEFail;
}

DpResult DirectPlayInterface::SendDirectPlayMessage(uint32_t from, uint32_t to, uint32_t flags, const void* data,
                                                    uint32_t size) {
  if (!object_) return kENoInterface;
  if (flags & kDpSendAsync) return object_->SendEx(from, to, flags, data, size, 0, 0);
  return object_->Send(from, to, flags, data, size);
}

DpResult DirectPlayInterface::ReadSessionDesc() {
  descBuffer_.reset();
  if (!object_) return kEFail;
  uint32_t size = 0;
  DpResult result = object_->GetSessionDesc(nullptr, &size);
  if (result != kDpErrBufferTooSmall) return result;
  // A reported size below the struct would leave fields of DpSessionDesc unfilled, so it is
  // refused before anything is allocated.
  if (size < sizeof(DpSessionDesc)) return kEFail;
  std::unique_ptr<DpSessionDesc> buffer(new (std::nothrow) DpSessionDesc);
  if (!buffer) return kEOutOfMemory;
  // The second call must be told the room the buffer really has, not the size reported by the
  // first one. descBuffer_ takes the buffer only on kDpOk, so after any failure
  // GetSessionDescBuffer gives null rather than a half-filled or older description.
  size = sizeof(DpSessionDesc);
  result = object_->GetSessionDesc(buffer.get(), &size);
  if (result == kDpOk) descBuffer_ = std::move(buffer);
  return result;
}

DpResult DirectPlayInterface::SetDirectPlayPlayerData(uint32_t player, const void* data, uint32_t size,
                                                      uint32_t flags) {
  return object_ ? object_->SetPlayerData(player, data, size, flags) : kEFail;
}

// ---------------------------------------------------------------- DirectPlayPlayer

DirectPlayPlayer::DirectPlayPlayer() {}
DirectPlayPlayer::~DirectPlayPlayer() {}

int DirectPlayPlayer::BindPlayerInterface(DirectPlayInterface* object) {
  lastResult_ = -1;
  if (!object) return 0;
  interface_ = object;
  return 1;
}

int DirectPlayPlayer::CreateOwnPlayer(const char* shortName, DirectPlayEvent* event, const void* data,
                                      uint32_t size, uint32_t flags) {
  // The local id starts from the current one because AddDirectPlayPlayer leaves it untouched when
  // it holds no DirectPlay object, and a missing interface_ skips the call; in both cases ownId_
  // keeps its value. Once CreatePlayer has been tried, ownId_ takes whatever id came back, 0
  // included.
  uint32_t id = ownId_.load();
  const DpResult result = interface_ ? interface_->AddDirectPlayPlayer(&id, shortName, event, data, size, flags) : -1;
  // The id is stored before the result, so another thread that reads this call's result already
  // finds the matching id.
  ownId_ = id;
  lastResult_ = result;
  return result == kDpOk;
}

// ownId_ is not cleared here, so GetOwnPlayerId goes on reporting the old id until CreateOwnPlayer
// stores another.
int DirectPlayPlayer::DestroyOwnPlayer() {
  if (!interface_) return 0;
  const DpResult result = interface_->RemoveDirectPlayPlayer(ownId_.load());
  lastResult_ = result;
  return result == kDpOk;
}

int DirectPlayPlayer::SendFromPlayer(uint32_t to, uint32_t flags, const void* data, uint32_t size) {
  return interface_ && SendFromPlayerResult(to, flags, data, size) == kDpOk;
}

DpResult DirectPlayPlayer::SendFromPlayerResult(uint32_t to, uint32_t flags, const void* data, uint32_t size) {
  if (!interface_) return -1;
  // The result goes through a local because lastResult_ may be overwritten by another thread
  // between the store and the return.
  const DpResult result = interface_->SendDirectPlayMessage(ownId_.load(), to, flags, data, size);
  lastResult_ = result;
  return result;
}

// ---------------------------------------------------------------- DirectPlayLobby

namespace {
// Borrowed pointer, set by the constructor and again by ShowLobbyConnectDialog. The dialog steps
// are free functions and reach their lobby through it.
DirectPlayLobby* g_currentLobby = nullptr;
}

DirectPlayLobby* GetCurrentDirectPlayLobby() { return g_currentLobby; }

DirectPlayLobby::DirectPlayLobby() { g_currentLobby = this; }

// connected_ is still set here only if TakeLobbyDirectPlay has not handed the object over. The
// global is cleared only when it points at this lobby, so destroying an older lobby leaves a newer
// current one in place.
DirectPlayLobby::~DirectPlayLobby() {
  settings_.reset();
  ReleaseLobby();
  ReleaseDirectPlayObject(connected_);
  if (g_currentLobby == this) g_currentLobby = nullptr;
}

// A service already held is kept, so repeated calls neither leak it nor replace it.
DpResult DirectPlayLobby::CreateLobbyInterface() {
  if (service_) return kDpOk;
  return CreateDirectPlayLobbyService(&service_);
}

DpResult DirectPlayLobby::ReadConnectionSettings() {
  if (!service_) return kEFail;
  uint32_t size = 0;
  DpResult answer = service_->GetConnectionSettings(nullptr, &size);
  if (answer != kDpErrBufferTooSmall) return answer;
  // Old settings are dropped only once the service has reported a size; an earlier return leaves
  // them readable. From here on, a failure leaves settings_ null.
  settings_.reset();
  if (size != sizeof(DpLobbyConnection)) return kEFail;  // not a layout this program reads
  std::unique_ptr<DpLobbyConnection> buffer(new (std::nothrow) DpLobbyConnection);
  if (!buffer) return answer;
  memset(buffer.get(), 0, sizeof(*buffer));
  DpResult result = service_->GetConnectionSettings(buffer.get(), &size);
  if (result == kDpOk) {
    // The names come from outside the program and may fill their arrays completely, so the last
    // byte is forced to 0 before they are used as C strings.
    buffer->playerShortName[sizeof(buffer->playerShortName) - 1] = 0;
    buffer->session.sessionName[sizeof(buffer->session.sessionName) - 1] = 0;
    settings_ = std::move(buffer);
  }
  return result;
}

DpResult DirectPlayLobby::WriteConnectionSettings() {
  if (!service_) return kEFail;
  if (!settings_) return kEFail;
  return service_->SetConnectionSettings(settings_.get(), sizeof(DpLobbyConnection));
}

DpResult DirectPlayLobby::LobbyConnectEx(uint32_t flags) {
  if (!service_) return kEFail;
  DirectPlayObject* object = nullptr;
  DpResult result = service_->ConnectEx(flags, &object);
  if (result == kDpOk && object) {
    // A second successful connect replaces the first, so the object held so far is released. A
    // failed or still pending attempt leaves connected_ as it was.
    ReleaseDirectPlayObject(connected_);
    connected_ = object;
  }
  return result;
}

// The returned pointer points into settings_ and dies with it, at ReleaseLobby or at the next
// ReadConnectionSettings that gets as far as dropping the buffer.
const char* DirectPlayLobby::GetLobbyPlayerName(char* text) {
  if (!settings_) return nullptr;
  if (text) memcpy(text, settings_->playerShortName, sizeof(settings_->playerShortName));
  return settings_->playerShortName;
}

int DirectPlayLobby::IsLobbyHostConnection() const {
  return settings_ && (settings_->flags & kDpLobbyCreateSession) ? 1 : 0;
}

// connected_ is left alone, so a DirectPlay object obtained from the lobby can still be taken
// after the service is gone.
int DirectPlayLobby::ReleaseLobby() {
  settings_.reset();
  delete service_;
  service_ = nullptr;
  return 0;
}

DpResult DirectPlayLobby::ShowLobbyConnectDialog() {
  // Another lobby may have been constructed since, so this one makes itself current before the
  // ticks start; they store their results in the current lobby, and lastConnect_ is read from this
  // one.
  g_currentLobby = this;
  if (!UiRunLobbyConnectDialog()) return kEFail;
  return lastConnect_;
}

DirectPlayObject* DirectPlayLobby::TakeLobbyDirectPlay() {
  DirectPlayObject* object = connected_;
  connected_ = nullptr;
  return object;
}

void BeginLobbyConnectDialog(int* tries) { *tries = 0; }

int LobbyConnectDialogTick(int* tries) {
  DirectPlayLobby* lobby = GetCurrentDirectPlayLobby();
  if (!lobby) return 0;
  DpResult result = lobby->LobbyConnectEx(kDpConnectReturnStatus);
  lobby->SetLastConnectResult(result);
  // The result is stored before this test, so the dialog's last answer stays in the lobby. With
  // *tries at 119 the tick raises it to 120 and waits once more; at 120 it gives up, leaving
  // kDpErrConnecting as the result. At kLobbyConnectTickMs per tick that is about 30 seconds.
  if (result == kDpErrConnecting && *tries < kLobbyConnectMaxTries) {
    ++*tries;
    return 1;
  }
  return 0;
}

void CancelLobbyConnectDialog() {
  if (DirectPlayLobby* lobby = GetCurrentDirectPlayLobby()) lobby->SetLastConnectResult(kDpErrUserCancel);
}
