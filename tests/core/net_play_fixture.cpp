// net_play_fixture.cpp -- several machines of a network game in one process: their states,
// the set-up through the session, the rounds of play and the comparison of their tables.
#include "tests/core/net_play_fixture.h"

#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <thread>

#include "dialogs/file_pickers.h"
#include "display/game_state.h"
#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/occupation.h"
#include "game/parameter_files.h"
#include "game/turn_driver.h"
#include "graphics/fixed_random.h"
#include "graphics/program_folder.h"
#include "network/file_transfer.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "network/transport.h"
#include "support/machine_state.h"
#include "think/region_survey.h"

namespace {

NetPlayGame* g_game = nullptr;  // the game whose machines the hooks below report to
int g_current = -1;             // the machine whose state is live

PlayMachine* Current() { return g_game && g_current >= 0 ? &g_game->Machine(g_current) : nullptr; }

// The main frame's part of a game over in a network game: the host broadcasts it; the results
// and the close follow at the top of the loop (Round takes the request).
void DeclareOver() {
  if (IsLocalGame()) return;
  BroadcastGameOver();
  RequestGameOverSequence();
}

void NoticeShown(const char* text, int closing) {
  if (PlayMachine* m = Current()) {
    m->notices.push_back(text);
    m->closedByNotice |= closing;
  }
  if (closing) CloseSessionCallback();  // the notice's time is up at once
}

// WM_NETPLAYERLEFT: the main frame closes the game (CloseGame).
void CloseTheGame() {
  SetGameRunState(0);
  ResetGameFlags();
  ResetToLocalGame();
  ClearGameOverFlag();
  SetThinkingFlag(0);
}

void PlayerLeft() {
  if (PlayMachine* m = Current()) m->playerLeft = 1;
  CloseTheGame();
}

int NoPictures(WindowRef, const char*, int) { return 1; }

u32 g_seed = 1;
u32 NextSeed() { return g_seed = g_seed * 1103515245u + 12345u; }

size_t Queued(NetMachine* m) {
  if (!m->session.dpSession || !m->session.dpSession->GetDirectPlayObject()) return 0;
  NetTransportBase* base = dynamic_cast<NetTransportBase*>(m->session.dpSession->GetDirectPlayObject()->GetService());
  return base ? base->CountQueuedMessages() : 0;
}

// The start of play on one machine, as the main frame's StartNetworkGamePlay does it.
void BeginPlay() {
  PrepareNetworkGameTables();
  SetGameRunState(2);
  SetGamePlayFlag(1);
  InitGameProgress();
  if (BeginNetworkPhases()) RequestPhaseStep();
}

}  // namespace

NetPlayGame::NetPlayGame(int useSockets) : sockets_(useSockets) {
  g_game = this;
  pristine_ = NewMachineState();
}

NetPlayGame::~NetPlayGame() {
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    machines_[(size_t)i].net->session.CloseGameSession();
  }
  game_.reset();
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    FreeRegionSurvey();
    FreeGameData();
    DeleteMachineState(machines_[(size_t)i].state);
    machines_[(size_t)i].state = nullptr;
    current_ = -1;  // nothing live to keep
  }
  LoadMachineState(pristine_);
  DeleteMachineState(pristine_);
  g_current = -1;
  g_game = nullptr;
  SetFrameHooks(nullptr);
  SetNetPlayHooks(nullptr);
  SetFileTransferHooks(nullptr);
  SetBattleSeedSource(nullptr);
  RemoveNetPlayHooks();
  SetSessionQueryHooks(nullptr);
  SetProgramFolder(nullptr);
}

void NetPlayGame::Use(int i) {
  if (i == current_) return;
  if (current_ >= 0) SaveMachineState(machines_[(size_t)current_].state);
  LoadMachineState(machines_[(size_t)i].state);
  current_ = g_current = i;
}

int NetPlayGame::SetUp(const std::string& map, int count, int turnLimit) {
  game_.reset(new NetTestGame(sockets_));
  InstallSessionQueries();
  InstallNetPlayHooks();
  FrameHooks frame = {};
  frame.declareGameOver = DeclareOver;
  SetFrameHooks(&frame);
  NetPlayHooks hooks = {};
  hooks.showLeaveNotice = NoticeShown;
  hooks.playerLeft = PlayerLeft;
  SetNetPlayHooks(&hooks);
  FileTransferHooks transfer = {};
  transfer.renderMapPictures = NoPictures;
  SetFileTransferHooks(&transfer);
  g_seed = 1;
  SetBattleSeedSource(NextSeed);
  // Every machine starts from the process's state and gets tables of its own.
  for (int i = 0; i < count; ++i) {
    PlayMachine m;
    m.net = game_->Add(i ? "GUEST" : "HOST");
    m.net->dispatch = 1;
    m.state = NewMachineState();
    LoadMachineState(pristine_);
    SaveMachineState(m.state);
    machines_.push_back(m);
  }
  for (int i = 0; i < count; ++i) {
    Use(i);
    if (!AllocGameData() || !AllocRegionSurvey()) return 0;
    SetProgramFolder(DistFolder().c_str());
    if (!LoadParameterFiles()) return 0;
    // A machine that has played nothing yet, whatever this process ran before.
    SetGameRunState(0);
    ResetTurnDriver();
    ClearGameOverFlag();
    TakeGameOverRequest();
    ResetToLocalGame();  // the network menu command: a reset, then the network play mode
    SetLocalGame(0);
  }
  SetProgramFolder(folder_.Root().c_str());  // the received map is written here

  // Hosting and joining.
  Use(0);
  if (game_->Host(machines_[0].net, "NetPlay") != 1) return 0;
  for (int i = 1; i < count; ++i) {
    Use(i);
    int ok = 0;
    if (game_->Join(machines_[(size_t)i].net, &ok) != 1 || !ok) return 0;
    if (!Settle()) return 0;
  }
  Use(0);
  if (machines_[0].net->session.CountConnectedSlots() != count) return 0;

  // The map choice and its transfer.
  if (machines_[0].net->session.SendNextMapSelect() != kDpOk) return 0;
  SetLastFilePath((DistFolder() + "/map/" + map).c_str());
  ClearFileReceivedByAll();
  if (!SendMapToGuests(&machines_[0].net->session)) return 0;
  if (!Settle()) return 0;
  Use(0);
  if (!IsFileReceivedByAll()) return 0;
  if (machines_[0].net->session.SendNextGameSetting() != kDpOk) return 0;
  if (!Settle()) return 0;

  // The host's conditions (its first press stores them with its own choice), then the choice
  // of nations in turn: slot s takes nation s + 1.
  Use(0);
  NetSettingsBlock& block = machines_[0].net->session.settings;
  for (int n = 1; n <= kNationCount; ++n) {
    const NationRecord* nation = GetNation(n);
    const int takesPart = nation->controller != kControllerNone0 && nation->controller != kControllerNone1;
    // Slot s plays nation s + 1; a nation of the map without a machine is computer-run.
    block.game.controller[n - 1] =
        !takesPart ? kControllerNone1 : n <= count ? kControllerNetSlot0 + n - 1 : kControllerComputer;
    block.game.alliance[n - 1] = takesPart ? 1 << (n - 1) : 0;
    block.game.anthem[n - 1] = n - 1;
    block.game.thinkLevel[n - 1] = takesPart ? (n - 1) % 3 + 1 : 0;
  }
  block.game.turnLimit = turnLimit ? turnLimit : GetGameHeader()->turnLimit;
  block.game.unitLimit = kPartySlotsPerNation;
  block.game.victoryLabels = 0;
  block.game.fog = GetGameHeader()->searchFlag;
  block.players[0].slot = 0;
  block.players[0].nation = 1;
  if (machines_[0].net->session.SendSettingsBlock() != kDpOk) return 0;
  if (!Settle()) return 0;
  for (int i = 1; i < count; ++i) {
    Use(i);
    NetPlayerSettings choice = {};
    choice.nation = i + 1;
    if (machines_[(size_t)i].net->session.SubmitGuestSettings(choice) != kDpOk) return 0;
    if (!Settle()) return 0;
  }
  Use(0);
  if (block.turnSlot != 0xFFFF) return 0;
  if (machines_[0].net->session.SendGameStart(12345) != kDpOk) return 0;
  if (!Settle()) return 0;
  for (int i = 0; i < count; ++i) {
    Use(i);
    const NetGameSettings& g = machines_[(size_t)i].net->session.settings.game;
    GameHeader* header = GetGameHeader();
    header->turnLimit = (u8)g.turnLimit;
    header->unitLimit = (u8)g.unitLimit;
    header->victoryLabels = (u8)g.victoryLabels;
    header->victoryLabelKind = (u8)g.victoryLabelKind;
    header->searchFlag = (u8)g.fog;
    for (int n = 1; n <= kNationCount; ++n) {
      NationRecord* nation = GetNation(n);
      nation->controller = (u8)g.controller[n - 1];
      if (g.controller[n - 1] == kControllerNone1) continue;
      nation->allianceBits = (u8)g.alliance[n - 1];
      nation->anthem = (u8)g.anthem[n - 1];
      nation->thinkLevel = (u8)g.thinkLevel[n - 1];
    }
    if (machines_[(size_t)i].net->session.phase != kNetPhasePlay) return 0;
    CountSitesByOwner();
    ToggleAutoPlay();  // the computer acts for this machine's own nation
  }
  for (int i = 0; i < count; ++i) {
    Use(i);
    BeginPlay();
  }
  return Settle();
}

int NetPlayGame::Drain(int i) {
  Use(i);
  NetMachine* m = machines_[(size_t)i].net;
  if (!Queued(m)) return 0;
  DrainReceiveQueue(&m->session);
  return 1;
}

int NetPlayGame::Round() {
  int playing = 0;
  for (int i = 0; i < Count(); ++i) {
    Drain(i);
    if (IsClosed(i)) continue;
    RunQueuedPhaseStep();
    if (HasNetworkIdleWork()) RunNetworkIdleStep();
    if (TakeGameOverRequest()) {  // the main loop's game-over sequence: results, then the close
      machines_[(size_t)i].gameOver = 1;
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
    for (PlayMachine& m : machines_) events += m.net->events.size();
    int moved = 0;
    for (int i = 0; i < Count(); ++i) moved |= Drain(i);
    if (moved) continue;
    if (!sockets_) return 1;
    Use(0);
    GameSession& host = machines_[0].net->session;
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
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      for (int i = 0; i < Count(); ++i) Drain(i);
      int answered = 1;
      for (int s = 1; s < kNetSlotCount; ++s)
        if (asked[s] && (host.slotState[s] & 0xF) == kNetSlotConnected && host.ping[s] != token) answered = 0;
      if (answered) break;
      if (std::chrono::steady_clock::now() > limit) return 0;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    size_t after = 0;
    for (PlayMachine& m : machines_) after += m.net->events.size();
    if (after == events) return 1;
  }
  return 0;
}

int NetPlayGame::IsClosed(int i) {
  Use(i);
  return !GetGameInProgress();
}

std::string NetPlayGame::Describe() {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    Use(i);
    const GameHeader* h = GetGameHeader();
    char line[260];
    snprintf(line, sizeof line,
             "\n  machine %d: turn %d nation %d phase %d, in progress %d, thinking %d, step pending %d, busy %08x/%08x, "
             "funds %d %d %d %d",
             i, h->turn, h->nationInCharge, h->phase, GetGameInProgress(), GetThinkingFlag(), IsPhaseStepPending(),
             GetLocalBusyMask(), GetRemoteBusyMask(), GetNation(1)->funds, GetNation(2)->funds, GetNation(3)->funds,
             GetNation(4)->funds);
    out += line;
  }
  return out;
}

int NetPlayGame::LastSentPosition() {
  for (int i = 1; i < Count(); ++i)
    if (const RecordedEvent* e = machines_[(size_t)i].net->Last(OVCMSG_TURN_PHASE)) {
      const uint32_t packed = GetLe32(e->copy.data(), 0);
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
    if (IsClosed(i)) continue;
    Use(i);
    std::vector<uint8_t> m(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
    std::vector<uint8_t> f(LockForceBlock(), LockForceBlock() + kForceBlockSize);
    m[offsetof(GameHeader, sightNation)] = 0;  // each machine views the game from its own nation
    // The movement-range search's scratch (its grid and queue): the host's computer player
    // searches where the others only replay, and what a search leaves there is never read.
    memset(m.data() + kOffsetWorkGrid, 0, kOffsetPlaceLabelTable - kOffsetWorkGrid);
    // The position of play: the host's runs one step ahead of what it sent while phases step
    // by themselves; it is compared below with what the host sent.
    for (size_t b : {offsetof(GameHeader, turn), offsetof(GameHeader, nationInCharge), offsetof(GameHeader, phase)})
      m[b] = 0;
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
      *why = text;
      return 0;
    }
    for (size_t b = 0; b < f.size(); ++b) {
      if (f[b] == force[b]) continue;
      char text[320];
      int n = snprintf(text, sizeof text, "force byte %zu: machine %d has %d, machine %d %d", b, first, force[b], i, f[b]);
      if (b < sizeof(PartyRecord) * kPartyCount) {  // name the party, as each machine has it
        const size_t index = b / sizeof(PartyRecord);
        for (const std::vector<uint8_t>* image : {&force, &f}) {
          PartyRecord p;
          memcpy(&p, image->data() + index * sizeof(PartyRecord), sizeof p);
          n += snprintf(text + n, sizeof text - (size_t)n, "; party %zu weapon %d at %d,%d flags %04x strength %d fuel %d",
                        index, p.weapon, p.x, p.y, p.flags, p.strength, p.fuel);
        }
      }
      *why = text;
      return 0;
    }
  }
  // Every guest stands where the host's last turn and phase message put it; the host too, unless
  // it has already gone on to its next phase step.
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
