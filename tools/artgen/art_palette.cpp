// art_palette.cpp -- reading and placing the game palette.
#include "tools/artgen/art_palette.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The weights sum to 1, so the result stays in 0-255, the scale the thresholds 44 and 128 refer
// to.
double Luma(const DibColor& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

int IsReservedForNames(int i) { return (i >= 11 && i <= 14) || (i >= 64 && i <= 71); }

// A colour that contrasts with `c`: its complement, pushed away from `c`'s brightness.
DibColor ContrastingColour(const DibColor& c) {
  // The initialiser order is blue, green, red, as in Load.
  DibColor out = {(uint8_t)(255 - c.blue), (uint8_t)(255 - c.green), (uint8_t)(255 - c.red), 0};
  // A mid grey is almost its own complement: 120 gives 135, which fails both tests, so 232 is used
  // instead, 112 levels away.
  if (!ColoursContrast(out, c)) {
    uint8_t v = Luma(c) < 128 ? 232 : 24;
    out = {v, v, v, 0};
  }
  return out;
}

}  // namespace

int ColoursContrast(const DibColor& a, const DibColor& b) {
  double dl = Luma(a) - Luma(b);
  double dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  // Either test is enough; comparing squares spares the absolute value and the root.
  return dl * dl >= 44.0 * 44.0 || dr * dr + dg * dg + db * db >= 150.0 * 150.0;
}

// Parses every line before placing anything, since a floating colour may only go where no fixed
// entry stands. Call it once per object: marks and names from an earlier call would count as
// duplicates.
int ArtPalette::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return 0;
  }
  struct Floating {
    std::string name;
    DibColor colour;
    int line;
  };
  std::vector<Floating> floating;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); lineNo++) {
    std::istringstream words(line);
    std::string where, name;
    int r, g, b;
    if (!(words >> where) || where[0] == '#') continue;
    std::string at = path + ":" + std::to_string(lineNo) + ": ";
    if (!(words >> r >> g >> b >> name) || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255) {
      *error = at + "expected 'index|* red green blue name'";
      return 0;
    }
    if (names_.count(name)) {
      *error = at + "colour " + name + " named twice";
      return 0;
    }
    DibColor c = {(uint8_t)b, (uint8_t)g, (uint8_t)r, 0};
    if (where == "*") {
      floating.push_back({name, c, lineNo});
      // The -1 holds the name, so a later line repeating it is refused; placement below overwrites
      // it with the real index.
      names_[name] = -1;
      continue;
    }
    int i = atoi(where.c_str());
    // atoi gives 0 for plain text and ignores trailing characters, so converting back catches
    // "abc", "12x" and "07".
    if (i < 0 || i > 255 || std::to_string(i) != where) {
      *error = at + "bad index " + where;
      return 0;
    }
    if (used_[i]) {
      *error = at + "entry " + where + " given twice";
      return 0;
    }
    table_[i] = c;
    used_[i] = 1;
    names_[name] = i;
  }
  for (int i = 0; i < 256; i++) {
    if (used_[i] && used_[255 - i] && i < 255 - i && !ColoursContrast(table_[i], table_[255 - i])) {
      char buf[96];
      snprintf(buf, sizeof buf, "fixed entries %d and %d do not contrast", i, 255 - i);
      *error = path + ": " + buf;
      return 0;
    }
  }
  for (const Floating& f : floating) {
    // First a free entry whose mirror is taken and contrasts (packing pairs), else one whose
    // mirror is free too.
    int chosen = -1;
    for (int pass = 0; pass < 2 && chosen < 0; pass++) {
      for (int i = 15; i <= 245 && chosen < 0; i++) {
        if (used_[i] || IsReservedForNames(i)) continue;
        int m = 255 - i;
        // A free entry whose mirror is taken but too similar is refused by both passes, so
        // placement can fail while entries remain free.
        if (pass == 0 && used_[m] && ColoursContrast(table_[m], f.colour)) chosen = i;
        if (pass == 1 && !used_[m]) chosen = i;
      }
    }
    if (chosen < 0) {
      *error = path + ":" + std::to_string(f.line) + ": no free entry for " + f.name;
      return 0;
    }
    table_[chosen] = f.colour;
    // Marked at once, so the next floating colour sees this entry as a taken mirror.
    used_[chosen] = 1;
    names_[f.name] = chosen;
  }
  // Free entries: the contrast of their mirror, or a dark and light grey pair.
  for (int i = 1; i < 255; i++) {
    if (used_[i]) continue;
    int m = 255 - i;
    if (used_[m]) {
      table_[i] = ContrastingColour(table_[m]);
    } else {
      uint8_t v = i < 128 ? (uint8_t)(40 + i % 24) : (uint8_t)(200 + i % 24);
      table_[i] = {v, v, v, 0};
    }
    // The mark lets the mirror, reached later, contrast with this filler: with both free, entry
    // 100 gets grey 44, then 155 gets its complement 211.
    used_[i] = 2;
  }
  return 1;
}

uint8_t ArtPalette::operator()(const char* name) const {
  auto it = names_.find(name);
  // A negative index is a floating name that was never placed, treated like an unknown one.
  if (it == names_.end() || it->second < 0) {
    fprintf(stderr, "tavartgen: no palette colour named %s\n", name);
    exit(1);
  }
  return (uint8_t)it->second;
}

uint8_t ArtPalette::Nearest(int r, int g, int b) const {
  int best = 1, bestDist = 1 << 30;
  for (int i = 1; i < 256; i++) {
    if (IsReservedForNames(i)) continue;
    int dr = table_[i].red - r, dg = table_[i].green - g, db = table_[i].blue - b;
    int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index among equally near entries.
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return (uint8_t)best;
}
