// art_movie.h -- the file image of an uncompressed AVI movie: one video stream of 8-bit frames
// with one colour table, no sound, every frame a key frame and an index, the form the system's
// digital-video player opens without a decompressor.
//
// Layout (RIFF "AVI "): LIST "hdrl" (the main header "avih", LIST "strl" with the stream header
// "strh" of type "vids", handler "DIB ", and the format "strf": a 40-byte BITMAPINFOHEADER, BI_RGB,
// and 256 colours), LIST "movi" (one "00db" chunk per frame: the rows bottom-up, each padded to 4
// bytes), "idx1" (per frame: "00db", key frame, the chunk's offset from the "movi" tag, its size).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/dib_bitmap.h"
#include "tools/artgen/art_image.h"

// The AVI file image of `frames` (all of one size, pixels indices into `colours`, 256 entries)
// played at `framesPerSecond`. Empty when there is no frame, the sizes differ or the rate is not
// positive.
std::vector<uint8_t> BuildArtAvi8(const std::vector<ArtImage>& frames, const DibColor* colours, int framesPerSecond);

// What a reader needs to check a movie written by BuildArtAvi8.
struct ArtAviInfo {
  int width = 0;
  int height = 0;
  int bits = 0;
  int frames = 0;           // from the main header
  int microSecondsPerFrame = 0;
  int streams = 0;
  int indexEntries = 0;     // "idx1" entries whose chunk is a frame of the right size
  int moviFrames = 0;       // "00db" chunks found in "movi"
  char handler[5] = {};     // the stream header's handler
  char streamType[5] = {};  // "vids"
};
// Walks the RIFF chunks of an AVI file image; 1 when it is a well-formed movie of the layout
// above (sizes inside the file), else 0.
int ReadArtAviInfo(const std::vector<uint8_t>& bytes, ArtAviInfo* info);
// The pixels of frame `index` (top-down, indices) into `out`; 1, or 0 when there is no such frame.
int ReadArtAviFrame(const std::vector<uint8_t>& bytes, int index, ArtImage* out);
