// The battle animation's scene plan: background names by terrain, road and weapon, figure and
// explosion points, the state copied from the battle record, the hit sequence, loss marks and
// strength rows, the firing sound, the timer's steps and the activity gate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/battle_animation.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"

namespace {

// Checks the battle scene as plain data: a battle record and the game tables go in, and file
// names, points, hits and counts come out. The fixture allocates the global tables, defines five
// weapons, empties all parties and frees everything again, so tests do not share table changes. A
// scene test places its parties, makes a record, builds the scene and only then asks for hits,
// marks or icons, because those functions read the finished scene. The remaining tests call the
// small lookups, the timer step and the gate directly.
enum { kTank = 10, kJet = 11, kHeli = 12, kShip = 13, kBigShip = 14 };

class BattleAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must exist before the lines below write to them. A fatal failure here makes gtest
    // skip the test body.
    ASSERT_EQ(AllocGameData(), 1);
    SetTerrainTable(GetConstantTerrainTable());
    // A party that a test does not place therefore has no weapon, which the test of an attacker
    // without a weapon depends on.
    for (int i = 0; i < kPartyCount; i++) GetPartyTable()[i].weapon = kNoIndex;
    MakeWeapon(kTank, 1, 6, 0, 0, 21);
    MakeWeapon(kJet, 0, 0, 1, 0, 12);
    MakeWeapon(kHeli, 0, 4, 1, 0, 13);
    MakeWeapon(kShip, 2, 15, 4, 0x02, 14);
    MakeWeapon(kBigShip, 2, 13, 6, 0x02, 15);
  }
  void TearDown() override {
    // Takes the hooks out again so that they cannot act in the next test.
    SetFrameHooks(nullptr);
    FreeGameData();
  }
  // A weapon whose firing pattern against altitude a is base + a.
  void MakeWeapon(int index, int altitude, int weaponClass, int size, int kind, int patternBase) {
    WeaponRecord* w = &GetWeaponTable()[index];
    // Clears the record first, so any field not set here is zero.
    memset(w, 0, sizeof *w);
    snprintf(w->name, sizeof w->name, "W%d", index);
    w->altitude = (u8)altitude;
    w->weaponClass = (u8)weaponClass;
    w->pictureSizeIndex = (u8)size;
    w->kindFlags = (u8)kind;
    // The picture number is one more than the index, so kTank at index 10 has the pictures
    // real011r.bmp and real011f.bmp.
    w->pictureNumber = (u16)(index + 1);
    // The index is the target's altitude. The tank's base of 21 gives patterns 21, 22 and 23, so
    // the expected sound shows which altitude was used.
    for (int a = 0; a < 3; a++) w->arms[a].battlePattern = (u8)(patternBase + a);
  }
  // Clears the whole party, so extra values such as experience must be set after this call. The
  // numbers are stored as bytes and have to stay below 256.
  void MakeParty(int index, int weapon, int strength, int x, int y) {
    PartyRecord* p = &GetPartyTable()[index];
    memset(p, 0, sizeof *p);
    snprintf(p->name, sizeof p->name, "P%d", index);
    p->weapon = (u8)weapon;
    p->strength = (u8)strength;
    p->x = (u8)x;
    p->y = (u8)y;
  }
  // A record of attacker A (on (3, 4)) against defender D (on (5, 6)) with the given hits.
  BattleRecord Record(int attacker, int defender, int attackerHits, int defenderHits, int fires = 1) {
    // attackerHits are the hits the attacker lands and become the defender's losses; defenderHits
    // work the other way. The positions written here are fixed, so a party has to be placed at (3,
    // 4) or (5, 6) to agree with them. fires is 1 when the attacker shoots and 0 for an ambush.
    BattleRecord r;
    memset(&r, 0, sizeof r);
    r.attacker = (u8)attacker;
    r.defender = (u8)defender;
    r.attackerTerrain = kTerrainPlain;
    r.targetTerrain = kTerrainForest;
    r.distance = 2;
    r.attackerFires = fires;
    r.attack.hits = (u16)attackerHits;
    r.defence.hits = (u16)defenderHits;
    // The four strengths all differ, so a value shown on the wrong side or in the wrong field is
    // noticed.
    r.attack.spreadAttack = 57;
    r.attack.defence = 31;
    r.defence.spreadAttack = 44;
    r.defence.defence = 120;
    r.attack.terrainShare = 4;
    r.defence.terrainShare = 35;
    r.attack.position = MakePositionWord(3, 4);
    r.defence.position = MakePositionWord(5, 6);
    return r;
  }
};

TEST_F(BattleAnimationTest, BackgroundNamesByTerrainRoadAndWeapon) {
  // The expected names are "back", two digits for the ground, one more digit, and f or b for front
  // or rear. Any road bit sets the third digit, so 0x12 gives 001, yet the capital with a road
  // keeps 080. At a naval base the digit depends on the weapon instead: 121 for the tank and 120
  // for the ship.
  struct Case {
    int weapon, terrain, roads, rear;
    const char* name;
  } cases[] = {
      {kTank, kTerrainPlain, 0, 1, "back000b.bmp"},
      {kTank, kTerrainPlain, 0x12, 1, "back001b.bmp"},
      {kTank, kTerrainDesert, 0, 0, "back010f.bmp"},
      {kTank, kTerrainHill, 1, 0, "back161f.bmp"},
      {kTank, kTerrainMountain, 1, 0, "back041f.bmp"},
      {kTank, kTerrainRiver, 0, 0, "back050f.bmp"},
      {kTank, kTerrainShallows, 4, 0, "back061f.bmp"},  // a ground unit by the road in the shallows
      {kShip, kTerrainShallows, 4, 0, "back070f.bmp"},  // a ship there is at sea
      {kTank, kTerrainShallows, 0, 1, "back060b.bmp"},
      {kTank, kTerrainSea, 2, 1, "back061b.bmp"},       // a ground unit on a sea hex with a road
      {kTank, kTerrainSea, 0, 1, "back070b.bmp"},
      {kShip, kTerrainSea, 2, 0, "back070f.bmp"},
      {kTank, kSiteCapital, 1, 1, "back080b.bmp"},
      {kTank, kSiteCity, 0, 0, "back090f.bmp"},
      {kTank, kSiteAirBase, 0, 0, "back150f.bmp"},
      {kTank, kSiteArmyBase, 0, 0, "back110f.bmp"},
      {kTank, kSiteNavalBase, 0, 0, "back121f.bmp"},
      {kShip, kSiteNavalBase, 0, 0, "back120f.bmp"},
      {kJet, kTerrainPlain, 1, 0, "back140b.bmp"},      // aircraft: the sky, "b" on both sides
      {kHeli, kTerrainSea, 0, 0, "back130b.bmp"},       // helicopters: the low sky
      {kTank, kTerrainRoad, 0, 0, "back000f.bmp"},
      {kTank, kTerrainBlocked, 0, 1, "back000b.bmp"},
      {kNoIndex, kTerrainForest, 0, 1, "back030b.bmp"},  // no weapon counts as a ground unit
  };
  for (const Case& c : cases) {
    // Starts from a zeroed cell, so terrain and roads are the only differences between the cases.
    HexCell cell = {};
    cell.terrain = (u8)c.terrain;
    cell.roads = (u8)c.roads;
    EXPECT_STREQ(GetRealFightBackName(c.weapon, &cell, c.rear), c.name) << c.weapon << " " << c.terrain;
  }
  // Without a cell the result is the plain ground with no road.
  EXPECT_STREQ(GetRealFightBackName(kTank, nullptr, 0), "back000f.bmp");
}

TEST_F(BattleAnimationTest, FigureAndExplosionPoints) {
  RealFightPoint base[10], explosion[10];
  // The second argument is 1 for the attacker, who is seen from behind. MakeRealWeaponPictureName
  // below takes its flag the other way round, with 1 for the front picture.
  SetRealFightFigurePositions(kTank, 0, base, explosion);  // size 0, ground, from the front
  EXPECT_EQ(base[0].x, 172);
  EXPECT_EQ(base[0].y, 64);
  EXPECT_EQ(base[9].x, 252);
  // Centres the explosion on the figure: size 0 is 56 wide and a ground explosion 40, so (56 - 40)
  // / 2 = 8. The 12 taken from y is the lift for a ground unit seen from the front.
  EXPECT_EQ(explosion[0].x, 172 + 8);
  EXPECT_EQ(explosion[0].y, 64 - 12);
  SetRealFightFigurePositions(kTank, 1, base, explosion);  // the attacker: no lift
  EXPECT_EQ(explosion[3].y, 112);
  SetRealFightFigurePositions(kJet, 0, base, explosion);  // size 1 aircraft: 48-pixel frames
  EXPECT_EQ(base[2].x, 128);
  // The wider aircraft frame gives the same offset here, (64 - 48) / 2 = 8.
  EXPECT_EQ(explosion[2].x, 128 + 8);
  EXPECT_EQ(explosion[2].y, 112);
  SetRealFightFigurePositions(kBigShip, 0, base, explosion);  // size 6: one figure, 240 wide
  EXPECT_EQ(base[0].x, 40);
  EXPECT_EQ(base[0].y, 80);
  // Half of what is left beside a 40-pixel frame: (240 - 40) / 2 = 100.
  EXPECT_EQ(explosion[0].x, 40 + 100);
  EXPECT_EQ(explosion[0].y, 80);
  // Entries past the single figure are zero, not left over from the call before, which used the
  // same arrays.
  EXPECT_EQ(base[1].x, 0);
  // Changes the shared weapon table, which is freed after this test.
  GetWeaponTable()[kTank].pictureSizeIndex = 9;  // outside the table: size 0
  SetRealFightFigurePositions(kTank, 1, base, explosion);
  EXPECT_EQ(base[0].x, 172);
  EXPECT_EQ(GetFrontExplosionLift(325), 18);
  EXPECT_EQ(GetFrontExplosionLift(434), 6);
  EXPECT_EQ(GetFrontExplosionLift(1), 12);
  int widths[7];
  for (int i = 0; i < 7; i++) widths[i] = GetRealFightPictureWidth(i);
  EXPECT_EQ(std::vector<int>(widths, widths + 7), std::vector<int>({56, 64, 80, 40, 160, 192, 240}));
  // Sizes 0 to 6 exist; an index past them gives width 0.
  EXPECT_EQ(GetRealFightPictureWidth(7), 0);
  char name[16];
  ASSERT_EQ(MakeRealWeaponPictureName(7, 0, name, sizeof name), 1);
  EXPECT_STREQ(name, "real007r.bmp");
  ASSERT_EQ(MakeRealWeaponPictureName(255, 1, name, sizeof name), 1);
  EXPECT_STREQ(name, "real255f.bmp");
  // The name has room for three digits, so 1000 is refused with 0 while 255 still works.
  EXPECT_EQ(MakeRealWeaponPictureName(1000, 1, name, sizeof name), 0);
}

TEST_F(BattleAnimationTest, ThreeLossesEachInterleaveThenMarkBothRows) {
  MakeParty(0, kTank, 10, 3, 4);
  MakeParty(45, kTank, 10, 5, 6);
  GetHexCell(5, 6)->owner = 2;
  BattleRecord record = Record(0, 45, 3, 3);
  RealFightScene scene;
  // The second argument selects the frame picture: 1 gives the local frame, 0 the other one.
  BuildRealFightScene(&record, 1, &scene);
  ASSERT_EQ(scene.valid, 1);
  EXPECT_EQ(scene.frameBitmap, kRealFightFrameLocal);
  EXPECT_EQ(scene.attackerNation, 1);
  EXPECT_STREQ(scene.distanceText, " 2");
  const RealFightSide& a = scene.side[kSideAttacker];
  const RealFightSide& d = scene.side[kSideDefender];
  EXPECT_EQ(a.figures, 10);
  EXPECT_EQ(d.nation, 2);
  EXPECT_STREQ(a.pictureName, "real011r.bmp");
  EXPECT_STREQ(d.pictureName, "real011f.bmp");
  EXPECT_STREQ(a.backgroundName, "back000b.bmp");
  // The attacker has the lower half of the window and the defender the upper.
  EXPECT_EQ(a.origin.y, 192);
  EXPECT_EQ(d.origin.y, 8);
  RealFightHit hits[kRealFightMaxHits];
  ASSERT_EQ(BuildRealFightHits(&scene, hits), 6);
  for (int i = 0; i < 6; i++) {
    // The sides alternate with the defender first, and each explosion moves on to that side's next
    // figure: defender 0, attacker 0, defender 1, and so on.
    EXPECT_EQ(hits[i].side, i % 2 == 0 ? kSideDefender : kSideAttacker) << i;
    EXPECT_EQ(hits[i].figure, i / 2) << i;
    EXPECT_EQ(hits[i].width, kGroundExplosionWidth);
    EXPECT_EQ(hits[i].strip, kGroundExplosionStrip);
  }
  // Half's origin plus figure plus centring: 192 + 172 + 8 = 372 across and 8 + 64 - 12 = 60 down.
  // The attacker's first hit has the same x but no lift, so its y is 192 + 64 = 256.
  EXPECT_EQ(hits[0].x, 192 + 172 + 8);
  EXPECT_EQ(hits[0].y, 8 + 64 - 12);
  EXPECT_EQ(hits[1].x, 192 + 172 + 8);
  EXPECT_EQ(hits[1].y, 192 + 64);
  for (int side : {kSideAttacker, kSideDefender}) {
    EXPECT_EQ(GetLossMarkCount(&scene, side), 3);
    EXPECT_EQ(GetStrengthIconCount(&scene, side), 10);
  }
  // Marks and strength icons are 16 pixels apart and start at x = 16, so mark 2 is at 48 and icon
  // 9 at 160.
  EXPECT_EQ(GetLossMarkPos(&scene, kSideDefender, 2).x, 16 + 32);
  EXPECT_EQ(GetLossMarkPos(&scene, kSideDefender, 2).y, 128);
  EXPECT_EQ(GetLossMarkPos(&scene, kSideAttacker, 0).y, 348);
  EXPECT_EQ(GetStrengthIconPos(&scene, kSideAttacker, 9).x, 16 + 144);
}

TEST_F(BattleAnimationTest, OneFigureWeaponLosingFourShowsOneExplosionAndFourMarks) {
  MakeParty(0, kTank, 10, 3, 4);
  MakeParty(50, kShip, 6, 5, 6);
  BattleRecord record = Record(0, 50, 4, 0);
  RealFightScene scene;
  BuildRealFightScene(&record, 0, &scene);
  EXPECT_EQ(scene.frameBitmap, kRealFightFrameOther);
  const RealFightSide& d = scene.side[kSideDefender];
  EXPECT_EQ(d.single, 1);
  EXPECT_EQ(d.figures, 1);
  EXPECT_EQ(d.losses, 4);
  RealFightHit hits[kRealFightMaxHits];
  // Explosions are limited by the figures on show, loss marks by the losses, so four losses on one
  // ship make one explosion and four marks.
  ASSERT_EQ(BuildRealFightHits(&scene, hits), 1);
  EXPECT_EQ(hits[0].side, kSideDefender);
  EXPECT_EQ(hits[0].x, 192 + 80 + 60);  // size 4: 160 wide, a 40-pixel frame centred
  EXPECT_EQ(hits[0].y, 8 + 80);          // ships are not lifted
  EXPECT_EQ(GetLossMarkCount(&scene, kSideDefender), 4);
  EXPECT_EQ(GetLossMarkCount(&scene, kSideAttacker), 0);
}

TEST_F(BattleAnimationTest, LossesAreHeldToStrengthAndTen) {
  MakeParty(0, kTank, 4, 3, 4);
  MakeParty(45, kTank, 10, 5, 6);
  // The attacker scores 14 against a strength of 10, and the defender 9 against a strength of 4.
  // The losses are cut to 10 and 4, which gives the 14 explosions expected below.
  BattleRecord record = Record(0, 45, 14, 9);
  RealFightScene scene;
  BuildRealFightScene(&record, 1, &scene);
  EXPECT_EQ(scene.side[kSideAttacker].losses, 4);  // at most the attacker's strength
  EXPECT_EQ(scene.side[kSideDefender].losses, 10);
  EXPECT_EQ(scene.side[kSideAttacker].figures, 4);
  RealFightHit hits[kRealFightMaxHits];
  EXPECT_EQ(BuildRealFightHits(&scene, hits), 14);
  EXPECT_EQ(GetLossMarkCount(&scene, kSideDefender), 10);
}

TEST_F(BattleAnimationTest, WithoutADefenderTheHalfShowsTheTerrainOnly) {
  MakeParty(0, kTank, 8, 3, 4);
  // The record says forest for the target, but the expected background is back061f.bmp. The
  // picture is chosen from the map cell at the recorded position, so the cell has to be set up
  // too.
  GetHexCell(5, 6)->terrain = kTerrainSea;
  GetHexCell(5, 6)->roads = 1;
  BattleRecord record = Record(0, kNoIndex, 0, 2);
  RealFightScene scene;
  BuildRealFightScene(&record, 1, &scene);
  const RealFightSide& d = scene.side[kSideDefender];
  EXPECT_EQ(d.hasUnit, 0);
  EXPECT_EQ(d.weapon, kTank);  // the attacker's weapon chooses the background
  EXPECT_STREQ(d.backgroundName, "back061f.bmp");
  EXPECT_EQ(d.figures, 0);
  // The record still holds 44 and 120 for this side. They are replaced by 0 because no unit is
  // there, while the terrain share of 35 is still shown.
  EXPECT_EQ(d.attack, 0);
  EXPECT_EQ(d.defence, 0);
  // Strengths are padded with spaces to three characters, and the terrain share to two.
  EXPECT_STREQ(d.panelView.attack, "  0");
  EXPECT_STREQ(d.panelView.terrainShare, "35");
  EXPECT_EQ(d.panelView.weapon, kNoIndex);
  EXPECT_EQ(GetLossMarkCount(&scene, kSideDefender), 0);
  EXPECT_EQ(GetStrengthIconCount(&scene, kSideDefender), 0);
  RealFightHit hits[kRealFightMaxHits];
  ASSERT_EQ(BuildRealFightHits(&scene, hits), 2);  // only the attacker's two
  EXPECT_EQ(hits[0].side, kSideAttacker);
}

TEST_F(BattleAnimationTest, PanelTextsAndFiringSound) {
  MakeParty(0, kTank, 10, 3, 4);
  MakeParty(45, kJet, 7, 5, 6);
  // Has to come after MakeParty, which clears the whole record.
  GetPartyTable()[0].experience = 250;
  BattleRecord record = Record(0, 45, 1, 2);
  RealFightScene scene;
  BuildRealFightScene(&record, 1, &scene);
  const RealFightPanel& pa = scene.side[kSideAttacker].panelView;
  EXPECT_STREQ(pa.unitName, "P0");
  EXPECT_STREQ(pa.weaponName, "W10");
  EXPECT_STREQ(pa.attack, " 57");
  EXPECT_STREQ(pa.defence, " 31");
  EXPECT_STREQ(pa.terrainShare, " 4");
  EXPECT_STREQ(pa.rank, "★");
  EXPECT_EQ(pa.rankProgress, 10);
  EXPECT_EQ(pa.terrain, kTerrainPlain);
  // One byte more than the 16 copied, for the closing zero.
  char plain[17];
  CopyFieldText(plain, GetTerrainTable()[kTerrainPlain].name, 16);
  EXPECT_STREQ(pa.terrainName, plain);
  EXPECT_STREQ(scene.side[kSideDefender].panelView.defence, "120");
  // An order battle: the tank fires at the jet's altitude (0); an ambush: the jet at the tank's (1).
  EXPECT_EQ(scene.fireSound, 21 + 0);
  // Rebuilds into the same scene from the changed record, so the values checked below must all be
  // replaced by the second call.
  record.attackerFires = 0;
  BuildRealFightScene(&record, 1, &scene);
  EXPECT_EQ(scene.fireSound, 12 + 1);
  EXPECT_EQ(scene.side[kSideDefender].air, 1);
  EXPECT_STREQ(scene.side[kSideDefender].backgroundName, "back140b.bmp");
  EXPECT_EQ(scene.side[kSideDefender].explosionStrip, kAirExplosionStrip);
}

TEST_F(BattleAnimationTest, AnAttackerWithoutAWeaponEndsAtOnce) {
  // Party 0 was not placed, so it still has the empty weapon index from SetUp.
  BattleRecord record = Record(0, 45, 1, 1);
  RealFightScene scene;
  BuildRealFightScene(&record, 1, &scene);
  EXPECT_EQ(scene.valid, 0);
  RealFightHit hits[kRealFightMaxHits];
  EXPECT_EQ(BuildRealFightHits(&scene, hits), 0);
  EXPECT_EQ(GetLossMarkCount(&scene, kSideAttacker), 0);
  // A missing record is accepted and gives a scene marked as not valid.
  BuildRealFightScene(nullptr, 1, &scene);
  EXPECT_EQ(scene.valid, 0);
}

TEST_F(BattleAnimationTest, TimerStepsAndExplosionTiming) {
  // A drawn scene fires, repaints and starts the timer again for 2000 ms; the next tick goes on to
  // the hits with one more repaint. A tick during the hits or before drawing changes nothing, so
  // the state has to be moved on from elsewhere. Only the finished state asks for the end.
  struct Case {
    int state, next, restart, fire, repaint, end;
  } cases[] = {
      {kRealFightDrawn, kRealFightFired, 2000, 1, 1, 0},
      {kRealFightFired, kRealFightPlayHits, 0, 0, 1, 0},
      {kRealFightFinished, kRealFightFinished, 0, 0, 0, 1},
      {kRealFightNotDrawn, kRealFightNotDrawn, 0, 0, 0, 0},
      {kRealFightPlayHits, kRealFightPlayHits, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RealFightTick t = GetRealFightTick(c.state);
    EXPECT_EQ(t.nextState, c.next) << c.state;
    EXPECT_EQ(t.restartMs, c.restart) << c.state;
    EXPECT_EQ(t.playFire, c.fire) << c.state;
    EXPECT_EQ(t.repaint, c.repaint) << c.state;
    EXPECT_EQ(t.end, c.end) << c.state;
  }
  // The waits are added up so that the length of a whole explosion stays fixed even if single
  // frames are retimed.
  int total = 0;
  for (int f = 0; f < kExplosionFrameCount; f++) total += GetExplosionFrameWait(f);
  EXPECT_EQ(total, 240);
  EXPECT_EQ(GetExplosionFrameWait(5), 128);
  // An index past the last wait gives 0.
  EXPECT_EQ(GetExplosionFrameWait(6), 0);
  EXPECT_EQ(GetBattlePanelSlot(9).x, 138);
  EXPECT_EQ(GetBattlePanelSlot(9).y, 94);
}

// The hooks are plain function pointers and cannot carry data, so the answers they give are kept
// in these globals.
int g_frameActive, g_appActive;
int FrameActive() { return g_frameActive; }
int AppActive() { return g_appActive; }

TEST_F(BattleAnimationTest, GateAnswersWithoutShowing) {
  // Must run before any hooks are set, because it checks the answer without them.
  EXPECT_EQ(GetRealFightGate(), 0);  // headless: no main frame
  FrameHooks hooks = {};
  hooks.isMainFrameActive = FrameActive;
  hooks.isAppActive = AppActive;
  SetFrameHooks(&hooks);
  struct Case {
    int frame, app, gate;
  } cases[] = {{0, 1, 0}, {0, 0, 0}, {1, 0, 1}, {1, 1, -1}};
  // The main frame decides first: while it is inactive the answer is 0 whatever the application
  // says. With the frame active, an inactive application gives 1 and an active one -1.
  for (const Case& c : cases) {
    // The hooks read these values when they are called, so they are set before the gate is asked.
    g_frameActive = c.frame;
    g_appActive = c.app;
    EXPECT_EQ(GetRealFightGate(), c.gate) << c.frame << c.app;
  }
}

}  // namespace
