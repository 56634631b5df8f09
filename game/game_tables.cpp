// game_tables.cpp -- the data store: four fixed blocks and three heap blocks whose addresses
// never change between AllocGameData and FreeGameData.
#include "game/game_tables.h"

#include <cstdlib>
#include <cstring>

#include "graphics/message_boxes.h"
#include "support/machine_state.h"

namespace {

// Owns the seven zero-filled memory blocks that hold the game's data and hands out typed pointers
// into them. AllocGameData must succeed before an accessor that reads a block is used; after that,
// each accessor adds a fixed offset to a block's base and casts, so callers read and write the
// shared records in place, not copies. The terrain rows are reached through a separate pointer
// that can be redirected. FreeGameData ends the life of every pointer handed out from the blocks.
struct Blocks {
  u8* mapState;
  u8* force;
  u8* parameter;
  u8* campaign;
  u8* workBuffer;
  u8* productionTypes;
  u8* playMode;
};
Blocks g_blocks = {};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kBlocksPerMachine = RegisterMachineState(&g_blocks, sizeof g_blocks);
const TerrainRecord* g_terrainTable = nullptr;
// Number of the allocation that is made to fail; allocations count from 1, so 0 lets all of them
// through.
int g_failAllocation = 0;

// The zero fill from calloc matters: tables read as zeros, not garbage, until they are loaded.
u8* AllocBlock(size_t size, int number) {
  if (g_failAllocation == number) return nullptr;
  return static_cast<u8*>(calloc(1, size));
}

// The code argument is not stored; it only labels the row, whose position must equal the terrain
// code. c0-c4 and d0-d4 follow movement types 0-4: air, caterpillars, tyres, foot, sea.
#define T(name, code, c0, c1, c2, c3, c4, d0, d1, d2, d3, d4) \
  {name, {c0, c1, c2, c3, c4}, 0, {d0, d1, d2, d3, d4}, 0}
// Mountain (row 6) costs 1 for air and 255, impassable, for the other four types. Row 0 has cost 0
// rather than 255, so its move cost alone does not show that the hex is blocked.
const TerrainRecord kTerrainTable[kTerrainCount] = {
    T("進入禁止", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    T("平地", 1, 1, 1, 2, 1, 255, 0, 0, 0, 0, 0),
    T("砂漠", 2, 1, 1, 2, 1, 255, 0, 0, 0, 0, 0),
    T("荒れ地", 3, 1, 2, 3, 1, 255, 0, 10, 10, 10, 0),
    T("森", 4, 1, 2, 3, 1, 255, 0, 15, 15, 15, 0),
    T("丘", 5, 1, 2, 3, 1, 255, 0, 15, 15, 15, 0),
    T("山岳", 6, 1, 255, 255, 255, 255, 0, 25, 25, 25, 0),
    T("河川", 7, 1, 2, 3, 1, 255, 0, 0, 0, 0, 0),
    T("海", 8, 1, 255, 255, 255, 1, 0, 0, 0, 0, 0),
    T("浅瀬", 9, 1, 2, 3, 1, 2, 0, 0, 0, 0, 0),
    T("首都", 10, 1, 1, 1, 1, 255, 0, 30, 30, 30, 0),
    T("都市", 11, 1, 1, 1, 1, 255, 0, 20, 20, 20, 0),
    T("空軍基地", 12, 1, 1, 1, 1, 255, 0, 10, 10, 10, 0),
    T("陸軍基地", 13, 1, 1, 1, 1, 255, 0, 20, 20, 20, 0),
    T("海軍基地", 14, 1, 1, 1, 1, 2, 0, 15, 15, 15, 0),
    T("道路", 15, 1, 1, 1, 1, 255, 0, 0, 0, 0, 0),
};
#undef T

// The row is the site kind minus 10. The service value is a bit set: 3 both stores produced
// parties and replenishes stored ones, while a city's 1 only stores them.
const SiteKindRecord kSiteKindTable[kSiteKindCount] = {
    {500, 5, 3, 6, 2},  // 10 capital
    {300, 6, 1, 4, 0},  // 11 city
    {0, 3, 3, 6, 1},    // 12 air base
    {0, 3, 3, 4, 2},    // 13 army base
    {0, 2, 3, 4, 4},    // 14 naval base
};

}  // namespace

// Returns 1 on success, 0 after a failure with everything released. The old pointers are
// overwritten without being freed, so call FreeGameData before allocating again.
int AllocGameData() {
  g_blocks = Blocks{};
  g_terrainTable = nullptr;
  int n = 0;
  // The && chain stops at the first null, so later pointers keep the null set above and
  // FreeGameData can clean up a partial set. The counter n gives the blocks numbers 1 to 7 in this
  // order, which SetGameDataAllocFailure relies on.
  bool ok = (g_blocks.mapState = AllocBlock(kMapStateBlockSize, ++n)) &&
            (g_blocks.force = AllocBlock(kForceBlockSize, ++n)) &&
            (g_blocks.parameter = AllocBlock(kParameterBlockSize, ++n)) &&
            (g_blocks.campaign = AllocBlock(kCampaignBlockSize, ++n)) &&
            (g_blocks.workBuffer = AllocBlock(kWorkBufferSize, ++n)) &&
            (g_blocks.productionTypes = AllocBlock(kProductionTypeTableSize, ++n)) &&
            (g_blocks.playMode = AllocBlock(kPlayModeRecordSize, ++n));
  if (!ok) {
    ShowMessageBox(nullptr, "Memory Error", "ERROR", kMbOk);
    FreeGameData();
    return 0;
  }
  // Points into the parameter block, not at kTerrainTable, so the rows read as zeros until that
  // area is filled.
  g_terrainTable = reinterpret_cast<const TerrainRecord*>(g_blocks.parameter + kOffsetTerrainArea);
  // A program starts in a local game; the network session clears this when it opens.
  u32 local = 1;
  memcpy(g_blocks.playMode + 4, &local, 4);
  return 1;
}

void FreeGameData() {
  // Holds the addresses of the pointers so that the loop can null the originals. A block added to
  // Blocks must be added here too, or it leaks.
  u8** all[] = {&g_blocks.mapState,   &g_blocks.force,           &g_blocks.parameter, &g_blocks.campaign,
                &g_blocks.workBuffer, &g_blocks.productionTypes, &g_blocks.playMode};
  for (u8** block : all) {
    // free accepts null, so this also works after a partial allocation or when called twice.
    free(*block);
    *block = nullptr;
  }
  g_terrainTable = nullptr;
}

// Stays in force for later AllocGameData calls until set back to 0.
void SetGameDataAllocFailure(int allocationNumber) { g_failAllocation = allocationNumber; }

u8* LockMapStateBlock() { return g_blocks.mapState; }
u8* LockForceBlock() { return g_blocks.force; }
u8* LockParameterBlock() { return g_blocks.parameter; }
u8* LockCampaignBlock() { return g_blocks.campaign; }
u8* LockWorkBufferBlock() { return g_blocks.workBuffer; }

GameHeader* GetGameHeader() { return reinterpret_cast<GameHeader*>(g_blocks.mapState + kOffsetGameHeader); }
SiteRecord* GetSiteTable() { return reinterpret_cast<SiteRecord*>(g_blocks.mapState + kOffsetSiteTable); }
NationRecord* GetNationTable() { return reinterpret_cast<NationRecord*>(g_blocks.mapState + kOffsetNationTable); }
HexCell* GetHexTable() { return reinterpret_cast<HexCell*>(g_blocks.mapState + kOffsetHexTable); }
// Row-major: hex (3, 2) is cell 2 * 48 + 3 = 99. Coordinates are not checked, so test them with
// IsOnMap first.
HexCell* GetHexCell(int x, int y) { return GetHexTable() + y * kMapSize + x; }
u8* GetHexGraphicTable() { return g_blocks.mapState + kOffsetHexGraphicTable; }
HexMark* GetHexMarkTable() { return reinterpret_cast<HexMark*>(g_blocks.mapState + kOffsetHexMarkTable); }
// Works in bytes, before the cast. The row stride of 384 is 48 hexes of 8 bytes, so it must change
// together with the mark size.
HexMark* GetHexMark(int x, int y) {
  return reinterpret_cast<HexMark*>(g_blocks.mapState + kOffsetHexMarkTable + y * 384 + x * kHexMarkSize);
}
WorkCell* GetWorkGrid() { return reinterpret_cast<WorkCell*>(g_blocks.mapState + kOffsetWorkGrid); }
u16* GetMoveQueue() { return reinterpret_cast<u16*>(g_blocks.mapState + kOffsetMoveQueue); }
PlaceLabel* GetPlaceLabelTable() { return reinterpret_cast<PlaceLabel*>(g_blocks.mapState + kOffsetPlaceLabelTable); }
LabelRecord* GetLabelTable() { return reinterpret_cast<LabelRecord*>(g_blocks.mapState + kOffsetLabelTable); }
PartyRecord* GetPartyTable() { return reinterpret_cast<PartyRecord*>(g_blocks.force + kOffsetPartyTable); }
TurnStats* GetTurnStatsTable() { return reinterpret_cast<TurnStats*>(g_blocks.force + kOffsetTurnStatsTable); }
SettingsRecord* GetSettings() { return reinterpret_cast<SettingsRecord*>(g_blocks.force + kOffsetSettings); }
WeaponRecord* GetWeaponTable() { return reinterpret_cast<WeaponRecord*>(g_blocks.parameter + kOffsetWeaponTable); }
const TerrainRecord* GetTerrainTable() { return g_terrainTable; }
// Keeps only the pointer, so the table must outlive its use. AllocGameData and FreeGameData both
// discard this choice.
void SetTerrainTable(const TerrainRecord* table) { g_terrainTable = table; }
const TerrainRecord* GetConstantTerrainTable() { return kTerrainTable; }
ThinkCommand* GetThinkCommandTable() {
  return reinterpret_cast<ThinkCommand*>(g_blocks.parameter + kOffsetThinkCommandTable);
}
u8* GetWorkBuffer() { return g_blocks.workBuffer; }
ProductionType* GetProductionTypeTable() { return reinterpret_cast<ProductionType*>(g_blocks.productionTypes); }
u8* GetPlayModeRecord() { return g_blocks.playMode; }
const SiteKindRecord* GetSiteKindTable() { return kSiteKindTable; }
void ReleaseSiteKindTable() {}
u8* GetCampaignBody() { return g_blocks.campaign; }

// The Lock functions return the same address as their Get counterparts and count nothing; the
// Unlock functions are empty, so a pointer stays valid after unlocking, until FreeGameData.
GameHeader* LockGameHeader() { return GetGameHeader(); }
void UnlockGameHeader() {}
SiteRecord* LockSiteTable() { return GetSiteTable(); }
void UnlockSiteTable() {}
NationRecord* LockNationTable() { return GetNationTable(); }
void UnlockNationTable() {}
HexCell* LockHexTable() { return GetHexTable(); }
void UnlockHexTable() {}
u8* LockHexGraphicTable() { return GetHexGraphicTable(); }
void UnlockHexGraphicTable() {}
PlaceLabel* LockPlaceLabelTable() { return GetPlaceLabelTable(); }
LabelRecord* LockLabelTable() { return GetLabelTable(); }
PartyRecord* LockPartyTable() { return GetPartyTable(); }
void UnlockPartyTable() {}
TurnStats* LockTurnStatsTable() { return GetTurnStatsTable(); }
void UnlockTurnStatsTable() {}
WeaponRecord* LockWeaponTable() { return GetWeaponTable(); }
void UnlockWeaponTable() {}
// Returns the area in the parameter block even when SetTerrainTable has pointed GetTerrainTable
// elsewhere.
u8* LockTerrainArea() { return g_blocks.parameter + kOffsetTerrainArea; }
void UnlockTerrainArea() {}
u8* LockCampaignBody() { return g_blocks.campaign; }
void UnlockCampaignBody() {}
u8* LockWorkBuffer() { return g_blocks.workBuffer; }
void UnlockWorkBuffer() {}
int ReleaseResourceLock(void*) { return 0; }

// Indices 0-39 give nation 1, 40-79 nation 2, up to 159 for nation 4. "None" (255) passes through
// unchanged; other values are not range-checked.
u8 GetPartyNation(int partyIndex) {
  if (partyIndex == kNoIndex) return kNoIndex;
  return (u8)(partyIndex / kPartySlotsPerNation + 1);
}

// Null for an index outside 0-159, which covers the "none" value 255. A free row is still
// returned, so check its weapon for 255.
PartyRecord* GetParty(int partyIndex) {
  return partyIndex >= 0 && partyIndex < kPartyCount ? GetPartyTable() + partyIndex : nullptr;
}
// Takes the nation number 1-4; 0 (no owner) and 5 (neutral) give null.
NationRecord* GetNation(int nation) {
  return nation >= 1 && nation <= kNationCount ? GetNationTable() + (nation - 1) : nullptr;
}
SiteRecord* GetSite(int siteIndex) {
  return siteIndex >= 0 && siteIndex < kSiteCount ? GetSiteTable() + siteIndex : nullptr;
}
// Valid indices end at 254, so 255, the mark of a free party row, gives null.
const WeaponRecord* GetWeapon(int weaponIndex) {
  return weaponIndex >= 0 && weaponIndex < kWeaponCount ? GetWeaponTable() + weaponIndex : nullptr;
}

void GetTurnNumber(int* turn) { *turn = GetGameHeader()->turn; }

// Takes the zero-based row, unlike GetNation, and does not check it. The 17 bytes hold a full
// 16-byte name and its zero.
void GetNationNameCopy(int nationIndex, char out[17]) {
  CopyFieldText(out, GetNationTable()[nationIndex].name, 16);
}

// The first argument is ignored. Kind is 0-4, standing for site kinds 10-14; another value returns
// -1. Nation index -1 selects the whole-map totals, otherwise it is a zero-based row.
int GetSiteCountByKind(int, int nationIndex, int kind) {
  if (kind < 0 || kind > 4) return -1;
  if (nationIndex == -1) return GetGameHeader()->siteTotals[kind];
  return GetNationTable()[nationIndex].siteCounts[kind];
}

int GetVictoryLabelFlag() { return GetGameHeader()->victoryLabels; }
// Like the other setters here, keeps only the low byte: 256 would be stored as 0. Ranges are the
// caller's duty.
void SetVictoryLabelFlag(int value) { GetGameHeader()->victoryLabels = (u8)value; }
int GetVictoryLabelKind() { return GetGameHeader()->victoryLabelKind; }
void SetVictoryLabelKind(int value) { GetGameHeader()->victoryLabelKind = (u8)value; }
int GetUnitLimit() { return GetGameHeader()->unitLimit; }
void SetUnitLimit(int value) { GetGameHeader()->unitLimit = (u8)value; }
int GetGameTurnLimit() { return GetGameHeader()->turnLimit; }
void SetGameTurnLimit(int value) { GetGameHeader()->turnLimit = (u8)value; }
