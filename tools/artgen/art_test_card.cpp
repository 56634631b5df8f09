// art_test_card.cpp -- the 16-bit test card "BMP16" of the picture test dialog: a spectrum of
// hues fading to white above and to black below, and four ramps (grey, red, green, blue) of the
// 32 steps a 16-bit colour has, inside a black frame. No 256-colour palette holds its colours,
// which is what the dialog shows.
#include <cstdint>
#include <vector>

#include "tools/artgen/art_context.h"

namespace {

enum { kCardWidth = 192, kCardHeight = 128, kSpectrumRows = 80, kRampRows = 12 };

uint16_t Pack(int red, int green, int blue) { return (uint16_t)(red << 10 | green << 5 | blue); }

// The hue at 0..(kCardWidth - 1) as 0-31 red, green and blue at full brightness.
void Hue(int x, int* red, int* green, int* blue) {
  const int h = x * 6 * 32 / kCardWidth;  // 0..191 over the six sextants
  const int f = h % 32, sextant = h / 32;
  const int rising = f, falling = 31 - f;
  const int table[6][3] = {{31, rising, 0}, {falling, 31, 0}, {0, 31, rising},
                           {0, falling, 31}, {rising, 0, 31}, {31, 0, falling}};
  *red = table[sextant][0];
  *green = table[sextant][1];
  *blue = table[sextant][2];
}

}  // namespace

void PaintTestCard(ArtContext& art) {
  std::vector<uint16_t> pixels((size_t)kCardWidth * kCardHeight, 0);
  for (int y = 0; y < kCardHeight; y++)
    for (int x = 0; x < kCardWidth; x++) {
      int r, g, b;
      if (y < kSpectrumRows) {
        Hue(x, &r, &g, &b);
        const int half = kSpectrumRows / 2;
        if (y < half) {  // towards white at the top
          r += (31 - r) * (half - y) / half;
          g += (31 - g) * (half - y) / half;
          b += (31 - b) * (half - y) / half;
        } else {  // towards black at the bottom
          r = r * (kSpectrumRows - y) / half;
          g = g * (kSpectrumRows - y) / half;
          b = b * (kSpectrumRows - y) / half;
        }
      } else {
        const int ramp = (y - kSpectrumRows) / kRampRows, level = x * 32 / kCardWidth;
        r = ramp == 0 || ramp == 1 ? level : 0;
        g = ramp == 0 || ramp == 2 ? level : 0;
        b = ramp == 0 || ramp == 3 ? level : 0;
      }
      if (x == 0 || y == 0 || x == kCardWidth - 1 || y == kCardHeight - 1) r = g = b = 0;
      pixels[(size_t)y * kCardWidth + x] = Pack(r, g, b);
    }
  art.AddBitmap16("bmp16.bmp", kArtGameResource, "BMP16", kCardWidth, kCardHeight, pixels,
                  "16-bit test card of the picture test dialog (spectrum and four ramps)");
}
