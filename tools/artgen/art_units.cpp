// art_units.cpp -- the unit sprites: "unitl.bmp" (208 large sprites, 32 x 32) and "units.bmp"
// (19 small ones, 16 x 16) in 4-bit colour codes, and the 16-pixel icon sheets "unit_s.bmp" and
// "unit_rf.bmp" in the nations' colours.
//
// Design notes:
//  1. A sprite is a silhouette per weapon class, facing right, in colour codes: 2 the body,
//     1 the lit upper surfaces, 3 the shaded lower parts, 4 a one-pixel outline around it all;
//     0 is transparent. The game recolours the codes per nation and acted state.
//  2. Large sprite k belongs to the class (and maker, for the variant) of the first weapon of
//     data/weapons.tsv whose icon is k; sprites no weapon uses show the classes again with
//     further variants. Variants change proportions and details, never the class's outline, so
//     a class reads the same at a glance whoever made it.
//  3. Aircraft are seen from above (their planform tells them apart), everything else from
//     the side.
#include <cmath>

#include "tools/artgen/art_kit.h"

namespace {

enum { kLight = 1, kBody = 2, kShade = 3, kInk = 4 };

// Drawing in 32-pixel units on a sprite of size w.
struct Pen {
  ArtImage& img;
  double s;
  void Poly(uint8_t c, std::initializer_list<ArtPoint> pts) {
    std::vector<ArtPoint> v;
    for (const ArtPoint& p : pts) v.push_back({p.x * s, p.y * s});
    img.FillPolygon(v, c);
  }
  void Rect(uint8_t c, double x, double y, double w, double h) { Poly(c, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }
  void Oval(uint8_t c, double x, double y, double rx, double ry) { img.FillEllipse(x * s, y * s, rx * s, ry * s, c); }
  void Line(uint8_t c, double x0, double y0, double x1, double y1) {
    img.Line((int)std::floor(x0 * s), (int)std::floor(y0 * s), (int)std::floor(x1 * s), (int)std::floor(y1 * s), c);
  }
};

// --- Aircraft, from above, nose to the right ---------------------------------------------

// A pair of wings mirrored about the centre line y = 16: root from xr0 (rear) to xr1 (front)
// at half-width `root`, tip from xt0 to xt1 at half-span `span`. The upper wing is lit, the
// lower one in shade (light from the upper left).
void Wings(Pen& p, double xr0, double xr1, double root, double xt0, double xt1, double span) {
  p.Poly(kLight, {{xr1, 16 - root}, {xt1, 16 - span}, {xt0, 16 - span}, {xr0, 16 - root}});
  p.Poly(kShade, {{xr1, 16 + root}, {xt1, 16 + span}, {xt0, 16 + span}, {xr0, 16 + root}});
}

// A fuselage along the centre line from x0 to the nose at x1, half-width r.
void Fuselage(Pen& p, double x0, double x1, double r) {
  p.Poly(kBody, {{x0, 16 - r * 0.8}, {x1 - 5, 16 - r}, {x1, 16}, {x1 - 5, 16 + r}, {x0, 16 + r * 0.8}});
  p.Poly(kLight, {{x0 + 1, 16 - r * 0.8}, {x1 - 5, 16 - r}, {x1 - 1.5, 16 - 0.6}, {x0 + 1, 16 - 0.6}});
}

void Fighter(Pen& p, int v) {
  double sweep = v % 3;   // how far back the wing tips sit
  double span = 11 + v % 2;
  Wings(p, 8, 20 - sweep, 1.5, 6 - sweep, 9 - sweep, span);   // delta wings
  Wings(p, 1, 6, 1.2, 0, 2, 5.5 + v % 2);                      // tail planes
  Fuselage(p, 1, 31, 2.4);
  p.Oval(kShade, 24, 16, 2.4, 1.1);                            // canopy
}

void Attacker(Pen& p, int v) {
  double span = 13 + v % 2;
  Wings(p, 10, 18, 2, 11, 15, span);                          // straight wings
  Wings(p, 1, 6, 1.5, 1, 4, 6);                               // tail planes
  Fuselage(p, 1, 30, 2.8);
  p.Rect(kShade, 12, 7.5, 5, 2);                               // engines under the wings
  p.Rect(kShade, 12, 22.5, 5, 2);
  p.Oval(kShade, 24, 16, 2.2, 1.1);
  if (v % 2) p.Rect(kShade, 6, 14.5, 3, 3);                    // a second, rear engine
}

void Vtol(Pen& p, int v) {
  Wings(p, 11, 18, 2, 10, 13, 9 + v % 2);                     // short shoulder wings
  Wings(p, 2, 6, 1.2, 1, 3, 5);
  Fuselage(p, 2, 29, 2.6);
  p.Rect(kShade, 18, 11.5, 4, 2);                              // lift nozzles and intakes
  p.Rect(kShade, 18, 18.5, 4, 2);
  p.Oval(kShade, 23, 16, 2, 1.1);
}

void TransportPlane(Pen& p, int v) {
  double span = 14 + v % 2;
  Wings(p, 12, 18, 2.5, 12, 15, span);                        // long straight high wing
  Wings(p, 1, 5, 1.5, 0.5, 3, 7);
  Fuselage(p, 1, 30, 3.4);
  for (double y : {7.5, 11.0, 21.0, 24.5}) p.Rect(kShade, 16, y - 0.8, 4, 1.6);  // four engines
  p.Oval(kShade, 26, 16, 1.6, 1.2);
}

// --- Helicopters, from the side -------------------------------------------------------------

void Helicopter(Pen& p, int v, int transport) {
  double top = transport ? 11 : 13;
  if (transport) {
    p.Poly(kBody, {{9, top}, {24, top}, {28, 17}, {27, 22}, {9, 22}, {6, 17}});
    p.Poly(kLight, {{10, top}, {24, top}, {26, 15}, {8, 15}});
    p.Rect(kShade, 8, 20, 19, 2);
    for (double x = 12; x < 24; x += 4) p.Rect(kShade, x, 16, 2, 2);  // windows
    p.Poly(kBody, {{2, 13}, {9, 15}, {9, 18}, {2, 16}});                // tail boom
  } else {
    p.Poly(kBody, {{12, top}, {22, top}, {29, 18}, {27, 21}, {14, 21}, {11, 18}});
    p.Poly(kLight, {{13, top}, {22, top}, {25, 15.5}, {12, 15.5}});
    p.Oval(kShade, 24, 16, 2.5, 1.6);                                  // canopy
    p.Poly(kBody, {{1, 12 + double(v % 2)}, {12, 16}, {12, 18.5}, {1, 15 + double(v % 2)}});  // tail boom
    p.Rect(kShade, 13, 21, 9, 1.5);                                    // stub wings and rockets
  }
  p.Rect(kBody, 1, 10 + v % 2, 2, 5);                                  // tail fin
  p.Rect(kShade, 15, top - 2, 4, 2);                                   // rotor mast
  p.Rect(kLight, 2, top - 3, 28, 1.3);                                 // rotor
  p.Rect(kShade, 10, 23.5, 16, 1.2);                                   // skids
  p.Line(kShade, 13, 22, 13, 24);
  p.Line(kShade, 23, 22, 23, 24);
}

// --- Ground vehicles, from the side ---------------------------------------------------------

void Tracks(Pen& p, double x0, double x1, double top) {
  p.Poly(kShade, {{x0 + 1, top}, {x1 - 1, top}, {x1 + 1, top + 2.5}, {x1 - 1, top + 5}, {x0 + 1, top + 5}, {x0 - 1, top + 2.5}});
  for (double x = x0 + 2; x < x1 - 1; x += 3.5) p.Oval(kBody, x + 0.5, top + 2.6, 1.1, 1.1);
}

void Wheels(Pen& p, double x0, double x1, double y, int count, double r) {
  for (int i = 0; i < count; i++) {
    double x = count == 1 ? x0 : x0 + (x1 - x0) * i / (count - 1);
    p.Oval(kShade, x, y, r, r);
    p.Oval(kBody, x, y, r * 0.4, r * 0.4);
  }
}

void Tank(Pen& p, int v, int light) {
  double hull0 = light ? 6 : 3, hull1 = light ? 26 : 28;
  Tracks(p, hull0, hull1, 21);
  p.Poly(kBody, {{hull0 - 1, 16}, {hull1 - 2, 16}, {hull1 + 1, 19}, {hull1, 21}, {hull0, 21}});
  p.Poly(kLight, {{hull0 - 1, 16}, {hull1 - 2, 16}, {hull1 - 1, 17}, {hull0, 17}});
  double tx = light ? 11 : 9 + v % 2, tw = light ? 9 : 11;
  p.Poly(kBody, {{tx, 11 + (light ? 1.0 : 0.0)}, {tx + tw - 2, 11 + (light ? 1.0 : 0.0)}, {tx + tw + 1, 13.5}, {tx + tw, 16}, {tx, 16}});
  p.Poly(kLight, {{tx, 11 + (light ? 1.0 : 0.0)}, {tx + tw - 2, 11 + (light ? 1.0 : 0.0)}, {tx + tw - 1, 12.5 + (light ? 1.0 : 0.0)}, {tx, 12.5 + (light ? 1.0 : 0.0)}});
  double gun = light ? 8 : 12 + v % 3;
  p.Rect(kBody, tx + tw, 12.5 + (light ? 0.5 : 0), std::min(gun, 31 - tx - tw), 1.6);
  if (v % 2) p.Rect(kShade, tx + 2, 9.5 + (light ? 1 : 0), 3, 1.6);  // commander's hatch
}

void SelfPropelledGun(Pen& p, int v) {
  Tracks(p, 3, 27, 21);
  p.Poly(kBody, {{2, 16}, {26, 16}, {29, 19}, {28, 21}, {3, 21}});
  p.Poly(kBody, {{4, 10}, {16, 10}, {18, 16}, {4, 16}});  // big turret at the rear
  p.Poly(kLight, {{4, 10}, {16, 10}, {16.5, 11.5}, {4, 11.5}});
  if (v % 3 == 2) {
    p.Poly(kShade, {{6, 6}, {18, 3}, {19, 6}, {7, 9}});  // rocket box
    p.Poly(kBody, {{5, 7}, {17, 4}, {18, 5.5}, {6, 8.5}});
  } else {
    p.Poly(kBody, {{15, 11}, {30, 4 + double(v % 2)}, {31, 5.5 + double(v % 2)}, {16, 13}});  // raised barrel
  }
}

void AntiAir(Pen& p, int v) {
  Tracks(p, 4, 27, 21);
  p.Poly(kBody, {{3, 16}, {26, 16}, {29, 19}, {28, 21}, {4, 21}});
  p.Poly(kLight, {{3, 16}, {26, 16}, {27, 17}, {4, 17}});
  p.Rect(kBody, 9, 11, 11, 5);
  if (v % 2) {
    p.Poly(kShade, {{10, 10}, {22, 4}, {24, 7}, {12, 12}});  // missile rails
    p.Poly(kLight, {{10, 9}, {22, 3}, {22.5, 4.5}, {10.5, 10.5}});
  } else {
    p.Line(kBody, 18, 11, 28, 3);  // twin guns
    p.Line(kBody, 18, 12, 29, 4);
  }
  p.Poly(kShade, {{5, 6}, {9, 5}, {9, 11}, {6, 11}});  // radar
  p.Line(kBody, 7, 11, 7, 16);
}

void ReconCar(Pen& p, int v) {
  Wheels(p, 8, 23, 23, 2, 3);
  p.Poly(kBody, {{3, 16}, {24, 15}, {29, 18}, {28, 21}, {4, 21}});
  p.Poly(kLight, {{4, 16}, {24, 15}, {26, 16.5}, {5, 17}});
  p.Rect(kBody, 11, 11, 8, 4);
  p.Rect(kBody, 19, 12.5, 6 + v % 2 * 2, 1.3);
  p.Line(kShade, 9, 11, 7, 5 + v % 2);  // aerial
}

void SupplyTruck(Pen& p, int v) {
  Wheels(p, 8, 25, 23, 3 - v % 2, 2.7);
  p.Poly(kBody, {{21, 12}, {26, 12}, {29, 16}, {29, 21}, {21, 21}});  // cab
  p.Poly(kShade, {{23, 13}, {26, 13}, {28, 16}, {23, 16}});
  p.Rect(kBody, 2, 10, 18, 11);  // cargo box
  p.Rect(kLight, 2, 10, 18, 1.5);
  p.Rect(kShade, 9, 13, 4, 4);  // a cross of the supply service
  p.Rect(kShade, 7, 14.3, 8, 1.4);
}

void MechInfantry(Pen& p, int v) {
  Wheels(p, 6, 25, 23, 4, 2.3);
  p.Poly(kBody, {{2, 13}, {23, 13}, {29, 17}, {29, 21}, {2, 21}});
  p.Poly(kLight, {{2, 13}, {23, 13}, {25, 14.5}, {2, 14.5}});
  for (double x = 6; x < 20; x += 4) p.Rect(kShade, x, 16, 2, 2);  // ports
  p.Rect(kBody, 12, 10, 6, 3);
  p.Rect(kBody, 18, 10.7, 6 + v % 2 * 2, 1.2);
}

// --- Ships, from the side -------------------------------------------------------------------

void Hull(Pen& p, double x0, double x1, double deck, double keel) {
  p.Poly(kBody, {{x0, deck}, {x1, deck - 1}, {x1 - 3, keel}, {x0 + 2, keel}});
  p.Poly(kShade, {{x0 + 1, deck + (keel - deck) * 0.55}, {x1 - 1.5, deck + (keel - deck) * 0.55 - 0.5}, {x1 - 3, keel}, {x0 + 2, keel}});
  p.Poly(kLight, {{x0, deck}, {x1, deck - 1}, {x1 - 0.3, deck}, {x0, deck + 1}});
}

void Carrier(Pen& p, int v, int helicopter) {
  Hull(p, 1, 31, 17, 24);
  p.Rect(kLight, 0, 15, 32, 2);  // the flight deck
  double ix = helicopter ? 14 : 20 + v % 2;
  p.Rect(kBody, ix, 8, 5, 7);
  p.Rect(kShade, ix + 1, 9.5, 3, 1.5);
  p.Line(kBody, ix + 2, 8, ix + 2, 4);
  if (!helicopter) {
    p.Poly(kShade, {{5, 14}, {9, 13}, {9, 15}});  // parked aircraft
    p.Poly(kShade, {{11, 14}, {15, 13}, {15, 15}});
  } else {
    p.Rect(kShade, 4, 13.5, 6, 1.2);
    p.Rect(kShade, 23, 13.5, 6, 1.2);
  }
}

void Warship(Pen& p, int v) {
  if (v % 5 == 3) {  // a submarine
    p.Poly(kBody, {{2, 18}, {26, 17}, {30, 19}, {26, 22}, {3, 21}});
    p.Poly(kLight, {{3, 18}, {26, 17}, {28, 18}, {3, 19}});
    p.Poly(kBody, {{12, 12}, {17, 12}, {18, 17}, {11, 17}});
    p.Rect(kShade, 2, 21, 24, 1.5);
    return;
  }
  double len = 26 + v % 3 * 2;
  double x0 = 16 - len / 2, x1 = 16 + len / 2;
  Hull(p, x0, x1, 17, 23);
  p.Rect(kBody, 10, 12, 9, 5);  // bridge and superstructure
  p.Rect(kLight, 10, 12, 9, 1.2);
  p.Rect(kShade, 12, 13.5, 5, 1.3);
  p.Rect(kBody, 13, 6 + v % 2, 2, 6);  // mast
  p.Rect(kBody, 11.5, 8 + v % 2, 5, 1);
  p.Rect(kBody, x1 - 8, 14.5, 4, 2.5);  // forward gun
  p.Rect(kBody, x1 - 4, 15, 4, 1);
  p.Rect(kBody, x0 + 3, 14.5, 4, 2.5);  // after mount
  if (v % 2) p.Rect(kShade, 20, 13, 3, 4);  // funnel
}

void LandingShip(Pen& p, int v) {
  Hull(p, 1, 30, 15, 23);
  p.Poly(kBody, {{26, 15}, {31, 11}, {31, 14}, {29, 16}});  // bow ramp
  p.Rect(kBody, 3, 9, 9, 6);  // superstructure aft
  p.Rect(kLight, 3, 9, 9, 1.2);
  p.Rect(kShade, 5, 10.5, 5, 1.3);
  p.Line(kBody, 7, 9, 7, 4 + v % 2);
  p.Rect(kShade, 14, 12, 10 + v % 2, 3);  // vehicles on deck
}

void TransportShip(Pen& p, int v) {
  Hull(p, 1, 31, 16, 23);
  p.Rect(kBody, 3, 8, 7, 8);  // bridge aft
  p.Rect(kLight, 3, 8, 7, 1.2);
  p.Rect(kShade, 4, 9.5, 5, 1.3);
  for (double x = 12; x < 27; x += 5) {  // containers
    p.Rect(kShade, x, 11 + (v % 2) * (x > 20 ? 2 : 0), 4, 5);
    p.Rect(kLight, x, 11 + (v % 2) * (x > 20 ? 2 : 0), 4, 1);
  }
  p.Line(kBody, 16, 5, 16, 11);
  p.Line(kBody, 16, 5, 22, 8);
}

// --- People ---------------------------------------------------------------------------------

void Soldier(Pen& p, double x, double y, double k, int kneel) {
  p.Oval(kLight, x, y - 8 * k, 1.8 * k, 1.8 * k);                       // helmet
  p.Poly(kBody, {{x - 2 * k, y - 6.5 * k}, {x + 2 * k, y - 6.5 * k}, {x + 2 * k, y - 1 * k}, {x - 2 * k, y - 1 * k}});
  if (kneel) {
    p.Poly(kShade, {{x - 2 * k, y - 1 * k}, {x + 3 * k, y - 1 * k}, {x + 3 * k, y + 1.5 * k}, {x - 2 * k, y + 1.5 * k}});
  } else {
    p.Poly(kShade, {{x - 2 * k, y - 1 * k}, {x + 2 * k, y - 1 * k}, {x + 2.5 * k, y + 3 * k}, {x + 0.5 * k, y + 3 * k}, {x, y + 0.5 * k},
                    {x - 0.5 * k, y + 3 * k}, {x - 2.5 * k, y + 3 * k}});
  }
  p.Poly(kBody, {{x + 1 * k, y - 5 * k}, {x + 6 * k, y - 6.2 * k}, {x + 6 * k, y - 5.2 * k}, {x + 1 * k, y - 4 * k}});  // rifle
}

void Infantry(Pen& p, int v) {
  Soldier(p, 9, 24, 1.45, 0);
  Soldier(p, 20, 24, 1.45, v % 3 == 1);
  if (v % 2) Soldier(p, 14.5, 17, 1.0, 0);
}

void AirmobileInfantry(Pen& p, int v) {
  Helicopter(p, v, 1);
  if (p.s >= 1) Soldier(p, 27, 30, 0.8, 0);  // the team leaving it; too small to read at 16 pixels
}

void SurveyFlag(Pen& p) {
  p.Rect(kShade, 10, 5, 2, 22);
  p.Poly(kBody, {{12, 5}, {25, 8}, {12, 12}});
  p.Poly(kLight, {{12, 5}, {25, 8}, {12, 7}});
  p.Oval(kShade, 11, 27, 5, 1.5);
}

void DrawClass(ArtImage& img, int weaponClass, int v, int surveyMark) {
  Pen p{img, img.Width() / 32.0};
  if (surveyMark) {
    SurveyFlag(p);
  } else {
    switch (weaponClass) {
      case 0: Fighter(p, v); break;
      case 1: Attacker(p, v); break;
      case 2: Vtol(p, v); break;
      case 3: TransportPlane(p, v); break;
      case 4: Helicopter(p, v, 0); break;
      case 5: AirmobileInfantry(p, v); break;
      case 6: Tank(p, v, 0); break;
      case 7: Tank(p, v, 1); break;
      case 8: ReconCar(p, v); break;
      case 9: SelfPropelledGun(p, v); break;
      case 10: AntiAir(p, v); break;
      case 11: SupplyTruck(p, v); break;
      case 12: MechInfantry(p, v); break;
      case 13: Carrier(p, v, 0); break;
      case 14: Carrier(p, v, 1); break;
      case 15: Warship(p, v); break;
      case 16: LandingShip(p, v); break;
      case 17: TransportShip(p, v); break;
      default: Infantry(p, v); break;
    }
  }
  img.Outline(kInk);
}

// A 32-pixel sprite, or a 16-pixel one drawn at 16 pixels from the same shapes.
ArtImage DrawSprite(int weaponClass, int v, int w, int surveyMark = 0) {
  ArtImage img(w, w, 0);
  DrawClass(img, weaponClass, v, surveyMark);
  return img;
}

// The palette indices of the colour codes for a nation row (1-4), or the replenishment row (5).
void CodeColours(const ArtContext& art, int row, uint8_t out[5]) {
  const ArtPalette& p = art.palette;
  out[0] = 0;
  if (row == 5) {
    out[1] = p("sys.white");
    out[2] = p("ui.well");
    out[3] = p("ui.shadow");
  } else {
    OwnerShades o = GetOwnerShades(art, row);
    out[1] = o.light;
    out[2] = o.body;
    out[3] = o.dark;
  }
  out[4] = p("outline");
}

}  // namespace

ArtImage DrawUnitSilhouette(int weaponClass, int variant, int size) { return DrawSprite(weaponClass, variant, size); }

void PaintUnitSprites(ArtContext& art) {
  // Which class and variant each large sprite shows.
  int spriteClass[208], spriteVariant[208], survey[208] = {};
  for (int k = 0; k < 208; k++) spriteClass[k] = -1;
  for (const ArtWeapon& w : art.weapons) {
    if (spriteClass[w.icon] >= 0) continue;
    spriteClass[w.icon] = w.weaponClass;
    spriteVariant[w.icon] = w.maker;
    survey[w.icon] = w.weaponClass == 18 && w.maker == 10;
  }
  // Within a class, makers that share a maker number still differ by their sprite number.
  int unused = 0;
  for (int k = 0; k < 208; k++) {
    if (spriteClass[k] < 0) {
      spriteClass[k] = unused % 19;
      spriteVariant[k] = 10 + unused / 19;
      unused++;
    } else {
      spriteVariant[k] += 10 * (k % 2) * (spriteClass[k] == 15);
    }
  }
  ArtImage large(512, 416, 0);
  for (int k = 0; k < 208; k++) large.Blit(DrawSprite(spriteClass[k], spriteVariant[k], 32, survey[k]), 0, 0, 32, 32, (k % 16) * 32, (k / 16) * 32);
  ArtImage small(304, 16, 0);
  for (int c = 0; c < 19; c++) small.Blit(DrawSprite(c, 0, 16), 0, 0, 16, 16, c * 16, 0);
  // The code files' own colour table only serves a person looking at them: the game recolours
  // the codes.
  DibColor codes[16] = {{0, 0, 0, 0}, {230, 190, 150, 0}, {190, 110, 40, 0}, {100, 40, 16, 0}, {30, 26, 26, 0}};
  art.AddBitmap4("unitl.bmp", large, codes, "208 large unit sprites in colour codes 0-4");
  art.AddBitmap4("units.bmp", small, codes, "19 small unit sprites in colour codes 0-4");
  // The 16-pixel icon sheets: class columns, rows nations 1-4 and the replenishment row.
  ArtImage icons(304, 80, 0);
  for (int row = 1; row <= 5; row++) {
    uint8_t colours[5];
    CodeColours(art, row, colours);
    for (int c = 0; c < 19; c++) {
      ArtImage sprite = DrawSprite(c, 0, 16);
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) icons.Set(c * 16 + x, (row - 1) * 16 + y, colours[sprite.Get(x, y) & 7]);
    }
  }
  art.AddBitmap("unit_s.bmp", kArtProgramFolder, "", icons, 0, "16-pixel class icons, rows nations 1-4 and replenishment");
  art.AddBitmap("unit_rf.bmp", kArtProgramFolder, "", icons, 0, "16-pixel class icons of the battle strength rows");
}
