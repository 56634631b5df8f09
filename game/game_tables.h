// game_tables.h -- the global game tables: allocated once at start-up, never moved or resized,
// freed at exit. Every table is reached through one accessor that returns its address; callers
// read and write its records in place. No accessor checks anything: between AllocGameData and
// FreeGameData a table is never absent.
#pragma once

#include "game/game_records.h"

struct HexMark;        // 8 bytes per hex, the map renderer's marks
struct WorkCell;       // 4 bytes per hex, the movement-range search
struct SettingsRecord; // 2,852 bytes, the settings from "ovwin.ini"

enum {
  kMapStateBlockSize = 76530,
  kForceBlockSize = 22828,
  kParameterBlockSize = 18175,
  kCampaignBlockSize = 1331,
  kWorkBufferSize = 1048576,
  kProductionTypeCount = 16,
  kProductionTypeTableSize = 1216,
  kPlayModeRecordSize = 1646,
  kMoveQueueLength = 2304,
  kHexMarkSize = 8,
  kWorkCellSize = 4,
  kSettingsRecordSize = 2852,
};

// Offsets of the tables inside their blocks.
enum {
  kOffsetGameHeader = 0,
  kOffsetSiteTable = 86,
  kOffsetNationTable = 12886,
  kOffsetHexTable = 13366,
  kOffsetHexGraphicTable = 27190,
  kOffsetHexMarkTable = 29494,
  kOffsetWorkGrid = 47926,
  kOffsetMoveQueue = 57142,
  kOffsetPlaceLabelTable = 61750,
  kOffsetLabelTable = 71550,
  kOffsetPartyTable = 0,
  kOffsetTurnStatsTable = 6240,
  kOffsetSettings = 19976,
  kOffsetWeaponTable = 0,
  kOffsetTerrainArea = 16575,
  kOffsetThinkCommandTable = 17023,
};

// WorkBuffer areas (byte offsets); a file load or save overwrites the buffer from byte 0.
enum {
  kWorkOrderHexCopies = 0,  // two 6-byte HexCell copies kept while an order is in progress
  kWorkBattleRecord = 100,
  kWorkWalkedPath = 200,
  kWorkThinkScratch = 2048,
  kWorkThinkScratch2 = 6656,
  kWorkPopupEntries = 4808,
};

// Allocates every block; on failure shows "Memory Error" (caption "ERROR"), frees what was
// obtained and returns 0. Returns 1 on success.
int AllocGameData();
// Frees every block that is held; safe on a partial allocation and when called twice.
void FreeGameData();

GameHeader* GetGameHeader();
SiteRecord* GetSiteTable();
NationRecord* GetNationTable();
HexCell* GetHexTable();
HexCell* GetHexCell(int x, int y);  // 0 <= x, y < 48; not checked
u8* GetHexGraphicTable();
HexMark* GetHexMarkTable();
HexMark* GetHexMark(int x, int y);  // 0 <= x, y < 48; not checked
WorkCell* GetWorkGrid();
u16* GetMoveQueue();
PlaceLabel* GetPlaceLabelTable();
LabelRecord* GetLabelTable();
PartyRecord* GetPartyTable();
TurnStats* GetTurnStatsTable();
SettingsRecord* GetSettings();
WeaponRecord* GetWeaponTable();
const TerrainRecord* GetTerrainTable();
void SetTerrainTable(const TerrainRecord* table);  // set by the parameter loader
ThinkCommand* GetThinkCommandTable();
u8* GetWorkBuffer();
ProductionType* GetProductionTypeTable();
u8* GetPlayModeRecord();
const SiteKindRecord* GetSiteKindTable();  // rows for kinds 10-14
void ReleaseSiteKindTable();
u8* GetCampaignBody();

// The constant terrain table (16 rows); what the parameter loader points GetTerrainTable at.
const TerrainRecord* GetConstantTerrainTable();

// Acquire and release pairs: the acquire accessors return the same addresses; the release
// accessors do nothing and are called after use by convention only.
GameHeader* LockGameHeader();
void UnlockGameHeader();
SiteRecord* LockSiteTable();
void UnlockSiteTable();
NationRecord* LockNationTable();
void UnlockNationTable();
HexCell* LockHexTable();
void UnlockHexTable();
u8* LockHexGraphicTable();
void UnlockHexGraphicTable();
PlaceLabel* LockPlaceLabelTable();
LabelRecord* LockLabelTable();
PartyRecord* LockPartyTable();
void UnlockPartyTable();
TurnStats* LockTurnStatsTable();
void UnlockTurnStatsTable();
WeaponRecord* LockWeaponTable();
void UnlockWeaponTable();
u8* LockTerrainArea();
void UnlockTerrainArea();
u8* LockCampaignBody();
void UnlockCampaignBody();
u8* LockWorkBuffer();
void UnlockWorkBuffer();
u8* LockMapStateBlock();
u8* LockForceBlock();
u8* LockParameterBlock();
u8* LockCampaignBlock();
u8* LockWorkBufferBlock();
int ReleaseResourceLock(void* handle);

// Small game-state accessors.
inline int IsEmptyIndex(u8 value) { return value == kNoIndex; }
u8 GetPartyNation(int partyIndex);  // index / 40 + 1; 255 for the empty index 255
PartyRecord* GetParty(int partyIndex);  // null for an index outside 0-159
NationRecord* GetNation(int nation);    // nation 1-4; null otherwise
SiteRecord* GetSite(int siteIndex);     // null for an index outside 0-199
const WeaponRecord* GetWeapon(int weaponIndex);  // null for an index outside 0-254
void GetTurnNumber(int* turn);
void GetNationNameCopy(int nationIndex, char out[17]);
int GetSiteCountByKind(int ignored, int nationIndex, int kind);
int GetVictoryLabelFlag();
void SetVictoryLabelFlag(int value);
int GetVictoryLabelKind();
void SetVictoryLabelKind(int value);
int GetUnitLimit();
void SetUnitLimit(int value);
int GetGameTurnLimit();
void SetGameTurnLimit(int value);

// Allocation failures inject a fault for tests: the n-th allocation (1-based) fails.
void SetGameDataAllocFailure(int allocationNumber);
