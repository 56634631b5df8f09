// paint_presentation.cpp -- the opening's pictures and movie in "oz2open\" ("logo_00.bmp" to
// "logo_02.bmp", "00.bmp" to "08.bmp", the palette picture "openpal.bmp", the maker's logo movie
// "bwlogo.avi"), event movie 21 "rmove21.avi", and the class-up picture "bmp\classup.bmp".
//
// Design notes:
//  1. The opening has a palette of its own (openpal.bmp), which every opening picture and both
//     movies carry: 0 black, 1-10 greys, 11-14 the accent colours (which the opening rewrites
//     for each credit picture), a 6 x 6 x 6 colour cube at 15-230, night blues at 231-240, dark
//     greens at 241-249, warm highlights at 251-254 and white at 255. Entry 250 is the reveal's key and 255
//     the overlays' key: no visible pixel uses either; black 0 is the key of the pictures shown
//     over the black screen and is never drawn either.
//  2. Pictures are painted in RGB, then ordered-dithered onto the allowed entries; the accent
//     entries are painted by index where a picture should change colour with the credits (the
//     title's letters, the frames of the credit pictures, the base picture's border).
//  3. Letters are strokes on a 4 x 6 grid, drawn thick with round joints and shaded by their
//     own edges (lit from above), so the title and the maker's name need no font file.
//  4. The credit pictures are scenes in framed panels placed clear of the credit texts, which
//     the opening writes in white on the dark base picture; outside its panels an overlay is the
//     key 255, so the base shows through.
//  5. Noise is a hash of the pixel and a seed: every run paints the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/art_movie.h"
#include "tools/artgen/art_output.h"

namespace {

const double kPi = 3.14159265358979323846;

enum {
  kScreenW = 640,
  kScreenH = 480,
  kAccent = 11,        // entries 11-14: light, highlight, dark, shade of the picture's accent set
  kRevealKey = 250,
  kOverlayKey = 255,
  kMovieW = 320,
  kMovieH = 240,
  kMovieRate = 12,     // frames per second
};

struct Rgb {
  double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Times(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
double Clamp01(double t) { return t < 0 ? 0 : t > 1 ? 1 : t; }

// ---------------------------------------------------------------- the opening palette

class OpeningPalette {
 public:
  OpeningPalette() {
    auto set = [this](int i, int r, int g, int b) { table_[i] = {(uint8_t)b, (uint8_t)g, (uint8_t)r, 0}; };
    set(0, 0, 0, 0);
    for (int i = 1; i <= 10; i++) set(i, 20 * i, 20 * i, 20 * i + 4);
    static const int kAccentSet0[4][3] = {{128, 208, 32}, {255, 240, 144}, {192, 122, 0}, {0, 148, 0}};
    for (int i = 0; i < 4; i++) set(kAccent + i, kAccentSet0[i][0], kAccentSet0[i][1], kAccentSet0[i][2]);
    for (int i = 0; i < 216; i++) set(15 + i, i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51);
    for (int i = 0; i < 10; i++) set(231 + i, 4 + 4 * i, 6 + 6 * i, 18 + 10 * i);
    for (int i = 0; i < 9; i++) set(241 + i, 12 + 5 * i, 22 + 7 * i, 14 + 4 * i);
    set(kRevealKey, 255, 0, 255);
    set(251, 255, 232, 184);
    set(252, 250, 204, 120);
    set(253, 232, 160, 64);
    set(254, 248, 248, 244);
    set(255, 255, 255, 255);
    for (int i = 1; i < 255; i++)
      if ((i < kAccent || i > kAccent + 3) && i != kRevealKey) allowed_.push_back((uint8_t)i);
  }
  const DibColor* Table() const { return table_; }
  // The allowed entry nearest to a colour (quantised to 5 bits a channel, cached).
  uint8_t Get(Rgb c) {
    auto q = [](double v) { return std::max(0, std::min(31, (int)(v / 8))); };
    const int key = q(c.r) << 10 | q(c.g) << 5 | q(c.b);
    auto found = cache_.find(key);
    if (found != cache_.end()) return found->second;
    const int r = (key >> 10) * 8 + 4, g = (key >> 5 & 31) * 8 + 4, b = (key & 31) * 8 + 4;
    uint8_t best = allowed_[0];
    long bestDistance = -1;
    for (uint8_t i : allowed_) {
      const DibColor& e = table_[i];
      long dr = e.red - r, dg = e.green - g, db = e.blue - b, distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    cache_[key] = best;
    return best;
  }
  // An ordered dither of the colour at pixel (x, y).
  uint8_t Dither(Rgb c, int x, int y, double amount = 24) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double d = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * amount;
    return Get({c.r + d, c.g + d, c.b + d});
  }

 private:
  DibColor table_[256] = {};
  std::vector<uint8_t> allowed_;
  std::map<int, uint8_t> cache_;
};

// ---------------------------------------------------------------- noise

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u ^ seed * 83492791u;
  h ^= h >> 15;
  h *= 2654435761u;
  return h ^ (h >> 13);
}
double Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFF) / 65536.0; }
// Smooth noise in [0, 1] with cells of `cell` pixels, summed over three octaves.
double Cloudy(double x, double y, double cell, uint32_t seed) {
  double sum = 0, weight = 0.6, total = 0;
  for (int octave = 0; octave < 3; octave++, cell /= 2, weight *= 0.5) {
    const double fx = x / cell, fy = y / cell;
    const int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const uint32_t s = seed + (uint32_t)octave * 101u;
    const double top = Hash01(ix, iy, s) + (Hash01(ix + 1, iy, s) - Hash01(ix, iy, s)) * tx;
    const double low = Hash01(ix, iy + 1, s) + (Hash01(ix + 1, iy + 1, s) - Hash01(ix, iy + 1, s)) * tx;
    sum += weight * (top + (low - top) * ty);
    total += weight;
  }
  return sum / total;
}

// The nearest centre of a grid of pointy-topped hexes of radius r: (column, row) packed in one
// number; two pixels with different numbers lie in different hexes.
long HexOf(double x, double y, double r) {
  const double w = r * std::sqrt(3.0), h = r * 1.5;
  const int row0 = (int)std::floor(y / h);
  long best = 0;
  double bestDistance = -1;
  for (int row = row0 - 1; row <= row0 + 1; row++) {
    const double shift = (row & 1) ? w / 2 : 0;
    const int column0 = (int)std::floor((x - shift) / w);
    for (int column = column0 - 1; column <= column0 + 1; column++) {
      const double cx = column * w + shift + w / 2, cy = row * h + r;
      const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = (long)row * 100000 + column;
    }
  }
  return best;
}
// 1 on the edge of a hex of the grid (the pixel's right or lower neighbour lies in another hex).
int OnHexEdge(int x, int y, double r) { return HexOf(x, y, r) != HexOf(x + 1, y, r) || HexOf(x, y, r) != HexOf(x, y + 1, r); }

// ---------------------------------------------------------------- an RGB picture

struct Picture {
  int w, h;
  std::vector<Rgb> px;
  std::vector<int> index;  // a fixed palette index for the pixel (accents, keys), or -1
  int clipX0 = 0, clipY0 = 0, clipX1 = 1 << 20, clipY1 = 1 << 20;  // writes outside are dropped
  Picture(int width, int height, Rgb fill = {0, 0, 0})
      : w(width), h(height), px((size_t)width * height, fill), index((size_t)width * height, -1) {}
  int Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && x >= clipX0 && y >= clipY0 && x < clipX1 && y < clipY1;
  }
  void Clip(int x, int y, int cw, int ch) { clipX0 = x, clipY0 = y, clipX1 = x + cw, clipY1 = y + ch; }
  void Unclip() { clipX0 = clipY0 = 0, clipX1 = clipY1 = 1 << 20; }
  void Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    px[(size_t)y * w + x] = c;
    index[(size_t)y * w + x] = -1;
  }
  void SetIndex(int x, int y, int i) {
    if (Inside(x, y)) index[(size_t)y * w + x] = i;
  }
  Rgb At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? px[(size_t)y * w + x] : Rgb{0, 0, 0}; }
  void Blend(int x, int y, Rgb c, double t) {
    if (Inside(x, y)) Set(x, y, Mix(At(x, y), c, Clamp01(t)));
  }
  // Pixels of `mask` (same size or placed at (dx, dy)) that are not 0 take the colour.
  void FillMask(const ArtImage& mask, int dx, int dy, Rgb c) {
    for (int y = 0; y < mask.Height(); y++)
      for (int x = 0; x < mask.Width(); x++)
        if (mask.Get(x, y)) Set(dx + x, dy + y, c);
  }
  // The indices: fixed ones as they are, the rest dithered (amount 0: nearest).
  ArtImage ToIndices(OpeningPalette& palette, double amount = 24) const {
    ArtImage out(w, h, 0);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const int fixed = index[(size_t)y * w + x];
        out.Set(x, y, fixed >= 0 ? (uint8_t)fixed : palette.Dither(px[(size_t)y * w + x], x, y, amount));
      }
    return out;
  }
};

// ---------------------------------------------------------------- stroke letters

// Capital letters as polylines on a 4 x 6 grid (y down); a null point ends a stroke.
const std::map<char, std::vector<std::vector<ArtPoint>>>& Strokes() {
  static const std::map<char, std::vector<std::vector<ArtPoint>>> letters = {
      {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.75, 4}, {3.25, 4}}}},
      {'B', {{{0, 0}, {0, 6}}, {{0, 0}, {3, 0}, {4, 0.8}, {4, 2.2}, {3, 3}, {0, 3}}, {{3, 3}, {4, 3.8}, {4, 5.2}, {3, 6}, {0, 6}}}},
      {'C', {{{4, 0.9}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5.1}}}},
      {'D', {{{0, 0}, {0, 6}, {2.6, 6}, {4, 4.6}, {4, 1.4}, {2.6, 0}, {0, 0}}}},
      {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
      {'F', {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
      {'I', {{{0, 0}, {0, 6}}}},
      {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.6}}, {{1.4, 2.5}, {4, 6}}}},
      {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
      {'M', {{{0, 6}, {0, 0}, {2, 3.4}, {4, 0}, {4, 6}}}},
      {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
      {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
      {'P', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.9}, {4, 2.1}, {3, 3}, {0, 3}}}},
      {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 0.9}, {4, 2.1}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
      {'S', {{{4, 0.9}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5.1}}}},
      {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
      {'U', {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}}},
      {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
      {'W', {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}},
  };
  return letters;
}

// The ink of `text` (capitals and blanks) with its top-left at (x, y): grid unit `unit` pixels,
// strokes `thick` pixels wide, letters `gap` units apart. Adds to `mask` (1 = ink).
void StrokeText(ArtImage& mask, double x, double y, const std::string& text, double unit, double thick, double gap = 1.6) {
  const double half = thick / 2;
  for (char c : text) {
    auto found = Strokes().find(c);
    if (found != Strokes().end()) {
      for (const std::vector<ArtPoint>& stroke : found->second) {
        for (size_t i = 0; i < stroke.size(); i++) {
          const double ax = x + stroke[i].x * unit + half, ay = y + stroke[i].y * unit + half;
          mask.FillEllipse(ax, ay, half, half, 1);
          if (i + 1 == stroke.size()) continue;
          const double bx = x + stroke[i + 1].x * unit + half, by = y + stroke[i + 1].y * unit + half;
          const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
          if (length <= 0) continue;
          const double nx = -dy / length * half, ny = dx / length * half;
          mask.FillPolygon({{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}, 1);
        }
      }
    }
    x += ((c == 'I' ? 0 : 4) + gap) * unit + (c == 'I' ? thick : 0);
  }
}

// The width in pixels of a stroke text (as StrokeText advances).
double StrokeTextWidth(const std::string& text, double unit, double thick, double gap = 1.6) {
  double w = 0;
  for (char c : text) w += ((c == 'I' ? 0 : 4) + gap) * unit + (c == 'I' ? thick : 0);
  return w - gap * unit + thick;
}

// Ink of a mask: 1 at (x, y).
int Ink(const ArtImage& mask, int x, int y) { return mask.Get(x, y) != 0; }

// Paints the letters of `mask` into `p` at palette indices: the top edge `light`, the bottom
// edge `dark`, the body `body`, a `rim` line around them (indices, so that accents follow the
// credits).
void PaintLettersByIndex(Picture& p, const ArtImage& mask, int dx, int dy, int light, int body, int dark, int rim, int edge) {
  for (int y = 0; y < mask.Height(); y++)
    for (int x = 0; x < mask.Width(); x++) {
      if (Ink(mask, x, y)) {
        int top = 0, bottom = 0;
        for (int k = 1; k <= edge; k++) {
          if (!Ink(mask, x, y - k)) top = 1;
          if (!Ink(mask, x, y + k)) bottom = 1;
        }
        p.SetIndex(dx + x, dy + y, top ? light : bottom ? dark : body);
      } else if (Ink(mask, x - 1, y) || Ink(mask, x + 1, y) || Ink(mask, x, y - 1) || Ink(mask, x, y + 1) ||
                 Ink(mask, x - 1, y - 1) || Ink(mask, x + 1, y + 1)) {
        p.SetIndex(dx + x, dy + y, rim);
      }
    }
}

// The same in RGB: a metal gradient from `top` to `bottom` colour, lit top edge, dark rim.
void PaintLettersRgb(Picture& p, const ArtImage& mask, int dx, int dy, Rgb top, Rgb bottom, Rgb rim, double glow) {
  int y0 = mask.Height(), y1 = 0;
  for (int y = 0; y < mask.Height(); y++)
    for (int x = 0; x < mask.Width(); x++)
      if (Ink(mask, x, y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
  for (int y = 0; y < mask.Height(); y++)
    for (int x = 0; x < mask.Width(); x++) {
      if (Ink(mask, x, y)) {
        const double t = y1 > y0 ? (double)(y - y0) / (y1 - y0) : 0;
        Rgb c = Mix(top, bottom, t);
        if (!Ink(mask, x, y - 1) || !Ink(mask, x, y - 2)) c = Mix(c, {255, 255, 255}, 0.55);
        if (!Ink(mask, x, y + 1)) c = Times(c, 0.6);
        p.Set(dx + x, dy + y, Mix(c, {255, 255, 255}, glow));
      } else if (Ink(mask, x - 1, y) || Ink(mask, x + 1, y) || Ink(mask, x, y - 1) || Ink(mask, x, y + 1)) {
        p.Set(dx + x, dy + y, rim);
      }
    }
}

// ---------------------------------------------------------------- scenes of the credit pictures

// A unit silhouette of a weapon class at `size` pixels, in a paint: codes 1 lit, 2 body, 3 shade,
// 4 outline. With `flip` it faces left.
void PaintUnit(Picture& p, int weaponClass, int variant, int size, int x0, int y0, Rgb paint, int flip) {
  ArtImage s = DrawUnitSilhouette(weaponClass, variant, size);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      const int code = s.Get(flip ? size - 1 - x : x, y);
      if (!code) continue;
      Rgb c = code == 1 ? Mix(paint, {255, 255, 240}, 0.35) : code == 2 ? paint : code == 3 ? Times(paint, 0.62) : Rgb{22, 22, 26};
      p.Set(x0 + x, y0 + y, c);
    }
}

struct Sky {
  Rgb top, horizon;
};

void PaintSky(Picture& p, int x0, int y0, int w, int h, Sky sky, double clouds, uint32_t seed) {
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      Rgb c = Mix(sky.top, sky.horizon, std::pow((double)y / std::max(1, h - 1), 1.4));
      const double n = Cloudy(x * 0.7, y * 2.2, 60, seed);
      if (clouds > 0 && n > 0.62 - clouds * 0.2) c = Mix(c, Mix(sky.horizon, {250, 250, 250}, 0.6), Clamp01((n - 0.6 + clouds * 0.2) * 4));
      p.Set(x0 + x, y0 + y, c);
    }
}

// Ground from `top` to the bottom of the panel: a textured colour, darker towards the viewer.
void PaintGround(Picture& p, int x0, int top, int w, int bottom, Rgb near, Rgb far, uint32_t seed) {
  for (int y = top; y < bottom; y++)
    for (int x = x0; x < x0 + w; x++) {
      const double t = (double)(y - top) / std::max(1, bottom - top);
      Rgb c = Mix(far, near, t);
      c = Times(c, 0.82 + 0.3 * Cloudy(x, y * 3.0, 24, seed));
      p.Set(x, y, c);
    }
}

// A ridge of hills on the horizon.
void PaintRidge(Picture& p, int x0, int w, int base, int height, Rgb colour, uint32_t seed) {
  for (int x = x0; x < x0 + w; x++) {
    const int top = base - (int)(height * (0.35 + 0.65 * Cloudy(x, 0, 90, seed)));
    for (int y = top; y < base; y++) p.Set(x, y, Mix(colour, Times(colour, 0.75), (double)(y - top) / std::max(1, base - top)));
  }
}

// Waves on water from `top` down.
void PaintSea(Picture& p, int x0, int top, int w, int bottom, Rgb deep, Rgb light, uint32_t seed) {
  for (int y = top; y < bottom; y++)
    for (int x = x0; x < x0 + w; x++) {
      const double t = (double)(y - top) / std::max(1, bottom - top);
      Rgb c = Mix(light, deep, std::sqrt(t));
      const double wave = std::sin(x * 0.09 + y * 0.7 + 6 * Cloudy(x, y * 4.0, 40, seed));
      if (wave > 0.86) c = Mix(c, {235, 245, 250}, 0.5);
      p.Set(x, y, c);
    }
}

// A soft sun disc.
void PaintSun(Picture& p, double cx, double cy, double r, Rgb colour) {
  for (int y = (int)(cy - 3 * r); y <= (int)(cy + 3 * r); y++)
    for (int x = (int)(cx - 3 * r); x <= (int)(cx + 3 * r); x++) {
      const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d < r) p.Set(x, y, Mix(colour, {255, 255, 235}, 0.5));
      else p.Blend(x, y, colour, 0.6 * (1 - (d - r) / (2 * r)));
    }
}

// The frame of a panel in the accent entries: an outer dark rim (13), a lit line (11) and a
// thin shade (14) inside; the panel's own picture lies within.
void PaintPanelFrame(Picture& p, int x, int y, int w, int h) {
  for (int k = 0; k < 5; k++) {
    const int index = k == 0 ? 1 : k < 3 ? kAccent + 2 : k == 3 ? kAccent : kAccent + 3;
    for (int i = x + k; i < x + w - k; i++) {
      p.SetIndex(i, y + k, index);
      p.SetIndex(i, y + h - 1 - k, index);
    }
    for (int j = y + k; j < y + h - k; j++) {
      p.SetIndex(x + k, j, index);
      p.SetIndex(x + w - 1 - k, j, index);
    }
  }
}

enum Scene {
  kTanksAtDawn, kFightersAboveClouds, kGunsInMountains, kWarships, kHelicoptersOverForest, kScoutsAtDusk,
  kAntiAirAtNight, kTransportPlanes, kSupplyColumn, kFightersAtSunset, kCarrierAtSunset
};

// The scene inside the rectangle (x, y, w, h).
void PaintCreditScene(Picture& p, int k, int x, int y, int w, int h) {
  const uint32_t seed = 1000u + (uint32_t)k * 77u;
  const int horizon = y + h * 11 / 20;
  switch (k) {
    case kTanksAtDawn:
      PaintSky(p, x, y, w, horizon - y, {{70, 90, 150}, {250, 180, 110}}, 0.3, seed);
      PaintSun(p, x + w * 0.72, horizon - 10, 16, {255, 200, 110});
      PaintRidge(p, x, w, horizon, 26, {70, 80, 90}, seed + 1);
      PaintGround(p, x, horizon, w, y + h, {70, 90, 40}, {130, 130, 80}, seed + 2);
      for (int i = 0; i < 4; i++) PaintUnit(p, 6, i, 112 - 16 * i, x + 40 + i * 130, horizon + 2 - (44 - 8 * i), {96, 104, 64}, 0);
      break;
    case kFightersAboveClouds:
      PaintSky(p, x, y, w, h, {{30, 70, 160}, {150, 190, 235}}, 0.0, seed);
      for (int yy = y + h * 2 / 3; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) p.Set(xx, yy, Mix({200, 215, 235}, {250, 250, 252}, Cloudy(xx * 0.8, yy * 2.5, 50, seed + 3)));
      for (int i = 0; i < 4; i++) PaintUnit(p, 0, i, 96, x + 30 + i * 120, y + 8 + (i % 2) * 36, {150, 156, 170}, 0);
      break;
    case kGunsInMountains:
      PaintSky(p, x, y, w, horizon - y, {{90, 130, 190}, {210, 225, 240}}, 0.4, seed);
      for (int xx = x; xx < x + w; xx++) {
        const double peak = std::fabs(std::sin((xx - x) * 0.021 + 0.6)) * 0.6 + 0.4 * Cloudy(xx, 0, 40, seed);
        const int top = horizon - (int)(peak * h * 0.38);
        for (int yy = top; yy < horizon; yy++)
          p.Set(xx, yy, yy - top < 10 ? Rgb{236, 240, 246} : Mix({120, 110, 100}, {80, 80, 84}, (double)(yy - top) / (horizon - top)));
      }
      PaintGround(p, x, horizon, w, y + h, {90, 84, 60}, {150, 140, 110}, seed + 2);
      PaintUnit(p, 9, 0, 128, x + w / 2 - 110, horizon + 8, {110, 112, 80}, 1);
      PaintUnit(p, 10, 1, 96, x + w / 2 - 10, horizon + 60, {104, 108, 76}, 1);
      break;
    case kWarships:
      PaintSky(p, x, y, w, horizon - y, {{60, 100, 170}, {200, 215, 230}}, 0.5, seed);
      PaintSea(p, x, horizon, w, y + h, {20, 50, 100}, {90, 140, 180}, seed + 4);
      PaintUnit(p, 15, 0, 150, x, horizon - 86, {130, 136, 146}, 0);
      PaintUnit(p, 15, 1, 100, x + 150, horizon - 56, {124, 130, 140}, 0);
      PaintUnit(p, 13, 0, 120, x + w - 124, horizon - 68, {120, 126, 136}, 0);
      break;
    case kHelicoptersOverForest:
      PaintSky(p, x, y, w, horizon - y, {{80, 120, 180}, {220, 220, 200}}, 0.45, seed);
      for (int yy = horizon - 30; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) {
          const int canopy = horizon - 30 + (int)(24 * Cloudy(xx, 0, 30, seed + 6));
          if (yy >= canopy) p.Set(xx, yy, Mix({20, 60, 26}, {80, 140, 60}, Cloudy(xx, yy * 1.6, 18, seed + 5)));
        }
      for (int i = 0; i < 3; i++) PaintUnit(p, 4, i, 128 - 20 * i, x + 40 + i * 170, y + 20 + i * 30, {80, 92, 70}, 0);
      break;
    case kScoutsAtDusk:
      PaintSky(p, x, y, w, horizon - y, {{60, 40, 90}, {240, 140, 90}}, 0.3, seed);
      PaintRidge(p, x, w, horizon, 40, {60, 50, 70}, seed + 1);
      PaintGround(p, x, horizon, w, y + h, {50, 50, 36}, {110, 90, 70}, seed + 2);
      PaintUnit(p, 8, 0, 128, x + w / 2 - 64, horizon - 60, {90, 92, 70}, 0);
      for (int i = 0; i < 3; i++) PaintUnit(p, 18, i, 96, x + 10 + i * 70, y + h - 100, {70, 76, 56}, 0);
      break;
    case kAntiAirAtNight:
      PaintSky(p, x, y, w, horizon - y, {{6, 8, 24}, {30, 40, 70}}, 0.0, seed);
      for (int beam = 0; beam < 2; beam++)
        for (int yy = y; yy < horizon; yy++) {
          const double centre = x + w * (0.3 + 0.4 * beam) + (horizon - yy) * (beam ? 0.35 : -0.3);
          for (int xx = x; xx < x + w; xx++) {
            const double d = std::fabs(xx - centre) / (4 + (horizon - yy) * 0.08);
            if (d < 1) p.Blend(xx, yy, {220, 230, 200}, 0.5 * (1 - d));
          }
        }
      PaintGround(p, x, horizon, w, y + h, {20, 24, 20}, {44, 48, 40}, seed + 2);
      PaintUnit(p, 10, 0, 112, x + w / 2 - 56, horizon - 40, {60, 66, 52}, 0);
      break;
    case kTransportPlanes:
      PaintSky(p, x, y, w, h, {{70, 120, 200}, {200, 220, 240}}, 0.5, seed);
      for (int i = 0; i < 3; i++) PaintUnit(p, 3, i, 112, x + 40 + i * 190, y + 10 + (i % 2) * 24, {170, 170, 176}, 0);
      break;
    case kSupplyColumn:
      PaintSky(p, x, y, w, horizon - y, {{100, 150, 210}, {240, 230, 200}}, 0.15, seed);
      PaintGround(p, x, horizon, w, y + h, {200, 160, 100}, {236, 210, 160}, seed + 2);
      for (int xx = x; xx < x + w; xx++)
        for (int yy = horizon + h / 5; yy < horizon + h / 5 + 8; yy++) p.Set(xx, yy, {120, 110, 96});
      for (int i = 0; i < 5; i++) PaintUnit(p, 11, i, 80, x + 10 + i * 118, horizon + h / 5 - 58, {150, 130, 90}, 0);
      break;
    case kFightersAtSunset:
      PaintSky(p, x, y, w, h, {{40, 30, 80}, {250, 150, 70}}, 0.35, seed);
      PaintSun(p, x + w * 0.75, y + h - 20, 18, {255, 170, 80});
      for (int i = 0; i < 3; i++) PaintUnit(p, 0, i + 1, 88, x + 60 + i * 150, y + 20 + (i % 2) * 40, {60, 56, 70}, 1);
      break;
    default:
      PaintSky(p, x, y, w, horizon - y, {{40, 30, 80}, {250, 150, 70}}, 0.35, seed);
      PaintSun(p, x + w * 0.3, horizon - 14, 20, {255, 170, 80});
      PaintSea(p, x, horizon, w, y + h, {30, 24, 60}, {180, 110, 80}, seed + 4);
      PaintUnit(p, 13, 1, 192, x + w - 230, horizon - 112, {70, 64, 80}, 1);
      PaintUnit(p, 15, 2, 112, x + 80, horizon - 64, {66, 60, 76}, 1);
      break;
  }
}

struct Panel {
  int x, y, w, h;
  Scene scene;
};

// The panels of credit picture k (0-7), clear of the credit texts.
std::vector<Panel> CreditPanels(int k) {
  switch (k) {
    case 0: return {{40, 20, 560, 212, kTanksAtDawn}};
    case 1: return {{40, 300, 560, 160, kFightersAboveClouds}};
    case 2: return {{370, 40, 240, 400, kGunsInMountains}};
    case 3: return {{30, 40, 400, 240, kWarships}};
    case 4: return {{60, 24, 520, 300, kHelicoptersOverForest}};
    case 5: return {{20, 60, 236, 380, kScoutsAtDusk}, {472, 60, 148, 380, kAntiAirAtNight}};
    case 6: return {{20, 16, 600, 150, kTransportPlanes}, {20, 350, 600, 114, kSupplyColumn}};
    default: return {{20, 16, 600, 186, kFightersAtSunset}, {20, 330, 600, 134, kCarrierAtSunset}};
  }
}

// ---------------------------------------------------------------- the opening's pictures

// The night sky behind the title: a gradient, stars, the curve of the world lit at its rim and
// a hex grid in the accent shade over it.
Picture PaintLogoBackground() {
  Picture p(kScreenW, kScreenH);
  const double cx = 320, cy = 1180, radius = 900;
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++) {
      Rgb c = Mix({6, 10, 30}, {24, 40, 90}, (double)y / kScreenH);
      if (Hash01(x, y, 7) > 0.9975) c = Mix(c, {230, 235, 255}, 0.5 + Hash01(y, x, 8) * 0.5);
      const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d < radius) c = Mix({20, 50, 90}, {10, 24, 50}, Clamp01((radius - d) / 200)) ;
      if (std::fabs(d - radius) < 6) c = Mix(c, {140, 200, 250}, 1 - std::fabs(d - radius) / 6);
      p.Set(x, y, c);
    }
  // Hex grid on the world's face.
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++) {
      const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      if (d >= radius - 8) continue;
      if (OnHexEdge(x, y, 16)) p.SetIndex(x, y, kAccent + 3);
    }
  ArtImage maker(kScreenW, 40, 0);
  const std::string name = "BRACKWELL";
  const double width = StrokeTextWidth(name, 3, 3);
  StrokeText(maker, (kScreenW - width) / 2, 8, name, 3, 3);
  PaintLettersRgb(p, maker, 0, 432, {170, 180, 200}, {110, 120, 140}, {10, 14, 30}, 0);
  return p;
}

// The title across the middle (rows 136 to 343 of the screen): "ORVANTA" in the accent
// entries, with a line of smaller letters under it. Returns the two halves (104 rows each).
void PaintTitleHalves(ArtImage* top, ArtImage* bottom, OpeningPalette& palette) {
  Picture p(kScreenW, 208, {255, 255, 255});
  for (int& i : p.index) i = kOverlayKey;
  ArtImage mask(kScreenW, 208, 0);
  const std::string title = "ORVANTA";
  const double unit = 13, thick = 17;
  const double width = StrokeTextWidth(title, unit, thick, 1.4);
  StrokeText(mask, (kScreenW - width) / 2, 34, title, unit, thick, 1.4);
  PaintLettersByIndex(p, mask, 0, 0, kAccent + 1, kAccent, kAccent + 2, 1, 3);
  // A bar under the title, and the subtitle.
  for (int y = 150; y < 156; y++)
    for (int x = 80; x < 560; x++) p.SetIndex(x, y, y < 152 ? kAccent + 1 : kAccent + 3);
  ArtImage sub(kScreenW, 30, 0);
  const std::string line = "MODERN WARFARE SIMULATION";
  const double subWidth = StrokeTextWidth(line, 3.2, 3, 1.4);
  StrokeText(sub, (kScreenW - subWidth) / 2, 4, line, 3.2, 3, 1.4);
  PaintLettersByIndex(p, sub, 0, 166, 254, 251, 253, 1, 1);
  ArtImage all = p.ToIndices(palette);
  *top = ArtImage(kScreenW, 104, kOverlayKey);
  *bottom = ArtImage(kScreenW, 104, kOverlayKey);
  top->Blit(all, 0, 0, kScreenW, 104, 0, 0, 0);
  bottom->Blit(all, 0, 104, kScreenW, 104, 0, 0, 0);
}

// The base picture of the staff roll: a dark map table with a hex grid and coastlines, framed
// in the accent entries, so that the white credit texts read on it.
Picture PaintStaffBase() {
  Picture p(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++) {
      const double land = Cloudy(x, y, 140, 31);
      Rgb c = land > 0.55 ? Mix({20, 34, 22}, {40, 60, 38}, (land - 0.55) * 3) : Mix({6, 10, 28}, {14, 24, 50}, land);
      if (std::fabs(land - 0.55) < 0.006) c = {60, 90, 110};
      const double dx = x - 320, dy = y - 240;
      c = Times(c, 1.15 - 0.5 * std::sqrt(dx * dx + dy * dy) / 400);
      p.Set(x, y, c);
    }
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++) {
      if (OnHexEdge(x, y, 20)) p.Blend(x, y, {70, 90, 120}, 0.45);
    }
  for (int k = 0; k < 3; k++)
    for (int x = 6 + k; x < kScreenW - 6 - k; x++) {
      p.SetIndex(x, 6 + k, k == 1 ? kAccent : kAccent + 2);
      p.SetIndex(x, kScreenH - 7 - k, k == 1 ? kAccent : kAccent + 2);
    }
  for (int k = 0; k < 3; k++)
    for (int y = 6 + k; y < kScreenH - 6 - k; y++) {
      p.SetIndex(6 + k, y, k == 1 ? kAccent : kAccent + 2);
      p.SetIndex(kScreenW - 7 - k, y, k == 1 ? kAccent : kAccent + 2);
    }
  // Corner marks in the highlight colour.
  const int corners[4][2] = {{14, 14}, {kScreenW - 30, 14}, {14, kScreenH - 30}, {kScreenW - 30, kScreenH - 30}};
  for (const auto& c : corners)
    for (int i = 0; i < 16; i++) {
      p.SetIndex(c[0] + i, c[1] + 7, kAccent + 1);
      p.SetIndex(c[0] + 7, c[1] + i, kAccent + 1);
    }
  return p;
}

// Credit picture k: its panels with their scenes and frames; elsewhere the key 255.
ArtImage PaintCreditPicture(int k, OpeningPalette& palette) {
  Picture p(kScreenW, kScreenH, {255, 255, 255});
  for (int& i : p.index) i = kOverlayKey;
  for (const Panel& panel : CreditPanels(k)) {
    p.Clip(panel.x + 5, panel.y + 5, panel.w - 10, panel.h - 10);
    PaintCreditScene(p, panel.scene, panel.x + 5, panel.y + 5, panel.w - 10, panel.h - 10);
    p.Unclip();
    PaintPanelFrame(p, panel.x, panel.y, panel.w, panel.h);
  }
  // Only the panels are painted: what lies outside keeps the key's index.
  return p.ToIndices(palette);
}

// The palette picture: one row of the 256 entries, 16 pixels each, 16 rows high.
ArtImage PaintPaletteSwatch() {
  ArtImage img(256, 16, 0);
  for (int i = 0; i < 256; i++) img.FillRect(i, 0, 1, 16, (uint8_t)i);
  return img;
}

// ---------------------------------------------------------------- the movies

// The maker's logo, frame f of `count`: a streak of light crosses the dark, the emblem (a
// diamond with two chevrons) grows out of it, the name follows letter by letter, a glint runs
// over both and the picture holds.
ArtImage PaintMakerLogoFrame(int f, int count, OpeningPalette& palette) {
  Picture p(kMovieW, kMovieH);
  const double t = (double)f / (count - 1);
  for (int y = 0; y < kMovieH; y++)
    for (int x = 0; x < kMovieW; x++) p.Set(x, y, Mix({4, 6, 16}, {16, 24, 50}, (double)y / kMovieH));
  // The streak.
  const double streak = -60 + t * 3.2 * 400;
  for (int y = 88; y < 92; y++)
    for (int x = 0; x < kMovieW; x++) {
      const double d = std::fabs(x - streak);
      if (d < 140) p.Blend(x, y, {200, 220, 255}, (1 - d / 140) * (y == 89 || y == 90 ? 1.0 : 0.5));
    }
  // The emblem.
  const double grow = Clamp01((t - 0.15) / 0.3);
  if (grow > 0) {
    const double cx = 160, cy = 92, r = 44 * grow;
    ArtImage diamond(kMovieW, kMovieH, 0);
    diamond.FillPolygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, 1);
    ArtImage inner(kMovieW, kMovieH, 0);
    const double s = r * 0.55;
    inner.FillPolygon({{cx - s, cy - s * 0.2}, {cx, cy - s * 0.9}, {cx + s, cy - s * 0.2}, {cx + s, cy + s * 0.25}, {cx, cy - s * 0.45}, {cx - s, cy + s * 0.25}}, 1);
    inner.FillPolygon({{cx - s, cy + s * 0.45}, {cx, cy - s * 0.25}, {cx + s, cy + s * 0.45}, {cx + s, cy + s * 0.9}, {cx, cy + s * 0.2}, {cx - s, cy + s * 0.9}}, 1);
    for (int y = 0; y < kMovieH; y++)
      for (int x = 0; x < kMovieW; x++) {
        if (!diamond.Get(x, y)) continue;
        Rgb c = Mix({40, 90, 170}, {12, 30, 80}, Clamp01((y - (cy - r)) / (2 * r + 1)));
        if (inner.Get(x, y)) c = Mix({250, 220, 150}, {200, 140, 40}, Clamp01((y - (cy - r)) / (2 * r + 1)));
        if (!diamond.Get(x, y - 1) || !diamond.Get(x - 1, y)) c = {200, 220, 250};
        p.Set(x, y, Mix({4, 6, 16}, c, Clamp01(grow * 1.4)));
      }
  }
  // The name, letter by letter.
  const std::string name = "BRACKWELL";
  const double unit = 4.5, thick = 5;
  const double width = StrokeTextWidth(name, unit, thick);
  const int shown = (int)std::floor(Clamp01((t - 0.4) / 0.3) * name.size() + 0.001);
  if (shown > 0) {
    ArtImage mask(kMovieW, 60, 0);
    StrokeText(mask, (kMovieW - width) / 2, 10, name.substr(0, (size_t)shown), unit, thick);
    PaintLettersRgb(p, mask, 0, 146, {236, 238, 246}, {150, 160, 184}, {2, 4, 12}, 0);
  }
  // The glint over emblem and name.
  const double glint = (t - 0.72) / 0.22;
  if (glint > 0 && glint < 1) {
    const double gx = -40 + glint * 400;
    for (int y = 40; y < 200; y++)
      for (int x = 0; x < kMovieW; x++) {
        const double d = std::fabs(x + (y - 120) * 0.5 - gx);
        const Rgb c = p.At(x, y);
        if (d < 14 && c.r + c.g + c.b > 150) p.Blend(x, y, {255, 255, 255}, 0.6 * (1 - d / 14));
      }
  }
  return p.ToIndices(palette, 20);
}

// Event movie 21: a tank column crosses a plain under the title, which rises into place.
ArtImage PaintEventFrame(int f, int count, OpeningPalette& palette) {
  Picture p(kMovieW, kMovieH);
  const double t = (double)f / (count - 1);
  const int horizon = 140;
  PaintSky(p, 0, 0, kMovieW, horizon, {{50, 80, 150}, {230, 190, 140}}, 0.35, 5);
  PaintRidge(p, 0, kMovieW, horizon, 18, {80, 86, 96}, 6);
  PaintGround(p, 0, horizon, kMovieW, kMovieH, {70, 86, 40}, {128, 128, 84}, 7);
  for (int i = 0; i < 3; i++) {
    const int x = (int)(-120 + t * 420) - i * 110;
    PaintUnit(p, 6, i, 80, x, horizon + 36 - i * 4, {96, 104, 64}, 0);
    for (int d = 0; d < 30; d++) p.Blend(x - d, horizon + 70 - i * 4 - (d % 7), {190, 170, 130}, 0.5 * (1 - d / 30.0));
  }
  ArtImage mask(kMovieW, 60, 0);
  const std::string title = "ORVANTA";
  const double width = StrokeTextWidth(title, 6, 8, 1.4);
  StrokeText(mask, (kMovieW - width) / 2, 6, title, 6, 8, 1.4);
  const int y = (int)(12 + 40 * (1 - Clamp01(t * 2)));
  PaintLettersRgb(p, mask, 0, y, {255, 240, 150}, {200, 120, 20}, {30, 20, 10}, 0);
  return p.ToIndices(palette, 20);
}

std::vector<ArtImage> MakeFrames(int count, ArtImage (*paint)(int, int, OpeningPalette&), OpeningPalette& palette) {
  std::vector<ArtImage> frames;
  for (int f = 0; f < count; f++) frames.push_back(paint(f, count, palette));
  return frames;
}

// ---------------------------------------------------------------- registration

// Registers an 8-bit picture with the opening palette as its colour table.
void AddOpeningBitmap(ArtContext& art, const std::string& file, const ArtImage& image, const DibColor* table, int key,
                      const std::string& what) {
  DibColor colours[256];
  for (int i = 0; i < 256; i++) colours[i] = table[i];
  art.AddResourceFile(file, kArtBitmap, kArtProgramFolder, "", image.Width(), image.Height(), BuildArtBmp8(image, colours), what);
  art.files.back().bits = 8;
  art.files.back().key = key;
}

// ---------------------------------------------------------------- classup.bmp

// The class-up picture in the game palette, 240 x 120: a gold-edged plate with the rank
// insignia (chevrons and a star), the word 階級 and "CLASS UP".
ArtImage PaintClassUpPicture(const ArtContext& art) {
  const ArtPalette& pal = art.palette;
  ArtImage img(240, 120, pal("panel"));
  DrawBevel(art, img, 0, 0, 240, 120, 0);
  img.FillRect(6, 6, 228, 108, pal("blue.3"));
  img.FrameRect(6, 6, 228, 108, pal("rank.fill"));
  img.FrameRect(8, 8, 224, 104, pal("yellow.3"));
  // Three chevrons and a star.
  for (int i = 0; i < 3; i++) {
    const double y = 66 + i * 12;
    img.FillPolygon({{20, y}, {44, y - 12}, {68, y}, {68, y + 7}, {44, y - 5}, {20, y + 7}}, pal("rank.fill"));
    img.Line(20, (int)y, 44, (int)y - 12, pal("yellow.1"));
    img.Line(44, (int)y - 12, 68, (int)y, pal("yellow.1"));
  }
  std::vector<ArtPoint> star;
  for (int i = 0; i < 10; i++) {
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 7 : 17;
    star.push_back({44 + r * std::cos(a), 36 + r * std::sin(a)});
  }
  img.FillPolygon(star, pal("rank.fill"));
  img.Outline(pal("outline"));
  // The words.
  art.font.Draw(img, 150, 20, art.Label("classup.rank"), pal("sys.white"));
  ArtImage mask(240, 120, 0);
  StrokeText(mask, 86, 44, "CLASS", 4, 4, 1.4);
  StrokeText(mask, 110, 80, "UP", 4, 4, 1.4);
  for (int y = 0; y < 120; y++)
    for (int x = 0; x < 240; x++)
      if (mask.Get(x, y)) img.Set(x, y, !mask.Get(x, y - 1) ? pal("yellow.1") : pal("rank.fill"));
  return img;
}

}  // namespace

void PaintPresentationPictures(ArtContext& art) {
  OpeningPalette palette;
  const DibColor* table = palette.Table();
  AddOpeningBitmap(art, "oz2open/openpal.bmp", PaintPaletteSwatch(), table, -1, "opening palette (its colour table)");
  AddOpeningBitmap(art, "oz2open/logo_00.bmp", PaintLogoBackground().ToIndices(palette), table, 0,
                   "opening: the night sky behind the title");
  ArtImage top, bottom;
  PaintTitleHalves(&top, &bottom, palette);
  AddOpeningBitmap(art, "oz2open/logo_01.bmp", top, table, kOverlayKey, "opening: the title's upper half");
  AddOpeningBitmap(art, "oz2open/logo_02.bmp", bottom, table, kOverlayKey, "opening: the title's lower half");
  AddOpeningBitmap(art, "oz2open/00.bmp", PaintStaffBase().ToIndices(palette), table, 0, "opening: the staff roll's base picture");
  for (int k = 0; k < 8; k++) {
    char name[32];
    snprintf(name, sizeof name, "oz2open/%02d.bmp", k + 1);
    AddOpeningBitmap(art, name, PaintCreditPicture(k, palette), table, kOverlayKey,
                     "opening: credit picture " + std::to_string(k));
  }
  std::vector<ArtImage> logo = MakeFrames(60, PaintMakerLogoFrame, palette);
  art.AddResourceFile("oz2open/bwlogo.avi", kArtMovie, kArtProgramFolder, "", kMovieW, kMovieH,
                      BuildArtAvi8(logo, table, kMovieRate), "opening: the maker's logo movie (uncompressed AVI)");
  std::vector<ArtImage> event = MakeFrames(36, PaintEventFrame, palette);
  art.AddResourceFile("rmove21.avi", kArtMovie, kArtProgramFolder, "", kMovieW, kMovieH,
                      BuildArtAvi8(event, table, kMovieRate), "event movie 21 (uncompressed AVI)");
  art.AddBitmap("bmp/classup.bmp", kArtProgramFolder, "", PaintClassUpPicture(art), -1, "class-up notice picture");
}
