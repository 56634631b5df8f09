// The end-of-game results: outcomes and their sharing with allies, the winner test behind the
// result sound, the summary table's cells, the graph scales, ticks and lines, the pages and the
// dialog's frame of work.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/game_results.h"
#include "game/economy.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "graphics/music.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"

namespace {

// Builds a small game in memory for each test, at turn 10 of 30 with four named nations that
// nobody controls, and then checks what the results code derives from it. Tests fill in nation
// records and per-turn statistics; outcomes and summary cells come from the first, graph scales,
// ticks and lines mostly from the second. A graph scale is a snapshot, so it has to be fetched
// again after the header's turn changes. The last test runs the dialog from begin to end with
// recording hooks in place of the sound device.
class GameResultsTest : public ::testing::Test {
 protected:
  // Allocation comes first because everything after it writes into the game's tables. If it fails,
  // the fatal assertion keeps the test body from running, while TearDown still runs.
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    SetLocalGame(1);
    // A party slot without a weapon index is empty, so a test starts with no parties unless it
    // fills a slot itself.
    for (int i = 0; i < kPartyCount; i++) GetPartyTable()[i].weapon = kNoIndex;
    GameHeader* h = GetGameHeader();
    h->turn = 10;
    h->turnLimit = 30;
    h->nationInCharge = 1;
    SetFieldText(h->title, sizeof h->title, "ＴＥＳＴ");
    const char* names[4] = {"ブルー", "レッド", "グリーン", "イエロー"};
    for (int n = 1; n <= 4; n++) {
      NationRecord* r = GetNation(n);
      SetFieldText(r->name, sizeof r->name, names[n - 1]);
      r->controller = kControllerNone0;
      // A nation's alliance mask includes its own bit, n - 1: nation 3 starts with 0x04.
      r->allianceBits = (u8)(1 << (n - 1));
    }
  }
  // Also runs after a failed assertion, so network mode and hooks set by one test do not reach the
  // next.
  void TearDown() override {
    SetLocalGame(1);
    SetFrameHooks(nullptr);
    SetMediaDeviceHooks(nullptr);
    CloseMusic();
    FreeGameData();
  }
  // Callers pass only the other allies, since the own bit is added here: nation 1 with Bit(3)
  // stores 0x05. A fall of 0 means the nation still stands. In conqueror, the low bits name the
  // nation and 0x80 marks a surrender, so 0x81 is a surrender to nation 1. Funds, names and
  // statistics are left as they were.
  void Nation(int n, int controller, int allies, int fall = 0, int conqueror = 0) {
    NationRecord* r = GetNation(n);
    r->controller = (u8)controller;
    r->allianceBits = (u8)(allies | 1 << (n - 1));
    r->turnOfFall = (u8)fall;
    r->conqueror = (u8)conqueror;
  }
  // Element 0 belongs to nation 1, so the vector can be compared directly with a row of expected
  // results.
  std::vector<int> Results() {
    int r[4];
    ComputeWarResults(r);
    return std::vector<int>(r, r + 4);
  }
  static int Bit(int n) { return 1 << (n - 1); }
};

// The turn of the fall decides the wording: at turn 10, a fall in turn 10 is a defeat and one in
// turn 4 is destruction, while the surrender flag overrides both. In the third case nation 1 falls
// in turn 10, its standing ally 3 shares the defeat, and nation 2 wins. In the fourth, the limit
// is not reached, so the standing human nation 1 wins and the unallied computer nation 4 loses.
TEST_F(GameResultsTest, OutcomesOfTheEdgeCases) {
  struct Case {
    const char* what;
    int turn, limit;
    // Indexed by nation number minus one; a controller of 0 means the nation does not take part.
    int controller[4], allies[4], fall[4], conqueror[4];
    std::vector<int> results;
    int winner;
  } cases[] = {
      {"the turn limit with two unallied nations standing: a draw, the defeat sound", 30, 30,
       {kControllerHuman, kControllerComputer, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
       {kWarDraw, kWarDraw, kWarUndecided, kWarUndecided}, 0},
      {"the turn limit with only allies standing: victory", 30, 30,
       {kControllerHuman, kControllerComputer, kControllerComputer, 0}, {Bit(2), Bit(1), 0, 0}, {0, 0, 12, 0},
       {0, 0, 1, 0}, {kWarVictory, kWarVictory, kWarDestroyed, kWarUndecided}, 1},
      {"a person's nation fell in the last turn: defeat, shared with the allies that stand", 10, 30,
       {kControllerHuman, kControllerComputer, kControllerComputer, 0}, {Bit(3), 0, Bit(1), 0}, {10, 0, 0, 0},
       {2, 0, 0, 0}, {kWarDefeat, kWarVictory, kWarDefeat, kWarUndecided}, 0},
      {"a computer nation that surrendered earlier", 10, 30,
       {kControllerHuman, kControllerComputer, 0, kControllerComputer}, {0, 0, 0, 0}, {0, 5, 0, 0},
       {0, 0x81, 0, 0}, {kWarVictory, kWarSurrendered, kWarUndecided, kWarDefeat}, 1},
      {"a person's nation destroyed before the last turn; a computer that fell now", 10, 30,
       {kControllerHuman, kControllerComputer, kControllerComputer, 0}, {0, 0, 0, 0}, {4, 10, 0, 0},
       {3, 3, 0, 0}, {kWarDestroyed, kWarDefeat, kWarVictory, kWarUndecided}, 0},
      {"a person plays every nation at this machine (controller 4)", 10, 30,
       {kControllerLocalHuman, kControllerHuman, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
       {kWarVictory, kWarVictory, kWarUndecided, kWarUndecided}, 1},
  };
  for (const Case& c : cases) {
    GetGameHeader()->turn = (u8)c.turn;
    GetGameHeader()->turnLimit = (u8)c.limit;
    // All four nations are rewritten for each case, because the fixture is built once for the
    // whole loop and earlier falls or alliances would otherwise carry over.
    for (int n = 1; n <= 4; n++) Nation(n, c.controller[n - 1], c.allies[n - 1], c.fall[n - 1], c.conqueror[n - 1]);
    EXPECT_EQ(Results(), c.results) << c.what;
    EXPECT_EQ(IsLocalSideWinner(), c.winner) << c.what;
  }
}

TEST_F(GameResultsTest, ShareResultGivesOnlyUndecidedStandingAllies) {
  Nation(1, kControllerHuman, Bit(2) | Bit(3) | Bit(4));
  Nation(2, kControllerComputer, 0);
  Nation(3, kControllerComputer, 0, 4);  // fallen
  Nation(4, 0, 0);                       // not taking part
  int results[4] = {kWarUndecided, kWarUndecided, kWarUndecided, kWarUndecided};
  results[1] = kWarDraw;
  // The mask passed is 0x0F, which includes nation 1's own bit, so the function itself has to
  // leave out the giver.
  ShareResultWithAllies(results, 1, GetNation(1)->allianceBits, kWarDefeat);
  EXPECT_EQ(results[1], kWarDraw);  // already decided
  EXPECT_EQ(results[2], kWarUndecided);
  EXPECT_EQ(results[3], kWarUndecided);
  // With the draw cleared, nation 2 meets every condition, which shows that the earlier draw was
  // what blocked the sharing.
  results[1] = kWarUndecided;
  ShareResultWithAllies(results, 1, GetNation(1)->allianceBits, kWarDefeat);
  EXPECT_EQ(results[1], kWarDefeat);
  EXPECT_EQ(results[0], kWarUndecided);  // never the nation itself
}

TEST_F(GameResultsTest, SummaryCells) {
  Nation(1, kControllerHuman, Bit(3));
  Nation(2, kControllerComputer, 0, 5, 0x81);
  Nation(3, kControllerComputer, Bit(1));
  GetNation(1)->funds = 123456;
  // The name holds a full-width space, which the summary cell must drop.
  SetFieldText(GetNation(1)->productionTypeName, 16, "機甲　師団");
  GetGameHeader()->productionTypeChangeable = 1;
  // Spending is summed over the turns: 700 in turn 3 and 50 in turn 10 give the 750 expected in
  // cell 4.
  GetTurnStatsRow(1, 3)->productionSpending = 700;
  GetTurnStatsRow(1, 10)->productionSpending = 50;
  GetTurnStatsRow(1, 4)->partiesLost = 3;
  GameEffectSummary s;
  BuildGameEffectSummary(&s);
  EXPECT_STREQ(s.mapTitle, "ＴＥＳＴ");
  EXPECT_STREQ(s.turnText, "10");
  const SummaryColumn& blue = s.column[0];
  EXPECT_EQ(blue.result, kWarVictory);
  EXPECT_STREQ(blue.cells[0], "ブルー");
  EXPECT_STREQ(blue.cells[1], "機甲師団");
  EXPECT_STREQ(blue.cells[2], "人間");
  // Alliance marks hold nation numbers and leave out the nation itself: mask 0x05 gives the single
  // mark 3. A nation without allies gets a text in cell 3 instead.
  EXPECT_EQ(blue.markCount, 1);
  EXPECT_EQ(blue.marks[0], 3);
  EXPECT_STREQ(blue.cells[4], "750");
  EXPECT_STREQ(blue.cells[5], "123456");
  EXPECT_STREQ(blue.cells[6], "3");
  EXPECT_STREQ(blue.cells[7], "勝利");
  EXPECT_STREQ(blue.cells[8], "－－");
  // The last row shows the current turn for a nation that still stands and the turn of the fall
  // for one that does not.
  EXPECT_STREQ(blue.cells[9], "10");
  const SummaryColumn& red = s.column[1];
  EXPECT_EQ(red.result, kWarSurrendered);
  EXPECT_STREQ(red.cells[2], "コンピュータ");
  EXPECT_STREQ(red.cells[3], "なし");
  EXPECT_STREQ(red.cells[7], "降伏");
  EXPECT_STREQ(red.cells[8], "ブルー");  // its conqueror
  EXPECT_STREQ(red.cells[9], "5");       // the turn of its fall
  EXPECT_EQ(s.column[2].result, kWarVictory);  // BLUE's ally shares the victory
  const SummaryColumn& yellow = s.column[3];
  EXPECT_EQ(yellow.result, kWarUndecided);
  EXPECT_STREQ(yellow.cells[0], "－－");
  EXPECT_STREQ(yellow.cells[2], "不参加");
  EXPECT_STREQ(yellow.cells[9], "－－");
  // Without production types the row says so; in a network game only the computer is named.
  GetGameHeader()->productionTypeChangeable = 0;
  SetLocalGame(0);
  GetNation(3)->controller = kControllerNetSlot0 + 1;
  BuildGameEffectSummary(&s);
  EXPECT_STREQ(s.column[0].cells[1], "－－");
  EXPECT_STREQ(s.column[2].cells[2], "人間");
  EXPECT_STREQ(s.column[1].cells[2], "コンピュータ");
  // Outcome texts.
  EXPECT_STREQ(LoadStringShort(GetWarResultTextId(kWarDefeat)), "敗北");
  EXPECT_STREQ(LoadStringShort(GetWarResultTextId(kWarDestroyed)), "滅亡");
  EXPECT_STREQ(LoadStringShort(GetWarResultTextId(kWarDraw)), "引分");
  // Zero means there is no text for an undecided nation.
  EXPECT_EQ(GetWarResultTextId(kWarUndecided), 0);
}

TEST_F(GameResultsTest, TableLayout) {
  EXPECT_EQ(GetSummaryLabelRect(0).top, 110);
  // Rows are 21 pixels apart and a label is 12 high: row 9 starts at 110 + 9 * 21 = 299 and ends
  // at 311.
  EXPECT_EQ(GetSummaryLabelRect(9).bottom, 122 + 189);
  // Nations count from 1 and rows from 0. Columns are 124 pixels apart, so nation 4 is shifted by
  // 3 * 124 = 372, and row 2 starts at 110 + 2 * 21 = 152.
  SummaryRect cell = GetSummaryCellRect(4, 2);
  EXPECT_EQ(cell.left, 123 + 372);
  EXPECT_EQ(cell.right, 245 + 372);
  EXPECT_EQ(cell.top, 152);
  int x, y;
  // Two marks 16 pixels apart take 31 pixels and are centred in the column; the second one lands
  // at 123 + 46 + 16 = 185. The 63 in y is three rows down, the alliance row.
  GetAllyMarkPos(1, 2, 1, &x, &y);
  EXPECT_EQ(x, 123 + (123 - 31) / 2 + 16);
  EXPECT_EQ(y, 110 + 63 - 2);
  EXPECT_STREQ(kSummaryRowLabels[9], "終了ターン");
}

// In Shift-JIS the full-width space is 0x81 0x40, and the small "ァ" is 0x83 0x40. Both bytes must
// therefore be matched as a pair; removing by the second byte alone would damage the letter.
TEST_F(GameResultsTest, RemoveSpacesKeepsDoubleByteCharacters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"人　　　　間", "人間"}, {"  12", "12"}, {"ァ　ア", "ァア"}, {"a b\x81\x40", "ab"}, {"", ""}};
  for (const Case& c : cases) {
    // The text is edited in place, so a string literal has to be copied into a writable buffer
    // first.
    char text[32];
    snprintf(text, sizeof text, "%s", c.in);
    RemoveSpaces(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

// Scales climb by turns of 5 and 2 (100, 500, 1000, and so on), and the first one not below the
// largest value is taken: 500 stays at 500, while 501 goes to 1000. The last case needs
// 5000000000, which does not fit in 32 bits, hence the long long.
TEST_F(GameResultsTest, GraphScales) {
  struct Case {
    long long largest, scale;
  } cases[] = {{0, 100}, {100, 100}, {101, 500}, {500, 500}, {501, 1000}, {5000000, 5000000}, {5000001, 10000000},
               {2000000000, 5000000000LL}};
  for (const Case& c : cases) EXPECT_EQ(PickStatsScale(c.largest), c.scale) << c.largest;
  Nation(1, kControllerHuman, 0);
  Nation(2, kControllerComputer, 0);
  // Turn 50 is the last that fits the short axis, at 10 pixels per turn. From turn 51 the axis
  // covers 100 turns at 5 pixels, so it stays 500 pixels wide.
  GetGameHeader()->turn = 50;
  GetTurnStatsRow(2, 20)->income = 501;
  StatsGraphScale s = GetStatsGraphScale(2);
  EXPECT_EQ(s.turns, 50);
  EXPECT_EQ(s.pixelsPerTurn, 10);
  EXPECT_EQ(s.labelStep, 1);
  EXPECT_EQ(s.value, 1000);
  EXPECT_EQ(s.unit, 20);
  // The graph is 300 pixels high, 50 units of 6. With a scale of 1000 a unit is 20, so 500 is 25
  // units up, at y 170. Negative values are held to the base line at 320.
  EXPECT_EQ(GetStatsGraphY(500, s), 320 - 25 * 6);
  EXPECT_EQ(GetStatsGraphY(-7, s), 320);
  EXPECT_EQ(GetStatsGraphY(1000, s), 20);
  GetGameHeader()->turn = 51;
  s = GetStatsGraphScale(2);
  EXPECT_EQ(s.turns, 100);
  EXPECT_EQ(s.pixelsPerTurn, 5);
  EXPECT_EQ(s.labelStep, 10);
  GetGameHeader()->turn = 200;  // a bad saved game: held to the table
  EXPECT_EQ(GetStatsGraphScale(1).currentTurn, 100);
  // Each statistic reads its own field.
  TurnStats* row = GetTurnStatsRow(3, 7);
  row->sitesHeld = 1;
  row->income = 2;
  row->partiesHeld = 3;
  row->forceValue = 4;
  row->enemyStrengthDestroyed = 5;
  row->strengthLost = 6;
  row->valueLost = 7;
  // The field values equal the statistic numbers, so a statistic that reads the wrong field fails.
  // A statistic, turn or nation out of range gives 0.
  for (int k = 1; k <= 7; k++) EXPECT_EQ(GetTurnStatistic(k, 3, 7), k);
  EXPECT_EQ(GetTurnStatistic(8, 3, 7), 0);
  EXPECT_EQ(GetTurnStatistic(1, 3, 101), 0);
  EXPECT_EQ(GetTurnStatistic(1, 5, 7), 0);
}

TEST_F(GameResultsTest, AxisTicksAndLabels) {
  GetGameHeader()->turn = 20;
  StatsGraphScale s = GetStatsGraphScale(1);
  GraphTick ticks[128];
  int n = BuildStatsGraphXTicks(s, ticks, 128);
  // An axis of 50 turns has a tick for each turn including 0, hence 51. Tick 10 stands at 70 + 10
  // * 10 = 170; its label begins 4 pixels to the left for two digits, against 6 for the three
  // digits of "100".
  ASSERT_EQ(n, 51);
  EXPECT_EQ(ticks[10].x1, 170);
  EXPECT_EQ(ticks[10].y1, 316);
  EXPECT_EQ(ticks[10].y2, 324);
  EXPECT_STREQ(ticks[10].label, "10");
  EXPECT_EQ(ticks[10].labelX, 166);
  EXPECT_EQ(ticks[3].hasLabel, 0);
  EXPECT_EQ(ticks[3].y1, 318);
  GetGameHeader()->turn = 70;
  s = GetStatsGraphScale(1);
  n = BuildStatsGraphXTicks(s, ticks, 128);
  // On the 100-turn axis there is one tick per ten turns, so tick 10 is turn 100 at 70 + 100 * 5 =
  // 570.
  ASSERT_EQ(n, 11);
  EXPECT_STREQ(ticks[10].label, "100");
  EXPECT_EQ(ticks[10].labelX, 570 - 6);
  n = BuildStatsGraphYTicks(s, ticks, 128);
  ASSERT_EQ(n, 50);
  int labels = 0;
  for (int i = 0; i < n; i++) labels += ticks[i].hasLabel;
  // The vertical ticks go upwards from d = 98 in steps of 2, and labels fall on d = 90, 80 and so
  // on to 10. The full value at the top has no tick label; FormatStatsScaleLabel gives its text
  // separately.
  EXPECT_EQ(labels, 9);
  // d = 90 is the lowest labelled tick: V / 10 at y 3 * 90 + 14.
  EXPECT_EQ(ticks[4].y1, 20 + 270);
  EXPECT_EQ(ticks[4].x1, 66);
  EXPECT_STREQ(ticks[4].label, "     10");
  EXPECT_EQ(ticks[4].labelY, 284);
  EXPECT_EQ(ticks[0].x1, 68);  // d = 98: a short tick
  char label[16];
  FormatStatsScaleLabel(s, label, sizeof label);
  EXPECT_STREQ(label, "    100");
}

TEST_F(GameResultsTest, LinesStopAtTheFallAndTheLocalNationLiesOnTop) {
  Nation(1, kControllerComputer, 0);
  Nation(2, kControllerHuman, 0, 12);
  GetGameHeader()->turn = 20;
  // Values go on rising to turn 20, past the fall in turn 12, so a line that ran on would be
  // noticed.
  for (int t = 0; t <= 20; t++) GetTurnStatsRow(2, t)->sitesHeld = (s16)(t * 5);
  StatsGraphScale s = GetStatsGraphScale(1);
  ASSERT_EQ(s.value, 100);
  GraphSegment segments[128];
  int n = BuildStatsGraphLine(1, 0, 20, 2, s, segments, 128);
  // A segment joins two neighbouring turns, so thirteen turns give twelve segments. The last ends
  // at turn 12 with the value 60: 30 units of 2, or 180 pixels up, at y 140.
  ASSERT_EQ(n, 12);  // turns 0-12
  EXPECT_EQ(segments[11].x2, 70 + 12 * 10);
  EXPECT_EQ(segments[11].y2, 320 - (60 / 2) * 6);
  EXPECT_EQ(segments[0].x1, 70);
  EXPECT_EQ(segments[0].y1, 320);
  EXPECT_EQ(BuildStatsGraphLine(1, 0, 20, 3, s, segments, 128), 0);  // never took part
  EXPECT_EQ(BuildStatsGraphLine(1, 0, 5, 1, s, segments, 128), 5);
  // A single turn has no neighbour to join, so there is no segment.
  EXPECT_EQ(BuildStatsGraphLine(1, 0, 0, 1, s, segments, 128), 0);
  int order[5];
  // The human nation adds a fifth entry at the end, so its line is drawn over the others; without
  // a human nation the count is 4.
  ASSERT_EQ(GetStatsGraphLineOrder(order), 5);
  EXPECT_EQ(order[4], 2);
  Nation(2, kControllerComputer, 0);
  EXPECT_EQ(GetStatsGraphLineOrder(order), 4);
  EXPECT_EQ(GetNationLineColour(1), 0x00FFFFu);
  EXPECT_EQ(GetNationLineColour(4), 0xFFFF00u);
}

TEST_F(GameResultsTest, PagesButtonsAndTicks) {
  EXPECT_STREQ(GetGameEffectPageTitle(1), "領土数：数");
  EXPECT_STREQ(GetGameEffectPageTitle(7), "被害額：価格");
  EXPECT_STREQ(GetGameEffectPageTitle(0), "");
  // A page without the button gives a null pointer, whereas a page without a title gives an empty
  // string.
  EXPECT_EQ(GetNextButtonText(0), nullptr);
  EXPECT_STREQ(GetNextButtonText(4), "次へ");
  EXPECT_STREQ(GetNextButtonText(8), "終了");
  EXPECT_EQ(GetNextPage(7), 8);
  // -1 tells the caller that there is no further page, while going back from page 0 stays there.
  EXPECT_EQ(GetNextPage(8), -1);
  EXPECT_EQ(GetPreviousPage(0), 0);
  EXPECT_EQ(GetPreviousPage(5), 4);
  GetGameHeader()->turn = 3;
  EXPECT_EQ(ShouldDrawGraphTick(0, 0), 0);
  EXPECT_EQ(ShouldDrawGraphTick(8, 0), 0);
  // Ticks are drawn only on graph pages, and only up to the current turn: 3 is drawn and 4 is not.
  EXPECT_EQ(ShouldDrawGraphTick(2, 3), 1);
  EXPECT_EQ(ShouldDrawGraphTick(2, 4), 0);
}

// The recorders below append here in call order, so one comparison checks both which sounds play
// and their sequence.
std::vector<std::string> g_media;
int RecOpen(const char* path, unsigned* id) {
  g_media.push_back(std::string("open ") + path);
  *id = 1;
  return 1;
}
void RecPlay(unsigned, WindowRef, int) { g_media.push_back("play"); }
int RecWave(const char* path, int) {
  g_media.push_back(std::string("wave ") + path);
  return 1;
}
int Active() { return 1; }
int g_frame;

// Nation 2 is in charge, so nation 3 has not yet had its turn and its statistics for turn 10 must
// be filled in when the dialog begins. Nation 1 is human and still stands, which makes the result
// sound the winning one.
TEST_F(GameResultsTest, FrameOfWorkRecordsTheLastTurnAndPlaysTheResultThenTheTheme) {
  Nation(1, kControllerHuman, 0);
  Nation(2, kControllerComputer, 0);
  Nation(3, kControllerComputer, 0);
  GetNation(3)->siteCounts[0] = 1;
  // The slot is cleared before the weapon is set, replacing the empty mark from SetUp; nation 3 is
  // then expected to hold one party.
  GetPartyTable()[80] = PartyRecord{};
  GetPartyTable()[80].weapon = 3;
  GetPartyTable()[80].strength = 5;
  GetGameHeader()->nationInCharge = 2;
  MediaDeviceHooks device = {RecOpen, nullptr, RecPlay, RecWave, nullptr};
  SetMediaDeviceHooks(&device);
  FrameHooks frame = {};
  frame.isAppActive = Active;
  SetFrameHooks(&frame);
  // Sound effects are on for the result wave, but music is off, so the theme has to start in spite
  // of the switch.
  GetEnvironmentSettings()->soundEffectSw = 1;
  GetEnvironmentSettings()->musicSw = 0;
  InitMusic(&g_frame);
  SetFolderPath(kFolderMusic, "M\\");
  BeginGameEffect();
  EXPECT_EQ(IsGameEffectShowing(), 1);
  EXPECT_EQ((int)GetCurrentTurnStats(3)->sitesHeld, 1);     // nation 3's turn had not come
  EXPECT_EQ((int)GetCurrentTurnStats(3)->partiesHeld, 1);
  EXPECT_EQ((int)GetCurrentTurnStats(2)->partiesHeld, 0);   // the current nation is left alone
  SetSceneMusic(kThemeTrack);
  int played = 0;
  // Drops whatever earlier steps recorded, leaving only the calls made by PlayGameEffectMusic.
  g_media.clear();
  // The caller keeps the flag; the first call sets it, which makes the second return 0 and add
  // nothing to the record.
  EXPECT_EQ(PlayGameEffectMusic(&played), 1);
  EXPECT_EQ(PlayGameEffectMusic(&played), 0);  // once per dialog
  EXPECT_EQ(g_media, std::vector<std::string>({"wave M\\win.wav", "open M\\Theme.mid", "play"}));
  EXPECT_EQ(GetMusicState()->scene, 1);  // the theme plays although the music switch is off
  EndGameEffect();
  EXPECT_EQ(IsGameEffectShowing(), 0);
  EXPECT_EQ(GetMusicState()->scene, 0);
}

}  // namespace
