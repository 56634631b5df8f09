// art_icons.cpp -- the windows' icons 9000-9008 (32 and 16 pixels in each .ico) and the two
// cursors: 115, the hand that drags the map, and 3007, the arrow that carries a label.
//
// Icons and cursors have their own 16-colour table; index 0 is the see-through colour, dark
// lines use a near-black entry.
#include <cmath>

#include "tools/artgen/art_kit.h"
#include "tools/artgen/art_output.h"

namespace {

enum {
  kClear = 0, kWhite, kLight, kDark, kInk, kBlue, kSky, kRed, kGreen, kYellow, kBrown, kSand, kForest, kSea, kOrange, kNavy,
};

const DibColor kIconColours[16] = {
    {0, 0, 0, 0},       {255, 255, 255, 0}, {200, 200, 196, 0}, {120, 120, 116, 0}, {30, 26, 26, 0},   {232, 96, 40, 0},
    {255, 170, 120, 0}, {32, 40, 222, 0},   {48, 170, 36, 0},   {24, 200, 238, 0},  {42, 72, 98, 0},   {142, 206, 228, 0},
    {34, 84, 34, 0},    {178, 96, 44, 0},   {32, 156, 255, 0},  {136, 40, 16, 0},
};

void TankShape(IconPen& p, double x, double y, double k, uint8_t body) {
  p.Poly(kDark, {{x + 1 * k, y + 6 * k}, {x + 21 * k, y + 6 * k}, {x + 22 * k, y + 8 * k}, {x + 21 * k, y + 10 * k}, {x + 1 * k, y + 10 * k}, {x, y + 8 * k}});
  p.Poly(body, {{x, y + 3 * k}, {x + 20 * k, y + 3 * k}, {x + 22 * k, y + 6 * k}, {x, y + 6 * k}});
  p.Rect(body, x + 6 * k, y, 9 * k, 3 * k);
  p.Rect(body, x + 15 * k, y + 0.8 * k, 9 * k, 1.4 * k);
}

ArtImage DrawIconPicture(int number, int w) {
  IconPen p(w);
  switch (number) {
    case 9000:  // the game: a hex of land and sea with a tank
      p.Hex(kInk, 16, 16, 15.5);
      p.Hex(kGreen, 16, 16, 14);
      p.Poly(kSea, {{16, 16}, {28.2, 9}, {28.2, 23}, {16, 30}});
      TankShape(p, 5, 10, 0.9, kBlue);
      break;
    case 9001:  // the map view: three hexes
      p.Hex(kInk, 10, 10, 8.5), p.Hex(kGreen, 10, 10, 7.5);
      p.Hex(kInk, 22, 10, 8.5), p.Hex(kSea, 22, 10, 7.5);
      p.Hex(kInk, 16, 21, 8.5), p.Hex(kSand, 16, 21, 7.5);
      break;
    case 9002:  // the HQ overview: a small map with the view frame
      p.Rect(kInk, 2, 2, 28, 28), p.Rect(kSea, 3, 3, 26, 26);
      p.Poly(kGreen, {{3, 12}, {14, 6}, {24, 12}, {20, 26}, {6, 28}, {3, 20}});
      p.Rect(kBlue, 8, 10, 4, 4), p.Rect(kRed, 18, 18, 4, 4);
      p.Rect(kWhite, 12, 12, 12, 1.5), p.Rect(kWhite, 12, 21, 12, 1.5), p.Rect(kWhite, 12, 12, 1.5, 10.5), p.Rect(kWhite, 22.5, 12, 1.5, 10.5);
      break;
    case 9003:  // the unit tables: rows with a unit
      p.Rect(kInk, 2, 3, 28, 26), p.Rect(kWhite, 3, 4, 26, 24);
      for (int r = 0; r < 4; r++) p.Rect(kLight, 3, 9 + r * 5, 26, 1);
      p.Rect(kSky, 3, 4, 26, 4);
      TankShape(p, 5, 13, 0.7, kBlue);
      p.Rect(kDark, 22, 15, 5, 2), p.Rect(kDark, 22, 20, 5, 2);
      break;
    case 9004:  // the status table: a bar chart
      p.Rect(kInk, 2, 3, 28, 26), p.Rect(kWhite, 3, 4, 26, 24);
      p.Rect(kBlue, 6, 14, 4, 13), p.Rect(kRed, 12, 9, 4, 18), p.Rect(kGreen, 18, 17, 4, 10), p.Rect(kYellow, 24, 12, 4, 15);
      break;
    case 9005:  // site information: a building with a flag
      p.Rect(kInk, 5, 12, 22, 17), p.Rect(kLight, 6, 13, 20, 15);
      p.Poly(kInk, {{4, 13}, {16, 5}, {28, 13}}), p.Poly(kBlue, {{7, 12}, {16, 6.5}, {25, 12}});
      for (int i = 0; i < 3; i++) p.Rect(kSky, 9 + i * 6, 17, 3, 5);
      p.Rect(kInk, 15, 1, 1.5, 6), p.Rect(kRed, 16.5, 1, 6, 3);
      break;
    case 9006:  // the weapon encyclopaedia: a book with an aircraft
      p.Rect(kInk, 3, 3, 26, 26), p.Rect(kNavy, 4, 4, 24, 24), p.Rect(kWhite, 7, 6, 19, 20);
      p.Poly(kBlue, {{8, 15}, {24, 15}, {26, 16}, {24, 17}, {8, 17}});
      p.Poly(kBlue, {{13, 16}, {17, 8}, {19, 8}, {19, 24}, {17, 24}});
      break;
    case 9007:  // the terrain list: a mountain over plain
      p.Rect(kInk, 2, 4, 28, 24), p.Rect(kSky, 3, 5, 26, 22);
      p.Rect(kGreen, 3, 21, 26, 6);
      p.Poly(kDark, {{5, 22}, {14, 7}, {23, 22}}), p.Poly(kLight, {{5, 22}, {14, 7}, {12, 22}});
      p.Poly(kWhite, {{11.5, 11}, {14, 7}, {16.5, 11}});
      p.Oval(kForest, 24, 21, 4, 4);
      break;
    default:  // 9008, the tool windows: a panel of buttons
      p.Rect(kInk, 3, 3, 26, 26), p.Rect(kLight, 4, 4, 24, 24);
      for (int r = 0; r < 3; r++)
        for (int c = 0; c < 2; c++) {
          p.Rect(kWhite, 6 + c * 11, 6 + r * 7, 10, 6);
          p.Rect(kDark, 7 + c * 11, 7 + r * 7, 9, 5);
          p.Rect(r == 2 && c == 1 ? kRed : kSky, 7 + c * 11, 7 + r * 7, 8, 4);
        }
      break;
  }
  return p.img;
}

// A four-way arrow: the map is being dragged (hot spot in the middle).
ArtImage DrawDragCursor() {
  ArtImage c(32, 32, kClear);
  std::vector<ArtPoint> shape = {{16, 1}, {22, 7}, {18, 7}, {18, 14}, {25, 14}, {25, 10}, {31, 16}, {25, 22}, {25, 18}, {18, 18},
                                 {18, 25}, {22, 25}, {16, 31}, {10, 25}, {14, 25}, {14, 18}, {7, 18}, {7, 22}, {1, 16}, {7, 10},
                                 {7, 14}, {14, 14}, {14, 7}, {10, 7}};
  c.FillPolygon(shape, kWhite);
  c.Outline(kInk);
  return c;
}

// The arrow with a label tag: a label is being carried to the map (hot spot at the tip).
ArtImage DrawLabelCursor() {
  ArtImage c(32, 32, kClear);
  c.FillPolygon({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {12, 11}}, kWhite);
  c.Outline(kInk);
  c.FillRect(13, 17, 16, 10, kInk);
  c.FillRect(14, 18, 14, 8, kYellow);
  c.FillRect(16, 20, 9, 1, kInk);
  c.FillRect(16, 23, 6, 1, kInk);
  c.Set(0, 0, kInk);
  return c;
}

}  // namespace

void PaintIconsAndCursors(ArtContext& art) {
  for (int number = 9000; number <= 9008; number++) {
    std::vector<ArtIconImage> images;
    for (int w : {32, 16}) {
      ArtIconImage icon;
      icon.image = DrawIconPicture(number, w);
      images.push_back(icon);
    }
    std::string name = std::to_string(number);
    art.AddResourceFile("i" + name + ".ico", kArtIcon, kArtGameResource, name, 32, 32, BuildArtIcon(images, kIconColours),
                        "window icon, 32 and 16 pixels");
  }
  ArtIconImage drag, label;
  drag.image = DrawDragCursor();
  label.image = DrawLabelCursor();
  art.AddResourceFile("c115.cur", kArtCursor, kArtGameResource, "115", 32, 32, BuildArtCursor(drag, kIconColours, 16, 16),
                      "map drag cursor");
  art.AddResourceFile("c3007.cur", kArtCursor, kArtGameResource, "3007", 32, 32, BuildArtCursor(label, kIconColours, 0, 0),
                      "label drag cursor");
}
