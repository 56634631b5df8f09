// Random mutations of valid BMP images through every reader: each either refuses or gives a
// bitmap whose every byte can be read (run under ASan to catch any access outside a buffer).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/blitters.h"
#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/bmp_test_util.h"
#include "tests/core/test_support.h"

namespace {

struct XorShift {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return state;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  BmpRecipe s;
  seeds.push_back(MakeBmpBytes(s));
  s.fileHeader = false;
  seeds.push_back(MakeBmpBytes(s));
  BmpRecipe core;
  core.core = true, core.width = 6;
  seeds.push_back(MakeBmpBytes(core));
  BmpRecipe four;
  four.bits = 4, four.colors = 16, four.width = 7;
  seeds.push_back(MakeBmpBytes(four));
  BmpRecipe one;
  one.bits = 1, one.colors = 2, one.width = 11;
  seeds.push_back(MakeBmpBytes(one));
  BmpRecipe truecolour;
  truecolour.bits = 24, truecolour.colors = 0, truecolour.width = 5;
  seeds.push_back(MakeBmpBytes(truecolour));
  BmpRecipe small;
  small.colors = 20, small.clrUsed = 20, small.height = -4;
  seeds.push_back(MakeBmpBytes(small));
  // A run-length image: runs, an end of line, a delta, an absolute run, the end.
  BmpRecipe rle;
  rle.width = 5, rle.height = 2, rle.colors = 4, rle.clrUsed = 4;
  std::string r = MakeBmpBytes(rle).substr(0, 14 + 40 + 16);
  const char runs[] = {3, 5, 0, 0, 0, 2, 1, 0, 0, 3, 1, 2, 3, 0, 0, 1};
  r.append(runs, sizeof runs);
  r[30] = 1;
  seeds.push_back(r);
  return seeds;
}

// Touches every byte a reader handed out.
uint32_t Touch(PackedDib* dib) {
  uint32_t sum = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(dib);
  for (size_t i = 0; i < GetPackedDibSize(dib); i++) sum += p[i];
  return sum;
}

}  // namespace

TEST(BmpFuzz, MutatedImagesAreReadOrRefusedSafely) {
  const std::vector<std::string> seeds = Seeds();
  XorShift rng{0x9E3779B9u};
  int accepted = 0;
  uint32_t sink = 0;
  for (int round = 0; round < 10000; round++) {
    std::string bytes = seeds[rng.Below((uint32_t)seeds.size())];
    int edits = 1 + (int)rng.Below(6);
    for (int e = 0; e < edits; e++) {
      // Mostly the headers and table, where the sizes and offsets live.
      size_t at = rng.Below(4) ? rng.Below(std::min<uint32_t>(90, (uint32_t)bytes.size())) : rng.Below((uint32_t)bytes.size());
      uint32_t kind = rng.Below(4);
      if (kind == 0) bytes[at] = (char)rng.Next();
      else if (kind == 1) bytes[at] = (char)(rng.Below(2) ? 0xFF : 0);
      else if (kind == 2) bytes[at] ^= (char)(1 << rng.Below(8));
      else bytes[at] = (char)((uint8_t)bytes[at] + 1);
    }
    if (rng.Below(5) == 0) bytes.resize(rng.Below((uint32_t)bytes.size() + 1));
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());  // no slack behind the data
    const uint8_t* data = exact.empty() ? nullptr : exact.data();

    PackedDib* dib = ReadDibFromMemory(data, exact.size());
    if (dib) {
      accepted++;
      sink += Touch(dib);
      std::vector<uint8_t> file = BuildBmpFileFromPackedDib(dib);
      sink += (uint32_t)file.size();
      FreePackedDib(dib);
    }
    DibBitmap bitmap;
    if (bitmap.LoadFromMemory(data, exact.size(), "fuzz")) {
      DibBitmap canvas(nullptr, 16, 16, bitmap.GetColors());
      KvDIBitBlt(&canvas, -2, -3, 40, 40, &bitmap, 0, 0, 0);
      BlitDibRect(&canvas.GetInfo()->header, canvas.GetBits(), 3, 1, 40, 40, bitmap.GetBits(), &bitmap.GetInfo()->header, 0, 0, 0, 1);
      for (int y = 0; y < bitmap.GetHeight(); y++)
        for (int x = 0; x < bitmap.GetWidth(); x++) sink += bitmap.GetPixelColor(x, y);
      sink += (uint32_t)BuildBmpFile(bitmap, nullptr).size();
    }
  }
  EXPECT_GT(accepted, 100);  // the mutations still reach the image readers
  EXPECT_NE(sink, 1u);
}

// The file reader takes the headers first and reads an uncompressed image straight into its
// block: for the same mutated images, as files, it must accept and give exactly what the memory
// reader gives (images larger than the headers' share included), and refuse what it refuses.
TEST(BmpFuzz, TheFileReaderGivesWhatTheMemoryReaderGives) {
  std::vector<std::string> seeds = Seeds();
  BmpRecipe large;  // more bytes than the headers and a full table: the image is read apart
  large.width = 41, large.height = 37;
  seeds.push_back(MakeBmpBytes(large));
  large.extraGap = 6, large.height = -20;
  seeds.push_back(MakeBmpBytes(large));
  TempFolder dir;
  const std::string path = dir.Path("fuzz.bmp");
  XorShift rng{0x2545F491u};
  int accepted = 0;
  for (int round = 0; round < 1500; round++) {
    std::string bytes = seeds[rng.Below((uint32_t)seeds.size())];
    const int edits = (int)rng.Below(4);
    for (int e = 0; e < edits; e++) {
      const size_t at = rng.Below(std::min<uint32_t>(70, (uint32_t)bytes.size()));
      bytes[at] = rng.Below(2) ? (char)rng.Next() : (char)((uint8_t)bytes[at] ^ (1 << rng.Below(8)));
    }
    if (rng.Below(4) == 0) bytes.resize(rng.Below((uint32_t)bytes.size() + 1));
    dir.Write("fuzz.bmp", bytes);
    PackedDib* fromMemory = ReadDibFromMemory(bytes.data(), bytes.size());
    PackedDib* fromFile = LoadPackedDibFile(path.c_str());
    ASSERT_EQ(fromFile != nullptr, fromMemory != nullptr) << "round " << round;
    if (fromFile) {
      accepted++;
      ASSERT_EQ(GetPackedDibSize(fromFile), GetPackedDibSize(fromMemory)) << "round " << round;
      ASSERT_EQ(memcmp(fromFile, fromMemory, GetPackedDibSize(fromFile)), 0) << "round " << round;
    }
    FreePackedDib(fromMemory);
    FreePackedDib(fromFile);
  }
  EXPECT_GT(accepted, 200);
}
