// net_play_fixture.cpp -- several machines of a network game in one process: their states, the
// set-up through the chain's steps with fake dialogs, the rounds of play with a scripted person
// at every machine, and the comparison of their tables.
#include "tests/core/net_play_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <thread>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "display/game_state.h"
#include "display/tool_panel.h"
#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/map_data.h"
#include "game/parameter_files.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/program_folder.h"
#include "network/file_transfer.h"
#include "network/net_conditions.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "network/transport.h"
#include "support/machine_state.h"
#include "think/region_survey.h"

namespace {

NetPlayGame* g_game = nullptr;  // the game whose machines the hooks below report to

PlayMachine* Live() { return g_game && g_game->Current() >= 0 ? &g_game->Machine(g_game->Current()) : nullptr; }

// The fake dialogs' handle is the machine.
PlayMachine* MachineOf(WindowRef window) {
  if (!g_game) return nullptr;
  for (int i = 0; i < g_game->Count(); ++i)
    if (&g_game->Machine(i) == window) return &g_game->Machine(i);
  return nullptr;
}

// ---- the main frame ----

// The main frame's part of a game over in a network game: the host broadcasts it; the results
// and the close follow at the top of the loop (Round takes the request).
void DeclareOver() {
  if (IsLocalGame()) return;
  BroadcastGameOver();
  RequestGameOverSequence();
}

// WM_NETPLAYERLEFT and the end of the game-over sequence: the main frame closes the game.
void CloseTheGame() {
  SetGameRunState(0);
  ResetGameFlags();
  ResetToLocalGame();
  ClearGameOverFlag();
  SetThinkingFlag(0);
}

void PlayerLeft() {
  if (PlayMachine* m = Live()) m->playerLeft = 1;
  CloseTheGame();
}

void NoticeShown(const char* text, int closing) {
  if (PlayMachine* m = Live()) {
    m->notices.push_back(text);
    m->closedByNotice |= closing;
  }
  if (closing) CloseSessionCallback();  // the notice's time is up at once
}

// WM_NETBEGINPLAY: the start of play as the main frame's StartNetworkGamePlay does it, without
// its windows.
void BeginPlay(WindowRef) {
  PlayMachine* m = Live();
  if (!m) return;
  m->begun++;
  PrepareNetworkGameTables();
  SetGameRunState(2);
  SetGamePlayFlag(1);
  InitGameProgress();
  if (BeginNetworkPhases()) RequestPhaseStep();
}

int NoPictures(WindowRef, const char*, int) { return 1; }

// The tool panel's answer to a phase change (WM_PHASECHANGED): its buttons follow the new
// phase, and the end button may be pressed again.
void ToolPanelPhaseChanged() {
  int enables[kToolButtonCount];
  ComputeToolPanelPhaseEnables(IsLocalGame(), IsNationLocalHuman(GetGameHeader()->nationInCharge), enables);
}
void PhaseChangedToSlots(int) { ToolPanelPhaseChanged(); }
void ToToolWindows(unsigned message, int, int) {
  if (message == kWmPhaseChanged) ToolPanelPhaseChanged();
}

// ---- the set-up dialogs ----

void Refresh(WindowRef) {}
void ReloadConditions(WindowRef d) { ReloadNetConditionRows(d); }
void Press(WindowRef d, int id) {
  if (PlayMachine* m = MachineOf(d)) m->pressed.push_back(id);
}
void StartWaitPressTimer(WindowRef d) {
  if (PlayMachine* m = MachineOf(d)) m->waitPressStarted++;
}
void EndDialog(WindowRef d, int result) {
  if (PlayMachine* m = MachineOf(d)) m->conditionsEnded = result;
}

// The sending dialog: sends the map, then its timer waits for every guest's acknowledgement
// (the guests' machines run meanwhile, as the host's dialog lets its own events through).
int RunMapSending(WindowRef dialog) {
  OpenMapSendingDialog(dialog);
  if (StartMapSending(dialog) != 0) return 0;
  PollUntil([] {
    g_game->DrainAll();
    return IsFileReceivedByAll() != 0;
  });
  const int answer = MapSendingTick();
  if (answer == kMapSendPressOk) return 1;
  CancelMapSending();
  return 0;
}

const NetSetupUi kFakeSetupUi = {
    nullptr, nullptr, nullptr, nullptr, RunMapSending, nullptr, nullptr, nullptr,
    BeginPlay, Refresh, ReloadConditions, Press, StartWaitPressTimer, EndDialog};

// The host's map picker: its panel starts without a preview and announces the choice; the
// person picks the map.
int PickMap(WindowRef owner, const FileDialogRequest*, char* path, int size) {
  MapData::InitMapPreview();
  AnnounceMapSelection(owner);
  snprintf(path, (size_t)size, "%s", g_game->mapPath.c_str());
  return 1;
}
DialogRunner g_runner = {};

// A guest's busy state on the host. While a guest is busy (it replays what the host did last),
// the host's person, going on at once as a person does, clicks on the map: the map view is to
// answer with the wait dialog alone (the person checks what its click did).
int BusyStateAndAClick(int slot, intptr_t payload) {
  OnBusyState(slot, payload);
  PlayMachine* m = Live();
  if (m && IsSessionHost() && GetRemoteBusyMask()) m->person.ClickMeanwhile();
  return 0;
}

// ---- the dialogs of play: the person at the live machine answers ----

int Forecast(int, int, const EngagementResult*, const EngagementResult*) {
  PlayMachine* m = Live();
  return m ? m->person.AnswerForecast() : 1;
}
int Carrier() {
  PlayMachine* m = Live();
  return m ? m->person.ChooseCarrier() : kNoIndex;
}
int Replenishment(const ReplenshRequest*) {
  PlayMachine* m = Live();
  return m ? m->person.AnswerReplenishment() : 1;
}

u32 g_seed = 1;
u32 NextSeed() { return g_seed = g_seed * 1103515245u + 12345u; }

size_t Queued(NetMachine* m) {
  if (!m->session.dpSession || !m->session.dpSession->GetDirectPlayObject()) return 0;
  NetTransportBase* base = dynamic_cast<NetTransportBase*>(m->session.dpSession->GetDirectPlayObject()->GetService());
  return base ? base->CountQueuedMessages() : 0;
}

// The conditions dialog's person: a nation among the rows the dialog lets it choose, maybe
// another production type, then the start button. 1 pressed.
int ChooseNation(PlayMachine* m, uint32_t* rng) {
  NetSetupState& st = m->setup;
  ConditionDialogData* data = GetNetConditionsData();
  if (!data || !st.view.startEnabled || st.view.submitted) return 0;
  int rows[kConditionRowCount], count = 0;
  for (int r = 0; r < kConditionRowCount; ++r)
    if (st.view.enable[r]) rows[count++] = r;
  if (!count) return 0;
  *rng = *rng * 1664525u + 1013904223u;
  const int row = rows[(*rng >> 8) % (uint32_t)count];
  ChangeNetConditionController(row, kConditionHuman);
  if (GetGameHeader()->productionTypeChangeable) {
    int offered = 0;
    while (offered < kConditionOfferedCount && data->rows[row].offeredTypes[offered] != kNoIndex) ++offered;
    *rng = *rng * 1664525u + 1013904223u;
    if (offered && (*rng >> 8) % 2) data->rows[row].chosen = (u8)((*rng >> 12) % (uint32_t)offered);
  }
  return PressNetConditionsStart(m);
}

}  // namespace

// A step of the set-up that did not go as the persons expect: the line, on stderr, and 0.
#define SETUP_FAILS()                                                   \
  do {                                                                  \
    fprintf(stderr, "net play set-up: step at line %d failed\n", __LINE__); \
    return 0;                                                           \
  } while (0)

NetPlayGame::NetPlayGame(int useSockets) : sockets_(useSockets) {
  g_game = this;
  pristine_ = NewMachineState();
}

NetPlayGame::~NetPlayGame() {
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    if (ConditionDialogData* data = GetNetConditionsData()) CloseNetConditions(data);
    Machine(i).net->session.CloseGameSession();
  }
  game_.reset();
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    FreeRegionSurvey();
    FreeGameData();
    DeleteMachineState(Machine(i).state);
    Machine(i).state = nullptr;
    current_ = -1;  // nothing live to keep
  }
  LoadMachineState(pristine_);
  DeleteMachineState(pristine_);
  g_game = nullptr;
  SetCurrentNetSetupState(nullptr);
  SetNetSetupUi(nullptr);
  SetDialogRunner(nullptr);
  SetDialogHooks(nullptr);
  SetFrameHooks(nullptr);
  SetDisplayHooks(nullptr);
  SetNetPlayHooks(nullptr);
  SetFileTransferHooks(nullptr);
  SetBattleSeedSource(nullptr);
  RemoveNetPlayHooks();
  SetSessionQueryHooks(nullptr);
  SetProgramFolder(nullptr);
}

void NetPlayGame::Use(int i) {
  if (i == current_) return;
  if (current_ >= 0) SaveMachineState(Machine(current_).state);
  LoadMachineState(Machine(i).state);
  current_ = i;
  SetCurrentGameSession(&Machine(i).net->session);
  SetCurrentNetSetupState(&Machine(i).setup);
}

int NetPlayGame::Gather(const NetGameSetUp& s) {
  game_.reset(new NetTestGame(sockets_));
  InstallSessionQueries();
  InstallNetPlayHooks();
  SetNetEventHandler(OVCMSG_BUSY_STATE, BusyStateAndAClick);
  InstallNetSetup();
  FrameHooks frame = {};
  frame.declareGameOver = DeclareOver;
  SetFrameHooks(&frame);
  DisplayHooks display = {};
  display.broadcastPhaseChanged = PhaseChangedToSlots;
  display.notifyToolPanelPhase = ToolPanelPhaseChanged;
  display.broadcastToToolWindows = ToToolWindows;
  SetDisplayHooks(&display);
  NetPlayHooks hooks = {};
  hooks.showLeaveNotice = NoticeShown;
  hooks.playerLeft = PlayerLeft;
  hooks.abortSetUp = AbortNetworkSetup;
  SetNetPlayHooks(&hooks);
  FileTransferHooks transfer = {};
  transfer.renderMapPictures = NoPictures;
  SetFileTransferHooks(&transfer);
  SetNetSetupUi(&kFakeSetupUi);
  g_runner = DialogRunner{};
  g_runner.runFileDialog = PickMap;
  SetDialogRunner(&g_runner);
  DialogHooks dialogs = {};
  dialogs.showTempBattleDialog = Forecast;
  dialogs.chooseCarrier = Carrier;
  dialogs.showReplenshDialog = Replenishment;
  SetDialogHooks(&dialogs);
  g_seed = s.seed;
  SetBattleSeedSource(NextSeed);
  mapPath = DistFolder() + "/map/" + s.map;

  // Every machine starts from the process's state and gets tables of its own.
  for (int i = 0; i < s.machines; ++i) {
    machines_.push_back(std::make_unique<PlayMachine>());
    PlayMachine& m = *machines_.back();
    m.net = game_->Add(i ? "GUEST" : "HOST");
    m.net->dispatch = 1;
    m.state = NewMachineState();
    LoadMachineState(pristine_);
    SaveMachineState(m.state);
    m.person.Seed(s.seed * 7919u + (uint32_t)i);
    m.person.ForgetVictoryLabel((s.forgetVictoryLabel >> i) & 1);
  }
  for (int i = 0; i < s.machines; ++i) {
    Use(i);
    if (!AllocGameData() || !AllocRegionSurvey()) SETUP_FAILS();
    SetProgramFolder(DistFolder().c_str());
    if (!LoadParameterFiles()) SETUP_FAILS();
    if (i && s.otherProductTypes) {  // this machine's own "product.zrp" differs from the host's
      ProductionType& type = GetProductionTypeTable()[3];
      snprintf(type.name, sizeof type.name, "OWN%d", i);
      type.lists[1][0] = (u8)(40 + i);
    }
    // A machine that has played nothing yet, whatever this process ran before.
    SetGameRunState(0);
    ResetTurnDriver();
    ClearGameOverFlag();
    TakeGameOverRequest();
    ResetToLocalGame();  // the network menu command: a reset, then the network play mode
    SetLocalGameFlag(0);
  }
  SetProgramFolder(folder_.Root().c_str());  // the received map is written here

  // The waiting dialogs: the host's first, then each guest joins and waits.
  Use(0);
  if (game_->Host(Machine(0).net, "NetPlay") != 1) SETUP_FAILS();
  Machine(0).setup.frame = &Machine(0);
  OpenWaitingDialog(&Machine(0), 1);
  for (int i = 1; i < s.machines; ++i) {
    Use(i);
    int ok = 0;
    if (game_->Join(Machine(i).net, &ok) != 1 || !ok) SETUP_FAILS();
    Machine(i).setup.frame = &Machine(i);
    if (!Settle()) SETUP_FAILS();
    Use(i);
    OpenWaitingDialog(&Machine(i), 0);
  }
  if (!Settle()) SETUP_FAILS();
  Use(0);
  if (!Machine(0).setup.okEnabled || Machine(0).net->session.CountConnectedSlots() != s.machines) SETUP_FAILS();
  return 1;
}

int NetPlayGame::SetUp(const NetGameSetUp& s) {
  if (!Gather(s)) return 0;

  // The host's OK: its map choice and the sending; each guest's waiting dialog presses OK on the
  // second tick of its timer, and every conditions dialog opens.
  if (ChooseNetworkMap(&Machine(0)) != 1) SETUP_FAILS();
  if (!Settle()) SETUP_FAILS();
  for (int i = 0; i < s.machines; ++i) {
    Use(i);
    if (i && !(Machine(i).waitPressStarted && !WaitPressTick() && WaitPressTick())) SETUP_FAILS();
    if (!OpenNetConditions(&Machine(i))) SETUP_FAILS();
    ApplyPendingSettingsBlock();
  }

  // The host sets the options and chooses first; then each guest on its turn.
  uint32_t rng = s.seed;
  Use(0);
  ConditionDialogData* data = GetNetConditionsData();
  if (s.turnLimit) data->turnLimit = s.turnLimit;
  data->victoryLabels = (u8)s.victoryLabels;
  data->labelKind = (u8)s.victoryLabelKind;
  if (!ChooseNation(&Machine(0), &rng)) SETUP_FAILS();
  for (int round = 0; round < 100 && !Machine(0).setup.finalPress; ++round) {
    if (!Settle()) SETUP_FAILS();
    for (int i = 1; i < s.machines; ++i) {
      Use(i);
      ChooseNation(&Machine(i), &rng);
    }
    Use(0);
  }
  if (!Settle()) SETUP_FAILS();
  Use(0);
  // The final press: the rows nobody chose stay with the computer.
  if (!Machine(0).setup.finalPress || !PressNetConditionsStart(&Machine(0))) SETUP_FAILS();
  if (!Settle()) SETUP_FAILS();
  for (int i = 0; i < s.machines; ++i) {
    Use(i);
    if (Machine(i).conditionsEnded != 1 || Machine(i).begun != 1) SETUP_FAILS();
    if (ConditionDialogData* open = GetNetConditionsData()) CloseNetConditions(open);  // the dialog closes
    if (Machine(i).net->session.phase != kNetPhasePlay) SETUP_FAILS();
  }
  return Settle();
}

int NetPlayGame::Drain(int i) {
  Use(i);
  NetMachine* m = Machine(i).net;
  if (!Queued(m)) return 0;
  DrainReceiveQueue(&m->session);
  return 1;
}

int NetPlayGame::DrainAll() {
  const int live = current_;
  int moved = 0;
  for (int i = 0; i < Count(); ++i) moved |= Drain(i);
  if (live >= 0) Use(live);
  return moved;
}

void NetPlayGame::DrainOthers() {
  const int live = current_;
  for (int i = 0; i < Count(); ++i)
    if (i != live) Drain(i);
  if (live >= 0) Use(live);
}

int NetPlayGame::Round() {
  int playing = 0;
  for (int i = 0; i < Count(); ++i) {
    Drain(i);
    if (IsClosed(i)) continue;
    RunQueuedPhaseStep();
    if (HasNetworkIdleWork()) RunNetworkIdleStep();
    if (!IsClosed(i)) Machine(i).person.Act();
    if (TakeGameOverRequest()) {  // the main loop's game-over sequence: results, then the close
      Machine(i).gameOver = 1;
      CloseTheGame();
    }
    playing |= !IsClosed(i);
  }
  return playing;
}

int NetPlayGame::Settle() {
  // Loopback: delivery is immediate, so the network rests once no queue holds anything.
  // TCP/IP: the host asks every guest for a reply after all it sent; once every guest answered
  // and no machine saw a new event meanwhile, nothing is under way any more.
  for (int attempt = 0; attempt < 2000; ++attempt) {
    size_t events = 0;
    for (auto& m : machines_) events += m->net->events.size();
    int moved = 0;
    for (int i = 0; i < Count(); ++i) moved |= Drain(i);
    if (moved) continue;
    if (!sockets_) return 1;
    Use(0);
    GameSession& host = Machine(0).net->session;
    if (!host.dpSession) return 1;  // the host has left: nothing more to wait for
    const int token = ++barrier_;
    uint8_t ping[kNetSlotTripleSize] = {};
    PutNetMessageId(ping, OVCMSG_PING);
    PutLe32(ping, 8, (uint32_t)token);
    PutLe32(ping, 12, (uint32_t)token);
    // Only the guests the host had a slot for hear the ping: one whose player it makes meanwhile
    // (a join still under way) shows up as a new event, and the next attempt asks it too.
    int asked[kNetSlotCount] = {};
    for (int s = 1; s < kNetSlotCount; ++s) asked[s] = (host.slotState[s] & 0xF) == kNetSlotConnected;
    if (host.SendGameMessage(kDpIdAllPlayers, ping, sizeof ping) != kDpOk) return 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNetWaitLimitMs);
    for (;;) {
      for (int i = 0; i < Count(); ++i) Drain(i);
      int answered = 1;
      for (int slot = 1; slot < kNetSlotCount; ++slot)
        if (asked[slot] && (host.slotState[slot] & 0xF) == kNetSlotConnected && host.ping[slot] != token) answered = 0;
      if (answered) break;
      if (std::chrono::steady_clock::now() > limit) return 0;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    size_t after = 0;
    for (auto& m : machines_) after += m->net->events.size();
    if (after == events) return 1;
  }
  return 0;
}

int NetPlayGame::IsClosed(int i) {
  Use(i);
  return !GetGameInProgress();
}

PersonCounts NetPlayGame::Counts() {
  PersonCounts all;
  for (auto& m : machines_) all.Add(m->person.counts);
  return all;
}

std::string NetPlayGame::Describe() {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    const GameHeader* h = GetGameHeader();
    char line[300];
    snprintf(line, sizeof line,
             "\n  machine %d: turn %d nation %d phase %d, in progress %d, thinking %d, step pending %d, busy %08x/%08x, "
             "order state %d, funds %d %d %d %d",
             i, h->turn, h->nationInCharge, h->phase, GetGameInProgress(), GetThinkingFlag(), IsPhaseStepPending(),
             GetLocalBusyMask(), GetRemoteBusyMask(), GetPartyOrderState()->state, GetNation(1)->funds,
             GetNation(2)->funds, GetNation(3)->funds, GetNation(4)->funds);
    out += line;
  }
  return out;
}

int NetPlayGame::LastSentPosition() {
  for (int i = 1; i < Count(); ++i)
    if (const RecordedEvent* e = Machine(i).net->Last(OVCMSG_TURN_PHASE)) {
      const uint32_t packed = GetLe32(e->copy.data(), 0);
      if (((packed >> 16) & 0xFF) == kPhaseNothing && (packed >> 24) == 0) return -1;  // the turn limit's signal
      return (int)(packed >> 24) * 65536 + (int)(packed & 0xF) * 256 + (int)((packed >> 16) & 0xFF);
    }
  return -1;
}

int NetPlayGame::HostBehind() {
  Use(0);
  RunQueuedPhaseStep();  // a step asked for becomes the pending flag (a network host runs nothing here)
  return IsPhaseStepPending() && HostPosition() == LastSentPosition();
}

int NetPlayGame::HostPosition() {
  Use(0);
  const GameHeader* h = GetGameHeader();
  return h->turn * 65536 + h->nationInCharge * 256 + h->phase;
}

int NetPlayGame::SameTables(std::string* why) {
  std::vector<uint8_t> mapState, force;
  int first = -1;
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    std::vector<uint8_t> m(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
    std::vector<uint8_t> f(LockForceBlock(), LockForceBlock() + kForceBlockSize);
    m[offsetof(GameHeader, sightNation)] = 0;  // each machine views the game from its own nation
    // The renderer's marks (what this machine's viewer sees of each hex) and the movement-range
    // search's scratch (its grid and queue): the machine that acts searches where the others
    // only replay, and what a search leaves there is never read.
    memset(m.data() + kOffsetHexMarkTable, 0, kOffsetPlaceLabelTable - kOffsetHexMarkTable);
    // The position of play: the host's runs one step ahead of what it sent while phases step
    // by themselves; it is compared below with what the host sent.
    for (size_t b : {offsetof(GameHeader, turn), offsetof(GameHeader, nationInCharge), offsetof(GameHeader, phase)})
      m[b] = 0;
    // The settings at the end of the force block are each machine's own "ovwin.ini" (its folders,
    // window places and switches), not the game: the host's map folder, say, is filled in when
    // its picker opens.
    memset(f.data() + kOffsetSettings, 0, kForceBlockSize - kOffsetSettings);
    if (first < 0) {
      first = i;
      mapState.swap(m);
      force.swap(f);
      continue;
    }
    for (size_t b = 0; b < m.size(); ++b) {
      if (m[b] == mapState[b]) continue;
      char text[320];
      int n = snprintf(text, sizeof text, "map state byte %zu: machine %d has %d, machine %d %d", b, first, mapState[b], i,
                       m[b]);
      if (b >= kOffsetNationTable && b < kOffsetNationTable + sizeof(NationRecord) * kNationCount) {
        const size_t nation = (b - kOffsetNationTable) / sizeof(NationRecord);
        n += snprintf(text + n, sizeof text - (size_t)n, " (nation %zu field %zu)", nation + 1,
                      (b - kOffsetNationTable) % sizeof(NationRecord));
      }
      if (b >= kOffsetHexTable && b < kOffsetHexTable + sizeof(HexCell) * kHexCount) {  // name the hex
        const size_t cell = (b - kOffsetHexTable) / sizeof(HexCell);
        n += snprintf(text + n, sizeof text - (size_t)n, " (hex %zu,%zu field %zu)", cell % kMapSize, cell / kMapSize,
                      (b - kOffsetHexTable) % sizeof(HexCell));
      }
      if (b >= kOffsetSiteTable && b < kOffsetSiteTable + sizeof(SiteRecord) * kSiteCount)
        n += snprintf(text + n, sizeof text - (size_t)n, " (site %zu field %zu)", (b - kOffsetSiteTable) / sizeof(SiteRecord),
                      (b - kOffsetSiteTable) % sizeof(SiteRecord));
      if (b >= kOffsetLabelTable)
        n += snprintf(text + n, sizeof text - (size_t)n, " (label row %zu field %zu)",
                      (b - kOffsetLabelTable) / sizeof(LabelRecord), (b - kOffsetLabelTable) % sizeof(LabelRecord));
      *why = text;
      return 0;
    }
    for (size_t b = 0; b < f.size(); ++b) {
      if (f[b] == force[b]) continue;
      char text[360];
      int n = snprintf(text, sizeof text, "force byte %zu: machine %d has %d, machine %d %d", b, first, force[b], i, f[b]);
      if (b < sizeof(PartyRecord) * kPartyCount) {  // name the party, as each machine has it
        const size_t index = b / sizeof(PartyRecord);
        n += snprintf(text + n, sizeof text - (size_t)n, " (party %zu field %zu)", index, b % sizeof(PartyRecord));
        for (const std::vector<uint8_t>* image : {&force, &f}) {
          PartyRecord p;
          memcpy(&p, image->data() + index * sizeof(PartyRecord), sizeof p);
          n += snprintf(text + n, sizeof text - (size_t)n, "; weapon %d at %d,%d flags %04x strength %d fuel %d",
                        p.weapon, p.x, p.y, p.flags, p.strength, p.fuel);
        }
      }
      *why = text;
      return 0;
    }
  }
  // Every guest still playing stands where the host's last turn and phase message put it; the
  // host too, unless it has already gone on to its next phase step.
  Use(0);
  const int hostPending = IsPhaseStepPending();
  const GameHeader* hostHeader = GetGameHeader();
  const int hostAt = hostHeader->turn * 65536 + hostHeader->nationInCharge * 256 + hostHeader->phase;
  const int sent = LastSentPosition();
  for (int i = 0; i < Count(); ++i) {
    if (IsClosed(i) || (i == 0 && hostPending)) continue;
    Use(i);
    const GameHeader* h = GetGameHeader();
    const int at = h->turn * 65536 + h->nationInCharge * 256 + h->phase;
    if (sent >= 0 && at != sent) {
      char text[160];
      snprintf(text, sizeof text, "machine %d stands at %06x, the host sent %06x (the host is at %06x)", i, at, sent,
               hostAt);
      *why = text;
      return 0;
    }
  }
  return 1;
}
