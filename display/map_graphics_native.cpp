// map_graphics_native.cpp -- native stand-ins of the map graphics' platform services: the back
// buffer in a plain block (top-down, as the Win32 stand-in recommends), no system palette, no
// HQ colour sheet or digits bitmap.
#include <cstdlib>

#include "display/map_graphics.h"

namespace {
int g_dcToken = 0;  // the address stands for the drawing context
}

void PlatformClearSystemPalette() {}
int PlatformLoadMapExtras() { return 1; }
void PlatformFreeMapExtras() {}

int PlatformRecommendBackBufferFormat(DibInfoHeader* header) {
  *header = DibInfoHeader{40, 1, -1, 1, 8, 0, 0, 0, 0, 0, 0};
  return 1;
}

void* PlatformCreateBackBufferDC() { return &g_dcToken; }
void PlatformDeleteBackBufferDC(void*) {}

void* PlatformCreateBackBufferSurface(void*, const DibInfo* info, uint8_t** bits) {
  const int rows = info->header.height < 0 ? -info->header.height : info->header.height;
  *bits = static_cast<uint8_t*>(calloc((size_t)DibStride8(info->header.width) * (size_t)rows, 1));
  return *bits;
}

void PlatformDeleteBackBufferSurface(void*, void*, uint8_t* bits) { free(bits); }
