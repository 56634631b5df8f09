// direct_play_session.h -- the support library's class around one DirectPlay session: lists
// the service providers, initialises the chosen one, searches for sessions of the application
// and lists them, hosts or joins, connects through a lobby, creates the local player, and tells
// a window about its progress through five overridable status hooks.
//
// Design notes:
//  1. The controls (provider list, session list, search and join buttons, status window) are
//     reached through direct_play_ui.h, so the class is portable and tested natively.
//  2. Items of the session list carry their FoundSession as item data; the class resolves an
//     item's data only against its own current found-session list, and the connection copies
//     of the provider list only against its own table, so an item left over from an earlier
//     list is never followed into freed memory.
//  3. A status "hook n" goes to the status window (NotifySessionStatus, which the dialog answers
//     with DispatchSessionStatusHook) when one is set, else straight to the virtual hook.
//  4. Every DirectPlay failure is returned as its result; only ConnectThroughLobby shows boxes.
//     The result of the last host, join or search call is kept (GetLastSessionResult), so a
//     dialog can say what went wrong; a search of a typed host that finds nothing says why on
//     the list's hint line.
//  5. A join can run in steps (BeginJoinDirectPlaySession, ContinueJoinDirectPlaySession,
//     CancelJoinDirectPlaySession): the DirectPlay object reaches the host on its own threads
//     and answers kDpErrConnecting meanwhile, so the caller's dialog stays answerable. The
//     search refresh leaves the list alone meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "support/direct_play_object.h"
#include "support/direct_play_ui.h"
#include "support/direct_play_wrappers.h"

// One entry of the found-session list (newest first).
struct FoundSession {
  DpGuid instance;
  char text[256];  // "%s (%d人/%d人中)": name, current players, maximum players
  FoundSession* next;
};

// Values of the error word.
enum : uint32_t {
  kDpErrorWordNotInstalled = 0x80000001u,
  kDpErrorWordNoProviders = 0x80000002u,
};

enum { kDpPlayerNameSize = 18, kDpSessionNameSize = 256, kDpProviderNameSize = 256 };
enum { kSessionSearchTickMs = 250 };

// Initialise-provider kinds.
enum { kProviderNone = 0, kProviderWithoutAddress = 1, kProviderWithAddress = 2 };

class DirectPlaySession {
 public:
  DirectPlaySession();           // ConstructDirectPlaySession: clears every field
  virtual ~DirectPlaySession();  // DeleteDirectPlaySession: ReleaseDirectPlayObjects, clear

  // Status hooks 1-5 (DefaultSessionStatusHook returns 1).
  virtual int32_t SessionStatusHook1(const char* text);
  virtual int32_t SessionStatusHook2(const char* text);
  virtual int32_t SessionStatusHook3(const char* text);
  virtual int32_t SessionStatusHook4(const char* text);
  virtual int32_t SessionStatusHook5(const char* text);

  void ClearDirectPlaySession();
  // Destroys the local player and closes the session when there is a DirectPlay object, then
  // deletes the interface, player and lobby objects and the DirectPlay object.
  void ReleaseDirectPlayObjects();

  void SetApplicationId(const DpGuid& application);
  void SetReceiveEvent(DirectPlayEvent* event);
  // Copied whole when shorter than 18 bytes, else its first 17 bytes (on a character boundary).
  void SetDirectPlayPlayerName(const char* name);
  DirectPlayInterface* GetDirectPlayInterfaceObject() { return interface_; }
  DirectPlayPlayer* GetDirectPlayPlayerObject() { return player_; }
  int IsDirectPlaySessionHost() const { return host_; }

  // Fills `list` with the providers (see the notes); 1, or 0 with the error word set.
  int ListServiceProviders(UiHandle list);
  // The selected provider item: its text becomes the provider name; with connection data the
  // DirectPlay object is created and initialised (*kind 2), without it *kind is 1 (0 when no
  // item is selected). 0 when the object cannot be created or initialised, else 1.
  int InitializeServiceProvider(int* kind);
  // Frees the connection copies of the provider list and forgets the bound list.
  void FreeServiceProviderList();
  // 1 when the selected provider item is TCP/IP.
  int IsSelectedProviderTcpIp();
  // The host address (a name or dotted address; "" none) the selected TCP/IP item searches at
  // besides the local network: kept in its connection data, cut to 63 bytes. 1, or 0 when no
  // TCP/IP item is selected.
  int SetSelectedProviderAddress(const char* address);
  // Stores the controls given (non-null), empties the list to its hint (a line, or two when a
  // typed host's reason does not fit the list's width), disables join.
  void ResetSessionSearchList(UiHandle list, UiHandle searchButton, UiHandle joinButton);
  // Starts or stops the search; *searching gets the new state. 0 when stopping fails.
  int ToggleSessionSearch(int* searching);
  // One asynchronous enumeration into the session list (the search timer's work).
  int RefreshSessionList();
  // Opens a new session named `name` (null: the computer name) and creates the server player.
  int HostDirectPlaySession(int maxPlayers, const char* name);
  // Joins the selected session; with the hint line selected returns 1 with *ok 0.
  int JoinDirectPlaySession(int* ok);
  // The same in steps (notes 5). Begin: kDpErrNoSessions with the hint line selected (nothing
  // opens), kDpErrConnecting while the host is being reached, kDpOk once joined with the local
  // player made, else the failure. Continue: the same answers for the join begun (kDpErrUserCancel
  // after a cancel, kEFail when none was begun). Cancel ends a join under way (the DirectPlay
  // object closes); nothing when none runs.
  DpResult BeginJoinDirectPlaySession();
  DpResult ContinueJoinDirectPlaySession();
  void CancelJoinDirectPlaySession();
  int IsJoiningDirectPlaySession() const { return joining_; }
  // The interface object over the DirectPlay object and the player object over that.
  void CreatePlayerObjects();
  // 0 connected, 1 not started by a lobby (or no DirectPlay), kEFail on a lobby error.
  DpResult ConnectThroughLobby();
  // After a lobby connection: the lobby's DirectPlay object, the player objects, the lobby's
  // player name (16 bytes at most) and the local player (the server player when hosting).
  DpResult CreateLobbyPlayer();
  // Host only (else 0): the session's maximum players and the joining-disabled flag 0x20.
  int SetSessionJoinable(int open, int maxPlayers);
  // Sends (status message, hook, text) to the status window; 0 when either is unset.
  intptr_t NotifySessionStatus(int hook, const char* text);
  // Calls virtual hook 1-5; other numbers do nothing (0).
  int32_t DispatchSessionStatusHook(int hook, const char* text);
  void SetStatusTarget(UiHandle window, uint32_t message);

  const char* GetPlayerName() const { return playerName_; }
  const char* GetSessionName() const { return sessionName_; }
  const char* GetProviderName() const { return providerName_; }
  // The host address the chosen provider searches at ("" the local network).
  const char* GetSearchAddress() const { return searchAddress_; }
  // The result of the last Open, player creation or search refresh (kDpOk before any).
  DpResult GetLastSessionResult() const { return lastResult_; }
  DirectPlayObject* GetDirectPlayObject() { return directPlay_; }
  uint32_t GetErrorWord() const { return errorWord_; }
  int IsSearching() const { return searching_; }
  const FoundSession* GetFoundSessions() const { return found_; }
  UiHandle GetBoundList() const { return boundList_; }

 protected:
  // Hook n: to the status window when set, else the virtual hook.
  int32_t CallStatusHook(int hook, const char* text);
  // The FoundSession that item data names, when it is in the current list; else null.
  const FoundSession* FindFoundSession(uintptr_t data) const;
  void FreeFoundSessions();
  void AddFoundSession(const DpSessionDesc* desc);
  int AddServiceProviderItem(const DpGuid* provider, const void* connection, uint32_t size, const char* shortName);
  static int EnumConnectionItem(const DpGuid*, const void*, uint32_t, const char*, uint32_t, void*);
  static int EnumSessionItem(const DpSessionDesc*, uint32_t*, uint32_t, void*);
  void StopSearchTimer();
  // The connection copy of the selected provider item, or null.
  DpConnection* SelectedConnection();
  // After the host accepted the join: the interface and player objects, the session's name and
  // the local player; kDpOk, or the player's failure.
  DpResult FinishJoin();
  // Why the local player could not be made: the player object's result, or
  // kDpErrCantCreatePlayer when it has none to tell.
  DpResult PlayerFailure() const;
  // The hint lines of the session list (without data): the search's state, or why a typed host
  // was not found, as "<address> <reason>" where that shows whole in the list; else the address
  // (shortened with "…" where even it is too wide) and the reason on a second line. The count.
  enum { kHintLineSize = 160 };
  int HintLines(char lines[2][kHintLineSize]) const;

  uintptr_t searchTimer_ = 0;
  char playerName_[kDpPlayerNameSize] = {};
  char sessionName_[kDpSessionNameSize] = {};
  char providerName_[kDpProviderNameSize] = {};
  DirectPlayObject* directPlay_ = nullptr;
  DpGuid application_ = {};
  int searching_ = 0;
  DirectPlayLobby* lobby_ = nullptr;
  DirectPlayInterface* interface_ = nullptr;
  DirectPlayPlayer* player_ = nullptr;
  DirectPlayEvent* receiveEvent_ = nullptr;
  UiHandle boundList_ = nullptr;
  uint32_t errorWord_ = 0;
  UiHandle searchButton_ = nullptr;
  UiHandle joinButton_ = nullptr;
  uint32_t statusMessage_ = 0;
  UiHandle statusWindow_ = nullptr;
  int host_ = 0;
  FoundSession* found_ = nullptr;
  std::vector<DpConnection*> connections_;  // the provider list's item data, owned
  char searchAddress_[64] = {};
  DpResult lastResult_ = kDpOk;
  DpResult searchFailure_ = kDpOk;  // the last refresh's failure (kDpOk none)
  int joining_ = 0;
  DpSessionDesc joinDesc_ = {};      // what the join under way opens
};

// The last session constructed (the search timer works on it), or null.
DirectPlaySession* GetCurrentDirectPlaySession();
// The search timer's procedure: RefreshSessionList on the current session.
void RefreshSessionTimerProc();
// The provider switch (on): only TCP/IP and IPX are listed, under fixed names.
void SetServiceProviderSwitch(int on);
int GetServiceProviderSwitch();
