// game_palette_native.cpp -- natively there is no palette device: the default static colours
// stand in for the system palette and no palette object is made.
#include "graphics/game_palette.h"

int GetStaticSystemColors(WindowRef, PaletteColor* entries) {
  GetStandardStaticColors(entries);
  return 1;
}

void PlatformInstallGamePalette(WindowRef, const PaletteColor*) {}

void DeleteGamePalette() {}
