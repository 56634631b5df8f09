// art_tables.cpp -- the pictures of the reference windows: the unit table's column headers
// (8725-8736, the sort column's 8836-8847) and bottom-bar buttons (8716-8724); the status
// table's page buttons (8700-8704, pressed 8708-8712), its row labels (8794) and the four site
// patterns ("amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp"); the weapon
// encyclopaedia's column headers (8947-8957, pressed 8958-8968), the details page (8808), its
// rating sheet (8797) and its transform button (8969-8974); the backgrounds of the two small
// label windows (125, 126).
//
// One look with the tool windows: window colour 204, raised cells lit from the upper left, and
// the chosen one (the sort column, the shown page) sunken on the selection tint with its label
// moved one pixel down and right. Attack is a red sword, defence a blue shield, in the headers
// as on the rating sheet, so the two groups of air, ground and sea columns read apart.
#include <string>

#include "tools/artgen/art_kit.h"

namespace {

enum CellState { kCellRaised = 0, kCellChosen = 1, kCellDisabled = 2 };

// A cell of w x h in a state with a face drawn by `face`(image, offset, disabled).
template <typename Face>
ArtImage Cell(const ArtContext& art, int w, int h, CellState state, Face face) {
  const ArtPalette& p = art.palette;
  ArtImage cell(w, h, state == kCellChosen ? p("ui.select") : p("panel"));
  DrawBevel(art, cell, 0, 0, w, h, state == kCellChosen);
  face(cell, state == kCellChosen ? 1 : 0, state == kCellDisabled);
  return cell;
}

// A cell with a centred label; a disabled one embossed in grey.
ArtImage TextCell(const ArtContext& art, int w, int h, CellState state, const std::string& text) {
  return Cell(art, w, h, state,
              [&](ArtImage& img, int d, int disabled) { DrawButtonLabel(art, img, w, h, d, disabled, text); });
}

// Small symbols of 7 x 12 pixels: '#' ink.
const char* const kSwordSymbol[12] = {"...#...", "..###..", "..###..", "..###..", "..###..", "..###..",
                                      "..###..", "#######", "...#...", "...#...", "..###..", "......."};
const char* const kShieldSymbol[12] = {".......", "#######", "#######", "#######", "#######", "#######",
                                       ".#####.", ".#####.", "..###..", "...#...", ".......", "......."};

void DrawSymbol(ArtImage& img, int x, int y, const char* const rows[12], uint8_t ink) {
  for (int r = 0; r < 12; r++)
    for (int c = 0; rows[r][c]; c++)
      if (rows[r][c] == '#') img.Set(x + c, y + r, ink);
}

// ---------------------------------------------------------------- unit table

void PaintUnitTablePictures(ArtContext& art) {
  static const int kWidths[12] = {24, 24, 48, 48, 136, 136, 32, 28, 32, 32, 32, 44};
  for (int c = 0; c < 12; c++) {
    const std::string& text = art.Label("utable." + std::to_string(c));
    const std::string normal = std::to_string(8725 + c), sorted = std::to_string(8836 + c);
    art.AddBitmap("b" + normal + ".bmp", kArtGameResource, normal, TextCell(art, kWidths[c], 20, kCellRaised, text), -1,
                  "unit table header, column " + std::to_string(c));
    art.AddBitmap("b" + sorted + ".bmp", kArtGameResource, sorted, TextCell(art, kWidths[c], 20, kCellChosen, text), -1,
                  "unit table header of the sort column, column " + std::to_string(c));
  }
  // Bottom bar: information, rename, select; normal 8716-8718, pushed 8719-8721, disabled
  // 8722-8724.
  const char* const what[3] = {"unit table button", "unit table button pushed", "unit table button disabled"};
  for (int b = 0; b < 3; b++) {
    const std::string& text = art.Label("ubar." + std::to_string(b));
    for (int state = 0; state < 3; state++) {
      std::string number = std::to_string(8716 + b + 3 * state);
      art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, TextCell(art, 48, 16, (CellState)state, text), -1,
                    std::string(what[state]) + " " + std::to_string(20019 + b));
    }
  }
}

// ---------------------------------------------------------------- status table

// A 16-pixel picture in colour codes (1 lit, 2 body, 3 shade, 4 outline) in an owner's shades.
void PasteCoded(const ArtContext& art, ArtImage& img, const ArtImage& coded, int x, int y) {
  OwnerShades o = GetOwnerShades(art, 1);
  const uint8_t colours[5] = {0, o.light, o.body, o.dark, art.palette("outline")};
  for (int j = 0; j < coded.Height(); j++)
    for (int i = 0; i < coded.Width(); i++) {
      uint8_t v = coded.Get(i, j);
      if (v >= 1 && v <= 4) img.Set(x + i, y + j, colours[v]);
    }
}

// The row labels of the territory and military pages, 80 x 198: the left 40 pixels four rows of
// 33 (air base, army base, naval base, city) with the building's picture, the right 40 pixels
// six rows (aircraft, attack helicopters, combat vehicles, general vehicles, mobile infantry,
// ships) with a unit of the group. Rows alternate white and light grey like the plot's bands.
void PaintStatusLabels(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(80, 198, p("panel"));
  auto row = [&](int x, int r, const std::string& text) {
    img.FillRect(x, 33 * r, 40, 33, r % 2 ? p("sys.silver") : p("sys.white"));
    img.FillRect(x, 33 * r + 32, 40, 1, p("ui.shadow"));
    art.font.DrawCentred(img, x, 33 * r + 19, 40, 12, text, p("outline"));
  };
  static const int kSiteKinds[4] = {1, 2, 3, 4};  // air base, army base, naval base, city
  for (int r = 0; r < 4; r++) {
    row(0, r, art.Label("status.site." + std::to_string(r)));
    ArtImage tile = DrawBuildingTile(art, kSiteKinds[r], 5, 16, kSiteKinds[r] == 3 ? 0 : -1);
    img.Paste(tile, 12, 33 * r + 2);
  }
  static const int kGroupClasses[6] = {1, 4, 6, 8, 18, 13};  // a weapon class of each group
  for (int r = 0; r < 6; r++) {
    row(40, r, art.Label("status.group." + std::to_string(r)));
    PasteCoded(art, img, DrawUnitSilhouette(kGroupClasses[r], 0, 16), 52, 33 * r + 2);
  }
  img.FillRect(39, 0, 1, 198, p("ui.shadow"));
  img.Replace(0, 0, 80, 198, 0, p("ui.nearblack"));
  art.AddBitmap("b8794.bmp", kArtGameResource, "8794", img, -1, "status table row labels: site kinds and unit groups");
}

// A 16 x 16 pattern from rows of letters, each letter a colour.
ArtImage Pattern(const char* const rows[16], const std::string& letters, const uint8_t* colours) {
  ArtImage img(16, 16, colours[0]);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      size_t k = letters.find(rows[y][x]);
      if (k != std::string::npos) img.Set(x, y, colours[k]);
    }
  return img;
}

// The pattern brushes of the site kinds: aircraft over the sky for air bases, camouflage for
// army bases, waves for naval bases and brick walls with windows for cities.
void PaintSitePatterns(ArtContext& art) {
  const ArtPalette& p = art.palette;
  static const char* const kAir[16] = {
      "................", "...b............", "...b............", ".bbbbb..........", "...b............",
      "...b............", "..bbb...........", "................", "................", "...........b....",
      "...........b....", ".........bbbbb..", "...........b....", "...........b....", "..........bbb...",
      "................"};
  static const char* const kArmy[16] = {
      "aaggg.....yyy...", "aaaggg....yyyy..", ".aaggg.....yy...", "..agg....aaa....", "........aaaaa...",
      "yy......aaggaa..", "yyy......aggg...", ".yy.......gg....", "......yyy.......", ".....yyyyy...aa.",
      "gg...yyaayy.aaaa", "ggg...aaaa...aag", ".ggg...aa.....gg", "..gg........ggg.", "aa.....ggg..gg..",
      "aaa...ggggg....."};
  static const char* const kSea[16] = {
      "................", "................", "..ww............", ".w..w......ww...", "w....w....w..w..",
      "......wwww....ww", "................", "................", "................", "................",
      "..........ww....", ".ww......w..w...", "w..w....w....w..", "....wwww......ww", "................",
      "................"};
  static const char* const kCity[16] = {
      "mmmmmmmmmmmmmmmm", "bbbbbbbmbbbbbbbm", "bwwbwwbmbwwbwwbm", "bwwbwwbmbwwbwwbm", "bbbbbbbmbbbbbbbm",
      "mmmmmmmmmmmmmmmm", "bbbmbbbbbbbmbbbb", "wwbmbwwbwwbmbwwb", "wwbmbwwbwwbmbwwb", "bbbmbbbbbbbmbbbb",
      "mmmmmmmmmmmmmmmm", "bbbbbbbmbbbbbbbm", "bwwbwwbmbwwbwwbm", "bwwbwwbmbwwbwwbm", "bbbbbbbmbbbbbbbm",
      "mmmmmmmmmmmmmmmm"};
  const uint8_t air[2] = {p("sys.skyblue"), p("blue.3")};
  const uint8_t army[4] = {p("green.a1"), p("green.a3"), p("green.a2"), p("yellow.a2")};
  const uint8_t sea[2] = {p("sea.2"), p("sea.wave")};
  const uint8_t city[4] = {p("bld.roof"), p("bld.roof"), p("bld.glass"), p("bld.wallshade")};
  art.AddBitmap("amiair.bmp", kArtProgramFolder, "", Pattern(kAir, ".b", air), -1, "air base pattern of the status table");
  art.AddBitmap("amisuf.bmp", kArtProgramFolder, "", Pattern(kArmy, ".agy", army), -1, "army base pattern of the status table");
  art.AddBitmap("amisea.bmp", kArtProgramFolder, "", Pattern(kSea, ".w", sea), -1, "naval base pattern of the status table");
  art.AddBitmap("amicity.bmp", kArtProgramFolder, "", Pattern(kCity, ".bwm", city), -1, "city pattern of the status table");
}

void PaintStatusTablePictures(ArtContext& art) {
  for (int page = 0; page < 5; page++) {
    const std::string& text = art.Label("status.page." + std::to_string(page));
    const std::string normal = std::to_string(8700 + page), pressed = std::to_string(8708 + page);
    art.AddBitmap("b" + normal + ".bmp", kArtGameResource, normal, TextCell(art, 48, 20, kCellRaised, text), -1,
                  "status table page button " + std::to_string(page));
    art.AddBitmap("b" + pressed + ".bmp", kArtGameResource, pressed, TextCell(art, 48, 20, kCellChosen, text), -1,
                  "status table page button pressed " + std::to_string(page));
  }
  PaintStatusLabels(art);
  PaintSitePatterns(art);
}

// ---------------------------------------------------------------- weapon encyclopaedia

// A header of the attack (sword, red) or defence (shield, blue) group: symbol and target.
ArtImage TargetHeader(const ArtContext& art, CellState state, int defence, const std::string& target) {
  const ArtPalette& p = art.palette;
  return Cell(art, 24, 20, state, [&](ArtImage& img, int d, int) {
    DrawSymbol(img, 3 + d, 4 + d, defence ? kShieldSymbol : kSwordSymbol, defence ? p("blue.2") : p("red.2"));
    art.font.Draw(img, 10 + d, 4 + d, target, defence ? p("blue.3") : p("red.3"));
  });
}

void PaintWeaponHeaders(ArtContext& art) {
  static const int kWidths[11] = {24, 96, 136, 48, 24, 24, 24, 24, 24, 24, 68};
  static const char* const kTargets[3] = {"wtable.air", "wtable.ground", "wtable.sea"};
  for (int c = 0; c < 11; c++) {
    for (int pressed = 0; pressed < 2; pressed++) {
      CellState state = pressed ? kCellChosen : kCellRaised;
      ArtImage img;
      if (c >= 4 && c <= 9) {
        img = TargetHeader(art, state, c >= 7, art.Label(kTargets[(c - 4) % 3]));
      } else {
        img = TextCell(art, kWidths[c], 20, state, art.Label("wtable." + std::to_string(c)));
      }
      std::string number = std::to_string((pressed ? 8958 : 8947) + c);
      art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, img, -1,
                    std::string(pressed ? "weapon list header pressed, column " : "weapon list header, column ") +
                        std::to_string(c));
    }
  }
}

// The transform button, 60 x 20: normal, pushed, disabled; 8969-8971 while the transformed form
// is shown (the arrow points back), 8972-8974 while the weapon's own form is (the arrow points on).
void PaintTransformButtons(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const std::string& text = art.Label("wdetail.transform");
  for (int own = 0; own < 2; own++) {
    for (int state = 0; state < 3; state++) {
      ArtImage img = Cell(art, 60, 20, state == 1 ? kCellChosen : kCellRaised, [&](ArtImage& b, int d, int) {
        const int disabled = state == 2;
        const int textX = own ? 8 : 28, arrowX = own ? 36 : 8;
        // The arrow: a shaft and a head pointing right (own form) or left (transformed).
        std::vector<ArtPoint> arrow = own ? std::vector<ArtPoint>{{0, 4}, {9, 4}, {9, 1}, {15, 6}, {9, 11}, {9, 8}, {0, 8}}
                                          : std::vector<ArtPoint>{{15, 4}, {6, 4}, {6, 1}, {0, 6}, {6, 11}, {6, 8}, {15, 8}};
        auto drawAt = [&](int dx, int dy, uint8_t textInk, uint8_t arrowInk) {
          std::vector<ArtPoint> moved;
          for (const ArtPoint& q : arrow) moved.push_back({q.x + arrowX + dx, q.y + 4 + dy});
          b.FillPolygon(moved, arrowInk);
          art.font.Draw(b, textX + dx, 4 + dy, text, textInk);
        };
        if (disabled) {
          drawAt(1, 1, p("sys.white"), p("sys.white"));
          drawAt(0, 0, p("ui.disabled"), p("ui.disabled"));
        } else {
          drawAt(d, d, p("outline"), p("green.2"));
        }
      });
      std::string number = std::to_string(8969 + 3 * own + state);
      static const char* const kStates[3] = {"", " pushed", " disabled"};
      art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, img, -1,
                    std::string(own ? "transform button (to the transformed form)" : "transform button (back)") +
                        kStates[state]);
    }
  }
}

// The weapon details page, 497 x 312: the picture frame (the picture goes to 30, 22), nationality
// and price at the right, the weapon's rows, its abilities, supply and cargo, and the table of
// attack, range, area attack and defence against air, ground and sea. The dialog writes every
// value where the boxes are.
void PaintDetailsPage(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(497, 312, p("panel"));
  DrawBevel(art, img, 0, 0, 497, 312, 0);
  auto label = [&](int x, int y, const char* key) { art.font.Draw(img, x, y, art.Label(key), p("outline")); };
  auto centred = [&](int x, int y, int w, const char* key) {
    art.font.DrawCentred(img, x, y, w, 14, art.Label(key), p("outline"));
  };
  // The picture.
  DrawWell(art, img, 27, 19, 291, 80);
  img.FillRect(29, 21, 261, 58, p("ui.dark"));
  // Nationality (flag at 324, 24 and the name up to 456) and price.
  label(296, 26, "wdetail.nation");
  DrawSunkenBox(art, img, 320, 21, 460, 41);
  label(296, 46, "wdetail.price");
  DrawSunkenBox(art, img, 320, 43, 460, 60);
  // Class (icon at 121, 84, name at 146), name and vision.
  label(60, 86, "details.class");
  DrawSunkenBox(art, img, 117, 82, 222, 100);
  label(225, 86, "details.weapon");
  DrawSunkenBox(art, img, 262, 82, 408, 100);
  label(418, 86, "details.vision");
  DrawSunkenBox(art, img, 446, 82, 470, 100);
  // Movement type, attacks per turn, movement and fuel.
  label(60, 105, "details.move");
  DrawSunkenBox(art, img, 117, 102, 223, 119);
  label(233, 105, "wdetail.attacks");
  DrawSunkenBox(art, img, 285, 102, 308, 119);
  label(314, 105, "details.speed");
  DrawSunkenBox(art, img, 350, 102, 387, 119);
  label(392, 105, "details.fuel");
  DrawSunkenBox(art, img, 420, 102, 460, 119);
  // Abilities, supply, boarding or cargo.
  label(60, 124, "details.ability");
  DrawSunkenBox(art, img, 117, 121, 470, 139);
  label(60, 143, "details.supply");
  DrawSunkenBox(art, img, 117, 140, 470, 158);
  label(20, 163, "details.cargo");
  DrawSunkenBox(art, img, 56, 159, 470, 184);
  // The three targets.
  DrawWell(art, img, 52, 190, 472, 268);
  centred(108, 193, 99, "details.attack");
  centred(210, 193, 75, "details.range");
  centred(286, 193, 77, "details.area");
  centred(364, 193, 99, "details.defence");
  static const char* const kRows[3] = {"details.air", "details.ground", "details.sea"};
  for (int k = 0; k < 3; k++) {
    int y = 210 + 19 * k;
    label(62, y + 1, kRows[k]);
    DrawSunkenBox(art, img, 108, y - 2, 206, y + 16);
    DrawSunkenBox(art, img, 210, y, 284, y + 15);
    DrawSunkenBox(art, img, 286, y, 362, y + 15);
    DrawSunkenBox(art, img, 364, y - 2, 462, y + 16);
  }
  art.AddBitmap("b8808.bmp", kArtGameResource, "8808", img, -1, "weapon details page");
}

// The rating sheet, 48 x 32: row 0 attack (a red sword), row 1 defence (a blue shield); the
// columns are the three strengths (below 20, 20-59, 60-99), shown by a meter of three bars
// beside the symbol, on the white of the value boxes.
void PaintRatingSheet(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage sheet(48, 32, p("ui.box"));
  for (int row = 0; row < 2; row++) {
    const uint8_t ink = row ? p("blue.2") : p("red.2"), dark = row ? p("blue.3") : p("red.3");
    for (int level = 0; level < 3; level++) {
      const int x = level * 16, y = row * 16;
      DrawSymbol(sheet, x + 1, y + 2, row ? kShieldSymbol : kSwordSymbol, ink);
      for (int bar = 0; bar < 3; bar++) {
        const int h = 4 + 3 * bar, bx = x + 9 + 2 * bar;
        sheet.FillRect(bx, y + 14 - h, 1, h, bar <= level ? dark : p("ui.grey223"));
      }
    }
  }
  art.AddBitmap("b8797.bmp", kArtGameResource, "8797", sheet, -1, "rating sheet: attack and defence in three strengths");
}

// ---------------------------------------------------------------- label popups

// The backgrounds of the two small label windows, 150 x 99: a card with the picture's hex well,
// the name lines, and for a unit label (126) the number box and ten rank cells, for a terrain
// label (125) the vision and income boxes; a comment strip at the foot of both.
void PaintLabelPopups(ArtContext& art) {
  const ArtPalette& p = art.palette;
  for (int terrain = 0; terrain < 2; terrain++) {
    ArtImage img(150, 99, p("panel"));
    DrawBevel(art, img, 0, 0, 150, 99, 0);
    img.FillRect(4, 4, 142, 91, p("ui.box"));
    img.FrameRect(3, 3, 144, 93, p("ui.shadow"));
    ArtImage hex = MakeHexShape(32), edge = MakeHexEdge(32);
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (hex.Get(x, y)) img.Set(8 + x, 6 + y, edge.Get(x, y) ? p("ui.shadow") : p("ui.light"));
    img.FillRect(46, 21, 96, 1, p("ui.shadow"));
    img.FillRect(46, 37, 96, 1, p("ui.shadow"));
    if (terrain) {
      art.font.Draw(img, 8, 44, art.Label("terrinfo.sight"), p("outline"));
      DrawSunkenBox(art, img, 34, 42, 56, 57);
      art.font.Draw(img, 64, 44, art.Label("terrinfo.income"), p("outline"));
      DrawSunkenBox(art, img, 90, 42, 140, 57);
    } else {
      DrawSunkenBox(art, img, 8, 42, 30, 57);
      for (int i = 0; i < 10; i++) img.FrameRect(58 + 8 * i, 44, 8, 12, p("ui.shadow"));
    }
    DrawSunkenBox(art, img, 8, 66, 141, 88);
    std::string number = terrain ? "125" : "126";
    art.AddBitmap("b" + number + ".bmp", kArtGameResource, number, img, -1,
                  terrain ? "terrain label window background" : "unit label window background");
  }
}

}  // namespace

void PaintTablePictures(ArtContext& art) {
  PaintUnitTablePictures(art);
  PaintStatusTablePictures(art);
  PaintWeaponHeaders(art);
  PaintTransformButtons(art);
  PaintDetailsPage(art);
  PaintRatingSheet(art);
  PaintLabelPopups(art);
}
