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

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; }

std::vector<DibColor> Ramp() {
  std::vector<DibColor> table(256);
  for (int i = 0; i < 256; i++) table[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 7), 0};
  return table;
}

}  // namespace

TEST(BmpWriter, WholeMapPictureHasTheFileSizeAndBitsOffset) {
  std::vector<DibColor> table = Ramp();
  struct Case { int w, h; uint32_t size; } cases[] = {{1552, 1160, 1801398}, {776, 580, 1078 + 776 * 580}, {33, 2, 1078 + 36 * 2}};
  for (const Case& c : cases) {
    DibBitmap picture(nullptr, c.w, c.h, table.data());
    ASSERT_TRUE(picture.IsValid());
    std::vector<uint8_t> file = BuildBmpFile(picture, table.data());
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
