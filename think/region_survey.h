// region_survey.h -- the map in 36 regions of 8 x 8 hexes: what stands in each, and the centre
// of the region where most of a nation's parties stand, the reference point of its production
// at think level 3.
//
// Region r covers x from (r mod 6) x 8 to + 7 and y from (r / 6) x 8 to + 7; hex (x, y) lies
// in region (y / 8) x 6 + x / 8. Only hexes on the map are counted, so nothing lands outside
// the 36 regions.
#pragma once

#include <cstddef>

#include "game/game_records.h"

enum {
  kRegionColumns = 6,
  kRegionCount = 36,
  kRegionSize = 8,
  kRegionAltitudeStride = 19,
};

#pragma pack(push, 1)
// RegionRecord, 123 bytes.
struct RegionRecord {
  s16 strength[kNationCount];   // 0: summed strength of nation n's parties at n - 1
  u8 unused8[2];
  u8 parties[kNationCount];     // 10: parties of nation n at n - 1 (byte 9 + n)
  u8 unused14;
  u8 byAltitude[kNationCount][kRegionAltitudeStride];  // 15: [n - 1][altitude class 0-2]
  u8 unused91[18];
  u8 sites[6];                  // 109: sites by owner o at o (1-5; 0 unused)
  u8 unused115[8];
};
#pragma pack(pop)
static_assert(sizeof(RegionRecord) == 123, "RegionRecord");
static_assert(offsetof(RegionRecord, parties) == 10 && offsetof(RegionRecord, byAltitude) == 15 &&
                  offsetof(RegionRecord, sites) == 109,
              "RegionRecord offsets");

// Allocates the survey table (36 records, 4,428 bytes) once; 1, or 0 when the memory cannot be
// had. Calling it again keeps the table.
int AllocRegionSurvey();
// Frees the table; safe when it was never allocated.
void FreeRegionSurvey();
// The table, or null before AllocRegionSurvey.
RegionRecord* GetRegionSurvey();

// The region of a hex on the map (0-35); -1 for a hex off the map.
int GetRegionOfHex(int x, int y);

// Zeroes the table and forgets every nation's reference point ((255, 255)).
void ClearRegionSurvey();
// ClearRegionSurvey, then counts every used site with an owner and every used party with
// strength above 0 whose position lies on the map.
void FillRegionSurvey();
// The reference point of the current computer nation (the ThinkContext's own nation): the centre
// (corner + 3) of the region with most of its parties; on equal counts the region whose corner
// is nearer the target capital. (255, 255) when it has no party in any region. Written to
// *x, *y and remembered for the nation.
void ChooseProductionRegion(u8* x, u8* y);
// The remembered reference point of nation 1-4 ((255, 255) when none or outside 1-4).
void GetProductionReference(int nation, u8* x, u8* y);
