// net_setup_fixture.h -- machines of a network game in one process, each with its own game
// tables, setup state and session, set up through the setup's own steps: the waiting dialog,
// the host's map choice and sending, the nations chosen in turn, and the start of play.
//
// One machine's tables are in the global tables at a time (Enter); events are handled by the
// machine they are for, with its tables, session and setup state in place. The dialogs are
// fakes that show nothing: what they would show is the machine's NetSetupState.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "network/net_setup.h"
#include "tests/core/net_test_support.h"
#include "tests/core/test_support.h"

struct MachineState;

struct SetupMachine {
  NetMachine* net = nullptr;
  NetSetupState setup = {};
  // Its tables (and production types) while another machine's are in place.
  std::vector<u8> mapState, force, playMode, productionTypes;
  // What the fake dialogs and windows saw.
  int refreshes = 0;
  int reloads = 0;
  std::vector<int> pressed;  // commands posted to the current dialog
  int waitPressStarted = 0;
  int ended = -1;            // the result a dialog ended with
  int begun = 0;             // WM_NETBEGINPLAY
  std::vector<u8> tablesAtStart;  // map-state and force blocks when play began
  std::vector<std::pair<int, std::string>> chatLines;  // (slot, item) of the chat window
  std::vector<std::pair<int, std::string>> targetLines;  // lines the chat target got
  int chatOpened = 0;
  int listWidth = 480;       // the chat list's width
  SetupMachine() { setup.pendingTurnSlot = -1; }
};

class SetupGame {
 public:
  // Loopback (or TCP/IP on 127.0.0.1 with `sockets`): the tables, the bundled production types,
  // the program folder in a temporary folder.
  explicit SetupGame(int sockets = 0);
  ~SetupGame();
  // A host and `guests` guests joined and drained, each in its waiting dialog.
  void Start(int guests);
  SetupMachine* Add();
  // Makes `m`'s tables, session and setup state the current ones.
  void Enter(SetupMachine* m);
  void Drain() { net.Drain(); }
  // The host chooses `maps` in turn (files of the bundled maps) in its picker and sends the one
  // taken; the guests receive it and their waiting dialogs press OK. The ChooseNetworkMap result.
  int ChooseAndSendMap(const std::vector<std::string>& maps);
  // Every machine opens its conditions dialog.
  void OpenConditions();
  // Machine `m` chooses `nation` (its controller list shows the player) and presses the start.
  int ChooseAndPress(SetupMachine* m, int nation);
  // The final press of the host; then every guest's start is drained.
  int FinalPress();
  SetupMachine* Host() { return machines[0].get(); }
  SetupMachine* Guest(int i) { return machines[(size_t)i].get(); }
  std::vector<std::unique_ptr<SetupMachine>> machines;
  NetTestGame net;
  TempFolder folder;
  std::vector<std::string> mapPicks;  // what the fake file dialog answers, in turn (none: cancel)
  int pickerRuns = 0;
  SetupMachine* current = nullptr;

 private:
  SetupMachine blank_;  // the tables a new machine starts with
  MachineState* pristine_ = nullptr;  // the process's module state, given back at the end
};

// The game's tables that a saved game and the play agree on: the map-state block without the
// renderer's and the range search's scratch, and the force block without the settings.
std::vector<u8> SnapshotGameTables();
