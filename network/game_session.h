// game_session.h -- the network game session: the one GameSession of the program, its
// DirectPlay session (GameDirectPlaySession), the four player slots, the settings block of the
// setup, the roles and phases, the slot bookkeeping on the host, the version tags, the message
// senders of the protocol and the events raised to the game.
//
// Design notes:
//  1. One GameSession per program (GetGameSession), created before the message loop and
//     deleted after it. It owns its GameDirectPlaySession, which owns the DirectPlay object and
//     the interface and player wrappers; the session borrows those two.
//  2. Slots: the host is slot 0; a guest gets the lowest free slot when it joins. The slot's
//     DirectPlay player id is kept on the host, and the slot number is stored as that player's
//     local data, so a destroy message names the slot to free.
//  3. Threads: AcceptNewPlayer, FreePlayerSlot, FreeSlotOfDepartedPlayer, StoreSlotVersion and
//     the handling of received messages run on the receive thread (receive_dispatch.h);
//     everything else on the main thread. No lock: the main thread reads the slot table only
//     while it handles an event that the receive thread sends and waits for.
//  4. Events: RaiseNetEvent sends (event window, event message, id | value << 16, payload)
//     through the event sender: on Windows a synchronous SendMessage to the main frame, whose
//     WM_NETEVENT calls DispatchNetEvent; by default (native) DispatchNetEvent directly.
//  5. Results are COM-style: every sender returns kEFail without a player object, the player's
//     last result when the send fails, kDpOk otherwise.
//  6. Closing inside a network event (a refusal, a departure, Cancel in a set-up dialog) would
//     stop the receive thread while it waits for the event's handler. Such a close is deferred:
//     the session stops raising events at once and is closed after the handler returned, by
//     the posted close (SetSessionClosePoster; on Windows a message to the main frame) or, with
//     no poster, when the outermost handler returns on a thread that is not the receive
//     thread (RunPendingSessionClose). The receive thread then always ends by itself.
#pragma once

#include <atomic>
#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef
#include "network/net_messages.h"
#include "support/direct_play_session.h"

struct PartyOrder;
struct FileTransferState;
struct NetThread;

enum NetSessionPhase {
  kNetPhaseClosed = 0,
  kNetPhaseConnected = 1,
  kNetPhaseMapSelection = 2,
  kNetPhasePlay = 3,
  kNetPhaseStarted = 4,
  kNetPhaseGameOver = 5,
};

enum {
  kNetSlotCount = 4,
  kNetSlotFree = 0,
  kNetSlotConnected = 1,
  kNetNoSlot = 0xFFFF,
  kNetRoleHost = 1,
  kNetRoleGuest = 2,
  kNetSlotNameSize = 18,
  kNetSlotVersionSize = 16,
  kNetAllReceived = 0xFFFF,  // the acknowledgement of a complete file
};

// The application id every machine of a game uses.
extern const DpGuid kTavrinApplicationId;

// The game's DirectPlay session: the five status hooks set the texts and enables of the
// host-selection dialog's search and join buttons.
class GameDirectPlaySession : public DirectPlaySession {
 public:
  GameDirectPlaySession();
  ~GameDirectPlaySession() override;  // DeleteGameDirectPlaySession
  int32_t SessionStatusHook1(const char* text) override;  // SetSearchButtonText
  int32_t SessionStatusHook2(const char* text) override;
  int32_t SessionStatusHook3(const char* text) override;
  int32_t SessionStatusHook4(const char* text) override;  // SetJoinButtonTextDisabled
  int32_t SessionStatusHook5(const char* text) override;  // SetJoinButtonTextEnabled
  void SetSessionButtons(UiHandle searchButton, UiHandle joinButton);

 private:
  UiHandle gameSearchButton_ = nullptr;
  UiHandle gameJoinButton_ = nullptr;
};

class GameSession {
 public:
  GameSession();           // clears the event window, then ResetGameSession
  virtual ~GameSession();  // DeleteGameSession: CloseGameSession, forgets the current session

  // ---- fields (in the record's order) ----
  WindowRef eventWindow;
  uint32_t eventMessage;
  int32_t blockAckFlag;       // of the file reception in progress
  int32_t playerLeft;         // host: a guest left while joins were closed
  int32_t open;
  int32_t host;
  int32_t slotLeft[kNetSlotCount];  // the slot's machine announced its departure
  int32_t startedFromLobby;
  int32_t versionSent;
  int32_t acceptingJoins;
  int32_t sendingFile;
  FileTransferState* reception;
  int32_t receptionStored;    // the completed reception was taken into the tables (file transfer)
  int32_t role;               // kNetRoleHost, kNetRoleGuest
  DirectPlayInterface* dpInterface;  // borrowed from dpSession
  DirectPlayPlayer* dpPlayer;        // borrowed from dpSession
  GameDirectPlaySession* dpSession;  // owned
  int32_t slotState[kNetSlotCount];
  char slotName[kNetSlotCount][kNetSlotNameSize];
  uint32_t slotPlayerId[kNetSlotCount];  // 0xFFFFFFFF for a free slot
  int32_t ackCount[kNetSlotCount];
  int32_t lastAck[kNetSlotCount];
  int32_t orderRequestMarks[kNetSlotCount];
  char slotVersion[kNetSlotCount][kNetSlotVersionSize];
  int32_t ping[kNetSlotCount];
  NetSettingsBlock settings;
  int32_t maxPlayers;
  int32_t ownSlot;            // -1 on a guest until the host gave it a slot
  int32_t phase;              // NetSessionPhase
  char leftName[kNetSlotCount][kNetSlotNameSize];  // a departed slot's name (its leave notice)
  int32_t versionReported[kNetSlotCount];  // host: the slot's machine reported its version
  std::atomic<int32_t> closePending;  // a deferred close is waiting (notes 6)
  std::atomic<int32_t> closing;       // no more events reach the game: a close is pending or runs
  NetThread* thread;
  DirectPlayEvent* quitEvent;
  uint32_t threadId;
  DirectPlayEvent* receiveEvent;

  // ---- lifetime and connection (1 success, 0 failure unless said otherwise) ----
  int ResetGameSession();
  void SetNetEventWindow(WindowRef window, uint32_t message);
  int CreateSessionObjects();
  int HostGameSession(int maxPlayers, const char* sessionName);
  int JoinGameSession(int* ok);
  // JoinGameSession in steps, so that the host selection stays answerable while the host is
  // reached (DirectPlaySession's BeginJoin...): kDpErrConnecting while under way, kDpOk once
  // joined (the slot table filled, joins closed, phase 1), else the failure (kDpErrNoSessions
  // with nothing selected). Cancel ends a join under way.
  DpResult BeginJoinGameSession();
  DpResult ContinueJoinGameSession();
  void CancelJoinGameSession();
  int StartSessionFromLobby();
  int FillSlotTable();
  // Stops the receive thread and closes the DirectPlay session; inside a network event the
  // close is deferred (notes 6).
  void CloseGameSession();
  // Keeps the slot's name as the name of a machine that leaves (before its slot is freed).
  void NoteDepartedSlot(int slot);
  // The name of a departed slot (kept by NoteDepartedSlot), else the slot's name.
  const char* GetDepartedSlotName(int slot) const;

  // ---- slots (host bookkeeping runs on the receive thread) ----
  // The create-player system message: a slot for the newcomer, or a refusal. 1 accepted, 0
  // refused or ignored, a negative result when a send failed.
  int AcceptNewPlayer(const uint8_t* message, uint32_t size);
  void FreePlayerSlot(int slot);
  // The destroy-player system message: frees the slot kept as the player's local data.
  // Returns that slot, or -1.
  int FreeSlotOfDepartedPlayer(const uint8_t* message, uint32_t size);
  // Host, joins closed: the guest in `slot` is gone. Every other guest is told (OVCMSG_DISCCONECT
  // from the host, before the slot table that shows the slot free, so that its name is still
  // known for the notice), the slot is freed, the player-left flag set and event 17 raised here.
  void TakeGuestDeparture(int slot);
  void StoreSlotVersion(int slot, const char* text);
  void ClearSlotNation(int slot);
  int FindFreeSlot() const;
  // The first connected slot after `position`, or kNetNoSlot.
  int NextConnectedSlot(int position) const;
  int CountConnectedSlots() const;
  // The slot of a DirectPlay player id (host), or -1.
  int SlotOfPlayer(uint32_t playerId) const;
  // Network game: the nation index 0-3 the slot chose; 255 in a local game or without one.
  int GetSlotCountryIndex(int slot) const;
  const char* GetSlotName(int slot) const;
  int IsSessionHost() const;
  int HasDirectPlaySession() const { return dpSession != nullptr; }

  // ---- version ----
  DpResult SendOwnVersion();
  DpResult BroadcastSlotData();

  // ---- events ----
  void RaiseNetEvent(int id, int value, const void* payload);
  void RaiseNetEventValue(int id, int value, intptr_t payload);
  intptr_t SendNetEventMessage(uintptr_t wParam, intptr_t lParam);

  // ---- senders of the protocol ----
  // Sends a whole message guaranteed from the own player to `to` (0 all, 1 the host).
  DpResult SendGameMessage(uint32_t to, const void* message, uint32_t size);
  DpResult SendDisconnect();
  // Closes joins, phase 2, OVCMSG_NEXTMAPSELECT to all; then a guest that said in the lobby that
  // it leaves and is still here is taken as gone (TakeGuestDeparture).
  DpResult SendNextMapSelect();
  // Waits 3 seconds, sends, then closes joins and clears the settings block.
  DpResult SendNextGameSetting();
  // Advances the turn slot (NextConnectedSlot) and sends the block to all.
  DpResult SendSettingsBlock();
  // A guest's choice to the host.
  DpResult SubmitGuestSettings(const NetPlayerSettings& settings);
  // The block and the start time to all; phase 3 after the send.
  DpResult SendGameStart(uint32_t startTime);
  DpResult SendGameOver();
  DpResult SendReceiveOk(int value, int kind);
  DpResult SendChat(int recipients, const char* text, int withName);
  DpResult SendBusyState(int busy);
  DpResult SendRequestSendOrder();
  DpResult SendTurnPhaseMessage(int nationWithFall, int phase, int turn, uint32_t timeStamp);
  DpResult SendTurnPhaseRequestMessage(int nationWithFall, int code);
  // request 0: OVCMSG_UNIT_ORDER to all (host); 1: OVCMSG_UNIT_ORDER_REQUEST to the host.
  DpResult SendUnitOrderMessage(const NetUnitOrder& order, int request);
  DpResult SendProductionMessage(int nation, int site, int weapon, int request);
  DpResult SendThinkOrderMessage(const PartyOrder& order);
  DpResult SendLabelEditMessage(const NetLabelEdit& edit, int request);
  // Host: its 16 production types (1,216 bytes as "product.zrp" holds them) to all.
  DpResult SendProductionTypes(const void* types);

  // The interface and player objects: the borrowed copies, or the DirectPlay session's own
  // while a join is still being filled in.
  DirectPlayInterface* Interface() const;
  DirectPlayPlayer* Player() const;

 private:
  DpResult SendChecked(uint32_t to, const void* message, uint32_t size, int hostOnly, int guestOnly);
};

// The current session (never null while the program runs its loop), or null.
GameSession* GetGameSession();
// Makes `session` the current one (tests that run several machines in one process).
void SetCurrentGameSession(GameSession* session);
GameDirectPlaySession* GetDPSession();
GameDirectPlaySession* GetCurrentDPSession();
int HasDirectPlaySession();
int IsSessionHost();
int GetOwnSlot();
int GetOwnNetSlot();
int GetSessionPhase();
NetSettingsBlock* GetNetSettingsBlock();
int CountConnectedSlots();
int GetSlotCountryIndex(int slot);
int IsLocalGameOrHost();
void SetLocalGameFlag(int value);
// Back to a stand-alone game: the play-mode record cleared and local, automatic play and the
// phase step cleared, the setup state and the busy masks reset (their hooks).
void ResetToLocalGame();
void SetNetEventWindow(WindowRef window, unsigned message);
int StartSessionFromLobby();

// The deferred close (notes 6): the poster asks for RunPendingSessionClose after the running
// handler (null: no poster). RunPendingSessionClose closes the current session when a close is
// pending and it is not called from a handler or the receive thread; 1 when it closed it.
void SetSessionClosePoster(void (*post)());
int RunPendingSessionClose();
// The same when no poster is installed (the end of DispatchNetEvent); 0 otherwise.
int RunPendingSessionCloseUnposted();

// The rules' questions to the session (own slot, a slot's nation, host): answered by the
// current session from now on.
void InstallSessionQueries();
// The program's session object: made once (CreateGameSessionObject installs the session
// queries of the rules and registers the transports), deleted at exit.
int CreateGameSessionObject();
// The platform's creation: installs the platform hooks, then CreateGameSessionObject.
int CreateGameSession();
void DeleteGameSession();
int HasGameSession();

// The event sender (notes 4); null restores the direct call of DispatchNetEvent.
typedef intptr_t (*NetEventSender)(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam);
void SetNetEventSender(NetEventSender sender);

// The pauses of the senders (3 seconds before the conditions, 10 ms between file blocks);
// tests replace them. Null restores the real sleep.
void SetNetPauseHook(void (*pause)(int milliseconds));
void NetPause(int milliseconds);

// What ResetToLocalGame resets beyond this module (the setup dialogs and the in-game
// synchronisation fill them).
struct NetResetHooks {
  void (*resetSetupState)();
  void (*resetBusyState)();
};
void SetNetResetHooks(const NetResetHooks* hooks);
// The live table, for a part that fills only its own entry.
NetResetHooks* GetNetResetHooks();

// The program's version text ("FileVersion", at most 15 characters; "" when missing).
void GetOwnVersionText(char out[kNetSlotVersionSize]);
// The version tag of a slot's version text: "接続中" as it is, else "QK2-V" + text, cut to
// 15 characters.
void MakeVersionTag(const char* versionText, char out[kNetSlotVersionSize]);
