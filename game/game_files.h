// game_files.h -- the map file (".ozm", MapImage) and the saved game (".ozg", GameImage):
// loading them into the game tables, writing the tables out, the save comment, the section
// table and the resets that turn a freshly loaded map into a game.
//
// Design notes:
//  1. A load copies sections, never records: each table receives exactly its section's bytes.
//  2. Every image is checked in its staging buffer (the WorkBuffer or the caller's buffer)
//     before the first section is copied: its length, its magic and every index byte that
//     the rules use to reach another table. A rejected image leaves every table as it was.
//  3. A save assembles the whole image, header included, in the WorkBuffer and writes it in
//     one go through WriteFileReplacing, so a failed save never destroys the previous file.
//  4. The loaders show their own error box (102 "ファイルを読み込めません。", captioned with
//     the file's name) on every failure; their callers show nothing more.
#pragma once

#include <cstddef>

#include "game/game_records.h"

enum {
  kMapImageSize = 41870,
  kEditorMapImageSize = 42270,  // the editor keeps 255 place labels; the game reads 41,870
  kGameImageSize = 64778,
  kCampaignRecordSize = 1347,
  kSaveCommentSize = 512,
  kMapCommentSize = 512,  // five: the map's and one per nation
  kGameFilePathSize = 772,
};

// Byte offsets of the sections of a MapImage.
enum {
  kMapOffsetComments = 16,
  kMapOffsetHeader = 2576,
  kMapOffsetSites = 2662,
  kMapOffsetNations = 15462,
  kMapOffsetHexes = 15942,
  kMapOffsetGraphics = 29766,
  kMapOffsetPlaceLabels = 32070,
};

// Byte offsets of the sections of a GameImage.
enum {
  kGameOffsetComment = 16,
  kGameOffsetHeader = 528,
  kGameOffsetSites = 614,
  kGameOffsetNations = 13414,
  kGameOffsetHexes = 13894,
  kGameOffsetGraphics = 27718,
  kGameOffsetParties = 30022,
  kGameOffsetTurnStats = 36262,
  kGameOffsetPlaceLabels = 49998,
  kGameOffsetLabels = 59798,
};

// Indices of the magic table (what the routines pass).
enum FileMagicIndex {
  kMagicMap = 0,       // "ZRMAP20"
  kMagicGame = 1,      // "ZRGAME2"
  kMagicCampaign = 2,  // "ZRCAMP1"
  kMagicWeapon = 3,    // "ZRWPNIN"
  kMagicProduct = 4,   // "ZRPRDCT"
  kMagicTempMap = 5,   // "ZRTMPMP"
  kMagicCount = 6,
};

// FileHeader byte 8.
enum { kFileKindMap = 0, kFileKindGame = 4, kFileKindCampaign = 5 };
// FileHeader byte 14: the format version of maps and temporary maps; saved games carry 0.
enum { kMapFormatVersion = 100 };

// GameKind (the command numbers that start a game).
enum { kGameKindCampaign = 2001, kGameKindNewGame = 2002, kGameKindSavedGame = 2003 };

// Why the last load failed (for callers that need more than the box).
enum FileLoadError {
  kFileLoadOk = 0,
  kFileLoadCannotOpen,  // missing or unopenable file
  kFileLoadCannotRead,  // the read failed
  kFileLoadWrongSize,   // shorter or longer than the image
  kFileLoadWrongMagic,  // not the kind of file it was opened as
  kFileLoadBadValue,    // a value or index outside its range
};

// ---------------------------------------------------------------- header and sections

// The eight bytes of magic `index` (0-5); null for another index.
const char* GetFileMagic(int index);

struct FileSection {
  s32 offset;
  s32 size;
};
// Six map sections (comments, header, sites, nations, hexes, graphic layer), then eight
// saved-game sections (comment, header, sites, nations, hexes, graphic layer, parties, turn
// statistics); a saved-game section's offset is 16 plus the sizes of the sections before it.
extern const FileSection FileSectionTable[14];

// Mode 0 a map section (0-5), mode 1 a saved-game section (0-7): stores its offset and size
// and returns 1; any other mode or section gives 0.
int GetFileSection(int mode, int section, int* offset, int* size);

class DiskFile;
// Read or write one section of an open file, or, with file null, of the file at `path`
// (opened and closed here). Mode 2 (a campaign's game file) reads as mode 1. Failures show a
// warning box captioned with the path (22001 open, 22002 read, 22003 write, 22009 seek,
// 22010 seek size) and return 0. Writing by path rewrites the whole file safely.
int ReadFileSection(int mode, DiskFile* file, const char* path, int section, void* buffer);
int WriteFileSection(int mode, DiskFile* file, const char* path, int section, const void* buffer);
// Reads the first 16 bytes of a file as two 8-byte halves (boxes 22001, 22002); 1/0.
int ReadFileHeaderFields(DiskFile* file, const char* path, u8 first[8], u8 second[8]);

// ---------------------------------------------------------------- images checked

// The fields of a map image that the loaders check, one fault per refused value. The map
// sections of a saved game are checked by the same rules.
//  - Table faults (IsMapTableFault): the tables themselves are malformed: an index beyond the
//    table it names (a party, a site, a label slot, stored-party slots beyond the 16 a site
//    has), a site row of no kind, a record placed off the map.
//  - Value faults: a field's value is outside what the rules play with (owners, controllers,
//    think levels, production types, terrain codes, the header's settings and state).
enum MapFaultTable { kFaultHeader, kFaultSite, kFaultNation, kFaultHex, kFaultPlaceLabel };
enum MapFaultField {
  // GameHeader (record 0)
  kFaultMapSize,         // 1-48
  kFaultTurnLimit,       // at most 100
  kFaultTurn,            // at most 100
  kFaultNationInCharge,  // 0-4
  kFaultPhase,           // 0-5
  kFaultSightNation,     // 0-4
  kFaultUnitLimit,       // at most 40
  // SiteRecord (record = row)
  kFaultSiteKind,         // 10-14 or 255 (table)
  kFaultSiteOwner,        // 0-5
  kFaultSitePosition,     // a used row's x and y below 48; value x | y << 8 (table)
  kFaultSiteCapacity,     // at most 16 (table)
  kFaultSiteStored,       // a party index below 160 or 255; slot = the stored slot (table)
  kFaultSiteVictoryLabel, // label slot + 1, at most 60 (table)
  // NationRecord (record = nation index 0-3)
  kFaultController,      // 0-8
  kFaultThinkLevel,      // 0-3
  kFaultProductionType,  // below 16
  kFaultCapital,         // 0xFFFF or a position on the map; value the position word (table)
  // HexCell (record = y * 48 + x)
  kFaultTerrain,   // below 16
  kFaultHexOwner,  // 0-5
  kFaultHexParty,  // a party index below 160 or 255 (table)
  kFaultHexSite,   // a site index below 200 or 255 (table)
  // PlaceLabel (record = label number)
  kFaultLabelPosition,  // x and y each below 48 or 255; value x | y << 8 (table)
};
struct MapImageFault {
  int table;   // MapFaultTable
  int record;  // see MapFaultField
  int field;   // MapFaultField
  int value;   // the value refused
  int slot;    // the stored-party slot of kFaultSiteStored; 0 otherwise
};
// Lists the faults of the map sections of `image` (a MapImage, of which `placeLabels` place
// labels are judged: 245, what the game reads): header, sites, nations, hexes, place labels,
// each in record order. The first `max` go into `faults` (which may be null for max 0).
// Returns how many there are; 0 when the game's loader takes every field.
int FindMapImageFaults(const u8* image, int placeLabels, MapImageFault* faults, int max);
// 1 when the fault is one of the tables' form (see above), 0 for a value fault.
int IsMapTableFault(const MapImageFault& fault);

// 1 when `image` is a well-formed MapImage (magic "ZRMAP20", FindMapImageFaults finds nothing in
// its first 245 place labels); else 0 with the reason in GetFileLoadError. `size` is the length
// the image came with.
int CheckMapImage(const u8* image, size_t size);
// The same for a GameImage (magic "ZRGAME2").
int CheckGameImage(const u8* image, size_t size);
// The reason of the last failed load or check (kFileLoadOk after a success).
int GetFileLoadError();
// 1 when the game's loaders take the file at `path` as it stands: a map that
// LoadMapFileIntoTables takes, or a saved game that LoadGameFileIntoTables takes. No box; the
// reason of the last load is kept.
int IsLoadableGameFile(const char* path);

// ---------------------------------------------------------------- loading and storing

// Reads a map file (41,870 bytes, or an editor map of 42,270 of which the first 41,870 are
// taken) into `buffer` (at least 41,870 bytes) or, for null, the WorkBuffer; checks it; with a
// caller's buffer, nations with controller 2 become 3 and each anthem its index 0-3 there; then
// copies header, sites, nations, hexes, graphic layer and place labels into the tables.
// Returns 1; on any failure shows error 102 and returns 0 with every table unchanged.
int LoadMapFileIntoTables(const char* path, u8* buffer);
// The same six copies from a map image in memory (a received map); 0 for null, and error
// 102 with the tables unchanged for a malformed image.
int StoreMapImageIntoTables(const u8* image);
// Writes the tables as a map file of 41,870 bytes (a proper "ZRMAP20" header, empty comments),
// assembled in the WorkBuffer. 1/0; the previous file survives a failed write.
int WriteTablesAsMapFile(const char* path);

// Reads a saved game (64,778 bytes) into `buffer` or the WorkBuffer, checks it and copies its
// nine sections into the tables. 1; 0 with error 102 and the tables unchanged.
int LoadGameFileIntoTables(const char* path, u8* buffer);
// The same nine copies from a game image in memory; 0 for null or a malformed image.
int StoreGameImageIntoTables(const u8* image);
// Assembles the GameImage in the WorkBuffer (header "ZRGAME2", kind 4, byte 9 = 1, version 0;
// the save comment; the nine sections) and writes all 64,778 bytes. 1/0.
int WriteGameFile(const char* path);
// Operation 2 prepares the file (opens it for writing, or creates it), 4 reads it into the
// tables, 8 writes it; any other operation gives 0.
int AccessGameFile(const char* path, int operation);
// Writes the 16-byte header (magic `magicIndex`, `kind`, byte 9 = 1, the rest zero) at the
// start of the existing file. On failure: ShowErrorMessage("WriteHeadder", 103), 0.
int WriteHeadder(const char* path, int magicIndex, int kind);
// Saves the tables as a saved game: AccessGameFile 2 and 8, then WriteHeadder; on any
// failure ShowErrorMessage(" ", 103), and the file is deleted only when this save created it
// (an existing file, readable or not, stays). 1 only when all succeed.
int SaveGameFile(const char* path);
// The save command's entry: SaveCampaignFiles for the campaign kind, else SaveGameFile.
int SaveGameOrCampaign(const char* path);
// Campaign files: path + ".zrc" (a zero campaign record with header "ZRCAMP1", kind 5), then
// path + ".zrf" (a saved game whose header has kind 5). 1/0. Nothing starts a campaign.
int SaveCampaignFiles(const char* path);
// The campaign record: 2 checks the file (an existing one asks 22107 whether to overwrite;
// Cancel gives 0), 8 writes `record` (1,347 bytes; null writes zeros), 16 closes, 1 checks that
// it exists, 4 reads 1,347 bytes into `record`. Any other operation gives 0.
int AccessCampaignFile(const char* path, int operation, u8* record);

// ---------------------------------------------------------------- save comment and clock

struct LocalTimeFields {
  int year, month, day, hour, minute, second;
};
// Fills `out` with the local time; 0 when the time cannot be had.
typedef int (*LocalClock)(LocalTimeFields* out);
// Replaces the clock of the save comment (null restores the system clock).
void SetSaveCommentClock(LocalClock clock);
// Writes the four-line save comment (date, time, turn, nation in charge) into 512 bytes,
// zero-padded; all zero when the local time cannot be had.
void FormatSaveComment(char* destination);

// ---------------------------------------------------------------- the current game

// The current game file path (772 bytes): the file the game came from or was last saved to.
// SetGameFilePath refuses (0) a path that does not fit and keeps the previous one.
int SetGameFilePath(const char* path);
// part 0: the full path; nonzero: its file-name part (after the last separator).
const char* GetGameFilePath(int part);
// Copies the current game file path (nameOnly 0) or its file-name part into `destination` of
// `size` bytes, cut on a character boundary.
void CopyChosenFilePath(int nameOnly, char* destination, size_t size);
// GameKind: 2001 campaign, 2002 new game from a map, 2003 saved game.
int GetGameKind();
void SetGameKind(int kind);

// The wait cursor shown around a save (the Win32 side installs SetWaitCursor); unset, none.
void SetFileWaitCursorHook(void (*setWaitCursor)(int on));

// ---------------------------------------------------------------- resets

// Empties one PartyRecord (name "****************", weapon 255, strength 0, off the map,
// bytes 20-27 zero, no cargo, carrier 0, no labels); an index outside 0-159 is ignored.
void WipePartyRecord(int partyIndex);
// Every party becomes the empty pattern.
void ResetAllParties();
// Every site of kind 10-14 takes its income and bytes 4-7 from its SiteKindRecord.
void ApplySiteKindDefaults();
// Computer nations and those of the person at this machine get think level 2; nations not
// taking part lose their alliances and funds; byte 23 of every nation becomes 255.
void ResetNationsForGame();
// Sorts the three producible-weapon lists of every nation taking part (255 ends up last).
void SortNationWeaponLists();
void SortNationWeaponList(NationRecord* nation);
// qsort comparison of two weapon index bytes: their difference.
int CompareWeaponIndex(const void* a, const void* b);
// Every party on a row gets strength 10, its weapon's fuel and ammunition and morale 30.
void RefillAllParties();
// Recounts the site totals of the header and the site counts and capitals of the nations
// from the site table; the same result however often it runs.
void CountSitesByOwner();
