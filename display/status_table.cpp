// status_table.cpp -- the status table's pages, scales, statistics and groups.
#include "display/status_table.h"

#include "game/game_tables.h"

namespace {

// SetStatusPage is the one writer and drops pages out of range, so readers can use this as an
// index without a test.
int g_page = 0;

// Must stay in ascending order: ChooseStatusGraphScale takes the first entry that is large enough.
const int kValueTops[] = {100, 200, 400, 600, 800, 1000, 1500, 2000, 3000, 5000, 6000};

}  // namespace

int GetStatusPage() { return g_page; }

void SetStatusPage(int page) {
  if (page >= 0 && page < kStatusPageCount) g_page = page;
}

void ResetStatusScales(StatusScales* scales) {
  *scales = StatusScales{50, 10, 5, 100, 50, 10, 5};
}

void GrowSiteAxis(StatusScales* scales) {
  int largest = 0;
  for (int n = 1; n <= kNationCount; n++) {
    const NationRecord* nation = GetNation(n);
    for (int k = 1; k <= 6; k++)
      if (nation->siteCounts[k] > largest) largest = nation->siteCounts[k];
  }
  // A largest count of 70 gives an axis of 100 with numbers every 25; 130 gives 200 with numbers
  // every 50 and ticks every 10. The break ends the growth at 200 even when the count is larger.
  while (scales->siteMax < largest) {
    scales->siteMax *= 2;
    scales->siteLabel = scales->siteMax / 4;
    if (scales->siteMax >= 200) {
      scales->siteTick = 10;
      break;
    }
  }
}

// The turn axis takes one step per call, and as it starts at 50 one step reaches its limit: turn
// 51 makes it 100, numbered every 25.
void ChooseStatusGraphScale(StatusScales* scales, int page, int turn) {
  if (scales->turnMax < turn && scales->turnMax < 100) {
    scales->turnMax += 50;
    scales->turnLabel = scales->turnMax / 4;
  }
  int largest = 0;
  for (int n = 1; n <= kNationCount; n++)
    for (int t = 0; t < turn; t++) {
      int value = GetStatusStatistic(page, n, t);
      if (value > largest) largest = value;
    }
  // The search starts from the lowest top on each call, so the value top can fall as well as rise
  // when the page changes. With no turns played the largest is 0 and the top is 100.
  for (int top : kValueTops) {
    if (top >= largest) {
      scales->valueTop = top;
      return;
    }
  }
}

int GetStatusStatistic(int page, int nation, int turn) {
  if (nation < 1 || nation > kNationCount || turn < 0 || turn >= kTurnStatsTurns) return 0;
  // The rows lie nation by nation, kTurnStatsTurns to each, so nation 2 at turn 5 is row
  // kTurnStatsTurns + 5.
  const TurnStats* row = GetTurnStatsTable() + (nation - 1) * kTurnStatsTurns + turn;
  switch (page) {
    case kStatusPageIncome: {
      int income = row->income;
      return income / 100;
    }
    case kStatusPageDestroyed: return row->enemyStrengthDestroyed;
    case kStatusPageLosses: return row->strengthLost;
  }
  return 0;
}

int ScaleStatusValue(int value, int top) {
  // In proportion to the top (a whole factor would overshoot: 1,500 / 7 is 214), and held to the
  // plot, whose top row lies 198 pixels above the zero line.
  if (top <= 0) top = 1;
  // Widened before the multiplication, which could overflow an int. 1,500 under a top of 2,000
  // gives 150; a value equal to the top gives 200 and is held to 198.
  long long scaled = (long long)value * kStatusPlotHeight / top;
  if (scaled < 0) return 0;
  return scaled > kStatusPlotTop ? kStatusPlotTop : (int)scaled;
}

int GetStatusLastTurn(int nation, int turn) {
  const NationRecord* record = GetNation(nation);
  if (!record) return -1;
  int last = turn - 1;
  // A fall in turn 12 ends the line at turn 11, even when the game is at turn 20. A turnOfFall of
  // 0 means the nation still stands and must not shorten the line.
  if (record->turnOfFall != 0 && record->turnOfFall - 1 < last) last = record->turnOfFall - 1;
  if (last >= kTurnStatsTurns) last = kTurnStatsTurns - 1;
  return last;
}

int IsStatusNationInPlay(int nation) {
  const NationRecord* record = GetNation(nation);
  return record && record->controller != kControllerNone0 && record->controller != kControllerNone1;
}

int GetMilitaryGroup(int weaponClass) {
  switch (weaponClass) {
    case 0: case 1: case 2: case 3: return 0;
    case 4: return 1;
    case 6: case 9: case 10: return 2;
    case 8: case 11: return 3;
    case 5: case 12: case 18: return 4;
    case 13: case 14: case 15: case 16: case 17: return 5;
  }
  return -1;
}

void CountUnitsByGroup(int nation, int counts[kStatusGroupCount]) {
  for (int g = 0; g < kStatusGroupCount; g++) counts[g] = 0;
  if (nation < 1 || nation > kNationCount) return;
  for (int s = 0; s < kPartySlotsPerNation; s++) {
    // Each nation owns one unbroken block of party slots, the first starting at slot 0. A party
    // counts as one whatever its strength, and a slot without a weapon record is passed over.
    const PartyRecord* p = GetParty((nation - 1) * kPartySlotsPerNation + s);
    const WeaponRecord* w = p ? GetWeapon(p->weapon) : nullptr;
    if (!w) continue;
    int group = GetMilitaryGroup(w->weaponClass);
    if (group >= 0) counts[group]++;
  }
}

// Division rounds down, so the shares together never exceed 243 pixels: 3 of 10 gives 72.
int GetTerritoryShareWidth(int count, int total) { return total > 0 ? count * 243 / total : 0; }

int GetTerritoryRowKind(int row) {
  static const int kKinds[4] = {2, 3, 4, 1};
  return row >= 0 && row < 4 ? kKinds[row] : 1;
}
