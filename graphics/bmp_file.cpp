// bmp_file.cpp -- BMP and packed-DIB reading and writing, bounded by the data's length.
#include "graphics/bmp_file.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "graphics/message_boxes.h"
#include "support/disk_file.h"

namespace {

uint16_t Read16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

int IsKnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

uint32_t ColorCountByBits(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

BitmapRemapHook g_remapHook = nullptr;

// Decodes run-length data into bottom-up rows of `stride` bytes (4 or 8 bits per pixel), or
// with a null `out` only walks it. Pixels the runs leave out stay 0; runs past a row's end or
// past the last row are dropped. Returns the rows the data reaches: the row the walk stopped in
// plus one (at most `rows`), so data that ends below the last row reaches fewer than `rows`.
int32_t DecodeRle(const uint8_t* in, size_t n, int bits, int32_t width, int32_t rows, uint8_t* out, size_t stride) {
  auto put = [&](int64_t x, int64_t y, uint8_t v) {
    if (!out || x < 0 || x >= width || y < 0 || y >= rows) return;
    uint8_t* row = out + (size_t)y * stride;
    if (bits == 8) {
      row[x] = v;
    } else {
      uint8_t& b = row[x / 2];
      b = (x & 1) ? (uint8_t)((b & 0xF0) | (v & 0x0F)) : (uint8_t)((b & 0x0F) | (v << 4));
    }
  };
  int64_t x = 0, y = 0;
  size_t i = 0;
  while (i + 1 < n && y < rows) {
    uint8_t count = in[i], value = in[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count; k++, x++) put(x, y, bits == 8 ? value : (k & 1) ? (value & 0x0F) : (value >> 4));
    } else if (value == 0) {
      x = 0, y++;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (i + 1 >= n) break;
      x += in[i], y += in[i + 1];
      i += 2;
    } else {
      size_t bytes = bits == 8 ? value : (value + 1u) / 2;
      if (bytes > n - i) break;
      for (int k = 0; k < value; k++, x++) {
        uint8_t b = bits == 8 ? in[i + k] : in[i + k / 2];
        put(x, y, bits == 8 ? b : (k & 1) ? (b & 0x0F) : (b >> 4));
      }
      i += (bytes + 1) & ~(size_t)1;  // absolute runs are padded to 16 bits
    }
  }
  return y < rows ? (int32_t)(y + 1) : rows;
}

}  // namespace

uint32_t GetDibColorCount(const DibInfoHeader* header) {
  if (!header) return 0;
  if (header->size == kBmpCoreHeaderSize) {
    // A core header keeps its bit count at offset 10.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(header);
    return ColorCountByBits(Read16(p + 10));
  }
  if (header->clrUsed != 0) return header->clrUsed;
  return ColorCountByBits(header->bitCount);
}

uint32_t GetDibImageSize(int32_t width, int32_t height, int bitCount) {
  if (width <= 0 || height == 0 || bitCount <= 0 || bitCount > 32) return 0;
  uint64_t rows = height < 0 ? (uint64_t)(-(int64_t)height) : (uint64_t)height;
  uint64_t stride = ((uint64_t)bitCount * (uint64_t)width + 31) / 32 * 4;
  uint64_t total = stride * rows;
  return total > 0x7FFFFFFFu ? 0 : (uint32_t)total;
}

namespace {

// ReadDibLayout over the first `available` bytes of data `size` bytes long (all of it, or at
// least the first kBmpHeadBytes): what lies beyond them (the image) is checked against the size
// but never read; 0 also when the headers or the table reach past the bytes available.
int ReadDibLayoutFrom(const uint8_t* data, size_t available, size_t size, DibLayout* out) {
  if (!out) return 0;
  memset(out, 0, sizeof *out);
  if (!data || available > size) return 0;
  size_t pos = 0;
  uint32_t offBits = 0;
  if (available >= sizeof(BmpFileHeader) && Read16(data) == kBmpFileType) {
    offBits = Read32(data + 10);
    pos = sizeof(BmpFileHeader);
    out->hadFileHeader = 1;
  }
  if (available - pos < 4) return 0;
  uint32_t headerSize = Read32(data + pos);
  if (headerSize > available - pos) return 0;
  DibInfoHeader h = {};
  size_t entryBytes;
  uint32_t colorCount;
  if (headerSize == kBmpCoreHeaderSize) {
    const uint8_t* c = data + pos;
    h.width = Read16(c + 4);
    h.height = Read16(c + 6);
    h.planes = Read16(c + 8);
    h.bitCount = Read16(c + 10);
    colorCount = ColorCountByBits(h.bitCount);
    entryBytes = 3;
  } else if (headerSize == kBmpInfoHeaderSize) {
    memcpy(&h, data + pos, sizeof h);
    colorCount = GetDibColorCount(&h);
    entryBytes = 4;
  } else {
    return 0;
  }
  h.size = kBmpInfoHeaderSize;
  pos += headerSize;
  out->rawHeaderSize = headerSize;
  if (!IsKnownBitCount(h.bitCount)) return 0;
  // Run-length images are decoded (RLE8 at 8 bits, RLE4 at 4 bits, bottom-up only).
  const uint32_t compression = h.compression, encodedSize = h.sizeImage;
  if (compression == kBmpRle8 ? h.bitCount != 8 || h.height < 0
      : compression == kBmpRle4 ? h.bitCount != 4 || h.height < 0
      : compression != 0) {
    return 0;
  }
  if (h.width <= 0 || h.width > kDibMaxSide) return 0;
  if (h.height == 0 || h.height > kDibMaxSide || h.height < -kDibMaxSide) return 0;
  if (colorCount > 256) return 0;
  if (out->hadFileHeader) {
    // The bits offset wins: the table is what fits between the header and the image.
    if (offBits < pos || offBits > size) return 0;
    size_t room = (offBits - pos) / entryBytes;
    if (colorCount > room) colorCount = (uint32_t)room;
    // A palette image needs a colour; a zero count would read as a full table.
    if (colorCount == 0 && h.bitCount <= 8) return 0;
    out->bitsOffset = offBits;
  } else {
    if ((size - pos) / entryBytes < colorCount) return 0;
    out->bitsOffset = pos + colorCount * entryBytes;
  }
  if (colorCount * entryBytes > available - pos) return 0;
  for (uint32_t i = 0; i < colorCount; i++) {
    const uint8_t* e = data + pos + i * entryBytes;
    out->colors[i].blue = e[0];
    out->colors[i].green = e[1];
    out->colors[i].red = e[2];
    out->colors[i].reserved = entryBytes == 4 ? e[3] : 0;
  }
  h.clrUsed = colorCount;
  if (h.clrImportant > colorCount) h.clrImportant = colorCount;
  h.sizeImage = GetDibImageSize(h.width, h.height, h.bitCount);
  h.compression = 0;
  if (h.sizeImage == 0 || out->bitsOffset > size) return 0;
  out->encoding = compression;
  if (compression == 0) {
    if (size - out->bitsOffset < h.sizeImage) return 0;
    out->encodedSize = h.sizeImage;
  } else {
    size_t rest = size - out->bitsOffset;
    out->encodedSize = encodedSize != 0 && encodedSize < rest ? encodedSize : rest;
    // Its runs are walked below, so they must all be at hand: a reader with only the headers
    // (ReadDibFile) then reads the whole file instead.
    if (available < size) return 0;
    // A run-length picture is held to what its data can fill: its runs must reach its last row,
    // and it may not have more than kDibMaxRlePixels pixels, so that a few bytes declaring a
    // huge picture are refused before anything is allocated for it.
    if ((uint64_t)h.width * (uint64_t)h.height > kDibMaxRlePixels) return 0;
    if (DecodeRle(data + out->bitsOffset, out->encodedSize, h.bitCount, h.width, h.height, nullptr, 0) < h.height)
      return 0;
  }
  out->header = h;
  return 1;
}

}  // namespace

int ReadDibLayout(const uint8_t* data, size_t size, DibLayout* out) { return ReadDibLayoutFrom(data, size, size, out); }

int ReadDibImageBytes(const uint8_t* data, size_t size, const DibLayout& layout, uint8_t* out) {
  if (!data || !out || layout.bitsOffset > size || size - layout.bitsOffset < layout.encodedSize) return 0;
  const uint8_t* in = data + layout.bitsOffset;
  if (layout.encoding == 0) {
    if (layout.encodedSize < layout.header.sizeImage) return 0;
    memcpy(out, in, layout.header.sizeImage);
    return 1;
  }
  memset(out, 0, layout.header.sizeImage);
  const size_t stride = layout.header.sizeImage / (size_t)layout.header.height;
  DecodeRle(in, layout.encodedSize, layout.header.bitCount, layout.header.width, layout.header.height, out, stride);
  return 1;
}

// ---------------------------------------------------------------- packed DIBs

DibColor* GetPackedDibColors(PackedDib* dib) { return dib ? reinterpret_cast<DibColor*>(dib + 1) : nullptr; }

uint8_t* GetPackedDibBits(PackedDib* dib) {
  return dib ? reinterpret_cast<uint8_t*>(GetPackedDibColors(dib) + GetDibColorCount(dib)) : nullptr;
}

size_t GetPackedDibSize(const PackedDib* dib) {
  if (!dib) return 0;
  uint32_t image = dib->sizeImage ? dib->sizeImage : GetDibImageSize(dib->width, dib->height, dib->bitCount);
  return sizeof(DibInfoHeader) + GetDibColorCount(dib) * sizeof(DibColor) + image;
}

void FreePackedDib(PackedDib* dib) { free(dib); }

PackedDib* MakePackedDib(const DibLayout& layout, const uint8_t* data, size_t size) {
  size_t table = layout.header.clrUsed * sizeof(DibColor);
  size_t total = sizeof(DibInfoHeader) + table + layout.header.sizeImage;
  uint8_t* block = static_cast<uint8_t*>(calloc(1, total));
  if (!block) return nullptr;
  memcpy(block, &layout.header, sizeof(DibInfoHeader));
  memcpy(block + sizeof(DibInfoHeader), layout.colors, table);
  if (!ReadDibImageBytes(data, size, layout, block + sizeof(DibInfoHeader) + table)) {
    free(block);
    return nullptr;
  }
  return reinterpret_cast<PackedDib*>(block);
}

PackedDib* ReadDibFromMemory(const void* data, size_t size) {
  DibLayout layout;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!ReadDibLayout(bytes, size, &layout)) return nullptr;
  return MakePackedDib(layout, bytes, size);
}

// Reads an open file from its position to its end, at most kDibMaxFileBytes (no picture comes
// near, and the bytes are held at once); 1/0.
static int ReadRestOfFile(DiskFile& file, std::vector<uint8_t>& bytes) {
  int32_t start = file.SeekDiskFile(0, 1);
  int32_t end = file.SeekDiskFile(0, 2);
  if (start < 0 || end < start || end - start > kDibMaxFileBytes || file.SeekDiskFile(start, 0) != start) return 0;
  bytes.resize((size_t)(end - start));
  if (bytes.empty()) return 1;
  return file.ReadDiskFile(bytes.data(), (uint32_t)bytes.size()) == (int32_t)bytes.size();
}

PackedDib* ReadDibFile(DiskFile& file) {
  // The headers and table first: an uncompressed image is then read straight into its block,
  // without a copy of the whole file in between. Anything else reads the whole file.
  const int32_t start = file.SeekDiskFile(0, 1), end = file.SeekDiskFile(0, 2);
  if (start < 0 || end < start || file.SeekDiskFile(start, 0) != start) return nullptr;
  const size_t size = (size_t)(end - start);
  if (size > (size_t)kDibMaxFileBytes) return nullptr;  // no picture comes near
  uint8_t head[kBmpHeadBytes];
  const size_t headSize = size < sizeof head ? size : sizeof head;
  DibLayout layout;
  if (file.ReadDiskFile(head, (uint32_t)headSize) == (int32_t)headSize &&
      ReadDibLayoutFrom(head, headSize, size, &layout) && layout.encoding == 0) {
    const size_t table = layout.header.clrUsed * sizeof(DibColor);
    uint8_t* block = static_cast<uint8_t*>(malloc(sizeof(DibInfoHeader) + table + layout.header.sizeImage));
    if (!block) return nullptr;
    memcpy(block, &layout.header, sizeof(DibInfoHeader));
    memcpy(block + sizeof(DibInfoHeader), layout.colors, table);
    if (file.SeekDiskFile(start + (int32_t)layout.bitsOffset, 0) == start + (int32_t)layout.bitsOffset &&
        file.ReadDiskFile(block + sizeof(DibInfoHeader) + table, layout.header.sizeImage) ==
            (int32_t)layout.header.sizeImage)
      return reinterpret_cast<PackedDib*>(block);
    free(block);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (file.SeekDiskFile(start, 0) != start || !ReadRestOfFile(file, bytes)) return nullptr;
  return ReadDibFromMemory(bytes.data(), bytes.size());
}

PackedDib* LoadPackedDibFile(const char* path) {
  if (!path) return nullptr;
  DiskFile file;
  if (!file.OpenDiskFileWithMode(path, kDiskModeReadExisting, nullptr)) return nullptr;
  PackedDib* dib = ReadDibFile(file);
  file.CloseDiskFile();
  return dib;
}

PackedDib* LoadPackedDibResource(const char* name) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!name || !PlatformFindBitmapResource(name, &data, &size)) return nullptr;
  DibLayout layout;
  if (!ReadDibLayout(data, size, &layout) || layout.rawHeaderSize != kBmpInfoHeaderSize || layout.header.bitCount != 8) {
    ShowMessageBox(nullptr, "Unknown DIB format", "FATAL ERROR", kMbOk | kMbIconError);
    return nullptr;
  }
  // Callers index a full table: it is padded with black to 256 entries.
  layout.header.clrUsed = 256;
  return MakePackedDib(layout, data, size);
}

PackedDib* LoadPackedDib(const char* name, int fromFile) { return fromFile ? LoadPackedDibFile(name) : LoadPackedDibResource(name); }

// ---------------------------------------------------------------- writers

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = (uint8_t)v;
  out[at + 1] = (uint8_t)(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + i] = (uint8_t)(v >> (8 * i));
}

// Lays out file header and info header at the start of `out` (sized by the caller).
void PutHeaders(std::vector<uint8_t>& out, const DibInfoHeader& h, uint32_t tableBytes) {
  uint32_t offBits = (uint32_t)(sizeof(BmpFileHeader) + sizeof(DibInfoHeader) + tableBytes);
  Put16(out, 0, kBmpFileType);
  Put32(out, 2, (uint32_t)out.size());
  Put32(out, 10, offBits);
  memcpy(&out[sizeof(BmpFileHeader)], &h, sizeof h);
}

}  // namespace

std::vector<uint8_t> BuildBmpFile(const DibBitmap& bitmap, const DibColor* colours) {
  std::vector<uint8_t> out;
  if (!bitmap.IsEightBit() || !bitmap.GetBits()) return out;
  const int width = bitmap.GetWidth();
  const int rows = bitmap.GetHeight();
  const int stride = bitmap.GetStride();
  DibInfoHeader h = {};
  h.size = kBmpInfoHeaderSize;
  h.width = width;
  h.height = rows;
  h.planes = 1;
  h.bitCount = 8;
  h.sizeImage = (uint32_t)stride * (uint32_t)rows;
  h.clrUsed = 256;
  const uint32_t tableBytes = 256 * sizeof(DibColor);
  const size_t imageAt = sizeof(BmpFileHeader) + sizeof(DibInfoHeader) + tableBytes;
  out.assign(imageAt + h.sizeImage, 0);
  PutHeaders(out, h, tableBytes);
  DibColor* table = reinterpret_cast<DibColor*>(&out[sizeof(BmpFileHeader) + sizeof(DibInfoHeader)]);
  if (colours) {
    memcpy(table, colours, tableBytes);
  } else {
    bitmap.GetColorTable(0, 256, table);  // entries past the count stay black
  }
  for (int i = 0; i < 256; i++) table[i].reserved = 0;
  // File rows run bottom-up whatever the bitmap's orientation.
  for (int r = 0; r < rows; r++) {
    memcpy(&out[imageAt + (size_t)r * stride], bitmap.GetPixelAddress(0, rows - 1 - r), (size_t)stride);
  }
  return out;
}

std::vector<uint8_t> BuildBmpFileFromPackedDib(const PackedDib* dib) {
  std::vector<uint8_t> out;
  if (!dib || dib->size != kBmpInfoHeaderSize) return out;
  DibInfoHeader h = *dib;
  if (h.sizeImage == 0) h.sizeImage = GetDibImageSize(h.width, h.height, h.bitCount);
  if (h.clrUsed == 0) h.clrUsed = GetDibColorCount(&h);
  const uint32_t tableBytes = h.clrUsed * (uint32_t)sizeof(DibColor);
  const size_t imageAt = sizeof(BmpFileHeader) + sizeof(DibInfoHeader) + tableBytes;
  out.assign(imageAt + h.sizeImage, 0);
  PutHeaders(out, h, tableBytes);
  PackedDib* source = const_cast<PackedDib*>(dib);
  memcpy(&out[sizeof(BmpFileHeader) + sizeof(DibInfoHeader)], GetPackedDibColors(source), tableBytes);
  memcpy(&out[imageAt], GetPackedDibBits(source), h.sizeImage);
  return out;
}

int SaveBitmapFile(const char* path, const DibBitmap* bitmap, const DibColor* colours) {
  if (!path || !bitmap) return 0;
  std::vector<uint8_t> bytes = BuildBmpFile(*bitmap, colours);
  if (bytes.empty()) return 0;
  return WriteFileReplacing(path, bytes.data(), (uint32_t)bytes.size());
}

int WriteBmpToHandle(DiskFile& file, const PackedDib* dib) {
  std::vector<uint8_t> bytes = BuildBmpFileFromPackedDib(dib);
  if (bytes.empty()) return 0;
  return file.WriteDiskFile(bytes.data(), (uint32_t)bytes.size()) == (int32_t)bytes.size();
}

void SetBitmapRemapHook(BitmapRemapHook hook) { g_remapHook = hook; }

void RunBitmapRemapHook(PackedDib* dib) {
  if (g_remapHook && dib) g_remapHook(dib);
}
