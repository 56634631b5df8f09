// terrain_list.h -- the terrain list's cell texts: a terrain's movement cost and defence for each
// movement type, and the sight, income and capacity of a site terrain. Portable; the window is
// terrain_list_win32.h.
#pragma once

enum {
  kTerrainListFirst = 1,  // codes 1-15 are listed, 0 never
  kTerrainListLast = 15,
  kTerrainListRowHeight = 18,
  kTerrainListColumnWidth = 60,
};

// "×" for an impassable cost (255), "－" for the foot type, else "%3d" of the cost.
void FormatTerrainCost(int terrain, int moveType, char out[8]);
// "－" for the road (code 15), else "%3d" of twice the defence percentage.
void FormatTerrainDefence(int terrain, int moveType, char out[8]);
// Row 0 sight range, 1 income, 2 capacity of a site terrain 10-14 ("%d"); "－" otherwise.
void FormatTerrainSiteValue(int terrain, int row, char out[8]);

// The legend's text of row `index` 0-7 (air, the three ground types, sea, sight, income,
// capacity), line 0 or 1, into `out` (12 bytes): the three ground types read "地上" on line 0
// and their type in brackets on line 1; every other row has its name on line 0 and nothing on
// line 1. "" for anything else.
void GetTerrainLegendText(int index, int line, char out[12]);
