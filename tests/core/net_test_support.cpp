// net_test_support.cpp -- fake dialog controls, recorded events and a game of test machines.
#include "tests/core/net_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "network/transport.h"
#include "think/think_hooks.h"
#include "support/direct_play_object.h"
#include "support/direct_play_ui.h"

namespace {

FakeControl* C(UiHandle h) { return static_cast<FakeControl*>(h); }
int g_timers = 0;

void ListReset(UiHandle h) {
  C(h)->texts.clear();
  C(h)->data.clear();
  C(h)->selection = -1;
}
int ListAdd(UiHandle h, const char* text, uintptr_t data) {
  C(h)->texts.push_back(text);
  C(h)->data.push_back(data);
  return (int)C(h)->texts.size() - 1;
}
int ListCount(UiHandle h) { return (int)C(h)->texts.size(); }
uintptr_t ListItemData(UiHandle h, int i) {
  return i >= 0 && i < (int)C(h)->data.size() ? C(h)->data[(size_t)i] : 0;
}
int ListGetText(UiHandle h, int i, char* out, int size) {
  if (i < 0 || i >= (int)C(h)->texts.size()) return 0;
  snprintf(out, (size_t)size, "%s", C(h)->texts[(size_t)i].c_str());
  return 1;
}
int ListSelection(UiHandle h) { return C(h)->selection; }
void ListSelect(UiHandle h, int i) { C(h)->selection = i >= 0 && i < (int)C(h)->texts.size() ? i : -1; }
void ListRedraw(UiHandle h, int on) { C(h)->redraw = on; }
void Focus(UiHandle) {}
void SetText(UiHandle h, const char* text) { C(h)->text = text; }
void Enable(UiHandle h, int on) { C(h)->enabled = on; }
intptr_t SendStatus(UiHandle window, uint32_t, uintptr_t hook, const char* text) {
  C(window)->statusSent.push_back({(int)hook, text});
  return 1;
}
uintptr_t StartTimer(int, void (*)()) { return (uintptr_t)++g_timers; }
void StopTimer(uintptr_t) { --g_timers; }
const char* ComputerName() { return "TESTPC"; }
int ListTextFits(UiHandle h, const char* text) { return C(h)->width == 0 || (int)strlen(text) <= C(h)->width; }

const DirectPlayUiHooks kFakeUi = {ListReset,  ListAdd,    ListCount,    ListItemData, ListGetText, ListSelection,
                                   ListSelect, ListRedraw, Focus,        SetText,      Enable,      SendStatus,
                                   StartTimer, StopTimer,  ComputerName, nullptr,      ListTextFits};

// The payload sizes worth copying, by event id.
size_t CopySize(int id, int value) {
  switch (id) {
    case OVCMSG_SETSLOTDATA:
      return sizeof(NetSlotData);
    case OVCMSG_CHATDATA:
      return sizeof(NetChatMessage);
    case OVCMSG_GAMESETTING_GAME:
    case OVCMSG_GAMESETTING_DONE:
    case OVCMSG_GAMESETTING_NEXT:
      return sizeof(NetSettingsBlock);
    case OVCMSG_UNIT_ORDER:
    case OVCMSG_UNIT_ORDER_REQUEST:
      return sizeof(NetUnitOrder);
    case OVCMSG_LABEL_EDIT:
    case OVCMSG_LABEL_EDIT_REQUEST:
      return sizeof(NetLabelEdit);
    case OVCMSG_TURN_PHASE:
    case OVCMSG_TURN_PHASE_REQUEST:
      return 4;
    case OVCMSG_PRODUCTION:
    case OVCMSG_PRODUCTION_REQUEST:
      return kNetProductionSize;
    case OVCMSG_THINK_ORDER:
      return 56;
    case OVCMSG_BUSY_STATE:
      return kNetBusyStateSize;
    case OVCMSG_REPLENISHMENT:
      return kNetReplenishmentSize;
    case OVCMSG_RECEIVE_OK:
      return value == kNetAllReceived ? 0 : 16;
    default:
      return 0;
  }
}

}  // namespace

FakeDialogUi::FakeDialogUi() {
  g_timers = 0;
  SetDirectPlayUiHooks(&kFakeUi);
}
FakeDialogUi::~FakeDialogUi() { SetDirectPlayUiHooks(nullptr); }
int FakeDialogUi::TimersRunning() { return g_timers; }

intptr_t RecordNetEvent(WindowRef window, unsigned, uintptr_t wParam, intptr_t lParam) {
  NetMachine* m = static_cast<NetMachine*>(window);
  RecordedEvent e;
  e.id = (int)(wParam & 0xFFFF);
  e.value = (int)(wParam >> 16);
  e.payload = lParam;
  const size_t n = CopySize(e.id, e.value);
  if (n && lParam) e.copy.assign((const uint8_t*)lParam, (const uint8_t*)lParam + n);
  m->events.push_back(e);
  if (m->dispatch) {
    GameSession* before = GetGameSession();
    SetCurrentGameSession(&m->session);
    DispatchNetEvent(wParam, lParam);
    SetCurrentGameSession(before);
  }
  return 0;
}

void RemoveNetPlayHooks() {
  SetRelayHooks(nullptr);
  GetThinkHooks()->broadcastThinkOrder = nullptr;
  for (int id = 1; id < kNetMessageIdLimit; ++id) SetNetEventHandler(id, nullptr);
  GetNetResetHooks()->resetBusyState = nullptr;
}

int NetMachine::Count(int id) const {
  int n = 0;
  for (const RecordedEvent& e : events) n += e.id == id;
  return n;
}

const RecordedEvent* NetMachine::Last(int id) const {
  for (size_t i = events.size(); i-- > 0;)
    if (events[i].id == id) return &events[i];
  return nullptr;
}

NetTestGame::NetTestGame(int useSockets) : sockets_(useSockets) {
  SetNetEventSender(RecordNetEvent);
  SetNetPauseHook([](int) {});
  SetServiceProviderSwitch(sockets_ ? 1 : 0);
  RegisterNetworkProviders();
  ResetNetDropCount();
}

NetTestGame::~NetTestGame() {
  for (auto& m : machines) m->session.CloseGameSession();
  machines.clear();
  SetNetEventSender(nullptr);
  SetNetPauseHook(nullptr);
  SetServiceProviderSwitch(1);
}

NetMachine* NetTestGame::Add(const char* playerName) {
  machines.push_back(std::make_unique<NetMachine>());
  NetMachine* m = machines.back().get();
  m->session.SetNetEventWindow(m, 2026);
  (void)playerName;
  return m;
}

int NetTestGame::Prepare(NetMachine* m) {
  GameSession& s = m->session;
  s.CloseGameSession();
  s.SetNetEventWindow(m, 2026);
  RegisterNetworkProviders();
  s.dpSession = new GameDirectPlaySession;
  s.dpSession->SetApplicationId(kTavrinApplicationId);
  s.receiveEvent = new DirectPlayEvent;
  s.dpSession->SetReceiveEvent(s.receiveEvent);
  if (!s.dpSession->ListServiceProviders(&m->providers)) return 0;
  const char* want = sockets_ ? "ＴＣＰ／ＩＰ接続" : "Loopback";
  m->providers.selection = -1;
  for (size_t i = 0; i < m->providers.texts.size(); ++i)
    if (m->providers.texts[i] == want) m->providers.selection = (int)i;
  if (!m->address.empty()) s.dpSession->SetSelectedProviderAddress(m->address.c_str());
  int kind = 0;
  if (!s.dpSession->InitializeServiceProvider(&kind) || kind != kProviderWithAddress) return 0;
  s.dpSession->SetDirectPlayPlayerName(m->playerName ? m->playerName : ("P" + std::to_string(machines.size())).c_str());
  return 1;
}

int NetTestGame::Host(NetMachine* m, const char* sessionName) {
  if (!Prepare(m)) return 0;
  m->session.dpSession->SetDirectPlayPlayerName("HOST");
  return m->session.HostGameSession(4, sessionName);
}

int NetTestGame::Join(NetMachine* m, int* ok) {
  if (ok) *ok = 0;
  if (!Prepare(m)) return 0;
  GameDirectPlaySession* dp = m->session.dpSession;
  dp->SetSessionButtons(&m->searchButton, &m->joinButton);
  dp->ResetSessionSearchList(&m->sessions, &m->searchButton, &m->joinButton);
  int searching = 0;
  dp->ToggleSessionSearch(&searching);
  // The loopback lists a host at once; over TCP/IP the search's answer comes a moment later.
  PollUntil([&] {
    dp->RefreshSessionList();
    return dp->GetFoundSessions() != 0 || !sockets_;
  });
  m->sessions.selection = m->sessions.data.empty() || !m->sessions.data[0] ? -1 : 0;
  const int result = m->session.JoinGameSession(ok);
  dp->ToggleSessionSearch(&searching);
  // Over TCP/IP the guest's player is made at once and its host hears of it a moment later: the
  // join returns once the host knows it, so that the next drain finds what it brought.
  if (result == 1 && ok && *ok && sockets_ && dp->GetDirectPlayPlayerObject())
    WaitUntilHostsKnow(dp->GetDirectPlayPlayerObject()->GetOwnPlayerId());
  return result;
}

namespace {
struct PlayerSearch {
  uint32_t id;
  int found;
};
int FindPlayerId(uint32_t id, const char*, uint32_t, void* context) {
  PlayerSearch* search = static_cast<PlayerSearch*>(context);
  if (id != search->id) return 1;
  search->found = 1;
  return 0;
}
// 1 when the transport of `m` knows player `id`.
int Knows(NetMachine* m, uint32_t id) {
  if (!m->session.dpSession || !m->session.dpSession->GetDirectPlayObject()) return 0;
  PlayerSearch search = {id, 0};
  m->session.dpSession->GetDirectPlayObject()->EnumPlayers(FindPlayerId, &search, 0);
  return search.found;
}
// The number of hosting machines whose transport does not know player `id` yet.
int CountUnawareHosts(const std::vector<std::unique_ptr<NetMachine>>& machines, uint32_t id) {
  int unaware = 0;
  for (auto& host : machines)
    if (host->session.IsSessionHost() && host->session.dpSession && host->session.dpSession->GetDirectPlayObject())
      unaware += !Knows(host.get(), id);
  return unaware;
}
}  // namespace

void NetTestGame::WaitUntilHostsKnow(uint32_t id) {
  PollUntil([&] { return CountUnawareHosts(machines, id) == 0; });
}

int NetTestGame::CountGuestsOnTheirWay() {
  int coming = 0;
  for (auto& m : machines) {
    GameSession& s = m->session;
    if (s.IsSessionHost() || !s.dpSession || !s.dpSession->GetDirectPlayPlayerObject()) continue;
    const uint32_t own = s.dpSession->GetDirectPlayPlayerObject()->GetOwnPlayerId();
    // Only a guest that still has its host: one that lost it has nobody to reach.
    if (own && Knows(m.get(), kDpIdServerPlayer)) coming += CountUnawareHosts(machines, own) != 0;
  }
  return coming;
}

namespace {
size_t Queued(NetMachine* m) {
  if (!m->session.dpSession || !m->session.dpSession->GetDirectPlayObject()) return 0;
  DirectPlayService* service = m->session.dpSession->GetDirectPlayObject()->GetService();
  NetTransportBase* base = dynamic_cast<NetTransportBase*>(service);
  return base ? base->CountQueuedMessages() : 0;
}

size_t CountEvents(const std::vector<std::unique_ptr<NetMachine>>& machines) {
  size_t n = 0;
  for (const auto& m : machines) n += m->events.size();
  return n;
}
}  // namespace

int NetTestGame::DrainQueued() {
  int movedAny = 0;
  for (int round = 0; round < 100000; ++round) {
    int moved = 0;
    for (auto& m : machines) {
      if (Queued(m.get())) {
        DrainReceiveQueue(&m->session);
        moved = 1;
      }
    }
    if (!moved) break;
    movedAny = 1;
  }
  return movedAny;
}

int NetTestGame::PingGuests(std::chrono::steady_clock::time_point limit) {
  ++token_;
  std::vector<std::array<int, kNetSlotCount>> asked(machines.size());
  for (size_t h = 0; h < machines.size(); ++h) {
    asked[h].fill(0);
    GameSession& host = machines[h]->session;
    if (!host.IsSessionHost() || !host.dpSession) continue;
    uint8_t ping[kNetSlotTripleSize] = {};
    PutNetMessageId(ping, OVCMSG_PING);
    PutLe32(ping, 8, (uint32_t)token_);
    PutLe32(ping, 12, (uint32_t)token_);
    for (int s = 1; s < kNetSlotCount; ++s) {
      if ((host.slotState[s] & 0xF) != kNetSlotConnected) continue;
      // Each guest of a slot on its own: a guest the transport took meanwhile has no slot yet
      // and could not answer as one.
      if (host.SendGameMessage(host.slotPlayerId[s], ping, sizeof ping) == kDpOk) asked[h][s] = 1;
    }
  }
  for (;;) {
    DrainQueued();
    int waiting = 0;
    for (size_t h = 0; h < machines.size(); ++h) {
      const GameSession& host = machines[h]->session;
      for (int s = 1; s < kNetSlotCount; ++s)
        waiting +=
            asked[h][s] && host.dpSession && (host.slotState[s] & 0xF) == kNetSlotConnected && host.ping[s] != token_;
    }
    if (!waiting) return 1;
    if (std::chrono::steady_clock::now() > limit) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Over TCP/IP an empty queue says nothing about what is still on its way; the host's ping to
// each guest it gave a slot shows it (a guest it refused is not waited for). Each connection
// keeps its order: a guest's answer comes after everything the host sent it before the ping,
// and reaches the host after everything that guest sent before answering. A message from one
// guest to another passes the host, which may send it on after its ping of that round; the ping
// of the next round comes after it. So once two rounds in a row passed in which no machine saw
// a new event, nothing sent before them is still on its way, nor anything sent in answer to it.
// A guest that leaves answers no ping, but the host frees its slot, which ends the wait for it.
int NetTestGame::Drain() {
  DrainQueued();
  if (!sockets_) return 1;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNetWaitLimitMs);
  // A guest's player reaches its host a moment after the guest made it; until then no ping can
  // reach that guest. Once the host's transport knows it, the next drain gives it its slot.
  if (!PollUntil([&] { return CountGuestsOnTheirWay() == 0; })) {
    ADD_FAILURE() << "the network did not come to rest: a guest's player never reached its host";
    return 0;
  }
  for (int quiet = 0; quiet < 2;) {
    const size_t before = CountEvents(machines);
    if (!PingGuests(limit)) {
      ADD_FAILURE() << "the network did not come to rest: a guest never answered the host's ping";
      return 0;
    }
    DrainQueued();
    quiet = CountEvents(machines) == before ? quiet + 1 : 0;
    if (quiet < 2 && std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "the network did not come to rest: new events in every round";
      return 0;
    }
  }
  return 1;
}
