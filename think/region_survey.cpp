// region_survey.cpp -- the 36-region survey of the map and the production reference point.
#include "think/region_survey.h"

#include <cstdlib>
#include <cstring>

#include "game/game_tables.h"
#include "think/think_program.h"
#include "support/machine_state.h"

namespace {

RegionRecord* g_survey = nullptr;
// Entry n - 1 belongs to nation n, and 255 in both arrays means no point has been chosen. They
// stand apart from the survey table, so they can be read even when it was never allocated.
u8 g_referenceX[kNationCount] = {kNoIndex, kNoIndex, kNoIndex, kNoIndex};
u8 g_referenceY[kNationCount] = {kNoIndex, kNoIndex, kNoIndex, kNoIndex};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kSurveyPerMachine = RegisterMachineState(&g_survey, sizeof g_survey);
const int kReferenceXPerMachine = RegisterMachineState(&g_referenceX, sizeof g_referenceX);
const int kReferenceYPerMachine = RegisterMachineState(&g_referenceY, sizeof g_referenceY);

// Region 14 has column 14 % 6 = 2 and row 14 / 6 = 2, so its corner is (16, 16).
int CornerX(int region) { return (region % kRegionColumns) * kRegionSize; }
int CornerY(int region) { return (region / kRegionColumns) * kRegionSize; }

}  // namespace

int AllocRegionSurvey() {
  if (g_survey) return 1;
  g_survey = static_cast<RegionRecord*>(calloc(kRegionCount, sizeof(RegionRecord)));
  return g_survey ? 1 : 0;
}

void FreeRegionSurvey() {
  free(g_survey);
  g_survey = nullptr;
}

RegionRecord* GetRegionSurvey() { return g_survey; }

int GetRegionOfHex(int x, int y) {
  if (!IsOnMap(x, y)) return -1;
  // Hex (20, 9) gives 9 / 8 = 1 full row of 6 plus column 20 / 8 = 2, region 8.
  return (y / kRegionSize) * kRegionColumns + x / kRegionSize;
}

void ClearRegionSurvey() {
  if (g_survey) memset(g_survey, 0, sizeof(RegionRecord) * kRegionCount);
  // Filling with 255 by memset works because the elements are single bytes; this runs even without
  // a table.
  memset(g_referenceX, kNoIndex, sizeof g_referenceX);
  memset(g_referenceY, kNoIndex, sizeof g_referenceY);
}

void FillRegionSurvey() {
  ClearRegionSurvey();
  if (!g_survey) return;
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    int region = GetRegionOfHex(site->x, site->y);
    // The owner indexes sites directly, without the - 1 used for nations, so its range must be
    // checked before the count.
    if (site->kind == kSiteFree || site->owner == 0 || site->owner > kNeutralOwner || region < 0) continue;
    ++g_survey[region].sites[site->owner];
  }
  for (int i = 0; i < kPartyCount; ++i) {
    const PartyRecord* party = GetParty(i);
    int region = GetRegionOfHex(party->x, party->y);
    if (party->weapon == kNoIndex || party->strength == 0 || region < 0) continue;
    RegionRecord* r = &g_survey[region];
    int n = GetPartyNation(i) - 1;
    r->strength[n] = (s16)(r->strength[n] + party->strength);
    ++r->parties[n];
    const WeaponRecord* weapon = GetWeapon(party->weapon);
    // A party whose weapon record is null or whose altitude class is 3 or more still counts in
    // strength and parties, just not here.
    if (weapon && weapon->altitude < 3) ++r->byAltitude[n][weapon->altitude];
  }
}

void ChooseProductionRegion(u8* x, u8* y) {
  const ThinkContext* c = GetThinkContext();
  *x = *y = kNoIndex;
  int n = c->nation;
  if (!g_survey || n < 1 || n > kNationCount) return;
  int best = -1;
  for (int r = 0; r < kRegionCount; ++r) {
    int count = g_survey[r].parties[n - 1];
    if (count == 0) continue;
    // Empty regions were skipped above, so the first populated one beats this 0 and the tie test
    // never sees best = -1.
    int bestCount = best < 0 ? 0 : g_survey[best].parties[n - 1];
    if (count > bestCount) {
      best = r;
    } else if (count == bestCount &&
               ThinkDistance(CornerX(r), CornerY(r), c->targetX, c->targetY) <
                   ThinkDistance(CornerX(best), CornerY(best), c->targetX, c->targetY)) {
      // The distance test is strict, so a full tie keeps the lower region number.
      best = r;
    }
  }
  // With no party counted, the outputs stay 255 and the remembered point is left as it was.
  if (best < 0) return;
  *x = (u8)(CornerX(best) + 3);
  *y = (u8)(CornerY(best) + 3);
  g_referenceX[n - 1] = *x;
  g_referenceY[n - 1] = *y;
}

void GetProductionReference(int nation, u8* x, u8* y) {
  *x = *y = kNoIndex;
  if (nation < 1 || nation > kNationCount) return;
  *x = g_referenceX[nation - 1];
  *y = g_referenceY[nation - 1];
}
