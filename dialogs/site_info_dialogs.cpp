// site_info_dialogs.cpp -- the texts of "陣営情報" and the site count table.
#include "dialogs/site_info_dialogs.h"

#include <cstdio>
#include <cstring>

#include "dialogs/nation_info.h"
#include "game/game_tables.h"

namespace {

// Produces the texts and counts of the two site dialogs and draws nothing itself. The two builders
// clear their output and then read the current game records, so a caller that builds again gets
// the values of that moment. The title functions fill the caller's buffer and return it, which
// lets a call stand directly as a text argument. Kind indices start at the capital, which is index
// 0.
void TerrainName(int kindIndex, char out[17]) { CopyFieldText(out, GetTerrainTable()[kSiteCapital + kindIndex].name, 16); }

}  // namespace

void BuildStateInfoLines(int nation, StateInfoLines* out) {
  std::memset(out, 0, sizeof *out);
  // Name, turn, funds and income read as in the nation information window.
  NationInfoLines window;
  BuildNationInfoLines(nation, &window);
  snprintf(out->name, sizeof out->name, "%s", window.name);
  snprintf(out->turn, sizeof out->turn, "%s", window.turn);
  snprintf(out->funds, sizeof out->funds, "%s", window.funds);
  snprintf(out->income, sizeof out->income, "%s", window.income);
  const NationRecord* record = GetNation(nation);
  snprintf(out->market, sizeof out->market, "相場　　%3d%%", record ? (int)record->marketRate : 0);
  for (int i = 0; i < kStateInfoCountedKinds; i++) {
    char kind[17];
    TerrainName(i + 1, kind);
    // Starting at i + 1 leaves out the capital: i = 0 is the city. This call takes the nation from
    // 0, while GetNation takes it from 1.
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
    // An owner of 3 goes to row 2; 0 or a value above kNationCount goes to the unowned row, so a
    // counted site lands in exactly one row.
    const int row = s.owner >= 1 && s.owner <= kNationCount ? s.owner - 1 : kMapSiteCountUnownedRow;
    out->count[row][s.kind - kSiteCapital]++;
  }
  // One pass adds each cell to its row sum, its column sum and the grand total. Both loops stop
  // short of the total row and column, so no sum is added a second time.
  for (int row = 0; row < kMapSiteCountTotalRow; row++)
    for (int column = 0; column < kSiteKindCount; column++) {
      out->count[row][kMapSiteCountTotalColumn] += out->count[row][column];
      out->count[kMapSiteCountTotalRow][column] += out->count[row][column];
      out->count[kMapSiteCountTotalRow][kMapSiteCountTotalColumn] += out->count[row][column];
    }
}

char* GetMapSiteCountRowTitle(int row, char out[17]) {
  // An index outside the table leaves this empty title.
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
