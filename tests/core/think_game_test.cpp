// think_game_test.cpp -- whole games between computer nations on every bundled map, headless,
// with the table invariants checked after every order of the computer player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/control_predicates.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/message_boxes.h"
#include "tests/core/headless_game.h"
#include "tests/core/test_support.h"
#include "think/party_order.h"
#include "think/think_hooks.h"
#include "think/think_program.h"

namespace {

// Plays whole games between computer nations on the bundled maps and checks that they finish. The
// fixture opens the headless game, hooks CountOrder into the order relay, and leaves the stepping
// to PlayHeadlessGame. The first test runs without a person; the second puts the person's nation
// on auto-play, which can make the game last longer. The order counts are global because the hook
// is a plain function, so SetUp zeroes them for each map.
int g_ordersByType[kOrderTypeEnd + 1];
void CountOrder(const PartyOrder* order) {
  // An order type outside the array is ignored rather than counted, which keeps the write within
  // bounds.
  if (order->type >= 0 && order->type <= kOrderTypeEnd) ++g_ordersByType[order->type];
}

typedef HeadlessGameSummary GameSummary;

class ComputerGame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BeginHeadlessGames());
    ThinkHooks think = {CountOrder};
    SetThinkHooks(&think);
    memset(g_ordersByType, 0, sizeof g_ordersByType);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    SetThinkHooks(nullptr);
    EndHeadlessGames();
  }

  // A turnLimit of 0 is what both tests pass; personOnAutoPlay is left at 0 unless the person's
  // nation is to be played by the computer.
  void StartGame(const std::string& map, int turnLimit, int personOnAutoPlay = 0) {
    ASSERT_TRUE(StartHeadlessGame(DistFolder() + "/map/" + map, turnLimit, personOnAutoPlay));
  }
  GameSummary Play(int maxSteps) { return PlayHeadlessGame(maxSteps, GetParam()); }
};

TEST_P(ComputerGame, PlaysToItsEndKeepingTheInvariants) {
  StartGame(GetParam(), 0);
  // The step cap bounds a game that never ends; such a game then fails on the in-progress check
  // below.
  GameSummary s = Play(2000000);
  EXPECT_FALSE(GetGameInProgress()) << GetParam() << ": the game ended";
  EXPECT_TRUE(IsGameOverDeclared()) << GetParam();
  EXPECT_FALSE(GetThinkingFlag());
  // Battles, transformations and captures must each occur at least once, since a game could also
  // reach its end with idle nations.
  EXPECT_GT(g_ordersByType[kModeBattle], 0) << GetParam() << ": the computer fights";
  EXPECT_GT(g_ordersByType[kModeTransform], 0) << GetParam() << ": and occupies";
  EXPECT_GT(s.capturedSites, 0) << GetParam();
  printf("[ game     ] %s: %d turns, %d steps, %d orders, produced %d/%d/%d/%d, %d fallen, %d sites changed hands\n",
         GetParam(), s.turns, s.steps, s.orders, s.produced[1], s.produced[2], s.produced[3], s.produced[4], s.fallen,
         s.capturedSites);
  // The indices 0 to 6 are the order types in their enum order, with the end order last.
  printf("   orders: move %d battle %d merge %d transform %d stow %d load %d end %d\n", g_ordersByType[0], g_ordersByType[1],
         g_ordersByType[2], g_ordersByType[3], g_ordersByType[4], g_ordersByType[5], g_ordersByType[6]);
}

// The person's nation on auto-play: a fall no longer decides the game (a person's nation is
// left), so the computer plays on until the person's nation has no enemy, falls, or the turn
// limit comes.
TEST_P(ComputerGame, AutoPlayForThePersonPlaysOnToTheEnd) {
  StartGame(GetParam(), 0, 1);
  // Twice the steps of the first test, because play goes on after a fall that would have decided
  // the other game.
  GameSummary s = Play(4000000);
  EXPECT_FALSE(GetGameInProgress()) << GetParam();
  EXPECT_TRUE(IsGameOverDeclared()) << GetParam();
  // The three alternatives are the turn limit reached, the person's nation fallen, and no enemy
  // left for it; a game declared over for another reason fails here.
  EXPECT_TRUE(s.turns == GetEffectiveTurnLimit() || GetNation(1)->turnOfFall || !HasEnemyLeft(1)) << GetParam();
  printf("[ auto     ] %s: %d turns, %d steps, %d orders, %d fallen, %d sites changed hands\n", GetParam(), s.turns, s.steps,
         s.orders, s.fallen, s.capturedSites);
}

INSTANTIATE_TEST_SUITE_P(BundledMaps, ComputerGame,
                         ::testing::Values("duel.ozm", "trio.ozm", "continent.ozm", "islands.ozm", "small.ozm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in a parameter
                           // name, so the part from the dot on is cut: "duel.ozm" becomes "duel".
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
