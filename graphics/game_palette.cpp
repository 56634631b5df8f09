// game_palette.cpp -- the colour table, the nation colours and the palette entries' maths.
#include "graphics/game_palette.h"

#include <cstring>
#include <string>

#include "graphics/program_folder.h"

namespace {

// Keeps the colour table and the palette entries last built from it. LoadPaletteFromBitmap clears
// both, fills the table from a picture and calls CreateGamePalette, which merges it with the
// system's static colours and hands the result to the platform. SetGameColorTable changes the
// table alone, so the palette follows only at the next CreateGamePalette.
DibColor g_gameColorTable[256];
PaletteColor g_entryCopy[256];

// Palette indices of the colour indices: 1 BLUE, 2 RED, 3 GREEN, 4 YELLOW, the rest markers.
const uint8_t kNationColorTable[kNationColorCount] = {0, 252, 249, 31, 35, 248, 247, 255};

int IsStaticEntry(int i) { return i < 10 || i >= 246; }

}  // namespace

DibColor* GetGameColorTable() { return g_gameColorTable; }

void SetGameColorTable(const DibColor* table) {
  if (table) memcpy(g_gameColorTable, table, sizeof g_gameColorTable);
}

uint32_t GetNationColor(int index) {
  if (index < 0 || index >= kNationColorCount) index = 0;
  // The high byte 1 marks a palette index instead of an RGB value: colour index 2 gives 249, so
  // 0x010000F9.
  return 0x01000000u + kNationColorTable[index];
}

void GetStandardStaticColors(PaletteColor* entries) {
  static const PaletteColor kLow[10] = {{0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},
                                        {0, 0, 128, 0},   {128, 0, 128, 0}, {0, 128, 128, 0},   {192, 192, 192, 0},
                                        {192, 220, 192, 0}, {166, 202, 240, 0}};
  static const PaletteColor kHigh[10] = {{255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
                                         {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
                                         {0, 255, 255, 0},   {255, 255, 255, 0}};
  for (int i = 0; i < 10; i++) {
    entries[i] = kLow[i];
    entries[246 + i] = kHigh[i];
  }
}

void ColorTableToPaletteEntries(const DibColor* table, PaletteColor* entries, int count) {
  for (int i = 0; i < count; i++) entries[i] = {table[i].red, table[i].green, table[i].blue, 0};
}

void BuildGamePaletteEntries(const DibColor* table, const PaletteColor* systemEntries, PaletteColor* entries) {
  ColorTableToPaletteEntries(table, entries, 256);
  for (int i = 0; i < 256; i++) {
    if (IsStaticEntry(i)) {
      // Replaces the table's colour copied above, so a picture's own entries 0-9 and 246-255 never
      // reach the palette.
      entries[i] = systemEntries[i];
      entries[i].flags = 0;
    } else {
      // Entries 64-71 get 4 | 1 = 5, the other table colours 4.
      entries[i].flags = (uint8_t)(kPcNoCollapse | (i >= 64 && i <= 71 ? kPcReserved : 0));
    }
  }
}

const PaletteColor* GetPaletteEntryCopy() { return g_entryCopy; }

void CreateGamePalette(WindowRef window) {
  PaletteColor system[256] = {};
  // Without system colours the previous entry copy and palette stay as they are.
  if (!GetStaticSystemColors(window, system)) return;
  BuildGamePaletteEntries(g_gameColorTable, system, g_entryCopy);
  PlatformInstallGamePalette(window, g_entryCopy);
}

int LoadPaletteFromBitmap(WindowRef window, const char* path) {
  DeleteGamePalette();
  memset(g_gameColorTable, 0, sizeof g_gameColorTable);
  memset(g_entryCopy, 0, sizeof g_entryCopy);
  int loaded = 0;
  if (path) {
    DibBitmap bitmap(path);
    loaded = bitmap.IsValid();
    // A failed load has a colour count of 0, so nothing is copied and the table stays black.
    bitmap.GetColorTable(0, 255, g_gameColorTable);  // entry 255 stays black
  }
  CreateGamePalette(window);
  return loaded;
}

int LoadTerrainPalette(WindowRef window) {
  // Nothing is put between folder and name, so the folder text must end with a separator.
  std::string path = std::string(GetProgramFolder()) + "terares.bmp";
  return LoadPaletteFromBitmap(window, path.c_str());
}
