// status_table.h -- the status table's numbers: the shown page, the axis scales and how they
// grow, the statistic of each line page by nation and turn, the military groups of the weapon
// classes and their counts, the territory bar split, and the value scaling of the line pages.
//
// Portable: the window (status_table_win32.cpp) draws what these answer.
#pragma once

enum {
  kStatusPageTerritory = 0,
  kStatusPageIncome = 1,
  kStatusPageMilitary = 2,
  kStatusPageDestroyed = 3,
  kStatusPageLosses = 4,
  kStatusPageCount = 5,
  kStatusButtonFirst = 20033,
  kStatusGroupCount = 6,
  kStatusBackgroundEntry = 204,
  kStatusPlotHeight = 200,  // pixels of the line pages' value top above the zero line (y 201)
  kStatusPlotTop = 198,     // the highest a value is drawn: y 3, the plot's top row
};

// StatusPage: 0 at program start, kept while the program runs.
int GetStatusPage();
void SetStatusPage(int page);  // pages outside 0-4 are ignored

struct StatusScales {
  int siteMax, siteLabel, siteTick;  // territory axis: 50, 10, 5
  int valueTop;                      // line pages' top value: 100
  int turnMax, turnLabel, turnTick;  // turn axis: 50, 10, 5
};
// The scales as a newly created window has them.
void ResetStatusScales(StatusScales* scales);
// The territory axis doubles (label step a quarter of it) while it is below the largest site
// count of a nation; at 200 it stops and ticks every 10.
void GrowSiteAxis(StatusScales* scales);
// The turn axis grows by 50 once the current turn passes it (up to 100); the value top becomes
// the first of 100, 200, 400, 600, 800, 1000, 1500, 2000, 3000, 5000, 6000 that holds the page's
// largest value over turns 0 to turn - 1 (kept when none does).
void ChooseStatusGraphScale(StatusScales* scales, int page, int turn);

// A line page's value of a nation (1-4) at a turn (0-100): income / 100, enemy strength
// destroyed or own strength lost; 0 outside the ranges.
int GetStatusStatistic(int page, int nation, int turn);
// A value's height in pixels above the zero line: value * 200 / top, held to 0-198 so that every
// value stays inside the plot.
int ScaleStatusValue(int value, int top);
// The last turn a nation's line reaches: turn - 1, or the turn before its fall; -1 for none.
int GetStatusLastTurn(int nation, int turn);
// 1 when a nation takes part (controller not 0 or 1).
int IsStatusNationInPlay(int nation);

// The military group 0-5 of a weapon class (aircraft, attack helicopters, combat vehicles,
// general vehicles, mobile infantry, ships); -1 for class 7 and classes above 18.
int GetMilitaryGroup(int weaponClass);
// Counts a nation's parties by group.
void CountUnitsByGroup(int nation, int counts[kStatusGroupCount]);
// The width of a kind's territory share: count * 243 / total (0 for a total of 0).
int GetTerritoryShareWidth(int count, int total);
// The site kind index shown in territory row r (0-3): air base 2, army base 3, naval base 4, city 1.
int GetTerritoryRowKind(int row);
