// BMP files and packed DIBs: the writer's bytes, the readers' rules and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "support/disk_file.h"
#include "tests/core/test_support.h"

namespace {

// The top byte is widened to uint32_t before its shift: a uint8_t promotes to int, and a byte of
// 0x80 or more shifted by 24 would not fit a signed int. There is no bounds check, so the caller
// makes sure that at + 3 lies inside the vector.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; }

// The first channel alone makes all 256 entries distinct, and the others follow different rules,
// so that swapped channels or shifted entries show up in a comparison. Entry 200 is {200, 55, 120,
// 0}, since 1400 wraps to 120.
std::vector<DibColor> Ramp() {
  std::vector<DibColor> table(256);
  for (int i = 0; i < 256; i++) table[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), 0};
  return table;
}

}  // namespace

TEST(BmpWriter, WholeMapPictureHasTheFileSizeAndBitsOffset) {
  std::vector<DibColor> table = Ramp();
  // 1078 is 14 bytes of file header, 40 of info header and 256 colours of 4 bytes. 1552 and 776
  // are multiples of four and need no padding, so the first file has 1078 + 1552 * 1160 = 1801398
  // bytes; a row of 33 pixels is padded to 36.
  struct Case { int w, h; uint32_t size; } cases[] = {{1552, 1160, 1801398}, {776, 580, 1078 + 776 * 580}, {33, 2, 1078 + 36 * 2}};
  for (const Case& c : cases) {
    DibBitmap picture(nullptr, c.w, c.h, table.data());
    ASSERT_TRUE(picture.IsValid());
    std::vector<uint8_t> file = BuildBmpFile(picture, table.data());
    // An assertion rather than an expectation, because the fixed offsets read below must lie
    // inside the vector.
    ASSERT_EQ(file.size(), c.size) << c.w;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), c.size);
    EXPECT_EQ(Le32(file, 10), 1078u);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 46), 256u);  // colours used
  }
}

TEST(BmpWriter, SaveBitmapFileWritesTheBytes) {
  TempFolder dir;
  std::vector<DibColor> table = Ramp();
  DibBitmap picture(nullptr, 1552, 1160, table.data());
  *picture.GetPixelAddress(0, 0) = 7;
  ASSERT_EQ(SaveBitmapFile(dir.Path("temp.bml").c_str(), &picture, table.data()), 1);
  EXPECT_EQ(GetDiskFileSize(dir.Path("temp.bml").c_str()), 1801398);
  std::string bytes = dir.Read("temp.bml");
  // Pixel (0, 0) is the first byte of the last row in the file.
  EXPECT_EQ((uint8_t)bytes[1078 + 1159 * 1552], 7);
}

// ---------------------------------------------------------------- readers

#include "graphics/dib_bitmap_native.h"
#include "graphics/message_boxes.h"
#include "tests/core/bmp_test_util.h"

namespace {

// Checks a packed DIB against the recipe it was made from (8 or 4 bits, bottom-up rows).
void ExpectRecipePixels(PackedDib* dib, const BmpRecipe& recipe, int colors) {
  // A fatal assertion leaves only this helper. The calling test carries on, so a null `dib` still
  // reaches its FreePackedDib call.
  ASSERT_NE(dib, nullptr);
  // This holds for the core header recipes too: whatever header came in, the packed DIB carries a
  // 40-byte one.
  EXPECT_EQ(dib->size, 40u);
  EXPECT_EQ(dib->width, recipe.width);
  // The header states the real count even where the file left its colours-used field at 0.
  EXPECT_EQ(dib->clrUsed, (uint32_t)colors);
  for (int i = 0; i < colors; i++) {
    uint8_t bgr[3];
    RecipeColor(i, bgr);
    DibColor c = GetPackedDibColors(dib)[i];
    ASSERT_TRUE(c.blue == bgr[0] && c.green == bgr[1] && c.red == bgr[2]) << i;
  }
  const int rows = recipe.height < 0 ? -recipe.height : recipe.height;
  // Rows are rounded up to whole 32-bit words: 9 pixels at 8 bits are 72 bits, hence 12 bytes, and
  // 7 pixels at 4 bits are 28 bits, hence 4 bytes.
  const int stride = (recipe.bits * recipe.width + 31) / 32 * 4;
  // The size comes from the dimensions, not from the file, which is what the recipes declaring
  // 1000000 or 3 bytes check.
  EXPECT_EQ(dib->sizeImage, (uint32_t)(stride * rows));
  for (int y = 0; y < rows; y++) {
    // `y` counts from the top of the picture. Bottom-up memory holds the top row last, so with 3
    // rows y = 0 is found at memory row 2.
    int memRow = dib->height < 0 ? y : rows - 1 - y;
    for (int x = 0; x < recipe.width; x++) {
      uint8_t b = GetPackedDibBits(dib)[memRow * stride + x * recipe.bits / 8];
      // At 4 bits the even column is the high half of the byte and the odd one the low half: x = 5
      // reads byte 5 * 4 / 8 = 2 and takes its low four bits.
      int v = recipe.bits == 8 ? b : (x & 1) ? b & 15 : b >> 4;
      ASSERT_EQ(v, RecipePixel(x, y, recipe.colors)) << x << "," << y;
    }
  }
}

}  // namespace

TEST(BmpReader, AcceptedLayoutsReadTheRightPixelsAndColours) {
  struct Case {
    const char* what;
    BmpRecipe recipe;
    int colors;  // the table the reader should keep
  } cases[] = {
      {"file header, colours-used 0", [] { BmpRecipe s; return s; }(), 256},
      {"no file header", [] { BmpRecipe s; s.fileHeader = false; return s; }(), 256},
      {"colours-used 16", [] { BmpRecipe s; s.colors = 16; s.clrUsed = 16; return s; }(), 16},
      {"colours-used 16, no file header", [] { BmpRecipe s; s.colors = 16; s.clrUsed = 16; s.fileHeader = false; return s; }(), 16},
      {"table shorter than implied, bits offset says so", [] { BmpRecipe s; s.colors = 20; return s; }(), 20},
      {"gap before the image", [] { BmpRecipe s; s.extraGap = 6; s.width = 9; return s; }(), 256},
      {"image size too large in the header", [] { BmpRecipe s; s.sizeImage = 1000000; return s; }(), 256},
      {"image size too small in the header", [] { BmpRecipe s; s.sizeImage = 3; return s; }(), 256},
      {"top-down rows", [] { BmpRecipe s; s.height = -4; s.width = 6; return s; }(), 256},
      {"core header, 8 bits", [] { BmpRecipe s; s.core = true; return s; }(), 256},
      {"core header, 4 bits, 16 triples", [] { BmpRecipe s; s.core = true; s.bits = 4; s.colors = 16; return s; }(), 16},
      {"4 bits", [] { BmpRecipe s; s.bits = 4; s.colors = 16; s.width = 7; return s; }(), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = MakeBmpBytes(c.recipe);
    PackedDib* dib = ReadDibFromMemory(bytes.data(), bytes.size());
    ExpectRecipePixels(dib, c.recipe, c.colors);
    FreePackedDib(dib);
  }
}

TEST(BmpReader, RefusesWhatItCannotReadWithoutReadingOutside) {
  std::string good = MakeBmpBytes(BmpRecipe());
  // Returns a copy of the good file with one little-endian 32-bit field replaced, so each case has
  // a single defect. With the 14-byte file header in front, the info header's size is at 14, width
  // at 18, height at 22, compression at 30 and colours used at 46.
  auto with32 = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; i++) s[at + i] = (char)(uint8_t)(v >> (8 * i));
    return s;
  };
  // Some values sit right on a limit: height 0x80000000 has no positive counterpart in an int, a
  // bits offset of 54 = 14 + 40 points where the colour table starts, and one byte less than the
  // full image is already too short.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header size 64", with32(14, 64)},
      {"header size 108", with32(14, 108)},
      {"bitfields", with32(30, 3)},
      {"RLE8 at 4 bits", MakeBmpBytes([] { BmpRecipe s; s.bits = 4; s.colors = 16; return s; }()).replace(30, 1, "\x01")},
      {"unknown compression", with32(30, 9)},
      {"width 0", with32(18, 0)},
      {"height 0", with32(22, 0)},
      {"negative width", with32(18, 0xFFFFFFFF)},
      {"width too large", with32(18, 100000)},
      {"height most negative", with32(22, 0x80000000)},
      {"bit count 7", good.substr(0, 28) + std::string("\x07\x00", 2) + good.substr(30)},
      {"301 colours", with32(46, 301)},
      {"image cut short", good.substr(0, good.size() - 1)},
      {"bits offset past the end", with32(10, (uint32_t)good.size() + 1)},
      {"bits offset inside the header", with32(10, 20)},
      {"bits offset leaves no colour", with32(10, 54)},
      {"only a file header", good.substr(0, 14)},
      {"three bytes", good.substr(0, 3)},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied into a block of exactly its size, so that ASan sees any read past it.
    std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(ReadDibFromMemory(exact.data(), exact.size()), nullptr);
    DibBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromMemory(exact.data(), exact.size(), "x"), 0);
    // A refused load must leave the bitmap empty, not half set up.
    EXPECT_EQ(bitmap.GetWidth(), 0);
  }
}

TEST(BmpReader, DecodesRunLengthImages) {
  // 5 x 2 at 8 bits: bottom row a run of three 5s, then an absolute run 1 2 3 on the top row
  // after a delta of one column.
  BmpRecipe recipe;
  recipe.width = 5, recipe.height = 2, recipe.colors = 4, recipe.clrUsed = 4;
  std::string bytes = MakeBmpBytes(recipe);
  // The image starts after the file header, the info header and 4 colours of 4 bytes, at byte 70.
  // The 16 bytes of runs take the place of two uncompressed rows of 8, so the file keeps its
  // length.
  const size_t imageAt = 14 + 40 + 16;
  bytes.resize(imageAt);
  const char rle[] = {3, 5, 0, 0, 0, 2, 1, 0, 0, 3, 1, 2, 3, 0, 0, 1};
  bytes.append(rle, sizeof rle);
  bytes[30] = 1;  // RLE8
  PackedDib* dib = ReadDibFromMemory(bytes.data(), bytes.size());
  ASSERT_NE(dib, nullptr);
  // The runs are expanded while reading, so the result must describe itself as uncompressed.
  EXPECT_EQ(dib->compression, 0u);
  // Pixels that no run covers are 0: the last two of the bottom row, and the first and last of the
  // top one. The value 5 is kept although the table has only 4 colours.
  const uint8_t want[16] = {5, 5, 5, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0};  // two rows of 8
  EXPECT_EQ(memcmp(GetPackedDibBits(dib), want, 16), 0);
  FreePackedDib(dib);
}

// A run-length picture as a file: a small 8-bit (or 4-bit) image's headers with the declared
// width and height patched in, then the runs. The header's image size is the runs' length.
std::string RleFile(int bits, uint32_t width, uint32_t height, const std::string& runs) {
  BmpRecipe recipe;
  recipe.bits = bits;
  recipe.colors = recipe.clrUsed = bits == 8 ? 4 : 16;
  std::string bytes = MakeBmpBytes(recipe);
  // Cuts off the recipe's own image and keeps the headers and table: 70 bytes at 8 bits, 118 at 4
  // bits.
  bytes.resize(14 + 40 + (size_t)recipe.colors * 4);
  bytes += runs;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) bytes[at + i] = (char)(uint8_t)(v >> (8 * i));
  };
  // Must come after the runs are appended, since the field holds the whole file's length.
  put32(2, (uint32_t)bytes.size());
  put32(18, width);
  put32(22, height);
  put32(30, bits == 8 ? 1 : 2);  // RLE8, RLE4
  put32(34, (uint32_t)runs.size());
  return bytes;
}

std::string Repeat(const std::string& code, int times) {
  std::string out;
  for (int i = 0; i < times; i++) out += code;
  return out;
}

// A run-length picture's size is held to what its runs can fill: they must reach its last row,
// and it has at most kDibMaxRlePixels pixels. Neither the reader nor the loader allocates more.
TEST(BmpReader, RunLengthPicturesAreBoundByWhatTheirDataCanFill) {
  // The lengths are given explicitly because the codes contain zero bytes, at which a plain C
  // string would end. `downBy255` is a delta of 0 columns and 255 rows.
  const std::string eol("\0\0", 2), eob("\0\1", 2), downBy255("\0\2\0\xFF", 4);
  // The two limits are tested apart. 17 deltas move 4335 rows, enough for both 4096 and 4097, so
  // only the pixel count separates those two cases; 65 deltas move 16575 rows, past the 16384
  // declared. The 31 runs of the first case never leave the first row. In the 5 x 3 cases one end
  // of line reaches only the second row, while a one-row picture is already on its last row when
  // it ends.
  struct Case {
    const char* what;
    std::string bytes;
    int read;
  } cases[] = {
      {"RLE8 of 64 bytes declaring 16384 x 16384", RleFile(8, 16384, 16384, Repeat(std::string("\xFF\x01", 2), 31) + eob), 0},
      {"RLE4 declaring 16384 x 16384", RleFile(4, 16384, 16384, Repeat(downBy255, 65) + eob), 0},
      {"deltas reaching 4096 x 4097 rows", RleFile(8, 4096, 4097, Repeat(downBy255, 17) + eob), 0},
      {"deltas reaching 4096 x 4096 rows, the most pixels", RleFile(8, 4096, 4096, Repeat(downBy255, 17) + eob), 1},
      {"runs ending before the last row", RleFile(8, 5, 3, std::string("\x05\x01", 2) + eol + eob), 0},
      {"runs cut off before the last row", RleFile(8, 5, 3, std::string("\x05\x01", 2) + eol), 0},
      {"an end of picture at once, one row", RleFile(8, 640, 1, eob), 1},
      {"every row ends with its end of line", RleFile(8, 2, 3, Repeat(std::string("\x02\x03", 2) + eol, 3)), 1},
      {"the last row ends with the end of picture", RleFile(4, 2, 2, std::string("\x02\x12", 2) + eol + "\x02\x12" + eob), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.end());
    PackedDib* dib = ReadDibFromMemory(exact.data(), exact.size());
    EXPECT_EQ(dib != nullptr, c.read != 0);
    FreePackedDib(dib);
    DibBitmap bitmap;
    EXPECT_EQ(bitmap.LoadFromMemory(exact.data(), exact.size(), "x"), c.read);
    EXPECT_EQ(bitmap.GetHeight() != 0, c.read != 0);
  }
}

TEST(BmpReader, ResourceReaderTakesOnly8BitAndFillsTheTable) {
  // The recorded boxes outlive a single test, and the counts below are absolute.
  ClearRecordedMessageBoxes();
  BmpRecipe four;
  four.bits = 4, four.colors = 16, four.fileHeader = false;
  SetNativeBitmapResource("TESTFOURBIT", MakeBmpBytes(four));
  EXPECT_EQ(LoadPackedDibResource("TESTFOURBIT"), nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "Unknown DIB format");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "FATAL ERROR");

  BmpRecipe eight;
  eight.colors = 16, eight.clrUsed = 16, eight.fileHeader = false;
  SetNativeBitmapResource("#8999", MakeBmpBytes(eight));
  PackedDib* dib = LoadPackedDib("#8999", 0);
  ASSERT_NE(dib, nullptr);
  // Unlike the file reader, which keeps a short table's count, the resource path widens 16 colours
  // to 256.
  EXPECT_EQ(dib->clrUsed, 256u);
  EXPECT_EQ(GetPackedDibColors(dib)[200].red, 0);  // padding entries are black
  eight.colors = 16;
  const int stride = 8;
  // Five pixels are padded to a stride of 8, and the picture's top row is the last of the three in
  // memory.
  for (int x = 0; x < 5; x++) EXPECT_EQ(GetPackedDibBits(dib)[2 * stride + x], RecipePixel(x, 0, 16));
  FreePackedDib(dib);
  EXPECT_EQ(LoadPackedDibResource("NOSUCHRESOURCE"), nullptr);
  // A missing resource gives null without a message, so the count is still the one from the 4-bit
  // resource.
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
  SetNativeBitmapResource("TESTFOURBIT", "");
  SetNativeBitmapResource("#8999", "");
}

TEST(BmpReader, FileReadersAndPackedWriterRoundTrip) {
  TempFolder dir;
  BmpRecipe recipe;
  // The image size and colour count are spelled out because the output is compared byte for byte:
  // 9 pixels pad to 12 bytes, times 3 rows.
  recipe.width = 9, recipe.colors = 40, recipe.clrUsed = 40, recipe.sizeImage = 12 * 3;
  dir.Write("in.bmp", MakeBmpBytes(recipe));
  PackedDib* dib = LoadPackedDib(dir.Path("in.bmp").c_str(), 1);
  ExpectRecipePixels(dib, recipe, 40);
  {
    // The inner scope destroys the DiskFile before the file is read back.
    DiskFile out(dir.Path("out.bmp").c_str(), kDiskWrite | kDiskCreate);
    ASSERT_EQ(WriteBmpToHandle(out, dib), 1);
  }
  EXPECT_EQ(dir.Read("out.bmp"), dir.Read("in.bmp"));  // the same layout gives the same bytes
  FreePackedDib(dib);
  EXPECT_EQ(LoadPackedDibFile(dir.Path("missing.bmp").c_str()), nullptr);
  // ReadDibFile starts at the file's position.
  dir.Write("offset.bin", std::string("xyz") + MakeBmpBytes(recipe));
  DiskFile in(dir.Path("offset.bin").c_str(), kDiskModeReadExisting);
  ASSERT_EQ(in.SeekDiskFile(3, 0), 3);
  PackedDib* shifted = ReadDibFile(in);
  ExpectRecipePixels(shifted, recipe, 40);
  FreePackedDib(shifted);
}

TEST(BmpWriter, RoundTripKeepsEveryIndexInBothOrientations) {
  std::vector<DibColor> table = Ramp();
  // A negative height makes the picture top-down. The 297 pixels run through all 256 indices,
  // wrapping after 255, so the last one is 296 - 256 = 40.
  for (int height : {9, -9}) {
    DibBitmap picture(nullptr, 33, height, table.data());
    for (int y = 0; y < 9; y++)
      for (int x = 0; x < 33; x++) *picture.GetPixelAddress(x, y) = (uint8_t)(y * 33 + x);
    // Without a table argument the picture's own colours are written, as the comparison with
    // `table` at the end shows.
    std::vector<uint8_t> file = BuildBmpFile(picture, nullptr);
    DibBitmap back;
    ASSERT_EQ(back.LoadFromMemory(file.data(), file.size(), "back"), 1);
    // The file is bottom-up for either source orientation, so the loaded bitmap is too.
    EXPECT_FALSE(back.IsTopDown());
    ASSERT_EQ(back.GetWidth(), 33);
    ASSERT_EQ(back.GetHeight(), 9);
    for (int y = 0; y < 9; y++)
      for (int x = 0; x < 33; x++) ASSERT_EQ(*back.GetPixelAddress(x, y), (uint8_t)(y * 33 + x)) << x << "," << y;
    EXPECT_EQ(memcmp(back.GetColors(), table.data(), 1024), 0);
  }
}

TEST(BmpWriter, RemapHookRunsOnlyWhenSet) {
  // Static, so that the lambda can count without a capture.
  static int calls = 0;
  RunBitmapRemapHook(nullptr);
  SetBitmapRemapHook([](PackedDib*) { calls++; });
  std::string bytes = MakeBmpBytes(BmpRecipe());
  PackedDib* dib = ReadDibFromMemory(bytes.data(), bytes.size());
  RunBitmapRemapHook(dib);
  // Clearing the hook is part of the check, as the next run must not count, and it also keeps the
  // hook from staying set after this test.
  SetBitmapRemapHook(nullptr);
  RunBitmapRemapHook(dib);
  EXPECT_EQ(calls, 1);
  FreePackedDib(dib);
}
