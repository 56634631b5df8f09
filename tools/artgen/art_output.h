// art_output.h -- file images of tavartgen's pictures: 8-bit BMP through the game's own writer,
// 4-bit BMP, and the icon and cursor files of the resources.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artgen/art_image.h"
#include "tools/artgen/art_palette.h"

// The BMP file image of an 8-bit picture with a 256-entry colour table (BuildBmpFile).
std::vector<uint8_t> BuildArtBmp8(const ArtImage& image, const DibColor* colours);
// The BMP file image of a 4-bit picture (pixels 0-15) with a 16-entry colour table.
std::vector<uint8_t> BuildArtBmp4(const ArtImage& image, const DibColor* colours16);
// The BMP file image of a 16-bit picture of width x height pixels, top row first, each
// 0RRRRRGGGGGBBBBB (five bits a colour, uncompressed).
std::vector<uint8_t> BuildArtBmp16(int width, int height, const std::vector<uint16_t>& pixels);
// The BMP file image of a 1-bit picture: pixel 0 black, any other value white.
std::vector<uint8_t> BuildArtBmp1(const ArtImage& image);

// One image of an icon or cursor: 4-bit colour pixels (0-15 into `colours16`) and a mask
// (pixels equal to `transparent` become see-through).
struct ArtIconImage {
  ArtImage image;
  int transparent = 0;
};
// An .ico file image holding the images (each square, 16 or 32 pixels).
std::vector<uint8_t> BuildArtIcon(const std::vector<ArtIconImage>& images, const DibColor* colours16);
// The same with 8-bit images (pixels are indices of the 256-entry table, e.g. the game palette).
std::vector<uint8_t> BuildArtIcon8(const std::vector<ArtIconImage>& images, const DibColor* colours256);
// A .cur file image of one image with its hot spot.
std::vector<uint8_t> BuildArtCursor(const ArtIconImage& image, const DibColor* colours16, int hotX, int hotY);
