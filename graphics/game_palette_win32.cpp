// game_palette_win32.cpp -- the GamePalette as a logical palette of the system.
#include "graphics/game_palette_win32.h"

#include "graphics/game_palette.h"

namespace {

HPALETTE g_gamePalette = nullptr;
SystemPaletteReader g_readSystemPalette = GetSystemPaletteEntries;

struct LogPalette256 {
  WORD version;
  WORD entries;
  PALETTEENTRY colours[256];
};

HPALETTE MakePalette(const PaletteColor* entries) {
  LogPalette256 logical = {0x300, 256, {}};
  for (int i = 0; i < 256; i++) logical.colours[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
  return CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

}  // namespace

int GetStaticSystemColors(WindowRef window, PaletteColor* entries) {
  HWND hwnd = (HWND)window;
  HDC dc = GetDC(hwnd);
  if (!dc) return 0;
  // Switching the static use off and on again makes the system palette show the static colours.
  SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
  SetSystemPaletteUse(dc, SYSPAL_STATIC);
  PALETTEENTRY system[256] = {};
  const UINT low = g_readSystemPalette(dc, 0, 10, system);
  const UINT high = g_readSystemPalette(dc, 246, 10, system + 246);
  ReleaseDC(hwnd, dc);
  for (int i = 0; i < 256; i++) entries[i] = {system[i].peRed, system[i].peGreen, system[i].peBlue, 0};
  // A display without a palette (true colour) reads nothing, and entries left black would turn
  // the white of the strength digits and the terrain black: the standard colours stand in.
  if (low != 10 || high != 10) GetStandardStaticColors(entries);
  return 1;
}

void SetSystemPaletteReader(SystemPaletteReader reader) {
  g_readSystemPalette = reader ? reader : GetSystemPaletteEntries;
}

void PlatformInstallGamePalette(WindowRef window, const PaletteColor* entries) {
  HWND hwnd = (HWND)window;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  HPALETTE palette = MakePalette(entries);
  if (palette) {
    SelectPalette(dc, palette, FALSE);
    if (g_gamePalette) DeleteObject(g_gamePalette);
    g_gamePalette = palette;
    RealizePalette(dc);
  }
  ReleaseDC(hwnd, dc);
}

void DeleteGamePalette() {
  if (g_gamePalette) DeleteObject(g_gamePalette);
  g_gamePalette = nullptr;
}

HPALETTE GetGamePalette() { return g_gamePalette; }

int RealizeGamePalette(HDC dc) {
  if (!dc || !g_gamePalette) return 0;
  SelectPalette(dc, g_gamePalette, FALSE);
  return RealizePalette(dc) != GDI_ERROR;
}

void ClearSystemPalette() {
  LogPalette256 logical = {0x300, 256, {}};
  for (int i = 0; i < 256; i++) logical.colours[i].peFlags = PC_NOCOLLAPSE;
  HPALETTE black = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  if (!black) return;
  HDC screen = GetDC(nullptr);
  HPALETTE previous = SelectPalette(screen, black, FALSE);
  RealizePalette(screen);
  if (previous) SelectPalette(screen, previous, FALSE);
  ReleaseDC(nullptr, screen);
  DeleteObject(black);
}
