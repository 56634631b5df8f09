// art_palette.h -- the one game palette of all 8-bit pictures, built from data/art/palette.txt.
//
// Design notes:
//  1. Fixed entries stand at the index the game reads them by: the twenty static colours
//     (0-9, 246-255), the nation shades of the unit colour table (0x18-0x24, 0x27-0x3D), the
//     outline 0xE0, the panel background 204, the nation colours. Index 0 is black and serves
//     only as the transparent key; visible dark pixels take a near-black entry.
//  2. Floating entries ("*" in the file) are placed by the generator, in file order, into the
//     first free entry whose mirror (255 - i) is free or contrasts with them; entries left free
//     take a colour that contrasts with their mirror. So every pair i, 255 - i contrasts and
//     the hex cursor, which inverts indices, shows on every picture.
//  3. Entries 11-14 (the opening's accent colours) and 64-71 (reserved for animation) are
//     never given to a named colour.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "graphics/dib_bitmap.h"

class ArtPalette {
 public:
  // Reads and places the palette; 1, or 0 with a message (bad line, unknown name, no room, a
  // pair without contrast among the fixed entries).
  int Load(const std::string& path, std::string* error);
  // The index of a named colour; aborts the run with a message for an unknown name (a painter
  // bug, found by the first run).
  uint8_t operator()(const char* name) const;
  int Has(const char* name) const { return names_.count(name) != 0; }
  const DibColor* Table() const { return table_; }
  const std::map<std::string, int>& Names() const { return names_; }
  // The entry nearest to an RGB colour (entries 1-255 but the reserved ones).
  uint8_t Nearest(int r, int g, int b) const;

 private:
  DibColor table_[256] = {};
  int used_[256] = {};
  std::map<std::string, int> names_;
};

// 1 when two colours are told apart at a glance (luminance, or hue and brightness together).
int ColoursContrast(const DibColor& a, const DibColor& b);
