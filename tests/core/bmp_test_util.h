// bmp_test_util.h -- BMP file images made to measure for the bitmap tests.
#pragma once

#include <cstdint>
#include <string>

struct BmpRecipe {
  int width = 5;
  int height = 3;            // negative: top-down rows
  int bits = 8;
  int colors = 256;          // table entries written
  uint32_t clrUsed = 0;      // the header's colours-used field
  bool fileHeader = true;
  bool core = false;         // 12-byte header with RGBTRIPLE entries
  uint32_t sizeImage = 0;    // the header's image-size field
  int extraGap = 0;          // bytes between table and image (the bits offset says so)
};

// The pixel index of (x, y), y from the top, for a table of `colors` entries.
inline int RecipePixel(int x, int y, int colors) { return colors > 0 ? (x * 7 + y * 13 + 1) % colors : 0; }
// Table entry i.
inline void RecipeColor(int i, uint8_t* bgr) {
  bgr[0] = (uint8_t)i;
  bgr[1] = (uint8_t)(255 - i);
  bgr[2] = (uint8_t)(i * 3);
}

inline void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) s += (char)(uint8_t)(v >> (8 * i));
}

// A BMP image of the recipe, pixels RecipePixel, colours RecipeColor.
inline std::string MakeBmpBytes(const BmpRecipe& recipe) {
  const int rows = recipe.height < 0 ? -recipe.height : recipe.height;
  const int stride = (recipe.bits * recipe.width + 31) / 32 * 4;
  std::string info;
  if (recipe.core) {
    PutLe(info, 12, 4), PutLe(info, recipe.width, 2), PutLe(info, recipe.height, 2), PutLe(info, 1, 2), PutLe(info, recipe.bits, 2);
  } else {
    PutLe(info, 40, 4), PutLe(info, recipe.width, 4), PutLe(info, (uint32_t)recipe.height, 4), PutLe(info, 1, 2);
    PutLe(info, recipe.bits, 2), PutLe(info, 0, 4), PutLe(info, recipe.sizeImage, 4), PutLe(info, 0, 4), PutLe(info, 0, 4);
    PutLe(info, recipe.clrUsed, 4), PutLe(info, 0, 4);
  }
  for (int i = 0; i < recipe.colors; i++) {
    uint8_t bgr[3];
    RecipeColor(i, bgr);
    info.append((const char*)bgr, 3);
    if (!recipe.core) info += '\0';
  }
  info.append((size_t)recipe.extraGap, '\x5A');
  std::string image((size_t)stride * rows, '\0');
  for (int y = 0; y < rows; y++) {
    int fileRow = recipe.height < 0 ? y : rows - 1 - y;
    for (int x = 0; x < recipe.width; x++) {
      int v = RecipePixel(x, y, recipe.colors);
      uint8_t& b = (uint8_t&)image[(size_t)fileRow * stride + x * recipe.bits / 8];
      if (recipe.bits == 8) b = (uint8_t)v;
      else if (recipe.bits == 4) b |= (uint8_t)((x & 1) ? v & 15 : (v & 15) << 4);
      else if (recipe.bits == 1) b |= (uint8_t)((v & 1) << (7 - x % 8));
      else if (recipe.bits == 24) RecipeColor(RecipePixel(x, y, 256), (uint8_t*)&b);  // its own colour, no table
    }
  }
  std::string out;
  if (recipe.fileHeader) {
    out += "BM";
    PutLe(out, (uint32_t)(14 + info.size() + image.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, (uint32_t)(14 + info.size()), 4);
  }
  return out + info + image;
}
