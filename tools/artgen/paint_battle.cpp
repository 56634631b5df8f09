// paint_battle.cpp -- the battle animation's and the results' pictures: the 48 battle
// backgrounds "realbg\back%02d%1d%s.bmp" (320 x 176), the figures of the 255 weapons
// "real\real%03df.bmp" (seen from the front) and "real\real%03dr.bmp" (from behind), the frame
// pictures 145 and 146 (520 x 376), the explosion strips 8803 and 8804, the loss mark 142, and
// the results' summary table "jinei.bmp" and closing picture "end_01.bmp".
//
// Design notes:
//  1. Backgrounds are small landscapes: a sky, a horizon with what stands on it (hills, peaks,
//     a skyline, hangars, cranes), and a ground with the terrain's texture; variant 1 adds the
//     road (or, for a naval base, the quay). Letter "b" is the attacker's view, "f" the
//     defender's: another horizon and the decorations mirrored. Smooth colours are ordered
//     dithers over the game palette, whose nearest entries are cached.
//  2. A weapon's figure is its class's silhouette (the unit sprites' shapes) drawn at battle
//     size and recoloured in its maker's paint; the front view faces left and is lit, the rear
//     view faces right in the shade. Black (index 0) is transparent.
//  3. Noise is a hash of the pixel and a seed, so every picture is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "dialogs/battle_animation.h"
#include "tools/artgen/art_kit.h"

namespace {

const double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- colours and noise

// Nearest palette entries of colours quantised to 5 bits a channel: of the whole palette, or of
// a chosen set of entries (skies and water dither between blues and whites only, so no stray
// hue appears at a cloud's edge).
class ColourCache {
 public:
  explicit ColourCache(const ArtPalette& palette, std::vector<uint8_t> only = {})
      : palette_(palette), only_(std::move(only)), cache_(32768, -1) {}
  uint8_t Get(double r, double g, double b) {
    int ri = Clamp5(r), gi = Clamp5(g), bi = Clamp5(b);
    int key = ri << 10 | gi << 5 | bi;
    if (cache_[key] < 0) cache_[key] = Find(ri * 8 + 4, gi * 8 + 4, bi * 8 + 4);
    return (uint8_t)cache_[key];
  }
  // An ordered dither: the colour moved by the 4 x 4 Bayer threshold of the pixel.
  uint8_t Dither(double r, double g, double b, int x, int y, double amount = 14) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double d = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * amount;
    return Get(r + d, g + d, b + d);
  }

 private:
  static int Clamp5(double v) { return std::max(0, std::min(31, (int)(v / 8))); }
  int Find(int r, int g, int b) const {
    if (only_.empty()) return palette_.Nearest(r, g, b);
    int best = only_[0];
    long bestDistance = -1;
    for (uint8_t i : only_) {
      const DibColor& c = palette_.Table()[i];
      long dr = c.red - r, dg = c.green - g, db = c.blue - b, distance = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      if (bestDistance < 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
  }
  const ArtPalette& palette_;
  std::vector<uint8_t> only_;
  std::vector<int> cache_;
};

// The entries of the skies and the water.
std::vector<uint8_t> SkyEntries(const ArtPalette& p) {
  std::vector<uint8_t> out;
  for (const char* name : {"sys.skyblue", "sea.wave", "sea.1", "sea.2", "sea.3", "shallow.1", "shallow.2", "shallow.3",
                           "water.foam", "splash.1", "sys.white", "mount.snow", "mount.snowshade", "ui.box", "blue.1",
                           "blue.2", "blue.3", "blue.a1", "ui.select", "sys.navy"})
    if (p.Has(name)) out.push_back(p(name));
  return out;
}

struct Rgb {
  double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double Random01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) & 0xFFFFFF) / 16777216.0; }

// Smooth value noise in [0, 1] of period `scale` pixels.
double ValueNoise(double x, double y, double scale, uint32_t seed) {
  double fx = x / scale, fy = y / scale;
  int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
  double tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Random01(ix, iy, seed), b = Random01(ix + 1, iy, seed);
  double c = Random01(ix, iy + 1, seed), d = Random01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
double Fbm(double x, double y, double scale, uint32_t seed) {
  return 0.55 * ValueNoise(x, y, scale, seed) + 0.3 * ValueNoise(x, y, scale / 2, seed + 1) +
         0.15 * ValueNoise(x, y, scale / 4, seed + 2);
}

// ---------------------------------------------------------------- backgrounds

enum { kBackW = 320, kBackH = 176 };

struct BackScene {
  int number, variant, rear;
  uint32_t seed;
  int horizon;
  int Mirror(int x) const { return rear ? x : kBackW - 1 - x; }
};

// A picture being painted: colours, and which pixels are sky or water (dithered over the sky
// entries only).
struct Canvas {
  std::vector<Rgb> colour = std::vector<Rgb>((size_t)kBackW * kBackH);
  std::vector<uint8_t> blue = std::vector<uint8_t>((size_t)kBackW * kBackH);
  void Set(int x, int y, Rgb c, int isBlue) {
    if (x < 0 || y < 0 || x >= kBackW || y >= kBackH) return;
    colour[(size_t)y * kBackW + x] = c;
    blue[(size_t)y * kBackW + x] = (uint8_t)isBlue;
  }
};

Rgb SkyColour(const BackScene& s, int x, int y, int top, int bottom) {
  double t = bottom > top ? std::min(1.0, std::max(0.0, (double)(y - top) / (bottom - top))) : 1.0;
  Rgb sky = Mix({58, 104, 186}, {170, 204, 238}, t * t);
  double cloud = Fbm(x * 0.6, y * 1.8, 48, s.seed + 11);
  if (cloud > 0.58) sky = Mix(sky, {246, 248, 252}, std::min(1.0, (cloud - 0.58) * 4.5));
  return sky;
}

Rgb WaterColour(const BackScene& s, int x, int y, double depth) {
  Rgb c = Mix({24, 62, 124}, {62, 116, 184}, depth * 0.6 + 0.4 * Fbm(x * 0.25, y * 3, 18, s.seed + 7));
  if (Fbm(x * 0.2, y * 4, 12, s.seed + 8) > 0.66) c = Mix(c, {210, 236, 250}, 0.6);
  return c;
}

// The ground's own colour at a pixel; `blue` tells water.
Rgb GroundColour(const BackScene& s, int x, int y, int* blue) {
  const double n = Fbm(x, y * 2.5, 22, s.seed + 3), depth = (double)(y - s.horizon) / (kBackH - s.horizon);
  const int mx = s.Mirror(x);
  Rgb c;
  *blue = 0;
  switch (s.number) {
    case 1: {  // desert: dunes
      double dune = std::sin(x * 0.045 + y * 0.16 + n * 4);
      c = Mix({214, 186, 120}, {246, 230, 176}, 0.5 + 0.4 * dune);
      break;
    }
    case 2:  // wasteland: bare earth and stones
      c = Mix({132, 110, 76}, {196, 174, 132}, n);
      if (Random01(x / 3, y / 2, s.seed + 5) > 0.93) c = {98, 86, 66};
      break;
    case 3:  // forest floor
      c = Mix({34, 84, 34}, {88, 150, 64}, n);
      break;
    case 4:  // mountain: rock and scree with boulders
      c = Mix({100, 88, 78}, {172, 160, 142}, Fbm(x, y * 1.5, 14, s.seed + 4));
      if (Random01(x / 4, y / 3, s.seed + 6) > 0.95) c = {68, 60, 54};
      break;
    case 16: {  // hills: rolling slopes, lit on the side that faces the light
      double slope = std::sin(y * 0.11 + 2.5 * std::sin(mx * 0.018 + s.seed));
      c = Mix({116, 114, 62}, {186, 180, 108}, 0.5 + 0.35 * slope + 0.3 * (n - 0.5));
      break;
    }
    case 6:  // shallows: the beach
      c = Mix({200, 172, 108}, {246, 230, 176}, n);
      break;
    case 7:  // sea
    case 12:
      c = WaterColour(s, x, y, depth);
      *blue = 1;
      break;
    case 8:  // capital and city: paving
    case 9:
      c = Mix({150, 146, 136}, {196, 192, 182}, n);
      if ((y - s.horizon) % 14 == 0 || (x + (y - s.horizon) / 2) % 32 == 0) c = Scale(c, 0.85);
      break;
    case 11:  // army base: packed earth
      c = Mix({140, 120, 84}, {186, 164, 120}, n);
      break;
    case 15:  // air base: tarmac
      c = Mix({92, 92, 96}, {128, 128, 132}, n);
      break;
    default:  // plain, river
      c = Mix({76, 136, 48}, {164, 212, 104}, n);
      break;
  }
  // Haze towards the horizon.
  return Mix(c, {186, 212, 238}, 0.35 * std::pow(1 - depth, 3));
}

// The road of variant 1: a band from the bottom towards a point on the horizon.
int OnRoad(const BackScene& s, int x, int y, int* centreLine) {
  if (y < s.horizon) return 0;
  const double v = s.Mirror(150), depth = y - s.horizon;
  const double centre = v + (s.rear ? 1 : -1) * depth * 0.55, half = 3 + depth * 0.42;
  *centreLine = std::fabs(x - centre) < 0.6 + depth * 0.02 && ((int)(depth * 0.35) % 4 < 2);
  return std::fabs(x - centre) < half;
}

// The height of the mountain range over the horizon at column mx.
double PeakHeight(const BackScene& s, int mx) {
  double peak = 0;
  for (int k = 0; k < 5; k++) {
    double cx = 20 + k * 72 + 24 * Random01(k, 0, s.seed), height = 20 + 18 * Random01(k, 1, s.seed);
    peak = std::max(peak, height - std::fabs(mx - cx) * (0.55 + 0.2 * Random01(k, 2, s.seed)));
  }
  return peak + 2 * (ValueNoise(mx, 0, 3, s.seed + 9) - 0.5);
}

// What stands on the horizon: 0 none, else the colour through `out`.
int HorizonFeature(const BackScene& s, int x, int y, Rgb* out) {
  const int mx = s.Mirror(x), h = s.horizon;
  switch (s.number) {
    case 4: {  // peaks, snow on their tops, lit from the left
      double peak = PeakHeight(s, mx), top = h - peak;
      if (peak <= 0 || y < top || y >= h) return 0;
      double lit = PeakHeight(s, mx - 1) < PeakHeight(s, mx + 1) ? 1.0 : 0.7;
      double snowLine = top + peak * (0.3 + 0.1 * ValueNoise(mx, 0, 6, s.seed + 10));
      *out = y < snowLine ? Scale(Rgb{246, 248, 252}, 0.85 + 0.15 * lit) : Scale(Rgb{142, 128, 112}, 0.75 + 0.3 * lit);
      return 1;
    }
    case 3: {  // a tree line
      double top = h - 8 - 6 * Fbm(mx, 0, 9, s.seed + 21);
      if (y >= top && y < h + 3) {
        *out = Mix(Rgb{22, 56, 26}, Rgb{56, 118, 50}, Fbm(mx, y, 4, s.seed + 22));
        return 1;
      }
      return 0;
    }
    case 8:
    case 9: {  // a skyline: towers for the capital, houses for a city
      int block = mx / (s.number == 8 ? 18 : 14);
      double height = s.number == 8 ? 12 + 34 * Random01(block, 3, s.seed) : 6 + 10 * Random01(block, 3, s.seed);
      if (s.number == 8 && mx > 140 && mx < 190)
        height = std::max(height, 30.0 + 14 * std::sqrt(std::max(0.0, 1 - std::pow((mx - 165) / 25.0, 2))));
      if (y >= h - height && y < h) {
        int window = ((mx % 6) < 3) && ((y % 6) < 3) && Random01(mx / 6, y / 6, s.seed + 4) > 0.4;
        Rgb wall = s.number == 8 ? Rgb{176, 172, 160} : Rgb{226, 222, 210};
        if (s.number == 9 && y < h - height + 4) wall = {184, 84, 58};  // roofs
        *out = window ? Rgb{64, 86, 124} : Scale(wall, 0.8 + 0.2 * Random01(block, 5, s.seed));
        return 1;
      }
      return 0;
    }
    case 11: {  // hangars and the fence
      int k = mx / 64, local = mx % 64;
      double arch = local > 8 && local < 56 ? 16 * std::sqrt(std::max(0.0, 1 - std::pow((local - 32) / 24.0, 2))) : 0;
      if (k % 2 == 0 && y >= h - arch && y < h) {
        *out = Mix(Rgb{104, 108, 84}, Rgb{148, 150, 120}, (double)local / 64);
        return 1;
      }
      if (y >= h && y < h + 5 && (mx % 8 == 0 || y == h + 1)) {
        *out = {108, 108, 112};
        return 1;
      }
      return 0;
    }
    case 12: {  // cranes and the quay
      int k = mx / 90, local = mx % 90;
      if (k < 3 && ((local >= 40 && local < 44 && y >= h - 36 && y < h) ||
                    (y >= h - 36 && y < h - 32 && local >= 20 && local < 70))) {
        *out = {222, 64, 20};
        return 1;
      }
      if (y >= h - 4 && y < h) {
        *out = {190, 186, 176};
        return 1;
      }
      return 0;
    }
    case 15: {  // control tower and a hangar
      if (mx >= 230 && mx < 242 && y >= h - 30 && y < h) {
        *out = y < h - 24 ? Rgb{160, 196, 232} : Rgb{226, 222, 210};
        return 1;
      }
      if (mx >= 40 && mx < 130 && y >= h - 12 && y < h) {
        *out = (mx / 6) % 2 ? Rgb{126, 130, 138} : Rgb{108, 108, 112};
        return 1;
      }
      return 0;
    }
    case 7:
    case 6:
      return 0;
    default: {  // far hills
      double top = h - 4 - 10 * Fbm(mx, 0, 40, s.seed + 31);
      if (y >= top && y < h) {
        *out = Mix(Rgb{110, 130, 150}, Rgb{150, 170, 185}, (y - top) / 14.0);
        return 1;
      }
      return 0;
    }
  }
}

// The ground features: rivers, shorelines, runway marks, the quay; `blue` tells water.
Rgb GroundDetail(const BackScene& s, int x, int y, Rgb c, int* blue) {
  const int mx = s.Mirror(x), depth = y - s.horizon;
  switch (s.number) {
    case 5: {  // the river across the ground
      double centre = s.horizon + 44 + 18 * std::sin(mx / 55.0 + 1), half = 6 + depth * 0.12;
      if (std::fabs(y - centre) < half) {
        *blue = 1;
        return Mix(Rgb{34, 84, 152}, Rgb{112, 162, 216}, Fbm(x * 0.3, y * 3, 10, s.seed + 41));
      }
      if (std::fabs(y - centre) < half + 2) return {98, 86, 66};
      return c;
    }
    case 6: {  // shallow water beyond the beach
      double shore = s.horizon + 38 + 10 * std::sin(mx / 40.0);
      if (y < shore) {
        *blue = 1;
        return Mix(Rgb{84, 164, 212}, Rgb{136, 200, 234}, Fbm(x * 0.3, y * 3, 12, s.seed + 42));
      }
      if (y < shore + 3) {
        *blue = 1;
        return {210, 236, 250};
      }
      return c;
    }
    case 15:  // the runway's marks
      if (depth > 4 && depth < 60 && depth % 20 < 2 && (mx / 20) % 2 == 0) return {246, 248, 252};
      return c;
    case 12:  // variant 1: the quay where ground units stand, water beyond
      if (s.variant == 1 && depth > 21) {
        *blue = 0;
        if (depth > 24) return Mix(Rgb{150, 146, 136}, Rgb{196, 192, 182}, Fbm(x, y, 10, s.seed + 44));
        return {120, 112, 96};
      }
      return c;
    default:
      return c;
  }
}

// Trees of a forest on the flanks of the picture, the far ones first.
void PaintTrees(const BackScene& s, Canvas& canvas) {
  for (int k = 0; k < 22; k++) {
    const double u = Random01(k, 0, s.seed + 45), v = Random01(k, 1, s.seed + 45);
    const double depth = 8 + v * (kBackH - s.horizon - 8);
    const int side = k % 2;
    const double tx = s.Mirror(side ? (int)(250 + u * 70) : (int)(u * 70)), ty = s.horizon + depth;
    const double r = 5 + depth * 0.16;
    for (int y = (int)(ty - 2.6 * r); y <= (int)ty; y++)
      for (int x = (int)(tx - r - 1); x <= (int)(tx + r + 1); x++) {
        const double dx = (x - tx) / r, dy = (y - (ty - 1.5 * r)) / (1.2 * r);
        if (dx * dx + dy * dy <= 1 + 0.25 * (ValueNoise(x, y, 3, s.seed + k) - 0.5)) {
          double lit = 0.5 - 0.45 * (dx + dy);
          canvas.Set(x, y, Mix(Rgb{22, 56, 26}, Rgb{88, 156, 66}, std::max(0.0, std::min(1.0, lit))), 0);
        } else if (std::fabs(x - tx) < r * 0.15 + 0.5 && y > ty - 0.5 * r) {
          canvas.Set(x, y, {98, 72, 42}, 0);
        }
      }
  }
}

ArtImage DitherCanvas(const Canvas& canvas, ColourCache& colours, ColourCache& blues) {
  ArtImage img(kBackW, kBackH, 0);
  for (int y = 0; y < kBackH; y++)
    for (int x = 0; x < kBackW; x++) {
      const Rgb& c = canvas.colour[(size_t)y * kBackW + x];
      img.Set(x, y, (canvas.blue[(size_t)y * kBackW + x] ? blues : colours).Dither(c.r, c.g, c.b, x, y));
    }
  return img;
}

ArtImage PaintGroundScene(ColourCache& colours, ColourCache& blues, const BackScene& s) {
  Canvas canvas;
  for (int y = 0; y < kBackH; y++) {
    for (int x = 0; x < kBackW; x++) {
      int blue = 1;
      Rgb c = y < s.horizon ? SkyColour(s, x, y, 0, s.horizon) : GroundColour(s, x, y, &blue);
      if (y >= s.horizon) c = GroundDetail(s, x, y, c, &blue);
      Rgb feature;
      if (HorizonFeature(s, x, y, &feature)) c = feature, blue = 0;
      int centreLine = 0;
      if (s.variant == 1 && s.number != 12 && OnRoad(s, x, y, &centreLine)) {
        c = centreLine ? Rgb{226, 222, 210} : Mix(Rgb{120, 112, 96}, Rgb{164, 154, 130}, Fbm(x, y, 6, s.seed + 51));
        blue = 0;
      }
      canvas.Set(x, y, c, blue);
    }
  }
  if (s.number == 3) PaintTrees(s, canvas);
  return DitherCanvas(canvas, colours, blues);
}

// 13 the low sky (fields far below), 14 the high sky.
ArtImage PaintSkyScene(ColourCache& colours, ColourCache& blues, const BackScene& s) {
  Canvas canvas;
  const int ground = s.number == 13 ? 128 : kBackH + 1;
  for (int y = 0; y < kBackH; y++) {
    for (int x = 0; x < kBackW; x++) {
      Rgb c;
      int blue = 1;
      if (y < ground) {
        c = s.number == 14 ? Mix(Rgb{26, 60, 150}, Rgb{150, 190, 236}, std::pow((double)y / kBackH, 1.4))
                           : SkyColour(s, x, y, 0, ground);
        double cloud = Fbm(x * 0.5, y * 1.4, 60, s.seed + 61);
        if (cloud > 0.56) c = Mix(c, {250, 250, 252}, std::min(1.0, (cloud - 0.56) * 5));
      } else {  // fields seen from above, in the haze
        int field = (int)(Random01((x + y / 2) / 24, (y - ground) / 8, s.seed + 62) * 4);
        static const Rgb kFields[4] = {{104, 168, 64}, {164, 212, 104}, {186, 160, 104}, {76, 136, 48}};
        c = Mix(kFields[field], Rgb{186, 212, 238}, 0.55 - 0.3 * (y - ground) / (kBackH - ground));
        blue = 0;
      }
      canvas.Set(x, y, c, blue);
    }
  }
  return DitherCanvas(canvas, colours, blues);
}

void PaintBackgrounds(ArtContext& art, ColourCache& colours) {
  ColourCache blues(art.palette, SkyEntries(art.palette));
  struct Kind {
    int number, variants, rearOnly;
  };
  const Kind kinds[] = {{0, 2, 0},  {1, 2, 0},  {2, 2, 0}, {3, 2, 0},  {4, 2, 0},  {5, 2, 0},  {16, 2, 0}, {6, 2, 0},
                        {7, 1, 0},  {8, 1, 0},  {9, 1, 0}, {11, 1, 0}, {12, 2, 0}, {15, 1, 0}, {13, 1, 1}, {14, 1, 1}};
  for (const Kind& k : kinds) {
    for (int variant = 0; variant < k.variants; variant++) {
      for (int rear = 1; rear >= (k.rearOnly ? 1 : 0); rear--) {
        BackScene s = {k.number, variant, rear, (uint32_t)(k.number * 31 + variant * 7 + rear * 3 + 1), rear ? 44 : 34};
        ArtImage img = k.number == 13 || k.number == 14 ? PaintSkyScene(colours, blues, s)
                                                        : PaintGroundScene(colours, blues, s);
        char name[40];
        snprintf(name, sizeof name, "realbg/back%02d%1d%s.bmp", k.number, variant, rear ? "b" : "f");
        art.AddBitmap(name, kArtProgramFolder, "", img, -1, "battle background");
      }
    }
  }
}

// ---------------------------------------------------------------- weapon figures

struct FigureWeapon {
  int index, weaponClass, altitude, maker, picture, size;
};

// The columns the figures need from data/weapons.tsv; empty when the file cannot be read (the
// weapon loader of the run has read it already and reports a broken file).
std::vector<FigureWeapon> ReadFigureWeapons(const std::string& dataFolder) {
  std::vector<FigureWeapon> out;
  std::ifstream in(dataFolder + "/weapons.tsv");
  std::map<std::string, size_t> column;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    if (column.empty()) {
      for (size_t i = 0; i < cells.size(); i++) column[cells[i]] = i;
      continue;
    }
    auto cellOf = [&](const char* name) -> std::string {
      auto it = column.find(name);
      return it != column.end() && it->second < cells.size() ? cells[it->second] : "";
    };
    const std::string altitude = cellOf("altitude");
    out.push_back({atoi(cellOf("index").c_str()), atoi(cellOf("class").c_str()),
                   altitude == "air" ? 0 : altitude == "sea" ? 2 : 1, atoi(cellOf("maker").c_str()),
                   atoi(cellOf("picture").c_str()), atoi(cellOf("size").c_str())});
  }
  return out;
}

// Figure width and height of each size index.
const int kFigureSize[7][2] = {{56, 48}, {64, 48}, {80, 48}, {40, 40}, {160, 64}, {192, 80}, {240, 96}};

// The paint of each maker (0-10): ground colours; aircraft and ships take greyer versions.
const Rgb kMakerPaint[11] = {{96, 110, 60},  {120, 104, 72}, {100, 104, 96}, {92, 112, 74},
                             {150, 132, 96}, {84, 100, 80},  {110, 120, 104}, {176, 156, 112},
                             {74, 96, 64},   {128, 120, 96}, {112, 112, 112}};

// The silhouette of the weapon's class fitted into w x h: drawn large, then again smaller when
// its shape does not fit, cut to its shape's box and placed centred (ground units on the
// bottom edge).
ArtImage FitSilhouette(const FigureWeapon& w, int width, int height) {
  int size = width;
  for (int attempt = 0; attempt < 3; attempt++) {
    ArtImage shape = DrawUnitSilhouette(w.weaponClass, w.maker, size);
    int left = size, top = size, right = -1, bottom = -1;
    for (int y = 0; y < size; y++)
      for (int x = 0; x < size; x++)
        if (shape.Get(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    if (right < 0) return ArtImage(width, height, 0);
    int bw = right - left + 1, bh = bottom - top + 1;
    if ((bw > width - 2 || bh > height - 2) && attempt < 2) {
      size = (int)(size * std::min((width - 2.0) / bw, (height - 2.0) / bh));
      continue;
    }
    ArtImage out(width, height, 0);
    int dx = (width - bw) / 2, dy = w.altitude == 0 ? (height - bh) / 2 : height - 1 - bh;
    out.Blit(shape, left, top, bw, bh, dx, dy);
    return out;
  }
  return ArtImage(width, height, 0);
}

ArtImage PaintFigure(const ArtContext& art, ColourCache& colours, const FigureWeapon& w, int front) {
  const int size = w.size >= 0 && w.size < 7 ? w.size : 0;
  ArtImage shape = FitSilhouette(w, kFigureSize[size][0], kFigureSize[size][1]);
  Rgb paint = kMakerPaint[w.maker >= 0 && w.maker <= 10 ? w.maker : 10];
  if (w.altitude == 0) paint = Mix(paint, {146, 156, 170}, 0.65);
  if (w.altitude == 2) paint = Mix(paint, {122, 130, 138}, 0.8);
  const double light = front ? 1.35 : 1.05, body = front ? 1.0 : 0.78, shade = front ? 0.62 : 0.5;
  const uint8_t ink = art.palette("outline");
  ArtImage out(shape.Width(), shape.Height(), 0);
  for (int y = 0; y < shape.Height(); y++) {
    for (int x = 0; x < shape.Width(); x++) {
      const int sx = front ? shape.Width() - 1 - x : x;  // the front view faces the other way
      const int code = shape.Get(sx, y);
      if (!code) continue;
      double k = code == 1 ? light : code == 2 ? body : shade;
      Rgb c = Scale(paint, k);
      out.Set(x, y, code == 4 ? ink : colours.Dither(c.r, c.g, c.b, x, y, 10));
    }
  }
  return out;
}

void PaintFigures(ArtContext& art, ColourCache& colours) {
  for (const FigureWeapon& w : ReadFigureWeapons(art.dataFolder)) {
    if (w.picture < 0 || w.picture > 999) continue;
    for (int front = 1; front >= 0; front--) {
      char name[40];
      snprintf(name, sizeof name, "real/real%03d%s.bmp", w.picture, front ? "f" : "r");
      art.AddBitmap(name, kArtProgramFolder, "", PaintFigure(art, colours, w, front), 0,
                    front ? "battle figure seen from the front" : "battle figure seen from behind");
    }
  }
}

// ---------------------------------------------------------------- frame, explosions, mark

void Bevel(ArtImage& img, int x, int y, int w, int h, uint8_t lit, uint8_t dark) {
  img.FillRect(x, y, w, 1, lit);
  img.FillRect(x, y, 1, h, lit);
  img.FillRect(x, y + h - 1, w, 1, dark);
  img.FillRect(x + w - 1, y, 1, h, dark);
}

void SunkenField(const ArtContext& art, ArtImage& img, int x, int y, int w, int h) {
  const ArtPalette& p = art.palette;
  img.FillRect(x, y, w, h, p("ui.box"));
  Bevel(img, x, y, w, h, p("ui.shadow"), p("ui.light"));
}

// One side's panel with its origin at (x, y), the origin the dialog draws the panel from: a field
// under each of the dialog's texts, around the text's place (GetBattlePanelSlot) and wide enough
// for it in the dialog's 12-pixel font (names of 8 full-width characters, values of 3 digits),
// a dark well under the two terrain pictures, and each label to the left of its field, clear of
// the pictures.
void PaintPanel(const ArtContext& art, ArtImage& img, int x, int y) {
  const ArtPalette& p = art.palette;
  auto at = [&](int slot, int* sx, int* sy) {
    RealFightPoint s = GetBattlePanelSlot(slot);
    *sx = x + s.x;
    *sy = y + s.y;
  };
  // A field for a text of `width` pixels at the slot's place.
  auto field = [&](int slot, int width) {
    int sx, sy;
    at(slot, &sx, &sy);
    SunkenField(art, img, sx - 2, sy - 2, width + 4, 16);
  };
  // A label ending 4 pixels before the slot's field, on its text's line (a pixel lower, so that
  // the rank label clears the picture's well above it).
  auto label = [&](int slot, const char* key) {
    int sx, sy;
    at(slot, &sx, &sy);
    const std::string text = art.Label(key);
    art.font.Draw(img, sx - 2 - 4 - art.font.TextWidth(text), sy + 1, text, p("outline"));
  };
  img.FillRect(x - 4, y - 4, 176, 118, p("panel"));
  Bevel(img, x - 4, y - 4, 176, 118, p("ui.light"), p("ui.dark"));
  for (int slot : {0, 7}) {  // the terrain picture (and the unit over it)
    int sx, sy;
    at(slot, &sx, &sy);
    img.FillRect(sx - 1, sy - 1, 34, 34, p("ui.dark"));
  }
  for (int slot : {1, 2, 8}) field(slot, 8 * 12 + 12);  // unit, weapon and terrain names
  field(3, 12);                                          // rank letter
  label(3, "battle.rank");
  int rx, ry;
  at(4, &rx, &ry);
  img.FillRect(rx - 1, ry - 1, 10 * 8 + 1, 14, p("ui.well"));  // rank progress: ten cells of 8
  field(5, 3 * 6);  // attack
  label(5, "battle.attack");
  field(6, 3 * 6);  // defence
  label(6, "battle.defence");
  field(9, 2 * 6);  // terrain share
  label(9, "battle.share");
}

ArtImage PaintFrame(const ArtContext& art, ColourCache& colours, int local) {
  const ArtPalette& p = art.palette;
  ArtImage img(520, 376, 0);
  const Rgb accent = local ? Rgb{40, 96, 232} : Rgb{222, 40, 32};
  for (int y = 0; y < 376; y++)
    for (int x = 0; x < 520; x++) {
      Rgb steel = Mix(Rgb{60, 62, 68}, Rgb{96, 98, 104}, Fbm(x * 0.3, y, 16, 71));
      img.Set(x, y, colours.Dither(steel.r, steel.g, steel.b, x, y, 8));
    }
  Bevel(img, 0, 0, 520, 376, p("ui.light"), p("ui.nearblack"));
  // The accent strip down the middle and the two scene wells.
  Rgb a = accent;
  img.FillRect(184, 0, 4, 376, colours.Get(a.r, a.g, a.b));
  img.FillRect(0, 186, 520, 4, colours.Get(a.r, a.g, a.b));
  for (int yy : {8, 192}) {
    img.FillRect(190, yy - 2, 324, 180, p("ui.nearblack"));
    Bevel(img, 190, yy - 2, 324, 180, p("ui.dark"), p("ui.light"));
  }
  PaintPanel(art, img, 10, 6);
  PaintPanel(art, img, 10, 226);
  // Strength rows.
  for (int yy : {128, 348}) {
    img.FillRect(14, yy - 2, 164, 20, p("ui.nearblack"));
    Bevel(img, 14, yy - 2, 164, 20, p("ui.dark"), p("ui.light"));
  }
  // The distance box.
  img.FillRect(96, 174, 84, 28, p("panel"));
  Bevel(img, 96, 174, 84, 28, p("ui.light"), p("ui.dark"));
  art.font.Draw(img, 104, 182, art.Label("battle.distance"), p("outline"));
  SunkenField(art, img, 140, 177, 26, 22);
  return img;
}

// Seven explosion frames of width w and height 48 side by side: a fireball that grows (from
// the ground for ground units, in the air for aircraft) and turns into smoke.
ArtImage PaintExplosionStrip(ColourCache& colours, int w, int air) {
  ArtImage strip(7 * w, 48, 0);
  const double radius[7] = {4, 8, 12, 15, 17, 18, 18}, smoke[7] = {0, 0, 0.15, 0.35, 0.55, 0.75, 0.92};
  for (int f = 0; f < 7; f++) {
    const double r = radius[f] * w / 40.0, cx = w / 2.0, cy = air ? 24 : 47 - r * 0.85;
    for (int y = 0; y < 48; y++) {
      for (int x = 0; x < w; x++) {
        double d = std::hypot(x + 0.5 - cx, (y + 0.5 - cy) * (air ? 1.0 : 1.15));
        double edge = r * (0.82 + 0.3 * ValueNoise(x + f * 50, y, 5, 81 + air));
        if (d >= edge) continue;
        double t = d / edge;
        Rgb fire = t < 0.35 ? Rgb{255, 250, 204} : t < 0.6 ? Rgb{255, 224, 72} : t < 0.85 ? Rgb{255, 156, 32} : Rgb{222, 64, 20};
        double s = smoke[f] * (0.35 + 0.9 * t) * (0.6 + 0.6 * ValueNoise(x + f * 30, y, 4, 83));
        Rgb c = Mix(fire, f == 6 ? Rgb{60, 58, 56} : Rgb{96, 92, 88}, std::min(1.0, s));
        strip.Set(f * w + x, y, colours.Dither(c.r, c.g, c.b, x, y, 10));
      }
    }
  }
  return strip;
}

ArtImage PaintLossMark(const ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(16, 16, 0);
  for (int i = 1; i < 15; i++) {
    for (int t = -1; t <= 1; t++) {
      img.Set(i + t, i, p("sys.red"));
      img.Set(15 - i + t, i, p("sys.red"));
    }
  }
  img.Outline(p("outline"));
  return img;
}

// ---------------------------------------------------------------- results

// Nearest-neighbour enlargement of a text by `factor`, drawn with a dark shadow.
void DrawLargeText(const ArtContext& art, ArtImage& img, int cx, int y, const std::string& text, int factor,
                   uint8_t ink, uint8_t shadow) {
  const int w = art.font.TextWidth(text);
  ArtImage small(w, 12, 0);
  art.font.Draw(small, 0, 0, text, 1);
  const int left = cx - w * factor / 2;
  for (int pass = 0; pass < 2; pass++)
    for (int j = 0; j < 12 * factor; j++)
      for (int i = 0; i < w * factor; i++)
        if (small.Get(i / factor, j / factor))
          img.Set(left + i + (pass ? 0 : factor / 2 + 1), y + j + (pass ? 0 : factor / 2 + 1), pass ? ink : shadow);
}

// The summary table at (16, 80): a header row, then ten rows of a light label cell and four
// dark value cells (21 pixels a row).
ArtImage PaintSummaryTable(const ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(604, 240, 0);
  static const char* const kNames[4] = {"BLUE", "RED", "GREEN", "YELLOW"};
  static const char* const kShades[4] = {"blue.2", "red.2", "green.2", "yellow.2"};
  img.FillRect(0, 0, 106, 26, p("ui.well"));
  Bevel(img, 0, 0, 106, 26, p("ui.light"), p("ui.shadow"));
  art.font.DrawCentred(img, 0, 0, 106, 26, art.Label("results.camp"), p("outline"));
  for (int i = 0; i < 4; i++) {
    const int x = 107 + 124 * i;
    img.FillRect(x, 0, 123, 26, p(kShades[i]));
    Bevel(img, x, 0, 123, 26, p("ui.light"), p("ui.nearblack"));
    art.font.DrawCentred(img, x, 0, 123, 26, kNames[i], i == 3 ? p("outline") : p("sys.white"));
  }
  for (int k = 0; k < 10; k++) {
    const int y = 26 + 21 * k;
    img.FillRect(0, y, 106, 21, p("ui.light"));
    Bevel(img, 0, y, 106, 21, p("sys.white"), p("ui.shadow"));
    for (int i = 0; i < 4; i++) {
      const int x = 107 + 124 * i;
      img.FillRect(x, y, 123, 21, k % 2 ? p("ui.nearblack") : p("ui.dark"));
      Bevel(img, x, y, 123, 21, p("ui.dark"), p("ui.nearblack"));
    }
  }
  return img;
}

// The closing picture: a dusk sky over the field, silhouettes of the forces and the words.
ArtImage PaintClosingPicture(const ArtContext& art, ColourCache& colours) {
  const ArtPalette& p = art.palette;
  ArtImage img(640, 400, 0);
  const int ground = 300;
  for (int y = 0; y < ground; y++)
    for (int x = 0; x < 640; x++) {
      double t = (double)y / ground;
      Rgb c = t < 0.55 ? Mix(Rgb{40, 36, 88}, Rgb{176, 84, 96}, t / 0.55) : Mix(Rgb{176, 84, 96}, Rgb{250, 190, 96}, (t - 0.55) / 0.45);
      double d = std::hypot(x - 420.0, y - 270.0);
      if (d < 46) c = Mix(Rgb{255, 240, 170}, c, std::pow(d / 46, 6));
      double cloud = Fbm(x * 0.4, y * 2.2, 70, 91);
      if (cloud > 0.6 && y < 230) c = Mix(c, Rgb{90, 60, 96}, std::min(0.8, (cloud - 0.6) * 4));
      img.Set(x, y, colours.Dither(c.r, c.g, c.b, x, y, 12));
    }
  const uint8_t earth = colours.Get(36, 28, 34);
  for (int y = ground; y < 400; y++)
    for (int x = 0; x < 640; x++) img.Set(x, y, earth);
  for (int x = 0; x < 640; x++) {
    int top = ground - (int)(14 * Fbm(x, 0, 60, 92));
    for (int y = top; y < ground; y++) img.Set(x, y, earth);
  }
  // The forces standing in the dusk: tanks, a gun, infantry and a helicopter overhead.
  struct Figure {
    int weaponClass, size, x, y;
  } figures[] = {{6, 120, 60, 208}, {9, 104, 190, 222}, {18, 64, 300, 248}, {18, 64, 350, 252}, {6, 120, 450, 210}, {4, 88, 250, 110}};
  for (const Figure& f : figures) {
    ArtImage shape = DrawUnitSilhouette(f.weaponClass, 2, f.size);
    for (int y = 0; y < f.size; y++)
      for (int x = 0; x < f.size; x++)
        if (shape.Get(x, y)) img.Set(f.x + x, f.y + y, earth);
  }
  DrawLargeText(art, img, 320, 40, art.Label("results.end"), 4, p("sys.cream"), p("ui.nearblack"));
  return img;
}

}  // namespace

void PaintBattlePictures(ArtContext& art) {
  ColourCache colours(art.palette);
  PaintBackgrounds(art, colours);
  PaintFigures(art, colours);
  art.AddBitmap("b145.bmp", kArtGameResource, "145", PaintFrame(art, colours, 1), -1,
                "battle animation frame: the attacker is played here");
  art.AddBitmap("b146.bmp", kArtGameResource, "146", PaintFrame(art, colours, 0), -1,
                "battle animation frame: another side attacks");
  art.AddBitmap("b8803.bmp", kArtGameResource, "8803", PaintExplosionStrip(colours, 40, 0), 0,
                "explosion frames of ground and sea units (7 x 40 x 48)");
  art.AddBitmap("b8804.bmp", kArtGameResource, "8804", PaintExplosionStrip(colours, 48, 1), 0,
                "explosion frames of aircraft (7 x 48 x 48)");
  art.AddBitmap("b142.bmp", kArtGameResource, "142", PaintLossMark(art), 0, "loss mark of the battle strength rows");
  art.AddBitmap("jinei.bmp", kArtProgramFolder, "", PaintSummaryTable(art), -1, "results summary table");
  art.AddBitmap("end_01.bmp", kArtProgramFolder, "", PaintClosingPicture(art, colours), 0, "results closing picture");
}
