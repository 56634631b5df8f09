// art_output.cpp -- BMP, icon and cursor file images; the picture registry; writing the run's
// files, resource scripts and manifest.
#include "tools/artgen/art_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/bmp_file.h"
#include "graphics/dib_bitmap.h"
#include "support/disk_file.h"
#include "tools/artgen/art_context.h"
#include "tools/generated_file.h"

namespace {

// Low byte first, as BMP and ICO fields are stored. Bits above the sixteenth are dropped, so
// 0x1234 becomes the bytes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}
// The low half goes first, which with Put16 makes the whole value little-endian: 0x00010203
// becomes 03 02 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 40-byte info header.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageSize, uint32_t colours) {
  Put32(out, 40);
  Put32(out, (uint32_t)width);
  // A positive height declares the rows bottom-up, which is why the pixel writers below all start
  // at the last row.
  Put32(out, (uint32_t)height);
  Put16(out, 1);
  Put16(out, (uint32_t)bits);
  // Compression 0 is BI_RGB, plain uncompressed pixels.
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 0);
  Put32(out, 0);
  // Zero here means the full table for the bit depth, 16 entries at 4 bits or 256 at 8.
  Put32(out, colours);
  Put32(out, 0);
}

// A colour table entry is stored blue, green, red and then a zero byte. `colours` must hold at
// least `count` entries.
void PutColours(std::vector<uint8_t>& out, const DibColor* colours, int count) {
  for (int i = 0; i < count; i++) {
    out.push_back(colours[i].blue);
    out.push_back(colours[i].green);
    out.push_back(colours[i].red);
    out.push_back(0);
  }
}

// 4-bit rows bottom-up, padded to 4 bytes.
void PutPixels4(std::vector<uint8_t>& out, const ArtImage& image) {
  // Rounds the row up to whole 32-bit words: 10 pixels are 40 bits, (40 + 31) / 32 = 2 words, so 8
  // bytes.
  int stride = ((image.Width() * 4 + 31) / 32) * 4;
  for (int y = image.Height() - 1; y >= 0; y--) {
    std::vector<uint8_t> row((size_t)stride, 0);
    // The even pixel takes the high half of the byte and the odd one the low half; x = 3 with
    // value 5 sets row[1] to 0x05 in its low half. Masking with 15 keeps a larger index from
    // spilling into its neighbour, and the OR relies on the row starting at zero.
    for (int x = 0; x < image.Width(); x++) row[x / 2] |= (uint8_t)((image.Get(x, y) & 15) << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
}

// 1-bit AND mask rows bottom-up: 1 where transparent.
void PutMask(std::vector<uint8_t>& out, const ArtIconImage& icon) {
  const ArtImage& image = icon.image;
  // The mask has its own padding at one bit a pixel: a 16-pixel row needs 2 bytes but takes 4.
  int stride = ((image.Width() + 31) / 32) * 4;
  for (int y = image.Height() - 1; y >= 0; y--) {
    std::vector<uint8_t> row((size_t)stride, 0);
    // The leftmost pixel is the top bit of its byte, so x = 10 sets 0x20 in row[1].
    for (int x = 0; x < image.Width(); x++)
      if (image.Get(x, y) == icon.transparent) row[x / 8] |= (uint8_t)(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
}

// 8-bit rows bottom-up, padded to 4 bytes.
void PutPixels8(std::vector<uint8_t>& out, const ArtImage& image) {
  int stride = ((image.Width() * 8 + 31) / 32) * 4;
  for (int y = image.Height() - 1; y >= 0; y--) {
    std::vector<uint8_t> row((size_t)stride, 0);
    for (int x = 0; x < image.Width(); x++) row[x] = image.Get(x, y);
    out.insert(out.end(), row.begin(), row.end());
  }
}

// The DIB of one icon image: header with doubled height, 16 (4-bit) or 256 (8-bit) colours,
// colour bits, mask. The transparent pixels are black in the colour bits, as the mask/XOR rule
// needs.
std::vector<uint8_t> IconDib(const ArtIconImage& icon, const DibColor* colours, int bits) {
  // Works on a copy, because PutMask still has to find the transparent value in the original
  // pixels.
  ArtImage colour = icon.image;
  for (int y = 0; y < colour.Height(); y++)
    for (int x = 0; x < colour.Width(); x++)
      if (colour.Get(x, y) == icon.transparent) colour.Set(x, y, 0);
  std::vector<uint8_t> dib;
  int w = colour.Width(), h = colour.Height();
  // Both parts count their padded rows. A 32 x 32 image at 4 bits has 16 * 32 = 512 colour bytes
  // and 4 * 32 = 128 mask bytes, 640 together.
  uint32_t xorSize = (uint32_t)(((w * bits + 31) / 32) * 4 * h), andSize = (uint32_t)(((w + 31) / 32) * 4 * h);
  // The doubled height covers the colour rows and the mask rows stacked in one DIB; the real
  // height is in the directory entry.
  PutInfoHeader(dib, w, h * 2, bits, xorSize + andSize, 0);
  PutColours(dib, colours, 1 << bits);
  if (bits == 8)
    PutPixels8(dib, colour);
  else
    PutPixels4(dib, colour);
  // Must be given `icon`, not `colour`: in the copy the transparent pixels have become 0 and could
  // no longer be told from real black.
  PutMask(dib, icon);
  return dib;
}

// Shared by icons (type 1) and cursors (type 2), whose files differ only in the type and a few
// entry fields. The DIBs are built first because each entry states the size and position of its
// DIB, and the entries come before the data.
std::vector<uint8_t> IconDirectory(const std::vector<ArtIconImage>& images, const DibColor* colours, int type, int hotX,
                                   int hotY, int bits = 4) {
  std::vector<std::vector<uint8_t>> dibs;
  for (const ArtIconImage& icon : images) dibs.push_back(IconDib(icon, colours, bits));
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, (uint32_t)type);
  Put16(out, (uint32_t)images.size());
  // The first DIB follows the 6-byte header and one 16-byte entry per image, so with two images it
  // starts at 38.
  uint32_t offset = 6 + 16 * (uint32_t)images.size();
  for (size_t i = 0; i < images.size(); i++) {
    // Width and height have one byte each; 256 wraps to 0, which the format reads as 256.
    out.push_back((uint8_t)images[i].image.Width());
    out.push_back((uint8_t)images[i].image.Height());
    out.push_back(type == 1 && bits == 4 ? 16 : 0);  // colours (16-colour icons); others leave it 0
    out.push_back(0);
    Put16(out, type == 1 ? 1 : (uint32_t)hotX);  // planes, or the hot spot of a cursor
    Put16(out, type == 1 ? (uint32_t)bits : (uint32_t)hotY);  // bits, or the hot spot
    Put32(out, (uint32_t)dibs[i].size());
    Put32(out, offset);
    offset += (uint32_t)dibs[i].size();
  }
  // The order must match the loop above, since each offset was summed from the sizes of the DIBs
  // before it.
  for (const std::vector<uint8_t>& dib : dibs) out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

// Creates the missing parent folders first. Their error code is not looked at, because a folder
// that could not be made shows up as a failed write. `error` is set only on failure and must not
// be null.
int WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!WriteGeneratedFile(path.c_str(), bytes.data(), (uint32_t)bytes.size())) {
    *error = "cannot write " + path;
    return 0;
  }
  return 1;
}

int WriteText(const std::string& path, const std::string& text, std::string* error) {
  return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// The word for the manifest's "where" column; a value that is neither of the two tested gives
// "tavedit".
const char* DestinationName(ArtDestination where) {
  return where == kArtProgramFolder ? "program" : where == kArtGameResource ? "tavrin" : "tavedit";
}

// One line per picture of this destination, such as: 8011 BITMAP "b8011.bmp". The file name
// carries no folder, so the script has to lie beside its pictures, as WriteAllPictures arranges.
// Files for the program folder are in neither script.
std::string ResourceScript(const ArtContext& art, ArtDestination where) {
  std::string text = std::string("// ") + (where == kArtGameResource ? "tavrin" : "tavedit") +
                     "_pictures.rc -- written by tavartgen: the pictures compiled into the program.\n";
  for (const ArtFile& f : art.files) {
    if (f.where != where) continue;
    const char* kind = f.kind == kArtBitmap ? "BITMAP" : f.kind == kArtIcon ? "ICON" : "CURSOR";
    text += f.resource + " " + kind + " \"" + f.file + "\"\n";
  }
  return text;
}

}  // namespace

// Pixels are set through GetPixelAddress, so the row order in memory stays the bitmap's own
// affair.
std::vector<uint8_t> BuildArtBmp8(const ArtImage& image, const DibColor* colours) {
  DibBitmap bitmap(nullptr, image.Width(), image.Height(), colours);
  for (int y = 0; y < image.Height(); y++)
    for (int x = 0; x < image.Width(); x++) *bitmap.GetPixelAddress(x, y) = image.Get(x, y);
  return BuildBmpFile(bitmap, colours);
}

std::vector<uint8_t> BuildArtBmp4(const ArtImage& image, const DibColor* colours16) {
  uint32_t imageSize = (uint32_t)(((image.Width() * 4 + 31) / 32) * 4 * image.Height());
  std::vector<uint8_t> out;
  Put16(out, kBmpFileType);
  // File header 14, info header 40, 16 colours of 4 bytes 64, then the pixels: a 16 x 16 picture
  // has 118 + 128 = 246 bytes.
  Put32(out, 14 + 40 + 64 + imageSize);
  Put32(out, 0);
  // Where the pixels start; it has to change together with the headers or the colour table.
  Put32(out, 14 + 40 + 64);
  PutInfoHeader(out, image.Width(), image.Height(), 4, imageSize, 16);
  PutColours(out, colours16, 16);
  PutPixels4(out, image);
  return out;
}

// `pixels` must hold width * height values. There is no colour table, so the pixels start right
// after the two headers, at byte 54.
std::vector<uint8_t> BuildArtBmp16(int width, int height, const std::vector<uint16_t>& pixels) {
  // Three pixels are 48 bits, which round up to 2 words: 8 bytes a row, the last 2 of them zero
  // padding.
  const int stride = ((width * 16 + 31) / 32) * 4;
  const uint32_t imageSize = (uint32_t)(stride * height);
  std::vector<uint8_t> out;
  Put16(out, kBmpFileType);
  Put32(out, 14 + 40 + imageSize);
  Put32(out, 0);
  Put32(out, 14 + 40);
  PutInfoHeader(out, width, height, 16, imageSize, 0);
  for (int y = height - 1; y >= 0; y--) {
    std::vector<uint8_t> row((size_t)stride, 0);
    for (int x = 0; x < width; x++) {
      // The rows are written last to first while `pixels` has its top row first, so y picks the
      // source row directly.
      const uint16_t v = pixels[(size_t)y * width + x];
      row[(size_t)x * 2] = (uint8_t)v;
      row[(size_t)x * 2 + 1] = (uint8_t)(v >> 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> BuildArtBmp1(const ArtImage& image) {
  const int stride = ((image.Width() + 31) / 32) * 4;
  const uint32_t imageSize = (uint32_t)(stride * image.Height());
  // Entry 0 is black and entry 1 white, so a set bit below shows as white.
  static const DibColor kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::vector<uint8_t> out;
  Put16(out, kBmpFileType);
  Put32(out, 14 + 40 + 8 + imageSize);
  Put32(out, 0);
  // The two-entry table takes 8 bytes, which puts the pixels at byte 62.
  Put32(out, 14 + 40 + 8);
  PutInfoHeader(out, image.Width(), image.Height(), 1, imageSize, 2);
  PutColours(out, kBlackWhite, 2);
  for (int y = image.Height() - 1; y >= 0; y--) {
    std::vector<uint8_t> row((size_t)stride, 0);
    for (int x = 0; x < image.Width(); x++)
      if (image.Get(x, y)) row[(size_t)(x / 8)] |= (uint8_t)(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// The zeros are the hot spot, which IconDirectory ignores for type 1; the bit depth is left at its
// default of 4.
std::vector<uint8_t> BuildArtIcon(const std::vector<ArtIconImage>& images, const DibColor* colours16) {
  return IconDirectory(images, colours16, 1, 0, 0);
}

std::vector<uint8_t> BuildArtIcon8(const std::vector<ArtIconImage>& images, const DibColor* colours256) {
  return IconDirectory(images, colours256, 1, 0, 0, 8);
}

// Type 2 makes the directory entry carry the hot spot where an icon has its planes and bits.
std::vector<uint8_t> BuildArtCursor(const ArtIconImage& image, const DibColor* colours16, int hotX, int hotY) {
  return IconDirectory({image}, colours16, 2, hotX, hotY);
}

// A missing key ends the whole run with status 1, so callers need no check. LoadLabels must have
// filled the map first, and the reference lasts as long as the map's entry.
const std::string& ArtContext::Label(const std::string& key) const {
  auto it = labels.find(key);
  if (it == labels.end()) {
    fprintf(stderr, "tavartgen: labels.txt has no %s\n", key.c_str());
    exit(1);
  }
  return it->second;
}

// Encodes the picture at once with the loaded palette, so the palette must be ready and later
// changes to `image` have no effect. `key` is only recorded for the manifest and does not alter
// the bytes; the strength numbers pass -1.
void ArtContext::AddBitmap(const std::string& file, ArtDestination where, const std::string& resource, const ArtImage& image,
                           int key, const std::string& what) {
  ArtFile f;
  f.file = file;
  f.where = where;
  f.kind = kArtBitmap;
  f.resource = resource;
  f.width = image.Width();
  f.height = image.Height();
  f.bits = 8;
  f.key = key;
  f.gamePalette = 1;
  f.what = what;
  f.bytes = BuildArtBmp8(image, palette.Table());
  files.push_back(std::move(f));
}

// The pixels carry their colours themselves, so the key and palette fields keep the defaults of
// ArtFile.
void ArtContext::AddBitmap16(const std::string& file, ArtDestination where, const std::string& resource, int width,
                             int height, const std::vector<uint16_t>& pixels, const std::string& what) {
  ArtFile f;
  f.file = file;
  f.where = where;
  f.kind = kArtBitmap;
  f.resource = resource;
  f.width = width;
  f.height = height;
  f.bits = 16;
  f.what = what;
  f.bytes = BuildArtBmp16(width, height, pixels);
  files.push_back(std::move(f));
}

// Goes to the program folder with no resource name, so the manifest shows "-" for it and no
// resource script lists it.
void ArtContext::AddBitmap4(const std::string& file, const ArtImage& image, const DibColor* colours16, const std::string& what) {
  ArtFile f;
  f.file = file;
  f.where = kArtProgramFolder;
  f.kind = kArtBitmap;
  f.width = image.Width();
  f.height = image.Height();
  f.bits = 4;
  f.key = 0;
  f.what = what;
  f.bytes = BuildArtBmp4(image, colours16);
  files.push_back(std::move(f));
}

// For images already encoded by the caller, such as icons and cursors; the bytes are moved in, and
// width and height are recorded as given.
void ArtContext::AddResourceFile(const std::string& file, ArtKind kind, ArtDestination where, const std::string& resource,
                                 int width, int height, std::vector<uint8_t> bytes, const std::string& what) {
  ArtFile f;
  f.file = file;
  f.where = where;
  f.kind = kind;
  f.resource = resource;
  f.width = width;
  f.height = height;
  f.bits = 4;
  f.what = what;
  f.bytes = std::move(bytes);
  files.push_back(std::move(f));
}

std::string BuildArtManifest(const ArtContext& art) {
  std::string text =
      "# manifest.txt -- written by tavartgen: every picture it drew.\n"
      "# file\twhere\tresource\twidth\theight\tbits\tkey\tbytes\twhat\n";
  // Rows follow the order in which pictures were added. The strength numbers, for example, give
  // b8020.bmp, tavrin, 8020, 120, 12, 8, -1, then the byte count and the description.
  for (const ArtFile& f : art.files) {
    char line[512];
    snprintf(line, sizeof line, "%s\t%s\t%s\t%d\t%d\t%d\t%d\t%zu\t%s\n", f.file.c_str(), DestinationName(f.where),
             f.resource.empty() ? "-" : f.resource.c_str(), f.width, f.height, f.bits, f.key, f.bytes.size(), f.what.c_str());
    text += line;
  }
  return text;
}

// Stops at the first failure and leaves the files already written in place. The scripts and the
// manifest come last, after every picture they name.
int WriteAllPictures(const ArtContext& art, const std::string& outFolder, const std::string& rcFolder, std::string* error) {
  for (const ArtFile& f : art.files) {
    std::string folder = f.where == kArtProgramFolder ? outFolder : rcFolder;
    if (!WriteBytes(folder + "/" + f.file, f.bytes, error)) return 0;
  }
  // The && chain skips the remaining files after a failure, so `error` keeps the message of the
  // one that failed.
  return WriteText(rcFolder + "/tavrin_pictures.rc", ResourceScript(art, kArtGameResource), error) &&
         WriteText(rcFolder + "/tavedit_pictures.rc", ResourceScript(art, kArtEditResource), error) &&
         WriteText(rcFolder + "/manifest.txt", BuildArtManifest(art), error);
}

namespace {

// Needs the font loaded beforehand, since each text is checked for glyphs here rather than when it
// is drawn.
int LoadLabels(ArtContext& art, std::string* error) {
  std::string path = art.dataFolder + "/art/labels.txt";
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return 0;
  }
  std::string line;
  // The count goes up on skipped lines too, so messages give the true line of the file.
  for (int lineNo = 1; std::getline(in, line); lineNo++) {
    if (line.empty() || line[0] == '#') continue;
    // Only the first tab separates; further tabs belong to the text.
    size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      *error = path + ":" + std::to_string(lineNo) + ": expected 'key<tab>text'";
      return 0;
    }
    std::string text = line.substr(tab + 1);
    uint32_t missing = 0;
    if (!art.font.HasGlyphs(text, &missing)) {
      char buf[64];
      snprintf(buf, sizeof buf, "no glyph for U+%04X", missing);
      *error = path + ":" + std::to_string(lineNo) + ": " + buf + " (run tools/artgen/extract_glyphs.py)";
      return 0;
    }
    // A key that occurs twice keeps its last text.
    art.labels[line.substr(0, tab)] = text;
  }
  return 1;
}

// The columns index, class, icon, smallicon and maker of data/weapons.tsv.
int LoadWeapons(ArtContext& art, std::string* error) {
  std::string path = art.dataFolder + "/weapons.tsv";
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return 0;
  }
  std::string line;
  // Stays empty until the heading row is read, which is how the loop below recognises that row.
  std::map<std::string, size_t> column;
  for (int lineNo = 1; std::getline(in, line); lineNo++) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream s(line);
    // A tab at the very end of a line adds no empty cell, so a row can have fewer cells than the
    // heading; cellOf allows for that.
    for (std::string cell; std::getline(s, cell, '\t');) cells.push_back(cell);
    if (column.empty()) {
      for (size_t i = 0; i < cells.size(); i++) column[cells[i]] = i;
      // Checking all five names here lets cellOf look them up without ever adding a column by
      // accident.
      for (const char* name : {"index", "class", "icon", "smallicon", "maker"}) {
        if (!column.count(name)) {
          *error = path + ": no column " + name;
          return 0;
        }
      }
      continue;
    }
    // Gives -1 for a cell beyond the row's end and 0 for one that is not a number, as atoi does.
    auto cellOf = [&](const char* name) {
      size_t i = column[name];
      return i < cells.size() ? atoi(cells[i].c_str()) : -1;
    };
    ArtWeapon w = {cellOf("index"), cellOf("class"), cellOf("icon"), cellOf("smallicon"), cellOf("maker")};
    // The -1 of a short row fails here for these three columns. `index` and `maker` are taken as
    // they are.
    if (w.weaponClass < 0 || w.weaponClass > 18 || w.icon < 0 || w.icon > 207 || w.smallIcon < 0 || w.smallIcon > 18) {
      *error = path + ":" + std::to_string(lineNo) + ": class, icon or smallicon out of range";
      return 0;
    }
    art.weapons.push_back(w);
  }
  return 1;
}

}  // namespace

// Loads all data before painting, and the font before the labels that are checked against it. The
// pictures collect in art.files, in memory; WriteAllPictures puts them on disk.
int MakeAllPictures(ArtContext& art, std::string* error) {
  if (!art.palette.Load(art.dataFolder + "/art/palette.txt", error)) return 0;
  if (!art.font.Load(art.dataFolder + "/art/font12.txt", error)) return 0;
  if (!LoadLabels(art, error) || !LoadWeapons(art, error)) return 0;
  // The order of these calls sets the order of art.files, and with it that of the manifest and the
  // resource scripts.
  PaintTerrainSheets(art);
  PaintEditorSheets(art);
  PaintEditorToolPictures(art);
  PaintUnitSprites(art);
  PaintOverlays(art);
  PaintPanels(art);
  PaintIconsAndCursors(art);
  PaintMarks(art);
  PaintDialogPictures(art);
  PaintBattlePictures(art);
  PaintEditorDialogPictures(art);
  PaintTablePictures(art);
  PaintEmblems(art);
  PaintPresentationPictures(art);
  PaintTestCard(art);
  return 1;
}
