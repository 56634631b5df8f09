// new_game.cpp -- the new-game and open-game flow (see the design notes in new_game.h).
#include "dialogs/new_game.h"

#include <cstring>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "dialogs/game_conditions.h"
#include "dialogs/quit_save.h"
#include "display/game_state.h"
#include "display/menu_state.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/order_links.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"

namespace {

// The resets of a new game from a map, after the previous game was closed.
void ResetLoadedMapForPlay() {
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ResetAllParties();
  ApplySiteKindDefaults();
  ResetNationsForGame();
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; n++) nations[n].anthem = (u8)n;
}

}  // namespace

int OnNewOrOpenGame(WindowRef window, int command, const char* path) {
  if (command != kGameKindNewGame && command != kGameKindSavedGame) return 0;
  if (GetGameFileState() != kGameFileNone && !SaveCheck(window, kCmdCloseGame)) return 0;
  if (!SelectAndLoadGame(window, command, path)) return 0;
  if (command == kGameKindNewGame) {
    SetGameFileState(kGameFileNewGame);
    links::InitSitesForGame();
  } else {
    SetGameFileState(kGameFileSaved);
  }
  RunnerResetToLocalGame();
  SetLocalGame(1);
  RunnerSeedLocalRandom();  // every game started here draws its own battles
  // The pictures of the file that was loaded (the current game file), which is the one chosen.
  RunnerRenderMapPictures(window, GetGameFilePath(0));
  GameHeader* header = GetGameHeader();
  RunnerSetViewGeometry(header->mapSize, 32);
  ComposeGameTitle(GetGameFileState(), GetGameTitle(), 0);
  RunnerBuildPlaceNameIndex();
  SetGameRunState(2);
  SetGamePlayFlag(1);
  InitGameProgress();
  ApplySettingsOverrides();
  RunnerOpenGameWindows();
  u8 x = kNoIndex, y = kNoIndex;
  GetCapitalHex(header->nationInCharge, &x, &y);
  if (x != kNoIndex) ScrollToHexForced(x, y);
  if (GetGameFileState() == kGameFileSaved && header->phase != kPhaseTurnStart &&
      !IsNationLocalHuman(header->nationInCharge))
    ShowPlayerWindows(0);
  if (!RunnerSendPhaseStep(window)) OnPhaseStepMessage();  // no frame: the step runs here
  return 1;
}

int SelectAndLoadGame(WindowRef window, int kind, const char* path) {
  for (;;) {
    if (!PickAndLoadGameFile(window, kind, path)) return 0;
    RunnerCloseGame();  // the previous game ends only now that the new file is in the tables
    if (kind == kGameKindNewGame) ResetLoadedMapForPlay();
    if (ShowGameConditionsDialog(window, kind == kGameKindSavedGame ? 1 : 0) == 1) break;
    if (path) return 0;  // no picker to come back to
  }
  ApplyProductionTypeLists();
  SortNationWeaponLists();
  SetGameKind(kGameKindSavedGame);
  return 1;
}

int PickAndLoadGameFile(WindowRef window, int kind, const char* path) {
  // A campaign (2001) is never started: no command asks for it.
  if (kind != kGameKindNewGame && kind != kGameKindSavedGame) return 0;
  char chosen[kGameFilePathSize];
  if (path) {
    if (strlen(path) >= sizeof chosen) return 0;
    strcpy(chosen, path);
  } else {
    int picked = kind == kGameKindSavedGame ? ChooseSavedGameFile(window) : ChooseMapFile(window);
    if (!picked) return 0;
    strcpy(chosen, GetLastFilePath());
  }
  RunnerSetWaitCursor(1);
  // The loaders check the magic, so a saved game picked as a map (or a map as a saved game) is
  // refused; they show error 102 themselves and copy nothing on a failure.
  int loaded = kind == kGameKindSavedGame ? LoadGameFileIntoTables(chosen, nullptr)
                                          : LoadMapFileIntoTables(chosen, nullptr);
  if (loaded && kind == kGameKindNewGame) ResetMapForNewGame();
  RunnerSetWaitCursor(0);
  if (!loaded) return 0;
  SetGameFilePath(chosen);
  SetGameKind(kind);
  return 1;
}

void ResetMapForNewGame() {
  GetGameHeader()->unitLimit = kPartySlotsPerNation;
  HexCell* hexes = GetHexTable();
  for (int i = 0; i < kHexCount; i++) hexes[i].party = kNoIndex;
  CountSitesByOwner();  // counts only owners 1-5 and kinds 10-14 into the tables' rows
  PlaceLabel* labels = GetPlaceLabelTable();
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    labels[i].type = kNoIndex;
    labels[i].byte38 = kNoIndex;
  }
  PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < kPartyCount; i++) memset(parties[i].labelSlots, kNoIndex, sizeof parties[i].labelSlots);
}

int ApplyProductionTypeLists() {
  if (!IsLocalGame() || !GetGameHeader()->productionTypeChangeable) return 1;
  const ProductionType* types = GetProductionTypeTable();
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; n++) {
    NationRecord& nation = nations[n];
    if (nation.controller == kControllerNone0 || nation.controller == kControllerNone1) continue;
    if (nation.productionType >= kProductionTypeCount) continue;
    memcpy(nation.producible, types[nation.productionType].lists, sizeof nation.producible);
  }
  return 1;
}
