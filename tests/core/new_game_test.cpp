// The new-game and open-game flow with a scripted dialog runner: pick, load, reset, conditions
// and the first phase; the picker coming back, failed loads that keep the running game, files of
// the wrong kind, and the resets of a map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/file_pickers.h"
#include "dialogs/game_conditions.h"
#include "dialogs/new_game.h"
#include "dialogs/quit_save.h"
#include "display/game_state.h"
#include "display/menu_state.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/message_boxes.h"
#include "network/play_mode.h"
#include "support/disk_file.h"
#include "support/seeded_random.h"
#include "tests/core/new_game_fixture.h"
#include "tests/core/test_support.h"

namespace {

std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

std::string TableSnapshot() {
  return Bytes(LockMapStateBlock(), kMapStateBlockSize) + Bytes(GetPartyTable(), sizeof(PartyRecord) * kPartyCount) +
         Bytes(GetTurnStatsTable(), sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
}

int CountBoxes(const std::string& text) {
  int n = 0;
  for (const RecordedMessageBox& box : GetRecordedMessageBoxes())
    if (box.text == text) n++;
  return n;
}

int g_playerWindowsHidden = 0;
void HidePlayerWindows(int show) {
  if (!show) g_playerWindowsHidden++;
}

class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ClearRecordedMessageBoxes();
    SetHeadlessMessageBoxAnswer(0);
    ResetTurnDriver();
    SetGameFileState(kGameFileNone);
    SetGameRunState(0);
    ResetGameFlags();
    SetGameKind(0);
    SetGameFilePath("");
    SetLastFilePath(nullptr);
    SetLocalGame(1);
    g_playerWindowsHidden = 0;
    savedDisplay = *GetDisplayHooks();
    GetDisplayHooks()->showPlayerWindows = HidePlayerWindows;
    mapPath = folder.Path("island.ozm");
    WriteSampleMapFile(mapPath);
    InstallScriptedRunner(&script);
  }
  void TearDown() override {
    UninstallScriptedRunner();
    SetDisplayHooks(&savedDisplay);
    SetGameFileState(kGameFileNone);
    SetGameRunState(0);
    ResetGameFlags();
    ResetTurnDriver();
    SetGameKind(0);
    SetGameFilePath("");
    FreeGameData();
  }

  // A game in progress resumed from a saved game at `path` (turn 7, the action phase of
  // `inCharge`: BLUE is played by the person here, RED by the computer).
  void StartRunningGame(const std::string& path, int inCharge = 1) {
    FillSampleMapTables();
    GameHeader* h = GetGameHeader();
    h->turn = 7;
    h->started = 1;
    h->nationInCharge = (u8)inCharge;
    h->phase = kPhaseAction;
    h->unitLimit = 40;
    GetTurnStatsTable()[5].income = 1234;
    ResetAllParties();
    PartyRecord* p = GetParty(40);
    p->weapon = 9;
    p->strength = 7;
    p->x = 39;
    p->y = 40;
    GetHexCell(39, 40)->party = 40;
    ASSERT_EQ(WriteGameFile(path.c_str()), 1);
    SetGameFilePath(path.c_str());
    SetGameKind(kGameKindSavedGame);
    SetGameFileState(kGameFileSaved);
    SetGameRunState(2);
    SetGamePlayFlag(1);
  }

  TempFolder folder;
  std::string mapPath;
  ScriptedRunner script;
  DisplayHooks savedDisplay;
};

TEST_F(NewGameTest, NewGameFromAMapRunsItsFirstPhase) {
  script.picks = {mapPath};
  script.conditions = {kConditionsLikeOk};
  ASSERT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 1);

  EXPECT_EQ(GetGameFileState(), kGameFileNewGame);
  EXPECT_EQ(GetGameKind(), kGameKindSavedGame);
  EXPECT_STREQ(GetGameFilePath(0), mapPath.c_str());
  EXPECT_EQ(GetGameInProgress(), 2);
  EXPECT_EQ(IsGameOpen(), 1);
  EXPECT_EQ(script.conditionModes, std::vector<int>({0}));
  // The pictures come from the file that was loaded, and the first phase step ran: BLUE, a
  // person without parties yet, now waits in its production phase of turn 1.
  const std::vector<std::string> expected = {"pick",     "close",       "conditions",     "reset-local",
                                             "render " + mapPath, "geometry 48 32", "windows", "step"};
  EXPECT_EQ(script.log, expected);
  EXPECT_EQ(script.waitCursor, 0);
  const GameHeader* h = GetGameHeader();
  EXPECT_EQ(h->turn, 1);
  EXPECT_EQ(h->nationInCharge, 1);
  EXPECT_EQ(h->phase, kPhaseProduction);
  EXPECT_EQ(h->started, 1);
  EXPECT_EQ(h->unitLimit, 40) << "a new game's limit";
  EXPECT_EQ(std::string(GetGameTitle()), "試験島 - 新規ゲーム");
}

TEST_F(NewGameTest, MapResetsAndConditionsOfANewGame) {
  script.picks = {mapPath};
  script.conditions = {kConditionsLikeOk};
  script.runPhaseSteps = 0;
  ASSERT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 1);
  const GameHeader* h = GetGameHeader();
  for (int i = 0; i < kNationCount * kTurnStatsTurns; i++) ASSERT_EQ((int)GetTurnStatsTable()[i].income, 0);
  for (int i = 0; i < kPartyCount; i++) {
    ASSERT_EQ(GetParty(i)->weapon, kNoIndex);
    for (u8 slot : GetParty(i)->labelSlots) ASSERT_EQ(slot, kNoIndex);
  }
  for (int i = 0; i < kHexCount; i++) ASSERT_EQ(GetHexTable()[i].party, kNoIndex);
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    ASSERT_EQ((int)GetPlaceLabelTable()[i].type, kNoIndex);
    ASSERT_EQ(GetPlaceLabelTable()[i].byte38, kNoIndex);
  }
  for (int n = 1; n <= kNationCount; n++) EXPECT_EQ(GetNation(n)->anthem, n - 1);
  // Four owned sites on the map, counted once although the sites were prepared twice.
  EXPECT_EQ(h->siteTotals[0], 2);
  EXPECT_EQ(h->siteTotals[1], 1);
  EXPECT_EQ(h->siteTotals[2], 1);
  EXPECT_EQ((int)GetNation(1)->capital, MakePositionWord(5, 5));
  EXPECT_EQ((int)GetNation(2)->capital, MakePositionWord(40, 40));
  // The conditions stored what the dialog showed: BLUE a person, RED the computer, Normal.
  EXPECT_EQ(GetNation(1)->controller, kControllerHuman);
  EXPECT_EQ(GetNation(2)->controller, kControllerComputer);
  EXPECT_EQ(GetNation(1)->thinkLevel, 2);
  EXPECT_STREQ(GetNation(1)->productionTypeName, "標準");
  // Production types in use: the lists come from type 0, sorted.
  EXPECT_EQ(GetNation(2)->producible[1][0], 7);
  EXPECT_EQ(GetNation(2)->producible[1][1], 9);
  EXPECT_EQ(GetNation(2)->producible[1][2], kNoIndex);
}

TEST_F(NewGameTest, CancelledConditionsBringThePickerBack) {
  script.picks = {mapPath, mapPath};
  script.conditions = {0, kConditionsLikeOk};
  script.runPhaseSteps = 0;
  ASSERT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 1);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "pick"), 2);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "conditions"), 2);
  EXPECT_EQ(GetGameFileState(), kGameFileNewGame);
}

TEST_F(NewGameTest, CancellingThePickerAfterTheConditionsLeavesNoGameOpen) {
  const std::string saved = folder.Path("running.ozg");
  StartRunningGame(saved);
  script.picks = {mapPath, ""};
  script.conditions = {0};
  script.confirms = {kQuitAnswerDiscard};
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 0);
  EXPECT_EQ(script.confirmKinds, std::vector<int>({kConfirmSaveDialog})) << "the running game was asked about";
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "close"), 1);
  EXPECT_EQ(GetGameFileState(), kGameFileNone);
  EXPECT_EQ(GetGameInProgress(), 0);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "step"), 0);
}

TEST_F(NewGameTest, CancellingThePickerFirstKeepsTheRunningGame) {
  const std::string saved = folder.Path("running.ozg");
  StartRunningGame(saved);
  const std::string before = TableSnapshot();
  script.picks = {""};
  script.confirms = {kQuitAnswerDiscard};
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 0);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "close"), 0);
  EXPECT_EQ(GetGameFileState(), kGameFileSaved);
  EXPECT_EQ(GetGameInProgress(), 2);
  EXPECT_EQ(TableSnapshot(), before);
}

TEST_F(NewGameTest, RefusedSaveCheckStartsNothing) {
  StartRunningGame(folder.Path("running.ozg"));
  script.confirms = {kQuitAnswerCancel};
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 0);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "pick"), 0);
  EXPECT_EQ(GetGameFileState(), kGameFileSaved);
}

TEST_F(NewGameTest, FailedLoadKeepsTheRunningGameAndItsPath) {
  const std::string saved = folder.Path("running.ozg");
  StartRunningGame(saved);
  const std::string broken = folder.Path("broken.ozm");
  folder.Write("broken.ozm", std::string(100, 'x'));
  const std::string before = TableSnapshot();
  script.picks = {broken};
  script.confirms = {kQuitAnswerDiscard};
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 0);
  EXPECT_EQ(TableSnapshot(), before);
  EXPECT_STREQ(GetGameFilePath(0), saved.c_str());
  EXPECT_EQ(GetGameKind(), kGameKindSavedGame);
  EXPECT_EQ(GetGameFileState(), kGameFileSaved);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "close"), 0);
  EXPECT_EQ(CountBoxes("ファイルを読み込めません。"), 1) << "the loader's box, shown once";
  EXPECT_EQ(script.waitCursor, 0);

  // A later Save writes the running game to its own file, never over the file that failed.
  ASSERT_EQ(SaveCheck(nullptr, kCmdSaveGame), 1);
  EXPECT_EQ(folder.Read("broken.ozm"), std::string(100, 'x'));
  EXPECT_EQ(GetDiskFileSize(saved.c_str()), kGameImageSize);
}

// A file of the other kind is refused by the loader's checks, whatever the picker took.
TEST_F(NewGameTest, FilesOfTheOtherKindAreRefused) {
  const std::string saved = folder.Path("game.ozg");
  StartRunningGame(saved);
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  // A saved game's header on a file of a map's length: only the magic tells them apart.
  std::string disguised(kMapImageSize, '\0');
  memcpy(&disguised[0], "ZRGAME2", 8);
  folder.Write("disguised.ozm", disguised);
  std::string mapAsGame = folder.Read("island.ozm");
  mapAsGame.resize(kGameImageSize, '\0');
  folder.Write("mapgame.ozg", mapAsGame);
  struct Case {
    int kind;
    std::string file;
    int reason;
  } cases[] = {
      {kGameKindNewGame, saved, kFileLoadWrongSize},
      {kGameKindNewGame, folder.Path("disguised.ozm"), kFileLoadWrongMagic},
      {kGameKindSavedGame, mapPath, kFileLoadWrongSize},
      {kGameKindSavedGame, folder.Path("mapgame.ozg"), kFileLoadWrongMagic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearRecordedMessageBoxes();
    const std::string before = TableSnapshot();
    script.picks = {c.file};
    EXPECT_EQ(PickAndLoadGameFile(nullptr, c.kind, nullptr), 0);
    EXPECT_EQ(GetFileLoadError(), c.reason);
    EXPECT_EQ(TableSnapshot(), before);
    EXPECT_STREQ(GetGameFilePath(0), saved.c_str());
    EXPECT_EQ(CountBoxes("ファイルを読み込めません。"), 1);
  }
}

TEST_F(NewGameTest, ResumedSavedGameKeepsItsPlayAndRefreshesItsLists) {
  const std::string saved = folder.Path("resume.ozg");
  StartRunningGame(saved, 2);
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  ResetGameFlags();
  FillSampleMapTables();  // other tables in memory; the file holds the running game
  script.picks = {saved};
  script.conditions = {kConditionsLikeOk};
  script.runPhaseSteps = 0;
  ASSERT_EQ(OnNewOrOpenGame(nullptr, kCmdOpenGame, nullptr), 1);
  EXPECT_EQ(script.conditionModes, std::vector<int>({1}));
  EXPECT_EQ(GetGameFileState(), kGameFileSaved);
  EXPECT_EQ(GetGameHeader()->turn, 7);
  EXPECT_EQ((int)GetTurnStatsTable()[5].income, 1234);
  EXPECT_EQ(GetParty(40)->strength, 7);
  EXPECT_EQ(GetNation(1)->anthem, 3) << "a saved game keeps its anthems";
  EXPECT_EQ(GetNation(2)->producible[1][0], 7) << "lists refreshed from the production types";
  // RED, the computer, is in the middle of its action phase: the player's windows are hidden
  // before the first step.
  EXPECT_EQ(g_playerWindowsHidden, 1);
  EXPECT_EQ(script.log.back(), "step");
  EXPECT_EQ(std::string(GetGameTitle()), "試験島 - resume.ozg");
}

// Every game started here seeds the local random state once from the program's clock, so two
// games draw different battles; without a clock (tests, benchmarks) the state stays as it was.
TEST_F(NewGameTest, EachLocalGameSeedsItsRandomStateFromTheClockOnce) {
  const struct {
    int command;
    uint32_t clock;
  } cases[] = {{kCmdNewGame, 0x12345678u}, {kCmdNewGame, 0x9ABCDEF0u}, {kCmdOpenGame, 777u}};
  const std::string saved = folder.Path("seeded.ozg");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    if (c.command == kCmdOpenGame) StartRunningGame(saved, 2);
    SetGameFileState(kGameFileNone);
    SetGameRunState(0);
    ResetGameFlags();
    InstallScriptedRunnerWithClock(&script);
    script.log.clear();
    script.clock = c.clock;
    script.picks = {c.command == kCmdOpenGame ? saved : mapPath};
    script.conditions = {kConditionsLikeOk};
    script.runPhaseSteps = 0;
    SetLocalRandomSeed(1);
    ASSERT_EQ(OnNewOrOpenGame(nullptr, c.command, nullptr), 1);
    EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "clock"), 1);
    EXPECT_EQ(GetLocalRandomSeed(), c.clock);
  }
  // No clock: the state is left alone.
  InstallScriptedRunner(&script);
  SetGameFileState(kGameFileNone);
  SetGameRunState(0);
  ResetGameFlags();
  script.picks = {mapPath};
  script.conditions = {kConditionsLikeOk};
  SetLocalRandomSeed(4321);
  ASSERT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 1);
  EXPECT_EQ(GetLocalRandomSeed(), 4321u);
}

TEST_F(NewGameTest, AMissingProductionTypeStartsTheGameWithNothingToProduce) {
  // No production type offers a weapon any more: the map's nations have none to choose. The
  // conditions dialog says so and closes, and the game starts as after OK on the map's own
  // conditions.
  script.picks = {mapPath, ""};
  script.conditions = {kConditionsLikeOk};
  // Emptied after the map was written; the map file keeps type 0 as the nations' type.
  ProductionType* types = GetProductionTypeTable();
  for (int t = 0; t < kProductionTypeCount; t++) memset(types[t].lists, kNoIndex, sizeof types[t].lists);
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, nullptr), 1);
  EXPECT_EQ(CountBoxes("生産タイプが見つかりません。"), 1);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "pick"), 1) << "the picker did not come back";
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "step"), 1) << "the first phase ran";
  EXPECT_EQ(GetGameFileState(), kGameFileNewGame);
  EXPECT_EQ(GetGameInProgress(), 2);
  EXPECT_EQ(GetGameKind(), kGameKindSavedGame);
  for (int n = 1; n <= 2; n++) {
    const NationRecord* nation = GetNation(n);
    EXPECT_EQ(nation->productionType, 0) << "nothing stored: the map's type stays";
    for (const auto& list : nation->producible)
      for (u8 weapon : list) EXPECT_EQ(weapon, kNoIndex) << "nation " << n << " has nothing to produce";
  }
}

TEST_F(NewGameTest, AGivenPathReplacesThePickerAndCancelEndsTheCommand) {
  script.conditions = {0};
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, mapPath.c_str()), 0);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "pick"), 0);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "conditions"), 1);
  script.log.clear();
  script.conditions = {1};
  script.runPhaseSteps = 0;
  SetLastFilePath("C:\\elsewhere\\other.ozm");  // another file a picker chose earlier
  EXPECT_EQ(OnNewOrOpenGame(nullptr, kCmdNewGame, mapPath.c_str()), 1);
  EXPECT_STREQ(GetGameFilePath(0), mapPath.c_str());
  EXPECT_NE(std::find(script.log.begin(), script.log.end(), "render " + mapPath), script.log.end())
      << "the pictures are those of the file that was loaded";
  EXPECT_EQ(OnNewOrOpenGame(nullptr, 2001, mapPath.c_str()), 0) << "no campaign is started";
}

TEST_F(NewGameTest, ResetMapForNewGameNeverIndexesWithBadOwnersOrKinds) {
  FillSampleMapTables();
  // Rows no loader would take, put into the tables directly.
  SiteRecord* bogus = GetSite(10);
  bogus->kind = 7;
  bogus->owner = 9;
  bogus->x = bogus->y = 1;
  SiteRecord* farOwner = GetSite(11);
  farOwner->kind = kSiteCity;
  farOwner->owner = 200;
  farOwner->x = farOwner->y = 2;
  const std::string partiesBefore = Bytes(GetPartyTable(), 16 * 39);
  ResetMapForNewGame();
  EXPECT_EQ(GetNation(1)->siteCounts[0], 1);
  EXPECT_EQ(GetNation(1)->siteCounts[2], 1);
  EXPECT_EQ(GetNation(2)->siteCounts[0], 1);
  for (int n = 3; n <= 4; n++)
    for (u8 count : GetNation(n)->siteCounts) EXPECT_EQ(count, 0);
  EXPECT_EQ(GetGameHeader()->unitLimit, 40);
  u8 table[kSetupSiteTableSize + 8];
  memset(table, 0xEE, sizeof table);
  CountSetupSitesByOwner(table);
  EXPECT_EQ(table[0], 1);                      // BLUE's capital
  EXPECT_EQ(table[8], 1);                      // RED's capital
  EXPECT_EQ(table[4 * 8 + 1], 1);              // the neutral city
  EXPECT_EQ(table[kSetupSiteTableSize], 0xEE) << "nothing written past the table";
  int total = 0;
  for (int i = 0; i < kSetupSiteTableSize; i++) total += table[i];
  EXPECT_EQ(total, 4) << "the two bogus rows are not counted";
}

TEST_F(NewGameTest, ProductionListsOnlyWhenInUseAndLocal) {
  FillSampleMapTables();
  NationRecord* blue = GetNation(1);
  ApplyProductionTypeLists();
  EXPECT_EQ(blue->producible[0][0], 3);
  EXPECT_EQ(GetNation(3)->producible[0][0], kNoIndex) << "a nation that takes no part keeps its lists";
  memset(blue->producible, kNoIndex, sizeof blue->producible);
  GetGameHeader()->productionTypeChangeable = 0;
  EXPECT_EQ(ApplyProductionTypeLists(), 1);
  EXPECT_EQ(blue->producible[0][0], kNoIndex);
  GetGameHeader()->productionTypeChangeable = 1;
  SetLocalGame(0);
  EXPECT_EQ(ApplyProductionTypeLists(), 1);
  EXPECT_EQ(blue->producible[0][0], kNoIndex);
  SetLocalGame(1);
}

}  // namespace
