// artgen_editor_tools_test.cpp -- the map editor's window pictures: every icon its windows and
// its main window load (sizes, 8-bit images in the game palette, see-through corners, a drawn
// picture, each different), the palette's icons are the map's own tiles, and the site-count and
// terrain-information bitmaps have their sizes, bands, colours and texts where the windows
// read them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/game_tables.h"
#include "tests/core/art_fixture.h"

namespace {

// One image of an icon file: its size and, top-down, its colour indices and its mask (1 see-through).
struct IconImage {
  int size = 0, bits = 0;
  std::vector<uint8_t> pixels, mask;
  DibColor table[256] = {};
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b.at(at + (size_t)i);
  return v;
}

// The images of an .ico file image; empty when it is not one.
std::vector<IconImage> ReadIcon(const std::vector<uint8_t>& b) {
  std::vector<IconImage> out;
  if (b.size() < 6 || Le(b, 0, 2) != 0 || Le(b, 2, 2) != 1) return out;
  const int count = (int)Le(b, 4, 2);
  for (int i = 0; i < count; i++) {
    const size_t entry = 6 + 16 * (size_t)i, offset = Le(b, entry + 12, 4);
    IconImage image;
    image.size = b.at(entry);
    image.bits = (int)Le(b, offset + 14, 2);
    const int w = image.size, colours = image.bits == 8 ? 256 : 16;
    if ((int)Le(b, offset + 4, 4) != w || (int)Le(b, offset + 8, 4) != 2 * w) return {};
    for (int c = 0; c < colours; c++)
      image.table[c] = {b.at(offset + 40 + 4 * c), b.at(offset + 41 + 4 * c), b.at(offset + 42 + 4 * c), 0};
    const size_t pixels = offset + 40 + 4 * (size_t)colours;
    const size_t stride = (size_t)((w * image.bits + 31) / 32 * 4), maskStride = (size_t)((w + 31) / 32 * 4);
    const size_t mask = pixels + stride * w;
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++) {
        const size_t row = (size_t)(w - 1 - y);
        uint8_t v = b.at(pixels + row * stride + (image.bits == 8 ? (size_t)x : (size_t)x / 2));
        if (image.bits == 4) v = x % 2 ? v & 15 : v >> 4;
        image.pixels.push_back(v);
        image.mask.push_back((b.at(mask + row * maskStride + (size_t)x / 8) >> (7 - x % 8)) & 1);
      }
    out.push_back(image);
  }
  return out;
}

const ArtFile* EditorResource(const std::string& name) { return FindPicture(name, kArtEditResource); }

// Icons the editor's windows load, with the sizes they are drawn in.
struct IconGroup {
  std::vector<int> numbers;
  std::vector<int> sizes;
};
std::vector<IconGroup> EditorIcons() {
  std::vector<int> palette;
  for (int id = 2001; id <= 2035; id++)
    if (id != 2031) palette.push_back(id - 1876);
  return {{{102}, {32, 16}},
          {{103}, {16, 32}},
          {palette, {16, 32}},
          {{171, 172, 175, 176, 177, 178, 179, 180, 181, 182, 183, 220, 222, 223, 225, 226}, {32, 24, 18, 16}}};
}

TEST(EditorToolArt, EveryIconIsDrawnAtItsSizesInTheGamePalette) {
  const DibColor* game = ShippedArt().palette.Table();
  std::set<std::vector<uint8_t>> seen;
  for (const IconGroup& group : EditorIcons())
    for (int number : group.numbers) {
      SCOPED_TRACE(number);
      const ArtFile* f = EditorResource(std::to_string(number));
      ASSERT_NE(nullptr, f);
      EXPECT_EQ(kArtIcon, f->kind);
      const std::vector<IconImage> images = ReadIcon(f->bytes);
      ASSERT_EQ(group.sizes.size(), images.size());
      for (size_t i = 0; i < images.size(); i++) {
        const IconImage& image = images[i];
        SCOPED_TRACE(image.size);
        EXPECT_EQ(group.sizes[i], image.size);
        EXPECT_EQ(8, image.bits);
        EXPECT_EQ(0, memcmp(game, image.table, sizeof(DibColor) * 256)) << "colour table is not the game palette";
        int opaque = 0;
        std::set<uint8_t> colours;
        for (size_t p = 0; p < image.pixels.size(); p++) {
          if (image.mask[p]) {
            EXPECT_EQ(0, image.pixels[p]) << "see-through pixels are black in the colour bits";
            continue;
          }
          opaque++;
          colours.insert(image.pixels[p]);
        }
        const int area = image.size * image.size;
        EXPECT_GT(opaque, area / 4) << "a drawn picture, not a speck";
        EXPECT_GE(colours.size(), 3u) << "not a flat shape";
        EXPECT_EQ(1, image.mask[0] | image.mask[image.size - 1] | image.mask[area - 1]) << "see-through corners";
      }
      EXPECT_TRUE(seen.insert(images[0].pixels).second) << "two icons look the same";
    }
}

// The cell of a palette button's item in the editor's 16-pixel terrain sheet.
void SheetCellOfPaletteButton(int id, int* x, int* y) {
  const int item = id - 2000;
  if (item <= 6) *x = item * 16, *y = 0;
  else if (item <= 9) *x = (item - 7) * 16, *y = 16;
  else if (item == 10) *x = 48, *y = 16;
  else *x = (item - 11) % 5 * 16, *y = ((item - 11) / 5 + 2) * 16;
}

TEST(EditorToolArt, PaletteIconsAreTheMapsOwnTiles) {
  ArtPixels sheet;
  const ArtFile* f = EditorResource("TERARE16.BMP");
  ASSERT_NE(nullptr, f);
  ASSERT_EQ(1, DecodeArtPixels(*f, &sheet));
  for (int id = 2001; id <= 2035; id++) {
    if (id == 2031) continue;
    SCOPED_TRACE(id);
    const std::vector<IconImage> images = ReadIcon(EditorResource(std::to_string(id - 1876))->bytes);
    ASSERT_FALSE(images.empty());
    int cx, cy;
    SheetCellOfPaletteButton(id, &cx, &cy);
    int differ = 0;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        const uint8_t tile = sheet.At(cx + x, cy + y), icon = images[0].pixels[(size_t)y * 16 + x];
        EXPECT_EQ(tile == 0, images[0].mask[(size_t)y * 16 + x] == 1) << "the hex's shape at " << x << "," << y;
        differ += tile != icon;
      }
    EXPECT_EQ(0, differ);
  }
}

// An 8-bit editor bitmap in the game palette with no key pixel (the windows copy it opaque).
ArtPixels OpaqueBitmap(const std::string& name, int width, int height) {
  ArtPixels d;
  const ArtFile* f = EditorResource(name);
  EXPECT_NE(nullptr, f) << name;
  if (!f) return d;
  EXPECT_EQ(kArtBitmap, f->kind);
  EXPECT_EQ(1, DecodeArtPixels(*f, &d)) << name;
  EXPECT_EQ(width, d.width) << name;
  EXPECT_EQ(height, d.height) << name;
  EXPECT_EQ(256, d.colours) << name;
  EXPECT_EQ(0, memcmp(ShippedArt().palette.Table(), d.table, sizeof(DibColor) * 256)) << name;
  for (uint8_t v : d.pixels) {
    if (v == 0) {
      ADD_FAILURE() << name << " shows the key colour";
      break;
    }
  }
  return d;
}

// Pixels of colour c in a rectangle.
int CountColour(const ArtPixels& d, int x0, int y0, int w, int h, uint8_t c) {
  int n = 0;
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) n += d.At(x, y) == c;
  return n;
}

TEST(EditorToolArt, SiteCountBandsHaveTheOwnersColumnsAndTheirHeads) {
  const ArtPixels d = OpaqueBitmap("ALLSITENUM.BMP", 411, 92);
  ASSERT_EQ(411, d.width);
  const ArtPalette& p = ShippedArt().palette;
  const uint8_t ink = p("outline");
  const int columns[5] = {54, 113, 171, 230, 289};
  const char* bodies[5] = {"blue.2", "red.2", "green.2", "yellow.2", "neutral.2"};
  const char* darks[5] = {"blue.3", "red.3", "green.3", "yellow.3", "neutral.3"};
  for (int o = 0; o < 5; o++) {
    SCOPED_TRACE(o + 1);
    // The head names the owner on its colour; its row and foot cells are a dark shade of it,
    // under the numbers the window writes from the column's x.
    EXPECT_GT(CountColour(d, columns[o], 2, 50, 19, p(bodies[o])), 300);
    EXPECT_GT(CountColour(d, columns[o], 2, 50, 19, ink) + CountColour(d, columns[o], 2, 50, 19, p("sys.white")), 40);
    EXPECT_GT(CountColour(d, columns[o], 25, 50, 14, p(darks[o])), 500);
    EXPECT_GT(CountColour(d, columns[o], 60, 50, 14, p(darks[o])), 500);
  }
  // The name cells are light (the kind names are written in black); the foot's says 合計.
  EXPECT_GT(CountColour(d, 4, 30, 40, 20, p("ui.box")), 700);
  EXPECT_EQ(0, CountColour(d, 4, 26, 40, 28, ink));
  EXPECT_GT(CountColour(d, 4, 66, 44, 16, ink), 20);
  EXPECT_GT(CountColour(d, 4, 4, 44, 16, ink) + CountColour(d, 4, 4, 44, 16, p("sys.white")), 20);  // 建物
}

TEST(EditorToolArt, TerrainLegendAndTableShowEveryRowAndColumn) {
  const ArtPixels legend = OpaqueBitmap("TERTITLE.BMP", 110, 235);
  const ArtPixels table = OpaqueBitmap("TERLIST.BMP", 600, 286);
  ASSERT_EQ(235, legend.height);
  ASSERT_EQ(286, table.height);
  const uint8_t ink = ShippedArt().palette("outline");
  // Every legend row has its words; every row of the table is level with it.
  for (int row = 0; row < 13; row++) {
    SCOPED_TRACE(row);
    EXPECT_GT(CountColour(legend, 44, 1 + row * 18 + 2, 64, 14, ink) + (row >= 10 ? CountColour(legend, 2, 1 + row * 18 + 2, 64, 14, ink) : 0), 12);
  }
  const TerrainRecord* terrains = GetConstantTerrainTable();
  for (int c = 0; c < 15; c++) {
    SCOPED_TRACE(c + 1);
    const int x = c * 40;
    // The terrain's tile in the head and its name under it.
    std::set<uint8_t> tile;
    for (int y = 3; y < 35; y++)
      for (int i = 4; i < 36; i++) tile.insert(table.At(x + i, y));
    EXPECT_GE(tile.size(), 4u);
    EXPECT_GT(CountColour(table, x, 37, 39, 12, ink), 10);
    // Movement costs: a number or a dash in each of the five rows.
    for (int row = 0; row < 5; row++) EXPECT_GT(CountColour(table, x, 52 + row * 18 + 3, 39, 12, ink), 1) << row;
    // Sites show sight, income and storage; the other terrains leave those rows blank.
    const int site = c + 1 >= 10 && c + 1 <= 14;
    for (int row = 10; row < 13; row++)
      EXPECT_EQ(site, CountColour(table, x, 52 + row * 18 + 3, 39, 12, ink) > 0) << row;
    // A defence of 25% draws more ink than one of 0%.
    if (terrains[c + 1].moveCost[1] != 255) {
      EXPECT_GT(CountColour(table, x, 52 + 6 * 18 + 3, 39, 12, ink), 5);
    }
  }
}

}  // namespace
