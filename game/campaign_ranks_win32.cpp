// campaign_ranks_win32.cpp -- the campaign rank table from the program's resources.
#include "game/campaign_ranks.h"

#include <windows.h>

#include "game/game_tables.h"

namespace {

// Finds the campaign rank table in the running module's resources and keeps the pointer for later
// calls. The records are read in place, not copied, so a pointer from LoadCampaignRankTable must
// not be used after FreeCampaignRankTable.
HGLOBAL g_loaded = nullptr;
const CampaignRankRecord* g_table = nullptr;

}  // namespace

const CampaignRankRecord* LoadCampaignRankTable() {
  if (g_table) return g_table;
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kCampaignRankResourceId), MAKEINTRESOURCEA(kCampaignRankResourceType));
  // The exact size test keeps a resource of another length from being read as kCampaignRankCount
  // records. Failure is not remembered, so the next call searches again.
  if (!found || SizeofResource(module, found) != sizeof(CampaignRankRecord) * kCampaignRankCount) return nullptr;
  g_loaded = LoadResource(module, found);
  g_table = g_loaded ? (const CampaignRankRecord*)LockResource(g_loaded) : nullptr;
  if (!g_table) g_loaded = nullptr;
  return g_table;
}

void FreeCampaignRankTable() {
  if (g_loaded) {
    ReleaseResourceLock(g_loaded);
    FreeResource(g_loaded);
  }
  g_loaded = nullptr;
  g_table = nullptr;
}
