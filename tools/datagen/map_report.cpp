// map_report.cpp -- loading a map (or a working map's image) with the game's loader and listing it.
#include "tools/datagen/map_report.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game_files.h"
#include "game/game_tables.h"
#include "support/disk_file.h"

namespace {

// Length of the magic field that is overwritten when a working map's image is passed off as a map
// file.
enum { kMagicSize = 8 };

// A text field of `size` bytes, up to its first zero.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

int ReadMapReport(const std::string& path, std::string* report, std::string* error) {
  const int size = GetDiskFileSize(path.c_str());
  // A size of zero or less gives an empty buffer, and the size test below then fails before
  // anything is read into it.
  std::vector<u8> bytes(size > 0 ? (size_t)size : 0);
  uint32_t got = 0;
  // The size test comes first, so the magic comparison and the image loader below have at least a
  // full map image to work on.
  if (size < kMapImageSize || !ReadWholeFile(path.c_str(), bytes.data(), (uint32_t)size, &got) || got != (uint32_t)size) {
    *error = path + ": cannot read a map of " + std::to_string(kMapImageSize) + " bytes or more";
    return 0;
  }
  int loaded = 0;
  // Seven bytes are compared, the length of the working map's magic text, so the eighth byte does
  // not matter.
  if (memcmp(bytes.data(), GetFileMagic(kMagicTempMap), 7) == 0) {
    // A working map holds the map image (under its own magic) before the editor's layers.
    memcpy(bytes.data(), GetFileMagic(kMagicMap), kMagicSize);
    loaded = StoreMapImageIntoTables(bytes.data());
  } else {
    // The loader reads the file again by its path. The bytes read above served for the size and
    // magic tests alone.
    loaded = LoadMapFileIntoTables(path.c_str(), nullptr);
  }
  if (!loaded) {
    *error = path + ": refused by the game's map loader";
    return 0;
  }
  *report = FormatMapReport();
  return 1;
}

// Reads the game tables as they stand, so a map must have been loaded into them before the call.
std::string FormatMapReport() {
  std::string out;
  char line[200];
  const GameHeader* h = GetGameHeader();
  // Texts go through Field because a name may fill its whole field with no zero behind it, which a
  // plain %s would run past.
  snprintf(line, sizeof line, "map \"%s\" limit %d typechange %d level %d fog %d\n", Field(h->title, 32).c_str(),
           h->turnLimit, h->productionTypeChangeable, h->level, h->searchFlag);
  out += line;
  // Nations are numbered from 1 here, while sites and labels below are numbered by table row from
  // 0.
  for (int n = 1; n <= kNationCount; n++) {
    const NationRecord* r = GetNation(n);
    snprintf(line, sizeof line, "nation %d controller %d funds %d type %d alliance %d name \"%s\"\n", n, r->controller,
             (int)r->funds, r->productionType, r->allianceBits, Field(r->name, 16).c_str());
    out += line;
  }
  for (int i = 0; i < kSiteCount; i++) {
    const SiteRecord* s = GetSite(i);
    // Free rows are skipped without renumbering, so the printed number remains the site's row in
    // the table.
    if (s->kind == kSiteFree) continue;
    snprintf(line, sizeof line, "site %d kind %d owner %d at %d,%d victory %d shown %d name \"%s\"\n", i, s->kind,
             s->owner, s->x, s->y, s->victoryFlag, s->nameShown, Field(s->name, 32).c_str());
    out += line;
  }
  const PlaceLabel* labels = GetPlaceLabelTable();
  for (int i = 0; i < kGamePlaceLabelCount; i++) {
    if (labels[i].x == 255 || labels[i].y == 255) continue;
    snprintf(line, sizeof line, "label %d at %d,%d shown %d name \"%s\"\n", i, labels[i].x, labels[i].y, labels[i].shown,
             Field(labels[i].name, 32).c_str());
    out += line;
  }
  // One counter for each value a byte can hold, so an unexpected terrain code is counted and
  // listed too.
  int terrains[256] = {}, roads = 0;
  for (int i = 0; i < kHexCount; i++) {
    terrains[GetHexTable()[i].terrain]++;
    // The comparison adds 1 for a hex with a road, however many road bits it has.
    roads += GetHexTable()[i].roads != 0;
  }
  for (int t = 0; t < 256; t++)
    if (terrains[t]) {
      snprintf(line, sizeof line, "terrain %d %d\n", t, terrains[t]);
      out += line;
    }
  snprintf(line, sizeof line, "roads %d\n", roads);
  out += line;
  // Hexes are stored row by row. With 48 hexes to a row, index 50 prints as 2,1.
  for (int i = 0; i < kHexCount; i++) {
    const HexCell& cell = GetHexTable()[i];
    if (!cell.roads) continue;
    snprintf(line, sizeof line, "road %d,%d bits %d terrain %d\n", i % kMapSize, i / kMapSize, cell.roads, cell.terrain);
    out += line;
  }
  return out;
}
