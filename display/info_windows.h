// info_windows.h -- what the unit and terrain information windows show: the unit (the order's
// party while an order is under way, else the selected hex's), whether it may be shown, its
// movement points, and where its picture can be clicked. Portable; the windows are in
// info_windows_win32.h.
#pragma once

enum {
  kUnitInfoClientWidth = 152,
  kUnitInfoClientHeight = 88,
  kTerrainInfoClientWidth = 152,
  kTerrainInfoClientHeight = 40,
  kRankCellEntry = 99,  // game palette entry of the filled rank progress cells
};

// The party the unit window is about: the order state's party when an order is under way
// (OrderState not 0), else the SelectedHex's unit; 255 for none.
int GetUnitInfoShownUnit();
// 1 when the party has a weapon and the current nation sees its hex, so its values are drawn.
int IsUnitInfoVisible(int party);
// The smaller of the weapon's speed and the party's fuel (0 for none or negative fuel).
int GetUnitInfoMovePoints(int party);
// 1 for a client point on the picture (x 9-41, y 7-39).
int IsUnitInfoPictureHit(int x, int y);
