// new_game_fixture.h -- a small two-nation map in the tables and files, and a scripted dialog
// runner, for the tests of the new-game flow, the pickers, the conditions and the save check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/dialog_runner.h"
#include "game/game_records.h"

// The tables of a fresh map: BLUE (a person) and RED (the computer) with a capital each, a
// neutral city and an air base of BLUE; GREEN and YELLOW take no part. Production type 0
// "標準" offers weapons and is every nation's type; production types are in use.
void FillSampleMapTables();
// The same, written as a map file at `path`; the tables are left as FillSampleMapTables made them.
void WriteSampleMapFile(const std::string& path);

// What the scripted runner answers and what it saw.
struct ScriptedRunner {
  std::vector<std::string> picks;  // successive file dialog answers; "" cancels
  std::vector<int> conditions;     // successive conditions dialog answers (-2: like OK, below)
  std::vector<int> confirms;       // successive confirmation answers
  int runPhaseSteps = 1;           // 1: the phase step runs (OnPhaseStepMessage); 0: recorded only
  uint32_t clock = 0;              // what the clock answers (InstallScriptedRunnerWithClock)

  // Seen:
  std::vector<FileDialogRequest> requests;
  std::vector<std::string> requestFolders;
  std::vector<std::string> requestFilters;
  std::vector<std::string> requestExtensions;
  std::vector<int> conditionModes;
  std::vector<int> confirmKinds;
  std::vector<std::string> log;  // "pick", "close", "conditions", "render <path>", "step", ...
  int waitCursor = 0;            // on minus off
};

// The answer "-2" of the conditions script opens the record as the dialog does, stores it as OK
// does and answers 1 (or -1 when the record could not be opened, 0 when a check failed).
enum { kConditionsLikeOk = -2 };

// Installs the runner over `script` (and clears what it saw); Uninstall restores the platform's.
void InstallScriptedRunner(ScriptedRunner* script);
// The same runner with a clock that answers `script->clock` for a new game's seed (each reading
// is logged as "clock").
void InstallScriptedRunnerWithClock(ScriptedRunner* script);
void UninstallScriptedRunner();
