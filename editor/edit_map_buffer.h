// edit_map_buffer.h -- the editor's one map in memory: MapData's 42,270-byte image with its
// three per-hex layers, the editor's copy of the weapon catalogue, and the map-file readers that
// take files of the current layout as they are and convert files of the older layout.
//
// Design notes:
//  1. The image, the layers and the marked-hex bytes (the tools' outline preview) are MapData's
//     (EditAllocMapBuffers runs MapData::InitImage, whose mark sprite is the hex painter's 32 x 32
//     scratch bitmap); the catalogue is the editor's own heap block.
//  2. The older layout (any version byte but 100): header, comments and GameHeader at the
//     current offsets, 200 sites of 16 bytes from 2662, the nations from 5862, the hexes from
//     6342 and the graphic layer from 20166 (22,470 bytes in all); no place labels.
//  3. The loaders look at a file before they read it: a file that cannot be opened, has the
//     wrong magic or header bytes 8 and 9 set, or whose size is that of none of the layouts is
//     refused with the map and its layers untouched (a refused temporary map clears the
//     layers), so a bad file can never leave half of it mixed into the map. The layouts: a map
//     of 42,270 bytes (the editor's, 255 place labels) or 41,870 (the game's, 245); a temporary
//     map of those and the 57,600 bytes of the layers, 99,870 or 99,470; an older-layout map of
//     22,470. A file of the game's layout is read as its own size says: its last ten place
//     labels stay free, and its layers are read from where its image ends.
//  4. A file is refused, too, when its tables are malformed as the game's loader judges them
//     (an index beyond the table it names, a record placed off the map; FindMapImageFaults),
//     judged on the image the read would make. So the map in memory never holds such tables;
//     a value that only breaks the rules of play opens, and the map check reports or repairs
//     it. The editor's own working maps (undo, redo) pass by the same rule.
#pragma once

#include <vector>

#include "game/game_files.h"  // MapImageFault
#include "game/game_records.h"
#include "graphics/message_boxes.h"  // WindowRef

enum {
  kWeaponCatalogueSize = kWeaponCount * (int)sizeof(WeaponRecord),  // 16,575 bytes
  kOldSiteRecordSize = 16,
  kOldOffsetSites = 2662,
  kOldOffsetNations = 5862,
  kOldOffsetHexes = 6342,
  kOldOffsetGraphics = 20166,
  kOldMapSize = 22470,       // an older-layout map file
};

// Sets up the buffers: MapData's image (zeroed), the catalogue from the program folder's
// "weapon.prm" (a missing file leaves it all zero), the layers and marks cleared, mark mode off.
// 0 when the catalogue cannot be allocated or an existing "weapon.prm" cannot be read whole; the
// reason is shown in a box.
int EditAllocMapBuffers();
// Frees the catalogue and gives the image up. Returns 1.
int EditFreeMapBuffers();
// The editor's weapon catalogue (255 records); null before EditAllocMapBuffers.
WeaponRecord* EditGetWeaponTable();

// Reads a map file into `image` (42,270 bytes): the header, then a current-layout image as it is
// or an older-layout file converted; with `withLayers` the three layers that follow the image
// into MapData's layers. The image is cleared first (MapData::ClearImage), so what a short file
// does not hold is empty, never the previous map's; the magic is not checked here.
// 0 for a null path or a file that cannot be opened, else 1. The conversion links sites through
// MapData, so `image` must be MapData's image when the file has the older layout.
int EditReadMapFile(u8* image, WindowRef window, const char* path, int withLayers);

// The bytes of the map image in a file of magic `magicIndex` (kMagicMap or kMagicTempMap),
// version byte `version` and `size` bytes: 42,270 or 41,870 for the current layouts, 22,470 for
// an older-layout map; 0 when the file is of none of the layouts.
int GetMapFileImagePart(int magicIndex, int version, int32_t size);
// Whether a file may be loaded as a map ("ZRMAP20") or temporary map ("ZRTMPMP"): 0 when it
// may, else the string id of the reason (22001 cannot be opened, 22006 not that kind of file or
// its tables are malformed, 22007 its size is that of none of the layouts). The tables are
// judged as the read would leave them (an older layout converted): a table fault of the game's
// loader (IsMapTableFault) in any of them refuses the file; a value the rules refuse does not
// (the map check reports or repairs it).
int EditProbeMapFile(const char* path, int magicIndex);
// The editor's map-file load: "ZRMAP20" with header bytes 8 and 9 zero and sound tables; the
// layers cleared. 1/0.
int EditLoadMapFile(WindowRef window, const char* path);
// The editor's temporary-map load: "ZRTMPMP" with bytes 8 and 9 zero and sound tables, the image
// and the three layers. 1/0; on failure the layers are clear.
int EditLoadTempMap(WindowRef window, const char* path);
// The load of a map (magicIndex kMagicMap) or temporary map (kMagicTempMap) whose site and
// terrain codes are of the older numbering: read as EditLoadMapFile or EditLoadTempMap would,
// then converted (ConvertOldSiteCodes), which remakes the site records and clears the parties;
// so the tables are judged as the conversion leaves them. 1/0; a refused file leaves the image
// as it was and the layers clear.
int EditLoadMapConverting(WindowRef window, const char* path, int magicIndex);
// 1 when the file at `path` is one the editor's Open takes: by its extension (".ozm" a map, any
// other a temporary map), EditProbeMapFile finds nothing. The preview shows only such files.
int EditTakesMapFile(const char* path);
// Every fault the game's loader finds in the map sections of `image` (FindMapImageFaults), of
// whose place labels the first `placeLabels` are judged.
std::vector<MapImageFault> ListMapImageFaults(const u8* image, int placeLabels);
// 1 when no fault of `image` (as ListMapImageFaults) is a table fault (IsMapTableFault).
int EditMapTablesSound(const u8* image, int placeLabels);
// Shows why a map file was refused: its name and the reason's text, captioned string 1.
void ShowMapFileError(WindowRef window, const char* path, int reasonId);

// 1 when any of the three layers holds a code (a map file cannot keep them).
int EditMapHasLayers();

// ---- site records and the hexes that stand on them ----
// A site hex (terrain 10-14) has exactly one used site record at its place, the record its site
// index names, of the hex's kind and owner; no used record stands anywhere else.

// The used site rows at (x, y) of `sites` (200 rows), in row order, into `rows`; their count.
int FindSiteRowsAt(const SiteRecord* sites, int x, int y, int rows[kSiteCount]);
// Makes a used row the record of a site hex of `kind` and `owner`: a row of another kind takes
// that kind's values (sight, services, capacity, production, income) as a new site would; its
// name, stored parties and flags stay.
void FitSiteRecordToHex(SiteRecord* site, int kind, int owner);
// Frees a row as MapData::DeleteSiteAt frees one (kind 255, owner 0, no place, values and name
// cleared, no stored party, own index 255).
void FreeSiteRecord(SiteRecord* site);

// Converts the site and terrain codes of an older map just loaded: every site row freed, every
// hex's party, roads and sight cleared, terrain codes renumbered (5-11 up by one, 12 -> 16,
// 15 -> 17), sites created for the new site terrains 10-14. Returns 1.
int ConvertOldSiteCodes();
