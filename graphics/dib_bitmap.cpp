// dib_bitmap.cpp -- DibBitmap: the portable pixel core, the loader by name and the blank bitmap.
#include "graphics/dib_bitmap.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "graphics/bmp_file.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

namespace {

// Holds a picture as a header, a colour table and a platform surface, filled from a resource, a
// file, memory or a blank size. Every route fills info_ first and then calls MakeSurface, which
// creates section_ and bits_ from it; valid_ is set only once that and any image copy succeeded.
// Release undoes all of this and also runs from the destructor. The pixel readers take y from the
// top and turn it into a stored row, since rows may be kept bottom-up.
int g_surfaceFailures = 0;  // pixel stores still to refuse (SetDibSurfaceFailures)

// Reads a whole file of at most kDibMaxFileBytes; 1/0 (0 as well when the file cannot be opened
// or is larger: no picture the program draws comes near, and the bytes are held at once).
int ReadFileBytes(DiskFile& file, std::vector<uint8_t>& bytes) {
  int32_t end = file.SeekDiskFile(0, 2);
  if (end < 0 || end > kDibMaxFileBytes || file.SeekDiskFile(0, 0) != 0) return 0;
  bytes.resize((size_t)end);
  // An empty file counts as read here; the header reader is left to refuse it.
  if (bytes.empty()) return 1;
  return file.ReadDiskFile(bytes.data(), (uint32_t)bytes.size()) == end;
}

}  // namespace

void SetDibSurfaceFailures(int count) { g_surfaceFailures = count > 0 ? count : 0; }

DibBitmap::DibBitmap() {}

DibBitmap::DibBitmap(const char* name) {
  if (!name) return;
  name_ = name;
  OpenDIB(name);
}

DibBitmap::DibBitmap(WindowRef window, int width, int height, const DibColor* colours) {
  // A negative height asks for a top-down bitmap; the sign stays in the header and only the size
  // sum uses the row count.
  int rows = height < 0 ? -height : height;
  if (width <= 0 || width > kDibMaxSide || rows <= 0 || rows > kDibMaxSide) return;
  DibInfoHeader& h = info_.header;
  h.size = sizeof(DibInfoHeader);
  h.width = width;
  h.height = height;
  h.planes = 1;
  h.bitCount = 8;
  // Rows are padded to 4 bytes: a width of 5 gives (40 + 31) / 32 * 4 = 8 bytes, so 3 rows take
  // 24.
  h.sizeImage = (uint32_t)((width * 8 + 31) / 32 * 4) * (uint32_t)rows;
  h.clrUsed = 256;
  h.clrImportant = 256;
  if (colours) {
    // The caller's table must have as many entries as info_.colors, as the whole array is copied.
    memcpy(info_.colors, colours, sizeof info_.colors);
  } else {
    DibColor system[256] = {};
    PlatformGetSystemPaletteColors(window, system);
    for (int i = 0; i < 256; i++) info_.colors[i] = {system[i].blue, system[i].green, system[i].red, 0};
  }
  valid_ = MakeSurface(window);
  if (!valid_) ShowMessageBox(nullptr, "メモリー確保失敗", "malloc", kMbOk);
}

DibBitmap::~DibBitmap() { Release(); }

// Can be called repeatedly, as the handles are cleared; name_ is kept.
void DibBitmap::Release() {
  if (section_) PlatformDeleteDibSurface(section_, bits_);
  section_ = nullptr;
  bits_ = nullptr;
  valid_ = 0;
  info_ = DibInfo{};
}

int DibBitmap::MakeSurface(WindowRef window) {
  // After SetDibSurfaceFailures(2) the next two calls fail and the third goes through.
  if (g_surfaceFailures > 0) {
    g_surfaceFailures--;
    info_ = DibInfo{};
    return 0;
  }
  section_ = PlatformCreateDibSurface(window, &info_, &bits_);
  if (!section_ || !bits_) {
    section_ = nullptr;
    bits_ = nullptr;
    info_ = DibInfo{};
    return 0;
  }
  return 1;
}

int DibBitmap::LoadFromMemory(const uint8_t* data, size_t size, const char* name) {
  // A loaded bitmap is refused, since a new surface would overwrite the handles of the one it
  // owns.
  if (valid_) return 0;
  DibLayout layout;
  if (!ReadDibLayout(data, size, &layout)) return 0;
  info_.header = layout.header;
  memcpy(info_.colors, layout.colors, sizeof info_.colors);
  if (!MakeSurface(nullptr)) return 0;
  // valid_ is still 0 here, so a failed copy must drop the new surface itself.
  if (!ReadDibImageBytes(data, size, layout, bits_)) {
    Release();
    return 0;
  }
  valid_ = 1;
  if (name) name_ = name;
  return 1;
}

void DibBitmap::OpenDIB(const char* name) {
  const uint8_t* resource = nullptr;
  size_t resourceSize = 0;
  if (PlatformFindBitmapResource(name, &resource, &resourceSize)) {
    // A resource that is found but unreadable ends the search; no file of that name is tried.
    if (!LoadFromMemory(resource, resourceSize, name)) ShowMessageBox(nullptr, "リード失敗", "OpenDIB", kMbOk);
    return;
  }
  DiskFile file;
  std::string found = name;
  if (!file.OpenDiskFileWithMode(name, kDiskModeReadExisting, nullptr)) {
    // The name is tried as given first, then joined to the program folder with no separator added.
    // On success name_ becomes the path that opened.
    found = std::string(GetProgramFolder()) + name;
    if (!file.OpenDiskFileWithMode(found.c_str(), kDiskModeReadExisting, nullptr)) {
      char text[300];
      snprintf(text, sizeof text, "オープン失敗 %s", name);
      ShowMessageBox(nullptr, text, "OpenDIB", kMbOk);
      return;
    }
  }
  std::vector<uint8_t> bytes;
  int read = ReadFileBytes(file, bytes);
  file.CloseDiskFile();
  if (!read || !LoadFromMemory(bytes.data(), bytes.size(), found.c_str())) {
    ShowMessageBox(nullptr, "リード失敗", "OpenDIB", kMbOk);
  }
}

int DibBitmap::GetHeight() const {
  if (!valid_) return 0;
  return info_.header.height < 0 ? -info_.header.height : info_.header.height;
}

// Added to a pixel's address, this gives the pixel one row lower in the picture: with a stride of
// 8, +8 when top-down and -8 when bottom-up.
ptrdiff_t DibBitmap::GetRowStep() const { return IsTopDown() ? GetStride() : -(ptrdiff_t)GetStride(); }

uint8_t* DibBitmap::GetPixelAddress(int x, int y) const {
  if (!IsEightBit() || !bits_ || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return nullptr;
  // In a bottom-up picture of 3 rows, y = 0 is stored row 2.
  size_t row = IsTopDown() ? (size_t)y : (size_t)(GetHeight() - y - 1);
  return bits_ + row * (size_t)GetStride() + (size_t)x;
}

uint32_t DibBitmap::GetPixelColor(int x, int y) const {
  // Outside the picture the result is 0, which differs from black, 0x02000000.
  if (!bits_ || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  const size_t row = IsTopDown() ? (size_t)y : (size_t)(GetHeight() - y - 1);
  const uint8_t* line = bits_ + row * (size_t)GetStride();
  const int bits = info_.header.bitCount;
  DibColor c = {0, 0, 0, 0};
  if (bits <= 8) {
    // A palette picture: the pixel's index, the leftmost pixel in the high bits of a byte.
    const size_t bit = (size_t)x * (size_t)bits;
    // At 4 bits, x = 2 starts at bit 8 and shifts byte 1 right by 4; x = 3 starts at bit 12 and
    // shifts by 0.
    const unsigned index = (unsigned)(line[bit / 8] >> (8 - bits - (int)(bit % 8))) & ((1u << bits) - 1);
    // An index past the table stays black.
    if (index < info_.header.clrUsed) c = info_.colors[index];
  } else if (bits == 16) {
    // 5 bits each of red, green and blue.
    const unsigned v = (unsigned)(line[2 * x] | line[2 * x + 1] << 8);
    // Each 5-bit value is shifted up by 3, so the brightest, 31, becomes 248 rather than 255.
    c = {(uint8_t)((v & 31) << 3), (uint8_t)((v >> 5 & 31) << 3), (uint8_t)((v >> 10 & 31) << 3), 0};
  } else {
    const uint8_t* p = line + (size_t)x * (size_t)(bits / 8);
    c = {p[0], p[1], p[2], 0};
  }
  // This is the PALETTERGB form of a COLORREF, with red in the low byte: pure red gives
  // 0x020000FF.
  return 0x02000000u + (uint32_t)c.blue * 65536u + (uint32_t)c.green * 256u + c.red;
}

int DibBitmap::GetColorTable(int first, int count, DibColor* destination) const {
  if (!valid_ || !destination || first < 0) return 0;
  int copied = 0;
  // Stops at the table's end, so fewer than count entries may be copied; the result tells how
  // many.
  for (int i = first; i < (int)info_.header.clrUsed && i < 256 && copied < count; i++) destination[copied++] = info_.colors[i];
  return copied;
}

// Unlike OpenDIB this shows no message itself and returns null on failure; the caller deletes the
// picture.
DibBitmap* ReadDibBitmapFile(const char* path) {
  const int32_t size = path ? GetDiskFileSize(path) : -1;
  if (size <= 0 || size > kDibMaxFileBytes) return nullptr;
  std::vector<uint8_t> data((size_t)size);
  uint32_t got = 0;
  if (!ReadWholeFile(path, data.data(), (uint32_t)size, &got) || got != (uint32_t)size) return nullptr;
  DibBitmap* picture = new (std::nothrow) DibBitmap();
  if (picture && !picture->LoadFromMemory(data.data(), data.size(), path)) {
    delete picture;
    picture = nullptr;
  }
  return picture;
}
