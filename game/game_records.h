// game_records.h -- the fixed-layout records of the game tables, files and messages.
//
// Files and network messages are byte copies of these records, so every field keeps its offset
// and width: all records are packed, little-endian, made of fixed-width fields only (no pointer,
// no `long`), and each size and key offset is checked below. Text fields are Shift-JIS padded
// with zeros and not always zero-terminated when full; use CopyFieldText to read them.
//
// Conventions: nations are 1-4 (1 BLUE, 2 RED, 3 GREEN, 4 YELLOW), 5 is neutral in owner
// fields; 255 in an index byte and 0xFFFF in a position word mean none; a position word holds
// x in its low byte and y in its high byte; a hex is (x, y), 0 <= x, y < 48, odd rows shifted
// right by half a hex.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef int16_t s16;
typedef int32_t s32;

enum {
  kMapSize = 48,
  kHexCount = kMapSize * kMapSize,
  kNationCount = 4,
  kNeutralOwner = 5,
  kPartySlotsPerNation = 40,
  kPartyCount = kNationCount * kPartySlotsPerNation,
  kSiteCount = 200,
  kWeaponCount = 255,
  kTerrainCount = 16,
  kSiteKindCount = 5,
  kTurnStatsTurns = 101,  // rows per nation: turn 0 to 100
  kLabelCount = 60,
  kLabelsPerNation = 12,
  kGamePlaceLabelCount = 245,  // the game's build; the editor's build keeps 255
  kEditorPlaceLabelCount = 255,
  kThinkProgramCount = 3,
  kThinkProgramLength = 64,
  kSiteStoreSlots = 16,
  kCargoSlots = 6,
  kNoIndex = 255,
  kNoPosition = 0xFFFF,
};

// Site kinds; the kind is also the terrain code of the site's hex.
enum SiteKind {
  kSiteCapital = 10,
  kSiteCity = 11,
  kSiteAirBase = 12,
  kSiteArmyBase = 13,
  kSiteNavalBase = 14,
  kSiteFree = 255,
};

// Terrain codes (rows of the TerrainTable).
enum TerrainCode {
  kTerrainBlocked = 0,  // 進入禁止: never entered
  kTerrainPlain = 1,
  kTerrainDesert = 2,
  kTerrainRough = 3,
  kTerrainForest = 4,
  kTerrainHill = 5,
  kTerrainMountain = 6,
  kTerrainRiver = 7,
  kTerrainSea = 8,
  kTerrainShallows = 9,
  kTerrainRoad = 15,
};

// GamePhase, GameHeader byte 46.
enum GamePhase {
  kPhaseTurnStart = 0,
  kPhaseSupply = 1,
  kPhaseReplenish = 2,
  kPhaseNothing = 3,
  kPhaseAction = 4,
  kPhaseProduction = 5,
};

// PartyFlags, PartyRecord bytes 22-23.
enum PartyFlags {
  kPartyActed = 0x0001,
  kPartyFlag2 = 0x0002,  // set by nothing; still part of the selection and range tests
  kPartyCarrying = 0x0004,
  kPartyAboard = 0x0008,
  kPartyStored = 0x0010,
  kPartyStoredReplenishing = 0x0020,
  kPartyFlag40 = 0x0040,  // set by nothing
  kPartyTransformed = 0x0080,
  kPartyNoMoraleGain = 0x0100,
  kPartyInOrder = 0x8000,
  kPartySelectRefuseMask = 0x0043,  // selection refuses a party with any of these
  kPartyRangeIgnoreMask = 0x007A,   // range and zones of control ignore such a party
};

// NationRecord controller byte 18.
enum Controller {
  kControllerNone0 = 0,
  kControllerNone1 = 1,
  kControllerHuman = 2,
  kControllerComputer = 3,
  kControllerLocalHuman = 4,
  kControllerNetSlot0 = 5,  // 5-8: the person at network slot (value - 5)
  kControllerNetSlot3 = 8,
};

#pragma pack(push, 1)

// GameHeader, 86 bytes: one per game; bytes 2576-2661 of a map file, 528-613 of a saved game.
struct GameHeader {
  char title[32];           // the map's name
  u8 turnLimit;             // 1-100; the game ends at it
  u8 turn;                  // current turn; 0 in a map file, 1 when play begins
  u8 siteTotals[8];         // 0-4: owned sites of kinds 10-14 on the map; 5-7 unused
  u8 nationInCharge;        // whose turn it is, 1-4 (0 in a map file)
  u8 searchFlag;            // 1 = fog of war in force
  u8 mapSize;               // 48
  u8 started;               // 0 until play begins
  u8 phase;                 // GamePhase
  u8 sightNation;           // the nation 1-4 whose sight the map shows
  u8 victoryLabels;         // 1 = victory conditions are given by labels
  u8 victoryLabelKind;      // what a victory label may be put on
  u8 unitLimit;             // most parties a nation may hold, 1-40
  u8 unused51;
  u8 productionTypeChangeable;  // 1 = players may choose a production type
  u8 level;                 // difficulty level 0-9 of the map
  char pictureNames[2][16]; // large (".bml") and small (".bms") whole-map pictures
};

// SiteRecord, 64 bytes; a free row has kind 255.
struct SiteRecord {
  u8 kind;                  // SiteKind
  u8 owner;                 // 0 none, 1-4 nation, 5 neutral
  u8 x;                     // 255 for a free row
  u8 y;
  u8 sightRange;            // hexes the site lets its owner see
  u8 serviceFlags;          // bit 1: stored parties are replenished; bit 0: produced parties stored
  u8 capacity;              // usable stored-party slots, at most 16
  u8 productionMask;        // 1 air, 2 ground, 4 sea; 0 none
  u8 stored[kSiteStoreSlots];  // party indices stored inside, 255 empty
  u16 income;               // paid each turn to the owner
  u8 ownIndex;              // the row's own index as the editor numbers it
  u8 victoryFlag;           // 1 = a victory-condition site of its owner
  char name[32];            // the site's own name
  u8 nameShown;             // 1 = the site carries its own name as its building label
  u8 taken;                 // 1 once a victory-condition site was captured
  u8 victoryLabel;          // label slot + 1 of its victory-condition label; 0 none
  u8 nameLabelOn;           // 1 = its labels show its own name
};

// NationRecord, 120 bytes; nation n at row n - 1.
struct NationRecord {
  char name[16];
  u16 capital;              // position word of the capital, 0xFFFF none
  u8 controller;            // Controller
  u8 thinkLevel;            // 1-3, the computer player's think program
  u8 allianceBits;          // bit n-1 = allied with nation n (own bit always set)
  u8 anthem;                // music track 0-3
  u8 partySlots;            // party slots the rules scan, 40
  u8 byte23;                // 255 once a new game starts; nothing reads it
  u8 siteCounts[8];         // 0-4: the nation's sites of kinds 10-14; 5-7 unused
  s32 funds;                // at most 9,999,999
  u8 turnOfFall;            // 0 while it stands
  u8 conqueror;             // the nation that took it; bit 7 = it surrendered
  u8 marketRate;            // percent applied to prices, 70-200
  u8 byte39;
  u8 byte40;
  char productionTypeName[16];
  u8 unused57[2];
  u8 productionType;        // row of the ProductionTypeTable
  u8 producible[3][20];     // weapon indices: 0 air, 1 ground, 2 sea; 255 empty
};

// HexCell, 6 bytes; HexTable index y * 48 + x.
struct HexCell {
  u8 terrain;               // TerrainCode 0-15; 10-14 are sites
  u8 owner;                 // 0 none, 1-4 nation, 5 neutral
  u8 party;                 // party standing here, 255 none
  u8 site;                  // site here, 255 none
  u8 roads;                 // bit per road neighbour: 0 NE, 1 E, 2 SE, 3 NW, 4 W, 5 SW
  u8 sightMask;             // bit n-1 = nation n sees the hex
};

// PartyRecord, 39 bytes; party index = (nation - 1) * 40 + slot.
struct PartyRecord {
  char name[16];            // "****************" in a cleared row
  u8 weapon;                // weapon index; 255 = free row
  u8 strength;              // 1-10
  u8 x;                     // 255 when not on the map
  u8 y;
  s16 fuel;
  u16 flags;                // PartyFlags
  u8 experience;            // 0-250
  u8 morale;                // 0-30
  u8 cargoCount;            // parties aboard
  u8 ammunition;
  u8 cargo[kCargoSlots];    // party indices aboard, 255 empty
  u8 carrier;               // carrier it is aboard (with flag 0x0008)
  u8 labelSlots[4];         // per labelling nation, its LabelTable slot on this party, 255 none
};

// One armament of a weapon.
struct WeaponArm {
  u8 range;
  u8 battlePattern;         // battle-animation pattern
  u8 attack;
  u8 defence;
  u8 type;
  u8 reserve;
};

// WeaponRecord, 65 bytes; WeaponTable of 255.
struct WeaponRecord {
  char name[16];            // 兵器名
  u8 altitude;              // 0 air, 1 ground, 2 sea
  u8 moveType;              // 0 air, 1 caterpillars, 2 tyres, 3 foot, 4 sea
  u8 thinkType;             // the unit's role for the computer player
  u8 weaponClass;           // 0-18, strings 22400-22418
  u8 supplyFlags;           // 1 site supply, 2|4 replenished stored, 8 by supply vehicle, 0x10 idle fuel
  u8 abilityFlags;          // 1 occupies, 2 transforms, 8 carries, 0x40 shallows, 0x80 rivers
  u8 cargoCapacity;         // 0-6
  u8 boardFlags;            // carriers it may board: 1 cl.13, 2 cl.17, 4 cl.3, 8 cl.16, 0x10 cl.14
  u8 kindFlags;             // 1 may merge, 0x10 producible
  u8 sightRange;
  u8 speed;                 // movement points per turn
  u8 replenishAmount;       // strength restored by one replenishment
  WeaponArm arms[3];
  u16 pictureNumber;        // "real%03df.bmp" / "real%03dr.bmp"
  u8 attacks;               // ammunition of a full party
  u16 fuel;                 // fuel of a full party
  u16 price;                // in units of 10
  u8 makerNation;           // 0-10, strings 22200-22210
  u8 productNew;            // kept, not used by the game
  u8 transformTarget;       // weapon index it transforms into (ability flag 2)
  u8 pictureSizeIndex;
  u8 moveSound;             // 0-4, 255 none
  u8 serial;                // 255 = not listed by the editor
  u8 iconLarge;             // index in the 32-pixel unit icon sheet
  u8 iconSmall;             // index in the 16-pixel unit icon sheet
  u8 reserved[4];
};

// Weapon ability, supply and kind flag bits.
enum WeaponFlags {
  kAbilityOccupies = 0x01,
  kAbilityTransforms = 0x02,
  kAbilityCarries = 0x08,
  kAbilityShallows = 0x40,
  kAbilityRivers = 0x80,
  kSupplyAtSite = 0x01,
  kSupplyReplenishMask = 0x06,
  kSupplyByVehicle = 0x08,
  kSupplyIdleFuel = 0x10,
  kKindMerges = 0x01,
  kKindProducible = 0x10,
};

// TerrainRecord, 28 bytes.
struct TerrainRecord {
  char name[16];
  u8 moveCost[5];           // by movement type 0-4; 255 impassable
  u8 zero21;
  u8 defence[5];            // defence bonus percent by movement type
  u8 zero27;
};

// SiteKindRecord, 6 bytes: the defaults a site of one kind takes.
struct SiteKindRecord {
  u16 income;
  u8 sightRange;
  u8 serviceFlags;
  u8 capacity;
  u8 productionMask;
};

// TurnStats, 34 bytes; row (nation - 1) * 101 + turn.
struct TurnStats {
  s16 sitesHeld;
  s16 partiesHeld;
  s16 enemyStrengthDestroyed;
  s16 strengthLost;
  s16 partiesLost;
  s32 income;
  s32 forceValue;
  s32 valueLost;
  s32 productionSpending;
  u8 unused[8];
};

// PlaceLabel, 40 bytes; free: type word 255 and position (255, 255).
struct PlaceLabel {
  char name[32];
  s16 type;                 // 255
  u8 x;
  u8 y;
  u8 shown;                 // 1 = drawn on the map
  u8 unused37;
  u8 byte38;                // 255 after a map load
  u8 unused39;
};

// LabelRecord, 83 bytes; 12 slots per labelling nation: +0..3 unit, +4..7 terrain or site,
// +8..11 victory-condition labels.
struct LabelRecord {
  char name[17];
  char weaponName[17];
  u8 x;                     // 255 for unit labels and free slots
  u8 y;
  s16 subjectKind;          // weapon index or terrain code
  s16 experience;
  u16 target;               // party + 1, site index, 222 plain terrain; 255 free
  s16 income;
  u8 owner;
  u8 sight;
  u8 weaponClass;           // 255 unless a unit label
  u8 onMap;                 // 1 for terrain and site labels
  u8 breached;              // 1 once the labelled site was taken
  u8 unused49;
  char comment[33];
};

// ThinkCommand, 6 bytes; program p (1-3) at command (p - 1) * 64.
struct ThinkCommand {
  u8 letter;                // 0 ends the program
  u8 passes;
  u8 param[3];
  u8 unused5;
};

// FileHeader, 16 bytes at the start of every map, saved game, temporary map, weapon catalogue
// and production-type file.
struct FileHeader {
  char magic[8];            // seven letters and a zero
  u8 kind;                  // 0 map, 4 saved game, 5 campaign
  u8 writtenByHeaderWriter; // 1 in files whose header WriteHeadder wrote
  u8 reserved10[4];
  u8 version;               // 100 in maps and temporary maps, 0 in saved games
  u8 reserved15;
};

// ProductionType, 76 bytes; the 16 of "product.zrp".
struct ProductionType {
  char name[16];
  u8 lists[3][20];          // weapon indices: 0 air, 1 ground, 2 sea; 255 empty
};

#pragma pack(pop)

static_assert(sizeof(ProductionType) == 76, "ProductionType");

static_assert(sizeof(GameHeader) == 86, "GameHeader");
static_assert(offsetof(GameHeader, turnLimit) == 32 && offsetof(GameHeader, nationInCharge) == 42 &&
                  offsetof(GameHeader, phase) == 46 && offsetof(GameHeader, unitLimit) == 50 &&
                  offsetof(GameHeader, pictureNames) == 54,
              "GameHeader offsets");
static_assert(sizeof(SiteRecord) == 64, "SiteRecord");
static_assert(offsetof(SiteRecord, stored) == 8 && offsetof(SiteRecord, income) == 24 &&
                  offsetof(SiteRecord, name) == 28 && offsetof(SiteRecord, nameLabelOn) == 63,
              "SiteRecord offsets");
static_assert(sizeof(NationRecord) == 120, "NationRecord");
static_assert(offsetof(NationRecord, capital) == 16 && offsetof(NationRecord, siteCounts) == 24 &&
                  offsetof(NationRecord, funds) == 32 && offsetof(NationRecord, marketRate) == 38 &&
                  offsetof(NationRecord, productionTypeName) == 41 &&
                  offsetof(NationRecord, productionType) == 59 && offsetof(NationRecord, producible) == 60,
              "NationRecord offsets");
static_assert(sizeof(HexCell) == 6, "HexCell");
static_assert(sizeof(PartyRecord) == 39, "PartyRecord");
static_assert(offsetof(PartyRecord, weapon) == 16 && offsetof(PartyRecord, fuel) == 20 &&
                  offsetof(PartyRecord, flags) == 22 && offsetof(PartyRecord, cargo) == 28 &&
                  offsetof(PartyRecord, carrier) == 34 && offsetof(PartyRecord, labelSlots) == 35,
              "PartyRecord offsets");
static_assert(sizeof(WeaponRecord) == 65, "WeaponRecord");
static_assert(offsetof(WeaponRecord, arms) == 28 && offsetof(WeaponRecord, pictureNumber) == 46 &&
                  offsetof(WeaponRecord, attacks) == 48 && offsetof(WeaponRecord, fuel) == 49 &&
                  offsetof(WeaponRecord, price) == 51 && offsetof(WeaponRecord, makerNation) == 53 &&
                  offsetof(WeaponRecord, transformTarget) == 55 && offsetof(WeaponRecord, serial) == 58 &&
                  offsetof(WeaponRecord, iconLarge) == 59 && offsetof(WeaponRecord, reserved) == 61,
              "WeaponRecord offsets");
static_assert(sizeof(TerrainRecord) == 28 && offsetof(TerrainRecord, defence) == 22, "TerrainRecord");
static_assert(sizeof(SiteKindRecord) == 6, "SiteKindRecord");
static_assert(sizeof(TurnStats) == 34 && offsetof(TurnStats, income) == 10 &&
                  offsetof(TurnStats, productionSpending) == 22,
              "TurnStats");
static_assert(sizeof(PlaceLabel) == 40 && offsetof(PlaceLabel, x) == 34, "PlaceLabel");
static_assert(sizeof(LabelRecord) == 83 && offsetof(LabelRecord, x) == 34 &&
                  offsetof(LabelRecord, target) == 40 && offsetof(LabelRecord, onMap) == 47 &&
                  offsetof(LabelRecord, comment) == 50,
              "LabelRecord");
static_assert(sizeof(ThinkCommand) == 6, "ThinkCommand");
static_assert(sizeof(FileHeader) == 16 && offsetof(FileHeader, version) == 14, "FileHeader");

// Position words: x in the low byte, y in the high byte.
inline u16 MakePositionWord(int x, int y) { return (u16)((x & 0xFF) | ((y & 0xFF) << 8)); }
inline int PositionX(u16 word) { return word & 0xFF; }
inline int PositionY(u16 word) { return word >> 8; }
inline bool IsOnMap(int x, int y) { return x >= 0 && y >= 0 && x < kMapSize && y < kMapSize; }

// Copies a text field of `width` bytes into `out` (at least width + 1 bytes) and adds the zero
// that a full field lacks.
void CopyFieldText(char* out, const char* field, size_t width);
// Writes `text` into a field of `width` bytes: cut on a Shift-JIS character boundary, padded
// with zeros. Returns 1 when the whole text fitted.
int SetFieldText(char* field, size_t width, const char* text);
