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
