// Map effects and icon tiles: the busy wait across a wrap of the tick counter, the hex cursor
// blink, the stray-shot marker, the plans of the firing and blast effects, and the tile tables
// of the icon painters.
#include <gtest/gtest.h>

#include <vector>

#include "display/icon_draw.h"
#include "display/map_effects.h"
#include "game/battle.h"
#include "tests/core/map_display_fixture.h"

namespace mapview {
namespace {

// A clock that moves one millisecond per reading, starting where the test puts it.
uint32_t g_now = 0;
// Counts the calls to FakeTicks, so a test can tell a wait that returned without asking for the
// time from one that was merely short.
int g_readings = 0;
// Time moves only when it is read, so a busy wait ends after a fixed number of readings and takes
// no real time. The post-increment leaves g_now one past the value returned last.
uint32_t FakeTicks() {
  g_readings++;
  return g_now++;
}

struct Repaint {
  int left, top, right, bottom;
};
// A global because the repaint hook is a plain function pointer and can carry no test object.
// SetUp empties it, so each test counts only its own repaints.
std::vector<Repaint> g_repaints;
void RecordRepaint(int l, int t, int r, int b) { g_repaints.push_back({l, t, r, b}); }

class MapEffectsTest : public MapDisplayTest {
 protected:
  // The base fixture goes first, then the hooks replace its own. The render at the end gives the
  // tests a filled back buffer to compare with.
  void SetUp() override {
    MapDisplayTest::SetUp();
    g_repaints.clear();
    GetMapViewHooks()->repaintMapRect = RecordRepaint;
    GetMapViewHooks()->tickCount = FakeTicks;
    g_now = 0;
    g_readings = 0;
    ASSERT_EQ(RenderMapBackBuffer(), 1);
  }
  // Copies the buffer instead of pointing into it, so a snapshot survives later drawing. The size
  // is taken from the row stride, which may exceed the width.
  static std::vector<uint8_t> Pixels() {
    const MapBackBuffer* b = GetMapBackBuffer();
    return std::vector<uint8_t>(b->bits, b->bits + (size_t)DibStride8(b->width) * b->height);
  }
};

TEST_F(MapEffectsTest, WaitMillisecondsCountsTickDifferencesAcrossAWrap) {
  // The second start lies 16 ticks below the wrap, so a 100 ms wait crosses zero. Comparing
  // against an end time of start + 100 would go wrong there, while an unsigned difference still
  // counts up from 0.
  for (uint32_t start : {0u, 0xFFFFFFF0u}) {
    g_now = start;
    g_readings = 0;
    WaitMilliseconds(100);
    // The readings run from start to start + 100, which makes 101 of them, and g_now stands one
    // past the last.
    EXPECT_EQ(g_now - start, 101u) << start;  // returned as soon as 100 ms had passed
  }
  g_readings = 0;
  // A wait of zero must not read the clock even once.
  WaitMilliseconds(0);
  EXPECT_EQ(g_readings, 0);
  GetMapViewHooks()->tickCount = nullptr;
  WaitMilliseconds(1000);  // no clock: at once
}

TEST_F(MapEffectsTest, BlinkingTwiceLeavesThePixelsAsTheyWere) {
  PlaceSceneParty(1, 0, 2, 4, 5, 6, 0);
  // SetUp rendered before the party was placed, so the buffer has to be built again to include it.
  ASSERT_EQ(RenderMapBackBuffer(), 1);
  const std::vector<uint8_t> before = Pixels();
  // Both offsets lie in the hex's 32 by 32 square. The middle belongs to the hexagon, the corner
  // does not.
  const int inside = PixelAt(4, 5, 16, 16), corner = PixelAt(4, 5, 0, 0);
  InvertHexCursor(nullptr, 4, 5);
  int x, y;
  HexToViewPixel(4, 5, &x, &y);
  // The complement is computed as an int and would be negative without the cast. A pixel of 10,
  // for example, becomes 245.
  EXPECT_EQ(PixelAt(4, 5, 16, 16), (uint8_t)~inside);
  EXPECT_EQ(PixelAt(4, 5, 0, 0), corner);  // outside the hex mask
  EXPECT_NE(Pixels(), before);
  ASSERT_EQ(g_repaints.size(), 1u);
  EXPECT_EQ(g_repaints[0].left, x);
  EXPECT_EQ(g_repaints[0].right, x + 32);
  // Inverting is its own inverse, so the second call needs no saved background to restore the hex.
  InvertHexCursor(nullptr, 4, 5);
  EXPECT_EQ(Pixels(), before);
  g_repaints.clear();
  // Two blinks are four inversions, each followed by a repaint and a wait. The even count is what
  // leaves the buffer unchanged.
  BlinkHexCursor(nullptr, 4, 5, 2);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(g_repaints.size(), 4u);
  EXPECT_GE(g_now, 400u);  // four waits of 100 ms
}

TEST_F(MapEffectsTest, BlinkingAHexOutsideTheViewScrollsToItFirst) {
  BlinkHexCursor(nullptr, 40, 30, 1);
  EXPECT_TRUE(IsHexVisible(40, 30));
  // Column 40 comes to stand 10 columns right of the view's left edge.
  EXPECT_EQ(GetViewGeometry()->originColumn, 30);
}

TEST_F(MapEffectsTest, TheStrayShotMarkerStaysInTheBufferUntilTheNextRebuild) {
  // The marker is written straight into the back buffer and belongs to no map state, so the render
  // further down wipes it out.
  ShowStrayShotMarker(6, 6);
  EXPECT_EQ(PixelAt(6, 6, 0, 0), 150);
  EXPECT_EQ(PixelAt(6, 6, 31, 0), 150);
  ASSERT_EQ(g_repaints.size(), 1u);
  EXPECT_GE(g_now, 100u);
  RenderMapBackBuffer();
  EXPECT_NE(PixelAt(6, 6, 0, 0), 150);
  // With 16-pixel hexes the top right corner is at offset 15 instead of 31.
  SetView(16);
  ShowStrayShotMarker(6, 6);
  EXPECT_EQ(PixelAt(6, 6, 15, 0), 150);
}

// Builds a record that is zero except for the two positions, the attack kind and the survival
// flags, so a case depends on nothing else.
BattleRecord Record(int ax, int ay, int tx, int ty, int attackKind, int attackerSurvives, int defenderSurvives) {
  BattleRecord r = {};
  r.attack.position = MakePositionWord(ax, ay);
  r.defence.position = MakePositionWord(tx, ty);
  r.attack.attackKind = (u8)attackKind;
  r.attack.survives = (u8)attackerSurvives;
  r.defence.survives = (u8)defenderSurvives;
  return r;
}

TEST_F(MapEffectsTest, FiringPlansByKindAndSwitches) {
  // The first line of numbers goes in, the second is the expected plan. attackKind is stored in
  // the record, while kind is passed to the planner separately.
  struct Case {
    const char* what;
    int attackKind, kind, realFight, bomb, attackerSurvives, defenderSurvives;
    int firing, atTarget, stop, explodeAttacker, explodeTarget;
  } cases[] = {
      {"direct fire flashes both hexes", 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0},
      {"area fire flashes the attacker only", 1, 2, 0, 1, 1, 0, 1, 0, 1, 0, 0},
      {"a destroyed defender explodes", 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1},
      {"BombSw off: no explosion", 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0},
      {"RealFightSw: no firing, the explosion still plays", 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1},
      {"kind 3: destruction only", 1, 3, 0, 1, 0, 0, 0, 0, 0, 1, 1},
  };
  for (const Case& t : cases) {
    // Both switches are set for every case, because the settings outlast a loop pass and would
    // leak into the next row.
    GetEnvironmentSettings()->realFightSw = (u8)t.realFight;
    GetEnvironmentSettings()->bombSw = (u8)t.bomb;
    // Four different coordinates make a swap of attacker and target, or of x and y, visible in the
    // checks on the plan.
    BattleRecord r = Record(3, 4, 5, 6, t.attackKind, t.attackerSurvives, t.defenderSurvives);
    FiringPlan plan;
    ASSERT_EQ(PlanFiringEffect(&r, t.kind, &plan), 1);
    EXPECT_EQ(plan.firing, t.firing) << t.what;
    EXPECT_EQ(plan.fireAtTarget, t.atTarget) << t.what;
    EXPECT_EQ(plan.stopAfterFiring, t.stop) << t.what;
    EXPECT_EQ(plan.explodeAttacker, t.explodeAttacker) << t.what;
    EXPECT_EQ(plan.explodeTarget, t.explodeTarget) << t.what;
    EXPECT_EQ(plan.attacker.x, 3);
    EXPECT_EQ(plan.target.y, 6);
    EXPECT_EQ(plan.size, 32);
  }
  FiringPlan plan;
  // Without a record there is nothing to plan, and the call reports 0.
  EXPECT_EQ(PlanFiringEffect(nullptr, 1, &plan), 0);
  int x, y;
  GetFiringFramePos(32, 1, 3, &x, &y);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 32);
  // Small frames fit a single strip with eight frames to a row: row 1, frame 3 gives (8 + 3) * 16
  // = 176, and row 0, frame 7 gives 112. The strip starts at y = 64.
  GetFiringFramePos(16, 1, 3, &x, &y);
  EXPECT_EQ(x, 128 + 48);
  EXPECT_EQ(y, 64);
  GetFiringFramePos(16, 0, 7, &x, &y);
  EXPECT_EQ(x, 112);
}

TEST_F(MapEffectsTest, TheBlastCoversTheTargetAndItsVisibleNeighbours) {
  GetHexCell(6, 5)->terrain = kTerrainSea;  // the target's east neighbour (row 5 odd)
  GetHexCell(5, 5)->terrain = kTerrainRiver;
  EffectHex hexes[7];
  // Seven is the most a blast can cover, the target and its six neighbours, which is why the array
  // has that size.
  ASSERT_EQ(PlanBomberHexes(5, 5, hexes), 7);
  EXPECT_EQ(hexes[0].x, 5);
  EXPECT_EQ(hexes[0].water, 1);
  EXPECT_EQ(hexes[1].x, 6);  // order A starts south-east: (6, 6) from an odd row
  EXPECT_EQ(hexes[1].y, 6);
  EXPECT_EQ(hexes[2].x, 6);  // then east
  EXPECT_EQ(hexes[2].water, 1);
  // At the view's edge only the neighbours inside it take part; the target always.
  EXPECT_EQ(PlanBomberHexes(0, 0, hexes), 3);  // SE (0, 1) and E (1, 0); the others lie off the map
  // The target (9, 9) now lies up and left of the view, yet it still counts, so the result is 2
  // and not 1.
  SetScrollOrigin(10, 10);
  EXPECT_EQ(PlanBomberHexes(9, 9, hexes), 2);  // only SE (10, 10) lies in the view
  EXPECT_EQ(hexes[1].x, 10);
}

// Needs no fixture, since the positions depend on the arguments alone.
TEST(IconTiles, TerrainBuildingAndLabelPictures) {
  // A refused label sets both coordinates to -1, a refused icon sets them to 0. Terrain 13 has an
  // icon for the three owners tried, but a label only for owner 5.
  struct Case {
    int terrain, owner;
    int iconOk, iconX, iconY;
    int labelOk, labelX, labelY;
  } cases[] = {
      {0, 0, 1, 0, 0, 0, -1, -1},         {1, 0, 1, 0, 0, 1, 0, 0},
      {6, 0, 1, 160, 0, 1, 160, 0},       {7, 0, 1, 544, 32, 1, 224, 0},
      {8, 0, 1, 192, 0, 1, 192, 0},       {9, 0, 1, 224, 0, 1, 224, 0},
      {15, 0, 1, 512, 32, 1, 480, 32},    {10, 1, 1, 416, 0, 1, 416, 0},
      {11, 2, 1, 128, 32, 1, 128, 32},    {12, 3, 1, 192, 32, 1, 192, 32},
      {14, 4, 1, 416, 32, 1, 416, 32},    {13, 0, 1, 320, 0, 0, -1, -1},
      {13, 5, 1, 320, 0, 1, 320, 0},      {13, 9, 1, 320, 0, 0, -1, -1},
      {16, 1, 0, 0, 0, 0, -1, -1},
  };
  for (const Case& t : cases) {
    // Left without a value on purpose: the refused cases check the coordinates too, so both
    // functions have to write them even when they return 0.
    int x, y;
    EXPECT_EQ(GetTeraIconPos(t.terrain, t.owner, &x, &y), t.iconOk) << t.terrain << "/" << t.owner;
    EXPECT_EQ(x, t.iconX) << t.terrain << "/" << t.owner;
    EXPECT_EQ(y, t.iconY) << t.terrain << "/" << t.owner;
    EXPECT_EQ(GetLabelTilePos(t.terrain, t.owner, &x, &y), t.labelOk) << t.terrain << "/" << t.owner;
    EXPECT_EQ(x, t.labelX) << t.terrain << "/" << t.owner;
    EXPECT_EQ(y, t.labelY) << t.terrain << "/" << t.owner;
  }
  int x, y;
  // An owner alone does not make a building. Plain ground is refused even with a valid nation.
  EXPECT_EQ(GetBuildingIconPos(kTerrainPlain, 1, &x, &y), 0);
}

}  // namespace
}  // namespace mapview
