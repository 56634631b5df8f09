// game_palette.h -- the game's 256-colour palette, its colour table and the nation colours.
//
// Everything is drawn with one logical palette, the GamePalette, built from the colour table of
// a bitmap (normally the terrain sheet "terares.bmp"). Blank bitmaps take the same colour table
// (GetGameColorTable), so pixel values are palette indices. The palette's entries 0-9 and
// 246-255 are the twenty static system colours; entries 10-245 are the table's own colours.
// The colour maths is portable; the palette object itself lives on the Win32 side
// (game_palette_win32.h); natively CreateGamePalette only computes the entries.
#pragma once

#include <cstdint>

#include "graphics/dib_bitmap.h"

#pragma pack(push, 1)
// The PALETTEENTRY layout.
struct PaletteColor {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags;  // kPcReserved, kPcExplicit, kPcNoCollapse
};
#pragma pack(pop)
static_assert(sizeof(PaletteColor) == 4, "PaletteColor is 4 bytes");

enum {
  kPcReserved = 0x01,
  kPcExplicit = 0x02,
  kPcNoCollapse = 0x04,
  kNationColorCount = 8,
};

// The current colour table: 256 entries (1,024 bytes).
DibColor* GetGameColorTable();
// Copies 256 entries into the colour table.
void SetGameColorTable(const DibColor* table);
// The palette-index colour of a nation or marker colour index 0-7 (0 BLUE.. see the table):
// 0x01000000 + the palette index. An index outside 0-7 gives colour index 0's value.
uint32_t GetNationColor(int index);

// The twenty standard static colours into entries 0-9 and 246-255 (flags 0), as a display with
// a palette shows them; the other entries are left as they are.
void GetStandardStaticColors(PaletteColor* entries);
// RGBQUAD entries to palette entries (red and blue exchanged, flags 0).
void ColorTableToPaletteEntries(const DibColor* table, PaletteColor* entries, int count);
// The 256 entries of the game palette from a colour table and the system palette's entries
// (only 0-9 and 246-255 are read): static colours with flags 0 there, the table's colours with
// PC_NOCOLLAPSE between, PC_RESERVED added for 64-71.
void BuildGamePaletteEntries(const DibColor* table, const PaletteColor* systemEntries, PaletteColor* entries);
// The entries of the last palette built (cleared with the palette).
const PaletteColor* GetPaletteEntryCopy();

// Builds the GamePalette from the colour table on the window's device context and realises it
// (nothing without a device context). Natively only the entry copy is made.
void CreateGamePalette(WindowRef window);
// Deletes the palette, clears the colour table, loads program folder + "terares.bmp", takes its
// colours 0-254 (entry 255 stays black) and builds the palette. Returns 1 when the bitmap loaded
// (its loader showed the box otherwise; the palette is then built from a black table).
int LoadTerrainPalette(WindowRef window);
// The same with the given bitmap path (tried as given, then in the program folder).
int LoadPaletteFromBitmap(WindowRef window, const char* path);
// Deletes the GamePalette (main frame destruction); nothing when there is none.
void DeleteGamePalette();

// Platform seams (game_palette_win32.cpp / game_palette_native.cpp).
// The system palette's 256 entries of the window's device context after a switch of the
// static-colour use (only 0-9 and 246-255 matter); 0 without a device context. Where the system
// palette cannot be read (a display without a palette), and natively, the twenty standard
// static colours (GetStandardStaticColors).
int GetStaticSystemColors(WindowRef window, PaletteColor* entries);
// Makes the logical palette of `entries`, selects it into the window's DC, replaces the old
// GamePalette and realises it.
void PlatformInstallGamePalette(WindowRef window, const PaletteColor* entries);
