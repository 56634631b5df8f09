// DibBitmap: geometry, colours, the blank bitmap and its box when the system has no memory for
// its pixels, and the loader's order and failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/blitters.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "graphics/dib_bitmap_native.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "tests/core/bmp_test_util.h"
#include "tests/core/test_support.h"

namespace {

// The channels follow different formulas, so swapped channels show: entry 200 is blue 200, green
// 100, red 55.
std::vector<DibColor> Grey() {
  std::vector<DibColor> t(256);
  for (int i = 0; i < 256; i++) t[i] = {(uint8_t)i, (uint8_t)(i / 2), (uint8_t)(255 - i), 0};
  return t;
}

// Restores the program folder and the recorded boxes after a test.
struct DibBitmapLoader : ::testing::Test {
  // Copied into a string by the member initialiser, before a test can change the folder.
  std::string savedFolder = GetProgramFolder();
  // The recorded boxes are shared by the whole process, so they are emptied first; the tests count
  // them from zero.
  DibBitmapLoader() { ClearRecordedMessageBoxes(); }
  ~DibBitmapLoader() override {
    SetProgramFolder(savedFolder.c_str());
    ClearRecordedMessageBoxes();
  }
};

}  // namespace

TEST(DibBitmap, GeometryOfABottomUpBitmap) {
  std::vector<DibColor> t = Grey();
  // 33 one-byte pixels are padded to a multiple of four, giving a stride of 36. A positive height
  // stores the bottom row first, so row 0 starts at 4 * 36 = 144 and the step to the next row is
  // -36.
  DibBitmap b(nullptr, 33, 5, t.data());
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(b.GetStride(), 36);
  EXPECT_EQ(b.GetWidth(), 33);
  EXPECT_EQ(b.GetHeight(), 5);
  EXPECT_EQ(b.GetRowStep(), -36);
  EXPECT_NE(b.GetBitmap(), nullptr);
  EXPECT_EQ(b.GetPixelAddress(0, 0), b.GetBits() + 4 * 36);  // first byte of the last row
  EXPECT_EQ(b.GetPixelAddress(32, 4), b.GetBits() + 32);     // the first row's last pixel
  EXPECT_EQ(b.GetPixelAddress(33, 0), nullptr);
  EXPECT_EQ(b.GetPixelAddress(0, 5), nullptr);
  EXPECT_EQ(b.GetPixelAddress(-1, 0), nullptr);
  EXPECT_EQ(b.GetPixelAddress(0, -1), nullptr);
  const DibInfoHeader& h = b.GetInfo()->header;
  EXPECT_EQ(h.size, 40u);
  EXPECT_EQ(h.bitCount, 8);
  // The image size counts the padding: 36 * 5 = 180 bytes, not 33 * 5 = 165.
  EXPECT_EQ(h.sizeImage, 36u * 5);
  EXPECT_EQ(h.clrUsed, 256u);
  EXPECT_EQ(h.clrImportant, 256u);
  // The padding bytes are checked as well as the pixels. ASSERT stops at the first wrong byte
  // instead of reporting up to 180 failures.
  for (int i = 0; i < 36 * 5; i++) ASSERT_EQ(b.GetBits()[i], 0);
}

TEST(DibBitmap, TopDownSurfaceCountsRowsFromTheFirstInMemory) {
  std::vector<DibColor> t = Grey();
  // The negative height selects top-down storage, while GetHeight still gives 4. Six pixels are
  // padded to 8 bytes, so the step is +8 and row 3 starts at byte 24.
  DibBitmap b(nullptr, 6, -4, t.data());
  ASSERT_TRUE(b.IsTopDown());
  EXPECT_EQ(b.GetHeight(), 4);
  EXPECT_EQ(b.GetRowStep(), 8);
  EXPECT_EQ(b.GetPixelAddress(1, 0), b.GetBits() + 1);
  EXPECT_EQ(b.GetPixelAddress(1, 3), b.GetBits() + 3 * 8 + 1);
}

TEST(DibBitmap, ColoursComeFromTheTableWithinItsCount) {
  std::vector<DibColor> t = Grey();
  DibBitmap b(nullptr, 4, 4, t.data());
  *b.GetPixelAddress(2, 1) = 200;
  // The result holds 0x02 in the top byte, then blue, green and red, with red lowest.
  EXPECT_EQ(b.GetPixelColor(2, 1), 0x02000000u + 200u * 65536 + 100u * 256 + 55u);
  // A point outside gives plain 0. Black inside the bitmap is 0x02000000, so the two can be told
  // apart.
  EXPECT_EQ(b.GetPixelColor(4, 1), 0u);
  DibColor out[8];
  // Eight entries are asked for from 250, but just 250 to 255 exist, so six are copied and the
  // count says so.
  EXPECT_EQ(b.GetColorTable(250, 8, out), 6);
  EXPECT_EQ(out[0].blue, 250);
  EXPECT_EQ(b.GetColorTable(0, 3, out), 3);
  EXPECT_EQ(b.GetColorTable(256, 3, out), 0);

  // A file with a 16-entry table: the count bounds every access; indices above read black.
  BmpRecipe recipe;
  recipe.colors = 16, recipe.clrUsed = 16;
  std::string bytes = MakeBmpBytes(recipe);
  // 14 bytes of file header, 40 of info header and 16 entries of 4 bytes put the first pixel byte
  // at 118. Rows are stored from the bottom, so that byte belongs to the last row, y = 2.
  bytes[14 + 40 + 16 * 4] = (char)100;  // pixel (0, 2) uses an index past the table
  DibBitmap small;
  ASSERT_EQ(small.LoadFromMemory((const uint8_t*)bytes.data(), bytes.size(), "small"), 1);
  EXPECT_EQ(small.GetColorCount(), 16);
  DibColor all[256];
  EXPECT_EQ(small.GetColorTable(0, 256, all), 16);
  EXPECT_EQ(small.GetPixelColor(0, 2), 0x02000000u);
  uint8_t bgr[3];
  RecipeColor(RecipePixel(1, 0, 16), bgr);
  EXPECT_EQ(small.GetPixelColor(1, 0), 0x02000000u + bgr[0] * 65536u + bgr[1] * 256u + bgr[2]);
}

TEST(DibBitmap, BlankBitmapsOutsideTheSizesAreEmpty) {
  // The pairs cover zero sides, a negative width and one past the limit in both directions. A
  // negative height within the limit is valid, as the top-down test shows.
  for (auto wh : {std::pair<int, int>{0, 5}, {5, 0}, {-3, 5}, {kDibMaxSide + 1, 1}, {1, -(kDibMaxSide + 1)}}) {
    DibBitmap b(nullptr, wh.first, wh.second, nullptr);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.GetBits(), nullptr);
    EXPECT_EQ(b.GetInfo(), nullptr);
  }
  // A null name leaves the bitmap empty without looking anything up, and GetName gives an empty
  // string rather than null.
  DibBitmap none(nullptr);
  EXPECT_FALSE(none.IsValid());
  EXPECT_STREQ(none.GetName(), "");
  // Natively there is no system palette: a blank bitmap without colours is black.
  DibBitmap black(nullptr, 2, 2, nullptr);
  ASSERT_TRUE(black.IsValid());
  EXPECT_EQ(black.GetPixelColor(0, 0), 0x02000000u);
}

// A blank bitmap whose pixels the system cannot give says so in the box "メモリー確保失敗" /
// "malloc" and stays empty; the next one is made as usual.
TEST_F(DibBitmapLoader, ABlankBitmapWithoutMemoryShowsItsBox) {
  std::vector<DibColor> t = Grey();
  // One failure is armed. The first bitmap uses it up, so the next allocation succeeds.
  SetDibSurfaceFailures(1);
  DibBitmap failed(nullptr, 40, 30, t.data());
  EXPECT_FALSE(failed.IsValid());
  EXPECT_EQ(failed.GetBits(), nullptr);
  EXPECT_EQ(failed.GetWidth(), 0);
  EXPECT_EQ(KvDIBitBlt(&failed, 0, 0, 4, 4, &failed, 0, 0, 0), 0) << "users tolerate the empty bitmap";
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "メモリー確保失敗");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "malloc");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].type, (unsigned)kMbOk);
  DibBitmap next(nullptr, 40, 30, t.data());
  EXPECT_TRUE(next.IsValid());
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
  DibBitmap tooLarge(nullptr, kDibMaxSide + 1, 1, t.data());  // refused before asking the system
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
}

// The resource is 3 pixels wide and the files are 7, so the width alone tells which source the
// loader used.
TEST_F(DibBitmapLoader, ResourceThenFileThenProgramFolder) {
  TempFolder dir;
  BmpRecipe resource;
  // A resource starts directly at the info header, without the 14-byte file header of a file on
  // disk.
  resource.width = 3, resource.fileHeader = false;
  SetNativeBitmapResource("TESTLOADORDER", MakeBmpBytes(resource));
  BmpRecipe file;
  file.width = 7;
  dir.Write("TESTLOADORDER", MakeBmpBytes(file));
  dir.Write("inside.bmp", MakeBmpBytes(file));
  SetProgramFolder(dir.Root().c_str());

  DibBitmap fromResource("TESTLOADORDER");
  EXPECT_EQ(fromResource.GetWidth(), 3);
  EXPECT_STREQ(fromResource.GetName(), "TESTLOADORDER");
  // A path that opens as given is kept as the name. When the file is found through the program
  // folder instead, the name becomes the full path in that folder.
  DibBitmap asGiven(dir.Path("inside.bmp").c_str());
  EXPECT_EQ(asGiven.GetWidth(), 7);
  EXPECT_EQ(std::string(asGiven.GetName()), dir.Path("inside.bmp"));
  DibBitmap inFolder("inside.bmp");
  EXPECT_EQ(inFolder.GetWidth(), 7);
  EXPECT_EQ(std::string(inFolder.GetName()), std::string(GetProgramFolder()) + "inside.bmp");
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 7; x++) ASSERT_EQ(*inFolder.GetPixelAddress(x, y), RecipePixel(x, y, 256));
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  SetNativeBitmapResource("TESTLOADORDER", "");
}

TEST_F(DibBitmapLoader, MissingOrUnreadableGivesOneBoxAndAnEmptyBitmap) {
  TempFolder dir;
  SetProgramFolder(dir.Root().c_str());
  {
    DibBitmap missing("nosuch.bmp");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetWidth(), 0);
    EXPECT_EQ(missing.GetBits(), nullptr);
    ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
    // The box shows the name as the caller gave it, not a path the loader built from the program
    // folder.
    EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "オープン失敗 nosuch.bmp");
    EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "OpenDIB");
  }
  ClearRecordedMessageBoxes();
  // The two headers take 54 of the 100 bytes, so the data ends inside the colour table.
  dir.Write("short.bmp", MakeBmpBytes(BmpRecipe()).substr(0, 100));
  SetNativeBitmapResource("TESTBADRESOURCE", "junk");
  for (const char* name : {"short.bmp", "TESTBADRESOURCE"}) {
    DibBitmap bad(name);
    EXPECT_FALSE(bad.IsValid()) << name;
  }
  // A source that exists but cannot be read gives the read box, not the open box, and one box per
  // failed bitmap.
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 2u);
  for (const auto& box : GetRecordedMessageBoxes()) {
    EXPECT_EQ(box.text, "リード失敗");
    EXPECT_EQ(box.caption, "OpenDIB");
  }
  SetNativeBitmapResource("TESTBADRESOURCE", "");
}

// A picture file is read whole only up to kDibMaxFileBytes: one byte more is refused (by the
// loader with the read box) before anything is allocated for it; at the limit it loads.
TEST_F(DibBitmapLoader, AFileAboveTheLimitIsNotReadAndGivesTheReadBox) {
  TempFolder dir;
  dir.Write("limit.bmp", MakeBmpBytes(BmpRecipe()));
  dir.Write("over.bmp", MakeBmpBytes(BmpRecipe()));
  // Growing a file appends zeros, so loading it also shows that bytes after the image are ignored.
  std::filesystem::resize_file(dir.Path("limit.bmp"), kDibMaxFileBytes);  // zeros after the image
  std::filesystem::resize_file(dir.Path("over.bmp"), kDibMaxFileBytes + 1);
  DibBitmap atLimit(dir.Path("limit.bmp").c_str());
  EXPECT_TRUE(atLimit.IsValid());
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  DibBitmap over(dir.Path("over.bmp").c_str());
  EXPECT_FALSE(over.IsValid());
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "リード失敗");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "OpenDIB");
  EXPECT_EQ(ReadDibBitmapFile(dir.Path("over.bmp").c_str()), nullptr);
  // The reader hands over ownership, so the result is deleted here. If the read returned null,
  // delete would do nothing.
  delete ReadDibBitmapFile(dir.Path("limit.bmp").c_str());
  // The packed-DIB file reader keeps the same bound, without a box.
  EXPECT_EQ(LoadPackedDibFile(dir.Path("over.bmp").c_str()), nullptr);
  PackedDib* packed = LoadPackedDibFile(dir.Path("limit.bmp").c_str());
  EXPECT_NE(packed, nullptr);
  FreePackedDib(packed);
  // Still the one box from the loader: the direct readers report a refusal by returning null.
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
}

TEST_F(DibBitmapLoader, CoreHeaderFileLoadsAsAFortyByteHeader) {
  TempFolder dir;
  BmpRecipe core;
  // The core variant has a 12-byte header and three-byte colours. Loading widens them to a 40-byte
  // header and four-byte entries whose reserved byte is 0.
  core.core = true, core.width = 6;
  dir.Write("core.bmp", MakeBmpBytes(core));
  DibBitmap b(dir.Path("core.bmp").c_str());
  ASSERT_TRUE(b.IsValid());
  EXPECT_EQ(b.GetInfo()->header.size, 40u);
  EXPECT_EQ(b.GetColorCount(), 256);
  uint8_t bgr[3];
  RecipeColor(17, bgr);
  EXPECT_EQ(b.GetColors()[17].blue, bgr[0]);
  EXPECT_EQ(b.GetColors()[17].red, bgr[2]);
  EXPECT_EQ(b.GetColors()[17].reserved, 0);
  EXPECT_EQ(*b.GetPixelAddress(5, 2), RecipePixel(5, 2, 256));
}

TEST_F(DibBitmapLoader, PicturesOfOneFourAndTwentyFourBitsLoadToo) {
  TempFolder dir;
  SetProgramFolder(dir.Root().c_str());
  struct Case {
    const char* name;
    BmpRecipe recipe;
    int colours;  // in the loaded table
  };
  auto recipe = [](int bits, int colours, int width, bool core, bool fileHeader) {
    BmpRecipe r;
    r.bits = bits, r.colors = colours, r.width = width, r.core = core, r.fileHeader = fileHeader;
    return r;
  };
  const Case cases[] = {
      {"one.bmp", recipe(1, 2, 13, false, true), 2},
      {"four.bmp", recipe(4, 16, 7, false, true), 16},
      {"corefour.bmp", recipe(4, 16, 6, true, true), 16},  // 12-byte header, 16 triples
      {"true.bmp", recipe(24, 0, 5, false, true), 0},
      {"TESTTRUECOLOUR", recipe(24, 0, 9, false, false), 0},  // a resource: no file header
  };
  // Index 4 must remain the resource entry of the table above. That entry is not written to the
  // folder, so its name can be found only as a resource.
  SetNativeBitmapResource("TESTTRUECOLOUR", MakeBmpBytes(cases[4].recipe));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.recipe.fileHeader) dir.Write(c.name, MakeBmpBytes(c.recipe));
    DibBitmap b(c.name);
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.GetInfo()->header.size, 40u);
    EXPECT_EQ(b.GetBitCount(), c.recipe.bits);
    EXPECT_EQ(b.GetWidth(), c.recipe.width);
    EXPECT_EQ(b.GetHeight(), 3);
    // Rows are rounded up to 32 bits. 13 pixels of 1 bit give (13 + 31) / 32 * 4 = 4 bytes; 5
    // pixels of 24 bits give (120 + 31) / 32 * 4 = 16.
    EXPECT_EQ(b.GetStride(), (c.recipe.bits * c.recipe.width + 31) / 32 * 4);
    EXPECT_EQ(b.GetColorCount(), c.colours);
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < c.recipe.width; x++) {
        uint8_t bgr[3];
        // True-colour pictures have no table, so colours is 0 and the expected colour comes from
        // the recipe's 256-value pattern instead.
        RecipeColor(c.colours ? RecipePixel(x, y, c.colours) : RecipePixel(x, y, 256), bgr);
        ASSERT_EQ(b.GetPixelColor(x, y), 0x02000000u + bgr[0] * 65536u + bgr[1] * 256u + bgr[2]) << x << "," << y;
      }
    EXPECT_EQ(b.GetPixelColor(c.recipe.width, 0), 0u);
    // The byte-per-pixel operations leave it alone.
    EXPECT_EQ(b.GetPixelAddress(0, 0), nullptr);
    // The canvas is a valid 8-bit bitmap, so the refusals below are due to b. The temporary colour
    // vector lives until the constructor returns.
    DibBitmap canvas(nullptr, 16, 16, Grey().data());
    EXPECT_EQ(KvDIBitBlt(&canvas, 0, 0, 4, 2, &b, 0, 0, 0), 0);
    EXPECT_EQ(CopyDibRect(&b, 0, 0, 4, 2, &canvas, 0, 0), 0);
    EXPECT_TRUE(BuildBmpFile(b, nullptr).empty());
  }
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  SetNativeBitmapResource("TESTTRUECOLOUR", "");
}
