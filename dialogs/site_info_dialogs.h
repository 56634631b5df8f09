// site_info_dialogs.h -- two information dialogs that no command opens: "陣営情報"
// (StateDialogBox), one nation's name, turn, funds, market rate and income with the counts of
// its cities and air, army and naval bases beside the pictures of the five site kinds; and
// MapSiteCountInfoDialogBox, the map's sites by kind for the four nations, the unowned rest and
// the totals. Portable: their texts and counts; the dialogs are in site_info_dialogs_win32.h.
#pragma once

#include "game/game_records.h"

enum {
  kStateInfoTextBytes = 96,      // as the nation information window's lines
  kStateInfoCountedKinds = 4,     // city, air base, army base, naval base (kind indices 1-4)
  kMapSiteCountRows = 6,          // nations 1-4, the unowned rest, the totals
  kMapSiteCountColumns = 6,       // the five site kinds, the row's total
  kMapSiteCountUnownedRow = 4,
  kMapSiteCountTotalRow = 5,
  kMapSiteCountTotalColumn = 5,
};

struct StateInfoLines {
  char name[kStateInfoTextBytes];    // name, turn, funds, income: as the nation information
  char turn[kStateInfoTextBytes];    // window writes them (dialogs/nation_info.h)
  char funds[kStateInfoTextBytes];
  char market[kStateInfoTextBytes];  // "相場　　%3d%"
  char income[kStateInfoTextBytes];
  char counts[kStateInfoCountedKinds][kStateInfoTextBytes];  // "<kind>  %2d" for kinds 1-4
};
// The texts for nation 1-4 (empty names and zero values for another).
void BuildStateInfoLines(int nation, StateInfoLines* out);

// Sites of the SiteTable by owner and kind: rows 0-3 the nations 1-4, row 4 every other owner
// (none, neutral), row 5 the column sums; columns 0-4 the kinds capital .. naval base, column 5
// the row's sum. Free rows and rows of another kind are not counted.
struct MapSiteCounts {
  int count[kMapSiteCountRows][kMapSiteCountColumns];
};
void CountMapSitesByKind(MapSiteCounts* out);
// The row titles: the nation's name (rows 0-3), "所属なし", "合計"; into `out` of 17 bytes.
char* GetMapSiteCountRowTitle(int row, char out[17]);
// The column titles: the terrain name of kind 10 + column (0-4), "合計"; into `out` of 17 bytes.
char* GetMapSiteCountColumnTitle(int column, char out[17]);
