// site_info_dialogs.cpp -- the texts of "陣営情報" and the site count table.
#include "dialogs/site_info_dialogs.h"

#include <cstdio>
#include <cstring>

#include "game/economy.h"
#include "game/game_tables.h"
#include "graphics/string_table.h"

namespace {

enum {
  kNameString = 22866,    // "国名"
  kTurnString = 22867,    // "ターン数"
  kFundsString = 22868,   // "軍事費"
  kIncomeString = 22835,  // "収入"
};

void TerrainName(int kindIndex, char out[17]) { CopyFieldText(out, GetTerrainTable()[kSiteCapital + kindIndex].name, 16); }

}  // namespace

void BuildStateInfoLines(int nation, StateInfoLines* out) {
  std::memset(out, 0, sizeof *out);
  const NationRecord* record = GetNation(nation);
  char name[17] = "", label[32];
  if (record) CopyFieldText(name, record->name, 16);
  LoadStringInto(kNameString, label, sizeof label);
  snprintf(out->name, sizeof out->name, "%s　%s", label, name);
  LoadStringInto(kTurnString, label, sizeof label);
  snprintf(out->turn, sizeof out->turn, "%s　　%3d", label, (int)GetGameHeader()->turn);
  LoadStringInto(kFundsString, label, sizeof label);
  snprintf(out->funds, sizeof out->funds, "%s　%10ld", label, record ? (long)record->funds : 0L);
  snprintf(out->market, sizeof out->market, "相場　　%3d%%", record ? (int)record->marketRate : 0);
  LoadStringInto(kIncomeString, label, sizeof label);
  snprintf(out->income, sizeof out->income, "%s　　%10ld", label, record ? (long)CalcNationIncome(nation) : 0L);
  for (int i = 0; i < kStateInfoCountedKinds; i++) {
    char kind[17];
    TerrainName(i + 1, kind);
    int count = record ? GetSiteCountByKind(0, nation - 1, i + 1) : 0;
    snprintf(out->counts[i], sizeof out->counts[i], "%-8s  %2d", kind, count < 0 ? 0 : count);
  }
}

void CountMapSitesByKind(MapSiteCounts* out) {
  std::memset(out, 0, sizeof *out);
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord& s = sites[i];
    if (s.kind < kSiteCapital || s.kind >= kSiteCapital + kSiteKindCount) continue;
    const int row = s.owner >= 1 && s.owner <= kNationCount ? s.owner - 1 : kMapSiteCountUnownedRow;
    out->count[row][s.kind - kSiteCapital]++;
  }
  for (int row = 0; row < kMapSiteCountTotalRow; row++)
    for (int column = 0; column < kSiteKindCount; column++) {
      out->count[row][kMapSiteCountTotalColumn] += out->count[row][column];
      out->count[kMapSiteCountTotalRow][column] += out->count[row][column];
      out->count[kMapSiteCountTotalRow][kMapSiteCountTotalColumn] += out->count[row][column];
    }
}

char* GetMapSiteCountRowTitle(int row, char out[17]) {
  out[0] = 0;
  if (row >= 0 && row < kNationCount) CopyFieldText(out, GetNation(row + 1)->name, 16);
  else if (row == kMapSiteCountUnownedRow) snprintf(out, 17, "所属なし");
  else if (row == kMapSiteCountTotalRow) snprintf(out, 17, "合計");
  return out;
}

char* GetMapSiteCountColumnTitle(int column, char out[17]) {
  out[0] = 0;
  if (column >= 0 && column < kSiteKindCount) TerrainName(column, out);
  else if (column == kMapSiteCountTotalColumn) snprintf(out, 17, "合計");
  return out;
}
