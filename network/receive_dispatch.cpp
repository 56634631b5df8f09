// receive_dispatch.cpp -- the receive thread's body, the drain of the queue, the system
// messages, the checks and handling of game messages and the events on the main thread.
#include "network/receive_dispatch.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "graphics/message_boxes.h"
#include "network/file_transfer.h"
#include "network/game_session.h"
#include "network/net_conditions.h"
#include "support/sjis_text.h"

namespace {

std::atomic<int> g_dropCount{0};
std::atomic<const char*> g_lastDropReason{""};
std::atomic<int> g_terminatedThreads{0};
NetEventHandler g_handlers[kNetMessageIdLimit] = {};
thread_local int t_handlerDepth = 0;  // handlers running on this thread

const char kChatInAnotherName[] = "a chat line in another player's name";

// Who may send a message (notes 3 of the header). kFromEither: a guest to the host, or the
// host to the guests.
enum Origin { kFromHost, kFromGuest, kFromAny, kFromEither };

int OriginOf(int id) {
  switch (id) {
    case OVCMSG_GAMESETTING_DONE:
    case OVCMSG_ARRANGE_END:
    case OVCMSG_RECEIVE_OK:
    case OVCMSG_GAME_FROM_CLIENT:
    case OVCMSG_ITS_MINE:
    case OVCMSG_EXECUTE_THINK_END:
    case OVCMSG_ANSWER:
    case OVCMSG_BUSY_STATE:
    case OVCMSG_VERSION:
    case OVCMSG_TURN_PHASE_REQUEST:
    case OVCMSG_UNIT_ORDER_REQUEST:
    case OVCMSG_PRODUCTION_REQUEST:
    case OVCMSG_LABEL_EDIT_REQUEST:
      return kFromGuest;
    case OVCMSG_CHATDATA:
    case OVCMSG_DISCCONECT:
    case OVCMSG_PING:
    case OVCMSG_PING_REPLY:
    case OVCMSG_SIGNAL:
      return kFromAny;
    case OVCMSG_REPLENISHMENT:
      return kFromEither;
    default:
      return kFromHost;
  }
}

// The slot a guest's message names (its first field), or -1 for messages without one.
int NamedSlot(int id, const uint8_t* m) {
  switch (id) {
    case OVCMSG_GAMESETTING_DONE:  // the settings' slot field
    case OVCMSG_ARRANGE_END:
    case OVCMSG_RECEIVE_OK:
    case OVCMSG_ITS_MINE:
    case OVCMSG_EXECUTE_THINK_END:
    case OVCMSG_ANSWER:
    case OVCMSG_BUSY_STATE:
    case OVCMSG_VERSION:
    case OVCMSG_DISCCONECT:
    case OVCMSG_PING:
    case OVCMSG_PING_REPLY:
      return (int)GetLe32(m, 4);
    case OVCMSG_GAME_FROM_CLIENT:
      return (int)GetLe32(m, 8);
    case OVCMSG_CHATDATA:
      return GetLe16(m, 6);
    default:
      return -1;
  }
}

// The nation a guest's request is for, or 0 for messages without one.
int RequestedNation(int id, const uint8_t* m) {
  switch (id) {
    case OVCMSG_TURN_PHASE_REQUEST:
      return m[12] & 0xF;
    case OVCMSG_UNIT_ORDER_REQUEST:
      return m[16 + 1];
    case OVCMSG_PRODUCTION_REQUEST:
      return (int)GetLe32(m, 24);
    case OVCMSG_REPLENISHMENT:
      return (int)GetLe32(m, 16);
    default:
      return 0;
  }
}

// Notes 3: 1 when `from` may send message `id` to this machine.
int CheckSender(GameSession* session, uint32_t from, int id, const uint8_t* m, const char** why) {
  const int host = session->IsSessionHost();
  const int origin = OriginOf(id);
  if (host) {
    const int slot = session->SlotOfPlayer(from);
    if (slot <= 0) {
      *why = "a sender without a slot";
      return 0;
    }
    if (origin == kFromHost) {
      *why = "a host's message from a guest";
      return 0;
    }
    const int named = NamedSlot(id, m);
    if (named >= 0 && named != slot) {
      *why = "a slot other than the sender's";
      return 0;
    }
    const int nation = RequestedNation(id, m);
    if (nation && nation != session->settings.players[slot].nation) {
      *why = "a request for a nation the sender does not hold";
      return 0;
    }
    return 1;
  }
  if (from == kDpIdSystem || (session->Player() && from == session->Player()->GetOwnPlayerId())) {
    *why = "a message from no other player";
    return 0;
  }
  if (origin == kFromGuest) {
    *why = "a guest's request on a guest";
    return 0;
  }
  if ((origin == kFromHost || origin == kFromEither) && from != kDpIdServerPlayer) {
    *why = "a host's message from another guest";
    return 0;
  }
  if (origin == kFromAny) {
    // A guest cannot tell which slot another guest holds: the host checked that before it
    // passed the message on (CheckForwardedMessage). What is left to check here: nobody but
    // the host speaks as slot 0, nobody speaks as this machine, and only the host tells of
    // another machine's departure (one whose player vanished without a word).
    const int named = NamedSlot(id, m);
    const int own = session->ownSlot;
    const int departure = id == OVCMSG_DISCCONECT;
    int wrong;
    if (from == kDpIdServerPlayer) {
      wrong = departure ? named == own : named != 0;
    } else {
      wrong = named == 0 || named == own;
    }
    if (wrong) {
      *why = "a slot other than the sender's";
      return 0;
    }
  }
  return 1;
}

// A guest's session message on the host, held to what the guest's own windows send: a chat
// line in the name of the sender's slot, a busy state only once play has begun (the busy mask
// of the set-up never reaches the host), the version once per session. 1 when it passes.
int CheckGuestSessionMessage(GameSession* session, int slot, int id, const uint8_t* m, const char** why) {
  if (!session->IsSessionHost() || slot <= 0) return 1;
  if (id == OVCMSG_CHATDATA && !IsChatLineOfName(m + 8, session->slotName[slot])) {
    *why = kChatInAnotherName;
    return 0;
  }
  if (id == OVCMSG_BUSY_STATE && session->phase < kNetPhasePlay) {
    *why = "a busy state before play";
    return 0;
  }
  if (id == OVCMSG_VERSION && session->versionReported[slot]) {
    *why = "a version reported again";
    return 0;
  }
  return 1;
}

// OVCMSG_SETSLOTDATA on a guest: copied as far as it arrived into a zeroed record; a record
// of another length than 156 bytes shows "----" as every tag.
void HandleSlotData(GameSession* session, const uint8_t* m, uint32_t size) {
  uint8_t image[kNetSlotDataSize] = {};
  memcpy(image, m, size < sizeof(image) ? size : sizeof(image));
  NetSlotData data;
  ReadNetSlotData(image + 4, &data);
  if (size != kNetSlotDataSize)
    for (int s = 0; s < kNetSlotCount; ++s) SjisCopy(data.tag[s], sizeof(data.tag[s]), "----");
  for (int s = 0; s < kNetSlotCount; ++s) {
    session->slotState[s] = data.state[s];
    memcpy(session->slotName[s], data.name[s], sizeof(session->slotName[s]));
    memcpy(session->slotVersion[s], data.tag[s], sizeof(session->slotVersion[s]));
  }
  session->RaiseNetEvent(OVCMSG_SETSLOTDATA, 0, &data);
}

void HandlePing(GameSession* session, const uint8_t* m) {
  uint8_t reply[kNetSlotTripleSize];
  PutNetMessageId(reply, OVCMSG_PING_REPLY);
  PutLe32(reply, 4, (uint32_t)(session->ownSlot < 0 ? 0 : session->ownSlot));
  PutLe32(reply, 8, GetLe32(m, 8));
  PutLe32(reply, 12, GetLe32(m, 12));
  session->SendGameMessage(session->IsSessionHost() ? kDpIdAllPlayers : kDpIdServerPlayer, reply, sizeof(reply));
}

void ReceiveThreadBody(void* argument) { ReceiveThreadProc(argument); }

// The slot a destroy-player message frees on the host (the slot kept as its local data), or -1.
int DepartedSlotOf(GameSession* session, const uint8_t* message) {
  if (GetLe32(message, 16) < 4) return -1;
  const uint32_t slot = GetLe32(message, 20);
  if (slot >= kNetSlotCount || session->slotPlayerId[slot] != GetLe32(message, 8)) return -1;
  return (int)slot;
}

}  // namespace

int IsChatLineOfName(const uint8_t* text, const char* name) {
  const size_t n = strlen(name);
  return n + 2 <= sizeof(NetChatMessage::text) && memcmp(text + 1, name, n) == 0 && text[1 + n] == '>';
}

int CheckForwardedMessage(int senderSlot, const char* senderName, uint32_t to, const void* data, uint32_t size,
                          const char** why) {
  const uint8_t* m = (const uint8_t*)data;
  *why = nullptr;
  if (senderSlot <= 0 || senderSlot >= kNetSlotCount) {
    *why = "a sender without a slot";
    return 0;
  }
  if (!CheckNetMessage(m, size, why)) return 0;
  const int id = (int)GetLe32(m, 0);
  if (OriginOf(id) != kFromAny) {
    *why = "a message for the host alone";  // everything else is
    return 0;
  }
  const int named = NamedSlot(id, m);
  if (named >= 0 && named != senderSlot) {
    *why = "a slot other than the sender's";
    return 0;
  }
  if (id == OVCMSG_DISCCONECT) {
    if (to != kDpIdAllPlayers) *why = "a departure told to one other guest";
    return 0;
  }
  if (id == OVCMSG_CHATDATA) {
    // The name the host gave the slot: the player's name as it was cut for the slot table.
    char name[kNetSlotNameSize];
    SjisCopy(name, sizeof name, senderName ? senderName : "");
    if (!IsChatLineOfName(m + 8, name)) {
      *why = kChatInAnotherName;
      return 0;
    }
  }
  return 1;
}

void NetDropLog(const char* what, int id, uint32_t from, uint32_t size) {
  ++g_dropCount;
  g_lastDropReason = what ? what : "";
  fprintf(stderr, "netcore: dropped message %d (%u bytes) from player %u: %s\n", id, size, from, what);
}
int GetNetDropCount() { return g_dropCount.load(); }
const char* GetLastNetDropReason() { return g_lastDropReason.load(); }
void ResetNetDropCount() {
  g_dropCount = 0;
  g_lastDropReason = "";
}

// ---------------------------------------------------------------- the thread

int StartReceiveThread(GameSession* session) {
  if (!session || session->thread) return 1;
  session->thread = StartNetThread(ReceiveThreadBody, session, &session->threadId);
  return 1;
}

int StopReceiveThread(GameSession* session) {
  if (!session) return 1;
  if (session->thread) {
    if (session->quitEvent) session->quitEvent->Set();
    if (!WaitNetThread(session->thread, 5000)) {
      ++g_terminatedThreads;
      TerminateNetThread(session->thread);
      WaitNetThread(session->thread, 5000);
    }
    CloseNetThread(session->thread);
    session->thread = nullptr;
  }
  delete session->quitEvent;
  session->quitEvent = nullptr;
  return 1;
}

int GetTerminatedReceiveThreadCount() { return g_terminatedThreads.load(); }

void ReceiveThreadProc(void* argument) {
  GameSession* session = static_cast<GameSession*>(argument);
  for (;;) {
    const int which = DirectPlayEvent::WaitAny(session->receiveEvent, session->quitEvent, -1);
    if (which != 0) return;  // the quit event, or a failed wait
    DrainReceiveQueue(session);
  }
}

int DrainReceiveQueue(GameSession* session) {
  std::unique_ptr<uint8_t[]> buffer;  // starts empty: the first message asks for its size
  uint32_t capacity = 0;
  for (;;) {
    DirectPlayInterface* object = session->Interface();
    if (!object) return 0;
    uint32_t from = 0, to = 0;
    uint32_t size = capacity;
    DpResult result = object->ReceiveDirectPlayMessage(&from, &to, kDpReceiveAll, buffer.get(), &size);
    if (result == kDpErrBufferTooSmall) {
      buffer.reset(new (std::nothrow) uint8_t[size ? size : 1]());
      capacity = buffer ? size : 0;
      if (!buffer) return 0;  // the messages stay queued for the next signal
      continue;
    }
    if (result != kDpOk) return 0;
    if (size < 4) {
      NetDropLog("shorter than a message id", -1, from, size);
      continue;
    }
    if (from == kDpIdSystem) {
      HandleSystemMessage(session, buffer.get(), size);
    } else {
      DispatchReceivedMessage(session, from, buffer.get(), size);
    }
  }
}

void HandleSystemMessage(GameSession* session, const uint8_t* message, uint32_t size) {
  const uint32_t type = GetLe32(message, 0);
  if (type == kDpSysCreatePlayer) {
    if (session->IsSessionHost()) session->AcceptNewPlayer(message, size);
    return;
  }
  if (type == kDpSysDestroyPlayer) {
    if (size < kDpSysDestroyPlayerSize) return;
    if (session->IsSessionHost()) {
      // A guest that vanished (its connection lost, or dropped as silent): once the set-up has
      // gone past the waiting dialog the host tells the others in its stead, as the guest's own
      // departure would have, so that nobody waits for it. A slot it still holds was never
      // taken as gone, whatever it was marked: a guest that said in the lobby that it leaves
      // only marked it.
      const int departed = DepartedSlotOf(session, message);
      if (departed > 0 && session->phase >= kNetPhaseMapSelection) {
        session->TakeGuestDeparture(departed);
        return;
      }
      const int slot = session->FreeSlotOfDepartedPlayer(message, size);
      if (slot >= 0 && !session->slotLeft[slot]) session->RaiseNetEventValue(OVCMSG_DISCCONECT, slot, 0);
      return;
    }
    if ((GetLe32(message, 12) & kDpPlayerServer) && !session->slotLeft[0])
      session->RaiseNetEventValue(OVCMSG_DISCCONECT, 0, 1);
    return;
  }
  if (type == kDpSysSessionLost) session->RaiseNetEvent(OVCMSG_SESSION_LOST, 0, nullptr);
}

int DispatchReceivedMessage(GameSession* session, uint32_t from, const uint8_t* m, uint32_t size) {
  const char* why = nullptr;
  const int id = size >= 4 ? (int)GetLe32(m, 0) : -1;
  if (!CheckNetMessage(m, size, &why) || !CheckSender(session, from, id, m, &why) ||
      !CheckSetupMessage(session, session->IsSessionHost() ? session->SlotOfPlayer(from) : -1, id, m, &why) ||
      !CheckGuestSessionMessage(session, session->IsSessionHost() ? session->SlotOfPlayer(from) : -1, id, m, &why)) {
    NetDropLog(why, id, from, size);
    return 0;
  }
  const int host = session->IsSessionHost();
  const int slot = host ? session->SlotOfPlayer(from) : -1;
  switch (id) {
    case OVCMSG_SETSLOTID:
      if (host) return 1;
      session->ownSlot = (int)GetLe32(m, 4);
      session->RaiseNetEvent(OVCMSG_SETSLOTID, 0, session->dpSession ? session->dpSession->GetSessionName() : "");
      session->SendOwnVersion();
      return 1;
    case OVCMSG_SETSLOTDATA:
      if (!host) HandleSlotData(session, m, size);
      return 1;
    case OVCMSG_NEXTMAPSELECT:
      session->phase = kNetPhaseMapSelection;
      session->RaiseNetEvent(id, 0, nullptr);
      return 1;
    case OVCMSG_GAMESETTING_GAME: {
      NetSettingsBlock block;
      ReadNetSettingsBlock(m + 4, &block);
      memcpy(session->settings.players, block.players, sizeof(block.players));
      session->settings.game = block.game;
      session->RaiseNetEvent(id, block.turnSlot, &session->settings);
      return 1;
    }
    case OVCMSG_GAMESETTING_DONE: {
      NetPlayerSettings choice;
      ReadNetPlayerSettings(m + 4, &choice);
      TakeChosenTypeName(&choice);
      session->settings.players[slot] = choice;
      session->SendSettingsBlock();
      session->RaiseNetEvent(id, session->settings.turnSlot, &session->settings);
      return 1;
    }
    case OVCMSG_GAMESETTING_NEXT:
      session->phase = kNetPhasePlay;
      ReadNetSettingsBlock(m + 8, &session->settings);
      session->RaiseNetEvent(id, (int)(GetLe32(m, 880) & 0xFFFF), &session->settings);
      return 1;
    case OVCMSG_ARRANGE_END:
    case OVCMSG_ITS_MINE:
    case OVCMSG_EXECUTE_THINK_END:
      session->RaiseNetEventValue(id, slot, 0);
      return 1;
    case OVCMSG_GAME_START:
      session->phase = kNetPhaseStarted;
      session->RaiseNetEvent(id, 0, nullptr);
      return 1;
    case OVCMSG_CHATDATA: {
      NetChatMessage chat;
      ReadNetChatMessage(m + 4, &chat);
      session->RaiseNetEvent(id, chat.senderSlot, &chat);
      return 1;
    }
    case OVCMSG_FILETRANSFER_HEADER:
      BeginFileReceive(session, m, size);
      return 1;
    case OVCMSG_FILETRANSFER_DATA:
      StoreFileBlock(session, m, size);
      return 1;
    case OVCMSG_RECEIVE_OK:
      CountFileAcknowledgement(session, m, size);
      return 1;
    case OVCMSG_DISCCONECT: {
      const int left = (int)GetLe32(m, 4);
      session->slotLeft[left] = 1;
      session->NoteDepartedSlot(left);
      // While the host still takes players, a guest that says it leaves only marks its slot:
      // the destroy that follows frees it, and the lobby goes on for everyone else.
      if (host && session->acceptingJoins) return 1;
      // Once joins are closed the host takes it, whoever it was told to, and tells every other
      // machine itself (no transport passes a guest's departure on).
      if (host) {
        session->TakeGuestDeparture(left);
        return 1;
      }
      session->RaiseNetEventValue(id, left, 0);
      return 1;
    }
    case OVCMSG_YOUR_TURN:
      if ((int)GetLe32(m, 4) == session->ownSlot) session->RaiseNetEvent(id, session->ownSlot, m);
      return 1;
    case OVCMSG_BUSY_STATE:
      session->RaiseNetEvent(id, slot, m);
      return 1;
    case OVCMSG_GAME_OVER:
      session->phase = kNetPhaseGameOver;
      session->RaiseNetEvent(id, 0, nullptr);
      return 1;
    case OVCMSG_VERSION: {
      char text[kNetSlotVersionSize];
      memcpy(text, m + 8, sizeof(text));
      text[sizeof(text) - 1] = 0;
      session->versionReported[slot] = 1;
      session->StoreSlotVersion(slot, text);
      return 1;
    }
    case OVCMSG_PING:
      HandlePing(session, m);
      return 1;
    case OVCMSG_PING_REPLY: {
      const int replier = (int)GetLe32(m, 4);
      session->ping[replier] = (int32_t)GetLe32(m, 12);
      return 1;
    }
    case OVCMSG_TURN_PHASE:
      session->RaiseNetEvent(id, (int)(GetLe32(m, 16) & 0xFFFF), m + 12);
      return 1;
    case OVCMSG_TURN_PHASE_REQUEST:
      session->RaiseNetEvent(id, slot, m + 12);
      return 1;
    case OVCMSG_UNIT_ORDER:
    case OVCMSG_UNIT_ORDER_REQUEST: {
      NetUnitOrder order;
      ReadNetUnitOrder(m + 16, &order);
      session->RaiseNetEvent(id, slot < 0 ? 0 : slot, &order);
      return 1;
    }
    case OVCMSG_THINK_ORDER:
      session->RaiseNetEvent(id, 0, m + 16);
      return 1;
    case OVCMSG_LABEL_EDIT:
    case OVCMSG_LABEL_EDIT_REQUEST: {
      NetLabelEdit edit;
      ReadNetLabelEdit(m + 16, &edit);
      session->RaiseNetEvent(id, slot < 0 ? 0 : slot, &edit);
      return 1;
    }
    case OVCMSG_SIGNAL:
      return 1;
    case OVCMSG_PRODUCTION_TYPES:
      session->RaiseNetEvent(id, 0, m + 4);
      return 1;
    default:  // the id and its message: 3, 5, 18, 19, 24, 27, 28, 40, 41
      session->RaiseNetEvent(id, slot < 0 ? 0 : slot, m);
      return 1;
  }
}

// ---------------------------------------------------------------- events

int OnRejectedBySession(int, intptr_t) {
  if (GameSession* session = GetGameSession()) session->CloseGameSession();
  ShowMessageBox(nullptr, "セッションに参加することができませんでした。", "", kMbOk | 0x1000);
  return 0;
}

namespace {
NetEventHandler OwnHandler(int id) {
  switch (id) {
    case OVCMSG_REJECTPLAYER:
      return OnRejectedBySession;
    case OVCMSG_APP_FILETRANSFER:
      return OnFileTransferEvent;
    case OVCMSG_RECEIVE_OK:
      return OnFileAcknowledgementEvent;
    default:
      return nullptr;
  }
}
}  // namespace

int DispatchNetEvent(uintptr_t wParam, intptr_t lParam) {
  const int id = (int)(wParam & 0xFFFF);
  const int value = (int)((wParam >> 16) & 0xFFFF);
  if (id <= 0 || id >= kNetMessageIdLimit) return 0;
  NetEventHandler handler = g_handlers[id] ? g_handlers[id] : OwnHandler(id);
  if (!handler) return 0;
  ++t_handlerDepth;
  handler(value, lParam);
  --t_handlerDepth;
  // A close asked for by the handler: with no poster, here, once the outermost handler is done
  // (RunPendingSessionClose refuses on the receive thread, whose caller closes it later).
  if (!t_handlerDepth) RunPendingSessionCloseUnposted();
  return 0;
}

int IsInNetEventHandler() { return t_handlerDepth > 0; }

void SetNetEventHandler(int id, NetEventHandler handler) {
  if (id > 0 && id < kNetMessageIdLimit) g_handlers[id] = handler;
}
