// artgen_tables_test.cpp -- the pictures of the reference windows and the two emblems: sizes,
// depth, the game palette and the key; labels written in the game's glyphs; the attack and
// defence headers told apart; distinct states, patterns, ratings and animation frames.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "tests/core/art_fixture.h"
#include "tools/artgen/art_context.h"

namespace {

using Picture = ArtPicture;

// Numbered pictures are found by the decimal text of their id, so 8725 is looked up as "8725"
// among the game's resources. The destination is part of the lookup and must match as well as the
// name.
Picture Resource(int id) { return DecodeArtPicture(FindPicture(std::to_string(id), kArtGameResource)); }
Picture File(const char* name) { return DecodeArtPicture(FindPicture(name, kArtProgramFolder)); }

struct Required {
  std::string name;
  ArtDestination where;
  // keyed is 1 when index 0 is the transparent key, and then at least one pixel must use it. With
  // 0 no pixel may have index 0.
  int width, height, keyed;
};

std::vector<Required> RequiredPictures() {
  std::vector<Required> all;
  // Enters 0 for keyed, so every numbered picture in the list is checked as opaque.
  auto resource = [&](int id, int w, int h) { all.push_back({std::to_string(id), kArtGameResource, w, h, 0}); };
  const int unitWidths[12] = {24, 24, 48, 48, 136, 136, 32, 28, 32, 32, 32, 44};
  // The comma makes both calls the loop body, so each column adds its plain header and its
  // sort-column twin at the same width. Column 11 adds 8736 and 8847, both 44 wide.
  for (int c = 0; c < 12; c++) resource(8725 + c, unitWidths[c], 20), resource(8836 + c, unitWidths[c], 20);
  for (int id = 8716; id <= 8724; id++) resource(id, 48, 16);
  for (int page = 0; page < 5; page++) resource(8700 + page, 48, 20), resource(8708 + page, 48, 20);
  resource(8794, 80, 198);
  const int weaponWidths[11] = {24, 96, 136, 48, 24, 24, 24, 24, 24, 24, 68};
  // The pressed set follows the plain one directly, eleven ids later: 8947 to 8957, then 8958 to
  // 8968.
  for (int c = 0; c < 11; c++) resource(8947 + c, weaponWidths[c], 20), resource(8958 + c, weaponWidths[c], 20);
  for (int id = 8969; id <= 8974; id++) resource(id, 60, 20);
  resource(8808, 497, 312);
  resource(8797, 48, 32);
  resource(125, 150, 99);
  resource(126, 150, 99);
  for (const char* pattern : {"amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp"})
    all.push_back({pattern, kArtProgramFolder, 16, 16, 0});
  all.push_back({"logo_s.bmp", kArtProgramFolder, 312, 128, 1});
  all.push_back({"run/unerk.bmp", kArtProgramFolder, 160, 32, 0});
  return all;
}

TEST(TableArt, EveryPictureHasItsSizeDepthPaletteAndKey) {
  const DibColor* game = ShippedArt().palette.Table();
  for (const Required& r : RequiredPictures()) {
    SCOPED_TRACE(r.name);
    const ArtFile* f = FindPicture(r.name, r.where);
    // The pointer is read on the next line, so a missing picture has to end the test here. The
    // size and depth checks below are mostly EXPECT, which lets one run report several faults of
    // the same picture.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, kArtBitmap);
    Picture p = DecodeArtPicture(f);
    ASSERT_EQ(p.width, r.width);
    EXPECT_EQ(p.height, r.height);
    EXPECT_EQ(p.bits, 8);
    // The comparison below reads 256 entries, so a shorter colour table must stop the test first.
    ASSERT_EQ(p.colours, 256);
    EXPECT_EQ(memcmp(game, p.table, sizeof(DibColor) * 256), 0) << "the game palette";
    EXPECT_EQ(f->key, r.keyed ? 0 : -1);
    int keyPixels = 0;
    // The comparison yields 0 or 1, so the sum is the number of pixels with index 0.
    for (uint8_t v : p.pixels) keyPixels += v == 0;
    if (r.keyed)
      EXPECT_GT(keyPixels, 0) << "a keyed picture leaves its surroundings clear";
    else
      EXPECT_EQ(keyPixels, 0) << "an opaque picture shows the key colour";
  }
}

// The ink pixels of a label as the glyphs draw it.
int GlyphInk(const std::string& text) {
  ArtImage img(200, 12, 0);
  ShippedArt().font.Draw(img, 0, 0, text, 1);
  int ink = 0;
  for (uint8_t v : img.Pixels()) ink += v == 1;
  return ink;
}

// Pixels of the outline colour inside a cell's bevel (the label's ink).
int InkInside(const Picture& p) {
  const uint8_t ink = ShippedArt().palette("outline");
  int n = 0;
  for (int y = 2; y < p.height - 2; y++)
    for (int x = 2; x < p.width - 2; x++) n += p.At(x, y) == ink;
  return n;
}

TEST(TableArt, HeadersAndButtonsCarryTheirLabelsInTheGamesGlyphs) {
  const ArtContext& art = ShippedArt();
  for (int c = 0; c < 12; c++) {
    SCOPED_TRACE(c);
    const int ink = GlyphInk(art.Label("utable." + std::to_string(c)));
    // Without this floor a blank label would pass, because zero ink would match an equally blank
    // header.
    ASSERT_GT(ink, 10);
    EXPECT_EQ(InkInside(Resource(8725 + c)), ink);
    EXPECT_EQ(InkInside(Resource(8836 + c)), ink) << "the sort column's header has the same label";
    EXPECT_NE(Resource(8725 + c).pixels, Resource(8836 + c).pixels) << "and looks chosen";
  }
  for (int page = 0; page < 5; page++) {
    SCOPED_TRACE(page);
    EXPECT_EQ(InkInside(Resource(8700 + page)), GlyphInk(art.Label("status.page." + std::to_string(page))));
    EXPECT_NE(Resource(8700 + page).pixels, Resource(8708 + page).pixels);
  }
  // The ids run by state and then by button, three of each, so button 1 is 8717 normal, 8720
  // pushed and 8723 disabled.
  for (int b = 0; b < 3; b++) {
    SCOPED_TRACE(b);
    EXPECT_EQ(InkInside(Resource(8716 + b)), GlyphInk(art.Label("ubar." + std::to_string(b))));
    std::set<std::vector<uint8_t>> states = {Resource(8716 + b).pixels, Resource(8719 + b).pixels,
                                            Resource(8722 + b).pixels};
    // Equal pixel vectors fall together in the set, so its size reaches 3 only when all the states
    // differ from one another.
    EXPECT_EQ(states.size(), 3u) << "normal, pushed and disabled differ";
    EXPECT_EQ(InkInside(Resource(8722 + b)), 0) << "a disabled label is greyed";
  }
  // Columns 4 to 9 are missing here because they are the target columns, which the next test tells
  // apart by colour.
  for (int c : {0, 1, 2, 3, 10}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(InkInside(Resource(8947 + c)), GlyphInk(art.Label("wtable." + std::to_string(c))));
  }
}

TEST(TableArt, AttackAndDefenceHeadersAreToldApart) {
  std::set<std::vector<uint8_t>> headers;
  for (int c = 4; c <= 9; c++) headers.insert(Resource(8947 + c).pixels);
  EXPECT_EQ(headers.size(), 6u) << "six different pictures for the six target columns";
  // The attack group is marked in red, the defence group in blue.
  const ArtPalette& p = ShippedArt().palette;
  auto count = [](const Picture& picture, uint8_t colour) {
    int n = 0;
    for (uint8_t v : picture.pixels) n += v == colour;
    return n;
  };
  for (int t = 0; t < 3; t++) {
    SCOPED_TRACE(t);
    // For t = 0 this takes 8951 for attack and 8954 for defence. The pressed twin compared below
    // is 8962.
    Picture attack = Resource(8947 + 4 + t), defence = Resource(8947 + 7 + t);
    EXPECT_GT(count(attack, p("red.2")), 5);
    // The other group's colour must be wholly absent, so a shared decoration in either shade would
    // fail one of the two groups.
    EXPECT_EQ(count(attack, p("blue.2")), 0);
    EXPECT_GT(count(defence, p("blue.2")), 5);
    EXPECT_EQ(count(defence, p("red.2")), 0);
    EXPECT_NE(Resource(8947 + 4 + t).pixels, Resource(8958 + 4 + t).pixels) << "pressed differs";
  }
}

TEST(TableArt, RatingSheetTransformButtonsPatternsAndFrames) {
  Picture sheet = Resource(8797);
  ASSERT_EQ(sheet.width, 48);
  std::set<std::vector<uint8_t>> cells;
  for (int row = 0; row < 2; row++)
    for (int column = 0; column < 3; column++) cells.insert(sheet.Area(column * 16, row * 16, 16, 16));
  EXPECT_EQ(cells.size(), 6u) << "three strengths of attack and of defence";
  std::set<std::vector<uint8_t>> buttons;
  for (int id = 8969; id <= 8974; id++) buttons.insert(Resource(id).pixels);
  EXPECT_EQ(buttons.size(), 6u);
  // The arrow points the other way in the two sets: compare the green arrow's mean x.
  auto arrowX = [](const Picture& b) {
    const uint8_t green = ShippedArt().palette("green.2");
    long sum = 0, n = 0;
    for (int y = 0; y < b.height; y++)
      for (int x = 0; x < b.width; x++)
        if (b.At(x, y) == green) sum += x, n++;
    return n ? (int)(sum / n) : -1;
  };
  EXPECT_LT(arrowX(Resource(8969)), 30) << "back: the arrow on the left";
  EXPECT_GT(arrowX(Resource(8972)), 30) << "on to the transformed form: the arrow on the right";
  std::set<std::vector<uint8_t>> patterns;
  for (const char* name : {"amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp"}) {
    Picture pattern = File(name);
    // Counts different palette indices, not different visible colours.
    std::set<uint8_t> colours(pattern.pixels.begin(), pattern.pixels.end());
    EXPECT_GE(colours.size(), 2u) << name << " is a pattern, not a flat fill";
    patterns.insert(pattern.pixels);
  }
  EXPECT_EQ(patterns.size(), 4u);
  Picture strip = File("run/unerk.bmp");
  ASSERT_EQ(strip.width, 160);
  std::set<std::vector<uint8_t>> frames;
  // The 160-pixel strip holds five square frames, starting at x 0, 32, 64, 96 and 128.
  for (int f = 0; f < 5; f++) frames.insert(strip.Area(f * 32, 0, 32, 32));
  EXPECT_EQ(frames.size(), 5u) << "every frame moves the animation on";
}

TEST(TableArt, LogoShowsItsLettersOverAClearGround) {
  Picture logo = File("logo_s.bmp");
  ASSERT_EQ(logo.width, 312);
  for (int x : {0, 311})
    for (int y : {0, 127}) EXPECT_EQ(logo.At(x, y), 0) << "corners are transparent";
  int drawn = 0;
  std::set<uint8_t> colours;
  for (uint8_t v : logo.pixels) {
    drawn += v != 0;
    colours.insert(v);
  }
  // The bound works out as 39936 / 6, so more than 6656 pixels must be drawn.
  EXPECT_GT(drawn, 312 * 128 / 6) << "the word mark covers a good part of the picture";
  // The key itself is one of the counted values, which leaves at least seven colours for the
  // drawing.
  EXPECT_GE(colours.size(), 8u) << "shaded letters, outline, shadow, stripe and subtitle";
}

TEST(TableArt, DetailsPageAndLabelsLeaveRoomWhereTheWindowsDraw) {
  const ArtPalette& p = ShippedArt().palette;
  Picture page = Resource(8808);
  ASSERT_EQ(page.width, 497);
  EXPECT_EQ(page.At(30, 22), p("ui.dark")) << "the picture frame";
  EXPECT_EQ(page.At(289, 78), p("ui.dark"));
  // Each number is the top row of a rating box. The sample is taken four rows lower, at 214, 233
  // and 252.
  for (int y : {210, 229, 248}) {
    EXPECT_EQ(page.At(133, y + 4), p("ui.box")) << "the attack rating's box at row " << y;
    EXPECT_EQ(page.At(387, y + 4), p("ui.box")) << "the defence rating's box at row " << y;
  }
  EXPECT_EQ(page.At(330, 30), p("ui.box")) << "the nationality box";
  Picture labels = Resource(8794);
  ASSERT_EQ(labels.width, 80);
  std::set<std::vector<uint8_t>> rows;
  // The left column has four cells and the right one six, each 40 by 33, and 6 * 33 gives the
  // sheet's full height of 198. Both columns go into one set, so a label may not repeat across
  // them either.
  for (int r = 0; r < 4; r++) rows.insert(labels.Area(0, 33 * r, 40, 33));
  for (int r = 0; r < 6; r++) rows.insert(labels.Area(40, 33 * r, 40, 33));
  EXPECT_EQ(rows.size(), 10u) << "each row names its own kind or group";
}

}  // namespace
