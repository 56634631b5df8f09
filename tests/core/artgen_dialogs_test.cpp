// artgen_dialogs_test.cpp -- the pictures of the play dialogs: sizes, the game palette, which
// ones are keyed, the hexagon's shape, the loss marks' clear corners, six distinct occupation
// scenes and eleven distinct flags; the 16-bit test card of the picture test dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/test_support.h"
#include "tests/core/art_fixture.h"
#include "tools/artgen/art_context.h"

namespace {

using Picture = ArtPicture;

// The game resource `name` decoded; an empty picture when it is missing.
Picture Resource(const std::string& name) { return DecodeArtPicture(FindPicture(name, kArtGameResource)); }

TEST(DialogArt, EveryPictureHasItsSizeTheGamePaletteAndItsKey) {
  struct Required {
    const char* name;
    int width, height, keyed;
  } required[] = {
      {"155", 32, 32, 1},     {"BATTEN", 16, 16, 1}, {"BATTEN1", 16, 16, 1}, {"8809", 489, 345, 0},
      {"8793", 624, 224, 0},  {"8806", 128, 152, 0}, {"8795", 128, 112, 0},
  };
  const DibColor* game = ShippedArt().palette.Table();
  std::vector<Required> all(std::begin(required), std::end(required));
  // These strings own the text that the flag entries point to through c_str(). The list must be
  // complete before the next loop takes those pointers, since a growing vector may move its
  // strings, and it must outlive `all`.
  std::vector<std::string> flagNames;
  for (int n = 0; n <= 10; n++) flagNames.push_back(std::to_string(8600 + n));
  for (const std::string& f : flagNames) all.push_back({f.c_str(), 20, 14, 0});
  for (const Required& r : all) {
    SCOPED_TRACE(r.name);
    Picture p = Resource(r.name);
    // A missing resource decodes to an empty picture, so its width of 0 stops the test here,
    // before the table and pixels are looked at.
    ASSERT_EQ(p.width, r.width);
    EXPECT_EQ(p.height, r.height);
    EXPECT_EQ(p.bits, 8);
    ASSERT_EQ(p.colours, 256);
    EXPECT_EQ(memcmp(game, p.table, sizeof(DibColor) * 256), 0);
    // The key is palette index 0, so this counts the see-through pixels whatever colour the table
    // gives that entry.
    int keyPixels = 0;
    for (uint8_t v : p.pixels) keyPixels += v == 0;
    if (r.keyed)
      EXPECT_GT(keyPixels, 0) << "a keyed picture leaves its surroundings clear";
    else
      EXPECT_EQ(keyPixels, 0) << "an opaque picture shows the key colour";
  }
}

TEST(DialogArt, HexagonIsClearOutsideAndFilledInsideTheMapsHexShape) {
  Picture hex = Resource("155");
  ArtImage shape = MakeHexShape(32);
  ASSERT_EQ(hex.width, 32);
  // Only zero against non-zero is compared, so the hexagon may be shaded freely as long as its
  // outline matches the shape pixel for pixel.
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) EXPECT_EQ(hex.At(x, y) != 0, shape.Get(x, y) != 0) << x << "," << y;
}

TEST(DialogArt, LossMarksAreCrossesWithClearCorners) {
  for (const char* name : {"BATTEN", "BATTEN1"}) {
    Picture mark = Resource(name);
    ASSERT_EQ(mark.width, 16) << name;
    EXPECT_EQ(mark.At(0, 0), 0) << name;
    EXPECT_EQ(mark.At(15, 15), 0) << name;
    // The middle of the top edge lies between the upper ends of the two diagonals. With (3, 3)
    // filled below, this tells a diagonal cross from an upright one.
    EXPECT_EQ(mark.At(8, 0), 0) << name;
    EXPECT_NE(mark.At(8, 8), 0) << name << ": the crossing";
    EXPECT_NE(mark.At(3, 3), 0) << name << ": a stroke";
  }
  EXPECT_NE(Resource("BATTEN").At(8, 8), Resource("BATTEN1").At(8, 8)) << "each panel has its own mark";
}

TEST(DialogArt, OccupationScenesDifferByKindAndFlagsByNationality) {
  Picture sheet = Resource("8793");
  ASSERT_EQ(sheet.width, 624);
  // Equal cells collapse into one entry of the set, so a size of 6 proves that no two scenes are
  // the same.
  std::set<std::vector<uint8_t>> scenes;
  for (int row = 0; row < 2; row++)
    for (int column = 0; column < 3; column++) {
      std::vector<uint8_t> cell;
      // The 624 x 224 sheet holds three columns of 208 and two rows of 112; row 1, column 2 starts
      // at (416, 112).
      for (int y = 0; y < 112; y++)
        for (int x = 0; x < 208; x++) cell.push_back(sheet.At(column * 208 + x, row * 112 + y));
      scenes.insert(cell);
    }
  EXPECT_EQ(scenes.size(), 6u);
  std::set<std::vector<uint8_t>> flags;
  for (int n = 0; n <= 10; n++) flags.insert(Resource(std::to_string(8600 + n)).pixels);
  EXPECT_EQ(flags.size(), 11u);
}

// "BMP16" is a 16-bit picture with more colours than any palette holds, in a black frame.
TEST(DialogArt, TheTestCardIsSixteenBitsWithMoreColoursThanAPalette) {
  const ArtFile* card = FindPicture("BMP16", kArtGameResource);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->bits, 16);
  DibBitmap bitmap;
  ASSERT_EQ(bitmap.LoadFromMemory(card->bytes.data(), card->bytes.size(), "BMP16"), 1);
  EXPECT_EQ(bitmap.GetBitCount(), 16);
  EXPECT_EQ(bitmap.GetWidth(), 192);
  EXPECT_EQ(bitmap.GetHeight(), 128);
  std::set<uint32_t> colours;
  for (int y = 0; y < bitmap.GetHeight(); y++)
    for (int x = 0; x < bitmap.GetWidth(); x++) colours.insert(bitmap.GetPixelColor(x, y));
  EXPECT_GT(colours.size(), 1000u);
  for (int x = 0; x < 192; x++) EXPECT_EQ(bitmap.GetPixelColor(x, 0), 0x02000000u) << x;
  // Red sits in the low byte and green in the next, so the expected value is 0x020028F8. Both 248
  // and 40 are multiples of 8, so five bits a channel hold them exactly.
  EXPECT_EQ(bitmap.GetPixelColor(5, 40), 0x02000000u | 248 | 40 << 8) << "red at full strength, a little green";
}

}  // namespace
