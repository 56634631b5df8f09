// artgen_editor_dialogs_test.cpp -- the pictures of the pickers' page buttons (both programs) and
// of the editor's weapon dialogs: sizes, depths, the game palette, keys, monochrome class icons
// that all differ, a panel that is clear where the dialog's grey shows and boxed where it writes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "tests/core/art_fixture.h"

namespace {

// A default picture has width 0 and no pixels, which is how a missing resource shows. At() checks
// no bounds, so tests assert the width before they read single pixels.
struct Picture {
  int width = 0, height = 0, bits = 0, colours = 0;
  std::vector<uint8_t> pixels;  // top-down, one index a pixel
  DibColor table[256] = {};
  uint8_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// Each byte is widened to unsigned before the shift, so a top byte of 128 or more cannot overflow
// a signed int. The bytes 36 04 00 00 (hex) give 1078.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// The picture of a resource of one program, decoded (8- or 1-bit); empty when missing.
Picture Resource(const std::string& name, ArtDestination where) {
  Picture out;
  const ArtFile* f = FindPicture(name, where);
  if (!f) return out;
  const std::vector<uint8_t>& b = f->bytes;
  const uint32_t offBits = Le32(b, 10);
  out.width = (int)Le32(b, 18);
  out.height = (int)Le32(b, 22);
  out.bits = b[28] | b[29] << 8;
  out.colours = (int)Le32(b, 46);
  // A count of 0 in the header means the full table for the depth: 256 entries at 8 bits, 2 at 1
  // bit.
  if (out.colours == 0) out.colours = 1 << out.bits;
  // The table follows the 14-byte file header and the 40-byte info header, hence 54. Its entries
  // are copied raw, so DibColor must keep the file's byte order, and the count must not exceed the
  // 256 entries of `table`.
  memcpy(out.table, b.data() + 54, sizeof(DibColor) * (size_t)out.colours);
  // Stored rows are padded to 4 bytes: 13 pixels at 8 bits take 16 bytes, 16 pixels at 1 bit take
  // 4.
  const int stride = ((out.width * out.bits + 31) / 32) * 4;
  for (int y = 0; y < out.height; y++)
    for (int x = 0; x < out.width; x++) {
      // The file stores the bottom row first, so y = 0 of a 13-row picture reads stored row 12.
      const uint8_t* row = b.data() + offBits + (size_t)(out.height - 1 - y) * stride;
      // In a 1-bit row the leftmost pixel is the highest bit of its byte; x = 10 reads byte 1
      // shifted right by 5.
      out.pixels.push_back(out.bits == 8 ? row[x] : (uint8_t)((row[x / 8] >> (7 - x % 8)) & 1));
    }
  return out;
}

uint8_t Colour(const char* name) { return ShippedArt().palette(name); }

int Count(const Picture& p, uint8_t value) {
  int n = 0;
  for (uint8_t v : p.pixels) n += v == value;
  return n;
}

TEST(EditorDialogArt, EveryPictureHasItsSizeDepthThePaletteAndItsKey) {
  struct Required {
    std::string name;
    ArtDestination where;
    int width, height, key;  // key -1: opaque (no pixel of index 0)
  };
  std::vector<Required> all;
  for (int id = 107; id <= 111; id++) {
    all.push_back({std::to_string(id), kArtGameResource, 13, 13, -1});
    all.push_back({std::to_string(id), kArtEditResource, 13, 13, -1});
  }
  // The panel's clear parts use 255 as their key, so the check for no pixel of index 0 holds for
  // it as well.
  all.push_back({"186", kArtEditResource, 438, 244, 255});
  for (int id = 187; id <= 197; id++) all.push_back({std::to_string(id), kArtEditResource, 20, 14, -1});
  all.push_back({"219", kArtEditResource, 48, 32, -1});
  const DibColor* game = ShippedArt().palette.Table();
  for (const Required& r : all) {
    SCOPED_TRACE(r.name + (r.where == kArtGameResource ? " (game)" : " (editor)"));
    const Picture p = Resource(r.name, r.where);
    ASSERT_EQ(p.width, r.width);
    EXPECT_EQ(p.height, r.height);
    EXPECT_EQ(p.bits, 8);
    ASSERT_EQ(p.colours, 256);
    EXPECT_EQ(memcmp(game, p.table, sizeof(DibColor) * 256), 0);
    // The lookup cannot be null here, because a missing picture has already failed the width
    // assertion.
    EXPECT_EQ(FindPicture(r.name, r.where)->key, r.key);
    EXPECT_EQ(Count(p, 0), 0) << "no pixel of the transparent index 0";
    std::set<uint8_t> colours(p.pixels.begin(), p.pixels.end());
    EXPECT_GE(colours.size(), 3u) << "a picture, not a flat rectangle";
  }
}

TEST(EditorDialogArt, PageButtonsDifferAndEachNationPageShowsItsColour) {
  std::set<std::vector<uint8_t>> faces;
  const char* const body[4] = {"blue.2", "red.2", "green.2", "yellow.2"};
  for (int page = 0; page < 5; page++) {
    const Picture game = Resource(std::to_string(107 + page), kArtGameResource);
    const Picture editor = Resource(std::to_string(107 + page), kArtEditResource);
    EXPECT_EQ(game.pixels, editor.pixels) << "both programs show the same buttons";
    faces.insert(game.pixels);
    // Page 0 belongs to no nation and is skipped, so page 1 pairs with body[0], blue.
    if (page > 0) { EXPECT_GT(Count(game, Colour(body[page - 1])), 10) << page; }
  }
  EXPECT_EQ(faces.size(), 5u);
}

TEST(EditorDialogArt, ClassIconsAreMonochromeFiguresThatDiffer) {
  std::set<std::vector<uint8_t>> figures;
  for (int k = 0; k < 21; k++) {
    SCOPED_TRACE(k);
    const Picture p = Resource(std::to_string(198 + k), kArtEditResource);
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 16);
    EXPECT_EQ(p.bits, 1);
    ASSERT_EQ(p.colours, 2);
    EXPECT_EQ(p.table[0].red + p.table[0].green + p.table[0].blue, 0) << "0 is the black figure";
    // The AND of the channels is 255 only when all three are 255; the sum above is 0 only when all
    // three are 0.
    EXPECT_EQ(p.table[1].red & p.table[1].green & p.table[1].blue, 255) << "1 is the white ground";
    const int figure = Count(p, 0);
    // Of 256 pixels, at least 16 and at most 160 are black, which rules out both a speck and a
    // filled square.
    EXPECT_GE(figure, 16);
    EXPECT_LE(figure, 160);
    if (k != 19) figures.insert(p.pixels);  // 19 draws the helicopter carrier of class 14 again
  }
  EXPECT_EQ(figures.size(), 20u);
}

TEST(EditorDialogArt, TheDetailPanelIsClearWhereTheDialogIsGreyAndBoxedWhereItWrites) {
  const Picture panel = Resource("186", kArtEditResource);
  ASSERT_EQ(panel.width, 438);
  // Page points (x - 10 in the panel) where the dialog writes values: light boxes.
  const int boxes[][2] = {{330, 20}, {330, 40}, {140, 66}, {300, 66}, {424, 66}, {150, 86},
                          {300, 106}, {300, 126}, {200, 146}, {150, 190}, {220, 209}, {300, 228}, {410, 190}};
  // Only x is shifted, because the panel starts 10 points into the page: the box at (330, 20) is
  // read at (320, 20).
  for (const auto& b : boxes) EXPECT_EQ(panel.At(b[0] - 10, b[1]), Colour("ui.box")) << b[0] << "," << b[1];
  // Between the groups the grey of the dialog shows.
  const int clear[][2] = {{236, 4}, {430, 6}, {20, 100}, {436, 160}, {300, 243}};
  for (const auto& c : clear) EXPECT_EQ(panel.At(c[0] - 10, c[1]), 255) << c[0] << "," << c[1];
  // Headings carry text: dark pixels inside the "生産国" cell.
  int ink = 0;
  // These are columns of the panel itself, so nothing is subtracted from x here.
  for (int y = 15; y < 29; y++)
    for (int x = 234; x < 280; x++) ink += panel.At(x, y) == Colour("outline");
  EXPECT_GT(ink, 20);
}

TEST(EditorDialogArt, ValueBarsLightOneTwoOrThreeBarsInTheirRowsColour) {
  const Picture bars = Resource("219", kArtEditResource);
  ASSERT_EQ(bars.width, 48);
  const uint8_t rows[2] = {Colour("red.2"), Colour("blue.2")};
  for (int row = 0; row < 2; row++) {
    // Starting from 0 with a strict comparison, the first band must light something and each later
    // band more than the one before. The count restarts for the second row.
    int last = 0;
    for (int band = 0; band < 3; band++) {
      int lit = 0;
      // Each cell is 16 x 16, so band 2 of the lower row starts at (32, 16).
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) lit += bars.At(band * 16 + x, row * 16 + y) == rows[row];
      EXPECT_GT(lit, last) << row << " " << band;
      last = lit;
    }
  }
}

TEST(EditorDialogArt, TheFlagsAreTheNationalityFlagsOfTheGame) {
  for (int n = 0; n <= 10; n++) {
    const Picture editor = Resource(std::to_string(187 + n), kArtEditResource);
    const Picture game = Resource(std::to_string(8600 + n), kArtGameResource);
    // The indices are compared, not the colours; they mean the same flag because both sets carry
    // the game palette. Editor number 187 pairs with game number 8600, and 197 with 8610.
    EXPECT_EQ(editor.pixels, game.pixels) << n;
  }
}

}  // namespace
