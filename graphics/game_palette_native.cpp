// game_palette_native.cpp -- natively there is no palette device: the default static colours
// stand in for the system palette and no palette object is made.
#include "graphics/game_palette.h"

int GetStaticSystemColors(WindowRef, PaletteColor* entries) {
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
  return 1;
}

void PlatformInstallGamePalette(WindowRef, const PaletteColor*) {}

void DeleteGamePalette() {}
