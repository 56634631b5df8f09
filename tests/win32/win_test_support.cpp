// Set-up shared by the Win32 tests: the bundled data of the dist folder (the screenshots and the
// pumping are in win_test_shots.cpp).
#include "tests/win32/win_test_support.h"

#include <vector>

#include "display/map_graphics.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"

// Brings the game's shared tables into a state from which a test can start. LoadBundledData comes
// first, as it allocates the tables that LoadBundledMap then fills and BeginPersonsActionPhase
// adjusts for play. Both loaders start from the working folder, so it must be the data folder at
// each call.
int LoadBundledData() {
  if (!AllocGameData()) return 0;
  if (!SetProgramFolder(CurrentFolder().c_str())) return 0;
  SetHeadlessMessageBoxAnswer(0);
  LoadParameterFiles();
  SetTerrainTable(GetConstantTerrainTable());
  LoadTerrainPalette(nullptr);
  LoadMapGraphics();
  return 1;
}

int LoadBundledMap(const char* name) {
  std::vector<u8> buffer(200000);
  const std::string path = CurrentFolder() + "\\map\\" + name;
  // Only a result of 1 goes on to the wiping; otherwise the party records are not wiped here.
  if (LoadMapFileIntoTables(path.c_str(), buffer.data()) != 1) return 0;
  for (int i = 0; i < kPartyCount; i++) WipePartyRecord(i);
  return 1;
}

void BeginPersonsActionPhase(int turn) {
  GameHeader* header = GetGameHeader();
  header->turn = (u8)turn;
  header->nationInCharge = 1;
  header->sightNation = 1;
  header->phase = kPhaseAction;
  header->started = 1;
  header->searchFlag = 0;
  // Nations are numbered from 1 here, so the loop starts there.
  for (int n = 1; n <= 2; n++) GetNation(n)->controller = n == 1 ? kControllerHuman : kControllerComputer;
  SetLocalGame(1);
  SetGameRunState(2);
}
