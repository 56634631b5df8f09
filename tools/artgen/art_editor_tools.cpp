// art_editor_tools.cpp -- the map editor's window pictures: the program icons 102 and 103; the
// terrain palette's button icons 125-159 (terrains 1-9, the road, the sites of owners 1-5); the
// tool window's and the tool windows' icons (171, 172, 175-183, 220, 222, 223, 225, 226); the
// site counts' bands "AllSiteNum.bmp" and the terrain information's legend "terTitle.bmp" and
// table "terList.bmp".
//
// Icons are 8-bit in the game palette (index 0 see-through), drawn in 32-pixel units at every
// size they are shown at, so each size is drawn rather than scaled. The palette's icons are the
// map's own tiles at 16 and 32 pixels.
#include <cmath>
#include <cstdio>

#include "game/game_tables.h"
#include "tools/artgen/art_kit.h"
#include "tools/artgen/art_output.h"

namespace {

// A hex drawn with a dark rim.
void RimHex(IconPen& b, uint8_t rim, uint8_t body, double cx, double cy, double r) {
  b.Hex(rim, cx, cy, r);
  b.Hex(body, cx, cy, r - 1.6);
}

// A straight stroke of width `width` from (x0, y0) to (x1, y1).
void Stroke(IconPen& b, uint8_t c, double x0, double y0, double x1, double y1, double width) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  b.Poly(c, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
}

// A pencil from the top right down to its point at (x, y).
void Pencil(const ArtPalette& p, IconPen& b, double x, double y) {
  b.Poly(p("outline"), {{x, y}, {x + 3, y - 9}, {x + 21, y - 27}, {x + 27, y - 21}, {x + 9, y - 3}});
  b.Poly(p("yellow.2"), {{x + 4.5, y - 8.5}, {x + 21, y - 25}, {x + 25, y - 21}, {x + 8.5, y - 4.5}});
  b.Poly(p("bld.wood"), {{x + 1.5, y - 1.5}, {x + 3.5, y - 8}, {x + 8, y - 3.5}});
  b.Poly(p("outline"), {{x, y}, {x + 1.5, y - 4}, {x + 4, y - 1.5}});
  b.Poly(p("red.2"), {{x + 19, y - 23}, {x + 21, y - 25}, {x + 25, y - 21}, {x + 23, y - 19}});
}

// The picture of one tool icon at size w.
ArtImage DrawToolIcon(const ArtContext& art, int number, int w) {
  const ArtPalette& p = art.palette;
  const uint8_t ink = p("outline"), white = p("sys.white"), grass = p("plain.2"), sea = p("sea.2");
  IconPen b(w);
  switch (number) {
    case 102:
    case 103:  // the program: an island hex with a pencil drawing it
      RimHex(b, ink, sea, 14, 16, 14);
      b.Poly(grass, {{6, 12}, {13, 7}, {21, 10}, {22, 19}, {15, 25}, {7, 21}});
      b.Poly(p("mount.2"), {{11, 16}, {15, 10}, {19, 16}});
      b.Poly(p("mount.snow"), {{13.7, 12}, {15, 10}, {16.3, 12}});
      Pencil(p, b, 17, 30);
      break;
    case 171:  // 16 x 16 hexes: many small hexes
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
          RimHex(b, ink, (r + c) % 2 ? p("plain.1") : grass, 7 + c * 9 + (r % 2) * 4.5, 7 + r * 8.5, 5.2);
      break;
    case 183:  // 32 x 32 hexes: one large hex
      RimHex(b, ink, grass, 16, 16, 15);
      b.Poly(p("forest.2"), {{9, 18}, {13, 12}, {17, 18}});
      b.Poly(p("forest.2"), {{15, 21}, {19, 14}, {23, 21}});
      break;
    case 172:  // the hex frame: hex outlines over ground
      b.Rect(grass, 1, 3, 30, 26);
      for (int c = 0; c < 2; c++) {
        b.Hex(ink, 9 + c * 14, 11, 8);
        b.Hex(grass, 9 + c * 14, 11, 6.4);
      }
      b.Hex(ink, 16, 23, 8);
      b.Hex(sea, 16, 23, 6.4);
      break;
    case 175:  // the HQ overview: a small map with the view's frame
      b.Rect(ink, 1, 1, 30, 30);
      b.Rect(sea, 2.5, 2.5, 27, 27);
      b.Poly(grass, {{3, 12}, {14, 5}, {25, 11}, {21, 27}, {6, 28}, {3, 20}});
      b.Rect(p("blue.2"), 7, 10, 4, 4);
      b.Rect(p("red.2"), 18, 19, 4, 4);
      b.Rect(white, 11, 11, 13, 2), b.Rect(white, 11, 21, 13, 2), b.Rect(white, 11, 11, 2, 12), b.Rect(white, 22, 11, 2, 12);
      break;
    case 176:  // the site counts: a building beside a column of counts
      b.Rect(ink, 2, 11, 15, 19), b.Rect(p("bld.wall"), 3.5, 12.5, 12, 16);
      b.Poly(ink, {{1, 12}, {9.5, 4}, {18, 12}}), b.Poly(p("bld.roof"), {{4, 11}, {9.5, 6}, {15, 11}});
      for (int i = 0; i < 2; i++) b.Rect(p("bld.window"), 5.5 + i * 5, 16, 3, 4);
      b.Rect(p("bld.wood"), 8, 23, 3, 5.5);
      for (int r = 0; r < 4; r++) {
        b.Rect(ink, 19, 4 + r * 7, 12, 6);
        b.Rect(r == 3 ? p("yellow.2") : white, 20, 5 + r * 7, 10, 4);
      }
      break;
    case 177:  // the terrain palette: a painter's palette with the terrains' colours
      b.Oval(ink, 16, 17, 15, 12.5);
      b.Oval(p("bld.wood"), 16, 17, 13.5, 11);
      b.Oval(ink, 22, 23, 3, 2.5);
      b.Oval(0, 22, 23, 1.8, 1.4);
      b.Oval(grass, 9, 13, 3.2, 3.2), b.Oval(sea, 16, 10, 3.2, 3.2), b.Oval(p("desert.2"), 23, 13, 3.2, 3.2);
      b.Oval(p("mount.2"), 9, 21, 3.2, 3.2), b.Oval(p("red.2"), 15.5, 23.5, 2.6, 2.6);
      break;
    case 220:  // the terrain information: a table headed by a mountain
      b.Rect(ink, 2, 2, 28, 28), b.Rect(p("ui.box"), 3.5, 3.5, 25, 25);
      b.Rect(p("shallow.1"), 3.5, 3.5, 25, 10);
      b.Poly(p("mount.2"), {{6, 13.5}, {13, 5}, {20, 13.5}}), b.Poly(grass, {{15, 13.5}, {21, 8}, {27, 13.5}});
      for (int r = 0; r < 3; r++) b.Rect(ink, 3.5, 17 + r * 4.5, 25, 1);
      b.Rect(ink, 12, 13.5, 1, 15), b.Rect(ink, 20, 13.5, 1, 15);
      break;
    case 222:  // the tool window: a panel of buttons with the pen
      b.Rect(ink, 2, 2, 28, 28), b.Rect(p("ui.light"), 3.5, 3.5, 25, 25);
      for (int r = 0; r < 2; r++)
        for (int c = 0; c < 3; c++) {
          b.Rect(white, 5.5 + c * 8, 5.5 + r * 8, 7, 7);
          b.Rect(p("ui.shadow"), 7 + c * 8, 7 + r * 8, 5.5, 5.5);
        }
      b.Rect(grass, 7, 7, 5.5, 5.5);
      Pencil(p, b, 9, 29);
      break;
    case 178:  // the pen: a pencil painting a hex
      RimHex(b, ink, grass, 11, 21, 9);
      Pencil(p, b, 12, 22);
      break;
    case 179:  // the line: hexes in a row from corner to corner
      for (int i = 0; i < 4; i++) RimHex(b, ink, i % 3 == 0 ? p("desert.2") : grass, 6 + i * 6.7, 26 - i * 6.7, 5.5);
      Stroke(b, p("red.2"), 6, 26, 26, 6, 2);
      break;
    case 180:  // the box fill: a filled block of hexes
      b.Rect(ink, 2, 5, 28, 22);
      for (int r = 0; r < 2; r++)
        for (int c = 0; c < 3; c++) RimHex(b, p("forest.3"), grass, 8 + c * 8 + (r % 2) * 4, 11 + r * 9, 5.5);
      break;
    case 223:  // copy and paste: two sheets with hexes
      b.Rect(ink, 2, 2, 18, 20), b.Rect(p("ui.box"), 3.5, 3.5, 15, 17);
      RimHex(b, ink, grass, 11, 12, 5.5);
      b.Rect(ink, 12, 10, 18, 20), b.Rect(white, 13.5, 11.5, 15, 17);
      RimHex(b, ink, grass, 21, 20, 5.5);
      break;
    case 225:  // road deletion: a road crossed out
      b.Rect(grass, 1, 8, 30, 16);
      b.Rect(p("road.3"), 1, 12, 30, 8), b.Rect(p("road.1"), 1, 13.5, 30, 5);
      for (int i = 0; i < 4; i++) b.Rect(white, 3 + i * 8, 15.5, 4, 1);
      Stroke(b, p("red.3"), 5, 5, 27, 27, 5), Stroke(b, p("red.3"), 27, 5, 5, 27, 5);
      Stroke(b, p("red.2"), 5, 5, 27, 27, 3), Stroke(b, p("red.2"), 27, 5, 5, 27, 3);
      break;
    case 226:  // the label: a tag on a string
      b.Poly(ink, {{2, 10}, {10, 3}, {30, 3}, {30, 17}, {10, 17}});
      b.Poly(p("yellow.1"), {{4, 10}, {10.5, 4.5}, {28.5, 4.5}, {28.5, 15.5}, {10.5, 15.5}});
      b.Oval(ink, 9, 10, 1.8, 1.8);
      b.Rect(ink, 14, 7.5, 12, 1.5), b.Rect(ink, 14, 11.5, 9, 1.5);
      Stroke(b, ink, 9, 10, 6, 29, 1.4);
      RimHex(b, ink, grass, 16, 25, 5.5);
      break;
    case 181:  // the single-hex pen
      RimHex(b, ink, grass, 16, 16, 12);
      b.Hex(p("plain.1"), 16, 16, 5);
      break;
    default:  // 182, the mega-hex pen: a hex and its six neighbours
      RimHex(b, ink, p("plain.1"), 16, 16, 6);
      for (int d = 0; d < 6; d++) {
        const double a = (30 + 60 * d) * 3.14159265358979 / 180;
        RimHex(b, ink, grass, 16 + 10.4 * std::cos(a), 16 + 10.4 * std::sin(a), 6);
      }
      break;
  }
  return b.img;
}

// The map's own tile of a palette button (id 2001-2035, not 2031) at size w: terrains, the
// road on plain, the sites of their owner.
ArtImage DrawPaletteTile(const ArtContext& art, int id, int w) {
  const int item = id - 2000;
  if (item == 7 || item == 10) {  // the river and the road: a piece over plain
    ArtImage tile = DrawTerrainTile(art, 1, w);
    tile.Paste(DrawRoadPiece(art, item == 7 ? 2 | 16 : 1 | 8, item == 7 ? 1 : 0, w), 0, 0);
    return tile;  // as the editor's terrain sheet shows them
  }
  if (item < 10) return DrawTerrainTile(art, item, w);
  // Sites in the editor's kind order (capital, city, air, army, naval) -> the tiles' kinds.
  const int kTileKind[5] = {0, 4, 1, 2, 3};
  const int v = item - 11;
  return DrawBuildingTile(art, kTileKind[v % 5], v / 5 + 1, w, -1);
}

void AddIcon(ArtContext& art, int number, const std::vector<int>& sizes, ArtImage (*draw)(const ArtContext&, int, int),
             const std::string& what) {
  std::vector<ArtIconImage> images;
  for (int w : sizes) {
    ArtIconImage icon;
    icon.image = draw(art, number, w);
    images.push_back(icon);
  }
  const std::string name = std::to_string(number);
  art.AddResourceFile("ei" + name + ".ico", kArtIcon, kArtEditResource, name, sizes[0], sizes[0],
                      BuildArtIcon8(images, art.palette.Table()), what);
}

ArtImage PaletteIconImage(const ArtContext& art, int number, int w) { return DrawPaletteTile(art, number + 1876, w); }

void PaintEditorIcons(ArtContext& art) {
  AddIcon(art, 102, {32, 16}, DrawToolIcon, "editor program icon");
  AddIcon(art, 103, {16, 32}, DrawToolIcon, "editor small icon");
  for (int id = 2001; id <= 2035; id++)
    if (id != 2031) AddIcon(art, id - 1876, {16, 32}, PaletteIconImage, "terrain palette button: the map's tile");
  const int kToolIcons[] = {171, 172, 175, 176, 177, 178, 179, 180, 181, 182, 183, 220, 222, 223, 225, 226};
  for (int number : kToolIcons) AddIcon(art, number, {32, 24, 18, 16}, DrawToolIcon, "tool window icon");
}

// ---- "AllSiteNum.bmp": 411 x 92, the head band (23 rows), a kind's row band (35 rows from
// y 23) and the foot band (34 rows from y 58). The window writes the kind names at x 5 and the
// numbers from x 54, 113, 171, 230, 289 (owners 1-5) and 348 (totals), counts in the upper and
// incomes in the lower half of a band.

const int kCountCells[7] = {0, 51, 111, 170, 228, 287, 346};  // left edges; the last ends at 411

void PaintSiteCountBands(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const int width = 411;
  ArtImage bands(width, 92, p("ui.light"));
  const uint8_t ink = p("outline"), white = p("sys.white"), dark = p("ui.dark");
  auto cellRight = [&](int i) { return i + 1 < 7 ? kCountCells[i + 1] : width; };
  // The head: a title cell and one cell per owner in its colour, then the totals.
  const char* kHeads[7] = {"edit.sites.kind", "edit.sites.1", "edit.sites.2", "edit.sites.3",
                           "edit.sites.4",    "edit.sites.5", "edit.sites.total"};
  for (int i = 0; i < 7; i++) {
    const int x = kCountCells[i], w = cellRight(i) - x;
    const uint8_t body = i == 0 || i == 6 ? dark : GetOwnerShades(art, i).body;
    bands.FillRect(x, 0, w, 23, body);
    DrawBevel(art, bands, x, 0, w, 23, 0);
    const std::string& text = art.Label(kHeads[i]);
    art.font.DrawCentred(bands, x + 1, 6, w, 12, text, ink);  // a shadow, then the text
    art.font.DrawCentred(bands, x, 5, w, 12, text, i == 4 || i == 5 ? ink : white);
  }
  // A row band and the foot: the name cell (light: the name is written in black), the owners'
  // cells in a dark shade of their colour (the numbers are white), counts above incomes.
  for (int band = 0; band < 2; band++) {
    const int top = band == 0 ? 23 : 58, h = band == 0 ? 35 : 34;
    for (int i = 0; i < 7; i++) {
      const int x = kCountCells[i], w = cellRight(i) - x;
      const uint8_t body = i == 0 ? p("ui.box") : i == 6 ? dark : GetOwnerShades(art, i).dark;
      bands.FillRect(x, top, w, h, body);
      DrawBevel(art, bands, x, top, w, h, i != 0);
      if (i > 0) bands.FillRect(x + 2, top + 17, w - 4, 1, i == 6 ? p("ui.shadow") : GetOwnerShades(art, i).body);
    }
    if (band == 1) art.font.DrawCentred(bands, 0, top + 11, kCountCells[1], 12, art.Label("edit.sites.total"), ink);
  }
  art.AddBitmap("e_allsitenum.bmp", kArtEditResource, "ALLSITENUM.BMP", bands, -1,
                "site counts: head, row and foot bands");
}

// ---- "terTitle.bmp" (110 x 235) and "terList.bmp" (600 x 286): the legend and the table of the
// terrain information. Both have 13 rows of 18 pixels: the movement cost and the defence for each
// of the five movement types, then sight, income and storage of the sites. The table's rows
// start below a 52-pixel head of the terrain's picture and name, one 40-pixel column for each
// terrain code 1-15; the legend starts with a 1-pixel line, so that its rows stand level with
// the table's in the window.

enum { kTerRows = 13, kTerRowHeight = 18, kTerHead = 52, kTerColumn = 40, kTerColumns = 15 };

// The shade of a table row: the three groups alternate.
uint8_t RowShade(const ArtPalette& p, int row) {
  const int group = row < 5 ? 0 : row < 10 ? 1 : 2;
  return group == 1 ? p("ui.grey223") : p("ui.box");
}

void PaintTerrainLegend(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const uint8_t ink = p("outline");
  ArtImage legend(110, 1 + kTerRows * kTerRowHeight, p("ui.light"));
  legend.FillRect(0, 0, 110, 1, ink);
  const char* kTypes[5] = {"edit.ter.type0", "edit.ter.type1", "edit.ter.type2", "edit.ter.type3", "edit.ter.type4"};
  for (int row = 0; row < kTerRows; row++) {
    const int y = 1 + row * kTerRowHeight;
    legend.FillRect(0, y, 110, kTerRowHeight, RowShade(p, row));
    legend.FillRect(0, y + kTerRowHeight - 1, 110, 1, p("ui.shadow"));
    if (row < 10) {
      art.font.Draw(legend, 46, y + 3, art.Label(kTypes[row % 5]), ink);
    } else {
      const char* key = row == 10 ? "edit.ter.sight" : row == 11 ? "edit.ter.income" : "edit.ter.store";
      art.font.Draw(legend, 6, y + 3, art.Label(key), ink);
    }
  }
  // The two groups' names, each centred on its five rows, with a line beside them.
  for (int group = 0; group < 2; group++) {
    const int y = 1 + group * 5 * kTerRowHeight, h = 5 * kTerRowHeight;
    legend.FillRect(0, y, 42, h - 1, group == 0 ? p("shallow.1") : p("plain.1"));
    legend.FillRect(42, y, 1, h, ink);
    art.font.DrawCentred(legend, 0, y, 42, h, art.Label(group == 0 ? "edit.ter.move" : "edit.ter.defence"), ink);
  }
  legend.FillRect(0, 1 + 10 * kTerRowHeight - 1, 110, 1, ink);
  legend.FillRect(0, legend.Height() - 1, 110, 1, ink);
  legend.FillRect(109, 0, 1, legend.Height(), ink);
  art.AddBitmap("e_tertitle.bmp", kArtEditResource, "TERTITLE.BMP", legend, -1, "terrain information: the rows' legend");
}

// The table's picture of terrain code 1-15: the map's tile (sites neutral, the road over plain).
ArtImage TerrainColumnTile(const ArtContext& art, int code) {
  if (code == 15) return DrawPaletteTile(art, 2010, 32);
  if (code >= kSiteCapital) return DrawPaletteTile(art, 2031 + code - kSiteCapital, 32);  // the neutral owner's
  return DrawPaletteTile(art, 2000 + code, 32);
}

void PaintTerrainTable(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const uint8_t ink = p("outline");
  ArtImage table(kTerColumn * kTerColumns, kTerHead + kTerRows * kTerRowHeight, p("ui.light"));
  const TerrainRecord* terrains = GetConstantTerrainTable();
  const SiteKindRecord* kinds = GetSiteKindTable();
  for (int row = 0; row < kTerRows; row++) {
    const int y = kTerHead + row * kTerRowHeight;
    table.FillRect(0, y, table.Width(), kTerRowHeight, RowShade(p, row));
    table.FillRect(0, y + kTerRowHeight - 1, table.Width(), 1, p("ui.shadow"));
  }
  table.FillRect(0, kTerHead - 1, table.Width(), 1, ink);
  table.FillRect(0, kTerHead + 10 * kTerRowHeight - 1, table.Width(), 1, ink);
  table.FillRect(0, table.Height() - 1, table.Width(), 1, ink);
  for (int c = 0; c < kTerColumns; c++) {
    const int code = c + 1, x = c * kTerColumn;
    table.FillRect(x + kTerColumn - 1, 0, 1, table.Height(), p("ui.shadow"));
    table.Paste(TerrainColumnTile(art, code), x + 4, 3);
    art.font.DrawCentred(table, x, 37, kTerColumn - 1, 12, art.Label("edit.ter." + std::to_string(code)), ink);
    for (int row = 0; row < kTerRows; row++) {
      char text[12] = "";
      const TerrainRecord& t = terrains[code];
      if (row < 5) {
        if (t.moveCost[row] == 255) snprintf(text, sizeof text, "-");
        else snprintf(text, sizeof text, "%d", t.moveCost[row]);
      } else if (row < 10) {
        if (t.moveCost[row - 5] != 255) snprintf(text, sizeof text, "%d%%", t.defence[row - 5]);
      } else if (code >= kSiteCapital && code <= kSiteNavalBase) {
        const SiteKindRecord& k = kinds[code - kSiteCapital];
        snprintf(text, sizeof text, "%d", row == 10 ? k.sightRange : row == 11 ? k.income : k.capacity);
      }
      if (text[0]) art.font.DrawCentred(table, x, kTerHead + row * kTerRowHeight + 3, kTerColumn - 1, 12, text, ink);
    }
  }
  art.AddBitmap("e_terlist.bmp", kArtEditResource, "TERLIST.BMP", table, -1, "terrain information: the table");
}

}  // namespace

void PaintEditorToolPictures(ArtContext& art) {
  PaintEditorIcons(art);
  PaintSiteCountBands(art);
  PaintTerrainLegend(art);
  PaintTerrainTable(art);
}
