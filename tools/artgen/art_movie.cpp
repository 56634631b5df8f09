// art_movie.cpp -- uncompressed 8-bit AVI movies (see art_movie.h).
#include "tools/artgen/art_movie.h"

#include <cstring>
#include <string>

namespace {

// Builds an AVI file in memory from equal-sized pictures and reads such files back. The writer
// appends chunks with a zero size and patches it when the chunk closes, so chunks must be closed
// innermost first. The reader makes one pass, Walk, that checks the chunk bounds and collects the
// header values, the frame positions and the usable index entries. Both public read functions run
// that pass afresh on each call and keep no state between calls.
enum {
  kAvifHasIndex = 0x10,
  kAviifKeyFrame = 0x10,
};

// RIFF numbers are little-endian, so the low byte goes first whatever the machine's own order.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
void Patch32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + i] = (uint8_t)(v >> (8 * i));
}

// Opens a chunk (or, with a list type, a LIST/RIFF): writes the tag and a size to patch; returns
// where the size is.
size_t Open(std::vector<uint8_t>& out, const char* tag, const char* listType = nullptr) {
  PutTag(out, tag);
  size_t at = out.size();
  Put32(out, 0);
  if (listType) PutTag(out, listType);
  return at;
}
// Closes the chunk whose size is at `at`, padding it to an even length.
void Close(std::vector<uint8_t>& out, size_t at) {
  // The size leaves out the tag, the size field itself and the pad byte. With the size at 4 and 3
  // data bytes, out.size() is 11, so 3 is stored and one zero follows.
  Patch32(out, at, (uint32_t)(out.size() - at - 4));
  if (out.size() & 1) out.push_back(0);
}

// Bitmap rows are padded to a multiple of 4 bytes: width 5 takes 8, width 8 stays 8.
int Stride(int width) { return (width + 3) & ~3; }

// Does no bounds check; the caller must know that four bytes exist at `at`. The same holds for
// TagIs.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}
int TagIs(const std::vector<uint8_t>& b, size_t at, const char* tag) { return memcmp(b.data() + at, tag, 4) == 0; }

// The movie's parts as ReadArtAviInfo finds them.
struct Parts {
  ArtAviInfo info;
  size_t movi = 0;     // offset of the "movi" tag
  size_t moviEnd = 0;  // end of the "movi" list
  std::vector<size_t> frames;  // offset of each "00db" chunk's data
  // Stride times height, set near the end of Walk once the format is known.
  uint32_t frameBytes = 0;
};

int Walk(const std::vector<uint8_t>& b, Parts* p) {
  if (b.size() < 12 || !TagIs(b, 0, "RIFF") || !TagIs(b, 8, "AVI ")) return 0;
  // The RIFF size does not count the first 8 bytes. Bytes after this end are ignored, while a file
  // shorter than it is refused.
  const size_t end = 8 + (size_t)Get32(b, 4);
  if (end > b.size()) return 0;
  int haveHeader = 0, haveFormat = 0;
  size_t idx1 = 0, idx1Size = 0;
  // Chunks at one level from `from` to `to`; LIST "hdrl", "strl" and "movi" are entered.
  struct Range {
    // Byte offsets, with `to` one past the last byte.
    size_t from, to;
  };
  std::vector<Range> stack = {{12, end}};
  while (!stack.empty()) {
    Range r = stack.back();
    stack.pop_back();
    size_t at = r.from;
    while (at + 8 <= r.to) {
      const uint32_t size = Get32(b, at + 4);
      // The stored size is without the pad byte, so an odd chunk needs one more to reach the next.
      const size_t data = at + 8, next = data + size + (size & 1);
      if (data + size > r.to) return 0;
      if (TagIs(b, at, "LIST") && size >= 4) {
        if (TagIs(b, data, "movi")) {
          p->movi = data;
          p->moviEnd = data + size;
          // Steps over the chunks in file order, so frames[0] is the first picture; chunks with
          // other tags are passed by.
          for (size_t c = data + 4; c + 8 <= p->moviEnd;) {
            const uint32_t n = Get32(b, c + 4);
            if (c + 8 + n > p->moviEnd) return 0;
            if (TagIs(b, c, "00db")) p->frames.push_back(c + 8);
            c += 8 + n + (n & 1);
          }
        } else {
          // Pushed lists are walked after the current level is done. That order does no harm,
          // since the results land in separate fields and the index is resolved after the loop.
          stack.push_back({data + 4, data + size});
        }
      } else if (TagIs(b, at, "avih") && size >= 56) {
        // Offsets 0, 16 and 24 match the order in which BuildArtAvi8 writes the "avih" fields.
        p->info.microSecondsPerFrame = (int)Get32(b, data);
        p->info.frames = (int)Get32(b, data + 16);
        p->info.streams = (int)Get32(b, data + 24);
        haveHeader = 1;
      } else if (TagIs(b, at, "strh") && size >= 56) {
        memcpy(p->info.streamType, b.data() + data, 4);
        memcpy(p->info.handler, b.data() + data + 4, 4);
      } else if (TagIs(b, at, "strf") && size >= 40) {
        p->info.width = (int)Get32(b, data + 4);
        p->info.height = (int)Get32(b, data + 8);
        p->info.bits = b[data + 14] | b[data + 15] << 8;
        haveFormat = 1;
      } else if (TagIs(b, at, "idx1")) {
        idx1 = data;
        idx1Size = size;
      }
      at = next;
    }
  }
  // Zero can mean "not found" for movi because the RIFF header occupies offset 0. A height of zero
  // or less is refused, so the frames are known to be stored bottom-up.
  if (!haveHeader || !haveFormat || !p->movi || p->info.width <= 0 || p->info.height <= 0) return 0;
  p->frameBytes = (uint32_t)Stride(p->info.width) * (uint32_t)p->info.height;
  p->info.moviFrames = (int)p->frames.size();
  for (size_t e = idx1; idx1 && e + 16 <= idx1 + idx1Size; e += 16) {
    // Index offsets count from the "movi" tag, not from the start of the file.
    const size_t chunk = p->movi + Get32(b, e + 8);
    // An entry counts only if it is a key frame of full size and points at a real "00db" chunk
    // inside the list. Others are passed over without failing, so indexEntries can be lower than
    // moviFrames.
    if (TagIs(b, e, "00db") && (Get32(b, e + 4) & kAviifKeyFrame) && Get32(b, e + 12) == p->frameBytes &&
        chunk + 8 + p->frameBytes <= p->moviEnd && TagIs(b, chunk, "00db"))
      p->info.indexEntries++;
  }
  return 1;
}

}  // namespace

std::vector<uint8_t> BuildArtAvi8(const std::vector<ArtImage>& frames, const DibColor* colours, int framesPerSecond) {
  std::vector<uint8_t> out;
  // Bad input gives an empty vector. `colours` must hold 256 entries, as the palette loop reads
  // them all.
  if (frames.empty() || framesPerSecond <= 0 || !colours) return out;
  const int w = frames[0].Width(), h = frames[0].Height();
  for (const ArtImage& f : frames)
    if (f.Width() != w || f.Height() != h) return out;
  const uint32_t frameBytes = (uint32_t)Stride(w) * (uint32_t)h, count = (uint32_t)frames.size();

  const size_t riff = Open(out, "RIFF", "AVI ");
  const size_t hdrl = Open(out, "LIST", "hdrl");
  size_t chunk = Open(out, "avih");
  // Whole microseconds, so 15 frames per second gives 66666; the exact rate stands in the stream
  // header as rate over scale.
  Put32(out, 1000000u / (uint32_t)framesPerSecond);   // microseconds per frame
  Put32(out, frameBytes * (uint32_t)framesPerSecond);  // most bytes per second
  Put32(out, 0);                                       // padding granularity
  Put32(out, kAvifHasIndex);
  Put32(out, count);                                   // total frames
  Put32(out, 0);                                       // initial frames
  Put32(out, 1);                                       // streams: video only
  Put32(out, frameBytes);                              // suggested buffer size
  Put32(out, (uint32_t)w);
  Put32(out, (uint32_t)h);
  for (int i = 0; i < 4; i++) Put32(out, 0);
  Close(out, chunk);
  const size_t strl = Open(out, "LIST", "strl");
  chunk = Open(out, "strh");
  PutTag(out, "vids");
  PutTag(out, "DIB ");
  Put32(out, 0);                                       // flags
  Put16(out, 0);                                       // priority
  Put16(out, 0);                                       // language
  Put32(out, 0);                                       // initial frames
  Put32(out, 1);                                       // scale
  Put32(out, (uint32_t)framesPerSecond);               // rate: frames per second
  Put32(out, 0);                                       // start
  Put32(out, count);                                   // length in frames
  Put32(out, frameBytes);                              // suggested buffer size
  Put32(out, 0xFFFFFFFFu);                             // quality: default
  Put32(out, 0);                                       // sample size: varies
  Put16(out, 0);                                       // frame rectangle
  Put16(out, 0);
  Put16(out, (uint32_t)w);
  Put16(out, (uint32_t)h);
  Close(out, chunk);
  chunk = Open(out, "strf");
  Put32(out, 40);
  Put32(out, (uint32_t)w);
  Put32(out, (uint32_t)h);                             // positive: rows bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);                                       // BI_RGB
  Put32(out, frameBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 256);                                     // colours used
  Put32(out, 0);
  // Palette entries are stored blue, green, red and a zero byte. With the 40-byte header the chunk
  // comes to 1064 bytes.
  for (int i = 0; i < 256; i++) {
    out.push_back(colours[i].blue);
    out.push_back(colours[i].green);
    out.push_back(colours[i].red);
    out.push_back(0);
  }
  Close(out, chunk);
  Close(out, strl);
  Close(out, hdrl);

  const size_t movi = Open(out, "LIST", "movi");
  // Open returns the place of the size field, and the list type follows 4 bytes later.
  const size_t moviTag = movi + 4;
  std::vector<uint32_t> offsets;
  for (const ArtImage& f : frames) {
    // Must be taken before Open, because the index points at the chunk's tag. For 5 x 3 frames of
    // 24 bytes the offsets are 4, 36, 68.
    offsets.push_back((uint32_t)(out.size() - moviTag));
    chunk = Open(out, "00db");
    // Pictures are stored top-down, so the last row is written first to suit the positive height
    // in "strf".
    for (int y = h - 1; y >= 0; y--) {
      for (int x = 0; x < w; x++) out.push_back(f.Get(x, y));
      for (int x = w; x < Stride(w); x++) out.push_back(0);
    }
    Close(out, chunk);
  }
  // The list is closed first so that the index becomes its neighbour inside the RIFF and not part
  // of it.
  Close(out, movi);
  chunk = Open(out, "idx1");
  for (uint32_t offset : offsets) {
    PutTag(out, "00db");
    Put32(out, kAviifKeyFrame);
    Put32(out, offset);
    Put32(out, frameBytes);
  }
  Close(out, chunk);
  Close(out, riff);
  return out;
}

int ReadArtAviInfo(const std::vector<uint8_t>& bytes, ArtAviInfo* info) {
  Parts p;
  if (!Walk(bytes, &p)) return 0;
  // A null `info` turns the call into a plain validity check; on failure it is left untouched.
  if (info) *info = p.info;
  return 1;
}

int ReadArtAviFrame(const std::vector<uint8_t>& bytes, int index, ArtImage* out) {
  Parts p;
  // `index` counts the "00db" chunks from 0 in file order and does not use the index chunk. Only
  // 8-bit movies pass, because frameBytes assumes one byte per pixel.
  if (!Walk(bytes, &p) || p.info.bits != 8 || index < 0 || index >= (int)p.frames.size() || !out) return 0;
  const int w = p.info.width, h = p.info.height;
  // The frame size comes from the format header, not from the chunk's own size, so the end is
  // checked before the pixel loop reads.
  if (p.frames[index] + p.frameBytes > bytes.size()) return 0;
  *out = ArtImage(w, h, 0);
  const uint8_t* data = bytes.data() + p.frames[index];
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) out->Set(x, h - 1 - y, data[(size_t)y * Stride(w) + x]);
  return 1;
}
