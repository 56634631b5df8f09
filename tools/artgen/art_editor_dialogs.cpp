// art_editor_dialogs.cpp -- the pictures of the file pickers' preview panel and of the editor's
// weapon dialogs: the five comment-page buttons (107-111, both programs), and in the editor the
// weapon detail panel (186), the nationality flags (187-197), the class icons of the weapon
// lists and the detail page (198-218, monochrome) and the value bars (219).
//
// The detail panel is drawn at (10, 0) of the dialog's 448 x 300 page with index 255 clear, so
// it holds only its frames and headings: every value the dialog writes lands in a light box of
// the panel at the place the dialog's table names (x here = page x - 10).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/art_output.h"

namespace {

enum {
  kPageButtonSize = 13,  // the face inside a 17 x 17 push-like radio button
  kPanelWidth = 438,     // page x 10-447
  kPanelHeight = 244,    // page y 0-243: the three weapon rows end at 240
  kPanelX = 10,          // where the page draws the panel
  kClassIconSize = 16,
  kClassImages = 21,     // 20 classes and a generic image
};

// ---------------------------------------------------------------- 107-111

// Page 0 (the map's own message): a sheet with lines of text. Pages 1-4 (the nations'
// messages): a pennant in the nation's colour.
ArtImage DrawPageButton(const ArtContext& art, int page) {
  const ArtPalette& p = art.palette;
  ArtImage img(kPageButtonSize, kPageButtonSize, p("panel"));
  if (page == 0) {
    img.FillRect(2, 0, 9, 13, p("ui.box"));
    img.FrameRect(2, 0, 9, 13, p("outline"));
    img.FillRect(8, 0, 3, 3, p("panel"));  // a folded corner
    img.Line(8, 0, 10, 2, p("outline"));
    img.Set(8, 1, p("outline")), img.Set(8, 2, p("outline")), img.Set(9, 2, p("outline"));
    for (int y = 4; y <= 10; y += 2) img.FillRect(4, y, y == 10 ? 3 : 5, 1, p("ui.shadow"));
    return img;
  }
  static const char* const kNation[4][3] = {
      {"blue.1", "blue.2", "blue.3"}, {"red.1", "red.2", "red.3"}, {"green.1", "green.2", "green.3"},
      {"yellow.1", "yellow.2", "yellow.3"}};
  const char* const* c = kNation[page - 1];
  img.FillRect(2, 0, 1, 13, p("outline"));      // the pole
  img.FillRect(1, 12, 4, 1, p("outline"));      // its foot
  img.FillPolygon({{3, 1}, {12, 4}, {3, 8}}, p(c[1]));
  img.Line(3, 1, 11, 4, p(c[0]));
  img.Line(3, 7, 11, 4, p(c[2]));
  return img;
}

void PaintPageButtons(ArtContext& art) {
  for (int page = 0; page < 5; page++) {
    const std::string id = std::to_string(107 + page);
    const ArtImage face = DrawPageButton(art, page);
    const std::string what = page == 0 ? "comment page button: the map's message" : "comment page button: nation " + std::to_string(page);
    art.AddBitmap("b" + id + ".bmp", kArtGameResource, id, face, -1, what);
    art.AddBitmap("e" + id + ".bmp", kArtEditResource, id, face, -1, what);
  }
}

// ---------------------------------------------------------------- 186

// A raised heading cell with its text centred.
void Heading(const ArtContext& art, ArtImage& img, int x, int y, int w, int h, const std::string& key) {
  const ArtPalette& p = art.palette;
  img.FillRect(x, y, w, h, p("panel"));
  DrawBevel(art, img, x, y, w, h, 0);
  art.font.DrawCentred(img, x, y + (h - 12) / 2 - 1, w, 12, art.Label(key), p("outline"));
}

// Page rectangle (left, top, right, bottom) -> a box of the panel one pixel around it.
void BoxAround(const ArtContext& art, ArtImage& img, int left, int top, int right, int bottom) {
  DrawValueBox(art, img, left - kPanelX - 1, top - 1, right - left + 2, bottom - top + 2);
}

void HeadingAt(const ArtContext& art, ArtImage& img, int left, int top, int right, int bottom, const std::string& key) {
  Heading(art, img, left - kPanelX, top - 1, right - left, bottom - top + 2, key);
}

// The photograph's frame: a sky over a low horizon, sunken.
void PhotoFrame(const ArtContext& art, ArtImage& img) {
  const ArtPalette& p = art.palette;
  const int x = 0, y = 1, w = 222, h = 56;
  img.FillRect(x, y, w, h, p("sys.skyblue"));
  img.FillRect(x, y + h - 10, w, 10, p.Nearest(150, 160, 130));
  img.FillRect(x, y + h - 10, w, 1, p.Nearest(120, 130, 104));
  img.FillRect(x, y, w, 1, p("ui.shadow"));
  img.FillRect(x, y, 1, h, p("ui.shadow"));
  img.FillRect(x, y + h - 1, w, 1, p("ui.light"));
  img.FillRect(x + w - 1, y, 1, h, p("ui.light"));
}

void PaintWeaponDetailPanel(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(kPanelWidth, kPanelHeight, p("sys.white"));  // 255: the dialog's grey shows
  PhotoFrame(art, img);
  // Nationality and price.
  HeadingAt(art, img, 240, 14, 292, 30, "editdetail.maker");
  img.FillRect(296 - kPanelX - 1, 13, 22, 16, p("ui.shadow"));  // behind the 20 x 14 flag
  BoxAround(art, img, 324, 14, 430, 30);
  HeadingAt(art, img, 240, 34, 320, 50, "editdetail.price");
  BoxAround(art, img, 324, 34, 430, 50);
  // Class, name, sight.
  HeadingAt(art, img, 38, 60, 96, 76, "editdetail.class");
  BoxAround(art, img, 99, 60, 177, 76);
  HeadingAt(art, img, 182, 60, 236, 76, "editdetail.name");
  BoxAround(art, img, 240, 60, 356, 76);
  HeadingAt(art, img, 362, 60, 414, 76, "editdetail.sight");
  BoxAround(art, img, 418, 60, 430, 76);
  // Movement type, attacks, speed, fuel.
  HeadingAt(art, img, 38, 80, 96, 96, "editdetail.move");
  BoxAround(art, img, 98, 80, 198, 96);
  HeadingAt(art, img, 202, 80, 256, 96, "editdetail.attacks");
  BoxAround(art, img, 260, 80, 280, 96);
  HeadingAt(art, img, 284, 80, 326, 96, "editdetail.speed");
  BoxAround(art, img, 330, 80, 366, 96);
  HeadingAt(art, img, 368, 80, 393, 96, "editdetail.fuel");
  BoxAround(art, img, 396, 80, 428, 96);
  // The three sentences.
  HeadingAt(art, img, 38, 99, 96, 115, "editdetail.ability");
  BoxAround(art, img, 98, 99, 430, 115);
  HeadingAt(art, img, 38, 119, 96, 135, "editdetail.supply");
  BoxAround(art, img, 98, 119, 430, 135);
  HeadingAt(art, img, 10, 138, 36, 154, "editdetail.cargo");
  BoxAround(art, img, 38, 138, 428, 154);
  // The weapon table: a heading row and one row per target.
  const int headTop = 164, headBottom = 180;
  HeadingAt(art, img, 10, headTop, 108, headBottom, "editdetail.target");
  HeadingAt(art, img, 110, headTop, 184, headBottom, "editdetail.attack");
  HeadingAt(art, img, 186, headTop, 258, headBottom, "editdetail.range");
  HeadingAt(art, img, 262, headTop, 336, headBottom, "editdetail.area");
  HeadingAt(art, img, 340, headTop, 446, headBottom, "editdetail.defence");
  static const char* const kRows[3] = {"editdetail.air", "editdetail.ground", "editdetail.sea"};
  for (int w = 0; w < 3; w++) {
    const int y = 184 + 19 * w;
    HeadingAt(art, img, 10, y, 108, y + 16, kRows[w]);
    BoxAround(art, img, 111, y, 184, y + 17);
    BoxAround(art, img, 187, y, 258, y + 17);
    BoxAround(art, img, 263, y, w == 0 ? 336 : 334, y + 17);
    BoxAround(art, img, 375, y, 446, y + 17);
  }
  art.AddBitmap("e186.bmp", kArtEditResource, "186", img, 255, "weapon detail panel: frames and headings");
}

// ---------------------------------------------------------------- 187-197

void PaintFlags(ArtContext& art) {
  for (int n = 0; n <= 10; n++) {
    const std::string id = std::to_string(187 + n);
    art.AddBitmap("e" + id + ".bmp", kArtEditResource, id, DrawNationalityFlag(art, n), -1,
                  "nationality flag " + std::to_string(n));
  }
}

// ---------------------------------------------------------------- 198-218

// The figure of image k: the catalogue's weapon classes 0-18 as the unit sprites draw them; 19
// a helicopter carrier; 20 a box with a question mark for a class the lists do not know.
ArtImage DrawClassFigure(int k) {
  if (k <= 19) return DrawUnitSilhouette(k == 19 ? 14 : k, 0, kClassIconSize);
  ArtImage img(kClassIconSize, kClassIconSize, 0);
  img.FrameRect(1, 1, 14, 14, 4);
  img.FillRect(6, 3, 4, 2, 4);
  img.FillRect(9, 4, 2, 4, 4);
  img.FillRect(7, 7, 3, 2, 4);
  img.FillRect(7, 9, 2, 2, 4);
  img.FillRect(7, 12, 2, 2, 4);
  return img;
}

void PaintClassIcons(ArtContext& art) {
  for (int k = 0; k < kClassImages; k++) {
    const ArtImage figure = DrawClassFigure(k);
    // The sprite's outline and shade in black, its lit and body parts left white: a line
    // drawing keeps the shapes apart at 16 pixels, where a solid figure would be a blob.
    ArtImage bits(kClassIconSize, kClassIconSize, 1);  // 1 white ground
    for (int y = 0; y < kClassIconSize; y++)
      for (int x = 0; x < kClassIconSize; x++)
        if (figure.Get(x, y) >= 3) bits.Set(x, y, 0);
    const std::string id = std::to_string(198 + k);
    art.AddResourceFile("e" + id + ".bmp", kArtBitmap, kArtEditResource, id, kClassIconSize, kClassIconSize,
                        BuildArtBmp1(bits), k < 20 ? "class icon " + std::to_string(k) + " (monochrome)" : "class icon: unknown class (monochrome)");
    art.files.back().bits = 1;
  }
}

// ---------------------------------------------------------------- 219

// Three bands (below 20, 20-59, 60-99) in columns of 16, attack (row 0, red) and defence (row 1,
// blue): one, two or three rising bars.
void PaintValueBars(ArtContext& art) {
  const ArtPalette& p = art.palette;
  ArtImage img(48, 32, p("ui.box"));
  static const char* const kShades[2][3] = {{"red.1", "red.2", "red.3"}, {"blue.1", "blue.2", "blue.3"}};
  for (int row = 0; row < 2; row++)
    for (int band = 0; band < 3; band++) {
      const int x0 = band * 16, y0 = row * 16;
      img.FrameRect(x0, y0, 16, 16, p("ui.shadow"));
      for (int bar = 0; bar < 3; bar++) {
        const int h = 4 + bar * 3, x = x0 + 2 + bar * 4;
        const bool lit = bar <= band;
        img.FillRect(x, y0 + 14 - h, 3, h, lit ? p(kShades[row][1]) : p("ui.grey223"));
        img.FillRect(x, y0 + 14 - h, 3, 1, lit ? p(kShades[row][0]) : p("ui.light"));
        img.FillRect(x + 2, y0 + 14 - h, 1, h, lit ? p(kShades[row][2]) : p("ui.well"));
      }
    }
  art.AddBitmap("e219.bmp", kArtEditResource, "219", img, -1, "value bars: three bands, attack and defence rows");
}

}  // namespace

void PaintEditorDialogPictures(ArtContext& art) {
  PaintPageButtons(art);
  PaintWeaponDetailPanel(art);
  PaintFlags(art);
  PaintClassIcons(art);
  PaintValueBars(art);
}
