// paint_dialogs.cpp -- the pictures of the dialogs of play: the hexagon behind a unit's
// picture (155), the loss marks of the battle panels ("BATTEN", "BATTEN1"), the unit details
// form (8809), the occupation scenes (8793), the market picture (8806), the surrender picture
// (8795) and the eleven nationality flags (8600-8610).
//
// The same look as the tool windows: window colour 204, sunken white boxes where a dialog
// writes a value, labels in the 12-pixel glyphs; scenes are plain shapes in the map's colours.
#include <cmath>

#include "tools/artgen/art_kit.h"

namespace {

void Label(const ArtContext& art, ArtImage& img, int x, int y, const char* key) {
  art.font.Draw(img, x, y, art.Label(key), art.palette("outline"));
}

void LabelCentred(const ArtContext& art, ArtImage& img, int x, int y, int w, int h, const char* key) {
  art.font.DrawCentred(img, x, y, w, h, art.Label(key), art.palette("outline"));
}

// Nearest-neighbour enlargement by an integer factor.
ArtImage Enlarge(const ArtImage& source, int factor) {
  ArtImage out(source.Width() * factor, source.Height() * factor, 0);
  for (int y = 0; y < out.Height(); y++)
    for (int x = 0; x < out.Width(); x++) out.Set(x, y, source.Get(x / factor, y / factor));
  return out;
}

// ---------------------------------------------------------------- 155

// The hexagon behind a 32-pixel unit picture: a light well lit from the upper left, black
// (the key) outside the hex.
void PaintHexBackground(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage shape = MakeHexShape(32), edge = MakeHexEdge(32);
  ArtImage img(32, 32, 0);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      if (!shape.Get(x, y)) continue;
      uint8_t c = edge.Get(x, y) ? (x + y < 32 ? p("ui.light") : p("ui.shadow")) : p("ui.grey223");
      img.Set(x, y, c);
    }
  art.AddBitmap("b155.bmp", kArtGameResource, "155", img, 0, "hexagon behind a unit picture (black outside)");
}

// ---------------------------------------------------------------- loss marks

// A cross of two thick strokes with an outline; black (the key) around it.
ArtImage LossMark(const ArtContext& art, uint8_t ink, uint8_t rim) {
  ArtImage sym(16, 16, 0);
  sym.FillPolygon({{2, 4}, {4, 2}, {8, 6}, {12, 2}, {14, 4}, {10, 8}, {14, 12}, {12, 14}, {8, 10}, {4, 14}, {2, 12}, {6, 8}}, ink);
  sym.Outline(rim);
  (void)art;
  return sym;
}

void PaintLossMarks(ArtContext& art) {
  const ArtPalette& p = art.palette;
  art.AddBitmap("batten.bmp", kArtGameResource, "BATTEN", LossMark(art, p("mark.attack"), p("outline")), 0,
                "loss mark of the battle forecast (on white)");
  art.AddBitmap("batten1.bmp", kArtGameResource, "BATTEN1", LossMark(art, p("sys.red"), p("sys.white")), 0,
                "loss mark of the battle result panel (on grey)");
}

// ---------------------------------------------------------------- 8809

// The unit details form, 489 x 345: the weapon's picture frame, the unit's values on the right,
// the weapon's rows, the cargo box and the table of the three weapon slots. The dialog writes
// every value at the places the boxes mark.
void PaintDetailsForm(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(489, 345, p("panel"));
  DrawBevel(art, img, 0, 0, 489, 345, 0);
  // The weapon picture.
  DrawWell(art, img, 27, 19, 291, 79);
  img.FillRect(29, 21, 261, 57, p("ui.dark"));
  // The unit.
  Label(art, img, 300, 11, "details.name");
  DrawSunkenBox(art, img, 354, 8, 481, 24);
  Label(art, img, 318, 27, "details.strength");
  DrawSunkenBox(art, img, 356, 26, 390, 39);
  Label(art, img, 410, 27, "details.morale");
  DrawSunkenBox(art, img, 440, 26, 473, 39);
  Label(art, img, 318, 43, "details.experience");
  DrawSunkenBox(art, img, 363, 42, 399, 55);
  Label(art, img, 410, 43, "details.rank");
  DrawSunkenBox(art, img, 440, 42, 473, 55);
  Label(art, img, 318, 61, "details.position");
  Label(art, img, 376, 61, "details.x");
  DrawSunkenBox(art, img, 384, 59, 418, 73);
  Label(art, img, 432, 61, "details.y");
  DrawSunkenBox(art, img, 440, 59, 473, 73);
  // The weapon.
  Label(art, img, 60, 84, "details.class");
  DrawSunkenBox(art, img, 112, 80, 212, 98);
  Label(art, img, 218, 84, "details.weapon");
  DrawSunkenBox(art, img, 254, 81, 394, 98);
  Label(art, img, 412, 84, "details.vision");
  DrawSunkenBox(art, img, 444, 81, 473, 98);
  Label(art, img, 60, 104, "details.move");
  DrawSunkenBox(art, img, 112, 102, 200, 118);
  Label(art, img, 218, 104, "details.ammo");
  DrawSunkenBox(art, img, 256, 102, 296, 118);
  Label(art, img, 300, 104, "details.speed");
  DrawSunkenBox(art, img, 336, 102, 380, 118);
  Label(art, img, 392, 104, "details.fuel");
  DrawSunkenBox(art, img, 422, 102, 473, 118);
  Label(art, img, 60, 124, "details.ability");
  DrawSunkenBox(art, img, 112, 121, 473, 138);
  Label(art, img, 60, 144, "details.supply");
  DrawSunkenBox(art, img, 112, 141, 473, 158);
  // Carrying or boarding, and the cargo names.
  Label(art, img, 20, 164, "details.cargo");
  DrawSunkenBox(art, img, 52, 161, 473, 223);
  // The weapon slots.
  DrawWell(art, img, 52, 229, 473, 305);
  LabelCentred(art, img, 108, 231, 100, 14, "details.attack");
  LabelCentred(art, img, 210, 231, 75, 14, "details.range");
  LabelCentred(art, img, 286, 231, 77, 14, "details.area");
  LabelCentred(art, img, 364, 231, 100, 14, "details.defence");
  const char* rows[3] = {"details.air", "details.ground", "details.sea"};
  for (int k = 0; k < 3; k++) {
    int y = 249 + 19 * k;
    Label(art, img, 62, y + 1, rows[k]);
    DrawSunkenBox(art, img, 108, y - 2, 206, y + 16);
    DrawSunkenBox(art, img, 210, y, 284, y + 15);
    DrawSunkenBox(art, img, 286, y, 362, y + 15);
    DrawSunkenBox(art, img, 364, y - 2, 462, y + 16);
  }
  art.AddBitmap("b8809.bmp", kArtGameResource, "8809", img, -1, "unit details form");
}

// ---------------------------------------------------------------- 8793

// A raised flag on a pole with its foot at (x, y) (gold: the notice is the same for every
// nation).
void Flag(const ArtContext& art, ArtImage& img, int x, int y, uint8_t cloth) {
  const ArtPalette& p = art.palette;
  img.FillRect(x, y - 44, 2, 44, p("bld.steel"));
  img.FillRect(x - 1, y - 46, 4, 3, p("rank.fill"));
  img.FillPolygon({{(double)x + 2, (double)y - 42}, {(double)x + 26, (double)y - 38}, {(double)x + 24, (double)y - 30},
                   {(double)x + 27, (double)y - 22}, {(double)x + 2, (double)y - 26}},
                  cloth);
  img.Line(x + 2, y - 42, x + 26, y - 38, p("outline"));
  img.Line(x + 2, y - 26, x + 27, y - 22, p("outline"));
}

// One scene of 208 x 112: sky, ground (or sea for the naval base), the building enlarged and a
// raised flag.
ArtImage OccupationScene(const ArtContext& art, int buildingKind) {
  const ArtPalette& p = art.palette;
  ArtImage scene(208, 112, p("sys.skyblue"));
  for (int y = 0; y < 34; y++)
    if (y % 6 == 0) scene.FillRect(0, y, 208, 1, p("splash.1"));
  scene.FillEllipse(36, 20, 14, 6, p("sys.white"));
  scene.FillEllipse(50, 17, 10, 5, p("sys.white"));
  scene.FillEllipse(164, 26, 16, 5, p("sys.white"));
  scene.FillRect(0, 72, 208, 40, buildingKind == 3 ? p("sea.2") : p("plain.2"));
  scene.FillRect(0, 72, 208, 2, buildingKind == 3 ? p("sea.wave") : p("plain.1"));
  if (buildingKind >= 0) {
    ArtImage tile = DrawBuildingTile(art, buildingKind, 0, 32, buildingKind == 3 ? 0 : -1);
    ArtImage big = Enlarge(tile, 3);
    scene.Blit(big, 0, 0, 96, 96, 56, 12);
  }
  Flag(art, scene, 160, 100, p("yellow.2"));
  scene.FrameRect(0, 0, 208, 112, p("outline"));
  return scene;
}

void PaintOccupationSheet(ArtContext& art) {
  // Columns of row 0: air base, army base, naval base; row 1: capital, city, (unused).
  const int kinds[2][3] = {{1, 2, 3}, {0, 4, -1}};
  ArtImage sheet(624, 224, 0);
  for (int row = 0; row < 2; row++)
    for (int column = 0; column < 3; column++) {
      ArtImage scene = OccupationScene(art, kinds[row][column]);
      sheet.Blit(scene, 0, 0, 208, 112, column * 208, row * 112, 0);
    }
  art.AddBitmap("b8793.bmp", kArtGameResource, "8793", sheet, -1,
                "occupation scenes: row 0 air, army, naval base; row 1 capital, city");
}

// ---------------------------------------------------------------- 8806

// The market: a board with a price curve over a stack of coins, 128 x 152.
void PaintMarketPicture(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(128, 152, p("panel"));
  DrawBevel(art, img, 0, 0, 128, 152, 0);
  DrawWell(art, img, 8, 8, 119, 95);
  img.FillRect(10, 10, 108, 84, p("ui.box"));
  for (int i = 0; i < 5; i++) img.FillRect(12, 16 + i * 16, 104, 1, p("ui.grey223"));
  for (int i = 0; i < 6; i++) img.FillRect(16 + i * 20, 12, 1, 80, p("ui.grey223"));
  const int curve[7][2] = {{14, 80}, {30, 66}, {46, 72}, {62, 50}, {78, 56}, {94, 34}, {112, 22}};
  for (int i = 0; i + 1 < 7; i++) {
    img.Line(curve[i][0], curve[i][1], curve[i + 1][0], curve[i + 1][1], p("graph.green"));
    img.Line(curve[i][0], curve[i][1] + 1, curve[i + 1][0], curve[i + 1][1] + 1, p("graph.green"));
  }
  img.FillPolygon({{104, 16}, {116, 20}, {108, 28}}, p("graph.green"));
  for (int stack = 0; stack < 3; stack++) {
    int x = 30 + stack * 34, height = 3 + stack * 2;
    for (int i = 0; i < height; i++) {
      double cy = 140 - i * 5;
      img.FillEllipse(x, cy + 1.5, 13, 4, p("yellow.3"));
      img.FillEllipse(x, cy, 13, 4, p("rank.fill"));
    }
    img.FillEllipse(x, 140 - (height - 1) * 5, 9, 2.4, p("yellow.1"));
  }
  art.AddBitmap("b8806.bmp", kArtGameResource, "8806", img, -1, "market price picture");
}

// ---------------------------------------------------------------- 8795

// The surrender: a white flag over a quiet field, 128 x 112.
void PaintSurrenderPicture(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(128, 112, p("smoke.1"));
  for (int y = 0; y < 70; y += 5) img.FillRect(0, y, 128, 2, p("sys.silver"));
  img.FillRect(0, 78, 128, 34, p("waste.2"));
  img.FillRect(0, 78, 128, 2, p("waste.1"));
  img.FillPolygon({{0, 80}, {20, 70}, {44, 78}, {60, 72}, {80, 80}}, p("waste.3"));
  img.FillRect(48, 14, 3, 86, p("forest.trunk"));
  img.FillPolygon({{51, 16}, {78, 19}, {100, 16}, {104, 34}, {80, 38}, {51, 35}}, p("sys.white"));
  img.Line(51, 16, 78, 19, p("ui.shadow"));
  img.Line(78, 19, 100, 16, p("ui.shadow"));
  img.Line(100, 16, 104, 34, p("ui.shadow"));
  img.Line(104, 34, 80, 38, p("ui.shadow"));
  img.Line(80, 38, 51, 35, p("ui.shadow"));
  img.FillEllipse(49.5, 13, 3, 3, p("rank.fill"));
  img.FrameRect(0, 0, 128, 112, p("outline"));
  art.AddBitmap("b8795.bmp", kArtGameResource, "8795", img, -1, "surrender picture");
}

// ---------------------------------------------------------------- 8600-8610

enum { kFlagWidth = 20, kFlagHeight = 14 };

void Stripes(ArtImage& f, int vertical, uint8_t a, uint8_t b, uint8_t c) {
  uint8_t band[3] = {a, b, c};
  for (int i = 0; i < 3; i++) {
    if (vertical)
      f.FillRect(1 + i * 6, 1, i == 2 ? 6 : 6, kFlagHeight - 2, band[i]);
    else
      f.FillRect(1, 1 + i * 4, kFlagWidth - 2, 4, band[i]);
  }
}

// Flag of maker nationality n (0-9 the makers' nations, 10 none), 20 x 14 with a dark rim.
ArtImage DrawFlag(const ArtContext& art, int n) {
  const ArtPalette& p = art.palette;
  uint8_t white = p("sys.white"), red = p("red.2"), blue = p("blue.2"), navy = p("blue.3"), yellow = p("yellow.2");
  ArtImage f(kFlagWidth, kFlagHeight, white);
  switch (n) {
    case 0:  // stripes and a blue corner
      for (int i = 0; i < 6; i++) f.FillRect(1, 1 + i * 2, kFlagWidth - 2, 1, red);
      f.FillRect(1, 1, 8, 6, navy);
      for (int i = 0; i < 3; i++) f.Set(3 + i * 2, 3, white), f.Set(3 + i * 2, 5, white);
      break;
    case 1: Stripes(f, 0, white, blue, red); break;
    case 2: Stripes(f, 0, p("ui.nearblack"), red, yellow); break;
    case 3:  // blue with a crossed cross
      f.FillRect(1, 1, kFlagWidth - 2, kFlagHeight - 2, navy);
      f.Line(1, 1, 18, 12, white), f.Line(1, 12, 18, 1, white);
      f.FillRect(1, 5, kFlagWidth - 2, 4, white), f.FillRect(8, 1, 4, kFlagHeight - 2, white);
      f.FillRect(1, 6, kFlagWidth - 2, 2, red), f.FillRect(9, 1, 2, kFlagHeight - 2, red);
      break;
    case 4: Stripes(f, 1, blue, white, red); break;
    case 5: Stripes(f, 1, p("green.2"), white, red); break;
    case 6:  // blue with a yellow cross
      f.FillRect(1, 1, kFlagWidth - 2, kFlagHeight - 2, blue);
      f.FillRect(1, 6, kFlagWidth - 2, 2, yellow), f.FillRect(6, 1, 2, kFlagHeight - 2, yellow);
      break;
    case 7:  // white, two blue bands and a star of two triangles
      f.FillRect(1, 2, kFlagWidth - 2, 2, blue), f.FillRect(1, 10, kFlagWidth - 2, 2, blue);
      f.FillPolygon({{10, 4.5}, {13, 9}, {7, 9}}, blue);
      f.FillPolygon({{10, 10}, {13, 5.5}, {7, 5.5}}, blue);
      f.FillPolygon({{10, 6}, {11.5, 8}, {8.5, 8}}, white);
      break;
    case 8:  // red with a yellow star
      f.FillRect(1, 1, kFlagWidth - 2, kFlagHeight - 2, red);
      f.FillPolygon({{5, 2}, {6.2, 5}, {9, 5}, {6.8, 6.8}, {7.6, 9.8}, {5, 8}, {2.4, 9.8}, {3.2, 6.8}, {1, 5}, {3.8, 5}}, yellow);
      break;
    case 9: f.FillEllipse(10, 7, 3.6, 3.6, red); break;
    default:  // none: grey with a dash
      f.FillRect(1, 1, kFlagWidth - 2, kFlagHeight - 2, p("ui.grey223"));
      f.FillRect(5, 6, 10, 2, p("ui.shadow"));
      break;
  }
  f.FrameRect(0, 0, kFlagWidth, kFlagHeight, p("outline"));
  return f;
}

void PaintNationalityFlags(ArtContext& art) {
  for (int n = 0; n <= 10; n++) {
    std::string number = std::to_string(8600 + n);
    art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, DrawFlag(art, n), -1,
                  "nationality flag " + std::to_string(n));
  }
}

}  // namespace

ArtImage DrawNationalityFlag(const ArtContext& art, int nationality) { return DrawFlag(art, nationality); }

void PaintDialogPictures(ArtContext& art) {
  PaintHexBackground(art);
  PaintLossMarks(art);
  PaintDetailsForm(art);
  PaintOccupationSheet(art);
  PaintMarketPicture(art);
  PaintSurrenderPicture(art);
  PaintNationalityFlags(art);
}
