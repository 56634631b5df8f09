// art_emblems.cpp -- the game's small logo "logo_s.bmp" (312 x 128, black transparent), which
// the conditions dialog shows beside the map, and the thinking window's animation
// "run/unerk.bmp" (five 32 x 32 frames side by side): a radar scope whose sweep turns a fifth
// of a circle each frame.
//
// The logo's letters are drawn as polygons (the 12-pixel glyphs are far too small for a title):
// each letter is filled, cut by its counter, leaned forward and shaded from a light top to a
// dark foot like brushed steel, then outlined, over a soft shadow.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/art_kit.h"

namespace {

const double kPi = 3.14159265358979323846;

// A letter on a grid of 10 x 15 units: its outline and its counters (holes).
struct Letter {
  std::vector<ArtPoint> outline;
  std::vector<std::vector<ArtPoint>> holes;
};

Letter LetterShape(char c) {
  switch (c) {
    case 'O':
      return {{{2, 0}, {8, 0}, {10, 2}, {10, 13}, {8, 15}, {2, 15}, {0, 13}, {0, 2}},
              {{{3.6, 3.2}, {6.4, 3.2}, {6.4, 11.8}, {3.6, 11.8}}}};
    case 'R':
      return {{{0, 0}, {8, 0}, {10, 2}, {10, 6.5}, {8.4, 8}, {10, 15}, {6.4, 15}, {5.1, 9.2}, {3.6, 9.2}, {3.6, 15}, {0, 15}},
              {{{3.6, 3.2}, {6.4, 3.2}, {6.4, 6.2}, {3.6, 6.2}}}};
    case 'V': return {{{0, 0}, {3.6, 0}, {5, 10}, {6.4, 0}, {10, 0}, {7, 15}, {3, 15}}, {}};
    case 'A':
      return {{{3, 0}, {7, 0}, {10, 15}, {6.5, 15}, {6.0, 12}, {4.0, 12}, {3.5, 15}, {0, 15}},
              {{{4.6, 4}, {5.4, 4}, {5.9, 9}, {4.1, 9}}}};
    case 'N':
      return {{{0, 0}, {3.4, 0}, {6.6, 8.2}, {6.6, 0}, {10, 0}, {10, 15}, {6.6, 15}, {3.4, 6.8}, {3.4, 15}, {0, 15}}, {}};
    case 'T': return {{{0, 0}, {10, 0}, {10, 3.2}, {6.7, 3.2}, {6.7, 15}, {3.3, 15}, {3.3, 3.2}, {0, 3.2}}, {}};
  }
  return {};
}

// Grid units to pixels: the letter's box at (x, y), units of sx x sy, leaned by `lean` pixels
// per pixel of height.
std::vector<ArtPoint> Place(const std::vector<ArtPoint>& points, double x, double y, double sx, double sy, double lean) {
  std::vector<ArtPoint> out;
  for (const ArtPoint& q : points) out.push_back({x + q.x * sx + (15 - q.y) * sy * lean, y + q.y * sy});
  return out;
}

void PaintLogo(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const int kWidth = 312, kHeight = 128;
  // The letters as a mask (1 inside).
  ArtImage mask(kWidth, kHeight, 0);
  const std::string word = "ORVANTA";
  const double sx = 3.3, sy = 3.6, lean = 0.2, gap = 5;
  const double letterWidth = 10 * sx, wordWidth = word.size() * letterWidth + (word.size() - 1) * gap + 15 * sy * lean;
  const double x0 = (kWidth - wordWidth) / 2, y0 = 14;
  for (size_t i = 0; i < word.size(); i++) {
    Letter l = LetterShape(word[i]);
    double x = x0 + i * (letterWidth + gap);
    mask.FillPolygon(Place(l.outline, x, y0, sx, sy, lean), 1);
    for (const auto& hole : l.holes) mask.FillPolygon(Place(hole, x, y0, sx, sy, lean), 0);
  }
  const int top = (int)y0, bottom = (int)(y0 + 15 * sy);
  ArtImage img(kWidth, kHeight, 0);
  // A shadow down and right, then the letters shaded from top to foot with a bright band.
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++)
      if (mask.Get(x - 4, y - 4)) img.Set(x, y, p("ui.nearblack"));
  for (int y = top; y <= bottom; y++) {
    double t = (double)(y - top) / (bottom - top);
    double k = t < 0.45 ? 1.0 - 0.5 * t : t < 0.52 ? 1.25 : 0.95 - 0.75 * (t - 0.52);
    uint8_t c = p.Nearest((int)std::fmin(255, 150 * k + 40), (int)std::fmin(255, 170 * k + 40), (int)std::fmin(255, 200 * k + 50));
    for (int x = 0; x < kWidth; x++)
      if (mask.Get(x, y)) img.Set(x, y, c);
  }
  // The outline: letter pixels next to a non-letter pixel.
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      if (!mask.Get(x, y)) continue;
      if (!mask.Get(x - 1, y) || !mask.Get(x + 1, y) || !mask.Get(x, y - 1) || !mask.Get(x, y + 1))
        img.Set(x, y, p("outline"));
    }
  // A swept stripe under the word, red into gold, and the subtitle.
  const int stripeY = bottom + 10;
  for (int i = 0; i < 4; i++) {
    double from = x0 + 6 - i * 2, to = x0 + wordWidth - 14 + i * 3;
    img.FillPolygon({{from + 6, (double)stripeY + i * 2}, {to + 6, (double)stripeY + i * 2}, {to, (double)stripeY + i * 2 + 2},
                     {from, (double)stripeY + i * 2 + 2}},
                    i < 2 ? p("red.2") : p("rank.fill"));
  }
  // The subtitle in dark ink: the dialog behind the logo is light.
  const std::string& subtitle = art.Label("logo.subtitle");
  art.font.Draw(img, (kWidth - art.font.TextWidth(subtitle)) / 2, stripeY + 14, subtitle, p("blue.3"));
  art.AddBitmap("logo_s.bmp", kArtProgramFolder, "", img, 0, "game logo of the conditions dialog (black transparent)");
}

// The animation of the thinking window: a radar scope on the light grey of the window's square,
// its sweep at 72-degree steps with a fading trail, and contacts that glow when it passes.
void PaintThinkingAnimation(ArtContext& art) {
  const ArtPalette& p = art.palette;
  const int kFrames = 5, kSize = 32;
  ArtImage strip(kFrames * kSize, kSize, p("sys.silver"));
  const double cx = 15.5, cy = 15.5, r = 14;
  struct Contact {
    double angle, distance;
  };
  const Contact contacts[3] = {{0.6, 8}, {2.5, 11}, {4.4, 5}};
  for (int f = 0; f < kFrames; f++) {
    ArtImage frame(kSize, kSize, p("sys.silver"));
    frame.FillEllipse(cx + 0.5, cy + 0.5, r + 1.5, r + 1.5, p("outline"));
    frame.FillEllipse(cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, p("bld.steel"));
    frame.FillEllipse(cx + 0.5, cy + 0.5, r - 1, r - 1, p("forest.4"));
    const double sweep = -kPi / 2 + f * 2 * kPi / kFrames;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) {
        double dx = x + 0.5 - (cx + 0.5), dy = y + 0.5 - (cy + 0.5), d = std::sqrt(dx * dx + dy * dy);
        if (d > r - 1.5) continue;
        // How far the pixel lies behind the sweep, in radians (0 on the sweep line).
        double behind = std::fmod(sweep - std::atan2(dy, dx) + 4 * kPi, 2 * kPi);
        if (behind < 0.18) frame.Set(x, y, p("sys.lime"));
        else if (behind < 0.7) frame.Set(x, y, p("green.2"));
        else if (behind < 1.3) frame.Set(x, y, p("green.a2"));
        else if (std::fabs(d - 5) < 0.5 || std::fabs(d - 10) < 0.5 || std::fabs(dx) < 0.5 || std::fabs(dy) < 0.5)
          frame.Set(x, y, p("green.3"));
      }
    for (const Contact& c : contacts) {
      double behind = std::fmod(sweep - c.angle + 4 * kPi, 2 * kPi);
      uint8_t glow = behind < 1.3 ? p("yellow.1") : behind < 3.2 ? p("green.1") : p("green.a1");
      frame.FillEllipse(cx + 0.5 + std::cos(c.angle) * c.distance, cy + 0.5 + std::sin(c.angle) * c.distance, 1.3, 1.3, glow);
    }
    frame.FillEllipse(cx + 0.5, cy + 0.5, 1.2, 1.2, p("sys.lime"));
    strip.Blit(frame, 0, 0, kSize, kSize, f * kSize, 0, 0);
  }
  art.AddBitmap("run/unerk.bmp", kArtProgramFolder, "", strip, -1, "thinking animation: five radar frames");
}

}  // namespace

void PaintEmblems(ArtContext& art) {
  PaintLogo(art);
  PaintThinkingAnimation(art);
}
