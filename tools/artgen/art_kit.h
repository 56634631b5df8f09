// art_kit.h -- small drawing helpers the painters share: owner shades, scaled shapes, bevels,
// the hex tiles of the terrain and the building pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_context.h"

// Light, body and shadow of an owner (0 or 5 neutral, 1-4 the nations).
struct OwnerShades {
  uint8_t light;
  uint8_t body;
  uint8_t dark;
};
OwnerShades GetOwnerShades(const ArtContext& art, int owner);

// A polygon given in 32-pixel tile units, scaled to a tile of size w and shifted by (dx, dy).
std::vector<ArtPoint> Scaled(std::initializer_list<ArtPoint> points, int w, double dx = 0, double dy = 0);

// Drawing in 32-pixel units on a square icon of size w (index 0 is see-through).
struct IconPen {
  ArtImage img;
  double s;
  explicit IconPen(int w) : img(w, w, 0), s(w / 32.0) {}
  void Poly(uint8_t c, std::initializer_list<ArtPoint> pts) {
    std::vector<ArtPoint> v;
    for (const ArtPoint& p : pts) v.push_back({p.x * s, p.y * s});
    img.FillPolygon(v, c);
  }
  void Rect(uint8_t c, double x, double y, double w, double h) { Poly(c, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }
  void Oval(uint8_t c, double x, double y, double rx, double ry) { img.FillEllipse(x * s, y * s, rx * s, ry * s, c); }
  // A pointy-topped hex (the map's) of radius r.
  void Hex(uint8_t c, double cx, double cy, double r) {
    Poly(c, {{cx, cy - r}, {cx + r * 0.87, cy - r / 2}, {cx + r * 0.87, cy + r / 2}, {cx, cy + r}, {cx - r * 0.87, cy + r / 2},
             {cx - r * 0.87, cy - r / 2}});
  }
};

// A white box for a value a window writes, sunken (art_panels.cpp).
void DrawValueBox(const ArtContext& art, ArtImage& img, int x, int y, int w, int h);

// A raised (or, with pressed, sunken) frame of the window colours.
void DrawBevel(const ArtContext& art, ArtImage& image, int x, int y, int w, int h, int pressed);
// The centred label of a w x h button face, moved by d (1 when pushed); a disabled one
// embossed in grey.
void DrawButtonLabel(const ArtContext& art, ArtImage& face, int w, int h, int d, int disabled, const std::string& text);
// A sunken white box for a value a window writes, (x, y) to (r, b) with edges included.
void DrawSunkenBox(const ArtContext& art, ArtImage& image, int x, int y, int r, int b);
// A sunken well behind a group, (x, y) to (r, b) with edges included.
void DrawWell(const ArtContext& art, ArtImage& image, int x, int y, int r, int b);

// Directions of the map's road weights, in weight order: W 1, SW 2, SE 4, E 8, NE 16, NW 32.
// The point where a road or river leaves the hex through that edge, in 32-pixel units.
ArtPoint GetHexEdgeMidpoint(int direction);
ArtPoint GetHexCentre();

// Terrain tiles (art_terrain.cpp), w = 32 or 16, cut to the hex shape (outside is 0).
// terrain: 1 plain .. 6 mountain, 8 sea, 9 shallows.
ArtImage DrawTerrainTile(const ArtContext& art, int terrain, int w);
// Building tiles on their own ground: kind 0 capital, 1 air base, 2 army base, 3 naval base,
// 4 city; owner 0-5; harbour = -1 ordinary, else the side the sea is on for a naval base
// (0 east (group A), 1 west (group C), 2 north (group B)).
ArtImage DrawBuildingTile(const ArtContext& art, int kind, int owner, int w, int harbour);
// A road (river = 0) or river (1) piece leaving by the weight directions of `weights`; not cut.
ArtImage DrawRoadPiece(const ArtContext& art, int weights, int river, int w);
// The tile with the hex frame drawn on its top and left edges (each boundary of the map then
// gets one line).
void DrawHexFrame(const ArtContext& art, ArtImage& tile);

// A unit's silhouette of a weapon class 0-18 (art_units.cpp) on a size x size picture, in the
// colour codes of the sprites (1 lit, 2 body, 3 shade, 4 outline, 0 clear); variant as the
// sprites take it (the maker).
ArtImage DrawUnitSilhouette(int weaponClass, int variant, int size);

// The flag of maker nationality 0-9, or of none (10), 20 x 14 with a dark rim (paint_dialogs.cpp).
ArtImage DrawNationalityFlag(const ArtContext& art, int nationality);
