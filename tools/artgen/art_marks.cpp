// art_marks.cpp -- the label-box sheet "lavel.bmp", the owner marks "campMark.bmp" and the map
// level pictures "Maplevel.bmp".
//
// "lavel.bmp": cells of 192 x 80, column 0 unit labels (dark text on a light box), column 192
// terrain and building labels (white text on a dark box); rows 0-3 the nations' label boxes,
// row 4 (y 320) a victory-condition label, row 5 (y 400) a breached one. The box leaves room for
// what the label table writes into it: the picture at (8, 6), two name lines at (48, 8) and
// (48, 24), the number at (28, 43), the rank at (68, 43) and ten progress cells from (84, 42).
// "campMark.bmp": five 15 x 15 marks side by side, owners 1-5 (its colour table is also the
// editor's palette). "Maplevel.bmp": ten pictures stacked, level 0 at the top.
#include <cmath>

#include "tools/artgen/art_kit.h"

namespace {

void DrawLabelBox(const ArtContext& art, ArtImage& sheet, int x0, int y0, int style, int row) {
  const ArtPalette& p = art.palette;
  OwnerShades o = GetOwnerShades(art, row < 4 ? row + 1 : 0);
  uint8_t rim = o.body, rimLight = o.light, rimDark = o.dark;
  if (row == 4) rim = p("rank.fill"), rimLight = p("fire.0"), rimDark = p("fire.3");
  if (row == 5) rim = p("ui.shadow"), rimLight = p("ui.well"), rimDark = p("ui.dark");
  uint8_t face = style ? p("ui.dark") : p("ui.box"), well = style ? p("ui.nearblack") : p("ui.light");
  ArtImage box(192, 80, 0);
  // A rounded box: the rim in the owner's colours lit from the upper left, the face inside.
  box.FillRect(2, 0, 188, 80, rim);
  box.FillRect(0, 2, 192, 76, rim);
  box.FillRect(1, 1, 190, 78, rim);
  box.FillRect(2, 1, 188, 1, rimLight);
  box.FillRect(1, 2, 1, 76, rimLight);
  box.FillRect(2, 78, 188, 1, rimDark);
  box.FillRect(190, 2, 1, 76, rimDark);
  box.FillRect(4, 4, 184, 72, face);
  // The picture's hex well, the name lines and the progress strip.
  ArtImage hex = MakeHexShape(32), edge = MakeHexEdge(32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      if (hex.Get(x, y)) box.Set(8 + x, 6 + y, edge.Get(x, y) ? rimDark : well);
  box.FillRect(46, 21, 138, 1, rim);
  box.FillRect(46, 37, 138, 1, rim);
  box.FillRect(83, 41, 82, 14, well);
  for (int i = 0; i < 10; i++) box.FrameRect(84 + 8 * i, 42, 8, 12, rimDark);
  box.FrameRect(25, 41, 18, 14, rim);
  if (row == 4) {
    // A star for a victory-condition label.
    std::vector<ArtPoint> star;
    for (int i = 0; i < 10; i++) {
      double a = -3.14159 / 2 + i * 3.14159 / 5, r = i % 2 ? 3.2 : 7.5;
      star.push_back({176 + std::cos(a) * r, 64 + std::sin(a) * r});
    }
    box.FillPolygon(star, p("graph.yellow"));
  }
  if (row == 5) {
    // Breached: a red slash across the corner.
    box.FillPolygon({{166, 72}, {184, 54}, {187, 57}, {169, 75}}, p("mark.attack"));
  }
  sheet.Blit(box, 0, 0, 192, 80, x0, y0, 0);
}

void PaintLabelSheet(ArtContext& art) {
  ArtImage sheet(384, 480, 0);
  for (int style = 0; style < 2; style++)
    for (int row = 0; row < 6; row++) DrawLabelBox(art, sheet, style * 192, row * 80, style, row);
  art.AddBitmap("lavel.bmp", kArtProgramFolder, "", sheet, 0, "label boxes: unit and terrain styles, per nation, victory and breached");
}

void PaintOwnerMarks(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage marks(75, 15, 0);
  for (int i = 0; i < 5; i++) {
    OwnerShades o = GetOwnerShades(art, i + 1);
    ArtImage m(15, 15, 0);
    m.FillEllipse(7.5, 7.5, 7, 7, p("outline"));
    m.FillEllipse(7.5, 7.5, 6, 6, o.dark);
    m.FillEllipse(7, 7, 5.2, 5.2, o.body);
    m.FillEllipse(5.5, 5.5, 2, 1.6, o.light);
    marks.Blit(m, 0, 0, 15, 15, 15 * i, 0);
  }
  art.AddBitmap("campMark.bmp", kArtProgramFolder, "", marks, 0, "owner marks 1-5 (15 x 15 each)");
  art.AddBitmap("e_campmark.bmp", kArtEditResource, "CAMPMARK.BMP", marks, 0, "owner marks; the editor's palette");
}

void PaintLevelPictures(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage levels(60, 160, p("panel"));
  for (int level = 0; level < 10; level++) {
    int y = level * 16;
    DrawBevel(art, levels, 0, y, 60, 16, 1);
    levels.FillRect(2, y + 2, 56, 12, p("ui.box"));
    art.font.Draw(levels, 3, y + 2, "Lv" + std::to_string(level), p("outline"));
    // A bar of nine steps, filled up to the level.
    for (int i = 0; i < 9; i++) {
      int h = 2 + i;
      uint8_t c = i < level ? (i < 3 ? p("green.2") : i < 6 ? p("graph.yellow") : p("mark.attack")) : p("ui.well");
      levels.FillRect(21 + 4 * i, y + 13 - h, 3, h, c);
    }
  }
  art.AddBitmap("Maplevel.bmp", kArtProgramFolder, "", levels, -1, "ten map level pictures, level 0 at the top");
  art.AddBitmap("e_maplevel.bmp", kArtEditResource, "MAPLEVEL.BMP", levels, -1, "ten map level pictures");
}

}  // namespace

void PaintMarks(ArtContext& art) {
  PaintLabelSheet(art);
  PaintOwnerMarks(art);
  PaintLevelPictures(art);
}
