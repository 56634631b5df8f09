// game_files.cpp -- map and saved-game images: checks, loads, saves, the save comment and the
// resets that turn a freshly loaded map into a game.
#include "game/game_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "display/error_box.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"
#include "support/sjis_text.h"

namespace {

// Moves maps and saved games between disk files, flat byte images and the live game tables. A load
// reads the file into an image, checks its size, magic and values, and only then copies the
// sections, so a refused file leaves the tables as they were. A save assembles an image in the
// shared WorkBuffer and hands it to WriteFileReplacing. The reason of a failed load goes through
// Fail into g_loadError. The resets at the end prepare the loaded tables for play, and
// CountSitesByOwner rebuilds the counts that income is calculated from.
const char kMagics[kMagicCount][8] = {"ZRMAP20", "ZRGAME2", "ZRCAMP1", "ZRWPNIN", "ZRPRDCT", "ZRTMPMP"};

// The 6 map sections are the first rows of FileSectionTable and the 8 game sections follow them,
// which makes its 14 rows.
enum { kMapSectionCount = 6, kGameSectionCount = 8, kProductionTypeRows = 16 };

// A check that passes sets this back to kFileLoadOk, so it describes the latest attempt and not
// the latest failure.
int g_loadError = kFileLoadOk;
char g_gameFilePath[kGameFilePathSize] = "";
int g_gameKind = 0;
// May be null; SaveGameFile tests it before each call.
void (*g_waitCursor)(int on) = nullptr;

// On failure it returns 0 and leaves `out` unwritten. tm_year counts from 1900 and tm_mon from 0,
// hence the offsets: 100 and 0 become year 2000, month 1.
int SystemLocalClock(LocalTimeFields* out) {
  time_t now = time(nullptr);
  if (now == (time_t)-1) return 0;
  const struct tm* local = localtime(&now);  // the main thread only
  if (!local) return 0;
  *out = {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec};
  return 1;
}
// Never null: SetSaveCommentClock puts SystemLocalClock back when it is given null, so
// FormatSaveComment calls it without a test.
LocalClock g_clock = SystemLocalClock;

// The file-name part of a path: after the last '\', '/' or ':' that is not the second byte
// of a Shift-JIS character.
const char* FileNamePart(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; p++) {
    if (IsSjisLeadByte((unsigned char)*p)) {
      // A lead byte at the very end has no second byte; skipping two would step past the
      // terminator.
      if (!p[1]) break;
      p++;
      continue;
    }
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  }
  return name;
}

// Shows only the file name, or an empty one when an image in memory was refused and there is no
// path.
void ShowLoadError(const char* path) { ShowErrorMessage(path ? FileNamePart(path) : "", 102); }

// Returns 0 so that a check can record its reason and fail in one return statement.
int Fail(int reason) {
  g_loadError = reason;
  return 0;
}

// ---- checks of the sections that the rules index through ----

bool IsCoordinateOrNone(u8 value) { return value < kMapSize || value == kNoIndex; }
bool IsPartyOrNone(u8 value) { return value < kPartyCount || value == kNoIndex; }
bool IsSiteKindOrFree(u8 kind) { return (kind >= kSiteCapital && kind <= kSiteNavalBase) || kind == kSiteFree; }

// Where the faults of one image go: the first `max` into `out`, all of them counted.
struct FaultSink {
  // Null when only the number of faults matters, as in CheckMapImage and CheckGameImage.
  MapImageFault* out;
  int max;
  // Goes on past `max`, so a caller can tell that some faults did not fit.
  int count;
};

// With room for 2 and three faults found, two are stored and count ends at 3. `slot` tells which
// entry of an array field is meant and stays 0 for plain fields.
void Note(FaultSink* sink, int table, int record, int field, int value, int slot = 0) {
  if (sink->out && sink->count < sink->max) sink->out[sink->count] = {table, record, field, value, slot};
  sink->count++;
}

void FindHeaderFaults(const GameHeader* h, FaultSink* sink) {
  if (h->mapSize < 1 || h->mapSize > kMapSize) Note(sink, kFaultHeader, 0, kFaultMapSize, h->mapSize);
  if (h->turnLimit > kTurnStatsTurns - 1) Note(sink, kFaultHeader, 0, kFaultTurnLimit, h->turnLimit);
  // The table has 101 rows per nation, so turn 100 is the last one accepted.
  if (h->turn > kTurnStatsTurns - 1) Note(sink, kFaultHeader, 0, kFaultTurn, h->turn);
  // 0 passes here and for sightNation; only numbers above the last nation are faults.
  if (h->nationInCharge > kNationCount) Note(sink, kFaultHeader, 0, kFaultNationInCharge, h->nationInCharge);
  if (h->phase > kPhaseProduction) Note(sink, kFaultHeader, 0, kFaultPhase, h->phase);
  if (h->sightNation > kNationCount) Note(sink, kFaultHeader, 0, kFaultSightNation, h->sightNation);
  if (h->unitLimit > kPartySlotsPerNation) Note(sink, kFaultHeader, 0, kFaultUnitLimit, h->unitLimit);
}

void FindSiteFaults(const SiteRecord* sites, FaultSink* sink) {
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord& s = sites[i];
    if (!IsSiteKindOrFree(s.kind)) Note(sink, kFaultSite, i, kFaultSiteKind, s.kind);
    if (s.owner > kNeutralOwner) Note(sink, kFaultSite, i, kFaultSiteOwner, s.owner);
    // A free record may hold any position, since it stands for no site. A bad one is reported
    // packed, x in the low byte: x 50, y 3 gives 50 + 768 = 818.
    if (s.kind != kSiteFree && (s.x >= kMapSize || s.y >= kMapSize))
      Note(sink, kFaultSite, i, kFaultSitePosition, s.x | s.y << 8);
    if (s.capacity > kSiteStoreSlots) Note(sink, kFaultSite, i, kFaultSiteCapacity, s.capacity);
    // Each stored slot is noted on its own, with k as its number, so one site can add several
    // faults.
    for (int k = 0; k < kSiteStoreSlots; k++)
      if (!IsPartyOrNone(s.stored[k])) Note(sink, kFaultSite, i, kFaultSiteStored, s.stored[k], k);
    if (s.victoryLabel > kLabelCount) Note(sink, kFaultSite, i, kFaultSiteVictoryLabel, s.victoryLabel);
  }
}

void FindNationFaults(const NationRecord* nations, FaultSink* sink) {
  for (int n = 0; n < kNationCount; n++) {
    const NationRecord& r = nations[n];
    if (r.controller > kControllerNetSlot3) Note(sink, kFaultNation, n, kFaultController, r.controller);
    // thinkLevel may equal kThinkProgramCount, while productionType has to stay below its number
    // of rows.
    if (r.thinkLevel > kThinkProgramCount) Note(sink, kFaultNation, n, kFaultThinkLevel, r.thinkLevel);
    if (r.productionType >= kProductionTypeRows) Note(sink, kFaultNation, n, kFaultProductionType, r.productionType);
    // kNoPosition is accepted as having no capital; otherwise both halves of the packed word must
    // be on the map.
    if (r.capital != kNoPosition && (PositionX(r.capital) >= kMapSize || PositionY(r.capital) >= kMapSize))
      Note(sink, kFaultNation, n, kFaultCapital, r.capital);
  }
}

void FindHexFaults(const HexCell* hexes, FaultSink* sink) {
  for (int i = 0; i < kHexCount; i++) {
    const HexCell& c = hexes[i];
    if (c.terrain >= kTerrainCount) Note(sink, kFaultHex, i, kFaultTerrain, c.terrain);
    if (c.owner > kNeutralOwner) Note(sink, kFaultHex, i, kFaultHexOwner, c.owner);
    if (!IsPartyOrNone(c.party)) Note(sink, kFaultHex, i, kFaultHexParty, c.party);
    // kNoIndex means no site on the hex; another value is used as an index and has to fit the site
    // table.
    if (c.site >= kSiteCount && c.site != kNoIndex) Note(sink, kFaultHex, i, kFaultHexSite, c.site);
  }
}

void FindPlaceLabelFaults(const PlaceLabel* labels, int count, FaultSink* sink) {
  // The caller chooses the count because the game and the map editor keep different numbers of
  // labels.
  for (int i = 0; i < count; i++)
    if (!IsCoordinateOrNone(labels[i].x) || !IsCoordinateOrNone(labels[i].y))
      Note(sink, kFaultPlaceLabel, i, kFaultLabelPosition, labels[i].x | labels[i].y << 8);
}

// The faults of the sections a map and a saved game share, at their offsets in `image`.
int FindSectionFaults(const u8* image, int header, int sites, int nations, int hexes, int labels, int labelCount,
                      MapImageFault* faults, int max) {
  FaultSink sink = {faults, max, 0};
  // The records are read in place, so their layout in memory has to match the bytes of the file
  // exactly. Changing a record struct changes the file format as well.
  FindHeaderFaults(reinterpret_cast<const GameHeader*>(image + header), &sink);
  FindSiteFaults(reinterpret_cast<const SiteRecord*>(image + sites), &sink);
  FindNationFaults(reinterpret_cast<const NationRecord*>(image + nations), &sink);
  FindHexFaults(reinterpret_cast<const HexCell*>(image + hexes), &sink);
  FindPlaceLabelFaults(reinterpret_cast<const PlaceLabel*>(image + labels), labelCount, &sink);
  return sink.count;
}

// Asked for saved games only; CheckMapImage does not look at the anthems.
bool CheckAnthems(const NationRecord* nations) {
  for (int n = 0; n < kNationCount; n++)
    if (nations[n].anthem >= kNationCount) return false;
  return true;
}

// Stops at the first bad value, because the caller needs only a yes or no, unlike the Find
// functions that collect a list. Coordinates, carrier, cargo and label slots may each be kNoIndex.
bool CheckParties(const PartyRecord* parties) {
  for (int i = 0; i < kPartyCount; i++) {
    const PartyRecord& p = parties[i];
    if (!IsCoordinateOrNone(p.x) || !IsCoordinateOrNone(p.y) || p.cargoCount > kCargoSlots ||
        !IsPartyOrNone(p.carrier))
      return false;
    for (u8 cargo : p.cargo)
      if (!IsPartyOrNone(cargo)) return false;
    for (u8 slot : p.labelSlots)
      if (slot >= kLabelCount && slot != kNoIndex) return false;
  }
  return true;
}

bool CheckLabels(const LabelRecord* labels) {
  for (int i = 0; i < kLabelCount; i++) {
    const LabelRecord& l = labels[i];
    if (!IsCoordinateOrNone(l.x) || !IsCoordinateOrNone(l.y)) return false;
    // Besides a site index and kNoIndex, the value 222 is accepted as a target.
    if (l.target >= kSiteCount && l.target != 222 && l.target != kNoIndex) return false;
  }
  return true;
}

// A typed view into the image at a byte offset. Nothing is copied, so the pointer is good only as
// long as the image.
template <typename T>
const T* At(const u8* image, int offset) {
  return reinterpret_cast<const T*>(image + offset);
}

// Opens `path`, checks that its length is `size` (or `altSize`) and reads `size` bytes into
// `image` in one read. 1, or 0 with the reason set.
int ReadImageFile(const char* path, u8* image, int32_t size, int32_t altSize) {
  DiskFile file;
  if (!path || !file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return Fail(kFileLoadCannotOpen);
  // Seeking to the end yields the length; the seek back to 0 below is needed before the read.
  int32_t length = file.SeekDiskFile(0, 2);
  if (length < 0 || file.SeekDiskFile(0, 0) != 0) return Fail(kFileLoadCannotRead);
  // Tested before the read, so a file of the wrong length leaves `image` untouched. With a longer
  // altSize file only the first `size` bytes are read and its tail is ignored.
  if (length != size && length != altSize) return Fail(kFileLoadWrongSize);
  // A short read is a failure too, since the rest of the image would hold old bytes.
  if (file.ReadDiskFile(image, (uint32_t)size) != size) return Fail(kFileLoadCannotRead);
  return 1;
}

// Copies without tests, so CheckMapImage must have passed first. A map has no parties, turn
// statistics or label records; those tables keep what they held until something resets them.
void CopyMapImageIntoTables(const u8* image) {
  memcpy(GetGameHeader(), image + kMapOffsetHeader, sizeof(GameHeader));
  memcpy(GetSiteTable(), image + kMapOffsetSites, sizeof(SiteRecord) * kSiteCount);
  memcpy(GetNationTable(), image + kMapOffsetNations, sizeof(NationRecord) * kNationCount);
  memcpy(GetHexTable(), image + kMapOffsetHexes, sizeof(HexCell) * kHexCount);
  memcpy(GetHexGraphicTable(), image + kMapOffsetGraphics, kHexCount);
  memcpy(GetPlaceLabelTable(), image + kMapOffsetPlaceLabels, sizeof(PlaceLabel) * kGamePlaceLabelCount);
}

// Needs an image that CheckGameImage has passed. Unlike a map, a saved game also replaces the turn
// statistics, parties and labels.
void CopyGameImageIntoTables(const u8* image) {
  memcpy(GetGameHeader(), image + kGameOffsetHeader, sizeof(GameHeader));
  memcpy(GetSiteTable(), image + kGameOffsetSites, sizeof(SiteRecord) * kSiteCount);
  memcpy(GetNationTable(), image + kGameOffsetNations, sizeof(NationRecord) * kNationCount);
  memcpy(GetHexTable(), image + kGameOffsetHexes, sizeof(HexCell) * kHexCount);
  memcpy(GetHexGraphicTable(), image + kGameOffsetGraphics, kHexCount);
  memcpy(GetTurnStatsTable(), image + kGameOffsetTurnStats, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  memcpy(GetPartyTable(), image + kGameOffsetParties, sizeof(PartyRecord) * kPartyCount);
  memcpy(GetPlaceLabelTable(), image + kGameOffsetPlaceLabels, sizeof(PlaceLabel) * kGamePlaceLabelCount);
  memcpy(GetLabelTable(), image + kGameOffsetLabels, sizeof(LabelRecord) * kLabelCount);
}

// Overwrites the whole header, and fields not given here become 0. magicIndex is not tested, so
// the caller must pass a valid one. Each magic is seven characters and a zero, and the checks
// compare all eight bytes.
void PutHeader(u8* image, int magicIndex, int kind, int byte9, int version) {
  FileHeader header = {};
  memcpy(header.magic, kMagics[magicIndex], sizeof header.magic);
  header.kind = (u8)kind;
  header.writtenByHeaderWriter = (u8)byte9;
  header.version = (u8)version;
  memcpy(image, &header, sizeof header);
}

// Assembles the saved game of the tables in the WorkBuffer with header kind `kind`.
u8* AssembleGameImage(int kind) {
  u8* image = GetWorkBuffer();
  // Clears what the WorkBuffer held before, so bytes that no section covers are written as 0. The
  // returned image lasts only until the next use of the buffer.
  memset(image, 0, kGameImageSize);
  PutHeader(image, kMagicGame, kind, 1, 0);
  FormatSaveComment(reinterpret_cast<char*>(image + kGameOffsetComment));
  memcpy(image + kGameOffsetHeader, GetGameHeader(), sizeof(GameHeader));
  memcpy(image + kGameOffsetSites, GetSiteTable(), sizeof(SiteRecord) * kSiteCount);
  memcpy(image + kGameOffsetNations, GetNationTable(), sizeof(NationRecord) * kNationCount);
  memcpy(image + kGameOffsetHexes, GetHexTable(), sizeof(HexCell) * kHexCount);
  memcpy(image + kGameOffsetGraphics, GetHexGraphicTable(), kHexCount);
  memcpy(image + kGameOffsetParties, GetPartyTable(), sizeof(PartyRecord) * kPartyCount);
  memcpy(image + kGameOffsetTurnStats, GetTurnStatsTable(), sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  memcpy(image + kGameOffsetPlaceLabels, GetPlaceLabelTable(), sizeof(PlaceLabel) * kGamePlaceLabelCount);
  memcpy(image + kGameOffsetLabels, GetLabelTable(), sizeof(LabelRecord) * kLabelCount);
  return image;
}

int WriteGameImageFile(const char* path, int kind) {
  if (!path) return 0;
  return WriteFileReplacing(path, AssembleGameImage(kind), kGameImageSize);
}

// The state of AccessCampaignFile between its operations.
std::string g_campaignPath;
// Set by operations 1 and 2, cleared by 16. No file stays open in between: only the path is
// remembered, and each read or write opens the file anew.
bool g_campaignOpen = false;

}  // namespace

// ---------------------------------------------------------------- header and sections

const char* GetFileMagic(int index) { return index >= 0 && index < kMagicCount ? kMagics[index] : nullptr; }

// Each row is an offset and a size. Within a group a section starts where the one before ends: 16
// + 2,560 = 2,576 for the map, 16 + 512 = 528 for the game.
const FileSection FileSectionTable[14] = {
    {16, 2560},   {2576, 86}, {2662, 12800}, {15462, 480}, {15942, 13824}, {29766, 2304},  // map
    {16, 512},    {528, 86},  {614, 12800},  {13414, 480}, {13894, 13824}, {27718, 2304},  // game
    {30022, 6240}, {36262, 13736},
};

int GetFileSection(int mode, int section, int* offset, int* size) {
  if (mode == 0) {
    if (section < 0 || section >= kMapSectionCount) return 0;
    if (offset) *offset = FileSectionTable[section].offset;
    if (size) *size = FileSectionTable[section].size;
    return 1;
  }
  if (mode != 1 || section < 0 || section >= kGameSectionCount) return 0;
  int at = 16;
  // Game offsets are added up from the sizes after the 16-byte header: section 2 starts at 16 +
  // 512 + 86 = 614. Changing a size therefore moves the later sections here, but not the offsets
  // stored in the table.
  for (int i = 0; i < section; i++) at += FileSectionTable[kMapSectionCount + i].size;
  if (offset) *offset = at;
  if (size) *size = FileSectionTable[kMapSectionCount + section].size;
  return 1;
}

int ReadFileSection(int mode, DiskFile* file, const char* path, int section, void* buffer) {
  int offset = 0, size = 0;
  // Mode 2 uses the same layout as mode 1. A bad section number or a null buffer fails without a
  // message, while disk failures below show one.
  if (!buffer || !GetFileSection(mode == 2 ? 1 : mode, section, &offset, &size)) return 0;
  const char* caption = path ? path : "";
  DiskFile own;
  // With an open file given, `path` serves only as the caption of the warnings; otherwise the file
  // is opened here for this one read.
  if (!file) {
    if (!path || !own.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) {
      ShowWarningMessage(nullptr, 22001, caption, nullptr);
      return 0;
    }
    file = &own;
  }
  int32_t at = file->SeekDiskFile(offset, 0);
  if (at < 0) {
    ShowWarningMessage(nullptr, 22009, caption, nullptr);
    return 0;
  }
  // Landing at another offset is reported separately from a seek that failed.
  if (at != offset) {
    ShowWarningMessage(nullptr, 22010, caption, nullptr);
    return 0;
  }
  if (file->ReadDiskFile(buffer, (uint32_t)size) != size) {
    ShowWarningMessage(nullptr, 22002, caption, nullptr);
    return 0;
  }
  return 1;
}

int WriteFileSection(int mode, DiskFile* file, const char* path, int section, const void* buffer) {
  int offset = 0, size = 0;
  if (!buffer || !GetFileSection(mode == 2 ? 1 : mode, section, &offset, &size)) return 0;
  const char* caption = path ? path : "";
  if (file) {  // the caller's open file: written in place
    int32_t at = file->SeekDiskFile(offset, 0);
    if (at < 0 || at != offset) {
      ShowWarningMessage(nullptr, at < 0 ? 22009 : 22010, caption, nullptr);
      return 0;
    }
    if (file->WriteDiskFile(buffer, (uint32_t)size) != size) {
      ShowWarningMessage(nullptr, 22003, caption, nullptr);
      return 0;
    }
    return 1;
  }
  // By path: the whole file is read, patched and replaced, so a failure keeps it whole.
  int32_t length = path ? GetDiskFileSize(path) : -1;
  if (length < 0) {
    ShowWarningMessage(nullptr, 22001, caption, nullptr);
    return 0;
  }
  // A section can only replace bytes the file already has; the file is not extended. Map section 1
  // needs at least 2,576 + 86 = 2,662 bytes.
  if (length < offset + size) {
    ShowWarningMessage(nullptr, 22010, caption, nullptr);
    return 0;
  }
  std::vector<u8> whole((size_t)length);
  uint32_t got = 0;
  // The byte count is compared as well, because the file may have changed since its size was
  // asked.
  if (!ReadWholeFile(path, whole.data(), (uint32_t)length, &got) || got != (uint32_t)length) {
    ShowWarningMessage(nullptr, 22002, caption, nullptr);
    return 0;
  }
  memcpy(whole.data() + offset, buffer, (size_t)size);
  if (!WriteFileReplacing(path, whole.data(), (uint32_t)length)) {
    ShowWarningMessage(nullptr, 22003, caption, nullptr);
    return 0;
  }
  return 1;
}

int ReadFileHeaderFields(DiskFile* file, const char* path, u8 first[8], u8 second[8]) {
  const char* caption = path ? path : "";
  DiskFile own;
  if (!file) {
    if (!path || !own.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) {
      ShowWarningMessage(nullptr, 22001, caption, nullptr);
      return 0;
    }
    file = &own;
  }
  u8 header[16];
  // The caller's file may stand at any position, so it is moved to the start first.
  if (file->SeekDiskFile(0, 0) != 0 || file->ReadDiskFile(header, sizeof header) != (int32_t)sizeof header) {
    ShowWarningMessage(nullptr, 22002, caption, nullptr);
    return 0;
  }
  // Either half may be null when it is not wanted. Both are filled only after the full 16 bytes
  // were read.
  if (first) memcpy(first, header, 8);
  if (second) memcpy(second, header + 8, 8);
  return 1;
}

// ---------------------------------------------------------------- images checked

int FindMapImageFaults(const u8* image, int placeLabels, MapImageFault* faults, int max) {
  if (!image) return 0;
  if (placeLabels < 0) placeLabels = 0;
  // The image size is not passed in, so the caller must make sure the image reaches as far as the
  // labels it asks for.
  if (placeLabels > kEditorPlaceLabelCount) placeLabels = kEditorPlaceLabelCount;
  return FindSectionFaults(image, kMapOffsetHeader, kMapOffsetSites, kMapOffsetNations, kMapOffsetHexes,
                           kMapOffsetPlaceLabels, placeLabels, faults, max);
}

// Decides by the field alone. Header values, owners, terrain, controllers, think levels and
// production types give 0.
int IsMapTableFault(const MapImageFault& fault) {
  switch (fault.field) {
    case kFaultSiteKind:
    case kFaultSitePosition:
    case kFaultSiteCapacity:
    case kFaultSiteStored:
    case kFaultSiteVictoryLabel:
    case kFaultCapital:
    case kFaultHexParty:
    case kFaultHexSite:
    case kFaultLabelPosition:
      return 1;
    default:
      return 0;
  }
}

int CheckMapImage(const u8* image, size_t size) {
  if (!image) return Fail(kFileLoadCannotRead);
  // The size is tested before any byte is read, so the later checks cannot run past the end of the
  // image.
  if (size != kMapImageSize && size != kEditorMapImageSize) return Fail(kFileLoadWrongSize);
  if (memcmp(image, kMagics[kMagicMap], 8) != 0) return Fail(kFileLoadWrongMagic);
  // No list is needed, only whether the count is 0. Even for an image of the editor's size only
  // the game's labels are checked.
  if (FindMapImageFaults(image, kGamePlaceLabelCount, nullptr, 0) != 0) return Fail(kFileLoadBadValue);
  g_loadError = kFileLoadOk;
  return 1;
}

int CheckGameImage(const u8* image, size_t size) {
  if (!image) return Fail(kFileLoadCannotRead);
  if (size != kGameImageSize) return Fail(kFileLoadWrongSize);
  if (memcmp(image, kMagics[kMagicGame], 8) != 0) return Fail(kFileLoadWrongMagic);
  // The shared sections are checked first, then the tables only a saved game has; the first group
  // with a fault ends the check.
  if (FindSectionFaults(image, kGameOffsetHeader, kGameOffsetSites, kGameOffsetNations, kGameOffsetHexes,
                        kGameOffsetPlaceLabels, kGamePlaceLabelCount, nullptr, 0) != 0 ||
      !CheckAnthems(At<NationRecord>(image, kGameOffsetNations)) ||
      !CheckParties(At<PartyRecord>(image, kGameOffsetParties)) ||
      !CheckLabels(At<LabelRecord>(image, kGameOffsetLabels)))
    return Fail(kFileLoadBadValue);
  g_loadError = kFileLoadOk;
  return 1;
}

int GetFileLoadError() { return g_loadError; }

int IsLoadableGameFile(const char* path) {
  // Trying a file is not a load, so the reason of the last real one is put back at the end.
  const int lastError = g_loadError;
  // The saved-game size is the larger of the two, so one buffer serves both attempts.
  std::vector<u8> image(kGameImageSize);
  int loadable = 0;
  // The map loader reads the first 41,870 bytes of a map of either layout; the saved-game
  // loader reads 64,778.
  if (ReadImageFile(path, image.data(), kMapImageSize, kEditorMapImageSize) && CheckMapImage(image.data(), kMapImageSize))
    loadable = 1;
  else if (ReadImageFile(path, image.data(), kGameImageSize, kGameImageSize) &&
           CheckGameImage(image.data(), kGameImageSize))
    loadable = 1;
  g_loadError = lastError;
  return loadable;
}

// ---------------------------------------------------------------- loading and storing

int LoadMapFileIntoTables(const char* path, u8* buffer) {
  // A caller's buffer needs room for kMapImageSize bytes, and passing one also turns on the
  // changes for a network game below.
  u8* image = buffer ? buffer : GetWorkBuffer();
  if (!ReadImageFile(path, image, kMapImageSize, kEditorMapImageSize) || !CheckMapImage(image, kMapImageSize)) {
    ShowLoadError(path);
    return 0;
  }
  if (buffer) {  // a map for a network game: no nation stays with the host's person
    NationRecord* nations = reinterpret_cast<NationRecord*>(image + kMapOffsetNations);
    // The image is changed before it is copied, so the caller's buffer and the tables end up with
    // the same nations. Anthems become 0 to 3 in nation order.
    for (int n = 0; n < kNationCount; n++) {
      if (nations[n].controller == kControllerHuman) nations[n].controller = kControllerComputer;
      nations[n].anthem = (u8)n;
    }
  }
  CopyMapImageIntoTables(image);
  return 1;
}

int StoreMapImageIntoTables(const u8* image) {
  if (!image) return 0;
  // The size is taken as given, so `image` must hold at least kMapImageSize bytes.
  if (!CheckMapImage(image, kMapImageSize)) {
    ShowLoadError(nullptr);
    return 0;
  }
  CopyMapImageIntoTables(image);
  return 1;
}

// Saves only what a map holds, so parties, turn statistics and label records are not written. The
// file gets the game's size and label count, even when the map was loaded from an editor file.
int WriteTablesAsMapFile(const char* path) {
  if (!path) return 0;
  u8* image = GetWorkBuffer();
  memset(image, 0, kMapImageSize);
  PutHeader(image, kMagicMap, kFileKindMap, 0, kMapFormatVersion);
  memcpy(image + kMapOffsetHeader, GetGameHeader(), sizeof(GameHeader));
  memcpy(image + kMapOffsetSites, GetSiteTable(), sizeof(SiteRecord) * kSiteCount);
  memcpy(image + kMapOffsetNations, GetNationTable(), sizeof(NationRecord) * kNationCount);
  memcpy(image + kMapOffsetHexes, GetHexTable(), sizeof(HexCell) * kHexCount);
  memcpy(image + kMapOffsetGraphics, GetHexGraphicTable(), kHexCount);
  memcpy(image + kMapOffsetPlaceLabels, GetPlaceLabelTable(), sizeof(PlaceLabel) * kGamePlaceLabelCount);
  return WriteFileReplacing(path, image, kMapImageSize);
}

int LoadGameFileIntoTables(const char* path, u8* buffer) {
  // A caller's buffer needs kGameImageSize bytes. Here it changes nothing else, unlike in the map
  // loader.
  u8* image = buffer ? buffer : GetWorkBuffer();
  if (!ReadImageFile(path, image, kGameImageSize, kGameImageSize) || !CheckGameImage(image, kGameImageSize)) {
    ShowLoadError(path);
    return 0;
  }
  CopyGameImageIntoTables(image);
  return 1;
}

int StoreGameImageIntoTables(const u8* image) {
  if (!image) return 0;
  if (!CheckGameImage(image, kGameImageSize)) {
    ShowLoadError(nullptr);
    return 0;
  }
  CopyGameImageIntoTables(image);
  return 1;
}

int WriteGameFile(const char* path) { return WriteGameImageFile(path, kFileKindGame); }

int AccessGameFile(const char* path, int operation) {
  if (!path) return 0;
  switch (operation) {
    case 2: {
      DiskFile file;
      // Tries early whether the path can be written. A missing file is created empty, which is why
      // SaveGameFile asks beforehand whether it existed.
      if (!file.OpenDiskFileWithMode(path, kDiskReadWrite | kDiskCreate | kDiskKeep, nullptr)) return 0;
      file.CloseDiskFile();
      return 1;
    }
    case 4:
      return LoadGameFileIntoTables(path, nullptr);
    case 8:
      return WriteGameFile(path);
    default:
      return 0;
  }
}

int WriteHeadder(const char* path, int magicIndex, int kind) {
  // The header is patched into a copy of the whole file, which then replaces it: a failure
  // leaves the file as it was.
  int32_t length = path ? GetDiskFileSize(path) : -1;
  // The magic index is tested here because PutHeader uses it unchecked.
  bool ok = length >= 0 && GetFileMagic(magicIndex) != nullptr;
  if (ok) {
    // Room for a full header is kept even when the file is shorter: 5 bytes are padded with zeros
    // to 16.
    std::vector<u8> whole((size_t)(length < 16 ? 16 : length), 0);
    uint32_t got = 0;
    ok = ReadWholeFile(path, whole.data(), (uint32_t)length, &got) && got == (uint32_t)length;
    if (ok) {
      PutHeader(whole.data(), magicIndex, kind, 1, 0);
      ok = WriteFileReplacing(path, whole.data(), (uint32_t)whole.size()) != 0;
    }
  }
  if (!ok) ShowErrorMessage("WriteHeadder", 103);
  return ok ? 1 : 0;
}

int SaveGameFile(const char* path) {
  if (g_waitCursor) g_waitCursor(1);
  // Whether the file was there is read from its folder entry: a file the person may not read is
  // there all the same, and only a file this save made is deleted when the save fails.
  const bool existed = path && DiskFileExists(path);
  const int opened = AccessGameFile(path, 2);
  const bool made = opened && !existed;
  // Each step runs only when the one before succeeded, so `ok` stands for a complete save.
  int ok = opened && AccessGameFile(path, 8) && WriteHeadder(path, kMagicGame, kFileKindGame);
  if (!ok && made) DeleteDiskFile(path);  // no empty file is left where there was none
  // Turned off on success and failure alike, and before the message waits for the person.
  if (g_waitCursor) g_waitCursor(0);
  if (!ok) ShowErrorMessage(" ", 103);
  return ok;
}

// For a campaign `path` is a base name that gets two extensions; for a single game it is the file
// itself.
int SaveGameOrCampaign(const char* path) {
  return GetGameKind() == kGameKindCampaign ? SaveCampaignFiles(path) : SaveGameFile(path);
}

int SaveCampaignFiles(const char* path) {
  if (!path) return 0;
  // A path ending in "north" gives north.zrc for the campaign record and north.zrf for the game.
  std::string record = std::string(path) + ".zrc";
  std::string game = std::string(path) + ".zrf";
  // Returns without a message, since the person may just have cancelled the question about
  // overwriting.
  if (!AccessCampaignFile(record.c_str(), 2, nullptr)) return 0;
  int ok = AccessCampaignFile(record.c_str(), 8, nullptr);
  // Closes even when the write failed; otherwise the record would stay marked as open.
  AccessCampaignFile(record.c_str(), 16, nullptr);
  // The header replaces the first 16 bytes of the record written above, so it has to come after
  // that write.
  ok = ok && WriteHeadder(record.c_str(), kMagicCampaign, kFileKindCampaign) &&
       AccessGameFile(game.c_str(), 2) && WriteGameImageFile(game.c_str(), kFileKindCampaign) &&
       WriteHeadder(game.c_str(), kMagicGame, kFileKindCampaign);
  if (!ok) ShowErrorMessage(" ", 103);
  return ok;
}

// Operations follow an order: 1 or 2 chooses the file, 4 reads it, 8 writes it, 16 lets go of it.
// Only 1 and 2 use `path`; 4 and 8 fail when nothing is open.
int AccessCampaignFile(const char* path, int operation, u8* record) {
  switch (operation) {
    case 1:
      if (!path || !DiskFileExists(path)) return 0;
      g_campaignPath = path;
      g_campaignOpen = true;
      return 1;
    case 2:
      if (!path) return 0;
      // Asked only when the file exists. Cancelling returns before the remembered path is changed.
      if (DiskFileExists(path) && AskOkCancelMessage(nullptr, 22107, FileNamePart(path)) == kIdCancel) return 0;
      g_campaignPath = path;
      g_campaignOpen = true;
      return 1;
    case 4: {
      if (!g_campaignOpen || !record) return 0;
      uint32_t got = 0;
      // A file shorter than the record counts as a failure. `record` must have room for
      // kCampaignRecordSize bytes.
      return ReadWholeFile(g_campaignPath.c_str(), record, kCampaignRecordSize, &got) && got == kCampaignRecordSize;
    }
    case 8: {
      if (!g_campaignOpen) return 0;
      // Without a record a blank one of zeros is written, which is what SaveCampaignFiles asks
      // for.
      std::vector<u8> zeros(kCampaignRecordSize, 0);
      return WriteFileReplacing(g_campaignPath.c_str(), record ? record : zeros.data(), kCampaignRecordSize);
    }
    case 16:
      g_campaignOpen = false;
      g_campaignPath.clear();
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- save comment and clock

void SetSaveCommentClock(LocalClock clock) { g_clock = clock ? clock : SystemLocalClock; }

void FormatSaveComment(char* destination) {
  if (!destination) return;
  // Cleared first, so a clock that fails leaves an empty comment, and the bytes after the text are
  // zero in the saved file.
  memset(destination, 0, kSaveCommentSize);
  LocalTimeFields t;
  if (!g_clock(&t)) return;
  char date[9], clock[9], turn[9], nationLabel[9], nation[9];
  LoadStringInto(22804, date, sizeof date);
  LoadStringInto(22805, clock, sizeof clock);
  LoadStringInto(22806, turn, sizeof turn);
  LoadStringInto(22807, nationLabel, sizeof nationLabel);
  const GameHeader* header = GetGameHeader();
  int inCharge = header->nationInCharge;
  // Nations 1-4 use strings 22808 to 22811, so nation 2 gets 22809; any other number falls back to
  // the first nation's string.
  LoadStringInto(inCharge >= 1 && inCharge <= kNationCount ? 22807 + inCharge : 22808, nation, sizeof nation);
  // Makes four lines: date, time, turn and nation. Text too long for kSaveCommentSize is cut and
  // still ends in a zero.
  snprintf(destination, kSaveCommentSize, "%s : %4d/%2d/%2d %c%s : %02d:%02d:%02d %c%s : %d %c%s : %s%c", date,
           t.year, t.month, t.day, '\n', clock, t.hour, t.minute, t.second, '\n', turn, header->turn, '\n',
           nationLabel, nation, '\0');
}

// ---------------------------------------------------------------- the current game

int SetGameFilePath(const char* path) {
  // A path that does not fit is refused as a whole and the old one stays; a cut path would name
  // another file. The >= leaves room for the terminator.
  if (!path || strlen(path) >= sizeof g_gameFilePath) return 0;
  strcpy(g_gameFilePath, path);
  return 1;
}

// The result points into g_gameFilePath, so it changes with the next SetGameFilePath.
// CopyChosenFilePath is there for a copy that lasts.
const char* GetGameFilePath(int part) { return part ? FileNamePart(g_gameFilePath) : g_gameFilePath; }

void CopyChosenFilePath(int nameOnly, char* destination, size_t size) {
  if (!destination || size == 0) return;
  SjisCopy(destination, size, GetGameFilePath(nameOnly));
}

int GetGameKind() { return g_gameKind; }
// Keeps the low 16 bits only: 65,537 becomes 1 and -1 becomes 65,535.
void SetGameKind(int kind) { g_gameKind = kind & 0xFFFF; }

void SetFileWaitCursorHook(void (*setWaitCursor)(int on)) { g_waitCursor = setWaitCursor; }

// ---------------------------------------------------------------- resets

void WipePartyRecord(int partyIndex) {
  PartyRecord* p = GetParty(partyIndex);
  if (!p) return;
  // Fills the whole field with asterisks and leaves no terminator.
  memset(p->name, '*', sizeof p->name);
  // This is what marks the slot as free: IsPartyOnMap tests for it, and RefillAllParties passes
  // over a row without a weapon.
  p->weapon = kNoIndex;
  p->strength = 0;
  p->x = p->y = kNoIndex;
  p->fuel = 0;
  p->flags = 0;
  p->experience = 0;
  p->morale = 0;
  p->cargoCount = 0;
  p->ammunition = 0;
  memset(p->cargo, kNoIndex, sizeof p->cargo);
  p->carrier = 0;
  memset(p->labelSlots, kNoIndex, sizeof p->labelSlots);
}

void ResetAllParties() {
  for (int i = 0; i < kPartyCount; i++) WipePartyRecord(i);
}

void ApplySiteKindDefaults() {
  const SiteKindRecord* kinds = GetSiteKindTable();
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < kSiteCount; i++) {
    SiteRecord& s = sites[i];
    // Free sites and unknown kinds keep their values; their kind would index outside the table.
    if (s.kind < kSiteCapital || s.kind > kSiteNavalBase) continue;
    const SiteKindRecord& k = kinds[s.kind - kSiteCapital];
    // The five values from the map file are overwritten, so for a known kind the kind table
    // decides.
    s.income = k.income;
    s.sightRange = k.sightRange;
    s.serviceFlags = k.serviceFlags;
    s.capacity = k.capacity;
    s.productionMask = k.productionMask;
  }
}

void ResetNationsForGame() {
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; n++) {
    NationRecord& r = nations[n];
    // Computer players and people at this machine start at level 2, whatever the map says; other
    // controllers keep theirs.
    if (r.controller == kControllerComputer || IsLocalHumanController(r.controller)) r.thinkLevel = 2;
    // A nation nobody plays gets an alliance mask of 0 and so shares no sight, and it has no
    // money.
    if (r.controller == kControllerNone0 || r.controller == kControllerNone1) {
      r.allianceBits = 0;
      r.funds = 0;
    }
    r.byte23 = 255;
  }
}

int CompareWeaponIndex(const void* a, const void* b) {
  // The bytes are widened to int before subtracting, so 3 - 250 gives -247 and does not wrap.
  return (int)*static_cast<const u8*>(a) - (int)*static_cast<const u8*>(b);
}

void SortNationWeaponList(NationRecord* nation) {
  if (!nation) return;
  // The entries are single bytes, so sizeof list is also their number. The whole list is sorted,
  // unused entries included.
  for (auto& list : nation->producible) qsort(list, sizeof list, 1, CompareWeaponIndex);
}

void SortNationWeaponLists() {
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < kNationCount; n++) {
    u8 controller = nations[n].controller;
    if (controller != kControllerNone0 && controller != kControllerNone1) SortNationWeaponList(&nations[n]);
  }
}

void RefillAllParties() {
  for (int i = 0; i < kPartyCount; i++) {
    PartyRecord* p = GetParty(i);
    const WeaponRecord* w = GetWeapon(p->weapon);
    if (!w) continue;  // a free row has no weapon to refill from
    // Strength 10 and morale 30 are the same for every weapon; fuel and ammunition come from its
    // record.
    p->strength = 10;
    p->fuel = (s16)w->fuel;
    p->ammunition = w->attacks;
    p->morale = 30;
  }
}

void CountSitesByOwner() {
  GameHeader* header = GetGameHeader();
  NationRecord* nations = GetNationTable();
  // Totals and counts start from zero, so calling this again gives the same result and adds
  // nothing twice.
  memset(header->siteTotals, 0, sizeof header->siteTotals);
  for (int n = 0; n < kNationCount; n++) memset(nations[n].siteCounts, 0, sizeof nations[n].siteCounts);
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord& s = sites[i];
    // A site with owner 0 is left out even of the totals, unlike a neutral one.
    if (s.kind == kSiteFree || s.owner == 0) continue;
    // Another kind falls back to index 0, which keeps the index inside the arrays.
    int k = s.kind >= kSiteCapital && s.kind <= kSiteNavalBase ? s.kind - kSiteCapital : 0;
    header->siteTotals[k]++;
    if (s.owner < 1 || s.owner > kNationCount) continue;  // neutral: counted in the totals only
    NationRecord& owner = nations[s.owner - 1];
    owner.siteCounts[k]++;
    // With several capitals the one latest in the table wins; a nation without any keeps the
    // position it had.
    if (s.kind == kSiteCapital) owner.capital = MakePositionWord(s.x, s.y);
  }
}
