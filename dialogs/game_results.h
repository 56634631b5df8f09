// game_results.h -- the end-of-game results "戦果報告": every nation's outcome and the summary
// table, seven line graphs of the turn statistics and a closing picture, nine pages on a
// 640 x 400 canvas. Portable: the outcome rules, the table's texts, the graph scales, ticks and
// lines, the pages and the timer; the dialog GameEffectDialogBox that draws them is in
// game_results_win32.h.
//
// Design notes:
//  1. Outcomes are decided once per drawing of the summary from the nation table: first the
//     nations played by a person, then the computer's; a result shared with allies is given
//     only to allies still undecided that take part and stand.
//  2. A statistic is read from the TurnStats row of a nation and turn through GetTurnStatsRow,
//     so a turn number from a saved game never reads outside the table (turns held to 0-100).
//  3. The value scale is the first of 100, 500, 1,000, 5,000, ... (1 and 5 times the powers of
//     ten) that is not below the largest value shown, so it is always a multiple of 50 and the
//     lines stay inside the axes; values below 0 are drawn as 0.
#pragma once

#include <cstdint>

#include "game/game_records.h"

enum {
  kGameEffectWidth = 640,
  kGameEffectHeight = 400,
  kGameEffectPages = 9,
  kGameEffectTimer = 100,
  kGameEffectTickMs = 100,
  kIdcNextPage = 20003,
  kIdcPreviousPage = 20004,
  kStatisticCount = 7,
  kGraphLeft = 70,
  kGraphTop = 20,
  kGraphBottom = 320,
  kGraphRight = 570,
  kSummaryRows = 10,
};

// WarResultCode: a nation's outcome.
enum {
  kWarUndecided = -1,
  kWarVictory = 10,
  kWarDefeat = 20,
  kWarDestroyed = 30,
  kWarSurrendered = 40,
  kWarDraw = 50,
};

extern const char kClosingPictureFile[];  // "end_01.bmp"
extern const char kSummaryTableFile[];    // "jinei.bmp"
extern const char kCampMarkFile[];        // "campMark.bmp"

// ---- Outcomes ----
// 1 when a nation takes part (controller neither 0 nor 1); 0 for a nation outside 1-4.
int TakesPart(int nation);
// 1 when every two nations that take part and stand are allied with each other.
int AreStandingNationsAllied();
// Gives `code` to every other nation still undecided that takes part, stands and has its bit
// in `allianceBits`.
void ShareResultWithAllies(int results[kNationCount], int nation, int allianceBits, int code);
// The outcome of every nation (index nation - 1).
void ComputeWarResults(int results[kNationCount]);
// The string number of an outcome's text (22824 勝利, 22823 敗北, 22934 滅亡, 22822 降伏,
// 22935 引分); 0 for an undecided one.
int GetWarResultTextId(int code);
// 1 when the person at this machine counts as a winner (the victory or the defeat sound).
int IsLocalSideWinner();

// ---- The summary table ----
struct SummaryColumn {
  int result;                        // WarResultCode
  char cells[kSummaryRows][40];      // the ten rows' texts, spaces removed ("" for row 4 marks)
  int marks[kNationCount];           // row 4: the allies' mark numbers (nations), in order
  int markCount;                     // 0: the cell reads "なし" (or "－－")
};
struct GameEffectSummary {
  char mapTitle[33];
  char turnText[8];                  // the current turn "%d"
  SummaryColumn column[kNationCount];
};
// The row labels "国　　　名" ... "終了ターン" (row 0-9).
extern const char* const kSummaryRowLabels[kSummaryRows];
void BuildGameEffectSummary(GameEffectSummary* out);
// Removes every half-width blank and full-width space (Shift-JIS 0x81 0x40) in place.
void RemoveSpaces(char* text);
// Cell rectangles (left, top, right, bottom) of the table.
struct SummaryRect {
  int left, top, right, bottom;
};
SummaryRect GetSummaryLabelRect(int row);
SummaryRect GetSummaryCellRect(int nation, int row);  // nation 1-4
// Where the mark i of a row-4 cell with `count` marks goes (15 x 15, centred, 16 apart, 2 pixels
// above the row).
void GetAllyMarkPos(int nation, int count, int i, int* x, int* y);

// ---- Graphs ----
// Statistic k (1-7) of a nation at a turn: 1 sites, 2 income, 3 parties, 4 force value,
// 5 enemy strength destroyed, 6 strength lost, 7 value lost; 0 outside the table.
int64_t GetTurnStatistic(int statistic, int nation, int turn);
struct StatsGraphScale {
  int turns;          // the x axis spans 50 or 100 turns
  int pixelsPerTurn;  // 10 or 5
  int labelStep;      // a tick every 1 or 10 turns
  int64_t value;      // V
  int64_t unit;       // V / 50
  int currentTurn;    // held to 0-100
};
// The scale of a statistic up to the current turn (GameHeader byte 33).
StatsGraphScale GetStatsGraphScale(int statistic);
// The first of 100, 500, 1,000, 5,000, ... not below the largest value.
int64_t PickStatsScale(int64_t largest);
// y of a value: 320 - (v / unit) * 6; values below 0 count as 0.
int GetStatsGraphY(int64_t value, const StatsGraphScale& scale);

struct GraphTick {
  int x1, y1, x2, y2;  // the tick line
  int hasLabel;
  int labelX, labelY;
  char label[24];
};
// The x-axis and y-axis ticks with their labels.
int BuildStatsGraphXTicks(const StatsGraphScale& scale, GraphTick* out, int capacity);
int BuildStatsGraphYTicks(const StatsGraphScale& scale, GraphTick* out, int capacity);
// The label of V at (24, 14).
void FormatStatsScaleLabel(const StatsGraphScale& scale, char* out, int size);

struct GraphSegment {
  int x1, y1, x2, y2;
};
// The line of one nation from `first` to `last` turn: one segment per turn after the first turn
// at which it stands. Returns the count (none for a nation that never took part).
int BuildStatsGraphLine(int statistic, int first, int last, int nation, const StatsGraphScale& scale,
                        GraphSegment* out, int capacity);
// The nations whose lines are drawn, in order: 1-4, then the first nation played here again
// (so it lies on top). Returns the count.
int GetStatsGraphLineOrder(int out[kNationCount + 1]);
// The colour of a nation's line as 0x00RRGGBB: 1 cyan, 2 red, 3 green, 4 yellow.
uint32_t GetNationLineColour(int nation);

// ---- Pages ----
// The title of graph page 1-7 ("領土数：数" ...); "" for the other pages.
const char* GetGameEffectPageTitle(int page);
// The text of the next button on a page: "終了" on page 8, "次へ" on pages 1-7, null (leave it)
// on page 0.
const char* GetNextButtonText(int page);
// What a click on "次へ" does: the next page, or -1 (end the dialog) on page 8.
int GetNextPage(int page);
int GetPreviousPage(int page);  // at least 0
// The 100 ms tick: 1 when the graph of the page grows to `tick` (pages 1-7 while the tick is
// not past the current turn).
int ShouldDrawGraphTick(int page, int tick);

// ---- The dialog's frame of work ----
// Before the dialog: the music stopped, the last turn's statistics of the nations whose turn
// did not come, no scene tune, the results-open flag set.
void BeginGameEffect();
// After it: the flag cleared, no scene tune.
void EndGameEffect();
int IsGameEffectShowing();
// The result sound once per dialog, then the theme as a scene tune; 1 when it played now.
int PlayGameEffectMusic(int* played);
