// art_fixture.h -- the pictures the art generator makes from the shipped sources, made once for
// every art test, and a lookup of one of them by its destination name.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"

#include "tests/core/test_support.h"
#include "tools/artgen/art_context.h"

// Every picture made from data/ (made on the first call; a failure is reported to the test).
inline const ArtContext& ShippedArt() {
  static std::unique_ptr<ArtContext> art;
  if (!art) {
    art.reset(new ArtContext);
    art->dataFolder = SourceFolder() + "/data";
    std::string error;
    EXPECT_EQ(1, MakeAllPictures(*art, &error)) << error;
  }
  return *art;
}

// The picture registered under a program-folder file name or a resource name; null if none.
inline const ArtFile* FindPicture(const std::string& name, ArtDestination where) {
  for (const ArtFile& f : ShippedArt().files)
    if (f.where == where && (where == kArtProgramFolder ? f.file == name : f.resource == name)) return &f;
  return nullptr;
}

// A picture of the run decoded: its size, depth and table, pixels top-down (4-bit values
// unpacked, one byte a pixel).
struct ArtPicture {
  int width = 0, height = 0, bits = 0, colours = 0;
  std::vector<uint8_t> pixels;
  DibColor table[256] = {};
  uint8_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
  // The pixels of a rectangle, row by row.
  std::vector<uint8_t> Area(int x0, int y0, int w, int h) const {
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++) out.push_back(At(x, y));
    return out;
  }
};
typedef ArtPicture ArtPixels;

// Decodes a BMP file image (4 or 8 bits); 0 (and an empty picture) when it is not one.
inline int DecodeArtBytes(const std::vector<uint8_t>& bytes, ArtPicture* out) {
  *out = ArtPicture();
  PackedDib* dib = ReadDibFromMemory(bytes.data(), bytes.size());
  if (!dib) return 0;
  out->width = dib->width;
  out->height = dib->height;
  out->bits = dib->bitCount;
  out->colours = (int)dib->clrUsed;
  memcpy(out->table, GetPackedDibColors(dib), sizeof(DibColor) * dib->clrUsed);
  const uint8_t* bits = GetPackedDibBits(dib);
  const int stride = ((dib->width * dib->bitCount + 31) / 32) * 4;
  out->pixels.assign((size_t)out->width * out->height, 0);
  for (int y = 0; y < out->height; y++) {
    const uint8_t* row = bits + (size_t)(out->height - 1 - y) * stride;
    for (int x = 0; x < out->width; x++)
      out->pixels[(size_t)y * out->width + x] =
          dib->bitCount == 8 ? row[x] : (uint8_t)(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
  }
  FreePackedDib(dib);
  return 1;
}
// The same for a registered picture.
inline int DecodeArtPixels(const ArtFile& f, ArtPicture* out) { return DecodeArtBytes(f.bytes, out); }
// The picture's file image decoded; an empty picture for null or an unreadable image.
inline ArtPicture DecodeArtPicture(const ArtFile* f) {
  ArtPicture out;
  if (f) DecodeArtBytes(f->bytes, &out);
  return out;
}
