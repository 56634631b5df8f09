// artgen_test.cpp -- the picture generator: every picture has the size, depth, colour table and
// key the game relies on; the game palette's fixed entries and contrasting pairs; sheet layouts
// the renderer reads; deterministic output; the game's loaders accept every file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "tests/core/test_support.h"
#include "tests/core/art_fixture.h"
#include "tools/artgen/art_context.h"

namespace {

// Checks generated pictures as bytes in memory, as files on disk and as the result of a repeated
// run. The picture tests find an entry in the shared ShippedArt context, decode its bytes and
// compare size, colour table and pixels with fixed expectations. The layout tests go further and
// cut the sheets into cells by fixed offsets, so moving a cell in a generator means changing the
// numbers here too. The run tests write into temporary folders or fill an ArtContext of their own,
// whose dataFolder has to be set before MakeAllPictures is called.
typedef ArtPixels Decoded;
int Decode(const std::vector<uint8_t>& bytes, Decoded* out) { return DecodeArtBytes(bytes, out); }

// Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns one. After a failed lookup the caller therefore goes on with a
// default-constructed picture.
Decoded DecodePicture(const std::string& name, ArtDestination where) {
  Decoded d;
  const ArtFile* f = FindPicture(name, where);
  EXPECT_NE(nullptr, f) << name;
  if (f) {
    EXPECT_EQ(1, Decode(f->bytes, &d)) << name;
  }
  return d;
}

// The pictures the game, the editor and their windows read, with the geometry they read them by.
struct Required {
  const char* name;
  ArtDestination where;
  // bits is 4 for the two sprite sheets, whose pixels are colour codes, and 8 for pictures that
  // carry the game palette.
  int width, height, bits;
  int keyed;  // 1 when index 0 is its transparent key, 0 when it is copied opaque (no pixel 0)
};
// Name and destination together identify a picture: "HQTERA.BMP" is listed once for the game and
// once for the editor. The sizes follow from the cells, for example 576 by 192 for 18 columns and
// 6 rows of 32-pixel tiles, and 288 by 96 for the same layout at 16 pixels.
const Required kRequired[] = {
    {"terares.bmp", kArtProgramFolder, 576, 192, 8, 1},
    {"terare16.bmp", kArtProgramFolder, 288, 96, 8, 1},
    {"Beach_32.bmp", kArtProgramFolder, 384, 64, 8, 1},
    {"Beach_16.bmp", kArtProgramFolder, 192, 32, 8, 1},
    {"Road_32.bmp", kArtProgramFolder, 2048, 64, 8, 1},
    {"Road_16.bmp", kArtProgramFolder, 1024, 32, 8, 1},
    {"Hqtera.bmp", kArtProgramFolder, 72, 3, 8, 0},
    {"Zrmark8.bmp", kArtProgramFolder, 160, 32, 8, 1},
    {"Teramsk8.bmp", kArtProgramFolder, 48, 32, 8, 1},
    {"unitl.bmp", kArtProgramFolder, 512, 416, 4, 1},
    {"units.bmp", kArtProgramFolder, 304, 16, 4, 1},
    {"unit_s.bmp", kArtProgramFolder, 304, 80, 8, 1},
    {"unit_rf.bmp", kArtProgramFolder, 304, 80, 8, 1},
    {"labelIn.bmp", kArtProgramFolder, 32, 32, 8, 1},
    {"lavel.bmp", kArtProgramFolder, 384, 480, 8, 1},
    {"campMark.bmp", kArtProgramFolder, 75, 15, 8, 1},
    {"Maplevel.bmp", kArtProgramFolder, 60, 160, 8, 0},
    {"HQTERA.BMP", kArtGameResource, 72, 3, 8, 0},
    {"8010", kArtGameResource, 224, 48, 8, 1},
    {"8011", kArtGameResource, 136, 76, 8, 1},
    {"8012", kArtGameResource, 32, 32, 8, 1},
    {"8013", kArtGameResource, 16, 16, 8, 1},
    {"8020", kArtGameResource, 120, 12, 8, 0},
    {"147", kArtGameResource, 256, 80, 8, 1},
    {"8800", kArtGameResource, 288, 32, 8, 1},
    {"8802", kArtGameResource, 288, 32, 8, 1},
    {"8993", kArtGameResource, 144, 16, 8, 1},
    {"8994", kArtGameResource, 144, 16, 8, 1},
    {"8100", kArtGameResource, 152, 176, 8, 0},
    {"136", kArtGameResource, 640, 16, 8, 0},
    {"8976", kArtGameResource, 154, 66, 8, 0},
    {"8002", kArtGameResource, 152, 88, 8, 0},
    {"8003", kArtGameResource, 152, 40, 8, 0},
    {"TERARES.BMP", kArtEditResource, 224, 256, 8, 1},
    {"TERARE16.BMP", kArtEditResource, 112, 128, 8, 1},
    {"EDITTERA.BMP", kArtEditResource, 384, 544, 8, 1},
    {"ZRMARK8.BMP", kArtEditResource, 160, 32, 8, 1},
    {"TERAMSK8.BMP", kArtEditResource, 48, 32, 8, 1},
    {"HQTERA.BMP", kArtEditResource, 72, 3, 8, 0},
};

TEST(ArtPictures, EveryRequiredPictureHasItsSizeDepthAndKey) {
  const DibColor* game = ShippedArt().palette.Table();
  for (const Required& r : kRequired) {
    SCOPED_TRACE(r.name);
    const ArtFile* f = FindPicture(r.name, r.where);
    ASSERT_NE(nullptr, f);
    Decoded d;
    ASSERT_EQ(1, Decode(f->bytes, &d));
    EXPECT_EQ(r.width, d.width);
    EXPECT_EQ(r.height, d.height);
    EXPECT_EQ(r.bits, d.bits);
    EXPECT_EQ(f->width, d.width);  // the manifest says what the file holds
    EXPECT_EQ(f->height, d.height);
    if (r.bits == 8) {
      ASSERT_EQ(256, d.colours);
      EXPECT_EQ(0, memcmp(game, d.table, sizeof(DibColor) * 256)) << "colour table is not the game palette";
    } else {
      EXPECT_EQ(16, d.colours);
      // ASSERT stops at the first wrong pixel, where EXPECT would report every one of them on a
      // large sheet.
      for (uint8_t v : d.pixels) ASSERT_LE(v, 4) << "sprite pixels are colour codes 0-4";
    }
    if (!r.keyed) {
      for (uint8_t v : d.pixels) ASSERT_NE(0, v) << "an opaque picture shows the key colour";
    }
  }
}

TEST(ArtPictures, ButtonsAndIconsOfTheToolWindows) {
  struct Group {
    // Both ends of the id range are included.
    int first, last, width, height;
  };
  // Tool panel buttons 3100-3114 (normal, pushed, disabled), the end button twice as wide;
  // HQ mode buttons.
  const Group groups[] = {{8200, 8212, 72, 20}, {8213, 8214, 144, 20}, {8215, 8227, 72, 20}, {8228, 8229, 144, 20},
                          {8230, 8242, 72, 20}, {8243, 8244, 144, 20}, {8245, 8253, 48, 20}};
  // Each state takes fifteen ids, thirteen narrow buttons and then two wide ones. The same button
  // is therefore 15 apart from state to state: 8200, 8215 and 8230.
  for (const Group& g : groups) {
    for (int id = g.first; id <= g.last; id++) {
      SCOPED_TRACE(id);
      Decoded d = DecodePicture(std::to_string(id), kArtGameResource);
      EXPECT_EQ(g.width, d.width);
      EXPECT_EQ(g.height, d.height);
      EXPECT_EQ(8, d.bits);
      for (uint8_t v : d.pixels) ASSERT_NE(0, v);
    }
  }
  for (int id = 9000; id <= 9008; id++) {
    const ArtFile* f = FindPicture(std::to_string(id), kArtGameResource);
    ASSERT_NE(nullptr, f) << id;
    EXPECT_EQ(kArtIcon, f->kind);
    // An icon file starts with a 6-byte header followed by one 16-byte entry for each image, so
    // two images need 38 bytes before any of the offsets below may be read. An entry begins with
    // its width, hence bytes 6 and 22.
    ASSERT_GE(f->bytes.size(), 6u + 2 * 16);
    EXPECT_EQ(1, f->bytes[2]) << "icon directory";
    EXPECT_EQ(2, f->bytes[4]) << "two images: 32 and 16 pixels";
    EXPECT_EQ(32, f->bytes[6]);
    EXPECT_EQ(16, f->bytes[6 + 16]);
  }
  struct Cursor {
    const char* id;
    int hotX, hotY;
  };
  for (const Cursor& c : {Cursor{"115", 16, 16}, Cursor{"3007", 0, 0}}) {
    const ArtFile* f = FindPicture(c.id, kArtGameResource);
    ASSERT_NE(nullptr, f) << c.id;
    EXPECT_EQ(kArtCursor, f->kind);
    // The type field is 2 for a cursor and 1 for an icon; the rest of the directory has the same
    // layout.
    EXPECT_EQ(2, f->bytes[2]) << "cursor directory";
    // A cursor entry keeps its hot spot as two little-endian 16-bit values, x at bytes 10 and 11,
    // y at bytes 12 and 13. The shift binds tighter than the OR, so the high byte is moved up
    // before the two are joined.
    EXPECT_EQ(c.hotX, f->bytes[10] | f->bytes[11] << 8);
    EXPECT_EQ(c.hotY, f->bytes[12] | f->bytes[13] << 8);
  }
}

TEST(ArtPalette, FixedEntriesAndContrastingPairs) {
  const DibColor* t = ShippedArt().palette.Table();
  EXPECT_EQ(0, t[0].red + t[0].green + t[0].blue) << "index 0 is black, the key";
  // The nation colours of GetNationColor: BLUE, RED, GREEN, YELLOW.
  const DibColor& blue = t[GetNationColor(1) & 0xFF];
  const DibColor& red = t[GetNationColor(2) & 0xFF];
  const DibColor& green = t[GetNationColor(3) & 0xFF];
  const DibColor& yellow = t[GetNationColor(4) & 0xFF];
  // Blue has to beat red by more than double but green only by any margin, so a blue with some
  // green in it passes.
  EXPECT_TRUE(blue.blue > 2 * blue.red && blue.blue > blue.green);
  EXPECT_TRUE(red.red > 2 * red.green && red.red > 2 * red.blue);
  EXPECT_TRUE(green.green > 2 * green.red && green.green > 2 * green.blue);
  EXPECT_TRUE(yellow.red > 2 * yellow.blue && yellow.green > 2 * yellow.blue);
  // The unit colour table: codes 1-3 of each nation are distinct, light to dark; the outline is
  // near-black but not black.
  const int shades[8][3] = {{0x18, 0x19, 0x1A}, {0x1B, 0x1C, 0x1D}, {0x1E, 0x1F, 0x20}, {0x22, 0x23, 0x24},
                            {0x27, 0x28, 0x29}, {0x2D, 0x2E, 0x2F}, {0x33, 0x34, 0x35}, {0x3B, 0x3C, 0x3D}};
  // Weighted brightness from 0 for black to 255 for white. The weights add up to 1 and count green
  // most, so shades of different hues can be compared.
  auto luma = [&](int i) { return 0.299 * t[i].red + 0.587 * t[i].green + 0.114 * t[i].blue; };
  for (const auto& s : shades) {
    EXPECT_GT(luma(s[0]), luma(s[1]));
    EXPECT_GT(luma(s[1]), luma(s[2]));
  }
  // Rows 4 to 7 are the acted forms of rows 0 to 3 in the same nation order, so n = 0 compares
  // entry 0x28 with entry 0x19.
  for (int n = 0; n < 4; n++) EXPECT_LT(luma(shades[n + 4][1]), luma(shades[n][1])) << "acted shades are darker";
  EXPECT_LT(luma(0xE0), 40.0);
  EXPECT_GT(t[0xE0].red + t[0xE0].green + t[0xE0].blue, 0);
  // Index 255 - i is i with all eight bits inverted, so entry 5 is paired with 250. Going up to
  // 127 covers all 256 entries, because the partners run from 255 down to 128.
  for (int i = 0; i < 128; i++) EXPECT_EQ(1, ColoursContrast(t[i], t[255 - i])) << "entries " << i << " and " << 255 - i;
  // The icon painters copy with black transparent: no entry but the key is pure black.
  for (int i = 1; i < 256; i++) EXPECT_GT(t[i].red + t[i].green + t[i].blue, 0) << "entry " << i;
  // The panel background is a light grey.
  EXPECT_GT(luma(204), 160.0);
  EXPECT_LT(std::abs(t[204].red - t[204].blue), 20);
}

TEST(ArtPalette, TerrainSheetCarriesTheGamePalette) {
  // One folder takes the pictures that belong beside the program, the other those that are built
  // in as resources.
  TempFolder out, rc;
  std::string error;
  ASSERT_EQ(1, WriteAllPictures(ShippedArt(), out.Root(), rc.Root(), &error)) << error;
  DibBitmap sheet(out.Path("terares.bmp").c_str());
  ASSERT_EQ(1, sheet.IsValid());
  EXPECT_EQ(576, sheet.GetWidth());
  EXPECT_EQ(0, memcmp(ShippedArt().palette.Table(), sheet.GetColors(), 255 * sizeof(DibColor)));
}

// Tile (c, r) of a sheet is empty (all key) or covers exactly the hex shape.
int TileCoversHex(const Decoded& d, int c, int r, int w, int* empty) {
  ArtImage shape = MakeHexShape(w);
  int inside = 0, outside = 0, total = 0;
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++) {
      uint8_t v = d.At(c * w + x, r * w + y);
      total += v != 0;
      if (shape.Get(x, y)) inside += v != 0;
      else outside += v != 0;
    }
  *empty = total == 0;
  int hexPixels = 0;
  for (int y = 0; y < w; y++)
    for (int x = 0; x < w; x++) hexPixels += shape.Get(x, y) != 0;
  return outside == 0 && inside == hexPixels;
}

TEST(ArtLayouts, TerrainSheetTilesWhereTheRendererReadsThem) {
  for (int w : {32, 16}) {
    SCOPED_TRACE(w);
    // Both sheets have the same 18 by 6 grid, so one set of loops serves the two tile sizes.
    Decoded d = DecodePicture(w == 32 ? "terares.bmp" : "terare16.bmp", kArtProgramFolder);
    for (int frame = 0; frame < 2; frame++) {
      // First tile row of the frame, 0 or 3. Each frame takes three rows, the last of them naval.
      int F = frame * 3;
      for (int c = 0; c < 18; c++) {
        int empty = 0;
        EXPECT_EQ(1, TileCoversHex(d, c, F, w, &empty)) << "row " << F << " col " << c;
        EXPECT_EQ(1, TileCoversHex(d, c, F + 1, w, &empty)) << "row " << F + 1 << " col " << c;
        // The naval row has only 15 tiles, and its last three places must stay wholly clear.
        if (c < 15) {
          EXPECT_EQ(1, TileCoversHex(d, c, F + 2, w, &empty)) << "naval row col " << c;
        } else {
          // The result is ignored because it is 0 for an empty tile; only the flag matters here.
          TileCoversHex(d, c, F + 2, w, &empty);
          EXPECT_EQ(1, empty) << "naval row col " << c;
        }
      }
    }
    // The framed rows differ from the plain ones only on the hex's rim.
    int differ = 0;
    // Compares the first tile of row 0 with the one below it in row 3. At least one pixel must
    // change, but fewer than 96 at size 32 or 48 at size 16, which a rim fits and a repainted tile
    // does not.
    for (int y = 0; y < w; y++)
      for (int x = 0; x < w; x++) differ += d.At(x, y) != d.At(x, 3 * w + y);
    EXPECT_GT(differ, 0);
    EXPECT_LT(differ, 3 * w);
  }
  // Owners' buildings differ: the capital of each owner shows its own colours.
  Decoded d = DecodePicture("terares.bmp", kArtProgramFolder);
  // Column and row of each owner's capital. They are five tiles apart in reading order and wrap
  // after 18 columns: tile 13 is (13, 0) and tile 18 is (0, 1).
  const int capitals[5][2] = {{8, 0}, {13, 0}, {0, 1}, {5, 1}, {10, 1}};
  // Indexed by owner. The loop starts at 1, so entry 0 is not used; the others are the middle
  // shades of the four nations.
  const uint8_t bodies[5] = {0, 0x19, 0x1C, 0x1F, 0x23};
  for (int o = 1; o < 5; o++) {
    int count = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) count += d.At(capitals[o][0] * 32 + x, capitals[o][1] * 32 + y) == bodies[o];
    EXPECT_GT(count, 20) << "owner " << o;
  }
}

TEST(ArtLayouts, OverlaySheetMasksAndMarks) {
  Decoded d = DecodePicture("8011", kArtGameResource);
  struct Cell {
    int x, y, w;
  };
  // The two masks end exactly at the sheet's edges, 120 + 16 = 136 across and 60 + 16 = 76 down.
  // Inside the hex every pixel must be 255 and outside 0, with no other value allowed.
  for (const Cell& mask : {Cell{88, 44, 32}, Cell{120, 60, 16}}) {
    ArtImage shape = MakeHexShape(mask.w);
    for (int y = 0; y < mask.w; y++)
      for (int x = 0; x < mask.w; x++) ASSERT_EQ(shape.Get(x, y) ? 255 : 0, d.At(mask.x + x, mask.y + y)) << "hex mask";
  }
  // The fog cells are the other way round from the masks: 255 fills the outside, and the dots
  // inside are the pixels that are not 255.
  for (const Cell& fog : {Cell{56, 44, 32}, Cell{120, 44, 16}}) {
    ArtImage shape = MakeHexShape(fog.w);
    int dots = 0;
    for (int y = 0; y < fog.w; y++)
      for (int x = 0; x < fog.w; x++) {
        uint8_t v = d.At(fog.x + x, fog.y + y);
        // The ASSERT macro expands to a complete if and else of its own, so the else below still
        // belongs to this if.
        if (!shape.Get(x, y)) ASSERT_EQ(255, v) << "white outside the fog's hex";
        else dots += v != 255;
        ASSERT_NE(0, v);
      }
    EXPECT_GT(dots, 0);
  }
  // Strength numbers 1-10 and the cargo triangle are drawn; the marks are not empty.
  for (const Cell& c : {Cell{0, 0, 12}, Cell{108, 0, 12}, Cell{120, 0, 12}, Cell{0, 12, 32}, Cell{64, 12, 16}, Cell{32, 12, 32},
                        Cell{80, 12, 16}, Cell{0, 44, 32}, Cell{32, 44, 16}}) {
    // In the top row, x 0 and 108 are the first and the tenth 12-pixel cell, and 120 is the cell
    // after the numbers.
    int ink = 0;
    for (int y = 0; y < c.w; y++)
      for (int x = 0; x < c.w; x++) ink += d.At(c.x + x, c.y + y) != 0;
    EXPECT_GT(ink, 0) << c.x << "," << c.y;
  }
}

TEST(ArtLayouts, EverySpriteIsDrawnAndTheIconRowsDiffer) {
  Decoded large = DecodePicture("unitl.bmp", kArtProgramFolder);
  // 208 sprites fill 16 columns and 13 rows. Sprite 17 lies in column 1 of row 1, at pixel (32,
  // 32).
  for (int k = 0; k < 208; k++) {
    int ink = 0, outline = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        uint8_t v = large.At((k % 16) * 32 + x, (k / 16) * 32 + y);
        // Outline pixels count as ink as well, so the two totals overlap.
        ink += v != 0;
        outline += v == 4;
      }
    EXPECT_GT(ink, 60) << "sprite " << k;
    EXPECT_GT(outline, 20) << "sprite " << k;
  }
  Decoded small = DecodePicture("units.bmp", kArtProgramFolder);
  Decoded icons = DecodePicture("unit_s.bmp", kArtProgramFolder);
  for (int c = 0; c < 19; c++) {
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        // Every row of the icon sheet has the shape of the small sprite; rows take other colours.
        int code = small.At(c * 16 + x, y);
        // Compares only drawn against clear, since the colours are meant to differ from row to
        // row.
        for (int row = 0; row < 5; row++) ASSERT_EQ(code != 0, icons.At(c * 16 + x, row * 16 + y) != 0);
        // Code 2 is a nation's middle shade, so rows 0 and 1 must show it in different colours at
        // every such pixel.
        if (code == 2) {
          EXPECT_NE(icons.At(c * 16 + x, y), icons.At(c * 16 + x, 16 + y));
        }
      }
  }
}

TEST(ArtLayouts, PhaseSheetIsOneRowOfFourGroupsOfFive) {
  Decoded d = DecodePicture("136", kArtGameResource);
  // Each group's icons stand on that nation's body colour.
  const uint8_t bodies[4] = {0x19, 0x1C, 0x1F, 0x23};
  for (int n = 0; n < 4; n++)
    for (int i = 0; i < 5; i++) EXPECT_EQ(bodies[n], d.At(n * 160 + i * 32 + 2, 2)) << n << "," << i;
  // The five icons of a group differ.
  for (int i = 1; i < 5; i++) {
    int differ = 0;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 32; x++) differ += d.At(x, y) != d.At(i * 32 + x, y);
    EXPECT_GT(differ, 10) << i;
  }
}

TEST(ArtRun, TwoRunsGiveIdenticalFiles) {
  // A separate context gives the second run its own list of files to compare with the shared one.
  ArtContext again;
  again.dataFolder = SourceFolder() + "/data";
  std::string error;
  ASSERT_EQ(1, MakeAllPictures(again, &error)) << error;
  const ArtContext& first = ShippedArt();
  // The loop indexes both lists with one counter, so their lengths must agree before it starts.
  // The order of the files counts too.
  ASSERT_EQ(first.files.size(), again.files.size());
  for (size_t i = 0; i < first.files.size(); i++) {
    EXPECT_EQ(first.files[i].file, again.files[i].file);
    // Comparing inside EXPECT_TRUE keeps the failure message to the file name instead of printing
    // picture bytes.
    EXPECT_TRUE(first.files[i].bytes == again.files[i].bytes) << first.files[i].file;
  }
  EXPECT_EQ(BuildArtManifest(first), BuildArtManifest(again));
}

TEST(ArtRun, WrittenFilesLoadThroughTheGamesLoaders) {
  TempFolder out, rc;
  std::string error;
  ASSERT_EQ(1, WriteAllPictures(ShippedArt(), out.Root(), rc.Root(), &error)) << error;
  std::string script = rc.Read("tavrin_pictures.rc"), editScript = rc.Read("tavedit_pictures.rc");
  std::string manifest = rc.Read("manifest.txt");
  for (const ArtFile& f : ShippedArt().files) {
    SCOPED_TRACE(f.file);
    std::string path = (f.where == kArtProgramFolder ? out : rc).Path(f.file);
    ASSERT_TRUE(std::filesystem::exists(path));
    // The tab closes the name field, so a longer name that merely begins the same way does not
    // match.
    EXPECT_NE(std::string::npos, manifest.find(f.file + "\t"));
    if (f.where != kArtProgramFolder) {
      const char* kind = f.kind == kArtBitmap ? " BITMAP \"" : f.kind == kArtIcon ? " ICON \"" : " CURSOR \"";
      const std::string& s = f.where == kArtGameResource ? script : editScript;
      // The leading newline ties the match to the start of a line; without it resource 136 could
      // be found inside a longer number that ends in 136.
      EXPECT_NE(std::string::npos, s.find("\n" + f.resource + kind + f.file + "\"\n"));
    }
    // Icons and cursors are done at this point, because the loaders below read bitmaps.
    if (f.kind != kArtBitmap) continue;
    PackedDib* dib = LoadPackedDibFile(path.c_str());
    ASSERT_NE(nullptr, dib);
    // EXPECT rather than ASSERT up to the release, so a mismatch does not leave the function
    // before the DIB is freed.
    EXPECT_EQ(f.width, dib->width);
    EXPECT_EQ(f.bits, dib->bitCount);
    FreePackedDib(dib);
    // The 4-bit sprite sheets are checked through the packed loader only.
    if (f.bits == 8) {
      DibBitmap bitmap(path.c_str());
      EXPECT_EQ(1, bitmap.IsValid());
      EXPECT_EQ(f.height, bitmap.GetHeight());
      // A resource holds the packed DIB without its file header; the resource reader takes it.
      std::vector<uint8_t> packed(f.bytes.begin() + sizeof(BmpFileHeader), f.bytes.end());
      DibBitmap fromResource;
      EXPECT_EQ(1, fromResource.LoadFromMemory(packed.data(), packed.size(), f.file.c_str()));
    }
  }
}

TEST(ArtRun, BadSourcesAreReportedWithTheirLine) {
  TempFolder data;
  std::string source = SourceFolder() + "/data";
  // Copies the valid sources unchanged, in binary so that line ends and UTF-8 text stay as they
  // are. Each case then supplies its own palette, which leaves that palette as the cause of the
  // error.
  for (const char* name : {"weapons.tsv", "art/font12.txt", "art/labels.txt"}) {
    std::ifstream in(source + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    data.Write(name, s.str());
  }
  struct Case {
    const char* palette;
    const char* expect;
  };
  const Case cases[] = {
      {"0 0 0 0 key\n1 0 0 x bad\n", "palette.txt:2"},
      {"0 0 0 0 key\n5 10 10 10 a\n250 12 12 12 b\n", "do not contrast"},
      {"0 0 0 0 key\n0 1 1 1 again\n", "given twice"},
  };
  for (const Case& c : cases) {
    data.Write("art/palette.txt", c.palette);
    // A new context for each case, so nothing from the previous failed run carries over.
    ArtContext art;
    art.dataFolder = data.Root();
    std::string error;
    EXPECT_EQ(0, MakeAllPictures(art, &error));
    EXPECT_NE(std::string::npos, error.find(c.expect)) << error;
  }
  // A label whose character has no glyph.
  std::ifstream in(source + "/art/palette.txt");
  std::stringstream s;
  s << in.rdbuf();
  // Puts the valid palette back first. With the last bad one still in place the run would report
  // the palette and not the label.
  data.Write("art/palette.txt", s.str());
  data.Write("art/labels.txt", "tool.3100\t\xE9\xAC\xB1\n");  // U+9B31 in UTF-8
  ArtContext art;
  art.dataFolder = data.Root();
  std::string error;
  EXPECT_EQ(0, MakeAllPictures(art, &error));
  EXPECT_NE(std::string::npos, error.find("no glyph for U+9B31")) << error;
}

}  // namespace
