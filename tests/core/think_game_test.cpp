// think_game_test.cpp -- whole games between computer nations on every bundled map, headless,
// with the table invariants checked after every order of the computer player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/test_support.h"
#include "think/region_survey.h"
#include "think/party_order.h"
#include "think/think_hooks.h"
#include "think/think_program.h"

namespace {

int g_ordersByType[kOrderTypeEnd + 1];
void CountOrder(const PartyOrder* order) {
  if (order->type >= 0 && order->type <= kOrderTypeEnd) ++g_ordersByType[order->type];
}

// What a game did, for the checks and the failure messages.
struct GameSummary {
  int steps = 0;          // think steps
  int orders = 0;         // steps that left a party acted
  int turns = 0;
  int decided = 0;        // a nation fell and the game was decided before the turn limit
  int produced[kNationCount + 1] = {};
  int fallen = 0;
  int capturedSites = 0;  // sites whose owner changed from the map's
};

class ComputerGame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    ASSERT_EQ(AllocRegionSurvey(), 1);
    SetLocalGame(1);
    SetSessionQueryHooks(nullptr);
    SetDisplayHooks(nullptr);
    SetFrameHooks(nullptr);
    SetSoundHooks(nullptr);
    SetDialogHooks(nullptr);
    SetRelayHooks(nullptr);
    SetNoticeHooks(nullptr);
    ThinkHooks think = {CountOrder};
    SetThinkHooks(&think);
    memset(g_ordersByType, 0, sizeof g_ordersByType);
    ClearRecordedMessageBoxes();
    ASSERT_EQ(SetProgramFolder(DistFolder().c_str()), 1);
    ASSERT_EQ(LoadParameterFiles(), 1) << "the bundled WEAPON.PRM, THINKCMD.PRM and product.zrp";
  }
  void TearDown() override {
    SetProgramFolder(nullptr);
    SetThinkHooks(nullptr);
    SetGameRunState(0);
    FreeRegionSurvey();
    FreeGameData();
  }

  // A new game from the map with every taking-part nation computer-run; nation n thinks at
  // level ((n - 1) mod 3) + 1 so every program plays.
  void StartGame(const std::string& map, int turnLimit, int personOnAutoPlay = 0) {
    std::string path = DistFolder() + "/map/" + map;
    ASSERT_EQ(LoadMapFileIntoTables(path.c_str(), nullptr), 1) << path;
    memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
    ResetAllParties();
    ApplySiteKindDefaults();
    ResetNationsForGame();
    GameHeader* header = GetGameHeader();
    header->unitLimit = kPartySlotsPerNation;
    if (turnLimit) header->turnLimit = (u8)turnLimit;
    for (int i = 0; i < kHexCount; ++i) GetHexTable()[i].party = kNoIndex;
    for (int n = 1; n <= kNationCount; ++n) {
      NationRecord* nation = GetNation(n);
      nation->anthem = (u8)(n - 1);
      if (nation->controller == kControllerNone0 || nation->controller == kControllerNone1) continue;
      nation->controller = personOnAutoPlay && n == 1 ? kControllerHuman : kControllerComputer;
      nation->thinkLevel = (u8)((n - 1) % 3 + 1);
    }
    CountSitesByOwner();
    SortNationWeaponLists();
    for (int i = 0; i < kSiteCount; ++i) initialOwner_[i] = GetSite(i)->owner;
    ResetTurnDriver();
    ClearGameOverDeclared();
    ResetPartyOrder(1);
    ResetSelectedHex();
    ClearAttackMarks();
    ResetFixedRandom();
    SetLocalRandomSeed(12345);
    if (personOnAutoPlay) ToggleAutoPlay();
    SetGameRunState(2);
    InitGameProgress();
  }

  // Runs the game to its end: phase steps until the computer thinks, then one think step at a
  // time, the invariants checked after each. Stops at the first broken invariant.
  GameSummary Play(int maxSteps) {
    GameSummary s;
    int before[kNationCount + 1] = {};
    OnPhaseStepMessage();
    while (GetGameInProgress() && s.steps < maxSteps) {
      if (GetThinkingFlag()) {
        int acted = CountActed();
        StepThinkAction();
        ++s.steps;
        if (CountActed() != acted) ++s.orders;
        ::testing::AssertionResult cells = CheckPartyCellInvariants();
        ::testing::AssertionResult keeping = CheckKeepingInvariants();
        if (!cells || !keeping || GetPartyOrderState()->state != kOrderIdle) {
          ADD_FAILURE() << GetParam() << " turn " << int(GetGameHeader()->turn) << " nation "
                        << int(GetGameHeader()->nationInCharge) << " step " << s.steps << ": "
                        << (!cells ? cells.message() : keeping.message()) << " order state "
                        << GetPartyOrderState()->state;
          return s;
        }
        continue;
      }
      for (int n = 1; n <= kNationCount; ++n) before[n] = CountPartiesOfNation(n);
      int nation = GetGameHeader()->nationInCharge, phase = GetGameHeader()->phase;
      if (!RunQueuedPhaseStep()) break;
      if (phase == kPhaseProduction || GetGameHeader()->phase != phase) {
        for (int n = 1; n <= kNationCount; ++n)
          if (n == nation && CountPartiesOfNation(n) > before[n]) s.produced[n] += CountPartiesOfNation(n) - before[n];
      }
    }
    s.turns = GetGameHeader()->turn;
    for (int n = 1; n <= kNationCount; ++n)
      if (GetNation(n)->turnOfFall) ++s.fallen;
    for (int i = 0; i < kSiteCount; ++i)
      if (GetSite(i)->kind != kSiteFree && GetSite(i)->owner != initialOwner_[i]) ++s.capturedSites;
    s.decided = s.fallen > 0 && s.turns < GetEffectiveTurnLimit();
    return s;
  }

  static int CountActed() {
    int acted = 0;
    for (int i = 0; i < kPartyCount; ++i)
      if (GetParty(i)->weapon != kNoIndex && (GetParty(i)->flags & kPartyActed)) ++acted;
    return acted;
  }

  u8 initialOwner_[kSiteCount] = {};
};

TEST_P(ComputerGame, PlaysToItsEndKeepingTheInvariants) {
  StartGame(GetParam(), 0);
  GameSummary s = Play(2000000);
  EXPECT_FALSE(GetGameInProgress()) << GetParam() << ": the game ended";
  EXPECT_TRUE(IsGameOverDeclared()) << GetParam();
  EXPECT_FALSE(GetThinkingFlag());
  EXPECT_GT(g_ordersByType[kModeBattle], 0) << GetParam() << ": the computer fights";
  EXPECT_GT(g_ordersByType[kModeTransform], 0) << GetParam() << ": and occupies";
  EXPECT_GT(s.capturedSites, 0) << GetParam();
  printf("[ game     ] %s: %d turns, %d steps, %d orders, produced %d/%d/%d/%d, %d fallen, %d sites changed hands\n",
         GetParam(), s.turns, s.steps, s.orders, s.produced[1], s.produced[2], s.produced[3], s.produced[4], s.fallen,
         s.capturedSites);
  printf("   orders: move %d battle %d merge %d transform %d stow %d load %d end %d\n", g_ordersByType[0], g_ordersByType[1],
         g_ordersByType[2], g_ordersByType[3], g_ordersByType[4], g_ordersByType[5], g_ordersByType[6]);
}

// The person's nation on auto-play: a fall no longer decides the game (a person's nation is
// left), so the computer plays on until the person's nation has no enemy, falls, or the turn
// limit comes.
TEST_P(ComputerGame, AutoPlayForThePersonPlaysOnToTheEnd) {
  StartGame(GetParam(), 0, 1);
  GameSummary s = Play(4000000);
  EXPECT_FALSE(GetGameInProgress()) << GetParam();
  EXPECT_TRUE(IsGameOverDeclared()) << GetParam();
  EXPECT_TRUE(s.turns == GetEffectiveTurnLimit() || GetNation(1)->turnOfFall || !HasEnemyLeft(1)) << GetParam();
  printf("[ auto     ] %s: %d turns, %d steps, %d orders, %d fallen, %d sites changed hands\n", GetParam(), s.turns, s.steps,
         s.orders, s.fallen, s.capturedSites);
}

INSTANTIATE_TEST_SUITE_P(BundledMaps, ComputerGame,
                         ::testing::Values("duel.ozm", "trio.ozm", "continent.ozm", "islands.ozm", "small.ozm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
