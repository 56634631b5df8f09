// campaign_ranks.h -- the campaign rank table that the program carries as a resource (custom type
// 501, id 7002): eleven ranks from officer cadet to marshal with the most parties a rank leads,
// two further values and the flags of what it may produce. No command starts a campaign, so
// nothing in play reads it; the program also carries records 7001 (type 500) and 7003 (type 502)
// of the same family, which nothing loads (resources/tavrin_campaign.rc).
#pragma once

#include <cstddef>

#include "game/game_records.h"

enum {
  kCampaignRankCount = 11,
  kCampaignRankResourceType = 501,
  kCampaignRankResourceId = 7002,
  kCampaignRankFlagCount = 36,      // 0-18 weapon classes, 19-29 nationalities 0-10, 30-35 spare
  kCampaignRecord7001Type = 500,
  kCampaignRecord7001Id = 7001,
  kCampaignRecord7001Size = 476,
  kCampaignRecord7003Type = 502,
  kCampaignRecord7003Id = 7003,
  kCampaignRecord7003Size = 54,
};

// One rank, 56 bytes.
struct CampaignRankRecord {
  char name[16];                      // Shift-JIS, zero-padded ("士官候補" ... "元帥")
  u8 mostParties;                     // 20, 20, 20, 25, 25, 30, 30, 35, 35, 40, 40
  u8 value1;                          // 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3
  u8 value2;                          // 0, 2, 4, 6, 8, 11, 14, 17, 21, 24, 29
  u8 zero;
  u8 flags[kCampaignRankFlagCount];   // 0/1
};
static_assert(sizeof(CampaignRankRecord) == 56, "CampaignRankRecord is 56 bytes");
static_assert(offsetof(CampaignRankRecord, mostParties) == 16 && offsetof(CampaignRankRecord, flags) == 20,
              "CampaignRankRecord layout");

// The program's rank table, locked (the address is also kept until FreeCampaignRankTable); null
// when the resource is missing or not 11 x 56 bytes. Win32 only.
const CampaignRankRecord* LoadCampaignRankTable();
// Releases the lock and frees the resource; the address is forgotten. Win32 only.
void FreeCampaignRankTable();
