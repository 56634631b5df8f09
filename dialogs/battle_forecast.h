// battle_forecast.h -- what the two small battle panels show: the forecast before a battle a
// person here starts (expected values and losses) and the short result panel of a computed
// battle (values with the random factor, losses growing one by one). Portable; the dialogs
// that draw it are in battle_forecast_win32.h.
//
// Design notes:
//  1. Both panels read a BattleRecord: attacker at byte 0, defender at byte 2 (255 none), the
//     attacker's EngagementResult at 10 and the defender's at 28. The forecast builds its own
//     zero-filled record from the four values the battle execution hands it.
//  2. A side's loss marks are the other side's hits: expected hits in the forecast, actual hits
//     in the result panel, where step s shows at most s - 1 of them. Strength and marks are
//     held to 0-10, the cells of the two rows of five.
//  3. A side without a unit (no defender, or a slot the record names but that is free) shows
//     blank boxes and an empty grey strength box; nothing is read through its index.
#pragma once

#include "game/battle.h"

enum {
  kBattlePanelWidth = 430,
  kBattlePanelHeight = 230,
  kStrengthBoxWidth = 168,
  kStrengthBoxHeight = 46,
  kStrengthCellWidth = kStrengthBoxWidth / 5,   // 33
  kStrengthCellHeight = kStrengthBoxHeight / 2, // 23
  kStrengthCells = 10,
  kTempBattleTimer = 8502,
  kBattleResultTimer = 8501,
  kBattleAutoPlayMs = 500,
  kForecastTemplate = 151,
  kBattleResultTemplate = 152,
};

// Which panel a view is for.
enum { kPanelForecast = 0, kPanelResult = 1 };

// One side of a panel (side 0 the attacker on the left, side 1 the defender on the right).
struct BattleSideView {
  int unit;             // party index, 255 none
  int hasUnit;          // 1 when the unit's slot is used
  int weapon;           // weapon index, 255 none
  int nation;           // 1-4 (0 without a unit)
  int iconCode;         // the weapon class (the small icon's column)
  int strength;         // icons drawn, 0-10
  int losses;           // loss marks drawn, 0-10
  int greyBox;          // 1: the strength box is filled grey, else white
  char name[17];        // the unit's name, "" without a unit
  char weaponName[17];  // the weapon's name, "" without a unit
  char firstValue[8];   // the first value box: the attack value ("%3d")
  char secondValue[8];  // the second value box: the own defence value ("%3d")
};

struct BattlePanelView {
  int kind;               // kPanelForecast or kPanelResult
  BattleSideView side[2];
  const char* labels[4];  // the middle column, top to bottom
};

// A panel element's place in canvas pixels.
struct PanelBox {
  int left, top, right, bottom;
};

// The forecast's own record: zero-filled, attacker, defender, both results.
void BuildTempBattleRecord(BattleRecord* out, int attacker, int defender, const EngagementResult* attack,
                           const EngagementResult* defence);
// Fills the view of a panel; `step` counts for the result panel only (1 before any mark).
void BuildBattlePanelView(const BattleRecord* record, int kind, int step, BattlePanelView* out);

// Layout of side 0 or 1 (see the table in the panel painter): the 34 x 34 picture box's
// top-left, the two value boxes, the two name boxes, the strength box's top-left.
void GetPictureBoxOrigin(int side, int* x, int* y);
PanelBox GetValueBox(int side, int which);  // which 0 the attack value, 1 the defence value
PanelBox GetNameBox(int side, int which);   // which 0 the unit name, 1 the weapon name
void GetStrengthBoxOrigin(int side, int* x, int* y);
PanelBox GetPanelLabelBox(int row);         // the middle column's label rows 0-3
// The top-left of icon cell 0-9 of a strength box at (boxX, boxY): five cells a row, the icon
// centred at cell offset (8, 3).
void GetStrengthIconPos(int boxX, int boxY, int cell, int* x, int* y);

// What a timer tick of the result panel does at `step` (then the step goes up by one).
struct BattleResultTick {
  int repaintStep;  // repaint both strength rows at this step; 0 none
  int restartMs;    // restart the timer at this period; 0 keep it
  int end;          // 1: kill the timer and end with IDOK
};
BattleResultTick GetBattleResultTick(int step);

// The activity tests of the panels: -1 to show; else the fixed answer without showing. The
// forecast counts as confirmed (1) when the main frame is not the active window tree or the
// application is inactive; the result panel answers 0 and 1 for those cases.
int GetTempBattleGate();
int GetBattleResultGate();
