// art_panels.cpp -- the tool windows' pictures: the tool panel's background (8100), its buttons
// (8200-8244) and phase icons (136), the HQ overview's mode buttons (8245-8253), the command
// window's button sheet (8976) and the backgrounds of the unit and terrain information windows
// (8002, 8003).
//
// One look for all: window colour 204, raised buttons lit from the upper left (white and light
// edges up and left, shadow and near-black down and right), sunken wells and white value boxes;
// a pushed button is sunken with its face moved one pixel down and right, a disabled one shows
// its label embossed in grey.
#include <cmath>
#include <cstdio>

#include "tools/artgen/art_kit.h"

namespace {

// A white box for a value the window writes, sunken; w x h at (x, y).
void ValueBox(const ArtContext& art, ArtImage& img, int x, int y, int w, int h) { DrawValueBox(art, img, x, y, w, h); }

// A sunken well behind a group of buttons; w x h at (x, y).
void Well(const ArtContext& art, ArtImage& img, int x, int y, int w, int h) { DrawWell(art, img, x, y, x + w - 1, y + h - 1); }

// The hex frame in which a window draws a 32-pixel picture at (x, y).
void HexFrame(const ArtContext& art, ArtImage& img, int x, int y) {
  const ArtPalette& p = art.palette;
  ArtImage shape = MakeHexShape(32), edge = MakeHexEdge(32);
  img.FillRect(x - 2, y - 2, 36, 36, p("panel"));
  for (int j = 0; j < 32; j++)
    for (int i = 0; i < 32; i++)
      if (shape.Get(i, j)) img.Set(x + i, y + j, edge.Get(i, j) ? (i + j < 32 ? p("ui.shadow") : p("ui.light")) : p("ui.well"));
}

enum { kButtonUp = 0, kButtonDown = 1, kButtonDisabled = 2 };

// A button face of w x h with a label or an icon drawn by `face` at the given offset.
template <typename Face>
ArtImage Button(const ArtContext& art, int w, int h, int state, Face face) {
  const ArtPalette& p = art.palette;
  ArtImage b(w, h, p("panel"));
  DrawBevel(art, b, 0, 0, w, h, state == kButtonDown);
  int d = state == kButtonDown ? 1 : 0;
  face(b, d, state == kButtonDisabled);
  return b;
}

ArtImage LabelButton(const ArtContext& art, int w, int h, int state, const std::string& text) {
  return Button(art, w, h, state,
                [&](ArtImage& b, int d, int disabled) { DrawButtonLabel(art, b, w, h, d, disabled, text); });
}

void PaintToolPanel(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage bg(152, 176, p("panel"));
  DrawBevel(art, bg, 0, 0, 152, 176, 0);
  art.font.Draw(bg, 3, 5, art.Label("panel.turn"), p("outline"));
  ValueBox(art, bg, 38, 3, 30, 18);
  art.font.Draw(bg, 78, 5, art.Label("panel.phase"), p("outline"));
  ValueBox(art, bg, 113, 2, 38, 20);
  Well(art, bg, 3, 23, 146, 62);
  Well(art, bg, 3, 87, 146, 62);
  Well(art, bg, 3, 151, 146, 22);
  art.AddBitmap("b8100.bmp", kArtGameResource, "8100", bg, -1, "tool panel background");
  // Buttons 3100-3114: normal id + 5100, pushed id + 5115, disabled id + 5130.
  for (int id = 3100; id <= 3114; id++) {
    int w = id >= 3113 ? 144 : 72;
    const std::string& text = art.Label("tool." + std::to_string(id));
    const char* what[3] = {"tool panel button", "tool panel button pushed", "tool panel button disabled"};
    const int offset[3] = {5100, 5115, 5130};
    for (int state = 0; state < 3; state++) {
      std::string number = std::to_string(id + offset[state]);
      art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, LabelButton(art, w, 20, state, text), -1,
                    std::string(what[state]) + " " + std::to_string(id));
    }
  }
}

// Phase icons, 32 x 16, on the nation's colour: income, supply, replenishment, action, production.
void DrawPhaseIcon(const ArtContext& art, ArtImage& img, int x0, int nation, int icon) {
  const ArtPalette& p = art.palette;
  OwnerShades o = GetOwnerShades(art, nation);
  img.FillRect(x0, 0, 32, 16, o.body);
  img.FillRect(x0, 0, 32, 1, o.light);
  img.FillRect(x0, 0, 1, 16, o.light);
  img.FillRect(x0, 15, 32, 1, o.dark);
  img.FillRect(x0 + 31, 0, 1, 16, o.dark);
  ArtImage sym(32, 16, 0);
  uint8_t ink = p("sys.white"), fill = p("rank.fill");
  switch (icon) {
    case 0:  // income: a stack of coins
      for (int i = 0; i < 3; i++) {
        sym.FillEllipse(16, 11.5 - i * 2.5, 6, 2.2, fill);
        sym.FillEllipse(16, 10.5 - i * 2.5, 6, 2.2, ink);
      }
      sym.FillEllipse(16, 5.5, 5, 1.6, fill);
      break;
    case 1:  // supply: a crate
      sym.FillRect(10, 4, 12, 9, p("bld.wood"));
      sym.FrameRect(10, 4, 12, 9, ink);
      sym.Line(10, 4, 21, 12, ink);
      sym.Line(21, 4, 10, 12, ink);
      break;
    case 2:  // replenishment: a cross
      sym.FillRect(14, 3, 4, 10, ink);
      sym.FillRect(11, 6, 10, 4, ink);
      break;
    case 3:  // action: an arrow forward
      sym.FillPolygon({{8, 6}, {17, 6}, {17, 3}, {24, 8}, {17, 13}, {17, 10}, {8, 10}}, ink);
      break;
    default:  // production: a gear
      for (int t = 0; t < 8; t++) {
        double a = t * 3.14159 / 4;
        sym.FillEllipse(16 + std::cos(a) * 5, 8 + std::sin(a) * 5, 1.6, 1.6, ink);
      }
      sym.FillEllipse(16, 8, 5, 5, ink);
      sym.FillEllipse(16, 8, 2, 2, o.body);
      break;
  }
  sym.Outline(p("outline"));
  img.Blit(sym, 0, 0, 32, 16, x0, 0);
}

void PaintPhaseSheet(ArtContext& art) {
  ArtImage sheet(640, 16, 0);
  for (int nation = 1; nation <= 4; nation++)
    for (int icon = 0; icon < 5; icon++) DrawPhaseIcon(art, sheet, (nation - 1) * 160 + icon * 32, nation, icon);
  art.AddBitmap("b136.bmp", kArtGameResource, "136", sheet, -1, "phase icons: five per nation");
}

void PaintHqButtons(ArtContext& art) {
  for (int mode = 0; mode < 3; mode++) {
    const std::string& text = art.Label("hq." + std::to_string(3150 + mode));
    for (int state = 0; state < 3; state++) {
      std::string number = std::to_string(8245 + mode + 3 * state);
      art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, LabelButton(art, 48, 20, state, text), -1,
                    "HQ mode button " + std::to_string(3150 + mode));
    }
  }
}

// The command icons of 22 x 22: battle, merge, transform, stow or land, load or board, cancel.
void DrawCommandIcon(const ArtContext& art, ArtImage& icon, int which, int d) {
  const ArtPalette& p = art.palette;
  ArtImage sym(22, 22, 0);
  uint8_t red = p("mark.attack"), blue = p("blue.2"), green = p("green.2"), white = p("sys.white"), amber = p("rank.fill");
  switch (which) {
    case 0:  // battle: a burst
      sym.FillPolygon({{11, 3}, {13, 8}, {19, 6}, {15, 11}, {19, 16}, {13, 14}, {11, 19}, {9, 14}, {3, 16}, {7, 11}, {3, 6}, {9, 8}}, red);
      sym.FillEllipse(11, 11, 3, 3, amber);
      break;
    case 1:  // merge: two arrows joining
      sym.FillPolygon({{3, 5}, {7, 5}, {12, 10}, {12, 12}, {10, 12}, {3, 7}}, blue);
      sym.FillPolygon({{3, 17}, {7, 17}, {12, 12}, {12, 10}, {10, 10}, {3, 15}}, blue);
      sym.FillPolygon({{11, 9}, {15, 9}, {15, 6}, {20, 11}, {15, 16}, {15, 13}, {11, 13}}, blue);
      break;
    case 2: {  // transform: two curved arrows in a circle
      for (int a = 0; a < 360; a += 3) {
        double r = a * 3.14159 / 180;
        if ((a > 20 && a < 160) || (a > 200 && a < 340)) sym.FillEllipse(11 + std::cos(r) * 6, 11 + std::sin(r) * 6, 1.3, 1.3, green);
      }
      sym.FillPolygon({{14, 2}, {19, 6}, {13, 8}}, green);
      sym.FillPolygon({{8, 20}, {3, 16}, {9, 14}}, green);
      break;
    }
    case 3:  // stow or land: an arrow down into a shelter
      sym.FillPolygon({{9, 2}, {13, 2}, {13, 8}, {16, 8}, {11, 13}, {6, 8}, {9, 8}}, blue);
      sym.FillRect(3, 14, 16, 2, p("bld.steel"));
      sym.FillRect(3, 14, 2, 6, p("bld.steel"));
      sym.FillRect(17, 14, 2, 6, p("bld.steel"));
      break;
    case 4:  // load or board: an arrow up onto a deck
      sym.FillPolygon({{9, 13}, {13, 13}, {13, 7}, {16, 7}, {11, 2}, {6, 7}, {9, 7}}, blue);
      sym.FillPolygon({{2, 15}, {20, 15}, {17, 20}, {5, 20}}, p("bld.steel"));
      break;
    default:  // cancel: a cross
      sym.FillPolygon({{4, 6}, {6, 4}, {11, 9}, {16, 4}, {18, 6}, {13, 11}, {18, 16}, {16, 18}, {11, 13}, {6, 18}, {4, 16}, {9, 11}}, red);
      break;
  }
  (void)white;
  sym.Outline(p("outline"));
  icon.Blit(sym, 0, 0, 22, 22, d, d);
}

void PaintCommandSheet(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage sheet(154, 66, p("panel"));
  for (int state = 0; state < 3; state++) {
    for (int col = 0; col < 7; col++) {
      ArtImage b = Button(art, 22, 22, state, [&](ArtImage& img, int d, int disabled) {
        if (col == 6) return;
        ArtImage icon(22, 22, 0);
        DrawCommandIcon(art, icon, col, d);
        if (disabled) {
          // Embossed grey: the shape in white one pixel down-right, then in the disabled grey.
          for (int y = 0; y < 22; y++)
            for (int x = 0; x < 22; x++)
              if (icon.Get(x, y) && icon.Get(x, y) != p("outline")) img.Set(x + 1, y + 1, p("sys.white"));
          for (int y = 0; y < 22; y++)
            for (int x = 0; x < 22; x++)
              if (icon.Get(x, y) && icon.Get(x, y) != p("outline")) img.Set(x, y, p("ui.disabled"));
        } else {
          img.Blit(icon, 2, 2, 18, 18, 2, 2);
        }
      });
      sheet.Blit(b, 0, 0, 22, 22, col * 22, state * 22, 0);
    }
  }
  art.AddBitmap("b8976.bmp", kArtGameResource, "8976", sheet, -1, "command buttons: six columns, rows normal, pushed, disabled");
}

void LabelAt(const ArtContext& art, ArtImage& img, int x, int y, const char* key) {
  art.font.Draw(img, x, y, art.Label(key), art.palette("outline"));
}

void PaintInfoBackgrounds(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage unit(152, 88, p("panel"));
  HexFrame(art, unit, 4, 4);
  ValueBox(art, unit, 45, 4, 104, 16);
  ValueBox(art, unit, 45, 22, 104, 16);
  LabelAt(art, unit, 24, 42, "unitinfo.rank");
  ValueBox(art, unit, 50, 40, 15, 16);
  // Ten progress cells at 68 + 8i, 42 (8 x 12), in a sunken strip.
  Well(art, unit, 67, 41, 82, 14);
  for (int i = 0; i < 10; i++) unit.FrameRect(68 + 8 * i, 42, 8, 12, p("ui.shadow"));
  LabelAt(art, unit, 94, 58, "unitinfo.move");
  ValueBox(art, unit, 130, 57, 19, 14);
  LabelAt(art, unit, 3, 74, "unitinfo.morale");
  ValueBox(art, unit, 26, 73, 19, 14);
  LabelAt(art, unit, 50, 74, "unitinfo.fuel");
  ValueBox(art, unit, 74, 73, 24, 14);
  LabelAt(art, unit, 104, 74, "unitinfo.ammo");
  ValueBox(art, unit, 130, 73, 19, 14);
  art.AddBitmap("b8002.bmp", kArtGameResource, "8002", unit, -1, "unit information background");

  ArtImage terrain(152, 40, p("panel"));
  HexFrame(art, terrain, 4, 4);
  ValueBox(art, terrain, 45, 4, 104, 16);
  LabelAt(art, terrain, 45, 24, "terrinfo.sight");
  ValueBox(art, terrain, 70, 23, 18, 14);
  LabelAt(art, terrain, 91, 24, "terrinfo.income");
  ValueBox(art, terrain, 114, 23, 35, 14);
  art.AddBitmap("b8003.bmp", kArtGameResource, "8003", terrain, -1, "terrain information background");
}

// The one-pixel sunken edge of a box or well: shadow up and left, light down and right.
void SunkenEdge(const ArtContext& art, ArtImage& img, int x, int y, int r, int b) {
  const ArtPalette& p = art.palette;
  int w = r - x + 1, h = b - y + 1;
  img.FillRect(x, y, w, 1, p("ui.shadow"));
  img.FillRect(x, y, 1, h, p("ui.shadow"));
  img.FillRect(x, y + h - 1, w, 1, p("ui.light"));
  img.FillRect(x + w - 1, y, 1, h, p("ui.light"));
}

}  // namespace

void DrawValueBox(const ArtContext& art, ArtImage& img, int x, int y, int w, int h) {
  DrawSunkenBox(art, img, x, y, x + w - 1, y + h - 1);
}

void DrawBevel(const ArtContext& art, ArtImage& image, int x, int y, int w, int h, int pressed) {
  const ArtPalette& p = art.palette;
  uint8_t tl1 = pressed ? p("outline") : p("sys.white"), tl2 = pressed ? p("ui.shadow") : p("ui.light");
  uint8_t br1 = pressed ? p("sys.white") : p("outline"), br2 = pressed ? p("ui.light") : p("ui.shadow");
  image.FillRect(x, y, w, 1, tl1);
  image.FillRect(x, y, 1, h, tl1);
  image.FillRect(x + 1, y + 1, w - 2, 1, tl2);
  image.FillRect(x + 1, y + 1, 1, h - 2, tl2);
  image.FillRect(x, y + h - 1, w, 1, br1);
  image.FillRect(x + w - 1, y, 1, h, br1);
  image.FillRect(x + 1, y + h - 2, w - 2, 1, br2);
  image.FillRect(x + w - 2, y + 1, 1, h - 2, br2);
}

void DrawButtonLabel(const ArtContext& art, ArtImage& face, int w, int h, int d, int disabled, const std::string& text) {
  const ArtPalette& p = art.palette;
  if (disabled) {
    art.font.DrawCentred(face, 1, 1, w, h, text, p("sys.white"));
    art.font.DrawCentred(face, 0, 0, w, h, text, p("ui.disabled"));
  } else {
    art.font.DrawCentred(face, d, d + (h - 12) % 2, w, h, text, p("outline"));
  }
}

void DrawSunkenBox(const ArtContext& art, ArtImage& image, int x, int y, int r, int b) {
  const ArtPalette& p = art.palette;
  image.FillRect(x, y, r - x + 1, b - y + 1, p("ui.box"));
  SunkenEdge(art, image, x, y, r, b);
}

void DrawWell(const ArtContext& art, ArtImage& image, int x, int y, int r, int b) {
  const ArtPalette& p = art.palette;
  image.FillRect(x, y, r - x + 1, b - y + 1, p("ui.well"));
  SunkenEdge(art, image, x, y, r, b);
}

void PaintPanels(ArtContext& art) {
  PaintToolPanel(art);
  PaintPhaseSheet(art);
  PaintHqButtons(art);
  PaintCommandSheet(art);
  PaintInfoBackgrounds(art);
}
