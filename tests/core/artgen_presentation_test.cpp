// artgen_presentation_test.cpp -- the opening's pictures and movies and the class-up picture:
// sizes, depth, the opening palette with its accent entries, the keys of shown pictures and
// overlays, credit texts that fall on the dark base picture and never on a credit picture, the
// AVI layout the digital-video player opens, and the movie writer itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialogs/opening_sequence.h"
#include "graphics/bmp_file.h"
#include "graphics/program_folder.h"
#include "tests/core/art_fixture.h"
#include "tests/core/test_support.h"
#include "tools/artgen/art_context.h"
#include "tools/artgen/art_movie.h"

namespace {

using Picture = ArtPicture;

Picture File(const std::string& name) {
  const ArtFile* f = FindPicture(name, kArtProgramFolder);
  EXPECT_NE(f, nullptr) << name;
  return DecodeArtPicture(f);
}

// How many pixels of the picture hold entry v.
int Count(const Picture& p, uint8_t v) {
  int n = 0;
  for (uint8_t pixel : p.pixels) n += pixel == v;
  return n;
}

int Luminance(const DibColor& c) { return (c.red * 3 + c.green * 6 + c.blue) / 10; }

const uint8_t kAccentSet0[4][3] = {{128, 208, 32}, {255, 240, 144}, {192, 122, 0}, {0, 148, 0}};

TEST(OpeningArt, EveryPictureHasItsSizeTheOpeningPaletteAndItsKey) {
  struct Required {
    const char* name;
    int width, height;
    int overlay;  // 1: copied with key 255 (outside its picture), 0: shown over black (no 0)
  } required[] = {
      {"oz2open/logo_00.bmp", 640, 480, 0}, {"oz2open/logo_01.bmp", 640, 104, 1}, {"oz2open/logo_02.bmp", 640, 104, 1},
      {"oz2open/00.bmp", 640, 480, 0},      {"oz2open/01.bmp", 640, 480, 1},      {"oz2open/02.bmp", 640, 480, 1},
      {"oz2open/03.bmp", 640, 480, 1},      {"oz2open/04.bmp", 640, 480, 1},      {"oz2open/05.bmp", 640, 480, 1},
      {"oz2open/06.bmp", 640, 480, 1},      {"oz2open/07.bmp", 640, 480, 1},      {"oz2open/08.bmp", 640, 480, 1},
  };
  Picture palette = File("oz2open/openpal.bmp");
  ASSERT_EQ(palette.bits, 8);
  ASSERT_EQ(palette.colours, 256);
  EXPECT_EQ(Luminance(palette.table[0]), 0);
  EXPECT_EQ(Luminance(palette.table[255]), 255);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(palette.table[11 + i].red, kAccentSet0[i][0]);
    EXPECT_EQ(palette.table[11 + i].green, kAccentSet0[i][1]);
    EXPECT_EQ(palette.table[11 + i].blue, kAccentSet0[i][2]);
  }
  std::set<std::vector<uint8_t>> distinct;
  for (const Required& r : required) {
    SCOPED_TRACE(r.name);
    Picture p = File(r.name);
    ASSERT_EQ(p.width, r.width);
    ASSERT_EQ(p.height, r.height);
    EXPECT_EQ(p.bits, 8);
    ASSERT_EQ(p.colours, 256);
    EXPECT_EQ(memcmp(palette.table, p.table, sizeof(DibColor) * 256), 0) << "every opening picture carries openpal's colours";
    EXPECT_EQ(Count(p, 250), 0) << "the reveal's key would leave holes";
    int accents = 0;
    for (int i = 11; i <= 14; i++) accents += Count(p, (uint8_t)i);
    EXPECT_GT(accents, 100) << "the accent colours follow the credits";
    const int keyed = Count(p, 255);
    if (r.overlay) {
      EXPECT_GT(keyed, 0) << "an overlay leaves the picture under it visible";
      EXPECT_GT((int)p.pixels.size() - keyed, 0) << "an overlay shows something";
    } else {
      EXPECT_EQ(Count(p, 0), 0) << "a shown picture never uses the key black";
    }
    distinct.insert(p.pixels);
  }
  EXPECT_EQ(distinct.size(), std::size(required)) << "every picture differs";
}

// The credit texts are white: each line's box (20-pixel letters) falls on the key of its credit
// picture, so the base picture shows behind it, and the base is dark there.
TEST(OpeningArt, CreditTextsFallOnTheDarkBaseAndOnNoCreditPicture) {
  Picture base = File("oz2open/00.bmp");
  ASSERT_EQ(base.width, 640);
  for (int credit = 0; credit < kOpeningCreditCount; credit++) {
    char name[32];
    snprintf(name, sizeof name, "oz2open/%02d.bmp", credit + 1);
    Picture overlay = File(name);
    ASSERT_EQ(overlay.width, 640) << name;
    for (int page = 0; page <= 2; page++) {
      OpeningTextLine lines[6];
      const int n = GetOpeningCreditLines(credit, page, lines, 6);
      for (int i = 0; i < n; i++)
        for (int j = 0; j < i; j++) {
          const bool sameRow = std::abs(lines[i].y - lines[j].y) < 20;
          const int left = std::max(lines[i].x, lines[j].x);
          const int right = std::min(lines[i].x + (int)strlen(lines[i].text) * 10, lines[j].x + (int)strlen(lines[j].text) * 10);
          EXPECT_FALSE(sameRow && left < right) << "credit " << credit << " page " << page << ": lines " << j << " and " << i << " overlap";
        }
      for (int i = 0; i < n; i++) {
        const int width = (int)strlen(lines[i].text) * 10;  // Shift-JIS: two bytes a 20-pixel letter
        long dark = 0, all = 0;
        for (int y = lines[i].y; y < lines[i].y + 20 && y < 480; y++)
          for (int x = lines[i].x; x < lines[i].x + width && x < 640; x++) {
            ASSERT_EQ(overlay.At(x, y), 255) << name << " covers the line at " << lines[i].x << "," << lines[i].y;
            dark += Luminance(base.table[base.At(x, y)]) < 110;
            all++;
          }
        EXPECT_GT(dark * 10, all * 9) << "the base is dark behind " << lines[i].x << "," << lines[i].y;
      }
    }
  }
}

// The title halves meet at row 240 of the screen: the letters cross the cut.
TEST(OpeningArt, TitleHalvesJoinAcrossTheCut) {
  Picture top = File("oz2open/logo_01.bmp"), bottom = File("oz2open/logo_02.bmp");
  ASSERT_EQ(top.height, 104);
  ASSERT_EQ(bottom.height, 104);
  int crossing = 0;
  for (int x = 0; x < 640; x++) crossing += top.At(x, 103) != 255 && bottom.At(x, 0) != 255;
  EXPECT_GT(crossing, 100);
}

TEST(OpeningArt, MoviesAreUncompressedAvisOfTheirSize) {
  Picture palette = File("oz2open/openpal.bmp");
  for (const char* name : {"oz2open/bwlogo.avi", "rmove21.avi"}) {
    SCOPED_TRACE(name);
    const ArtFile* f = FindPicture(name, kArtProgramFolder);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, kArtMovie);
    ArtAviInfo info;
    ASSERT_EQ(ReadArtAviInfo(f->bytes, &info), 1);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_EQ(info.bits, 8);
    EXPECT_EQ(info.streams, 1) << "video only, no sound stream";
    EXPECT_STREQ(info.streamType, "vids");
    EXPECT_STREQ(info.handler, "DIB ");
    EXPECT_GE(info.frames, 24);
    EXPECT_EQ(info.moviFrames, info.frames);
    EXPECT_EQ(info.indexEntries, info.frames);
    EXPECT_GT(info.microSecondsPerFrame, 0);
    // The movie moves: first, middle and last frames differ, none is one flat colour.
    ArtImage first, middle, last;
    ASSERT_EQ(ReadArtAviFrame(f->bytes, 0, &first), 1);
    ASSERT_EQ(ReadArtAviFrame(f->bytes, info.frames / 2, &middle), 1);
    ASSERT_EQ(ReadArtAviFrame(f->bytes, info.frames - 1, &last), 1);
    EXPECT_NE(first.Pixels(), middle.Pixels());
    EXPECT_NE(middle.Pixels(), last.Pixels());
    std::set<uint8_t> colours(last.Pixels().begin(), last.Pixels().end());
    EXPECT_GT(colours.size(), 8u);
    // Its colour table is the opening palette.
    const size_t strf = std::string(f->bytes.begin(), f->bytes.end()).find("strf");
    ASSERT_NE(strf, std::string::npos);
    for (int i = 0; i < 256; i++) {
      EXPECT_EQ(f->bytes[strf + 8 + 40 + 4 * i], palette.table[i].blue);
      EXPECT_EQ(f->bytes[strf + 8 + 40 + 4 * i + 2], palette.table[i].red);
    }
  }
}

TEST(OpeningArt, ClassUpPictureIsOpaqueInTheGamePalette) {
  Picture p = File("bmp/classup.bmp");
  ASSERT_EQ(p.width, 240);
  EXPECT_EQ(p.height, 120);
  ASSERT_EQ(p.colours, 256);
  EXPECT_EQ(memcmp(ShippedArt().palette.Table(), p.table, sizeof(DibColor) * 256), 0);
  EXPECT_EQ(Count(p, 0), 0);
  std::set<uint8_t> colours(p.pixels.begin(), p.pixels.end());
  EXPECT_GT(colours.size(), 5u);
}

// The movie writer: frames come back as written, rows padded to 4 bytes; bad input gives nothing.
TEST(ArtMovie, FramesRoundTripAndBadInputGivesNothing) {
  DibColor colours[256] = {};
  for (int i = 0; i < 256; i++) colours[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i / 2), 0};
  std::vector<ArtImage> frames;
  for (int f = 0; f < 3; f++) {
    ArtImage img(5, 3, 0);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 5; x++) img.Set(x, y, (uint8_t)(f * 40 + y * 5 + x));
    frames.push_back(img);
  }
  std::vector<uint8_t> avi = BuildArtAvi8(frames, colours, 10);
  ArtAviInfo info;
  ASSERT_EQ(ReadArtAviInfo(avi, &info), 1);
  EXPECT_EQ(info.width, 5);
  EXPECT_EQ(info.height, 3);
  EXPECT_EQ(info.frames, 3);
  EXPECT_EQ(info.indexEntries, 3);
  EXPECT_EQ(info.microSecondsPerFrame, 100000);
  for (int f = 0; f < 3; f++) {
    ArtImage back;
    ASSERT_EQ(ReadArtAviFrame(avi, f, &back), 1);
    EXPECT_EQ(back.Pixels(), frames[f].Pixels()) << f;
  }
  ArtImage none;
  EXPECT_EQ(ReadArtAviFrame(avi, 3, &none), 0);
  std::vector<uint8_t> cut(avi.begin(), avi.begin() + (long)avi.size() / 2);
  EXPECT_EQ(ReadArtAviInfo(cut, &info), 0) << "a cut file is refused";

  EXPECT_TRUE(BuildArtAvi8({}, colours, 10).empty());
  EXPECT_TRUE(BuildArtAvi8(frames, colours, 0).empty());
  frames.push_back(ArtImage(4, 3, 0));
  EXPECT_TRUE(BuildArtAvi8(frames, colours, 10).empty()) << "frames of different sizes";
}

// The written opening folder plays: the pictures load where the opening looks for them, and the
// logo wipe puts the title on the screen.
TEST(OpeningArt, TheOpeningLoadsTheWrittenFolderAndShowsTheTitle) {
  TempFolder out, rc;
  std::string error;
  ASSERT_EQ(WriteAllPictures(ShippedArt(), out.Root(), rc.Root(), &error), 1) << error;
  SetProgramFolder((out.Root() + "/").c_str());
  char folder[400];
  GetOpeningFolder(folder, sizeof folder);
  ASSERT_EQ(HaveOpeningPictures(folder), 1);
  ASSERT_EQ(LoadOpeningPictures(nullptr, folder), 1);
  OpeningState state;
  ResetOpeningState(&state, 34);
  while (state.state < 3) StepOpeningSequence(nullptr, &state);
  DibBitmap* back = GetOpeningPictures()->back;
  int title = 0;
  for (int x = 0; x < 640; x++) {
    const int v = *back->GetPixelAddress(x, 200);
    title += v >= 11 && v <= 14;
  }
  EXPECT_GT(title, 50) << "the title's letters in the accent colours across row 200";
  FreeOpeningPictures();
  SetProgramFolder(nullptr);
}

}  // namespace
