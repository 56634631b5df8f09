// Interchange with ImageMagick: files it writes load with the right pixels, and the files
// written here read back there with the same size and colours. Skipped without ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "tests/core/test_support.h"

namespace {

// The shell's exit status is 0 only when both programs are found; the second test needs `identify`
// as well as `convert`.
bool HaveImageMagick() { return system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0; }

// Returns what the command printed on standard output. The exit status is dropped, so a command
// that fails shows only as empty or wrong text in the caller's comparison.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

struct Rgb {
  int r, g, b;
};

// A picture of `colours` distinct colours, pixel (x, y) of colour (x + y * w) % colours.
std::vector<Rgb> Picture(int w, int h, int colours) {
  std::vector<Rgb> p;
  for (int i = 0; i < w * h; i++) {
    // The multipliers are odd, so a channel repeats only after 256 colours: colour 0 is (0, 17,
    // 200), colour 1 is (37, 108, 253). The 300-colour case has just 45 pixels and never gets that
    // far.
    int c = i % colours;
    p.push_back({(c * 37) % 256, (c * 91 + 17) % 256, (c * 53 + 200) % 256});
  }
  return p;
}

std::string Ppm(int w, int h, const std::vector<Rgb>& p) {
  std::ostringstream s;
  s << "P3\n" << w << " " << h << "\n255\n";
  for (const Rgb& c : p) s << c.r << " " << c.g << " " << c.b << "\n";
  return s.str();
}

// Parses an ASCII PPM ("P3"); false when it is not one.
bool ParsePpm(const std::string& text, int* w, int* h, std::vector<Rgb>* p) {
  std::istringstream s(text);
  std::string magic;
  int max;
  // The maximum is read to step past it but the samples are not scaled by it, so they compare
  // directly with 0-255 values.
  if (!(s >> magic >> *w >> *h >> max) || magic != "P3") return false;
  p->clear();
  Rgb c;
  while (s >> c.r >> c.g >> c.b) p->push_back(c);
  // A picture cut short, or one with extra samples, fails here, so callers can index by y * w + x.
  return (int)p->size() == *w * *h;
}

}  // namespace

TEST(BmpImageMagick, FilesWrittenThereLoadWithTheRightPixels) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  TempFolder dir;
  // The widths leave padding at the row ends, and 25 x 10 uses each of its 250 colours exactly
  // once. `bits` is the depth the loaded image must have.
  struct Case {
    const char* what;
    int w, h, colours;
    const char* options;
    int bits;
  } cases[] = {
      {"8-bit run-length (its default)", 13, 7, 40, "-type Palette", 8},
      {"8-bit uncompressed", 13, 7, 40, "-type Palette -compress None", 8},
      {"8-bit, 250 colours", 25, 10, 250, "-type Palette -compress None", 8},
      {"4-bit", 9, 5, 12, "-type Palette -compress None", 4},
      {"24-bit", 9, 5, 300, "-type TrueColor -compress None", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Rgb> picture = Picture(c.w, c.h, c.colours);
    dir.Write("in.ppm", Ppm(c.w, c.h, picture));
    std::string bmp = dir.Path("magick.bmp");
    // The BMP3: prefix picks the format with the 40-byte header, whatever the file is called.
    ASSERT_EQ(system(("convert " + dir.Path("in.ppm") + " " + c.options + " BMP3:" + bmp).c_str()), 0);
    PackedDib* dib = LoadPackedDibFile(bmp.c_str());
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bitCount, c.bits);
    // Rows are padded to 4 bytes: 13 pixels at 8 bits take (104 + 31) / 32 * 4 = 16 bytes, 9
    // pixels at 4 bits take 8. The run-length case is addressed the same way, so the loader must
    // have expanded it.
    const int stride = (dib->bitCount * c.w + 31) / 32 * 4;
    // Only palette images have indices to look up; the 24-bit case is checked through DibBitmap
    // below.
    for (int y = 0; y < c.h && c.bits <= 8; y++) {
      for (int x = 0; x < c.w; x++) {
        uint8_t b = GetPackedDibBits(dib)[(c.h - 1 - y) * stride + x * dib->bitCount / 8];
        // Rows are stored bottom-up, and at 4 bits the even pixel is the high half of its byte: x
        // = 5 is the low half of byte 2.
        int index = dib->bitCount == 8 ? b : (x & 1) ? b & 15 : b >> 4;
        // Checked before the lookup, so a wrong index stops the test instead of reading past the
        // table.
        ASSERT_LT((uint32_t)index, dib->clrUsed);
        DibColor col = GetPackedDibColors(dib)[index];
        const Rgb& want = picture[y * c.w + x];
        ASSERT_TRUE(col.red == want.r && col.green == want.g && col.blue == want.b) << x << "," << y;
      }
    }
    FreePackedDib(dib);
    DibBitmap bitmap(bmp.c_str());
    ASSERT_EQ(bitmap.IsValid(), 1) << "every depth loads";
    EXPECT_EQ(bitmap.GetBitCount(), c.bits);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const Rgb& want = picture[y * c.w + x];
        // A PALETTERGB value: 2 in the top byte, then blue, green, red. The first pixel (0, 17,
        // 200) gives 0x02C81100.
        ASSERT_EQ(bitmap.GetPixelColor(x, y), 0x02000000u + want.b * 65536u + want.g * 256u + want.r) << x << "," << y;
      }
  }
}

TEST(BmpImageMagick, FilesWrittenHereReadBackThereWithTheSameSizeAndColours) {
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
  TempFolder dir;
  std::vector<DibColor> table(256);
  // 255 - i keeps all 256 entries distinct, so a wrong index cannot pass as the right colour.
  for (int i = 0; i < 256; i++) table[i] = {(uint8_t)(i * 3), (uint8_t)(255 - i), (uint8_t)(i * 7 + 1), 0};
  // Both row orders, bottom-up and top-down, must read back as the same upright picture.
  for (int height : {9, -9}) {
    DibBitmap picture(nullptr, 33, height, table.data());
    for (int y = 0; y < 9; y++)
      for (int x = 0; x < 33; x++) *picture.GetPixelAddress(x, y) = (uint8_t)((x * 9 + y * 31) % 256);
    std::string path = dir.Path("ours.bmp");
    ASSERT_EQ(SaveBitmapFile(path.c_str(), &picture, nullptr), 1);
    EXPECT_EQ(RunCommand("identify -format '%w %h' " + path), "33 9");
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
    // Without compression the PPM comes out as ASCII "P3", the one form ParsePpm takes.
    ASSERT_TRUE(ParsePpm(RunCommand("convert " + path + " -compress none ppm:-"), &w, &h, &pixels));
    ASSERT_EQ(w, 33);
    ASSERT_EQ(h, 9);
    for (int y = 0; y < 9; y++) {
      for (int x = 0; x < 33; x++) {
        const DibColor& want = table[(x * 9 + y * 31) % 256];
        const Rgb& got = pixels[y * 33 + x];
        ASSERT_TRUE(got.r == want.red && got.g == want.green && got.b == want.blue) << x << "," << y;
      }
    }
  }
}
