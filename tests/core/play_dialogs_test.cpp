// play_dialogs_test.cpp -- what the dialogs of play decide and show: the battle forecast and
// result panels (values, losses, layout, the result panel's timing, the activity gates), the
// notices (texts and gates), the replenishment dialog's texts and plane icons, the boarding
// list, the unit details, renaming, and the nation information window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs/battle_forecast.h"
#include "dialogs/nation_info.h"
#include "dialogs/notices.h"
#include "dialogs/replenish_dialog.h"
#include "dialogs/unit_dialogs.h"
#include "game/control_predicates.h"
#include "game/dialog_hooks.h"
#include "game/frame_hooks.h"
#include "game/labels.h"
#include "game/replenishment.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "tests/core/rules_fixture.h"

namespace {

// Both flags are shared by the whole file: FrameActive and AppActive hand them to the frame hooks,
// so a test that changes a flag changes what the next gate call sees, with no window involved.
// They outlive a test, which is why SetUp puts both back to 1.
int g_frameActive = 1;
int g_appActive = 1;
int FrameActive() { return g_frameActive; }
int AppActive() { return g_appActive; }

// Only five fields are set; the empty initialiser leaves the rest zero, which matters where whole
// records are compared byte for byte. The first three figures are the expected ones a forecast
// shows, the last two the rolled ones a result shows, so a test can give them different values and
// tell which panel read which. Values are cut to 16 bits.
EngagementResult Result(int expectedAttack, int defence, int expectedHits, int spreadAttack, int hits) {
  EngagementResult r = {};
  r.expectedAttack = (u16)expectedAttack;
  r.defence = (u16)defence;
  r.expectedHits = (u16)expectedHits;
  r.spreadAttack = (u16)spreadAttack;
  r.hits = (u16)hits;
  return r;
}

class PlayDialogsTest : public RulesWorld {
 protected:
  // The base world is built first, then the two window queries are pointed at this file's flags,
  // so a gate passes its window checks unless the test itself clears a flag.
  void SetUp() override {
    RulesWorld::SetUp();
    g_frameActive = 1;
    g_appActive = 1;
    GetFrameHooks()->isMainFrameActive = FrameActive;
    GetFrameHooks()->isAppActive = AppActive;
  }
  void TearDown() override {
    // Some tests switch to network play, and a failed ASSERT can leave one before it switches
    // back. Restoring the local game here keeps that from reaching the next test.
    SetLocalGame(1);
    RulesWorld::TearDown();
  }
  // Clears the whole field before copying, so nothing of a longer earlier name remains. No
  // terminator is written and the length is not checked: the name must fit the field, and one that
  // fills it ends without a zero byte.
  static void Name(int party, const char* name) {
    memset(Party(party)->name, 0, sizeof Party(party)->name);
    memcpy(Party(party)->name, name, strlen(name));
  }
};

// ---------------------------------------------------------------- battle panels

TEST_F(PlayDialogsTest, ForecastRecordIsZeroFilledWithTheFourValuesInPlace) {
  EngagementResult a = Result(40, 12, 3, 0, 0), d = Result(20, 30, 5, 0, 0);
  BattleRecord record;
  // A non-zero fill makes any byte the builder fails to write show up as 0xCC in the checks for
  // zero below.
  memset(&record, 0xCC, sizeof record);
  BuildTempBattleRecord(&record, 7, 45, &a, &d);
  // The record is checked as raw bytes because its layout is the point: attacker in byte 0,
  // defender in byte 2, zeros in byte 1 and bytes 3 to 9, then the two 18-byte engagements at 10
  // and 28.
  const u8* bytes = reinterpret_cast<const u8*>(&record);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[2], 45);
  EXPECT_EQ(bytes[1], 0);
  for (int i = 3; i < 10; i++) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(memcmp(bytes + 10, &a, 18), 0);
  EXPECT_EQ(memcmp(bytes + 28, &d, 18), 0);
}

TEST_F(PlayDialogsTest, ForecastShowsExpectedValuesAndEachSideLosesTheOthersExpectedHits) {
  struct Case {
    int attackerStrength, defenderStrength, attackerExpectedHits, defenderExpectedHits;
    // Marks are the losses, crossed between the sides: in the first row the attacker expects 2
    // hits and the defender 4, so the attacker gets 4 marks and the defender 2. Losses are not
    // held to the unit's strength, only to the ten cells: strength 3 can carry 5 marks, while 14
    // hits give 10.
    int attackerMarks, defenderMarks;
  } cases[] = {
      {10, 10, 2, 4, 4, 2},    // both rows full
      {3, 8, 0, 5, 5, 0},      // three icons, marks over them and two empty cells
      {10, 1, 14, 0, 0, 10},   // more hits than cells: held to ten
      {0, 10, 0, 0, 0, 0},
  };
  int a = PlaceParty(1, 0, kOwTank, 5, 5), d = PlaceParty(2, 3, kOwFighter, 6, 5);
  Name(a, "First Tank");
  for (const Case& c : cases) {
    Party(a)->strength = (u8)c.attackerStrength;
    Party(d)->strength = (u8)c.defenderStrength;
    // The 99 and 9 are rolled values a forecast must not use. If the panel read the wrong fields,
    // " 99" would appear as a value or 9 as the losses.
    EngagementResult ra = Result(45, 7, c.attackerExpectedHits, 99, 9), rd = Result(8, 123, c.defenderExpectedHits, 99, 9);
    BattleRecord record;
    BuildTempBattleRecord(&record, a, d, &ra, &rd);
    BattlePanelView view;
    BuildBattlePanelView(&record, kPanelForecast, 0, &view);
    EXPECT_EQ(view.side[0].strength, c.attackerStrength);
    EXPECT_EQ(view.side[1].strength, c.defenderStrength);
    EXPECT_EQ(view.side[0].losses, c.attackerMarks);
    EXPECT_EQ(view.side[1].losses, c.defenderMarks);
    // Values are right-aligned in three characters, so 45 gets one leading blank, 7 gets two and
    // 123 none. The first value is the expected attack, the second the defence.
    EXPECT_STREQ(view.side[0].firstValue, " 45");
    EXPECT_STREQ(view.side[0].secondValue, "  7");
    EXPECT_STREQ(view.side[1].firstValue, "  8");
    EXPECT_STREQ(view.side[1].secondValue, "123");
    EXPECT_STREQ(view.side[0].name, "First Tank");
    EXPECT_STREQ(view.side[1].weaponName, "W1");
    EXPECT_EQ(view.side[0].greyBox, 0);
    EXPECT_EQ(view.side[1].nation, 2);
    EXPECT_EQ(view.side[1].iconCode, GetWeapon(kOwFighter)->weaponClass);
  }
  BattlePanelView view;
  BattleRecord record = {};
  record.attacker = (u8)a;
  record.defender = (u8)d;
  // A record with nothing but the two party indexes is enough for the captions: they follow the
  // panel kind, and the result panel test finds a different text in label 0.
  BuildBattlePanelView(&record, kPanelForecast, 0, &view);
  EXPECT_STREQ(view.labels[0], "予想攻撃力");
  EXPECT_STREQ(view.labels[3], "兵器名");
}

TEST_F(PlayDialogsTest, WithoutADefenderTheRightSideIsBlankAndGrey) {
  int a = PlaceParty(1, 0, kOwTank, 5, 5);
  int freeSlot = 50;  // a slot the record names but nobody uses
  // Two ways of having no defender must look the same: the explicit no-index value, and an index
  // whose slot holds no party. A check for kNoIndex alone would show a unit in the second case.
  for (int defender : {(int)kNoIndex, freeSlot}) {
    EngagementResult ra = Result(45, 7, 3, 50, 2), rd = {};
    BattleRecord record;
    BuildTempBattleRecord(&record, a, defender, &ra, &rd);
    BattlePanelView forecast, result;
    BuildBattlePanelView(&record, kPanelForecast, 0, &forecast);
    BuildBattlePanelView(&record, kPanelResult, 5, &result);
    EXPECT_EQ(forecast.side[1].hasUnit, 0);
    EXPECT_STREQ(forecast.side[1].firstValue, " ");
    EXPECT_STREQ(forecast.side[1].secondValue, " ");
    EXPECT_STREQ(forecast.side[1].name, "");
    EXPECT_EQ(forecast.side[1].greyBox, 1);
    EXPECT_EQ(forecast.side[1].strength, 0);
    // The blank differs by panel: the forecast writes a single space, the result panel three, the
    // width of its numbers.
    EXPECT_STREQ(result.side[1].firstValue, "   ");
    EXPECT_STREQ(result.side[1].secondValue, "   ");
    EXPECT_EQ(forecast.side[0].hasUnit, 1);
    // The attacker still has its unit, and loses nothing because the absent defender's engagement
    // is all zero.
    EXPECT_EQ(forecast.side[0].losses, 0);
  }
}

TEST_F(PlayDialogsTest, ResultPanelShowsRandomisedValuesAndLossesGrowingWithTheStep) {
  int a = PlaceParty(1, 0, kOwTank, 5, 5), d = PlaceParty(2, 3, kOwTank, 6, 5);
  // Expected and rolled figures differ on purpose: the attacker expects 3 hits but rolls 4, the
  // defender expects 9 but rolls 0. Reaching 4 marks on one side and staying at 0 on the other
  // proves that the result panel takes the rolled hits.
  EngagementResult ra = Result(45, 7, 3, 51, 4), rd = Result(8, 30, 9, 12, 0);
  BattleRecord record;
  BuildTempBattleRecord(&record, a, d, &ra, &rd);
  // Marks shown are the step less one, held to the hits: step 1 shows none, step 4 shows 3, step 5
  // shows all 4, and steps 11 and 13 add no more.
  struct Case {
    int step, defenderMarks;
  } cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {11, 4}, {13, 4}};
  for (const Case& c : cases) {
    BattlePanelView view;
    BuildBattlePanelView(&record, kPanelResult, c.step, &view);
    EXPECT_EQ(view.side[1].losses, c.defenderMarks) << c.step;
    EXPECT_EQ(view.side[0].losses, 0) << "the defender hit nothing";
    EXPECT_STREQ(view.side[0].firstValue, " 51");
    EXPECT_STREQ(view.side[1].firstValue, " 12");
    EXPECT_EQ(view.side[0].greyBox, 1);
    EXPECT_STREQ(view.labels[0], "攻撃力");
  }
}

TEST_F(PlayDialogsTest, ResultPanelTimingDrawsTheFirstMarkAt600MsAndClosesAfterAbout2100) {
  // A repaint of 0 means nothing to draw, and a restart of 0 means the timer keeps its period.
  // Only step 13 reports the end; step 14 asks for nothing, so a tick that arrives after the end
  // neither draws nor closes again.
  struct Case {
    int step, repaint, restart, end;
  } cases[] = {{1, 1, 100, 0}, {2, 2, 0, 0}, {11, 11, 0, 0}, {12, 0, 500, 0}, {13, 0, 0, 1}, {14, 0, 0, 0}};
  for (const Case& c : cases) {
    BattleResultTick tick = GetBattleResultTick(c.step);
    EXPECT_EQ(tick.repaintStep, c.repaint) << c.step;
    EXPECT_EQ(tick.restartMs, c.restart) << c.step;
    EXPECT_EQ(tick.end, c.end) << c.step;
  }
  // Walk the timer: it starts at 500 ms with step 1.
  int period = 500, now = 0, firstMark = -1;
  for (int step = 1; step <= 13; step++) {
    now += period;
    BattleResultTick tick = GetBattleResultTick(step);
    // Step 1 also asks for a repaint, but of a panel without marks, so the search for the first
    // mark has to begin at step 2.
    if (tick.repaintStep >= 2 && firstMark < 0) firstMark = now;  // step s shows s - 1 marks
    // The new period counts from the next tick, because this step's time was added above.
    if (tick.restartMs) period = tick.restartMs;
    if (tick.end) break;
  }
  EXPECT_EQ(firstMark, 600);
  EXPECT_EQ(now, 2100);
}

TEST_F(PlayDialogsTest, PanelLayoutPlacesBothSidesAndTheStrengthCells) {
  int x, y;
  GetPictureBoxOrigin(0, &x, &y);
  EXPECT_EQ(x, 44);
  GetPictureBoxOrigin(1, &x, &y);
  EXPECT_EQ(x, 350);
  EXPECT_EQ(y, 20);
  PanelBox box = GetValueBox(1, 1);
  EXPECT_EQ(box.left, 263);
  EXPECT_EQ(box.top, 44);
  EXPECT_EQ(box.right, 316);
  EXPECT_EQ(box.bottom, 64);
  box = GetNameBox(1, 0);
  EXPECT_EQ(box.left, 273);
  EXPECT_EQ(box.right, 387);
  box = GetPanelLabelBox(3);
  EXPECT_EQ(box.top, 96);
  EXPECT_EQ(box.bottom, 116);
  GetStrengthBoxOrigin(1, &x, &y);
  EXPECT_EQ(x, 249);
  EXPECT_EQ(y, 117);
  // The cells form two rows of five. The first lies 8 right of and 3 below the box origin (14 + 8
  // = 22, 117 + 3 = 120), columns are 33 apart and rows 23. Cell 9 is column 4 of the second row:
  // x 22 + 132 = 154, y 143. Cells 4 and 5 test the turn from one row to the next.
  struct Case {
    int cell, x, y;
  } cells[] = {{0, 22, 120}, {4, 22 + 4 * 33, 120}, {5, 22, 143}, {9, 22 + 4 * 33, 143}};
  for (const Case& c : cells) {
    GetStrengthIconPos(14, 117, c.cell, &x, &y);
    EXPECT_EQ(x, c.x) << c.cell;
    EXPECT_EQ(y, c.y) << c.cell;
  }
}

TEST_F(PlayDialogsTest, PanelGatesAnswerUnshownWhenTheGameWindowIsNotActive) {
  // A gate answers -1 when the panel may be shown; any other value is the answer given in its
  // place. The forecast answers 1 whichever flag is clear. The result panel answers 0 for an
  // inactive frame and 1 for an inactive application, and the last row shows that the frame
  // decides when both are clear.
  struct Case {
    int frame, app, forecast, result;
  } cases[] = {{1, 1, -1, -1}, {0, 1, 1, 0}, {1, 0, 1, 1}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    g_frameActive = c.frame;
    g_appActive = c.app;
    EXPECT_EQ(GetTempBattleGate(), c.forecast) << c.frame << c.app;
    EXPECT_EQ(GetBattleResultGate(), c.result) << c.frame << c.app;
  }
}

// ---------------------------------------------------------------- notices

TEST_F(PlayDialogsTest, CrashNoticeNamesTheUnitAndSaysWhenItWasCarrying) {
  int plane = PlaceParty(1, 0, kOwTransportPlane, 5, 5);
  int tank = PlaceParty(1, 1, kOwTank, 5, 6);
  Name(plane, "Cargo One");
  char name[17], second[kNoticeLineBytes];
  // The plane is formatted twice, before and after the tank goes aboard, so the second line can
  // only come from its cargo. An empty plane gives an empty line, not a missing one, and the call
  // still returns 1.
  ASSERT_EQ(FormatFallNoticeLines(plane, name, second), 1);
  EXPECT_STREQ(name, "Cargo One");
  EXPECT_STREQ(second, "");
  PutAboard(tank, plane);
  ASSERT_EQ(FormatFallNoticeLines(plane, name, second), 1);
  EXPECT_STREQ(second, "輸送中でした。");
  // Index 100 has no party here and -1 lies before the table. Both are refused, and the name is
  // emptied, so "Cargo One" from the earlier call cannot be shown for the wrong unit.
  EXPECT_EQ(FormatFallNoticeLines(100, name, second), 0);
  EXPECT_EQ(FormatFallNoticeLines(-1, name, second), 0);
  EXPECT_STREQ(name, "");
}

TEST_F(PlayDialogsTest, RuinAndSurrenderTextsCarryTheNationNames) {
  SetFieldText(GetNation(1)->name, 16, "BLUE");
  SetFieldText(GetNation(2)->name, 16, "RED");
  char text[kNoticeLineBytes], other[kNoticeLineBytes];
  FormatRuinNoticeText(2, text);
  EXPECT_STREQ(text, "REDは、滅亡しました。");
  // A number that is no nation gives an empty text instead of a sentence without a name.
  FormatRuinNoticeText(9, text);
  EXPECT_STREQ(text, "");
  // The order of the arguments matters: the nation that receives the surrender comes first, the
  // one that surrenders second. The first line out names the second argument, so (1, 2) reads
  // "RED" and then "BLUE".
  FormatSurrenderLines(1, 2, text, other);
  EXPECT_STREQ(text, "REDが");
  EXPECT_STREQ(other, "BLUEに");
  FormatSurrenderRecommendationLine(1, text);
  EXPECT_STREQ(text, "BLUEは");
}

TEST_F(PlayDialogsTest, LabelBreachNoticeShowsOnlyWhereThisMachineSeesIt) {
  int row = GetNationLabelRow(2, kLabelFirstVictory);
  // The label's position must be the hex whose sight mask the loop changes, since in a network
  // game the gate depends on whether that hex is seen from this machine.
  LabelRecord* label = GetLabelTable() + row;
  label->owner = 2;
  label->x = 20;
  label->y = 30;
  struct Case {
    int frame, app, local, seen, gate;
  } cases[] = {
      {1, 1, 1, 0, -1},  // a local game does not ask who sees it
      {0, 1, 1, 0, 1},   // the frame not active: counts as seen (1)
      {1, 0, 1, 0, 0},   // the application inactive
      {1, 1, 0, 1, -1},
      {1, 1, 0, 0, 0},   // a network game, the hex unseen here
  };
  for (const Case& c : cases) {
    g_frameActive = c.frame;
    g_appActive = c.app;
    SetLocalGame(c.local);
    SessionQueryHooks session = {nullptr, [](int) { return 0; }, nullptr};  // this machine plays BLUE
    SetSessionQueryHooks(&session);
    HexCell* cell = GetHexCell(20, 30);
    // Bit 0 belongs to nation 1, which this machine plays in the network rows. 0x02 leaves the hex
    // seen by another nation but not here, so a gate that only tested for a non-zero mask would
    // fail the last row.
    cell->sightMask = c.seen ? 0x01 : 0x02;
    EXPECT_EQ(GetLabelBreachGate(row), c.gate) << c.frame << c.app << c.local << c.seen;
  }
  SetLocalGame(1);
  SetSessionQueryHooks(nullptr);
  g_frameActive = g_appActive = 1;
  // The rows just before and just after the table are refused with 0. The flags were put back to
  // active first, so the refusal is due to the row alone.
  EXPECT_EQ(GetLabelBreachGate(-1), 0);
  EXPECT_EQ(GetLabelBreachGate(kLabelCount), 0);
  SetFieldText(GetNation(2)->name, 16, "RED");
  char lines[3][kNoticeLineBytes];
  FormatLabelBreachLines(row, lines);
  EXPECT_STREQ(lines[0], "REDの");
  EXPECT_STREQ(lines[1], "勝利条件ラベルが");
  EXPECT_STREQ(lines[2], "突破されました！");
}

TEST_F(PlayDialogsTest, OccupationNoticeShowsTheKindsPictureAndTitleAndTheCapturersLabel) {
  struct Case {
    int kind, ok, column, row;
    const char* title;
  } cases[] = {
      {kSiteCapital, 1, 0, 1, "首都占領"},   {kSiteCity, 1, 1, 1, "都市占領"},
      {kSiteAirBase, 1, 0, 0, "空軍基地占領"}, {kSiteArmyBase, 1, 1, 0, "陸軍基地占領"},
      {kSiteNavalBase, 1, 2, 0, "海軍基地占領"}, {kTerrainPlain, 0, 0, 0, "平地占領"},
  };
  for (const Case& c : cases) {
    // Starting at -1 proves that the call writes both cells even when it fails: plain terrain
    // returns 0 but leaves column 0 and row 0. Its title is still formed.
    int column = -1, row = -1;
    EXPECT_EQ(GetOccupationPictureCell(c.kind, &column, &row), c.ok) << c.kind;
    EXPECT_EQ(column, c.column) << c.kind;
    EXPECT_EQ(row, c.row) << c.kind;
    char title[kNoticeLineBytes];
    FormatOccupationTitle(c.kind, title);
    EXPECT_STREQ(title, c.title);
  }
  int site = MakeSite(3, kSiteCity, 2, 12, 12);
  char line[kNoticeLineBytes];
  EXPECT_EQ(FormatOccupationLabelLine(1, site, line), 0) << "no label on the site";
  EXPECT_STREQ(line, "");
  // The label is tied to the site through its target and put on the same hex. Before this, the
  // same call returned 0 with an empty line, so a caller can leave the line out.
  LabelRecord* label = GetLabelTable() + GetNationLabelRow(1, kLabelFirstSite);
  label->target = (u16)site;
  label->x = 12;
  label->y = 12;
  label->onMap = 1;
  // The comment's blank is dropped in the output: "Port Town" becomes "PortTown" between the
  // corner brackets.
  SetFieldText(label->comment, sizeof label->comment, "Port Town");
  EXPECT_EQ(FormatOccupationLabelLine(1, site, line), 1);
  EXPECT_STREQ(line, "｢PortTown｣");
  g_frameActive = 0;
  EXPECT_EQ(GetOccupationGate(), 0);
  g_frameActive = 1;
  EXPECT_EQ(GetOccupationGate(), -1);
}

TEST_F(PlayDialogsTest, MarketNoticeIsForThePersonHereAfterTheFirstTurn) {
  // The gate opens only if the nation is played by a person at this machine and the turn is past
  // 1. Turns 0 and 1 are both refused for a person, and turn 5 does not help a computer or an
  // unused nation. In the network rows slot 0 is this machine, so slot 1 stays closed.
  struct Case {
    int controller, local, turn, gate;
  } cases[] = {
      {kControllerHuman, 1, 2, -1},  {kControllerLocalHuman, 1, 5, -1},
      {kControllerHuman, 1, 1, 0},   {kControllerHuman, 1, 0, 0},
      {kControllerComputer, 1, 5, 0}, {kControllerNone0, 1, 5, 0},
      {kControllerNetSlot0 + 1, 0, 5, 0},  // another machine's person
      {kControllerNetSlot0, 0, 5, -1},     // this machine is slot 0
  };
  for (const Case& c : cases) {
    SetLocalGame(c.local);
    SetController(1, c.controller);
    GetGameHeader()->turn = (u8)c.turn;
    EXPECT_EQ(GetPliceNoticeGate(1), c.gate) << c.controller << " turn " << c.turn;
  }
  // Nations run from 1 to 4, so 0 and 5 test the values just outside both ends.
  EXPECT_EQ(GetPliceNoticeGate(0), 0);
  EXPECT_EQ(GetPliceNoticeGate(5), 0);
  SetLocalGame(1);
  MakeSite(1, kSiteCapital, 1, 3, 3);
  MakeSite(2, kSiteCity, 1, 4, 4);
  GetNation(1)->funds = 12345;
  GetNation(1)->marketRate = 120;
  char funds[32], rate[32], income[32];
  FormatPliceValues(1, funds, rate, income);
  EXPECT_STREQ(funds, "12345");
  EXPECT_STREQ(rate, "120%");
  EXPECT_STREQ(income, "800");
}

// ---------------------------------------------------------------- replenishment

ReplenshRequest g_shown;
std::string g_shownStrength, g_shownFunds;
int g_shownIcons = 0, g_shownRows[10];
// Takes the place of the dialog while Replensh runs. It copies the request, since the test goes on
// using it after the call has returned, and formats the texts and icons at once, while party and
// funds are as the dialog would find them. The row array has ten places, so the icon count must
// not exceed ten.
int ShowAndRecord(const ReplenshRequest* request) {
  g_shown = *request;
  ReplenshDialogTexts texts;
  FormatReplenshTexts(request, &texts);
  g_shownStrength = texts.strength;
  g_shownFunds = texts.fundsLeft;
  g_shownIcons = GetReplenshIconCount(request);
  for (int i = 0; i < g_shownIcons; i++) g_shownRows[i] = GetReplenshIconRow(request, i);
  return 0;  // cancelled: nothing bought
}

TEST_F(PlayDialogsTest, ReplenishmentDialogShowsStrengthCostFundsLeftAndPlaneRows) {
  // The units offered are the least of the weapon's amount and what the funds pay for. In the
  // first row 7 + 2 = 9 and 100000 - 600 = 99400. In the second 6 are allowed but 1000 / 300 pays
  // for 3, so 4 + 3 = 7 and 1000 - 900 = 100.
  struct Case {
    int strength, count, price, funds;
    const char* strengthText;
    const char* fundsText;
    int icons, added;
  } cases[] = {
      {7, 2, 300, 100000, " 7→ 9", "     99400", 9, 2},  // at most the weapon's count
      {4, 6, 300, 1000, " 4→ 7", "       100", 7, 3},   // the funds pay for three
  };
  int site = MakeSite(1, kSiteAirBase, 1, 8, 8);
  int p = PlaceParty(1, 0, kRwRepairable, 8, 8);
  Stow(p, site);
  GetDialogHooks()->showReplenshDialog = ShowAndRecord;
  for (const Case& c : cases) {
    Party(p)->strength = (u8)c.strength;
    GetWeaponTable()[kRwRepairable].replenishAmount = (u8)c.count;
    GetWeaponTable()[kRwRepairable].price = (u16)c.price;
    GetNation(1)->funds = c.funds;
    ASSERT_EQ(CanBeReplenished(p), 1);
    EXPECT_EQ(Replensh(p), 0) << "cancelled";
    // The hook answers 0, so nothing may be taken from the nation or added to the party; a
    // purchase booked before the dialog's answer would show here.
    EXPECT_EQ((int)Party(p)->strength, c.strength) << "cancel leaves the strength";
    EXPECT_EQ((int)GetNation(1)->funds, c.funds) << "and the funds";
    EXPECT_EQ(g_shownStrength, c.strengthText);
    EXPECT_EQ(g_shownFunds, c.fundsText);
    ASSERT_EQ(g_shownIcons, c.icons);
    // Icons for the strength the unit already has use row 1, those to be bought row 5. At strength
    // 4 with 3 added, icons 0 to 3 are in row 1 and 4 to 6 in row 5.
    for (int i = 0; i < c.icons; i++) EXPECT_EQ(g_shownRows[i], i < c.strength ? 1 : 5) << i;
    EXPECT_EQ(GetReplenshIconCode(&g_shown), GetWeapon(kRwRepairable)->weaponClass);
  }
  ReplenshDialogTexts texts;
  // The saved request is still that of the last case, so the cost is 3 units at 300, right-aligned
  // in six characters.
  ASSERT_EQ(FormatReplenshTexts(&g_shown, &texts), 1);
  EXPECT_STREQ(texts.cost, "   900");
  EXPECT_STREQ(texts.weaponName, "W10");
  ReplenshRequest freeSlot = {};
  freeSlot.party = 100;
  EXPECT_EQ(FormatReplenshTexts(&freeSlot, &texts), 0);
  EXPECT_EQ(GetReplenshIconCode(&freeSlot), kNoIndex);
}

// ---------------------------------------------------------------- boarding list

TEST_F(PlayDialogsTest, BoardingListOffersTheCellsCarrierThenTheSitesStoredUnits) {
  int fighter = PlaceParty(1, 0, kOwFighter, 10, 10);
  int carrier = PlaceParty(1, 1, kRwCarrier, 11, 10);
  int other = PlaceParty(1, 2, kOwFighter, 12, 10);
  Name(carrier, "Big Deck");
  // The list builder takes no moving unit as an argument: it reads it from the order state, which
  // has to be set before the call.
  GetPartyOrderState()->party = (u8)fighter;
  PutAboard(other, carrier);
  // Works on a copy, so the occupant can be changed further down without touching the map.
  HexCell cell = *GetHexCell(11, 10);
  PlaceOnEntry entries[kPlaceOnMaxEntries];
  int count = 0;
  // The result is the index of the first entry that may be boarded, here 0, and not a success
  // flag; -1 means there is none.
  EXPECT_EQ(BuildPlaceOnList(&cell, entries, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(entries[0].unit, carrier);
  EXPECT_EQ(entries[0].available, 1);
  EXPECT_EQ(entries[0].nation, 1);
  EXPECT_EQ(entries[0].iconCode, 13);
  // Columns are separated by tabs: an empty one, the name right-aligned in 16 bytes, the strength,
  // whether the unit has acted, and load over capacity. One fighter is already aboard, hence 1/4.
  EXPECT_STREQ(entries[0].text, "\t        Big Deck\t10\t未\t1/4\t");
  // Already aboard: the moving unit is not counted.
  PutAboard(fighter, carrier);
  Party(carrier)->flags |= kPartyActed;
  BuildPlaceOnList(&cell, entries, &count);
  EXPECT_STREQ(entries[0].text, "\t        Big Deck\t10\t済\t1/4\t");
  // The moving unit on the cell itself is no candidate.
  cell.party = (u8)fighter;
  EXPECT_EQ(BuildPlaceOnList(&cell, entries, &count), -1);
  EXPECT_EQ(count, 0);
}

TEST_F(PlayDialogsTest, BoardingListOfASiteMarksWhatMayBeBoardedAndBlanksUnitsWithoutCapacity) {
  int base = MakeSite(2, kSiteNavalBase, 1, 20, 20, 6);
  int fighter = PlaceParty(1, 0, kOwFighter, 19, 20);
  int tank = PlaceParty(1, 1, kOwTank, 20, 20);
  int carrier = PlaceParty(1, 2, kRwCarrier, 21, 20);
  // The order of storing is the order of the list, so the tank becomes entry 0 and the carrier
  // entry 1.
  Stow(tank, base);
  Stow(carrier, base);
  GetPartyOrderState()->party = (u8)fighter;
  HexCell cell = *GetHexCell(20, 20);
  cell.party = kNoIndex;
  PlaceOnEntry entries[kPlaceOnMaxEntries];
  int count = 0;
  // The tank is listed but cannot take the fighter, so the first boardable index is 1 while the
  // count is 2. Callers need both values.
  EXPECT_EQ(BuildPlaceOnList(&cell, entries, &count), 1) << "the carrier, second in storage order";
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].unit, tank);
  EXPECT_EQ(entries[0].available, 0);
  // A unit without capacity gets five blanks where the load would stand.
  EXPECT_STREQ(entries[0].text, "\t              W0\t10\t未\t     ") << "stored units end without a tab";
  EXPECT_EQ(entries[1].unit, carrier);
  EXPECT_EQ(entries[1].available, 1);
  // Emptying the second place leaves a list with one entry and nothing to board: the count is 1
  // while the result is -1, so a non-zero count does not mean a choice exists.
  GetSite(base)->stored[1] = kNoIndex;  // only the tank left: nothing boardable
  EXPECT_EQ(BuildPlaceOnList(&cell, entries, &count), -1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(BuildPlaceOnList(nullptr, entries, &count), -1);
}

TEST_F(PlayDialogsTest, BoardingItemColumnsSplitAtTabsAndStepByTheirLength) {
  char columns[kPlaceOnColumns][kPlaceOnColumnBytes + 1];
  // The text starts with a tab, so column 0 is empty and the name is column 1. The closing tab
  // does not open a sixth column.
  EXPECT_EQ(SplitPlaceOnColumns("\t        Big Deck\t10\t未\t1/4\t", columns), 5);
  EXPECT_STREQ(columns[0], "");
  EXPECT_STREQ(columns[1], "        Big Deck");
  EXPECT_STREQ(columns[4], "1/4");
  // Column 0 starts 16 right of the item. Each column then moves the next by 7 for every byte of
  // its text plus 14: column 1 is 116 + 0 + 14 = 130, column 2 is 130 + 112 + 14 = 256, and column
  // 3, after the two bytes of "10", is 284.
  EXPECT_EQ(GetPlaceOnColumnX(100, columns, 0), 116);
  EXPECT_EQ(GetPlaceOnColumnX(100, columns, 1), 116 + 14);
  EXPECT_EQ(GetPlaceOnColumnX(100, columns, 2), 130 + 7 * 16 + 14);
  EXPECT_EQ(GetPlaceOnColumnX(100, columns, 3), 256 + 7 * 2 + 14);
  // Sixty characters are more than a column holds: the text is cut to the limit, and the array's
  // extra byte leaves room for the terminator.
  std::string longText = "\t" + std::string(60, 'A');
  EXPECT_EQ(SplitPlaceOnColumns(longText.c_str(), columns), 2);
  EXPECT_EQ(strlen(columns[1]), (size_t)kPlaceOnColumnBytes);
  EXPECT_EQ(SplitPlaceOnColumns(nullptr, columns), 0);
}

// ---------------------------------------------------------------- unit details

TEST_F(PlayDialogsTest, DetailsOfACarrierWithFourUnitsListThreeAndOneAndNoSentence) {
  int carrier = PlaceParty(1, 5, kRwCarrier, 30, 30, 7);
  GetWeaponTable()[kRwCarrier].cargoCapacity = 6;
  const char* names[4] = {"One", "Two", "Three", "Four"};
  for (int i = 0; i < 4; i++) {
    int p = PlaceParty(1, 10 + i, kOwFighter, 31 + i, 30);
    Name(p, names[i]);
    PutAboard(p, carrier);
  }
  Party(carrier)->experience = 33;
  Party(carrier)->morale = 4;
  PartyDetailsView view;
  ASSERT_EQ(BuildPartyDetailsView(carrier, &view), 1);
  EXPECT_EQ(view.showSentence, 0);
  EXPECT_EQ(view.cargoSentence, 1);
  ASSERT_EQ(view.cargoCount, 4);
  EXPECT_STREQ(view.cargoNames[3], "Four");
  int x, y;
  // Cargo names run three to a row: index 2 is the last in the first row at x 336, and index 3
  // returns to x 56, 21 lower.
  GetPartyDetailsCargoPos(2, &x, &y);
  EXPECT_EQ(x, 336);
  EXPECT_EQ(y, 185);
  GetPartyDetailsCargoPos(3, &x, &y);
  EXPECT_EQ(x, 56);
  EXPECT_EQ(y, 206);
  EXPECT_STREQ(view.experience, "33");
  EXPECT_STREQ(view.morale, "4");
  EXPECT_STREQ(view.x, "30");
  EXPECT_STREQ(view.fuel, "  7");
  EXPECT_STREQ(view.fuelMax, "/100");
  // The first figure is the smaller of speed and fuel, so fuel 7 leaves the speed of 6 whole; the
  // plain unit below, with fuel 2, shows 2/6.
  EXPECT_STREQ(view.speed, "6/6") << "the speed is held to the fuel: 6 moves, fuel 7";
  EXPECT_EQ(view.nation, 1);
}

TEST_F(PlayDialogsTest, DetailsOfAPlainUnitShowItsSlotsSpeedAndBoardingSentence) {
  // The weapon row is changed so that each display rule has a cause: the rivers ability turns the
  // speed blue, a range of 255 is written "-", and type 1 in slot 2 marks that slot as possible
  // while slot 0 stays unmarked.
  WeaponRecord* tank = GetWeaponTable() + kOwTank;
  tank->abilityFlags |= kAbilityRivers;
  tank->arms[1].range = 255;
  tank->arms[2].type = 1;
  tank->arms[0].attack = 77;
  int p = PlaceParty(2, 0, kOwTank, 3, 4, 2);
  Party(p)->ammunition = 3;
  PartyDetailsView view;
  ASSERT_EQ(BuildPartyDetailsView(p, &view), 1);
  EXPECT_EQ(view.showSentence, 1);
  EXPECT_EQ(view.cargoSentence, 0);
  EXPECT_EQ(view.cargoCount, 0);
  EXPECT_STREQ(view.speed, "2/6");
  EXPECT_EQ(view.speedBlue, 1);
  EXPECT_STREQ(view.ammunition, "3/5");
  EXPECT_STREQ(view.slots[0].range, "1");
  EXPECT_STREQ(view.slots[1].range, "-");
  EXPECT_EQ(view.slots[0].attack, 77);
  EXPECT_EQ(view.slots[2].possible, 1);
  EXPECT_EQ(view.slots[0].possible, 0);
  EXPECT_EQ(view.slots[2].y, 287);
  EXPECT_EQ(view.nation, 2);
  EXPECT_STREQ(view.moveType, "キャタピラ");
  // The fighter gets the same ability as the tank, so the colour can differ only because it flies.
  GetWeaponTable()[kOwFighter].abilityFlags |= kAbilityRivers;
  int f = PlaceParty(1, 0, kOwFighter, 9, 9);
  BuildPartyDetailsView(f, &view);
  EXPECT_EQ(view.speedBlue, 0) << "an aircraft is never blue";
  // A refused index still writes the view: nation becomes 5, one past the real nations, rather
  // than keeping the last unit's. An unused slot such as 77 is refused too.
  EXPECT_EQ(BuildPartyDetailsView(kNoIndex, &view), 0);
  EXPECT_EQ(view.nation, 5);
  EXPECT_EQ(BuildPartyDetailsView(77, &view), 0);
}

TEST_F(PlayDialogsTest, RenamingKeepsSixteenBytesOnACharacterBoundaryAndEmptiesCleanly) {
  int p = PlaceParty(1, 0, kOwTank, 3, 4);
  Name(p, "Old Name Here");
  char buffer[kPartyNameBytes + 1];
  ASSERT_EQ(GetPartyNameForEdit(p, buffer), 1);
  EXPECT_STREQ(buffer, "Old Name Here");
  // The limit is 16 bytes, not characters. Fifteen letters and a double-byte character make 17,
  // and cutting at 16 would keep half a character, so the whole character goes and 15 bytes
  // remain. "戦車隊" takes 6 bytes and fits.
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},  // 20 single-byte characters
      {"", ""},
      {"AAAAAAAAAAAAAAA戦", "AAAAAAAAAAAAAAA"},    // a double-byte character across byte 16
      {"戦車隊", "戦車隊"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetPartyNameFromEdit(p, c.text), 1);
    // A full name has no terminator in its field, so the copy needs a seventeenth byte before it
    // can be compared as a string.
    char name[17];
    CopyFieldText(name, Party(p)->name, 16);
    EXPECT_STREQ(name, c.name);
    // The rest of the field must be zero, not merely ended by one zero: each case writes over the
    // name of the case before, and the empty text has to clear all 16 bytes.
    for (size_t i = strlen(c.name); i < 16; i++) EXPECT_EQ(Party(p)->name[i], 0) << c.text << " byte " << i;
  }
  EXPECT_EQ(SetPartyNameFromEdit(100, "X"), 0);
  EXPECT_EQ(GetPartyNameForEdit(100, buffer), 0);
}

// ---------------------------------------------------------------- nation information

TEST_F(PlayDialogsTest, SiteProductionNamesTheMaskOrNone) {
  const char* expected[5] = {"地上", "なし", "空中", "地上", "海上"};
  char out[16];
  // Every call formats into the same buffer, so each text is compared before the next call
  // replaces it.
  for (int i = 0; i < 5; i++) EXPECT_STREQ(FormatSiteProduction(i, out), expected[i]) << i;
  EXPECT_STREQ(FormatSiteProduction(5, out), "なし");
}

TEST_F(PlayDialogsTest, NationInformationShowsTheNationsValuesAndCountsPerKind) {
  SetFieldText(GetNation(1)->name, 16, "BLUE");
  GetNation(1)->funds = 54321;
  GetGameHeader()->turn = 7;
  MakeSite(1, kSiteCapital, 1, 3, 3);
  MakeSite(2, kSiteCity, 1, 4, 4);
  MakeSite(3, kSiteCity, 1, 5, 4);
  MakeSite(4, kSiteAirBase, 2, 6, 4);
  // Sites count for their owner alone: the air base goes to nation 2, and the numbers 0 and 5
  // outside the nations give 0.
  EXPECT_EQ(CountNationSites(1), 3);
  EXPECT_EQ(CountNationSites(2), 1);
  EXPECT_EQ(CountNationSites(0), 0);
  EXPECT_EQ(CountNationSites(5), 0);
  NationInfoLines lines;
  BuildNationInfoLines(1, &lines);
  // The name is filled with blanks to 16 bytes, so "BLUE" is followed by twelve.
  EXPECT_STREQ(lines.name, "国名　BLUE            ");
  EXPECT_STREQ(lines.turn, "ターン数　　  7");
  EXPECT_STREQ(lines.funds, "軍事費　     54321");
  EXPECT_STREQ(lines.income, "収入　　      1100");
  EXPECT_STREQ(lines.kinds[1].count, "都市       2");
  EXPECT_STREQ(lines.kinds[1].capacity, "収納数     4");
  EXPECT_STREQ(lines.kinds[1].production, "生産    なし");
  // A kind the nation does not own keeps its line with a count of 0; the one air base on the map
  // is nation 2's.
  EXPECT_STREQ(lines.kinds[2].count, "空軍基地   0");
  EXPECT_EQ(lines.kinds[4].x, 23);
  EXPECT_EQ(lines.kinds[4].y, 180);
  EXPECT_EQ(lines.kinds[1].x, 190);
}

TEST_F(PlayDialogsTest, ToolRefreshRepaintsOnlyWhenFundsOrSitesChanged) {
  MakeSite(1, kSiteCapital, 1, 3, 3);
  GetNation(1)->funds = 1000;
  // The snapshot is what later states are compared with. It is read again after each change, so
  // every check sees one difference only: first the funds falling from 1000 to 850, then a second
  // site with the funds unchanged.
  NationInfoMemory memory = ReadNationInfoMemory();
  EXPECT_EQ(NationInfoNeedsRepaint(&memory), 0);
  GetNation(1)->funds = 850;  // a unit was produced
  EXPECT_EQ(NationInfoNeedsRepaint(&memory), 1);
  memory = ReadNationInfoMemory();
  MakeSite(2, kSiteCity, 1, 4, 4);
  EXPECT_EQ(NationInfoNeedsRepaint(&memory), 1);
  memory = ReadNationInfoMemory();
  GetNation(2)->funds = 5;  // another nation's funds do not count
  EXPECT_EQ(NationInfoNeedsRepaint(&memory), 0);
}

}  // namespace
