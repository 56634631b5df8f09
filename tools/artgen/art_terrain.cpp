// art_terrain.cpp -- the map's tiles: terrain, buildings per owner, naval bases turned to the
// sea, road and river pieces, shores, the framed rows, and the overview colour strip.
//
// Design notes:
//  1. Every tile is drawn in 32-pixel units and scaled to the tile size, with fewer details at
//     16 pixels so that the terrain stays readable there. Light comes from the upper left:
//     highlights sit on the upper-left of every shape, shadows on the lower right.
//  2. Tiles are cut to the hex shape that the map's pixel-to-hex rule gives, so the whole-map
//     picture is covered exactly once. Road, river and shore pieces are cut the same way and
//     meet their neighbours' pieces at the edge midpoints.
//  3. A building tile carries its own ground: the map draws no terrain tile under a site.
#include <cmath>
#include <cstdlib>

#include "tools/artgen/art_kit.h"

namespace {

// A fixed scatter of positions (in 32-pixel units) for small marks, chosen by hand so that no
// two tiles look like noise and the pattern does not line up across neighbouring hexes.
const ArtPoint kTufts[] = {{7, 12}, {20, 7}, {25, 17}, {12, 22}, {18, 27}, {4, 18}};

void Tuft(ArtImage& t, double x, double y, int w, uint8_t dark, uint8_t light) {
  double s = w / 32.0;
  int px = (int)(x * s), py = (int)(y * s);
  if (w >= 32) {
    t.Set(px, py, dark);
    t.Set(px + 2, py, dark);
    t.Set(px + 1, py + 1, dark);
    t.Set(px + 1, py - 1, light);
  } else {
    t.Set(px, py, dark);
    t.Set(px + 1, py - 1, light);
  }
}

void DrawPlain(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  t.FillRect(0, 0, w, w, p("plain.2"));
  int n = w >= 32 ? 6 : 3;
  for (int i = 0; i < n; i++) Tuft(t, kTufts[i * (w >= 32 ? 1 : 2)].x, kTufts[i * (w >= 32 ? 1 : 2)].y, w, p("plain.3"), p("plain.1"));
}

void DrawDesert(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  t.FillRect(0, 0, w, w, p("desert.2"));
  // Dune ridges: a lit band above each crest line, a shaded band below it.
  struct Ridge {
    double x0, x1, y, bend;
  };
  const Ridge ridges32[] = {{3, 22, 11, 3}, {9, 30, 21, 3}};
  const Ridge ridges16[] = {{2, 28, 16, 4}};
  const Ridge* ridges = w >= 32 ? ridges32 : ridges16;
  int count = w >= 32 ? 2 : 1;
  for (int r = 0; r < count; r++) {
    const Ridge& g = ridges[r];
    for (double x = g.x0; x <= g.x1; x += 0.5) {
      double u = (x - g.x0) / (g.x1 - g.x0);
      double y = g.y - g.bend * std::sin(u * 3.14159);
      int px = (int)(x * s), py = (int)(y * s);
      t.Set(px, py - 1, p("desert.1"));
      t.Set(px, py, p("desert.3"));
      if (w >= 32) t.Set(px, py + 1, p("desert.4"));
    }
  }
}

void DrawWaste(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  t.FillRect(0, 0, w, w, p("waste.2"));
  const ArtPoint stones[] = {{9, 11}, {22, 9}, {15, 19}, {25, 23}, {7, 24}};
  int n = w >= 32 ? 5 : 3;
  for (int i = 0; i < n; i++) {
    double x = stones[i].x * s, y = stones[i].y * s;
    double r = w >= 32 ? 2.0 : 1.2;
    t.FillEllipse(x + 0.7, y + 0.7, r, r * 0.7, p("waste.4"));
    t.FillEllipse(x, y, r, r * 0.7, p("waste.3"));
    t.Set((int)(x - r * 0.4), (int)(y - r * 0.3), p("waste.1"));
  }
  if (w >= 32) {
    t.Line(4, 16, 9, 17, p("waste.3"));
    t.Line(9, 17, 12, 15, p("waste.3"));
    t.Line(19, 26, 24, 28, p("waste.3"));
  }
}

void Crown(const ArtContext& art, ArtImage& t, double x, double y, double r) {
  const ArtPalette& p = art.palette;
  t.FillEllipse(x + r * 0.25, y + r * 0.3, r, r * 0.95, p("forest.4"));
  t.FillEllipse(x, y, r, r * 0.92, p("forest.2"));
  t.FillEllipse(x - r * 0.3, y - r * 0.32, r * 0.5, r * 0.45, p("forest.1"));
}

void DrawForest(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  t.FillRect(0, 0, w, w, p("forest.3"));
  if (w >= 32) {
    const ArtPoint trees[] = {{11, 8}, {22, 9}, {6, 17}, {17, 16}, {27, 18}, {11, 25}, {22, 25}};
    for (const ArtPoint& c : trees) Crown(art, t, c.x, c.y, 4.6);
  } else {
    const ArtPoint trees[] = {{5.5, 5.5}, {11, 5.5}, {3.5, 10}, {8.5, 9.5}, {13, 10.5}, {8, 13.5}};
    for (const ArtPoint& c : trees) Crown(art, t, c.x, c.y, 2.6);
  }
  (void)s;
}

void Dome(const ArtContext& art, ArtImage& t, double cx, double base, double rx, double ry) {
  const ArtPalette& p = art.palette;
  // Shadow cast to the lower right, then the dome lit from the upper left.
  t.FillPolygon({{cx - rx * 0.2, base}, {cx + rx * 1.15, base}, {cx + rx * 0.9, base + ry * 0.25}, {cx - rx * 0.1, base + ry * 0.25}},
                p("plain.3"));
  std::vector<ArtPoint> dome, lit;
  for (int i = 0; i <= 24; i++) {
    double a = 3.14159 * i / 24;
    dome.push_back({cx - rx * std::cos(a), base - ry * std::sin(a)});
  }
  t.FillPolygon(dome, p("hill.2"));
  for (int i = 0; i <= 12; i++) {
    double a = 3.14159 * i / 24;
    lit.push_back({cx - rx * 0.92 * std::cos(a), base - ry * 0.92 * std::sin(a)});
  }
  lit.push_back({cx - rx * 0.1, base - ry * 0.35});
  t.FillPolygon(lit, p("hill.1"));
  t.FillPolygon({{cx + rx * 0.35, base - ry * 0.75}, {cx + rx, base}, {cx + rx * 0.2, base}}, p("hill.3"));
}

void DrawHill(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  t.FillRect(0, 0, w, w, p("plain.2"));
  Tuft(t, 6, 11, w, p("plain.3"), p("plain.1"));
  if (w >= 32) {
    Dome(art, t, 20 * s, 17 * s, 9 * s, 8 * s);
    Dome(art, t, 11 * s, 26 * s, 9 * s, 8 * s);
  } else {
    Dome(art, t, 8.5, 12.5, 6.5, 6.5);
  }
}

void Peak(const ArtContext& art, ArtImage& t, double left, double apexX, double apexY, double right, double base) {
  const ArtPalette& p = art.palette;
  double ridgeX = apexX + (right - apexX) * 0.18;
  t.FillPolygon({{left, base}, {apexX, apexY}, {ridgeX, base}}, p("mount.1"));
  t.FillPolygon({{ridgeX, base}, {apexX, apexY}, {right, base}}, p("mount.3"));
  double snowY = apexY + (base - apexY) * 0.32;
  auto at = [&](double a, double b, double y) { return a + (b - a) * (y - apexY) / (base - apexY); };
  double sl = at(apexX, left, snowY), sr = at(apexX, right, snowY), sm = at(apexX, ridgeX, snowY);
  t.FillPolygon({{sl, snowY}, {apexX, apexY}, {sm, snowY + 1}, {(sl + sm) / 2, snowY + 1.2}}, p("mount.snow"));
  t.FillPolygon({{sm, snowY + 1}, {apexX, apexY}, {sr, snowY}}, p("mount.snowshade"));
}

void DrawMountain(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  t.FillRect(0, 0, w, w, p("waste.1"));
  if (w >= 32) {
    Peak(art, t, 17, 24, 10, 31.5, 25);
    Peak(art, t, 2, 13, 3, 25, 27);
    t.Line(4, 27, 26, 27, p("mount.4"));
  } else {
    Peak(art, t, 1, 8, 1.5, 15, 13.5);
    t.Line(2, 13, 13, 13, p("mount.4"));
  }
}

void Wave(ArtImage& t, double x, double y, int w, uint8_t c, uint8_t light) {
  double s = w / 32.0;
  int px = (int)(x * s), py = (int)(y * s);
  if (w >= 32) {
    t.Set(px, py, c);
    t.Set(px + 1, py + 1, c);
    t.Set(px + 2, py + 1, c);
    t.Set(px + 3, py, c);
    t.Set(px + 4, py, light);
  } else {
    t.Set(px, py, c);
    t.Set(px + 1, py, light);
  }
}

void DrawSea(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  t.FillRect(0, 0, w, w, p("sea.2"));
  const ArtPoint waves[] = {{8, 9}, {20, 14}, {9, 22}, {21, 26}};
  for (int i = 0; i < (w >= 32 ? 4 : 2); i++)
    Wave(t, waves[i * (w >= 32 ? 1 : 2)].x, waves[i * (w >= 32 ? 1 : 2)].y, w, p("sea.1"), p("sea.wave"));
}

void DrawShallows(const ArtContext& art, ArtImage& t, int w) {
  const ArtPalette& p = art.palette;
  t.FillRect(0, 0, w, w, p("shallow.2"));
  double s = w / 32.0;
  const ArtPoint spots[] = {{10, 10}, {22, 20}, {12, 24}};
  for (int i = 0; i < (w >= 32 ? 3 : 2); i++) t.FillEllipse(spots[i].x * s, spots[i].y * s, 3.5 * s, 1.6 * s, p("shallow.1"));
  const ArtPoint waves[] = {{19, 9}, {6, 17}};
  for (int i = 0; i < (w >= 32 ? 2 : 1); i++) Wave(t, waves[i].x, waves[i].y, w, p("shallow.3"), p("water.foam"));
}

// --- Buildings ------------------------------------------------------------------------------

// A box building: front wall, right side in shade, a roof of the owner's colours and, when
// there is room, windows. Coordinates in 32-pixel units.
void House(const ArtContext& art, ArtImage& t, int w, double x, double y, double bw, double bh, double roof, OwnerShades o,
           int windows) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  uint8_t ink = p("outline");
  auto R = [&](double a, double b, double c, double d, uint8_t col) {
    t.FillRect((int)std::lround(a * s), (int)std::lround(b * s), std::max(1, (int)std::lround(c * s)), std::max(1, (int)std::lround(d * s)), col);
  };
  if (w < 32) roof = std::max(roof, bh * 0.6);  // at 16 pixels the roof carries the colour
  // Shadow on the ground to the lower right.
  R(x + 1, y + bh, bw, 1, p("plain.3"));
  R(x + bw, y + roof + 1, 1, bh - roof, p("plain.3"));
  R(x, y + roof, bw, bh - roof, p("bld.wall"));
  R(x + bw - std::max(1.0, bw * 0.25), y + roof, std::max(1.0, bw * 0.25), bh - roof, p("bld.wallshade"));
  R(x, y, bw, roof, o.body);
  R(x, y, bw, std::max(1.0, roof * 0.4), o.light);
  R(x + bw - std::max(1.0, bw * 0.25), y, std::max(1.0, bw * 0.25), roof, o.dark);
  if (windows && w >= 32) {
    for (double wx = x + 1.5; wx + 1 < x + bw - 1; wx += 3)
      for (double wy = y + roof + 1.5; wy + 1 < y + bh - 0.5; wy += 3) R(wx, wy, 1, 1, p("bld.window"));
  }
  // Outline for readability at small sizes.
  int x0 = (int)std::lround(x * s) - 1, y0 = (int)std::lround(y * s) - 1;
  int x1 = (int)std::lround((x + bw) * s), y1 = (int)std::lround((y + bh) * s);
  if (w >= 32) {
    for (int i = x0; i <= x1; i++) {
      if (t.Get(i, y0) != ink) t.Set(i, y0, ink);
      t.Set(i, y1, ink);
    }
    for (int j = y0; j <= y1; j++) {
      t.Set(x0, j, ink);
      t.Set(x1, j, ink);
    }
  }
}

void Flag(const ArtContext& art, ArtImage& t, int w, double x, double y, OwnerShades o) {
  const ArtPalette& p = art.palette;
  if (w >= 32) {
    int px = (int)x, py = (int)y;
    t.Line(px, py, px, py + 9, p("outline"));
    t.FillRect(px + 1, py, 6, 4, o.body);
    t.FillRect(px + 1, py, 6, 1, o.light);
    t.FillRect(px + 6, py + 1, 1, 3, o.dark);
    t.FrameRect(px + 1, py - 1, 7, 6, p("outline"));
    t.FillRect(px + 1, py, 6, 4, o.body);
    t.FillRect(px + 1, py, 5, 1, o.light);
  } else {
    int px = (int)(x / 2), py = (int)(y / 2);
    t.Line(px, py, px, py + 5, p("outline"));
    t.FillRect(px + 1, py, 3, 2, o.body);
  }
}

void DrawCapital(const ArtContext& art, ArtImage& t, int w, OwnerShades o) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  if (w >= 32) {  // the plaza; at 16 pixels the grass shows the building off
    t.FillEllipse(16 * s, 21 * s, 13 * s, 8 * s, p("bld.concrete"));
    t.FillEllipse(16.5 * s, 21.5 * s, 13 * s, 8 * s, p("bld.concrete"));
  }
  // A wide hall with a dome in the owner's colours.
  House(art, t, w, 6, 14, 20, 10, 3, o, 1);
  std::vector<ArtPoint> dome;
  for (int i = 0; i <= 16; i++) {
    double a = 3.14159 * i / 16;
    dome.push_back({(16 - 6 * std::cos(a)) * s, (14 - 6 * std::sin(a)) * s});
  }
  t.FillPolygon(dome, o.dark);
  for (ArtPoint& d : dome) d.x -= 0.8 * s;
  t.FillPolygon(dome, o.body);
  t.FillEllipse(13.5 * s, 10.5 * s, 2.2 * s, 1.8 * s, o.light);
  if (w >= 32) {
    t.Line(10, 14, 22, 14, p("outline"));
    for (int i = 0; i <= 16; i++) {
      double a = 3.14159 * i / 16;
      t.Set((int)std::lround(15.2 - 6.6 * std::cos(a)), (int)std::lround(13.5 - 6.6 * std::sin(a)), p("outline"));
    }
  }
  Flag(art, t, w, 15, 0, o);
}

void DrawAirBase(const ArtContext& art, ArtImage& t, int w, OwnerShades o) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  t.FillPolygon(Scaled({{0, 19}, {32, 15}, {32, 21}, {0, 25}}, w), p("bld.runway"));
  if (w >= 32) {
    for (int x = 3; x < 30; x += 6) t.Line(x, 22 - x / 8, x + 2, 22 - (x + 2) / 8, p("sys.white"));
    t.Line(0, 25, 32, 21, p("outline"));
  }
  House(art, t, w, 5, 6, 12, 8, 3, o, 0);
  // Arched hangar door.
  t.FillRect((int)(8 * s), (int)(10 * s), std::max(1, (int)(6 * s)), std::max(1, (int)(4 * s)), p("bld.steel"));
  House(art, t, w, 21, 5, 5, 9, 3, o, 1);
}

void DrawArmyBase(const ArtContext& art, ArtImage& t, int w, OwnerShades o) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  if (w >= 32) {
    t.FillPolygon(Scaled({{4, 9}, {28, 9}, {30, 27}, {2, 27}}, w), p("waste.1"));
    t.FrameRect(3, 8, 27, 20, p("bld.steel"));
    for (int x = 3; x < 30; x += 3) t.Set(x, 8, p("outline"));
  }
  House(art, t, w, 6, 11, 9, 6, 3, o, 0);
  House(art, t, w, 17, 11, 9, 6, 3, o, 0);
  House(art, t, w, 6, 20, 20, 5, 2.5, o, 1);
  Flag(art, t, w, 15, 1, o);
  (void)s;
}

void DrawCity(const ArtContext& art, ArtImage& t, int w, OwnerShades o) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  if (w >= 32) {
    t.FillEllipse(16 * s, 17 * s, 14 * s, 11 * s, p("road.1"));
    t.Line(2, 17, 30, 17, p("road.2"));
    t.Line(16, 6, 16, 28, p("road.2"));
  }
  House(art, t, w, 5, 10, 8, 6, 3, o, 0);
  House(art, t, w, 19, 4, 7, 12, 3, o, 1);
  House(art, t, w, 5, 19, 7, 7, 3, o, 0);
  House(art, t, w, 16, 20, 11, 6, 3, o, 1);
}

// A harbour: water on one side, a quay along it with a pier, a shed in the owner's colours.
// harbour: -1 a basin inside the hex, 0 sea to the east, 1 to the west, 2 to the north.
void DrawNavalBase(const ArtContext& art, ArtImage& t, int w, OwnerShades o, int harbour) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  uint8_t water = p("sea.2"), quay = p("bld.concrete"), edge = p("outline");
  std::vector<ArtPoint> sea;
  double shedX = 5, shedY = 10, pierX0, pierY0, pierX1, pierY1;
  switch (harbour) {
    case 0:  // east
      sea = {{20, -1}, {33, -1}, {33, 33}, {20, 33}};
      shedX = 4, shedY = 9;
      pierX0 = 18, pierY0 = 16, pierX1 = 30, pierY1 = 16;
      break;
    case 1:  // west
      sea = {{-1, -1}, {12, -1}, {12, 33}, {-1, 33}};
      shedX = 17, shedY = 9;
      pierX0 = 2, pierY0 = 16, pierX1 = 14, pierY1 = 16;
      break;
    case 2:  // north
      sea = {{-1, -1}, {33, -1}, {33, 12}, {-1, 12}};
      shedX = 6, shedY = 17;
      pierX0 = 20, pierY0 = 2, pierX1 = 20, pierY1 = 14;
      break;
    default:  // a basin
      sea = {{9, 17}, {27, 17}, {27, 29}, {9, 29}};
      shedX = 5, shedY = 5;
      pierX0 = 18, pierY0 = 18, pierX1 = 18, pierY1 = 28;
      break;
  }
  t.FillRect(0, 0, w, w, quay);
  std::vector<ArtPoint> scaled;
  for (const ArtPoint& q : sea) scaled.push_back({q.x * s, q.y * s});
  t.FillPolygon(scaled, water);
  // The quay edge in shade where it meets the water.
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++)
      if (t.Get(x, y) == water && ((t.Get(x - 1, y) == quay && harbour != 1) || (t.Get(x + 1, y) == quay && harbour == 1) ||
                                   t.Get(x, y - 1) == quay || t.Get(x, y + 1) == quay))
        t.Set(x, y, p("sea.3"));
  Wave(t, harbour == 1 ? 4 : 24, harbour == 2 ? 6 : 26, w, p("sea.1"), p("sea.wave"));
  // The pier, of wood, with its shadow on the water.
  double pw = w >= 32 ? 3 : 2;
  if (pierY0 == pierY1) {
    t.FillRect((int)(pierX0 * s), (int)(pierY0 * s) + 1, (int)((pierX1 - pierX0) * s), (int)pw, p("sea.3"));
    t.FillRect((int)(pierX0 * s), (int)(pierY0 * s), (int)((pierX1 - pierX0) * s), (int)pw, p("bld.wood"));
  } else {
    t.FillRect((int)(pierX0 * s) + 1, (int)(pierY0 * s), (int)pw, (int)((pierY1 - pierY0) * s), p("sea.3"));
    t.FillRect((int)(pierX0 * s), (int)(pierY0 * s), (int)pw, (int)((pierY1 - pierY0) * s), p("bld.wood"));
  }
  House(art, t, w, shedX, shedY, 11, 9, 4, o, 0);
  if (w >= 32) {
    // A crane beside the shed.
    int cx = (int)shedX + 13, cy = (int)shedY;
    if (cx > 29) cx = (int)shedX - 3;
    t.Line(cx, cy, cx, cy + 9, edge);
    t.Line(cx, cy, cx + (harbour == 1 ? -4 : 4), cy, edge);
  }
}

}  // namespace

OwnerShades GetOwnerShades(const ArtContext& art, int owner) {
  const ArtPalette& p = art.palette;
  switch (owner) {
    case 1: return {p("blue.1"), p("blue.2"), p("blue.3")};
    case 2: return {p("red.1"), p("red.2"), p("red.3")};
    case 3: return {p("green.1"), p("green.2"), p("green.3")};
    case 4: return {p("yellow.1"), p("yellow.2"), p("yellow.3")};
    default: return {p("neutral.1"), p("neutral.2"), p("neutral.3")};
  }
}

std::vector<ArtPoint> Scaled(std::initializer_list<ArtPoint> points, int w, double dx, double dy) {
  std::vector<ArtPoint> out;
  double s = w / 32.0;
  for (const ArtPoint& q : points) out.push_back({q.x * s + dx, q.y * s + dy});
  return out;
}

ArtPoint GetHexCentre() { return {16, 16}; }

ArtPoint GetHexEdgeMidpoint(int direction) {
  // W, SW, SE, E, NE, NW: the midpoints of the hex's edges, just on the cell's boundary.
  static const ArtPoint kMid[6] = {{0, 16}, {8, 28}, {24, 28}, {32, 16}, {24, 4}, {8, 4}};
  return kMid[direction];
}

ArtImage DrawTerrainTile(const ArtContext& art, int terrain, int w) {
  ArtImage t(w, w, 0);
  switch (terrain) {
    case 1: DrawPlain(art, t, w); break;
    case 2: DrawDesert(art, t, w); break;
    case 3: DrawWaste(art, t, w); break;
    case 4: DrawForest(art, t, w); break;
    case 5: DrawHill(art, t, w); break;
    case 6: DrawMountain(art, t, w); break;
    case 8: DrawSea(art, t, w); break;
    case 9: DrawShallows(art, t, w); break;
    default: DrawPlain(art, t, w); break;
  }
  t.CutToShape(MakeHexShape(w));
  return t;
}

ArtImage DrawBuildingTile(const ArtContext& art, int kind, int owner, int w, int harbour) {
  ArtImage t(w, w, 0);
  OwnerShades o = GetOwnerShades(art, owner);
  if (kind != 3) DrawPlain(art, t, w);
  switch (kind) {
    case 0: DrawCapital(art, t, w, o); break;
    case 1: DrawAirBase(art, t, w, o); break;
    case 2: DrawArmyBase(art, t, w, o); break;
    case 3: DrawNavalBase(art, t, w, o, harbour); break;
    default: DrawCity(art, t, w, o); break;
  }
  t.CutToShape(MakeHexShape(w));
  // The owner's rim: the hex's edge in the owner's colour, lit on the upper left at 32 pixels,
  // so that who holds a site reads at a glance at either size.
  ArtImage shape = MakeHexShape(w), edge = MakeHexEdge(w);
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++) {
      if (edge.Get(x, y)) {
        t.Set(x, y, o.body);
      } else if (w >= 32 && shape.Get(x, y) &&
                 (edge.Get(x - 1, y) || edge.Get(x + 1, y) || edge.Get(x, y - 1) || edge.Get(x, y + 1))) {
        t.Set(x, y, x + y < w ? o.light : o.dark);
      }
    }
  return t;
}

ArtImage DrawRoadPiece(const ArtContext& art, int weights, int river, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  ArtImage piece(w, w, 0);
  // Two passes: the border colour wide, then the fill narrower, so crossings stay clean.
  double widths[2] = {river ? (w >= 32 ? 7.0 : 8.0) : (w >= 32 ? 6.0 : 7.0), river ? (w >= 32 ? 4.0 : 4.0) : (w >= 32 ? 3.0 : 3.5)};
  uint8_t colours[2] = {river ? p("shallow.3") : p("road.3"), river ? p("shallow.1") : p("road.1")};
  ArtPoint c = GetHexCentre();
  for (int pass = 0; pass < 2; pass++) {
    double half = widths[pass] / 2;
    int any = 0;
    for (int d = 0; d < 6; d++) {
      if (!(weights >> d & 1)) continue;
      any = 1;
      ArtPoint m = GetHexEdgeMidpoint(d);
      double dx = m.x - c.x, dy = m.y - c.y, len = std::sqrt(dx * dx + dy * dy);
      // Run past the edge a little; the cut to the hex ends it on the boundary.
      double ex = m.x + dx / len * 3, ey = m.y + dy / len * 3;
      double nx = -dy / len * half, ny = dx / len * half;
      piece.FillPolygon({{(c.x + nx) * s, (c.y + ny) * s}, {(ex + nx) * s, (ey + ny) * s}, {(ex - nx) * s, (ey - ny) * s},
                         {(c.x - nx) * s, (c.y - ny) * s}},
                        colours[pass]);
    }
    if (any) piece.FillEllipse(c.x * s, c.y * s, half * s, half * s, colours[pass]);
  }
  if (river) {
    // A glint on the water, upper left of the centre.
    if (weights) piece.Set((int)(15 * s), (int)(15 * s), p("water.foam"));
  }
  piece.CutToShape(MakeHexShape(w));
  return piece;
}

void DrawHexFrame(const ArtContext& art, ArtImage& tile) {
  int w = tile.Width();
  ArtImage shape = MakeHexShape(w);
  uint8_t frame = art.palette("ui.dark");
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++)
      if (shape.Get(x, y) && (x == 0 || y == 0 || !shape.Get(x - 1, y) || !shape.Get(x, y - 1))) tile.Set(x, y, frame);
}

namespace {

// The shore piece of a sea or shallows hex whose neighbour in `direction` (weight order) is
// land: a strip of sand along that edge with foam on the water side.
ArtImage DrawShorePiece(const ArtContext& art, int direction, int w) {
  const ArtPalette& p = art.palette;
  double s = w / 32.0;
  ArtImage piece(w, w, 0);
  ArtPoint m = GetHexEdgeMidpoint(direction), c = GetHexCentre();
  double dx = c.x - m.x, dy = c.y - m.y, len = std::sqrt(dx * dx + dy * dy);
  dx /= len, dy /= len;
  // Distance of a point from the edge line, measured towards the centre.
  double depthSand = w >= 32 ? 3.0 : 4.0, depthFoam = depthSand + (w >= 32 ? 1.5 : 2.0);
  ArtImage shape = MakeHexShape(w);
  for (int y = 0; y < w; y++) {
    for (int x = 0; x < w; x++) {
      if (!shape.Get(x, y)) continue;
      double px = (x + 0.5) / s, py = (y + 0.5) / s;
      double depth = (px - m.x) * dx + (py - m.y) * dy;
      double along = (px - m.x) * -dy + (py - m.y) * dx;
      if (std::fabs(along) > 10.5) continue;  // the edge's own length (16 at 32 pixels)
      if (depth < depthSand) piece.Set(x, y, depth < 1.2 ? p("desert.1") : p("desert.2"));
      else if (depth < depthFoam) piece.Set(x, y, p("water.foam"));
    }
  }
  return piece;
}

void PaintTerrainSheet(ArtContext& art, int w) {
  ArtImage sheet(18 * w, 6 * w, 0);
  for (int framed = 0; framed < 2; framed++) {
    int F = framed * 3;
    auto put = [&](ArtImage tile, int col, int row) {
      if (framed) DrawHexFrame(art, tile);
      sheet.Blit(tile, 0, 0, w, w, col * w, row * w, 0);
    };
    // Row 0: the natural terrains by tile index.
    const int natural[8] = {1, 2, 3, 4, 5, 6, 8, 9};
    for (int i = 0; i < 8; i++) put(DrawTerrainTile(art, natural[i], w), i, F);
    // Buildings: neutral at 8 + k and BLUE at 13 + k of row F; RED, GREEN, YELLOW on row F + 1.
    for (int k = 0; k < 5; k++) {
      put(DrawBuildingTile(art, k, 0, w, -1), 8 + k, F);
      put(DrawBuildingTile(art, k, 1, w, -1), 13 + k, F);
      put(DrawBuildingTile(art, k, 2, w, -1), k, F + 1);
      put(DrawBuildingTile(art, k, 3, w, -1), 5 + k, F + 1);
      put(DrawBuildingTile(art, k, 4, w, -1), 10 + k, F + 1);
    }
    // Row F + 2: naval bases turned to the sea, owner o at 3o (group A, sea east), 3o + 1
    // (group C, sea west) and 3o + 2 (group B, sea north).
    for (int o = 0; o < 5; o++) {
      put(DrawBuildingTile(art, 3, o, w, 0), 3 * o, F + 2);
      put(DrawBuildingTile(art, 3, o, w, 1), 3 * o + 1, F + 2);
      put(DrawBuildingTile(art, 3, o, w, 2), 3 * o + 2, F + 2);
    }
    // Row 1 (and its framed twin): the road and river pictures of the icon painters at 16
    // and 17, and the label table's road at 15.
    for (int c = 15; c < 18; c++) {
      ArtImage tile = DrawTerrainTile(art, 1, w);
      ArtImage piece = c == 17 ? DrawRoadPiece(art, 2 | 16, 1, w) : DrawRoadPiece(art, c == 15 ? 4 | 32 : 1 | 8, 0, w);
      tile.Paste(piece, 0, 0);
      put(tile, c, F + 1);
    }
  }
  const char* name = w == 32 ? "terares.bmp" : "terare16.bmp";
  art.AddBitmap(name, kArtProgramFolder, "", sheet, 0, w == 32 ? "32-pixel terrain and building tiles; carries the game palette" : "16-pixel terrain and building tiles");
}

void PaintBeachSheet(ArtContext& art, int w) {
  // Shore code s at column s - 1 (s = 1-6: the edge towards W, SW, SE, E, NE, NW), row 0; row 1
  // the same with the hex frame redrawn over the sand.
  ArtImage sheet(12 * w, 2 * w, 0);
  for (int s = 1; s <= 6; s++) {
    ArtImage piece = DrawShorePiece(art, s - 1, w);
    sheet.Blit(piece, 0, 0, w, w, (s - 1) * w, 0, 0);
    ArtImage framed = piece;
    ArtImage frame(w, w, 0);
    DrawHexFrame(art, frame);
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++)
        if (frame.Get(x, y) && framed.Get(x, y)) framed.Set(x, y, frame.Get(x, y));
    sheet.Blit(framed, 0, 0, w, w, (s - 1) * w, w, 0);
  }
  art.AddBitmap(w == 32 ? "Beach_32.bmp" : "Beach_16.bmp", kArtProgramFolder, "", sheet, 0,
                "shore pieces by shore code (row 1 framed)");
}

void PaintRoadSheet(ArtContext& art, int w) {
  ArtImage sheet(64 * w, 2 * w, 0);
  for (int weights = 1; weights < 64; weights++) {
    sheet.Blit(DrawRoadPiece(art, weights, 0, w), 0, 0, w, w, weights * w, 0, 0);
    sheet.Blit(DrawRoadPiece(art, weights, 1, w), 0, 0, w, w, weights * w, w, 0);
  }
  art.AddBitmap(w == 32 ? "Road_32.bmp" : "Road_16.bmp", kArtProgramFolder, "", sheet, 0,
                "road (row 0) and river (row 1) pieces by direction weights");
}

// The overview strip: 24 cells of 3 x 3 pixels. Cells 0-9 terrain 1-10, 10-13 the nations,
// 14 neutral, 15-23 grey tones of terrain 1-9.
void PaintOverviewStrip(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage strip(72, 3, 0);
  const char* terrain[10] = {"plain.2", "desert.2", "waste.2", "forest.2", "hill.2", "mount.2", "shallow.3", "sea.2", "shallow.1", "sys.white"};
  for (int i = 0; i < 10; i++) strip.FillRect(3 * i, 0, 3, 3, p(terrain[i]));
  const char* owners[5] = {"blue.2", "red.2", "green.2", "yellow.2", "neutral.1"};
  for (int i = 0; i < 5; i++) strip.FillRect(30 + 3 * i, 0, 3, 3, p(owners[i]));
  for (int i = 0; i < 9; i++) {
    const DibColor& c = p.Table()[p(terrain[i])];
    int grey = (int)(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue);
    grey = 90 + grey * 120 / 255;
    strip.FillRect(45 + 3 * i, 0, 3, 3, p.Nearest(grey, grey, grey));
  }
  art.AddBitmap("r_hqtera.bmp", kArtGameResource, "HQTERA.BMP", strip, -1, "overview colour cells (HQ window, previews)");
  art.AddBitmap("Hqtera.bmp", kArtProgramFolder, "", strip, -1, "overview colour cells, file copy");
  art.AddBitmap("r_hqtera.bmp", kArtEditResource, "HQTERA.BMP", strip, -1, "overview colour cells (editor)");
}

}  // namespace

void PaintTerrainSheets(ArtContext& art) {
  PaintTerrainSheet(art, 32);
  PaintTerrainSheet(art, 16);
  PaintBeachSheet(art, 32);
  PaintBeachSheet(art, 16);
  PaintRoadSheet(art, 32);
  PaintRoadSheet(art, 16);
  PaintOverviewStrip(art);
}
