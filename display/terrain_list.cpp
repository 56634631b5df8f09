// terrain_list.cpp -- the terrain list's cell texts.
#include "display/terrain_list.h"

#include <cstdio>

#include "game/game_tables.h"
#include "graphics/string_table.h"

// Turns terrain and site values into short cell texts. Each formatter checks its codes and its
// table pointer before indexing and writes a dash when they fail, so a drawing loop can ask for
// every cell untested.
void FormatTerrainCost(int terrain, int moveType, char out[8]) {
  const TerrainRecord* table = GetTerrainTable();
  if (!table || terrain < 0 || terrain >= kTerrainCount || moveType < 0 || moveType > 4) {
    std::snprintf(out, 8, "－");
    return;
  }
  int cost = table[terrain].moveCost[moveType];
  // 255 is tested before type 3, so impassable terrain shows the cross for that type too.
  if (cost == 255) std::snprintf(out, 8, "×");
  else if (moveType == 3) std::snprintf(out, 8, "－");
  else std::snprintf(out, 8, "%3d", cost);
}

void FormatTerrainDefence(int terrain, int moveType, char out[8]) {
  const TerrainRecord* table = GetTerrainTable();
  if (!table || terrain < 0 || terrain >= kTerrainCount || moveType < 0 || moveType > 4 || terrain == 15) {
    std::snprintf(out, 8, "－");
    return;
  }
  // A stored 45 prints as " 90", right-aligned to three places.
  std::snprintf(out, 8, "%3d", table[terrain].defence[moveType] * 2);
}

void FormatTerrainSiteValue(int terrain, int row, char out[8]) {
  const SiteKindRecord* kinds = GetSiteKindTable();
  if (!kinds || terrain < 10 || terrain > 14 || row < 0 || row > 2) {
    std::snprintf(out, 8, "－");
    return;
  }
  // Site records start at terrain 10, so terrain 12 reads kinds[2].
  const SiteKindRecord& kind = kinds[terrain - 10];
  int value = row == 0 ? kind.sightRange : row == 1 ? (int)kind.income : kind.capacity;
  std::snprintf(out, 8, "%d", value);
}

void GetTerrainLegendText(int index, int line, char out[12]) {
  out[0] = '\0';
  if (index < 0 || index > 7 || line < 0 || line > 1) return;
  const bool ground = index >= 1 && index <= 3;
  if (line == 0) LoadStringInto(ground ? 22837 : 22829 + index, out, 12);
  else if (ground) LoadStringInto(22829 + index, out, 12);
}
