// game_session.cpp -- the game session object: lifetime, slots, version tags, events and the
// message senders.
#include "network/game_session.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/file_transfer.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/transport.h"
#include "support/machine_state.h"
#include "support/sjis_text.h"
#include "support/version_info.h"
#include "think/party_order.h"

// Keeps the state of a network session and builds the messages sent from it. CreateSessionObjects
// comes before hosting or joining; success leads to FillSlotTable, which settles host or guest and
// caches the player and interface. The host owns the slot table: arrivals, departures and versions
// change it, and BroadcastSlotData sends the result out and raises it locally as an event. The
// senders write an id and little-endian fields into a byte buffer for SendGameMessage. A close
// asked for inside an event handler or on the receive thread is just marked, and
// RunPendingSessionClose finishes it later.
const DpGuid kTavrinApplicationId = {0x5c2b9e41, 0x73a0, 0x4d18, {0x8f, 0x36, 0x2e, 0x91, 0xc4, 0x07, 0x5a, 0xb3}};

namespace {

const char kTextConnecting[] = "接続中";
const uint32_t kNoPlayer = 0xFFFFFFFFu;

GameSession* g_current = nullptr;  // the last session reset
GameSession* g_program = nullptr;  // the program's own (CreateGameSessionObject)
// Each machine of a network game run in one process has its own current session.
const int kCurrentPerMachine = RegisterMachineState(&g_current, sizeof g_current);
void (*g_closePoster)() = nullptr;

// The default sender runs the handler on the calling thread and ignores the window, though
// SendNetEventMessage still wants one set.
intptr_t DirectEventSender(WindowRef, unsigned, uintptr_t wParam, intptr_t lParam) {
  return DispatchNetEvent(wParam, lParam);
}
NetEventSender g_sender = DirectEventSender;

void RealPause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
void (*g_pause)(int) = RealPause;

NetResetHooks g_resetHooks = {};

int QueryOwnSlot() { return GetOwnNetSlot(); }
int QuerySlotCountry(int slot) { return GetSlotCountryIndex(slot); }
int QueryIsHost() { return IsSessionHost(); }

// A message buffer of 32-bit fields after the id.
void PutField(uint8_t* message, int index, uint32_t value) { PutLe32(message, 4 * (size_t)index, value); }

}  // namespace

// ---------------------------------------------------------------- GameDirectPlaySession

GameDirectPlaySession::GameDirectPlaySession() {}
GameDirectPlaySession::~GameDirectPlaySession() {}

int32_t GameDirectPlaySession::SessionStatusHook1(const char* text) {
  UiSetText(gameSearchButton_, text);
  return 1;
}
int32_t GameDirectPlaySession::SessionStatusHook2(const char* text) { return SessionStatusHook1(text); }
int32_t GameDirectPlaySession::SessionStatusHook3(const char* text) { return SessionStatusHook1(text); }
// Hooks 1 to 3 write on the search button; this one labels the join button and locks it, and hook
// 5 unlocks it.
int32_t GameDirectPlaySession::SessionStatusHook4(const char* text) {
  UiSetText(gameJoinButton_, text);
  UiEnable(gameJoinButton_, 0);
  return 1;
}
int32_t GameDirectPlaySession::SessionStatusHook5(const char* text) {
  UiSetText(gameJoinButton_, text);
  UiEnable(gameJoinButton_, 1);
  return 1;
}
void GameDirectPlaySession::SetSessionButtons(UiHandle searchButton, UiHandle joinButton) {
  gameSearchButton_ = searchButton;
  gameJoinButton_ = joinButton;
}

// ---------------------------------------------------------------- lifetime

GameSession::GameSession() : closePending(0), closing(0) {
  // These pointers must be null before ResetGameSession: it deletes `reception`, and it leaves
  // `dpSession`, `thread` and the two events as they are.
  eventWindow = nullptr;
  eventMessage = 0;
  reception = nullptr;
  dpSession = nullptr;
  thread = nullptr;
  quitEvent = nullptr;
  receiveEvent = nullptr;
  ResetGameSession();
}

GameSession::~GameSession() {
  closePending = 0;
  StopReceiveThread(this);  // the destructor closes at once, wherever it runs
  CloseGameSession();
  // CloseGameSession keeps this event for a later session, so it is freed here.
  delete quitEvent;
  if (g_current == this) g_current = nullptr;
  if (g_program == this) g_program = nullptr;
}

// Returns the fields to a closed session but frees just the reception; the owner of the transport
// objects has to release them first, as CloseGameSession does. The event window goes too, so
// SetNetEventWindow is needed again before events are delivered.
int GameSession::ResetGameSession() {
  FreeFileReception(this);
  eventWindow = nullptr;
  eventMessage = 0;
  blockAckFlag = 0;
  playerLeft = 0;
  open = 0;
  host = 0;
  memset(slotLeft, 0, sizeof(slotLeft));
  startedFromLobby = 0;
  versionSent = 0;
  acceptingJoins = 0;
  sendingFile = 0;
  receptionStored = 0;
  role = 0;
  dpInterface = nullptr;
  dpPlayer = nullptr;
  for (int s = 0; s < kNetSlotCount; ++s) {
    slotState[s] = kNetSlotFree;
    slotPlayerId[s] = kNoPlayer;
    ackCount[s] = 0;
    lastAck[s] = 0;
    orderRequestMarks[s] = 0;
    ping[s] = 0;
  }
  memset(slotName, 0, sizeof(slotName));
  memset(slotVersion, 0, sizeof(slotVersion));
  memset(&settings, 0, sizeof(settings));
  maxPlayers = kNetSlotCount;
  ownSlot = 0;
  phase = kNetPhaseClosed;
  memset(leftName, 0, sizeof(leftName));
  memset(versionReported, 0, sizeof(versionReported));
  closePending = 0;
  closing = 0;
  threadId = 0;
  // Whichever session was reset last becomes the current one, a newly built one included.
  g_current = this;
  return 1;
}

void GameSession::SetNetEventWindow(WindowRef window, uint32_t message) {
  eventWindow = window;
  eventMessage = message;
}

int GameSession::CreateSessionObjects() {
  RegisterNetworkProviders();
  if (!dpSession) dpSession = new GameDirectPlaySession;
  dpSession->SetApplicationId(kTavrinApplicationId);
  if (!receiveEvent) receiveEvent = new DirectPlayEvent;
  dpSession->SetReceiveEvent(receiveEvent);
  if (!quitEvent) quitEvent = new DirectPlayEvent;
  // Started last, when the session and both events it may need are in place.
  StartReceiveThread(this);
  return 1;
}

int GameSession::HostGameSession(int players, const char* sessionName) {
  if (!dpSession || !dpSession->HostDirectPlaySession(players, sessionName)) return 0;
  FillSlotTable();
  // Opened after FillSlotTable, which frees the slots on the host: a newcomer seated before it
  // would be wiped out.
  acceptingJoins = 1;
  phase = kNetPhaseConnected;
  return 1;
}

int GameSession::JoinGameSession(int* ok) {
  if (ok) *ok = 0;
  if (!dpSession) return 0;
  // The host may grant the slot before the join returns here: the guest's role and its
  // "no slot yet" are set first, so that a slot granted meanwhile is kept.
  role = kNetRoleGuest;
  ownSlot = -1;
  int joined = 0;
  int result = dpSession->JoinDirectPlaySession(&joined);
  if (joined) {
    FillSlotTable();
    acceptingJoins = 0;
    phase = kNetPhaseConnected;
    // A grant handled by the receive thread while the player was still being created could not
    // send the version (the player's own id was not known yet): it goes now.
    if (ownSlot > 0 && !versionSent) SendOwnVersion();
  }
  if (ok) *ok = joined;
  return result;
}

DpResult GameSession::BeginJoinGameSession() {
  if (!dpSession) return kEFail;
  role = kNetRoleGuest;  // as JoinGameSession: a slot granted before the last step is kept
  ownSlot = -1;
  const DpResult result = dpSession->BeginJoinDirectPlaySession();
  // kDpErrConnecting means that the join is still under way; the caller then calls
  // ContinueJoinGameSession until it ends.
  return result == kDpErrConnecting ? result : ContinueJoinGameSession();
}

DpResult GameSession::ContinueJoinGameSession() {
  if (!dpSession) return kEFail;
  const DpResult result =
      dpSession->IsJoiningDirectPlaySession() ? dpSession->ContinueJoinDirectPlaySession() : dpSession->GetLastSessionResult();
  if (result == kDpOk && !open) {
    FillSlotTable();
    acceptingJoins = 0;
    phase = kNetPhaseConnected;
  }
  return result;
}

void GameSession::CancelJoinGameSession() {
  if (dpSession) dpSession->CancelJoinDirectPlaySession();
}

int GameSession::StartSessionFromLobby() {
  RegisterNetworkProviders();
  // Remembers whether the session object is new, so that a start without a lobby deletes its own
  // object and not one that was there.
  const int made = dpSession == nullptr;
  if (made) dpSession = new GameDirectPlaySession;
  dpSession->SetApplicationId(kTavrinApplicationId);
  if (!receiveEvent) receiveEvent = new DirectPlayEvent;
  dpSession->SetReceiveEvent(receiveEvent);
  if (!quitEvent) quitEvent = new DirectPlayEvent;
  DpResult lobby = dpSession->ConnectThroughLobby();
  if (lobby == 1) {  // not launched by a lobby: everything as it was
    if (made) {
      delete dpSession;
      dpSession = nullptr;
    }
    // The same answer as a successful lobby start; `startedFromLobby` tells the two apart.
    return 1;
  }
  if (lobby != kDpOk) return 0;
  startedFromLobby = 1;
  StartReceiveThread(this);
  if (dpSession->CreateLobbyPlayer() != kDpOk) return 0;
  FillSlotTable();
  // FillSlotTable has just settled `host`, so a lobby host accepts joins and a lobby guest does
  // not.
  acceptingJoins = host;
  phase = kNetPhaseConnected;
  return 1;
}

int GameSession::FillSlotTable() {
  if (!dpSession) return 0;
  open = 1;
  host = dpSession->IsDirectPlaySessionHost();
  dpInterface = dpSession->GetDirectPlayInterfaceObject();
  dpPlayer = dpSession->GetDirectPlayPlayerObject();
  // The host rebuilds the table with itself in slot 0; a guest leaves the slots alone and keeps a
  // number above 0 that was granted before this call.
  if (host) {
    ownSlot = 0;
    role = kNetRoleHost;
    maxPlayers = kNetSlotCount;
    for (int s = 0; s < kNetSlotCount; ++s) {
      slotState[s] = kNetSlotFree;
      slotPlayerId[s] = kNoPlayer;
    }
    slotPlayerId[0] = dpPlayer ? dpPlayer->GetOwnPlayerId() : kDpIdServerPlayer;
    SjisCopy(slotName[0], sizeof(slotName[0]), dpSession->GetPlayerName());
    slotState[0] = kNetSlotConnected;
    // On the host nothing is sent: the version is written into slot 0.
    SendOwnVersion();
  } else {
    role = kNetRoleGuest;
    if (ownSlot <= 0) ownSlot = -1;  // a guest never holds slot 0
  }
  return 1;
}

void GameSession::CloseGameSession() {
  // Stopping the thread from here would wait for a thread that waits for this handler. The close
  // is marked instead and posted once, however often it is asked for; `closing` drops further
  // events in the meantime.
  if (thread && (IsInNetEventHandler() || IsNetThreadCurrent(thread))) {
    // Inside a network event: the receive thread waits for this handler (notes 6).
    closing = 1;
    if (!closePending) {
      closePending = 1;
      if (g_closePoster) g_closePoster();
    }
    return;
  }
  closePending = 0;
  closing = 1;  // an event handed over while the thread stops is dropped (ResetGameSession clears it)
  // The thread goes before the session and event it uses; ResetGameSession comes last and clears
  // the pointers borrowed from the deleted session.
  StopReceiveThread(this);
  delete dpSession;
  dpSession = nullptr;
  phase = kNetPhaseClosed;
  delete receiveEvent;
  receiveEvent = nullptr;
  ResetGameSession();
}

DirectPlayInterface* GameSession::Interface() const {
  // The cached pointer is filled by FillSlotTable; before that, as during a join, the session
  // object is asked directly.
  if (dpInterface) return dpInterface;
  return dpSession ? dpSession->GetDirectPlayInterfaceObject() : nullptr;
}

DirectPlayPlayer* GameSession::Player() const {
  if (dpPlayer) return dpPlayer;
  return dpSession ? dpSession->GetDirectPlayPlayerObject() : nullptr;
}

// ---------------------------------------------------------------- slots

int GameSession::FindFreeSlot() const {
  // The low four bits are the state; higher bits do not affect the search.
  for (int s = 0; s < kNetSlotCount; ++s)
    if ((slotState[s] & 0xF) == kNetSlotFree) return s;
  return -1;
}

// Starts after `position` and does not wrap. With slots 0 and 2 connected, -1 gives 0, 0 gives 2
// and 2 gives kNetNoSlot.
int GameSession::NextConnectedSlot(int position) const {
  for (int s = position + 1; s >= 0 && s < kNetSlotCount; ++s)
    if ((slotState[s] & 0xF) == kNetSlotConnected) return s;
  return kNetNoSlot;
}

int GameSession::CountConnectedSlots() const {
  int n = 0;
  for (int s = 0; s < kNetSlotCount; ++s) n += (slotState[s] & 0xF) == kNetSlotConnected;
  return n;
}

int GameSession::SlotOfPlayer(uint32_t playerId) const {
  if (playerId == kNoPlayer) return -1;
  for (int s = 0; s < kNetSlotCount; ++s)
    if ((slotState[s] & 0xF) == kNetSlotConnected && slotPlayerId[s] == playerId) return s;
  return -1;
}

// 255 stands for no nation: a local game, a slot out of range or a nation outside 1 to 4. Nation 3
// gives index 2.
int GameSession::GetSlotCountryIndex(int slot) const {
  if (IsLocalGame() || slot < 0 || slot >= kNetSlotCount) return 255;
  const int nation = settings.players[slot].nation;
  return nation >= 1 && nation <= 4 ? nation - 1 : 255;
}

const char* GameSession::GetSlotName(int slot) const {
  return slot >= 0 && slot < kNetSlotCount ? slotName[slot] : "";
}

int GameSession::IsSessionHost() const { return dpSession && dpSession->IsDirectPlaySessionHost(); }

// Seats a newcomer on the host. 1 means that the grant and the slot table were sent, 0 that the
// player was refused or the message not usable; a failed send returns its own result, so 1 is the
// one success value.
int GameSession::AcceptNewPlayer(const uint8_t* message, uint32_t size) {
  if (!message || size < kDpSysCreatePlayerSize) return 0;
  if (!Interface() || !Player() || !IsSessionHost()) return 0;
  const uint32_t id = GetLe32(message, 8);
  uint8_t refusal[kNetRejectSize] = {};
  PutNetMessageId(refusal, OVCMSG_REJECTPLAYER);
  if (!acceptingJoins) {
    // Joins are closed: the newcomer is told so instead of waiting for a slot forever.
    SendGameMessage(id, refusal, sizeof(refusal));
    return 0;
  }
  const int slot = FindFreeSlot();
  if (slot < 0) {
    SendGameMessage(id, refusal, sizeof(refusal));
    return 0;
  }
  char name[kDpShortNameSize];
  memcpy(name, message + 20, sizeof(name));
  // The name field may be filled to its last byte, so it is ended by force before it is copied.
  name[sizeof(name) - 1] = 0;
  slotState[slot] = kNetSlotConnected;
  SjisCopy(slotName[slot], sizeof(slotName[slot]), name);
  SjisCopy(slotVersion[slot], sizeof(slotVersion[slot]), kTextConnecting);
  slotPlayerId[slot] = id;
  slotLeft[slot] = 0;  // a newcomer in a slot that someone left is not gone itself
  memset(leftName[slot], 0, sizeof(leftName[slot]));
  versionReported[slot] = 0;  // and reports its own version
  ackCount[slot] = 0;
  lastAck[slot] = 0;
  uint8_t grant[kNetSlotIdSize];
  PutNetMessageId(grant, OVCMSG_SETSLOTID);
  PutField(grant, 1, (uint32_t)slot);
  // The grant goes ahead of the slot table, so that the newcomer is told its number first.
  DpResult result = SendGameMessage(id, grant, sizeof(grant));
  if (result != kDpOk) return result;
  uint8_t data[4];
  PutLe32(data, 0, (uint32_t)slot);
  // Attaches the slot number to the player as local data; FreeSlotOfDepartedPlayer looks for such
  // a number in the departure message.
  Interface()->SetDirectPlayPlayerData(id, data, sizeof(data), kDpSetLocal);
  result = BroadcastSlotData();
  return result == kDpOk ? 1 : result;
}

// An empty name is not taken, so a second call after the slot was cleared keeps the name noted
// before.
void GameSession::NoteDepartedSlot(int slot) {
  if (slot >= 0 && slot < kNetSlotCount && slotName[slot][0])
    memcpy(leftName[slot], slotName[slot], sizeof(leftName[slot]));
}

const char* GameSession::GetDepartedSlotName(int slot) const {
  if (slot < 0 || slot >= kNetSlotCount) return "";
  return leftName[slot][0] ? leftName[slot] : slotName[slot];
}

void GameSession::FreePlayerSlot(int slot) {
  if (slot < 0 || slot >= kNetSlotCount || (slotState[slot] & 0xF) != kNetSlotConnected) return;
  // The name is noted before it is cleared, so that GetDepartedSlotName can still give it.
  NoteDepartedSlot(slot);
  slotState[slot] = kNetSlotFree;
  slotPlayerId[slot] = kNoPlayer;
  memset(slotName[slot], 0, sizeof(slotName[slot]));
  memset(slotVersion[slot], 0, sizeof(slotVersion[slot]));
  BroadcastSlotData();
}

int GameSession::FreeSlotOfDepartedPlayer(const uint8_t* message, uint32_t size) {
  if (!message || size < kDpSysDestroyPlayerSize) return -1;
  const uint32_t id = GetLe32(message, 8);
  if (GetLe32(message, 16) < 4) return -1;
  const uint32_t slot = GetLe32(message, 20);
  // The id must match as well: when the slot already belongs to someone else, a late departure
  // message does not free it. A negative slot reads as a large unsigned number and fails the range
  // test.
  if (slot >= kNetSlotCount || slotPlayerId[slot] != id) return -1;
  FreePlayerSlot((int)slot);
  return (int)slot;
}

void GameSession::TakeGuestDeparture(int slot) {
  // Slot 0 is the host and cannot depart this way; a slot already freed is ignored, so a departure
  // reported twice is announced once.
  if (slot <= 0 || slot >= kNetSlotCount || (slotState[slot] & 0xF) != kNetSlotConnected || !IsSessionHost()) return;
  slotLeft[slot] = 1;
  playerLeft = 1;
  uint8_t notice[kNetDisconnectSize];
  PutNetMessageId(notice, OVCMSG_DISCCONECT);
  PutField(notice, 1, (uint32_t)slot);
  // To each other guest: the one that is gone may still be there (it said so and stayed), and it
  // is not told of its own departure.
  for (int s = 1; s < kNetSlotCount; ++s)
    if (s != slot && (slotState[s] & 0xF) == kNetSlotConnected) SendGameMessage(slotPlayerId[s], notice, sizeof notice);
  FreePlayerSlot(slot);
  // Raised when the slot is already free; the handler may close the session, so nothing after it
  // may rely on the slots.
  RaiseNetEventValue(OVCMSG_DISCCONECT, slot, 0);
}

void GameSession::StoreSlotVersion(int slot, const char* text) {
  if (slot < 0 || slot >= kNetSlotCount) return;
  SjisCopy(slotVersion[slot], sizeof(slotVersion[slot]), text ? text : "");
  BroadcastSlotData();
}

void GameSession::ClearSlotNation(int slot) {
  if (slot >= 0 && slot < kNetSlotCount) settings.players[slot].nation = 0;
}

// ---------------------------------------------------------------- version

void GetOwnVersionText(char out[kNetSlotVersionSize]) {
  VersionInfo info(nullptr);
  const char* text = info.GetVersionString(4);
  SjisCopy(out, kNetSlotVersionSize, text ? text : "");
}

void MakeVersionTag(const char* versionText, char out[kNetSlotVersionSize]) {
  if (versionText && strcmp(versionText, kTextConnecting) == 0) {
    SjisCopy(out, kNetSlotVersionSize, kTextConnecting);
    return;
  }
  char tag[64];
  // "1.2" becomes "QK2-V1.2", and null leaves the bare prefix. The text is cut to 63 bytes here
  // and to the slot field in the copy.
  snprintf(tag, sizeof(tag), "QK2-V%s", versionText ? versionText : "");
  SjisCopy(out, kNetSlotVersionSize, tag);
}

DpResult GameSession::SendOwnVersion() {
  if (versionSent) return kDpOk;
  char text[kNetSlotVersionSize];
  GetOwnVersionText(text);
  if (IsSessionHost()) {
    SjisCopy(slotVersion[0], sizeof(slotVersion[0]), text);
    versionSent = 1;
    return kDpOk;
  }
  uint8_t message[kNetVersionSize] = {};
  PutNetMessageId(message, OVCMSG_VERSION);
  PutField(message, 1, (uint32_t)ownSlot);
  memcpy(message + 8, text, sizeof(text));
  DpResult result = SendGameMessage(kDpIdServerPlayer, message, sizeof(message));
  // Set after a successful send, so a failed one can be tried again; the first test makes later
  // calls do nothing.
  if (result == kDpOk) versionSent = 1;
  return result;
}

DpResult GameSession::BroadcastSlotData() {
  if (!Player() || !IsSessionHost()) return kEFail;
  NetSlotData data = {};
  for (int s = 0; s < kNetSlotCount; ++s) {
    data.state[s] = slotState[s];
    memcpy(data.name[s], slotName[s], sizeof(data.name[s]));
    MakeVersionTag(slotVersion[s], data.tag[s]);
  }
  uint8_t message[kNetSlotDataSize];
  PutNetMessageId(message, OVCMSG_SETSLOTDATA);
  WriteNetSlotData(data, message + 4);
  DpResult result = SendGameMessage(kDpIdAllPlayers, message, sizeof(message));
  // The host learns of its own table through this event, even when the send failed. `data` is a
  // local, so a handler must copy what it wants to keep.
  RaiseNetEvent(OVCMSG_SETSLOTDATA, 0, &data);
  return result;
}

// ---------------------------------------------------------------- events

void GameSession::RaiseNetEvent(int id, int value, const void* payload) {
  RaiseNetEventValue(id, value, (intptr_t)payload);
}

void GameSession::RaiseNetEventValue(int id, int value, intptr_t payload) {
  // The id takes the low 16 bits and the value the next 16: id 12 with value 2 gives 0x2000C. A
  // value of -1 arrives as 0xFFFF, the sign is lost.
  const uintptr_t wParam = (uintptr_t)(id & 0xFFFF) | ((uintptr_t)(value & 0xFFFF) << 16);
  SendNetEventMessage(wParam, payload);
}

intptr_t GameSession::SendNetEventMessage(uintptr_t wParam, intptr_t lParam) {
  if (!eventWindow || !eventMessage) return 0;
  if (closing) return 0;  // the session is being closed: nothing more of it reaches the game
  return g_sender(eventWindow, eventMessage, wParam, lParam);
}

// ---------------------------------------------------------------- senders

DpResult GameSession::SendGameMessage(uint32_t to, const void* message, uint32_t size) {
  DirectPlayPlayer* player = Player();
  if (!player) return kEFail;
  // The result of this send itself: the other thread's sends change the player's last result.
  return player->SendFromPlayerResult(to, kDpSendGuaranteed, message, size);
}

// With both flags 0 either side may send; a wrong side gets kEFail and nothing leaves.
DpResult GameSession::SendChecked(uint32_t to, const void* message, uint32_t size, int hostOnly, int guestOnly) {
  if (!Player()) return kEFail;
  if (hostOnly && !IsSessionHost()) return kEFail;
  if (guestOnly && IsSessionHost()) return kEFail;
  return SendGameMessage(to, message, size);
}

DpResult GameSession::SendDisconnect() {
  if (!dpSession) return kDpOk;
  uint8_t message[kNetDisconnectSize];
  PutNetMessageId(message, OVCMSG_DISCCONECT);
  PutField(message, 1, (uint32_t)ownSlot);
  // A connected guest tells just the host, which can inform the others by TakeGuestDeparture; the
  // host, or a machine in another phase, addresses all players.
  const uint32_t to = !IsSessionHost() && phase == kNetPhaseConnected ? kDpIdServerPlayer : kDpIdAllPlayers;
  DpResult result = SendGameMessage(to, message, sizeof(message));
  // The machine leaves whether or not the others could be told.
  CloseGameSession();
  return result;
}

DpResult GameSession::SendNextMapSelect() {
  if (!Player() || !IsSessionHost()) return kEFail;
  acceptingJoins = 0;
  dpSession->SetSessionJoinable(0, kNetSlotCount);
  phase = kNetPhaseMapSelection;
  uint8_t message[kNetBareSize];
  PutNetMessageId(message, OVCMSG_NEXTMAPSELECT);
  const DpResult result = SendGameMessage(kDpIdAllPlayers, message, sizeof(message));
  // A guest that said in the lobby that it leaves and stayed leaves now, as a departure once
  // joins are closed does. (Its departure's event may close the session: ResetGameSession then
  // clears the marks, and the loop ends.)
  for (int s = 1; s < kNetSlotCount; ++s)
    if (slotLeft[s] && (slotState[s] & 0xF) == kNetSlotConnected) TakeGuestDeparture(s);
  return result;
}

DpResult GameSession::SendProductionTypes(const void* types) {
  if (!Player() || !IsSessionHost() || !types) return kEFail;
  uint8_t message[kNetProductionTypesSize];
  PutNetMessageId(message, OVCMSG_PRODUCTION_TYPES);
  // `types` must hold at least kNetProductionTypesSize - 4 bytes; its length is not known here.
  memcpy(message + 4, types, sizeof(message) - 4);
  return SendGameMessage(kDpIdAllPlayers, message, sizeof(message));
}

DpResult GameSession::SendNextGameSetting() {
  if (!Player() || !IsSessionHost()) return kEFail;
  // Holds the calling thread for three seconds before the message goes out.
  NetPause(3000);
  uint8_t message[kNetBareSize];
  PutNetMessageId(message, OVCMSG_NEXTGAMESETTING);
  DpResult result = SendGameMessage(kDpIdAllPlayers, message, sizeof(message));
  acceptingJoins = 0;
  // The choices of an earlier game are wiped, so the new settings start with no nation in any
  // slot.
  memset(&settings, 0, sizeof(settings));
  return result;
}

DpResult GameSession::SendSettingsBlock() {
  if (!Player()) return kEFail;
  // Each call moves the turn to the next connected slot before sending, so an extra call skips a
  // participant. With slots 0 and 2 connected, 0 becomes 2 and the call after that stores
  // kNetNoSlot.
  settings.turnSlot = NextConnectedSlot(settings.turnSlot);
  uint8_t message[kNetSettingsGameSize];
  PutNetMessageId(message, OVCMSG_GAMESETTING_GAME);
  WriteNetSettingsBlock(settings, message + 4);
  return SendGameMessage(kDpIdAllPlayers, message, sizeof(message));
}

DpResult GameSession::SubmitGuestSettings(const NetPlayerSettings& choice) {
  if (!Player()) return kEFail;
  NetPlayerSettings own = choice;
  own.slot = ownSlot;
  uint8_t message[kNetSettingsDoneSize];
  PutNetMessageId(message, OVCMSG_GAMESETTING_DONE);
  WriteNetPlayerSettings(own, message + 4);
  return SendGameMessage(kDpIdServerPlayer, message, sizeof(message));
}

DpResult GameSession::SendGameStart(uint32_t startTime) {
  uint8_t message[kNetSettingsNextSize] = {};
  PutNetMessageId(message, OVCMSG_GAMESETTING_NEXT);
  // The settings start at byte 8 here, not at byte 4 as in SendSettingsBlock; bytes 4 to 7 stay
  // zero.
  WriteNetSettingsBlock(settings, message + 8);
  PutLe32(message, 880, startTime);
  DpResult result = SendChecked(kDpIdAllPlayers, message, sizeof(message), 1, 0);
  // The phase moves on just when the message was sent; a failed start leaves it, and the caller
  // may try again.
  if (result == kDpOk) phase = kNetPhasePlay;
  return result;
}

DpResult GameSession::SendGameOver() {
  uint8_t message[kNetBareSize];
  PutNetMessageId(message, OVCMSG_GAME_OVER);
  DpResult result = SendChecked(kDpIdAllPlayers, message, sizeof(message), 1, 0);
  if (result == kDpOk) phase = kNetPhaseGameOver;
  return result;
}

DpResult GameSession::SendReceiveOk(int value, int kind) {
  uint8_t message[kNetReceiveOkSize];
  PutNetMessageId(message, OVCMSG_RECEIVE_OK);
  PutField(message, 1, (uint32_t)ownSlot);
  PutField(message, 2, (uint32_t)value);
  PutField(message, 3, (uint32_t)kind);
  // For guests: the host gets kEFail, so it does not acknowledge to itself.
  return SendChecked(kDpIdServerPlayer, message, sizeof(message), 0, 1);
}

DpResult GameSession::SendChat(int recipients, const char* text, int withName) {
  if (!Player()) return kEFail;
  std::unique_ptr<NetChatMessage> chat(new (std::nothrow) NetChatMessage);
  std::unique_ptr<uint8_t[]> message(new (std::nothrow) uint8_t[kNetChatSize]);
  if (!chat || !message) return kEOutOfMemory;
  memset(chat.get(), 0, sizeof(*chat));
  chat->recipients = (u16)(recipients & 0xF);
  chat->senderSlot = (u16)(ownSlot < 0 ? 0 : ownSlot);
  char line[256];
  const char* name = dpSession ? dpSession->GetPlayerName() : "";
  if (withName) {
    // Slot 2 with the name Guest and the text hello gives "2Guest>hello"; the copy below cuts it
    // to the message's text field.
    snprintf(line, sizeof(line), "%d%s>%s", (int)chat->senderSlot, name, text ? text : "");
  } else {
    snprintf(line, sizeof(line), "%d%s", (int)chat->senderSlot, text ? text : "");
  }
  SjisCopy(chat->text, sizeof(chat->text), line);
  PutNetMessageId(message.get(), OVCMSG_CHATDATA);
  WriteNetChatMessage(*chat, message.get() + 4);
  DpResult result = SendGameMessage(kDpIdAllPlayers, message.get(), kNetChatSize);
  // The sender's own machine gets the line by this event, and just when the others were sent it.
  // The payload is freed on return.
  if (result == kDpOk) RaiseNetEvent(OVCMSG_CHATDATA, chat->senderSlot, chat.get());  // RaiseChatLocally
  return result;
}

DpResult GameSession::SendBusyState(int busy) {
  uint8_t message[kNetBusyStateSize] = {};
  PutNetMessageId(message, OVCMSG_BUSY_STATE);
  PutField(message, 1, (uint32_t)ownSlot);
  PutField(message, 3, busy ? 1 : 0);
  return SendChecked(kDpIdServerPlayer, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendRequestSendOrder() {
  uint8_t message[kNetSlotTripleSize] = {};
  PutNetMessageId(message, OVCMSG_REQUEST_SEND_ORDER);
  return SendChecked(kDpIdAllPlayers, message, sizeof(message), 1, 0);
}

DpResult GameSession::SendTurnPhaseMessage(int nationWithFall, int turnPhase, int turn, uint32_t timeStamp) {
  uint8_t message[kNetTurnPhaseSize] = {};
  PutNetMessageId(message, OVCMSG_TURN_PHASE);
  PutField(message, 3, PackTurnPhase(nationWithFall, turnPhase, turn));
  // Just the low 16 bits travel: 70,000 arrives as 4,464.
  PutField(message, 4, timeStamp & 0xFFFF);
  return SendChecked(kDpIdAllPlayers, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendTurnPhaseRequestMessage(int nationWithFall, int code) {
  uint8_t message[kNetTurnPhaseRequestSize] = {};
  PutNetMessageId(message, OVCMSG_TURN_PHASE_REQUEST);
  PutField(message, 3, PackTurnPhaseRequest(nationWithFall, code));
  return SendChecked(kDpIdServerPlayer, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendUnitOrderMessage(const NetUnitOrder& order, int request) {
  uint8_t message[kNetUnitOrderSize] = {};
  // `request` picks the id and, below, the receiver: a request goes to the host alone, an order to
  // all players. Production and label edits follow the same pattern.
  PutNetMessageId(message, request ? OVCMSG_UNIT_ORDER_REQUEST : OVCMSG_UNIT_ORDER);
  WriteNetUnitOrder(order, message + 16);
  return SendChecked(request ? kDpIdServerPlayer : kDpIdAllPlayers, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendProductionMessage(int nation, int site, int weapon, int request) {
  uint8_t message[kNetProductionSize] = {};
  PutNetMessageId(message, request ? OVCMSG_PRODUCTION_REQUEST : OVCMSG_PRODUCTION);
  PutField(message, 4, (uint32_t)site);
  PutField(message, 5, (uint32_t)weapon);
  PutField(message, 6, (uint32_t)nation);
  return SendChecked(request ? kDpIdServerPlayer : kDpIdAllPlayers, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendThinkOrderMessage(const PartyOrder& order) {
  uint8_t message[kNetThinkOrderSize] = {};
  PutNetMessageId(message, OVCMSG_THINK_ORDER);
  WritePartyOrderWire(&order, message + 16);
  return SendChecked(kDpIdAllPlayers, message, sizeof(message), 0, 0);
}

DpResult GameSession::SendLabelEditMessage(const NetLabelEdit& edit, int request) {
  uint8_t message[kNetLabelEditSize] = {};
  PutNetMessageId(message, request ? OVCMSG_LABEL_EDIT_REQUEST : OVCMSG_LABEL_EDIT);
  WriteNetLabelEdit(edit, message + 16);
  return SendChecked(request ? kDpIdServerPlayer : kDpIdAllPlayers, message, sizeof(message), 0, 0);
}

// ---------------------------------------------------------------- the program's session

GameSession* GetGameSession() { return g_current; }
void SetCurrentGameSession(GameSession* session) { g_current = session; }
GameDirectPlaySession* GetDPSession() { return g_current ? g_current->dpSession : nullptr; }
GameDirectPlaySession* GetCurrentDPSession() { return GetDPSession(); }
int HasDirectPlaySession() { return g_current && g_current->HasDirectPlaySession(); }
int IsSessionHost() { return g_current ? g_current->IsSessionHost() : 0; }
int GetOwnSlot() { return g_current ? g_current->ownSlot : 0; }
int GetOwnNetSlot() { return GetOwnSlot(); }
int GetSessionPhase() { return g_current ? g_current->phase : kNetPhaseClosed; }
NetSettingsBlock* GetNetSettingsBlock() { return g_current ? &g_current->settings : nullptr; }
int CountConnectedSlots() { return g_current ? g_current->CountConnectedSlots() : 0; }
int GetSlotCountryIndex(int slot) { return g_current ? g_current->GetSlotCountryIndex(slot) : 255; }
// A local game has no host, so this machine decides there as a host would.
int IsLocalGameOrHost() { return IsLocalGame() ? 1 : IsSessionHost(); }
void SetLocalGameFlag(int value) { SetLocalGame(value); }

// Clears the play state and its flags but does not close the session itself; a missing record or
// hook is passed over.
void ResetToLocalGame() {
  if (u8* record = GetPlayModeRecord()) memset(record, 0, kPlayModeRecordSize);
  SetLocalGame(1);
  ClearAutoPlayFlag();
  ClearPhaseStepPending();
  if (g_resetHooks.resetSetupState) g_resetHooks.resetSetupState();
  if (g_resetHooks.resetBusyState) g_resetHooks.resetBusyState();
}

void SetNetEventWindow(WindowRef window, unsigned message) {
  if (g_current) g_current->SetNetEventWindow(window, message);
}

// Without a session the answer is 1, as for a program not started by a lobby.
int StartSessionFromLobby() { return g_current ? g_current->StartSessionFromLobby() : 1; }

void SetSessionClosePoster(void (*post)()) { g_closePoster = post; }

int RunPendingSessionClose() {
  GameSession* session = g_current;
  // Refuses while the reason for the delay still holds, in a handler or on the receive thread; the
  // mark stays for a later call. 1 means that the session was closed.
  if (!session || !session->closePending || IsInNetEventHandler()) return 0;
  if (session->thread && IsNetThreadCurrent(session->thread)) return 0;
  session->closePending = 0;
  session->CloseGameSession();
  return 1;
}

// Does nothing once a poster is set, leaving the close to what it posts.
int RunPendingSessionCloseUnposted() { return g_closePoster ? 0 : RunPendingSessionClose(); }

void InstallSessionQueries() {
  static const SessionQueryHooks kQueries = {QueryOwnSlot, QuerySlotCountry, QueryIsHost};
  SetSessionQueryHooks(&kQueries);
}

int CreateGameSessionObject() {
  // A second call keeps the existing session; its constructor already made it the current one.
  if (!g_program) g_program = new GameSession;
  InstallSessionQueries();
  RegisterNetworkProviders();
  return 1;
}

void DeleteGameSession() {
  // The destructor closes the session and clears the current pointer when it is this one; the
  // queries are then removed so that they no longer ask it.
  delete g_program;
  g_program = nullptr;
  SetSessionQueryHooks(nullptr);
}

int HasGameSession() { return g_program != nullptr; }

// Null brings back the direct sender; SetNetPauseHook treats null likewise with the real pause.
void SetNetEventSender(NetEventSender sender) { g_sender = sender ? sender : DirectEventSender; }
void SetNetPauseHook(void (*pause)(int)) { g_pause = pause ? pause : RealPause; }
void NetPause(int milliseconds) { g_pause(milliseconds); }
void SetNetResetHooks(const NetResetHooks* hooks) { g_resetHooks = hooks ? *hooks : NetResetHooks{}; }
NetResetHooks* GetNetResetHooks() { return &g_resetHooks; }
