// art_image.cpp -- tavartgen's indexed picture, its drawing primitives and the glyph font.
#include "tools/artgen/art_image.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "game/map_data.h"

// Draws into a picture of palette indices kept row by row in one array. The primitives send their
// pixels through Set, and Get answers 0 beyond the border, so loops may run over the edge and 0
// doubles as "empty". The hex makers ask MapData which pixels belong to a tile, and change its
// shared hex size while they do. Text goes through DecodeUtf8 to code points and then to glyph
// rows, which ArtFont::Load must have read before there is anything to measure or draw.
ArtImage::ArtImage(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_((size_t)width * height, fill) {}

uint8_t ArtImage::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[(size_t)y * width_ + x];
}

void ArtImage::Set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[(size_t)y * width_ + x] = c;
}

void ArtImage::FillRect(int x, int y, int w, int h, uint8_t c) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) Set(i, j, c);
}

void ArtImage::FrameRect(int x, int y, int w, int h, uint8_t c) {
  for (int i = x; i < x + w; i++) {
    Set(i, y, c);
    Set(i, y + h - 1, c);
  }
  for (int j = y; j < y + h; j++) {
    Set(x, j, c);
    Set(x + w - 1, j, c);
  }
}

void ArtImage::Line(int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  // Bresenham's line for all directions: dy is kept negative, so err balances the x and y steps in
  // one sum.
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once before both tests, so one pass can step diagonally. From (0, 0) to (2, 1) the
    // pixels are (0, 0), (1, 1) and (2, 1).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void ArtImage::FillPolygon(const std::vector<ArtPoint>& points, uint8_t c) {
  if (points.size() < 3) return;
  double top = points[0].y, bottom = points[0].y;
  for (const ArtPoint& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  for (int y = std::max(0, (int)std::floor(top)); y <= std::min(height_ - 1, (int)std::ceil(bottom)); y++) {
    double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < points.size(); i++) {
      const ArtPoint& a = points[i];
      const ArtPoint& b = points[(i + 1) % points.size()];
      // An edge counts its upper end but not its lower one, so a vertex shared by two edges is not
      // counted twice on the way through, and horizontal edges never reach the division.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit (even-odd rule), so overlapping parts of one
    // outline leave a hole.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Pixel x is inside when x + 0.5 lies in [xs[i], xs[i + 1]).
      for (int x = (int)std::ceil(xs[i] - 0.5); x + 0.5 < xs[i + 1]; x++) Set(x, y, c);
    }
  }
}

void ArtImage::FillEllipse(double cx, double cy, double rx, double ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); y++) {
    for (int x = (int)std::floor(cx - rx); x <= (int)std::ceil(cx + rx); x++) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) Set(x, y, c);
    }
  }
}

void ArtImage::Replace(int x, int y, int w, int h, uint8_t from, uint8_t to) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      if (i >= 0 && j >= 0 && i < width_ && j < height_ && Get(i, j) == from) Set(i, j, to);
}

void ArtImage::Blit(const ArtImage& source, int sx, int sy, int w, int h, int dx, int dy, int keyed, uint8_t key) {
  for (int j = 0; j < h; j++) {
    for (int i = 0; i < w; i++) {
      // Skipped rather than read: Get would give 0 here, and an unkeyed copy would write that over
      // the destination.
      if (sx + i < 0 || sy + j < 0 || sx + i >= source.width_ || sy + j >= source.height_) continue;
      uint8_t c = source.Get(sx + i, sy + j);
      if (keyed && c == key) continue;
      Set(dx + i, dy + j, c);
    }
  }
}

void ArtImage::CutToShape(const ArtImage& shape) {
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++)
      if (!shape.Get(x, y)) Set(x, y, 0);
}

void ArtImage::Outline(uint8_t c) {
  // Neighbours are read from a copy, otherwise fresh outline pixels would take part in the tests
  // that follow.
  ArtImage before = *this;
  for (int y = 0; y < height_; y++) {
    for (int x = 0; x < width_; x++) {
      if (before.Get(x, y)) continue;
      int touch = 0;
      for (int j = -1; j <= 1 && !touch; j++)
        for (int i = -1; i <= 1 && !touch; i++)
          if (before.Get(x + i, y + j) && before.Get(x + i, y + j) != c) touch = 1;
      if (touch) Set(x, y, c);
    }
  }
}

ArtImage MakeHexShape(int w) {
  // Hex (2, 2) of the map (an even row); its cell starts at HexToPixel. A pixel of the cell is
  // the hex's when the map's own pixel-to-hex rule says so.
  MapData::SetHexPixelSize(w);
  MapPoint origin, hex;
  MapData::HexToPixel(&origin, 2, 2);
  ArtImage shape(w, w, 0);
  for (int y = 0; y < w; y++) {
    for (int x = 0; x < w; x++) {
      MapData::PixelToHex(&hex, origin.x + x, origin.y + y);
      if (hex.x == 2 && hex.y == 2) shape.Set(x, y, 1);
    }
  }
  // The size is shared by MapData's users, so it goes back to 32, whatever it was before the call.
  MapData::SetHexPixelSize(32);
  return shape;
}

ArtImage MakeHexEdge(int w) {
  ArtImage shape = MakeHexShape(w), edge(w, w, 0);
  for (int y = 0; y < w; y++) {
    for (int x = 0; x < w; x++) {
      if (!shape.Get(x, y)) continue;
      if (!shape.Get(x - 1, y) || !shape.Get(x + 1, y) || !shape.Get(x, y - 1) || !shape.Get(x, y + 1) || x == 0 ||
          y == 0 || x == w - 1 || y == w - 1)
        edge.Set(x, y, 1);
    }
  }
  return edge;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = (unsigned char)text[i];
    // n is the number of bytes that follow the lead byte; -1 marks a byte that cannot start a
    // character.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text loses its lead byte here, and its leftover bytes
    // are then skipped one by one.
    if (n < 0 || i + n >= text.size() + (n ? 0 : 1)) {
      i++;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, n is 1, C3 & 1F gives 3, and 3 << 6
    // | 29 gives E9.
    uint32_t cp = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; k++) cp = cp << 6 | ((unsigned char)text[i + k] & 0x3F);
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

int ArtFont::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return 0;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    lineNo++;
    if (line.compare(0, 8, "glyph U+") != 0) continue;
    uint32_t cp = (uint32_t)strtoul(line.c_str() + 8, nullptr, 16);
    Glyph g;
    // The width follows the first space after the code: "glyph U+0041 7" gives code 0x41 and width
    // 7.
    g.width = atoi(line.c_str() + line.find(' ', 8) + 1);
    for (int r = 0; r < 12; r++) {
      std::string row;
      // Rows must match the width exactly, because Draw indexes them up to g.width without a
      // check; even a trailing space fails.
      if (!std::getline(in, row) || (int)row.size() != g.width) {
        *error = path + ":" + std::to_string(lineNo) + ": glyph rows must be " + std::to_string(g.width) + " wide";
        return 0;
      }
      lineNo++;
      g.rows.push_back(row);
    }
    // A repeated code point replaces the earlier glyph. Glyphs stored before a later error stay in
    // the map.
    glyphs_[cp] = g;
  }
  if (glyphs_.empty()) {
    *error = path + ": no glyphs";
    return 0;
  }
  return 1;
}

int ArtFont::TextWidth(const std::string& utf8) const {
  int w = 0;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) w += it->second.width;
  }
  return w;
}

int ArtFont::HasGlyphs(const std::string& utf8, uint32_t* missing) const {
  for (uint32_t cp : DecodeUtf8(utf8)) {
    // `missing` is written only on failure. Bytes the decoder drops are not reported.
    if (!glyphs_.count(cp)) {
      *missing = cp;
      return 0;
    }
  }
  return 1;
}

void ArtFont::Draw(ArtImage& image, int x, int y, const std::string& utf8, uint8_t c) const {
  for (uint32_t cp : DecodeUtf8(utf8)) {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) continue;
    const Glyph& g = it->second;
    for (int r = 0; r < 12; r++)
      for (int i = 0; i < g.width; i++)
        if (g.rows[r][i] == '#') image.Set(x + i, y + r, c);
    // Advances by the same widths that TextWidth adds up, which keeps centred text in place.
    x += g.width;
  }
}

void ArtFont::DrawCentred(ArtImage& image, int x, int y, int w, int h, const std::string& utf8, uint8_t c) const {
  // For a 60 x 16 box and text 25 wide the offsets are 17 and 2. Text wider than the box gets a
  // negative offset and sticks out on both sides.
  Draw(image, x + (w - TextWidth(utf8)) / 2, y + (h - 12) / 2, utf8, c);
}
