// edit_map_buffer.cpp -- the editor's map buffers, its map-file readers with the older-layout
// conversion, and the conversion of older site and terrain codes.
#include "editor/edit_map_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/file_pickers.h"  // ClassifyPickedFile
#include "game/game_files.h"
#include "game/map_data.h"
#include "game/occupation.h"  // ApplyKindValues
#include "graphics/program_folder.h"
#include "graphics/string_table.h"
#include "support/disk_file.h"

namespace {

WeaponRecord* g_weapons = nullptr;

const char* const kSiteKindNames[kSiteKindCount] = {"首都", "都市", "空軍基地", "陸軍基地", "海軍基地"};

int IsSiteTerrain(int terrain) { return terrain >= kSiteCapital && terrain <= kSiteNavalBase; }

// Reads `size` bytes at the file's position into `to`; a short read keeps what arrived.
int ReadSome(DiskFile& file, void* to, int size) {
  int got = file.ReadDiskFile(to, (uint32_t)size);
  return got < 0 ? 0 : got;
}

// Builds the current-layout image from an older-layout file image (`old`, 42,270 bytes).
void ConvertOldLayout(u8* image, const u8* old) {
  memcpy(image, old, (size_t)kMapOffsetSites);  // header, comments, GameHeader
  memcpy(image + kMapOffsetNations, old + kOldOffsetNations, (size_t)kNationCount * sizeof(NationRecord));
  memcpy(image + kMapOffsetHexes, old + kOldOffsetHexes, (size_t)kHexCount * sizeof(HexCell));
  memcpy(image + kMapOffsetGraphics, old + kOldOffsetGraphics, (size_t)kHexCount);
  SiteRecord* sites = reinterpret_cast<SiteRecord*>(image + kMapOffsetSites);
  int freeAhead = 0;
  for (int i = 0; i < kSiteCount; i++) {
    const u8* from = old + kOldOffsetSites + i * kOldSiteRecordSize;
    SiteRecord& site = sites[i];
    u8* to = reinterpret_cast<u8*>(&site);
    memcpy(to, from, 8);  // kind, owner, x, y, vision, flags, capacity, production mask
    memset(site.stored, kNoIndex, sizeof(site.stored));
    site.income = (u16)(from[12] | from[13] << 8);
    site.ownIndex = (u8)freeAhead;  // the free old rows ahead of this one
    site.victoryFlag = 0;
    // The older layout has no names: a used site takes its kind's name, a free row none.
    memset(site.name, 0, sizeof(site.name));
    if (IsSiteTerrain(site.kind)) SetFieldText(site.name, sizeof(site.name), kSiteKindNames[site.kind - kSiteCapital]);
    site.nameShown = 0;
    site.taken = site.victoryLabel = site.nameLabelOn = 0;
    if (from[0] == kSiteFree) freeAhead++;
  }
  PlaceLabel* labels = reinterpret_cast<PlaceLabel*>(image + kMapOffsetPlaceLabels);
  for (int i = 0; i < kEditorPlaceLabelCount; i++) {
    memset(labels[i].name, 0, sizeof(labels[i].name));
    labels[i].type = 255;
    labels[i].x = 255;
    labels[i].y = 255;
    labels[i].shown = 0;
  }
}

// Links every site hex whose site index is unset to the site row standing there, made the
// record of the hex's kind and owner, or to a site made for it (MapData::AddSite; 255 when no
// row is free). A row standing there is never doubled by a new one.
void LinkSiteHexes(u8* image) {
  SiteRecord* sites = reinterpret_cast<SiteRecord*>(image + kMapOffsetSites);
  HexCell* hexes = reinterpret_cast<HexCell*>(image + kMapOffsetHexes);
  const int ownImage = image == MapData::GetImage();
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      HexCell& hex = hexes[y * kMapSize + x];
      if (!IsSiteTerrain(hex.terrain) || hex.site < kSiteCount) continue;
      int rows[kSiteCount];
      int row = kNoIndex;
      if (FindSiteRowsAt(sites, x, y, rows) > 0) {
        row = rows[0];
        FitSiteRecordToHex(&sites[row], hex.terrain, hex.owner);
      } else if (ownImage) {
        row = MapData::AddSite(x, y, hex.owner, hex.terrain);
      }
      hex.site = (u8)row;
    }
  }
}

// The 16-byte header and the size of a file; 0 when it cannot be opened (a file shorter than
// the header gives a zero header).
int PeekHeader(const char* path, u8 header[16], int32_t* size) {
  DiskFile file;
  memset(header, 0, 16);
  if (!path || !file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return 0;
  file.ReadDiskFile(header, 16);
  *size = file.SeekDiskFile(0, 2);
  return 1;
}

// Reads the map image of a file whose layout (`version`, `size`) was found to be one of the
// loaders', into `image` (kMapImageMaxSize bytes) as EditReadMapFile would take it, without
// touching MapData: a current layout as it is (a game's map with its last ten place labels
// free), an older layout converted with its site hexes linked to the rows standing there. 1
// when the file could be opened.
int StageMapFileImage(const char* path, int magicIndex, int version, int32_t size, u8* image) {
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return 0;
  MapData::ClearImage(image);
  if (version == kMapFormatVersion) {
    ReadSome(file, image, GetMapFileImagePart(magicIndex, version, size));
  } else {
    std::vector<u8> old(kEditorMapImageSize, 0);
    ReadSome(file, old.data(), kEditorMapImageSize);
    ConvertOldLayout(image, old.data());
    LinkSiteHexes(image);  // not MapData's image: a hex without a row is left without one
  }
  return 1;
}

// EditProbeMapFile, with or without the judgement of the file's tables.
int ProbeMapFile(const char* path, int magicIndex, int judgeTables) {
  u8 header[16];
  int32_t size = 0;
  if (!PeekHeader(path, header, &size)) return 22001;
  if (size < 16) return 22007;
  const char* magic = GetFileMagic(magicIndex);
  if (!magic || memcmp(header, magic, 8) != 0 || header[8] != 0 || header[9] != 0) return 22006;
  if (!GetMapFileImagePart(magicIndex, header[14], size)) return 22007;
  if (!judgeTables) return 0;
  std::vector<u8> image(kMapImageMaxSize);
  if (!StageMapFileImage(path, magicIndex, header[14], size, image.data())) return 22001;
  return EditMapTablesSound(image.data(), kEditorPlaceLabelCount) ? 0 : 22006;
}

}  // namespace

int EditAllocMapBuffers() {
  if (!MapData::InitImage()) return 0;
  if (!g_weapons) {
    g_weapons = static_cast<WeaponRecord*>(calloc(1, kWeaponCatalogueSize));
    if (!g_weapons) {
      MapData::FreeImage();
      return 0;
    }
  }
  memset(g_weapons, 0, kWeaponCatalogueSize);
  const std::string path = std::string(GetProgramFolder()) + "weapon.prm";
  if (DiskFileExists(path.c_str())) {
    DiskFile file;
    u8 header[16];
    if (!file.OpenDiskFileWithMode(path.c_str(), kDiskModeReadExisting, nullptr) || file.ReadDiskFile(header, 16) != 16 ||
        file.ReadDiskFile(g_weapons, kWeaponCatalogueSize) != kWeaponCatalogueSize) {
      // An unreadable catalogue stops the editor; say which file it was.
      ShowMapFileError(nullptr, path.c_str(), 22002);
      EditFreeMapBuffers();
      return 0;
    }
  }
  MapData::ClearLayers();
  memset(MapData::GetDirtyFlags(), 0, kHexCount);
  MapData::SetMarkMode(0);
  MapData::SetMarkCode(0);
  return 1;
}

int EditFreeMapBuffers() {
  free(g_weapons);
  g_weapons = nullptr;
  MapData::FreeImage();
  return 1;
}

WeaponRecord* EditGetWeaponTable() { return g_weapons; }

int GetMapFileImagePart(int magicIndex, int version, int32_t size) {
  if (version != kMapFormatVersion) return magicIndex == kMagicMap && size == kOldMapSize ? kOldMapSize : 0;
  const int32_t layers = magicIndex == kMagicTempMap ? kMapLayersSize : 0;
  if (magicIndex != kMagicMap && magicIndex != kMagicTempMap) return 0;
  if (size == kMapImageSizeGame + layers) return kMapImageSizeGame;
  if (size == kMapImageSizeEditor + layers) return kMapImageSizeEditor;
  return 0;
}

int EditReadMapFile(u8* image, WindowRef, const char* path, int withLayers) {
  if (!image || !path) return 0;
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return 0;
  // The new map starts from an empty image, so a file shorter than the image (a map written
  // by the game) never keeps the previous map's last place labels.
  MapData::ClearImage(image);
  ReadSome(file, image, 16);
  const int32_t size = file.SeekDiskFile(0, 2);
  file.SeekDiskFile(0, 0);
  if (image[14] == kMapFormatVersion) {
    // A map of the game's layout holds 245 place labels: the last ten stay free, and its
    // layers follow its own image, 400 bytes before where the editor's would.
    const int part = GetMapFileImagePart(withLayers ? kMagicTempMap : kMagicMap, kMapFormatVersion, size);
    ReadSome(file, image, part == kMapImageSizeGame ? (int)kMapImageSizeGame : (int)kMapImageSizeEditor);
  } else {
    std::vector<u8> old(kEditorMapImageSize, 0);
    ReadSome(file, old.data(), kEditorMapImageSize);
    ConvertOldLayout(image, old.data());
    LinkSiteHexes(image);
  }
  if (withLayers) {
    ReadSome(file, MapData::GetOverlaySlots(0, 0), kHexCount * kMapLayerSlots);
    ReadSome(file, MapData::GetCodeLayerByte(0, 0), kHexCount);
    ReadSome(file, MapData::GetShoreSlots(0, 0), kHexCount * kMapLayerSlots);
  }
  return 1;
}

int EditProbeMapFile(const char* path, int magicIndex) { return ProbeMapFile(path, magicIndex, 1); }

std::vector<MapImageFault> ListMapImageFaults(const u8* image, int placeLabels) {
  const int count = FindMapImageFaults(image, placeLabels, nullptr, 0);
  std::vector<MapImageFault> faults((size_t)count);
  if (count > 0) FindMapImageFaults(image, placeLabels, faults.data(), count);
  return faults;
}

int EditMapTablesSound(const u8* image, int placeLabels) {
  for (const MapImageFault& fault : ListMapImageFaults(image, placeLabels))
    if (IsMapTableFault(fault)) return 0;
  return 1;
}

int EditTakesMapFile(const char* path) {
  return EditProbeMapFile(path, ClassifyPickedFile(path) == kPickedMapFile ? kMagicMap : kMagicTempMap) == 0;
}

int EditLoadMapFile(WindowRef window, const char* path) {
  if (!MapData::HasImage() || EditProbeMapFile(path, kMagicMap) != 0) return 0;
  int ok = EditReadMapFile(MapData::GetImage(), window, path, 0);
  MapData::ClearLayers();
  return ok;
}

int EditLoadTempMap(WindowRef window, const char* path) {
  if (!MapData::HasImage()) return 0;
  MapData::ClearLayers();
  if (EditProbeMapFile(path, kMagicTempMap) != 0 || !EditReadMapFile(MapData::GetImage(), window, path, 1)) {
    MapData::ClearLayers();
    return 0;
  }
  return 1;
}

int EditLoadMapConverting(WindowRef window, const char* path, int magicIndex) {
  if (!MapData::HasImage() || (magicIndex != kMagicMap && magicIndex != kMagicTempMap) ||
      ProbeMapFile(path, magicIndex, 0) != 0)
    return 0;
  u8* image = MapData::GetImage();
  const std::vector<u8> before(image, image + kMapImageMaxSize);
  MapData::ClearLayers();
  if (EditReadMapFile(image, window, path, magicIndex == kMagicTempMap)) {
    ConvertOldSiteCodes();
    if (EditMapTablesSound(image, kEditorPlaceLabelCount)) return 1;
  }
  memcpy(image, before.data(), before.size());
  MapData::ClearLayers();
  return 0;
}

void ShowMapFileError(WindowRef window, const char* path, int reasonId) {
  char caption[80], reason[80], text[400];
  LoadStringInto(1, caption, sizeof caption);
  LoadStringInto(reasonId, reason, sizeof reason);
  snprintf(text, sizeof text, "%s\n%s", path ? path : "", reason);
  ShowMessageBox(window, text, caption, kMbOk | kMbIconWarning);
}

int EditMapHasLayers() {
  const u8* layers[3] = {MapData::GetOverlaySlots(0, 0), MapData::GetCodeLayerByte(0, 0), MapData::GetShoreSlots(0, 0)};
  const int sizes[3] = {kHexCount * kMapLayerSlots, kHexCount, kHexCount * kMapLayerSlots};
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < sizes[k]; i++)
      if (layers[k][i]) return 1;
  return 0;
}

int FindSiteRowsAt(const SiteRecord* sites, int x, int y, int rows[kSiteCount]) {
  int count = 0;
  for (int i = 0; i < kSiteCount; i++)
    if (sites[i].kind != kSiteFree && sites[i].x == x && sites[i].y == y) rows[count++] = i;
  return count;
}

void FitSiteRecordToHex(SiteRecord* site, int kind, int owner) {
  if (site->kind != kind) ApplyKindValues(site, kind);
  site->kind = (u8)kind;
  site->owner = (u8)owner;
}

void FreeSiteRecord(SiteRecord* site) {
  site->kind = kSiteFree;
  site->owner = 0;
  site->x = 0xFF;
  site->y = 0xFF;
  site->sightRange = site->serviceFlags = site->capacity = site->productionMask = 0;
  site->income = 0;
  memset(site->stored, kNoIndex, sizeof(site->stored));
  site->ownIndex = kNoIndex;
  site->victoryFlag = 0;
  memset(site->name, 0, sizeof(site->name));
  site->nameShown = 0;
}

int ConvertOldSiteCodes() {
  if (!MapData::HasImage()) return 1;
  SiteRecord* sites = MapData::GetImageSites();
  for (int i = 0; i < kSiteCount; i++) {
    sites[i].kind = kSiteFree;
    sites[i].owner = 0;
    sites[i].x = 0xFF;
    sites[i].y = 0xFF;
  }
  HexCell* hexes = MapData::GetImageHexes();
  for (int i = 0; i < kHexCount; i++) {
    hexes[i].party = kNoIndex;
    hexes[i].roads = 0;
    hexes[i].sightMask = 0;
  }
  // Old terrain code -> new (codes 0-4 and 16 and above stay).
  static const u8 kNewCode[16] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 16, 13, 14, 17};
  for (int y = 0; y < kMapSize; y++) {
    for (int x = 0; x < kMapSize; x++) {
      HexCell& hex = hexes[y * kMapSize + x];
      if (hex.terrain < 16) hex.terrain = kNewCode[hex.terrain];
      if (hex.terrain == 16 || hex.terrain == 17) {
        hex.site = kNoIndex;
        hex.owner = 0;
      } else if (IsSiteTerrain(hex.terrain)) {
        hex.site = (u8)MapData::AddSite(x, y, hex.owner, hex.terrain);
      }
    }
  }
  return 1;
}
