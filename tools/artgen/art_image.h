// art_image.h -- tavartgen's drawing surface: an 8-bit indexed picture with the few primitives
// the painters need (rectangles, lines, filled polygons and ellipses, keyed copies, hex shapes,
// text from the 12-pixel glyph file).
//
// Design notes:
//  1. Pixels are palette indices, stored top-down (row 0 is the top line); the BMP writer turns
//     them bottom-up. Every write outside the picture is dropped, so painters never check.
//  2. Shapes are filled by pixel centres (a pixel is inside when its centre (x + 0.5, y + 0.5)
//     is inside), so a shape and its mirror image cover mirrored pixels and edges do not shimmer.
//  3. Nothing here reads the clock, the environment or a random source: the same calls give the
//     same pixels on every machine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ArtPoint {
  double x;
  double y;
};

class ArtImage {
 public:
  ArtImage() = default;
  ArtImage(int width, int height, uint8_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  uint8_t Get(int x, int y) const;  // 0 outside
  void Set(int x, int y, uint8_t c);
  void FillRect(int x, int y, int w, int h, uint8_t c);
  void FrameRect(int x, int y, int w, int h, uint8_t c);
  void Line(int x0, int y0, int x1, int y1, uint8_t c);
  void FillPolygon(const std::vector<ArtPoint>& points, uint8_t c);
  void FillEllipse(double cx, double cy, double rx, double ry, uint8_t c);
  // Replaces every pixel of value `from` inside the rectangle by `to`.
  void Replace(int x, int y, int w, int h, uint8_t from, uint8_t to);
  // Copies w x h pixels of `source` at (sx, sy) to (dx, dy); with `keyed`, source pixels equal
  // to `key` leave the destination as it is.
  void Blit(const ArtImage& source, int sx, int sy, int w, int h, int dx, int dy, int keyed = 1, uint8_t key = 0);
  // Draws `source` whole at (dx, dy), keyed by 0.
  void Paste(const ArtImage& source, int dx, int dy) { Blit(source, 0, 0, source.width_, source.height_, dx, dy); }
  // Pixels of value != 0 in `shape` (same size) keep their value here; all others become 0.
  void CutToShape(const ArtImage& shape);
  // A 1-pixel outline of colour c around every non-zero pixel group (8-neighbourhood), drawn
  // on zero pixels only.
  void Outline(uint8_t c);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

// The hex tile shape at hex size w (32 or 16): 1 where a pixel of the w x w cell belongs to the
// hex, as the map's pixel-to-hex rule assigns it, so neighbouring tiles cover the map exactly.
ArtImage MakeHexShape(int w);
// The hex's outline pixels (inside pixels with an outside 4-neighbour).
ArtImage MakeHexEdge(int w);

// The 12-pixel glyphs of data/art/font12.txt.
class ArtFont {
 public:
  // Reads the glyph file; 1, or 0 with a message.
  int Load(const std::string& path, std::string* error);
  // Width in pixels of a UTF-8 text (0 for characters without a glyph: Load's callers check
  // the labels with HasGlyphs first).
  int TextWidth(const std::string& utf8) const;
  // 1 when every character of the text has a glyph; else 0 and the first missing one.
  int HasGlyphs(const std::string& utf8, uint32_t* missing) const;
  // Draws the text with its top-left at (x, y) (12 rows).
  void Draw(ArtImage& image, int x, int y, const std::string& utf8, uint8_t c) const;
  // Draws the text centred in the rectangle.
  void DrawCentred(ArtImage& image, int x, int y, int w, int h, const std::string& utf8, uint8_t c) const;

 private:
  struct Glyph {
    int width = 0;
    std::vector<std::string> rows;
  };
  std::map<uint32_t, Glyph> glyphs_;
};

// The code points of a UTF-8 text (bad bytes are skipped).
std::vector<uint32_t> DecodeUtf8(const std::string& text);
