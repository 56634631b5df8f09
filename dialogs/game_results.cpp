// game_results.cpp -- the results' outcomes, summary table, graph scales and lines, pages and
// the dialog's frame of work.
#include "dialogs/game_results.h"

#include <cstdio>
#include <cstring>

#include "game/control_predicates.h"
#include "game/economy.h"
#include "game/game_tables.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/music.h"
#include "graphics/sound_effects.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"
#include "support/sjis_text.h"

// Decides how the war ended for each nation and turns the nation and turn records into texts,
// pixel positions and line segments that a window layer can paint without knowing the rules.
// BuildGameEffectSummary first runs ComputeWarResults, then hands each outcome to FillColumn. For
// a graph, GetStatsGraphScale comes first, because ticks, heights and segments line up only when
// they share one scale. BeginGameEffect has to run before the graphs are read, since it completes
// the statistics of the last turn, and EndGameEffect clears the state it set.
const char kClosingPictureFile[] = "end_01.bmp";
const char kSummaryTableFile[] = "jinei.bmp";
const char kCampMarkFile[] = "campMark.bmp";

const char* const kSummaryRowLabels[kSummaryRows] = {
    "国　　　名", "生産タイプ", "参　戦　者", "同　　　盟", "生産した＄",
    "残　高　＄", "失った部隊", "戦　　　果", "敗北した国", "終了ターン",
};

namespace {

int g_showing = 0;  // the results-open flag

const char kDashes[] = "－－";

int Bit(int nation) { return 1 << (nation - 1); }

int HasFallen(const NationRecord* nation) { return nation->turnOfFall != 0; }

// Holds the turn to the last row of the statistics table, so the graph of a longer game ends there
// instead of asking for rows that do not exist.
int CurrentTurn() {
  int turn = GetGameHeader()->turn;
  return turn > kTurnStatsTurns - 1 ? kTurnStatsTurns - 1 : turn;
}

// The limit counts as reached during the final turn itself: with a limit of 30, turn 30 already
// gives 1.
int TurnLimitReached() {
  const GameHeader* header = GetGameHeader();
  return header->turn >= header->turnLimit;
}

// A person plays the nation: controller neither 0, 1 nor 3.
int IsPersonNation(const NationRecord* nation) {
  return nation->controller != kControllerNone0 && nation->controller != kControllerNone1 &&
         nation->controller != kControllerComputer;
}

// The nation played by the person at this machine (local: controller 2 or 4).
int IsLocalPersonNation(int n) {
  const NationRecord* nation = GetNation(n);
  if (!nation) return 0;
  if (IsLocalGame()) return nation->controller == kControllerHuman || nation->controller == kControllerLocalHuman;
  return IsNationLocalHuman(n);
}

void NationNameOf(int n, char* out, size_t size) {
  const NationRecord* nation = GetNation(n);
  char name[17] = "";
  if (nation) CopyFieldText(name, nation->name, 16);
  snprintf(out, size, "%s", nation ? name : kDashes);
}

void FillColumn(int n, int result, SummaryColumn* column) {
  memset(column, 0, sizeof *column);
  column->result = result;
  const NationRecord* nation = GetNation(n);
  char (*cell)[40] = column->cells;
  // After ComputeWarResults only a nation that does not take part is still undecided. Returning
  // here also keeps the code below from reading a record that may be null.
  if (result == kWarUndecided) {
    for (int row = 0; row < kSummaryRows; row++) snprintf(cell[row], sizeof cell[row], "%s", kDashes);
    snprintf(cell[2], sizeof cell[2], "%s", "不参加");
    return;
  }
  NationNameOf(n, cell[0], sizeof cell[0]);
  if (GetGameHeader()->productionTypeChangeable) {
    char type[17];
    CopyFieldText(type, nation->productionTypeName, 16);
    snprintf(cell[1], sizeof cell[1], "%s", type);
  } else {
    snprintf(cell[1], sizeof cell[1], "%s", kDashes);
  }
  int human = IsLocalGame() ? nation->controller == kControllerHuman || nation->controller == kControllerLocalHuman
                            : nation->controller != kControllerComputer;
  snprintf(cell[2], sizeof cell[2], "%s", human ? "人　　　　間" : "コンピュータ");
  // A nation's own bit is skipped, so it gets no mark for itself. Once there is a mark, the cell
  // text stays empty from the memset and the painter puts the marks there instead.
  for (int b = 1; b <= kNationCount; b++)
    if (b != n && (nation->allianceBits & Bit(b))) column->marks[column->markCount++] = b;
  if (!column->markCount) snprintf(cell[3], sizeof cell[3], "%s", "なし");
  snprintf(cell[4], sizeof cell[4], "%d", (int)SumProductionSpending(n));
  snprintf(cell[5], sizeof cell[5], "%d", (int)nation->funds);
  snprintf(cell[6], sizeof cell[6], "%d", (int)SumPartiesLost(n));
  snprintf(cell[7], sizeof cell[7], "%4s", LoadStringShort(GetWarResultTextId(result)));
  // The low four bits are the conqueror's number; bit 0x80 is the surrender flag read by
  // ComputeWarResults. A value of 0x83 therefore reads as surrendered to nation 3.
  const int conqueror = nation->conqueror & 0x0F;
  snprintf(cell[8], sizeof cell[8], "%s", kDashes);
  if ((result == kWarDefeat && conqueror != 0) ||
      ((result == kWarDestroyed || result == kWarSurrendered) && conqueror >= 1 && conqueror <= kNationCount))
    NationNameOf(conqueror, cell[8], sizeof cell[8]);
  // A nation destroyed or surrendered earlier shows the turn it fell; the others lasted until the
  // current turn.
  const int turn = result == kWarDestroyed || result == kWarSurrendered ? nation->turnOfFall : GetGameHeader()->turn;
  snprintf(cell[9], sizeof cell[9], "%3d", turn);
  for (int row = 0; row < kSummaryRows; row++) RemoveSpaces(cell[row]);
}

}  // namespace

// ---- Outcomes ----

int TakesPart(int n) {
  const NationRecord* nation = GetNation(n);
  return nation && nation->controller != kControllerNone0 && nation->controller != kControllerNone1;
}

// Both directions are tested, because one nation's bits may name an ally that does not name it
// back. With one standing nation or none, no pair is compared and the answer is 1.
int AreStandingNationsAllied() {
  for (int a = 1; a <= kNationCount; a++) {
    for (int b = a + 1; b <= kNationCount; b++) {
      if (!TakesPart(a) || !TakesPart(b) || HasFallen(GetNation(a)) || HasFallen(GetNation(b))) continue;
      if (!(GetNation(a)->allianceBits & Bit(b)) || !(GetNation(b)->allianceBits & Bit(a))) return 0;
    }
  }
  return 1;
}

// Results already given are kept, so the order of calls matters: the first nation to share with an
// ally fixes that ally's outcome.
void ShareResultWithAllies(int results[kNationCount], int nation, int allianceBits, int code) {
  for (int n = 1; n <= kNationCount; n++) {
    if (n == nation || results[n - 1] != kWarUndecided || !TakesPart(n) || HasFallen(GetNation(n))) continue;
    if (allianceBits & Bit(n)) results[n - 1] = code;
  }
}

// Example before the turn limit, in turn 12: nation 1 is a person and stands, 2 is its computer
// ally, 3 is a standing computer and 4 a computer that fell in turn 9. The first loop gives 1 the
// victory and shares it with 2. The second gives 3 a defeat, because a person stands, and 4
// destroyed, or surrendered if its conqueror byte has 0x80.
void ComputeWarResults(int results[kNationCount]) {
  const int turn = GetGameHeader()->turn;
  // A draw needs the turn limit and at least two standing nations that are not allied both ways.
  // If all that stand are allied, they win together.
  const int draw = TurnLimitReached() && !AreStandingNationsAllied();
  const int d = draw ? kWarDraw : kWarVictory;
  for (int n = 0; n < kNationCount; n++) results[n] = kWarUndecided;
  int personStands = 0;
  for (int n = 1; n <= kNationCount; n++) {
    const NationRecord* nation = GetNation(n);
    if (results[n - 1] != kWarUndecided || !TakesPart(n) || !IsPersonNation(nation)) continue;
    if (!HasFallen(nation)) {
      results[n - 1] = d;
      ShareResultWithAllies(results, n, nation->allianceBits, d);
      personStands = 1;
    } else if (nation->turnOfFall < turn) {
      results[n - 1] = kWarDestroyed;
    } else {
      // A fall in the current turn is a defeat and carries over to undecided allies that still
      // stand. An earlier fall concerns that nation alone and is not shared.
      results[n - 1] = kWarDefeat;
      ShareResultWithAllies(results, n, nation->allianceBits, kWarDefeat);
    }
  }
  for (int n = 1; n <= kNationCount; n++) {
    const NationRecord* nation = GetNation(n);
    if (results[n - 1] != kWarUndecided || nation->controller != kControllerComputer) continue;
    if (!HasFallen(nation)) {
      // At the limit an undecided computer nation gets the same draw or victory as a standing
      // person. Before it, a standing person means defeat; with none standing, d is a victory,
      // since a draw needs the limit.
      results[n - 1] = TurnLimitReached() ? d : personStands ? kWarDefeat : d;
    } else if (nation->turnOfFall < turn) {
      results[n - 1] = (nation->conqueror & 0x80) ? kWarSurrendered : kWarDestroyed;
    } else {
      results[n - 1] = kWarDefeat;
    }
  }
}

int GetWarResultTextId(int code) {
  switch (code) {
    case kWarVictory: return 22824;
    case kWarDefeat: return 22823;
    case kWarDestroyed: return 22934;
    case kWarSurrendered: return 22822;
    case kWarDraw: return 22935;
    default: return 0;
  }
}

int IsLocalSideWinner() {
  // Before the limit a standing local nation is enough; at the limit the standing nations must
  // also be allied, so a draw does not count as a win. A fallen local nation gives 0 whatever its
  // allies achieved.
  const int w = TurnLimitReached() ? AreStandingNationsAllied() : 1;
  for (int n = 1; n <= kNationCount; n++)
    if (IsLocalPersonNation(n) && !HasFallen(GetNation(n))) return w;
  return 0;
}

// ---- The summary table ----

void RemoveSpaces(char* text) {
  if (!text) return;
  char* out = text;
  // Two-byte characters are copied as a pair, so a trail byte is not taken for the start of a
  // full-width space. In "メ@" (0x83 0x81 0x40) a bytewise search would find 0x81 0x40 and destroy
  // both characters. A lead byte just before the terminator is copied alone, which keeps the loop
  // from stepping past the end.
  for (const char* in = text; *in;) {
    const unsigned char c = (unsigned char)*in;
    if (c == ' ') {
      in++;
    } else if (c == 0x81 && (unsigned char)in[1] == 0x40) {
      in += 2;
    } else if (IsSjisLeadByte(c) && in[1]) {
      *out++ = *in++;
      *out++ = *in++;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
}

void BuildGameEffectSummary(GameEffectSummary* out) {
  memset(out, 0, sizeof *out);
  CopyFieldText(out->mapTitle, GetGameHeader()->title, 32);
  snprintf(out->turnText, sizeof out->turnText, "%d", GetGameHeader()->turn);
  int results[kNationCount];
  ComputeWarResults(results);
  for (int n = 1; n <= kNationCount; n++) FillColumn(n, results[n - 1], &out->column[n - 1]);
}

SummaryRect GetSummaryLabelRect(int row) { return {16, 110 + 21 * row, 121, 122 + 21 * row}; }

// Nation columns are 124 pixels apart and rows 21: nation 2, row 3 gives left 247, top 173, right
// 369, bottom 185.
SummaryRect GetSummaryCellRect(int nation, int row) {
  const int i = nation - 1;
  return {123 + 124 * i, 110 + 21 * row, 245 + 124 * i, 122 + 21 * row};
}

void GetAllyMarkPos(int nation, int count, int i, int* x, int* y) {
  const SummaryRect cell = GetSummaryCellRect(nation, 3);
  // The right edge is inclusive, hence the + 1. Two marks for nation 1 take 16 + 15 = 31 of 123
  // pixels, so they start at 123 + 46 = 169 and 185.
  const int width = cell.right - cell.left + 1, total = count > 0 ? 16 * (count - 1) + 15 : 0;
  *x = cell.left + (width - total) / 2 + 16 * i;
  *y = cell.top - 2;
}

// ---- Graphs ----

int64_t GetTurnStatistic(int statistic, int nation, int turn) {
  const TurnStats* row = GetTurnStatsRow(nation, turn);
  if (!row) return 0;
  switch (statistic) {
    case 1: return row->sitesHeld;
    case 2: return row->income;
    case 3: return row->partiesHeld;
    case 4: return row->forceValue;
    case 5: return row->enemyStrengthDestroyed;
    case 6: return row->strengthLost;
    case 7: return row->valueLost;
    default: return 0;
  }
}

int64_t PickStatsScale(int64_t largest) {
  int64_t v = 100;
  // Multiplying by 5 and 2 in turn walks 100, 500, 1,000, 5,000. A largest value of 730 gives
  // 1,000, while exactly 500 stays at 500.
  for (int five = 1; v < largest; five = !five) v = five ? v * 5 : v * 2;
  return v;
}

StatsGraphScale GetStatsGraphScale(int statistic) {
  StatsGraphScale s = {};
  s.currentTurn = CurrentTurn();
  // Both choices make the axis 500 pixels wide (50 x 10 or 100 x 5), which is kGraphRight -
  // kGraphLeft. Turn 51 is the first to switch to the narrow spacing.
  if (s.currentTurn <= 50) {
    s.turns = 50;
    s.pixelsPerTurn = 10;
    s.labelStep = 1;
  } else {
    s.turns = 100;
    s.pixelsPerTurn = 5;
    s.labelStep = 10;
  }
  // The maximum runs over all four nations, so their lines can be compared on one axis. Starting
  // at 100 keeps the unit at 2 or more, and GetStatsGraphY never divides by zero.
  int64_t largest = 100;
  for (int n = 1; n <= kNationCount; n++)
    for (int t = 0; t <= s.currentTurn; t++) {
      int64_t v = GetTurnStatistic(statistic, n, t);
      if (v > largest) largest = v;
    }
  s.value = PickStatsScale(largest);
  s.unit = s.value / 50;
  return s;
}

int GetStatsGraphY(int64_t value, const StatsGraphScale& scale) {
  if (value < 0) value = 0;
  // The division drops the remainder before the multiplication, so heights move in steps of 6
  // pixels. With V = 500 the unit is 10: a value of 257 gives 25 units and y = 170. V itself gives
  // 50 units and y = 20, the top.
  return (int)(kGraphBottom - (value / scale.unit) * 6);
}

int BuildStatsGraphXTicks(const StatsGraphScale& scale, GraphTick* out, int capacity) {
  int count = 0;
  for (int k = 0; k <= scale.turns && count < capacity; k += scale.labelStep) {
    GraphTick t = {};
    const int x = kGraphLeft + k * scale.pixelsPerTurn, half = k % 10 == 0 ? 4 : 2;
    t = {x, kGraphBottom - half, x, kGraphBottom + half, k % 10 == 0, x - (k >= 100 ? 6 : 4), kGraphBottom + 4, ""};
    if (t.hasLabel) snprintf(t.label, sizeof t.label, "%2d", k);
    out[count++] = t;
  }
  return count;
}

int BuildStatsGraphYTicks(const StatsGraphScale& scale, GraphTick* out, int capacity) {
  int count = 0;
  // d is the distance from the top in percent, 3 pixels each. With V = 500, d = 70 lies at y = 230
  // and is labelled 150, the height GetStatsGraphY gives for 150. The top tick gets no label here;
  // FormatStatsScaleLabel supplies it.
  for (int d = 98; d >= 0 && count < capacity; d -= 2) {
    const int y = kGraphTop + 3 * d, tenth = d % 10 == 0, half = tenth ? 4 : 2;
    GraphTick t = {kGraphLeft - half, y, kGraphLeft + half, y, tenth && d != 0, 24, 3 * d + 14, ""};
    if (t.hasLabel) snprintf(t.label, sizeof t.label, "%7lld", (long long)(scale.value / 10 * ((100 - d) / 10)));
    out[count++] = t;
  }
  return count;
}

void FormatStatsScaleLabel(const StatsGraphScale& scale, char* out, int size) {
  snprintf(out, (size_t)size, "%7lld", (long long)scale.value);
}

int BuildStatsGraphLine(int statistic, int first, int last, int nation, const StatsGraphScale& scale,
                        GraphSegment* out, int capacity) {
  if (!TakesPart(nation)) return 0;
  const NationRecord* record = GetNation(nation);
  if (first < 0) first = 0;
  if (last > kTurnStatsTurns - 1) last = kTurnStatsTurns - 1;
  int count = 0, previousY = 0, seen = 0;
  for (int t = first; t <= last; t++) {
    // The turn of the fall itself is still drawn; only later turns are left out, so the line has
    // no gaps.
    if (record->turnOfFall != 0 && record->turnOfFall < t) continue;
    const int y = GetStatsGraphY(GetTurnStatistic(statistic, nation, t), scale);
    // The first turn only sets the starting point, so n turns give n - 1 segments and a range of
    // one turn gives none.
    if (seen && count < capacity)
      out[count++] = {kGraphLeft + (t - 1) * scale.pixelsPerTurn, previousY, kGraphLeft + t * scale.pixelsPerTurn, y};
    previousY = y;
    seen = 1;
  }
  return count;
}

int GetStatsGraphLineOrder(int out[kNationCount + 1]) {
  int count = 0;
  for (int n = 1; n <= kNationCount; n++) out[count++] = n;
  for (int n = 1; n <= kNationCount; n++) {
    if (IsNationLocalHuman(n)) {
      out[count++] = n;
      break;
    }
  }
  return count;
}

uint32_t GetNationLineColour(int nation) {
  switch (nation) {
    case 1: return 0x00FFFF;
    case 2: return 0xFF0000;
    case 3: return 0x00FF00;
    case 4: return 0xFFFF00;
    default: return 0xFFFFFF;
  }
}

// ---- Pages ----

const char* GetGameEffectPageTitle(int page) {
  static const char* const kTitles[kStatisticCount] = {"領土数：数", "収入力：価格", "戦力数：数",  "戦力価値：価格",
                                                       "撃破数：数", "被害数：数",   "被害額：価格"};
  return page >= 1 && page <= kStatisticCount ? kTitles[page - 1] : "";
}

const char* GetNextButtonText(int page) {
  if (page == kGameEffectPages - 1) return "終了";
  if (page >= 1 && page <= kStatisticCount) return "次へ";
  return nullptr;
}

int GetNextPage(int page) { return page >= kGameEffectPages - 1 ? -1 : page + 1; }
int GetPreviousPage(int page) { return page > 0 ? page - 1 : 0; }

// Once the tick has passed the current turn this stays 0, and the graph stops growing although the
// timer runs on.
int ShouldDrawGraphTick(int page, int tick) {
  return page >= 1 && page <= kStatisticCount && tick <= CurrentTurn();
}

// ---- The dialog's frame of work ----

void BeginGameEffect() {
  StopMusic();
  // The graphs read rows up to the current turn, so these have to be recorded before anything is
  // drawn. With nation 2 in charge, 3 and 4 are recorded if they take part; with nation 4, nothing
  // is left to do.
  for (int n = GetGameHeader()->nationInCharge + 1; n <= kNationCount; n++)
    if (TakesPart(n)) RecordNationTurnStats(n);
  StopMusicForScene();
  g_showing = 1;
}

void EndGameEffect() {
  g_showing = 0;
  ResetSceneMusic();
}

int IsGameEffectShowing() { return g_showing; }

int PlayGameEffectMusic(int* played) {
  // The caller owns the flag, so each dialog that starts with it at 0 gets the sound once, however
  // often this is called.
  if (*played) return 0;
  *played = 1;
  PlayResultSound(IsLocalSideWinner());
  ToggleSceneMusic();
  return 1;
}

