// direct_play_wrappers.h -- the thin classes over the DirectPlay and lobby objects: the
// session's interface calls, the machine's own player (which sends every network message) and
// the lobby that may have launched the program. Each keeps the result of its last call.
//
// Results are COM-style (kDpOk success, DirectPlay's codes passed through unchanged); none of
// these shows a message.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "support/direct_play_object.h"

class DirectPlayInterface {
 public:
  DirectPlayInterface();  // ConstructDirectPlayInterface
  virtual ~DirectPlayInterface();  // DeleteDirectPlayInterface: frees the description buffer

  // Stores a non-null DirectPlay object (borrowed: the session closes it) and returns 1; null
  // returns 0.
  int SetInterfacePointer(DirectPlayObject* object);
  DirectPlayObject* GetInterfacePointer() const { return object_; }

  // Every call below returns kEFail when no object is held, except the send (kENoInterface).
  // CreatePlayer with the short name; the new id becomes the last player id.
  DpResult AddDirectPlayPlayer(uint32_t* id, const char* shortName, DirectPlayEvent* event, const void* data,
                               uint32_t size, uint32_t flags);
  DpResult RemoveDirectPlayPlayer(uint32_t id);
  DpResult EnumSessionPlayers(uint32_t group, DpEnumPlayersCallback callback, void* context, uint32_t flags);
  DpResult ReceiveDirectPlayMessage(uint32_t* from, uint32_t* to, uint32_t flags, void* buffer, uint32_t* size);
  // SendEx (priority 0, no time-out) when flags hold kDpSendAsync, else Send.
  DpResult SendDirectPlayMessage(uint32_t from, uint32_t to, uint32_t flags, const void* data, uint32_t size);
  // Frees the buffer, asks the size (an empty call answered kDpErrBufferTooSmall), allocates
  // the buffer and reads the description into it. Any other first answer is returned as it is.
  DpResult ReadSessionDesc();
  // The last description read, or null.
  DpSessionDesc* GetSessionDescBuffer() { return descBuffer_.get(); }
  DpResult SetDirectPlayPlayerData(uint32_t player, const void* data, uint32_t size, uint32_t flags);
  uint32_t GetLastPlayerId() const { return lastPlayerId_; }

 private:
  DirectPlayObject* object_ = nullptr;
  std::unique_ptr<DpSessionDesc> descBuffer_;
  uint32_t lastPlayerId_ = 0;
};

class DirectPlayPlayer {
 public:
  DirectPlayPlayer();  // ConstructDirectPlayPlayer
  virtual ~DirectPlayPlayer();

  // Last result -1; stores a non-null interface object (borrowed) and returns 1; null gives 0.
  int BindPlayerInterface(DirectPlayInterface* object);
  // Creates the machine's own player; 1 when the result is kDpOk. Without an interface object
  // the last result is -1.
  int CreateOwnPlayer(const char* shortName, DirectPlayEvent* event, const void* data, uint32_t size, uint32_t flags);
  // Destroys it; 1 when the result is kDpOk.
  int DestroyOwnPlayer();
  // Sends from the own player; 1 when the result is kDpOk. Before an interface is bound it
  // returns 0 and the last result stays -1.
  int SendFromPlayer(uint32_t to, uint32_t flags, const void* data, uint32_t size);
  // The same, returning the result of this very send (also kept as the last result): the main
  // thread and the receive thread both send, and the last result may be the other's by the
  // time a caller asks for it. -1 before an interface is bound.
  DpResult SendFromPlayerResult(uint32_t to, uint32_t flags, const void* data, uint32_t size);
  DpResult GetPlayerLastResult() const { return lastResult_.load(); }
  uint32_t GetOwnPlayerId() const { return ownId_.load(); }

 private:
  DirectPlayInterface* interface_ = nullptr;
  // Read and written by the main thread and the receive thread.
  std::atomic<uint32_t> ownId_{0};
  std::atomic<DpResult> lastResult_{-1};
};

class DirectPlayLobby {
 public:
  DirectPlayLobby();  // ConstructDirectPlayLobby: becomes the current lobby object
  virtual ~DirectPlayLobby();  // DeleteDirectPlayLobby: frees the settings, then ReleaseLobby

  // Creates the lobby service; returns its result.
  DpResult CreateLobbyInterface();
  // kEFail without a service; asks the size (any answer but kDpErrBufferTooSmall is returned as
  // it is), then frees the old buffer, allocates one and reads the settings into it.
  DpResult ReadConnectionSettings();
  DpResult WriteConnectionSettings();
  // Connects through the lobby; the DirectPlay object it gives is kept in this object.
  DpResult LobbyConnectEx(uint32_t flags);
  // The short name of the connection's player (also copied into `text`, 20 bytes, when given);
  // null when there are no settings.
  const char* GetLobbyPlayerName(char* text);
  // 1 when the settings ask to create the session, 0 when they ask to join (or are missing).
  int IsLobbyHostConnection() const;
  // Frees the settings and releases the service; returns 0.
  int ReleaseLobby();
  // Runs the connecting dialog (no owner) and returns the last connect result; kEFail when the
  // dialog cannot be shown.
  DpResult ShowLobbyConnectDialog();

  // The settings read last (null before), changed in place before WriteConnectionSettings.
  DpLobbyConnection* GetConnectionSettingsBuffer() { return settings_.get(); }
  // Hands the DirectPlay object of the connection over to the caller (null when none).
  DirectPlayObject* TakeLobbyDirectPlay();
  DpResult GetLastConnectResult() const { return lastConnect_; }
  void SetLastConnectResult(DpResult result) { lastConnect_ = result; }

 private:
  DirectPlayLobbyService* service_ = nullptr;
  std::unique_ptr<DpLobbyConnection> settings_;
  DirectPlayObject* connected_ = nullptr;
  DpResult lastConnect_ = kEFail;
};

// The last lobby object constructed (the connecting dialog works on it), or null.
DirectPlayLobby* GetCurrentDirectPlayLobby();

// The connecting dialog's steps (LobbyConnectDlgProc without its window):
enum { kLobbyConnectTickMs = 250, kLobbyConnectMaxTries = 120 };
// Opening: the try counter becomes 0.
void BeginLobbyConnectDialog(int* tries);
// One timer tick: connects with kDpConnectReturnStatus on the current lobby. Returns 1 to
// wait for the next tick (still connecting, fewer than 120 tries so far, the counter grows),
// 0 when the dialog ends (any other result, or the 121st connecting answer).
int LobbyConnectDialogTick(int* tries);
// Cancel: the result becomes kDpErrUserCancel; the dialog ends.
void CancelLobbyConnectDialog();
