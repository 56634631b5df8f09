// headless_game.cpp -- a whole computer game without windows, its invariants checked at every step.
#include "tests/core/headless_game.h"

#include <cstring>

#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/notice_hooks.h"
#include "game/parameter_files.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/test_support.h"
#include "think/region_survey.h"
#include "think/think_program.h"

namespace {

// Snapshot taken once per start by StartHeadlessGame and compared at the end of PlayHeadlessGame.
// There is one copy, so a second start overwrites it and games must be played one after another.
u8 g_initialOwner[kSiteCount] = {};

// Counts over all nations and skips empty slots (weapon kNoIndex), whose flags may be stale.
// PlayHeadlessGame compares the count before and after a think step to see whether a party acted.
int CountActed() {
  int acted = 0;
  for (int i = 0; i < kPartyCount; ++i)
    if (GetParty(i)->weapon != kNoIndex && (GetParty(i)->flags & kPartyActed)) ++acted;
  return acted;
}

// The conditions of a new game on a map whose production types may change: each nation in play
// takes the weapon lists of its production type (the new-game flow does the same; the tests that
// link the editor cannot link that flow, which brings the game's file pickers).
void TakeProductionTypeLists() {
  // On a map with fixed production types the nations keep the lists they already have.
  if (!GetGameHeader()->productionTypeChangeable) return;
  const ProductionType* types = GetProductionTypeTable();
  for (int n = 1; n <= kNationCount; n++) {
    NationRecord* nation = GetNation(n);
    if (nation->controller == kControllerNone0 || nation->controller == kControllerNone1) continue;
    if (nation->productionType < kProductionTypeCount)
      memcpy(nation->producible, types[nation->productionType].lists, sizeof nation->producible);
  }
}

}  // namespace

::testing::AssertionResult BeginHeadlessGames() {
  if (AllocGameData() != 1) return ::testing::AssertionFailure() << "no game tables";
  if (AllocRegionSurvey() != 1) return ::testing::AssertionFailure() << "no region survey";
  SetLocalGame(1);
  SetSessionQueryHooks(nullptr);
  SetDisplayHooks(nullptr);
  SetFrameHooks(nullptr);
  SetSoundHooks(nullptr);
  SetDialogHooks(nullptr);
  SetRelayHooks(nullptr);
  SetNoticeHooks(nullptr);
  if (SetProgramFolder(DistFolder().c_str()) != 1) return ::testing::AssertionFailure() << "no program folder";
  if (LoadParameterFiles() != 1)
    return ::testing::AssertionFailure() << "the bundled WEAPON.PRM, THINKCMD.PRM and product.zrp";
  return ::testing::AssertionSuccess();
}

// Releases in the reverse order of BeginHeadlessGames: the survey first, the game tables last.
void EndHeadlessGames() {
  SetProgramFolder(nullptr);
  SetGameRunState(0);
  FreeRegionSurvey();
  FreeGameData();
}

::testing::AssertionResult StartHeadlessGame(const std::string& path, int turnLimit, int personOnAutoPlay) {
  if (LoadMapFileIntoTables(path.c_str(), nullptr) != 1) return ::testing::AssertionFailure() << "the game's loader refused " << path;
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ResetAllParties();
  ApplySiteKindDefaults();
  ResetNationsForGame();
  GameHeader* header = GetGameHeader();
  header->unitLimit = kPartySlotsPerNation;
  // The header keeps the limit in one byte, so it must stay within 1 to 255; 256 would be stored
  // as 0.
  if (turnLimit) header->turnLimit = (u8)turnLimit;
  for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].party = kNoIndex;
  for (int n = 1; n <= kNationCount; ++n) {
    NationRecord* nation = GetNation(n);
    nation->anthem = (u8)(n - 1);
    if (nation->controller == kControllerNone0 || nation->controller == kControllerNone1) continue;
    nation->controller = personOnAutoPlay && n == 1 ? kControllerHuman : kControllerComputer;
    // Nations 1, 2, 3 get levels 1, 2, 3 and nation 4 starts again at 1: (4 - 1) % 3 + 1.
    nation->thinkLevel = (u8)((n - 1) % 3 + 1);
  }
  CountSitesByOwner();
  // Must come before the sort: it copies whole lists over the nations' own, which would undo an
  // order already made.
  TakeProductionTypeLists();
  SortNationWeaponLists();
  // Taken after the site defaults are applied, so only changes made during play count as captures.
  for (int i = 0; i < kSiteCount; ++i) g_initialOwner[i] = GetSite(i)->owner;
  ResetTurnDriver();
  ClearGameOverDeclared();
  ResetPartyOrder(1);
  ResetSelectedHex();
  ClearAttackMarks();
  // Both random sources start from fixed values, so that a failing game can be played again.
  ResetFixedRandom();
  SetLocalRandomSeed(12345);
  if (personOnAutoPlay) ToggleAutoPlay();
  SetGameRunState(2);
  InitGameProgress();
  return ::testing::AssertionSuccess();
}

HeadlessGameSummary PlayHeadlessGame(int maxSteps, const std::string& name) {
  HeadlessGameSummary s;
  int before[kNationCount + 1] = {};
  OnPhaseStepMessage();
  // Only think steps count towards maxSteps; phase steps are free.
  while (GetGameInProgress() && s.steps < maxSteps) {
    if (GetThinkingFlag()) {
      int acted = CountActed();
      StepThinkAction();
      ++s.steps;
      // A step adds at most one order, however many parties it left acted.
      if (CountActed() != acted) ++s.orders;
      ::testing::AssertionResult tables = CheckAllInvariants();
      // A think step must also leave no order half done. If only that fails, the tables' message
      // is empty and the order state tells why.
      if (!tables || GetPartyOrderState()->state != kOrderIdle) {
        ADD_FAILURE() << name << " turn " << int(GetGameHeader()->turn) << " nation "
                      << int(GetGameHeader()->nationInCharge) << " step " << s.steps << ": " << tables.message()
                      << " order state " << GetPartyOrderState()->state;
        s.broken = 1;
        // Leaves before the closing counts, so turns, fallen, capturedSites and decided stay 0 in
        // a broken game.
        return s;
      }
      continue;
    }
    for (int n = 1; n <= kNationCount; ++n) before[n] = CountPartiesOfNation(n);
    // Read before the step, which may move the header on to another phase or nation.
    int nation = GetGameHeader()->nationInCharge, phase = GetGameHeader()->phase;
    // With nothing queued and nobody thinking the game cannot advance, so the loop ends.
    if (!RunQueuedPhaseStep()) break;
    // Only a gain of the nation that was in charge counts: 12 parties before and 15 after add 3,
    // while a loss adds nothing.
    if (phase == kPhaseProduction || GetGameHeader()->phase != phase) {
      for (int n = 1; n <= kNationCount; ++n)
        if (n == nation && CountPartiesOfNation(n) > before[n]) s.produced[n] += CountPartiesOfNation(n) - before[n];
    }
  }
  s.turns = GetGameHeader()->turn;
  for (int n = 1; n <= kNationCount; ++n)
    if (GetNation(n)->turnOfFall) ++s.fallen;
  for (int i = 0; i < kSiteCount; ++i)
    if (GetSite(i)->kind != kSiteFree && GetSite(i)->owner != g_initialOwner[i]) ++s.capturedSites;
  // A fall in the last turn is not counted as decided: with a limit of 20, ending in turn 19 gives
  // 1 and in turn 20 gives 0.
  s.decided = s.fallen > 0 && s.turns < GetEffectiveTurnLimit();
  return s;
}
