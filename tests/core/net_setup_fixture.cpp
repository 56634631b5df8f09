// net_setup_fixture.cpp -- machines with their own tables, the fake setup dialogs, and the
// steps of a whole setup.
#include "tests/core/net_setup_fixture.h"

#include <cstring>

#include "dialogs/dialog_runner.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/map_data.h"
#include "game/parameter_files.h"
#include "graphics/program_folder.h"
#include "network/chat.h"
#include "network/file_transfer.h"
#include "network/net_conditions.h"
#include "network/receive_dispatch.h"
#include "support/machine_state.h"

namespace {

// Runs several machines through a network set-up inside one process by swapping each machine's
// tables in and out of the single global copy the game code uses. SetupGame::Enter makes the swap
// and also points the current session and set-up state at the machine entered. Events reach
// SendToMachine, which enters the receiver for the length of the event, while the fake dialogs use
// the machine's own pointer as window handle and note what they were told. A set-up goes through
// Start, ChooseAndSendMap, OpenConditions, then the presses; results are read from the machines'
// counters and lists.
SetupGame* g_game = nullptr;

// Two handles lead to one machine: the dialogs pass the SetupMachine itself, the session passes
// its NetMachine as event window. Null when neither matches or no game exists, so callers must
// check.
SetupMachine* MachineOf(WindowRef window) {
  if (!g_game) return nullptr;
  for (auto& m : g_game->machines)
    if (m.get() == window || m->net == window) return m.get();
  return nullptr;
}

// Saves the live tables into the machine's buffers. The four blocks here must stay the same as
// those in LoadTables, or one machine's data would show through on the next.
void SaveTables(SetupMachine* m) {
  m->mapState.assign(LockMapStateBlock(), LockMapStateBlock() + kMapStateBlockSize);
  m->force.assign(LockForceBlock(), LockForceBlock() + kForceBlockSize);
  m->playMode.assign(GetPlayModeRecord(), GetPlayModeRecord() + kPlayModeRecordSize);
  const u8* types = reinterpret_cast<const u8*>(GetProductionTypeTable());
  m->productionTypes.assign(types, types + kProductionTypeTableSize);
}

// Copies fixed sizes, so the buffers must already be full length; Add ensures this by filling them
// from blank_.
void LoadTables(const SetupMachine* m) {
  memcpy(LockMapStateBlock(), m->mapState.data(), kMapStateBlockSize);
  memcpy(LockForceBlock(), m->force.data(), kForceBlockSize);
  memcpy(GetPlayModeRecord(), m->playMode.data(), kPlayModeRecordSize);
  memcpy(GetProductionTypeTable(), m->productionTypes.data(), kProductionTypeTableSize);
}

// Events go to the machine they are for, with its context in place.
intptr_t SendToMachine(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  SetupMachine* m = MachineOf(window);
  if (!m) return RecordNetEvent(window, message, wParam, lParam);
  // An event may arrive while another machine is in the middle of a step, so that machine is put
  // back afterwards. With none current, entering null still saves the receiver's tables.
  SetupMachine* before = g_game->current;
  g_game->Enter(m);
  RecordNetEvent(m->net, message, wParam, lParam);
  g_game->Enter(before);
  return 0;
}

// ---- the fake dialogs: the dialog handle is the machine ----
SetupMachine* Current() { return g_game ? g_game->current : nullptr; }

void Refresh(WindowRef d) {
  if (SetupMachine* m = MachineOf(d)) m->refreshes++;
}
void ReloadConditions(WindowRef d) {
  // Unlike the other fakes this one also does the real work: the rows are read again, besides
  // being counted.
  if (SetupMachine* m = MachineOf(d)) {
    m->reloads++;
    ReloadNetConditionRows(d);
  }
}
void Press(WindowRef d, int id) {
  if (SetupMachine* m = MachineOf(d)) m->pressed.push_back(id);
}
void StartWaitPressTimer(WindowRef d) {
  if (SetupMachine* m = MachineOf(d)) m->waitPressStarted++;
}
void EndDialog(WindowRef d, int result) {
  if (SetupMachine* m = MachineOf(d)) m->ended = result;
}
void BeginPlay(WindowRef) {
  // The window is ignored and the current machine counts. The snapshot is taken at this moment,
  // before later play can change the tables.
  SetupMachine* m = Current();
  if (!m) return;
  m->begun++;
  m->tablesAtStart = SnapshotGameTables();
}
// The sending dialog: sends, then waits for the guests as its timer would.
int RunMapSending(WindowRef) {
  SetupMachine* host = Current();
  OpenMapSendingDialog(host);
  if (StartMapSending(host) != 0) return 0;
  // The limit of 400 ticks makes a transfer that never finishes return 0 instead of hanging the
  // test. Messages are drained before each tick, so the tick sees the guests' latest answers.
  for (int tick = 0; tick < 400; ++tick) {
    g_game->Drain();
    const int answer = MapSendingTick();
    if (answer == kMapSendPressOk) return 1;
    if (answer == kMapSendPressCancel) {
      CancelMapSending();
      return 0;
    }
  }
  return 0;
}

// The entries are positional and must follow the field order of NetSetupUi.
const NetSetupUi kFakeSetupUi = {
    nullptr, nullptr, nullptr, nullptr, RunMapSending, nullptr, nullptr, nullptr,
    BeginPlay, Refresh, ReloadConditions, Press, StartWaitPressTimer, EndDialog};

// The map picker: its panel starts without a preview and announces the choice, then the
// scripted answer.
int PickMap(WindowRef, const FileDialogRequest*, char* path, int size) {
  MapData::InitMapPreview();
  AnnounceMapSelection(Current());
  g_game->pickerRuns++;
  // Each run uses up one scripted pick: with two maps, the third run finds the list empty and
  // returns 0. The selection has been announced by then even so.
  if (g_game->mapPicks.empty()) return 0;
  snprintf(path, (size_t)size, "%s", g_game->mapPicks.front().c_str());
  g_game->mapPicks.erase(g_game->mapPicks.begin());
  return 1;
}
DialogRunner g_runner = {};

// The chat windows.
WindowRef ChatWindow() {
  SetupMachine* m = Current();
  return m && m->chatOpened ? m : nullptr;
}
WindowRef OpenChat() {
  SetupMachine* m = Current();
  if (m) m->chatOpened++;
  return m;
}
int ListWidth(WindowRef w) {
  SetupMachine* m = MachineOf(w);
  return m ? m->listWidth : 0;
}
void AddLine(WindowRef w, int slot, const char* text) {
  SetupMachine* m = MachineOf(w);
  if (!m) return;
  // A line counts as a target line when the window is this machine's chat target and the
  // conditions dialog is the current kind; otherwise it is an ordinary chat line.
  if (m->setup.chatTarget == w && m->setup.currentKind == kSetupDialogConditions)
    m->targetLines.push_back({slot, text});
  else
    m->chatLines.push_back({slot, text});
}
const ChatUi kFakeChatUi = {ChatWindow, OpenChat, ListWidth, AddLine};

int RenderNothing(WindowRef, const char*, int) { return 1; }

// The rules ask the current machine's session.
int QueryOwnSlot() { return GetOwnNetSlot(); }
int QuerySlotCountry(int slot) { return GetSlotCountryIndex(slot); }
int QueryIsHost() { return IsSessionHost(); }
const SessionQueryHooks kQueries = {QueryOwnSlot, QuerySlotCountry, QueryIsHost};

}  // namespace

// Leaves out the map block from the hex marks up to the place labels, and the force block from the
// settings on, so machines differing just there still give equal snapshots.
std::vector<u8> SnapshotGameTables() {
  std::vector<u8> out;
  const u8* map = LockMapStateBlock();
  out.insert(out.end(), map, map + kOffsetHexMarkTable);
  out.insert(out.end(), map + kOffsetPlaceLabelTable, map + kMapStateBlockSize);
  const u8* force = LockForceBlock();
  out.insert(out.end(), force, force + kOffsetSettings);
  return out;
}

SetupGame::SetupGame(int sockets) : net(sockets) {
  g_game = this;
  RestoreOwnProductionTypes();  // nothing kept from a set-up before (the types are loaded next)
  // The machines share the module state (the host's production types a guest holds, the
  // driver, the game-over flags); what they leave in it is undone when the game ends.
  pristine_ = NewMachineState();
  // The production types are read from the distribution folder; after that the program folder is
  // the fixture's own temporary one.
  SetProgramFolder(DistFolder().c_str());
  LoadProductionTypes();
  SetProgramFolder(folder.Root().c_str());
  SetNetEventSender(SendToMachine);
  SetNetSetupUi(&kFakeSetupUi);
  SetChatUi(&kFakeChatUi);
  g_runner.runFileDialog = PickMap;
  SetDialogRunner(&g_runner);
  FileTransferHooks hooks = {};
  hooks.renderMapPictures = RenderNothing;
  SetFileTransferHooks(&hooks);
  InstallNetSetup();
  SetSessionQueryHooks(&kQueries);
  // Taken after the types are loaded, so every machine added later starts with them.
  SaveTables(&blank_);
}

SetupGame::~SetupGame() {
  for (auto& m : machines) {  // the conditions dialogs close
    Enter(m.get());
    if (m->setup.conditions) CloseNetConditions(m->setup.conditions);
  }
  Enter(nullptr);
  for (auto& m : machines) m->net->session.CloseGameSession();
  SetFileTransferHooks(nullptr);
  SetSessionQueryHooks(nullptr);
  SetDialogRunner(nullptr);
  SetChatUi(nullptr);
  SetNetSetupUi(nullptr);
  SetCurrentNetSetupState(nullptr);
  SetProgramFolder(nullptr);
  LoadMachineState(pristine_);
  DeleteMachineState(pristine_);
  // Cleared last, because the dialogs and sessions closed above may still send events that look up
  // their machine here.
  g_game = nullptr;
}

SetupMachine* SetupGame::Add() {
  machines.push_back(std::make_unique<SetupMachine>());
  SetupMachine* m = machines.back().get();
  m->mapState = blank_.mapState;
  m->force = blank_.force;
  m->playMode = blank_.playMode;
  m->productionTypes = blank_.productionTypes;
  m->net = net.Add("M");
  m->net->dispatch = 1;
  m->net->session.SetNetEventWindow(m->net, 2026);
  return m;
}

// While a machine is current its newest data is in the global tables and its buffers are stale
// until the next switch. Null saves the current machine and clears the session and set-up state,
// but leaves the table contents as they were.
void SetupGame::Enter(SetupMachine* m) {
  if (m == current) return;
  if (current) SaveTables(current);
  current = m;
  if (!m) {
    SetCurrentGameSession(nullptr);
    SetCurrentNetSetupState(nullptr);
    return;
  }
  LoadTables(m);
  SetCurrentGameSession(&m->net->session);
  SetCurrentNetSetupState(&m->setup);
}

void SetupGame::Start(int guests) {
  SetupMachine* host = Add();
  Enter(host);
  SetLocalGameFlag(0);
  net.Host(host->net, "Battlefield");
  host->net->session.SetNetEventWindow(host->net, 2026);
  OpenWaitingDialog(host, 1);
  for (int g = 0; g < guests; ++g) {
    SetupMachine* guest = Add();
    Enter(guest);
    SetLocalGameFlag(0);
    int ok = 0;
    net.Join(guest->net, &ok);
    guest->net->session.SetNetEventWindow(guest->net, 2026);
    Drain();
    // Entered again so that the dialog opens on the guest whichever machine the drain left
    // current.
    Enter(guest);
    OpenWaitingDialog(guest, 0);
  }
  Drain();
}

int SetupGame::ChooseAndSendMap(const std::vector<std::string>& maps) {
  mapPicks.clear();
  for (const std::string& map : maps) mapPicks.push_back(DistFolder() + "/map/" + map);
  Enter(Host());
  const int result = ChooseNetworkMap(Host());
  Drain();
  // Starts at 1 because Start adds the host first. The guests' OK is just noted in pressed.
  for (size_t i = 1; i < machines.size(); ++i) {
    SetupMachine* guest = machines[i].get();
    Enter(guest);
    // Event 5 started the timer; its second tick presses OK.
    if (guest->waitPressStarted && !WaitPressTick() && WaitPressTick()) guest->pressed.push_back(kSetupOk);
  }
  return result;
}

void SetupGame::OpenConditions() {
  for (auto& m : machines) {
    Enter(m.get());
    OpenNetConditions(m.get());
    ApplyPendingSettingsBlock();
  }
}

int SetupGame::ChooseAndPress(SetupMachine* m, int nation) {
  Enter(m);
  // Nations count from 1 and controller rows from 0: nation 3 changes row 2.
  ChangeNetConditionController(nation - 1, kConditionHuman);
  const int result = PressNetConditionsStart(m);
  Drain();
  return result;
}

int SetupGame::FinalPress() {
  Enter(Host());
  // The result is the press's own, taken before the drain; what the guests made of it shows in
  // their counters afterwards.
  const int result = PressNetConditionsStart(Host());
  Drain();
  return result;
}
