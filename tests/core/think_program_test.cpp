// think_program_test.cpp -- the think-program interpreter: visits, passes, progress, the end of
// a program, the think level and program bounds read from files, the threat flags and the
// choice of the target nation.
#include <gtest/gtest.h>

#include <vector>

#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/turn_driver.h"
#include "support/seeded_random.h"
#include "tests/core/invariants.h"
#include "tests/core/think_fixture.h"
#include "think/party_order.h"
#include "think/think_program.h"

namespace {

using ThinkProgram = ThinkWorld;

// The party each step will look at: the first used, unacted slot from the cursor on.
int NextVisited() {
  // Call this before StepThinkAction: it reads the cursor the coming step will start from, and the
  // step then moves it on. The search stops at endParty, and -1 means this pass has no party left
  // to visit.
  const ThinkContext* c = GetThinkContext();
  for (int i = GetThinkPartyOrder()->party; i < c->endParty; ++i)
    if (GetParty(i)->weapon != kNoIndex && !(GetParty(i)->flags & kPartyActed)) return i;
  return -1;
}

// Counts only the reports of -1; ordinary percentages are ignored. It is a global because the hook
// is a plain function, so its value outlives a test and must be set to 0 before use.
int g_progressClosed = 0;
void RecordProgress(int percent) {
  if (percent == -1) ++g_progressClosed;
}

// One step is one visit to one party. The passes add up to 1 + 2 + 1 = 4, and two of the three
// used slots are free to act, so 4 * 2 = 8 visits are due, followed by one step that issues the
// end order. This gives 8 visits but 9 progress values.
TEST_F(ThinkProgram, CommandsVisitEveryUnactedPartyOncePerPassInSlotOrder) {
  // Three do-nothing commands with 1, 2 and 1 passes; slots 0, 3 and 5 used, slot 3 has acted.
  SetProgram(2, {{'J', 1, {0, 0, 0}, 0}, {'P', 2, {0, 0, 0}, 0}, {'T', 1, {0, 0, 0}, 0}});
  PlaceParty(1, 0, kOwTank, 5, 5);
  PlaceParty(1, 3, kOwTank, 7, 5);
  PlaceParty(1, 5, kOwTank, 9, 5);
  Party(3)->flags |= kPartyActed;
  BuildContext();
  ASSERT_EQ(StartThinkAction(GetWorkGrid(), GetWorkBuffer() + kWorkThinkScratch), 1);
  std::vector<int> visits, progress;
  // The limit of 20 steps keeps an interpreter that fails to stop from hanging the test; 9 steps
  // are expected.
  for (int step = 0; step < 20 && GetThinkContext()->running; ++step) {
    // A letter of 0 means the step will issue the end order and visit nobody. Without this check a
    // party still free to act could be counted for that step.
    int visited = GetThinkContext()->command.letter ? NextVisited() : -1;
    int percent = StepThinkAction();
    if (visited >= 0) visits.push_back(visited);
    progress.push_back(percent);
  }
  EXPECT_EQ(visits, (std::vector<int>{0, 5, 0, 5, 0, 5, 0, 5})) << "4 visits each, slot order, acted skipped";
  // The percentage is finished commands over all commands, rounded down: 1/3 gives 33, 2/3 gives
  // 66. It rises in the step that makes a command's last visit, so the second visit already
  // reports 33, while the two passes of the second command hold it at 33 until their fourth visit.
  EXPECT_EQ(progress, (std::vector<int>{0, 33, 33, 33, 33, 66, 66, 100, 100}));
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction) << "the end order ended the action phase";
  EXPECT_FALSE(GetThinkingFlag());
  EXPECT_EQ(RunQueuedPhaseStep(), 1) << "and asked for a phase step";
}

// The first command has one pass and visits slots 0 and 1. The infantry in slot 0 has acted after
// its visit, so the three passes of the second command find slot 1 alone, which gives 0, 1 and
// then 1, 1, 1.
TEST_F(ThinkProgram, APartyThatActedInTheFirstCommandIsNotVisitedAgain) {
  // S transforms the infantry standing on a neutral city; the later commands skip it.
  SetProgram(2, {{'S', 1, {0, 0, 0}, 0}, {'J', 3, {0, 0, 0}, 0}});
  MakeSite(0, kSiteCity, kNeutralOwner, 10, 10);
  // The infantry must stand on the city's own hex, (10, 10), for the transformation and the
  // capture to follow from one visit.
  int infantry = PlaceParty(1, 0, kOwInfantry, 10, 10);
  PlaceParty(1, 1, kOwTank, 20, 20);
  BuildContext();
  ASSERT_EQ(StartThinkProgram(), 1);
  std::vector<int> visits;
  while (GetThinkContext()->running) {
    int visited = GetThinkContext()->command.letter ? NextVisited() : -1;
    StepThinkAction();
    if (visited >= 0) visits.push_back(visited);
  }
  EXPECT_EQ(visits, (std::vector<int>{0, 1, 1, 1, 1}));
  EXPECT_EQ(Party(infantry)->weapon, kOwOccupier);
  EXPECT_EQ(GetSite(0)->owner, 1) << "the occupier took the city";
  EXPECT_TABLE_INVARIANTS();
}

// A refused start returns 0 and leaves no program running. A step is still allowed then: it
// reports 100, as a finished program does, and must not issue the end order, so the phase stays
// the action phase.
TEST_F(ThinkProgram, NothingToDoWithoutPartiesOrWithAnEmptyProgram) {
  SetProgram(2, {{'R', 1, {0, 0, 0}, 0}});
  BuildContext();
  EXPECT_EQ(StartThinkProgram(), 0) << "no used party slot";
  PlaceParty(1, 0, kOwTank, 5, 5);
  SetProgram(2, {});
  EXPECT_EQ(StartThinkProgram(), 0) << "empty program";
  EXPECT_EQ(StepThinkAction(), 100) << "no program runs: nothing happens";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction);
}

// The stored level is a byte from a file and selects a block of the command table, (level - 1) *
// kThinkProgramLength records in. Without the limits a 0 would point before the table and a 200
// far behind it.
TEST_F(ThinkProgram, TheThinkLevelFromAFileIsHeldToOneToThree) {
  const struct {
    int stored, level;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {255, 3}};
  for (const auto& c : cases) {
    GetNation(1)->thinkLevel = (u8)c.stored;
    EXPECT_EQ(GetThinkLevel(1), c.level) << c.stored;
  }
  // Nations 0 and 5 lie outside the range 1 to 4, so they have no level of their own and get the
  // lowest one.
  EXPECT_EQ(GetThinkLevel(0), 1);
  EXPECT_EQ(GetThinkLevel(5), 1);
  // Level 200 runs program 3, the last one of the table.
  SetProgram(3, {{'J', 1, {0, 0, 0}, 0}});
  PlaceParty(1, 0, kOwTank, 5, 5);
  GetNation(1)->thinkLevel = 200;
  BuildContext();
  ASSERT_EQ(StartThinkProgram(), 1);
  EXPECT_EQ(GetThinkContext()->program, GetThinkCommandTable() + 2 * kThinkProgramLength);
}

// Program 3 is the last block, so a missed end would leave the table itself, where programs 1 and
// 2 would merely run into the next block.
TEST_F(ThinkProgram, AProgramOfSixtyFourCommandsEndsAtTheEndOfTheTable) {
  // Program 3 fills its 64 records with no terminating 0: the interpreter never reads on.
  std::vector<ThinkCommand> full(kThinkProgramLength, ThinkCommand{'J', 1, {0, 0, 0}, 0});
  // '@' is 0x40, the code just below 'A', and 0x80 lies beyond the ASCII letters, so the two
  // records test both sides of the letter range. Each skipped record still costs one step and
  // still counts as done.
  full[10].letter = '@';  // not a command letter: skipped
  full[11].letter = 0x80;
  SetProgram(3, full);
  GetNation(1)->thinkLevel = 3;
  PlaceParty(1, 0, kOwTank, 5, 5);
  BuildContext();
  ASSERT_EQ(StartThinkProgram(), 1);
  EXPECT_EQ(GetThinkContext()->count, kThinkProgramLength);
  int steps = 0;
  while (GetThinkContext()->running && steps < 1000) {
    StepThinkAction();
    ++steps;
  }
  EXPECT_EQ(steps, 62 + 2 + 1) << "62 commands visit the party, 2 are skipped, then the end order";
  EXPECT_EQ(GetThinkContext()->done, kThinkProgramLength);
  EXPECT_EQ(GetGameHeader()->phase, kPhaseProduction);
}

// Two parties are needed: the first shows that auto-play moves a person's party, the second is
// still free to act when the flag is cleared, so an order would have been due in the next step.
TEST_F(ThinkProgram, AutoPlaySwitchedOffStopsTheThinkingAtTheNextOrder) {
  SetController(1, kControllerHuman);
  ToggleAutoPlay();
  g_progressClosed = 0;
  GetDisplayHooks()->notifyThinkProgress = RecordProgress;
  SetCapital(2, 30, 10, 0);
  PlaceParty(1, 0, kOwTank, 5, 5);
  PlaceParty(1, 1, kOwTank, 5, 7);
  SetProgram(2, {{'R', 1, {0, 0, 0}, 0}});
  BuildContext();
  ASSERT_EQ(StartThinkProgram(), 1);
  StepThinkAction();
  EXPECT_TRUE(Party(0)->flags & kPartyActed) << "auto-play: the computer moves the person's party";
  ClearAutoPlayFlag();
  // The image is taken right before the step, so a difference can come from that step alone. It
  // covers the tables as a whole, not just the flags of the second party.
  TableImage before = TableImage::Take();
  StepThinkAction();
  EXPECT_FALSE(Party(1)->flags & kPartyActed) << "the next order is not carried out";
  EXPECT_EQ(TableImage::Take().FirstDifference(before), "");
  EXPECT_FALSE(GetThinkingFlag());
  EXPECT_EQ(g_progressClosed, 1) << "the progress window closes";
  EXPECT_EQ(GetGameHeader()->phase, kPhaseAction) << "the person continues the phase";
}

// The limits are inclusive: 8 hexes for the near flag and 16 for the far one, and a near party
// raises both. In the first case four rows down also cover two of the four columns, leaving 4 + 2
// = 6 steps.
TEST_F(ThinkProgram, ThreatFlagsAroundTheOwnCapital) {
  SetCapital(1, 20, 20);
  const struct {
    int x, y, nation, near, far;
  } cases[] = {
      {24, 24, 2, 1, 1},   // distance 6
      {28, 20, 2, 1, 1},   // distance 8
      {29, 20, 2, 0, 1},   // distance 9
      {36, 20, 2, 0, 1},   // distance 16
      {37, 20, 2, 0, 0},   // distance 17
      {21, 20, 1, 0, 0},   // own party
      {22, 20, 2, 0, 0},   // allied (below)
  };
  for (const auto& c : cases) {
    // Both records get the shared bits 0x03 in the allied case, so the two nations agree about the
    // alliance. In the other cases each has a bit of its own, which makes them enemies.
    GetNation(1)->allianceBits = (u8)(c.x == 22 ? 0x03 : 0x01);
    GetNation(2)->allianceBits = (u8)(c.x == 22 ? 0x03 : 0x02);
    int p = PlaceParty(c.nation, 0, kOwTank, c.x, c.y);
    BuildContext();
    EXPECT_EQ(GetThinkContext()->nearThreat, c.near) << c.x << "," << c.y;
    EXPECT_EQ(GetThinkContext()->farThreat, c.far) << c.x << "," << c.y;
    // Undo the placement by hand, both in the cell and in the slot, so that the next case has
    // exactly one party on the map and can use slot 0 again.
    GetHexCell(c.x, c.y)->party = kNoIndex;
    Party(p)->weapon = kNoIndex;
  }
}

// A missing capital unpacks to coordinates of 255, which must not be used as a place on the map.
// The target nation is still chosen, as that needs no path.
TEST_F(ThinkProgram, ANationWithoutCapitalScansAndSearchesNothing) {
  GetNation(1)->capital = kNoPosition;
  SetCapital(2, 30, 30, 0);
  // These parties would expose a capital forced back to the corner: from (47, 47) to (43, 41) is 6
  // rows, which cover 3 of the 4 columns, so the distance is 7 and the near flag would be set.
  for (int i = 0; i < 8; ++i) PlaceParty(2, i, kOwTank, 40 + i % 4, 40 + i / 4);  // near (47, 47)
  BuildContext();
  const ThinkContext* c = GetThinkContext();
  EXPECT_EQ(c->capitalX, 255);
  EXPECT_EQ(c->nearThreat, 0);
  EXPECT_EQ(c->farThreat, 0);
  EXPECT_EQ(c->targetNation, 2);
  EXPECT_EQ(c->targetReachable, 0) << "no search started off the map";
  for (int i = 0; i < kHexCount; ++i) ASSERT_EQ(GetWorkGrid()[i].cost, kWorkUnreached) << i;
}

// The capitals are more than 50 hexes apart, far beyond the random limit of at most 15, so the
// choice rests on the later rules and the seed must make no difference.
TEST_F(ThinkProgram, TheTargetOfATwoNationGameIsAlwaysTheOther) {
  SetCapital(1, 5, 5, 0);
  SetCapital(2, 40, 40, 1);
  for (u32 seed = 1; seed <= 20; ++seed) {
    SetLocalRandomSeed(seed);
    BuildContext();
    EXPECT_EQ(GetThinkContext()->targetNation, 2) << seed;
    EXPECT_EQ(GetThinkContext()->targetX, 40);
    EXPECT_EQ(GetThinkContext()->targetReachable, 1) << "plain map: the probe reaches it";
  }
}

TEST_F(ThinkProgram, TheTargetIsTheNearestWithinTheRandomLimitElseReachedElseNearest) {
  SetController(3, kControllerComputer);
  SetController(4, kControllerComputer);
  // One separate bit per nation, 1, 2, 4 and 8, so that nobody is allied and all three others are
  // candidates.
  for (int n = 1; n <= 4; ++n) GetNation(n)->allianceBits = (u8)(1 << (n - 1));
  SetCapital(1, 10, 10, 0);
  // Nation 3 at distance 11 (within every limit 12-15) beats nation 2 at distance 20.
  SetCapital(2, 30, 10, 1);
  SetCapital(3, 21, 10, 2);
  SetCapital(4, 10, 40, 3);
  for (u32 seed = 1; seed <= 10; ++seed) {
    SetLocalRandomSeed(seed);
    BuildContext();
    EXPECT_EQ(GetThinkContext()->targetNation, 3) << seed;
  }
  // Nobody within 15: the nearest reached one; nation 3 (distance 19) is cut off by blocked
  // ground, nation 2 (distance 20) is reached.
  SetCapital(3, 26, 16, 2);
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      int d = GetHexDistance(x, y, 26, 16);
      // The ring is two hexes deep and leaves the capital's own cell open, so the capital is
      // unreachable because of its surroundings.
      if (d >= 1 && d <= 2) GetHexCell(x, y)->terrain = kTerrainBlocked;
    }
  BuildContext();
  EXPECT_EQ(GetThinkContext()->targetNation, 2);
  EXPECT_EQ(GetThinkContext()->targetReachable, 1);
  // Nothing reached at all: the nearest of all.
  for (int i = 0; i < kHexCount; ++i)
    if (i != 10 * kMapSize + 10) GetHexTable()[i].terrain = kTerrainBlocked;
  BuildContext();
  EXPECT_EQ(GetThinkContext()->targetNation, 3);
  EXPECT_EQ(GetThinkContext()->targetReachable, 0);
  // An ally is never the target; with no enemy left the target stays as it was.
  for (int n = 1; n <= 4; ++n) GetNation(n)->allianceBits = 0x0F;
  BuildContext();
  EXPECT_EQ(GetThinkContext()->targetNation, 3);
}

}  // namespace
