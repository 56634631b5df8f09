// map_graphics.cpp -- unit sprites and their colours, the tile and overlay sheets, the back
// buffer, the whole-map picture and the buildings painted on it.
#include "display/map_graphics.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "display/map_render.h"
#include "display/map_view_hooks.h"
#include "display/view_geometry.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/map_data.h"
#include "game/settings.h"
#include "graphics/blitters.h"
#include "graphics/game_palette.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"

// Keeps the map's pictures (8-bit sheets, unit sprite codes, the whole-map picture and the back
// buffer) and copies pixels between them. LoadMapGraphics loads the canvases before it builds the
// back buffer's colour table, which is read from the 32-pixel canvas. RenderWholeMapImage loads
// the picture and paints the buildings on it, and RestoreHexTerrain carries single hexes from the
// picture through a canvas into the back buffer. All this state is file-wide and owned here. The
// site painters and RestoreHexTerrain report the view box they touched, so that the renderer knows
// what is out of date.
const u8 kUnitColourTable[2][4][4] = {
    {{0x18, 0x19, 0x1A, 0xE0}, {0x1B, 0x1C, 0x1D, 0xE0}, {0x1E, 0x1F, 0x20, 0xE0}, {0x22, 0x23, 0x24, 0xE0}},
    {{0x27, 0x28, 0x29, 0xE0}, {0x2D, 0x2E, 0x2F, 0xE0}, {0x33, 0x34, 0x35, 0xE0}, {0x3B, 0x3C, 0x3D, 0xE0}},
};

namespace {

const char kPictureFailText[] = "テンポラリーファイル作成に失敗しました。強制終了します。";
const char kPictureFailCaption[] = "Orvanta";

DibBitmap* g_sheets[kMapSheetCount] = {};
uint8_t* g_spriteCodes = nullptr;
PackedDib* g_wholeMap = nullptr;
MapBackBuffer g_back = {};

// A negative height marks a DIB stored top row first; the number of rows is the height without its
// sign.
int Rows(const DibInfoHeader* h) { return h->height < 0 ? -h->height : h->height; }

// A rectangle clipped against two surfaces (and optionally a third, the mask).
struct Clip {
  // Starts in the destination (d), the source (s) and the mask (m), which share one width and
  // height.
  int dx, dy, sx, sy, mx, my, width, height;
};

// Moves the rectangle so that it starts inside a surface: positive start shifts for the side
// whose start is negative.
void ClipStart(int* a, int* b, int* c, int* size, int start) {
  // A start of -5 with size 32 moves all three starts forward by 5 and leaves 27. The start comes
  // by value, so changing the same field through a pointer does not disturb the later lines.
  if (start < 0) {
    *a -= start;
    *b -= start;
    *c -= start;
    *size += start;
  }
}

// The pointer distance from a row of a surface to the row below it in the image.
ptrdiff_t RowStep(DibSurface s) {
  // In a bottom-up DIB the next image row lies earlier in memory, hence the negative step.
  const ptrdiff_t stride = DibStride8(s.header->width);
  return s.header->height < 0 ? stride : -stride;
}

int ClipRects(DibSurface d, DibSurface s, const DibSurface* m, Clip* c) {
  if (!IsSurfaceUsable(d) || !IsSurfaceUsable(s) || (m && !IsSurfaceUsable(*m))) return 0;
  // Starts below 0 on any side shorten the rectangle and move every start.
  ClipStart(&c->dx, &c->sx, &c->mx, &c->width, c->dx);
  // Reads sx as the pass before left it: dx = -4 and sx = -10 first become 0 and -6, then 6 and 0,
  // a total shift of 10.
  ClipStart(&c->dx, &c->sx, &c->mx, &c->width, c->sx);
  ClipStart(&c->dy, &c->sy, &c->my, &c->height, c->dy);
  ClipStart(&c->dy, &c->sy, &c->my, &c->height, c->sy);
  if (m) {
    ClipStart(&c->dx, &c->sx, &c->mx, &c->width, c->mx);
    ClipStart(&c->dy, &c->sy, &c->my, &c->height, c->my);
  }
  auto limit = [](int start, int extent, int* size) {
    if (start + *size > extent) *size = extent - start;
  };
  // The far edges are cut only now, because the room left depends on the final starts. A start
  // beyond an edge makes the size negative, which the last line turns into 0.
  limit(c->dx, d.header->width, &c->width);
  limit(c->sx, s.header->width, &c->width);
  limit(c->dy, Rows(d.header), &c->height);
  limit(c->sy, Rows(s.header), &c->height);
  if (m) {
    limit(c->mx, m->header->width, &c->width);
    limit(c->my, Rows(m->header), &c->height);
  }
  return c->width > 0 && c->height > 0;
}

// An index out of range gives null, which SurfaceOf turns into a surface that IsSurfaceUsable
// refuses.
DibBitmap* Sheet(int which) { return which >= 0 && which < kMapSheetCount ? g_sheets[which] : nullptr; }

// The hex width the map is shown at and the matching sheets.
int HexWidth() { return GetViewGeometry()->hexWidth == 32 ? 32 : 16; }
DibSurface TerrainSheet() { return SurfaceOf(Sheet(HexWidth() == 32 ? kSheetTerrain32 : kSheetTerrain16)); }
DibSurface HexCanvas() { return SurfaceOf(Sheet(HexWidth() == 32 ? kSheetCanvas32 : kSheetCanvas16)); }

// The hex mask of the overlay sheet at a hex width.
void HexMaskPos(int w, int* x, int* y) {
  *x = w == 32 ? 88 : 120;
  *y = w == 32 ? 44 : 60;
}

DibBitmap* LoadBitmapChecked(const std::string& name, int minWidth, int minHeight) {
  DibBitmap* bitmap = new DibBitmap(name.c_str());
  // A bitmap below the minimum size counts as a failed load and is deleted here; otherwise the
  // caller owns the result.
  if (!bitmap->IsValid() || bitmap->GetWidth() < minWidth || bitmap->GetHeight() < minHeight) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

// One 4-bit pixel row of a packed DIB, counted from the top.
const uint8_t* Row4(const PackedDib* dib, int y) {
  // DIB rows are padded to whole 4-byte units: 304 pixels of 4 bits are 1216 bits, so 152 bytes,
  // and 301 pixels take 152 as well.
  const int stride = (dib->width * 4 + 31) / 32 * 4;
  const int rows = Rows(dib);
  // With 416 rows stored bottom-up, image row 0 is memory row 415.
  const int memoryRow = dib->height < 0 ? y : rows - 1 - y;
  return GetPackedDibBits(const_cast<PackedDib*>(dib)) + (size_t)memoryRow * stride;
}

int IsFourBitSheet(const PackedDib* dib, int width, int height) {
  return dib && dib->bitCount == 4 && dib->width >= width && Rows(dib) >= height;
}

// Recoloured sprites kept for reuse: the map draws the same few sprites in the same colours
// over and over. A sprite, nation and acted state map to one slot (direct-mapped: the sprite
// number modulo 32, then the eight colourings); a slot holds the pixels the recolouring gave,
// line after line. The slots are emptied whenever the sprite codes change.
enum { kRecolourSlots = 32 * 8, kRecolourMaxPixels = 32 * 32 };
struct RecolourSlot {
  int key;  // codes offset * 8 + (nation - 1) * 2 + acted, + 1; 0 empty
  uint8_t pixels[kRecolourMaxPixels];
};
RecolourSlot g_recoloured[kRecolourSlots];

void ForgetRecolouredSprites() {
  // A key names an offset into the codes, not their content, so after a change of codes an old
  // slot would still match and show the old sprite.
  for (RecolourSlot& slot : g_recoloured) slot.key = 0;
}

// The kept pixels of `lines` lines of `lineBytes` packed codes through the colour table, made
// when the slot holds another sprite.
const uint8_t* KeptSprite(const uint8_t* codes, int lineBytes, int lines, int nation, int acted) {
  // A large sprite, 16 bytes by 32 lines, gives 1024 pixels and fills a slot exactly; a small one,
  // 8 by 16, gives 256.
  if (lineBytes * 2 * lines > kRecolourMaxPixels) return nullptr;
  const int colouring = (nation - 1) * 2 + (acted ? 1 : 0);
  // The offset divided by the sprite's byte size gives its number; for the small sprites, which
  // lie from kSmallSpriteOffset on, 7 is added to move them to other slots.
  const int offset = (int)(codes - g_spriteCodes), sprite = offset / (lineBytes * lines) + (offset >= kSmallSpriteOffset ? 7 : 0);
  const int key = offset * 8 + colouring + 1;
  RecolourSlot& slot = g_recoloured[(sprite % 32) * 8 + colouring];
  // Another sprite's pixels are simply overwritten, so a pointer returned earlier holds good only
  // until a different sprite lands in the same slot.
  if (slot.key != key) {
    // Two pixels a byte: one table lookup gives both.
    uint8_t colour[16];
    for (int code = 0; code < 16; code++) colour[code] = UnitColour(acted, nation, code);
    uint8_t pairs[256][2];
    // The high four bits are the left pixel: byte 0x12 gives the colour of code 1, then that of
    // code 2.
    for (int b = 0; b < 256; b++) pairs[b][0] = colour[b >> 4], pairs[b][1] = colour[b & 15];
    for (int i = 0; i < lineBytes * lines; i++) memcpy(slot.pixels + 2 * i, pairs[codes[i]], 2);
    slot.key = key;
  }
  return slot.pixels;
}

// Writes `lines` lines of `lineBytes` packed codes into a canvas through the colour table.
int RecolourInto(DibBitmap* canvas, const uint8_t* codes, int lineBytes, int lines, int nation, int acted) {
  DibSurface surface = SurfaceOf(canvas);
  // The lines below are copied without clipping, so a canvas smaller than the sprite is refused
  // here.
  if (!IsSurfaceUsable(surface) || canvas->GetWidth() < lineBytes * 2 || canvas->GetHeight() < lines) return 0;
  const uint8_t* in = KeptSprite(codes, lineBytes, lines, nation, acted);
  if (!in) return 0;
  const int width = lineBytes * 2;
  uint8_t* out = SurfacePixel(surface, 0, 0);
  const ptrdiff_t step = surface.header->height < 0 ? DibStride8(canvas->GetWidth()) : -DibStride8(canvas->GetWidth());
  if (width == 32) {  // the sizes of the two sheets, copied in fixed-size lines
    for (int y = 0; y < lines; y++, out += step, in += 32) memcpy(out, in, 32);
  } else if (width == 16) {
    for (int y = 0; y < lines; y++, out += step, in += 16) memcpy(out, in, 16);
  } else {
    for (int y = 0; y < lines; y++, out += step, in += width) memcpy(out, in, (size_t)width);
  }
  return 1;
}

PackedDib* LoadFourBitFile(const char* name) {
  // The name is appended as it stands, so the folder must end with its separator.
  std::string path = std::string(GetProgramFolder()) + name;
  return LoadPackedDibFile(path.c_str());
}

}  // namespace

u8 UnitColour(int acted, int nation, int code) {
  // Codes other than 1 to 4 become the key colour, which keyed copies leave out, so those pixels
  // of a sprite show the map beneath.
  if (code <= 0 || code > 4 || nation < 1 || nation > kNationCount) return kMapKey;
  // Nation 2 with code 3 gives 0x1D before it has acted and 0x2F afterwards.
  return kUnitColourTable[acted ? 1 : 0][nation - 1][code - 1];
}

// ---- Surfaces and copies ----

DibSurface SurfaceOf(const DibBitmap* bitmap) {
  if (!bitmap || !bitmap->GetInfo()) return DibSurface{nullptr, nullptr};
  // The surface only borrows the bitmap's pointers, so it must not outlive the bitmap.
  return DibSurface{&bitmap->GetInfo()->header, bitmap->GetBits()};
}

DibSurface SurfaceOf(PackedDib* dib) { return DibSurface{dib, dib ? GetPackedDibBits(dib) : nullptr}; }

// The copy functions work on one byte per pixel, so other depths are refused. The height may be
// negative, the mark of a top-down DIB, but not 0.
int IsSurfaceUsable(DibSurface s) {
  return s.header && s.bits && s.header->bitCount == 8 && s.header->width > 0 && s.header->height != 0 &&
         s.header->width <= kDibMaxSide && Rows(s.header) <= kDibMaxSide;
}

uint8_t* SurfacePixel(DibSurface s, int x, int y) {
  // Points outside the surface give null, so callers clip first or test the result.
  if (!IsSurfaceUsable(s) || x < 0 || y < 0 || x >= s.header->width || y >= Rows(s.header)) return nullptr;
  const size_t stride = (size_t)DibStride8(s.header->width);
  const int memoryRow = s.header->height < 0 ? y : Rows(s.header) - 1 - y;
  return s.bits + (size_t)memoryRow * stride + (size_t)x;
}

int CopyDibRectRaw(DibSurface d, int dx, int dy, int width, int height, DibSurface s, int sx, int sy) {
  if (!IsSurfaceUsable(d) || !IsSurfaceUsable(s)) return 0;
  return BlitDibRect(d.header, d.bits, dx, dy, width, height, s.bits, s.header, sx, sy, 0, 0);
}

int BlitKeyed(DibSurface d, int dx, int dy, int width, int height, DibSurface s, int sx, int sy, uint8_t key) {
  if (!IsSurfaceUsable(d) || !IsSurfaceUsable(s)) return 0;
  return BlitDibRect(d.header, d.bits, dx, dy, width, height, s.bits, s.header, sx, sy, key, 1);
}

int CopyDibRectThroughMask(DibSurface d, int dx, int dy, int width, int height, DibSurface s, int sx, int sy,
                           DibSurface m, int mx, int my, uint8_t value, uint8_t fill) {
  Clip c = {dx, dy, sx, sy, mx, my, width, height};
  if (!ClipRects(d, s, &m, &c)) return 0;
  // Once ClipRects has answered 1, the three starting points lie inside their surfaces and none of
  // these pointers is null. The surfaces may differ in row order, so each brings its own step.
  CopyRowsThroughMask(SurfacePixel(d, c.dx, c.dy), SurfacePixel(s, c.sx, c.sy), SurfacePixel(m, c.mx, c.my), c.width,
                      c.height, RowStep(d), RowStep(s), RowStep(m), value, fill);
  return 1;
}

int CopyDibRectRecolour(DibSurface d, int dx, int dy, int width, int height, DibSurface s, int sx, int sy, uint8_t key,
                        uint8_t from, uint8_t to) {
  Clip c = {dx, dy, sx, sy, 0, 0, width, height};
  if (!ClipRects(d, s, nullptr, &c)) return 0;
  if (from == to) {  // a plain keyed copy (the building painters)
    CopyRowsSkippingKey(SurfacePixel(d, c.dx, c.dy), SurfacePixel(s, c.sx, c.sy), c.width, c.height, RowStep(d),
                        RowStep(s), key);
    return 1;
  }
  // The key is tested before the colour swap, so a `from` equal to the key is never swapped and
  // the destination keeps its pixel there.
  for (int r = 0; r < c.height; r++) {
    uint8_t* out = SurfacePixel(d, c.dx, c.dy + r);
    const uint8_t* in = SurfacePixel(s, c.sx, c.sy + r);
    for (int i = 0; i < c.width; i++)
      if (in[i] != key) out[i] = in[i] == from ? to : in[i];
  }
  return 1;
}

// ---- Sheets and sprites ----

DibBitmap* GetMapSheet(int sheet) { return Sheet(sheet); }

// Takes ownership of the bitmap, even for a bad index, where it is deleted at once. Setting the
// bitmap a slot already holds does not free it.
void SetMapSheet(int sheet, DibBitmap* bitmap) {
  if (sheet < 0 || sheet >= kMapSheetCount) {
    delete bitmap;
    return;
  }
  if (g_sheets[sheet] != bitmap) delete g_sheets[sheet];
  g_sheets[sheet] = bitmap;
}

const uint8_t* GetUnitSpriteCodes() { return g_spriteCodes; }

// Copies kUnitSpriteBlockSize bytes, so the block must be at least that long and stays the
// caller's. Null just drops the present codes.
void SetUnitSpriteCodes(const uint8_t* block) {
  FreeUnitSprites();
  if (!block) return;
  g_spriteCodes = static_cast<uint8_t*>(malloc(kUnitSpriteBlockSize));
  if (g_spriteCodes) memcpy(g_spriteCodes, block, kUnitSpriteBlockSize);
}

int DecodeLargeSprites(const PackedDib* sheet, uint8_t* block) {
  if (!block || !IsFourBitSheet(sheet, 512, 416)) return 0;
  for (int k = 0; k < kLargeSpriteCount; k++) {
    const int top = (k / 16) * 32, byteColumn = (k % 16) * 16;
    for (int line = 0; line < 32; line++)
      memcpy(block + k * kLargeSpriteBytes + line * 16, Row4(sheet, top + line) + byteColumn, 16);
  }
  return 1;
}

int DecodeSmallSprites(const PackedDib* sheet, uint8_t* block) {
  if (!block || !IsFourBitSheet(sheet, 304, 16)) return 0;
  // All small sprites stand in one row, 8 bytes each, so sprite 5 starts at byte 40. They go
  // behind the large ones, which lets both decoders fill the same block.
  for (int k = 0; k < kSmallSpriteCount; k++)
    for (int line = 0; line < 16; line++)
      memcpy(block + kSmallSpriteOffset + k * kSmallSpriteBytes + line * 8, Row4(sheet, line) + k * 8, 8);
  return 1;
}

int LoadUnitSprites() {
  // The old codes go first, so a failed load leaves no sprites at all instead of the previous set.
  FreeUnitSprites();
  PackedDib* large = LoadFourBitFile("unitl.bmp");
  PackedDib* small = LoadFourBitFile("units.bmp");
  uint8_t* block = static_cast<uint8_t*>(calloc(1, kUnitSpriteBlockSize));
  // A null sheet needs no test of its own: IsFourBitSheet refuses it and the decoder answers 0.
  int ok = block && DecodeLargeSprites(large, block) && DecodeSmallSprites(small, block);
  FreePackedDib(large);
  FreePackedDib(small);
  if (!ok) {
    free(block);
    return 0;
  }
  g_spriteCodes = block;
  return 1;
}

void FreeUnitSprites() {
  free(g_spriteCodes);
  g_spriteCodes = nullptr;
  ForgetRecolouredSprites();
}

int RecolourLargeSprite(int index, int nation, int acted) {
  // KeptSprite uses the nation and the code pointer unchecked to choose a slot and read the codes,
  // so both ranges must be tested before it is called.
  if (!g_spriteCodes || index < 0 || index >= kLargeSpriteCount || nation < 1 || nation > kNationCount) return 0;
  return RecolourInto(Sheet(kSheetCanvas32), g_spriteCodes + index * kLargeSpriteBytes, 16, 32, nation, acted);
}

// Gives the cached pixels themselves, top line first and without padding, 32 or 16 to a line. The
// caller must not free them and should use them before asking for other sprites.
const uint8_t* GetRecolouredSprite(int index, int nation, int acted, int large) {
  if (!g_spriteCodes || nation < 1 || nation > kNationCount || index < 0) return nullptr;
  if (large) return index < kLargeSpriteCount ? KeptSprite(g_spriteCodes + index * kLargeSpriteBytes, 16, 32, nation, acted) : nullptr;
  return index < kSmallSpriteCount
             ? KeptSprite(g_spriteCodes + kSmallSpriteOffset + index * kSmallSpriteBytes, 8, 16, nation, acted)
             : nullptr;
}

int RecolourSmallSprite(int index, int nation, int acted) {
  if (!g_spriteCodes || index < 0 || index >= kSmallSpriteCount || nation < 1 || nation > kNationCount) return 0;
  return RecolourInto(Sheet(kSheetCanvas16), g_spriteCodes + kSmallSpriteOffset + index * kSmallSpriteBytes, 8, 16,
                      nation, acted);
}

int LoadMapGraphics() {
  const std::string folder = GetProgramFolder();
  // Every failure returns at once and leaves what was loaded in place, to be released by
  // FreeMapGraphics or replaced by the next load.
  if (!LoadUnitSprites()) return 0;
  SetMapSheet(kSheetCanvas32, LoadBitmapChecked("#8012", 32, 32));
  SetMapSheet(kSheetCanvas16, LoadBitmapChecked("#8013", 16, 16));
  if (!Sheet(kSheetCanvas32) || !Sheet(kSheetCanvas16)) return 0;
  if (!BuildBackBufferColourTable()) return 0;
  SetMapSheet(kSheetTerrain32, LoadBitmapChecked(folder + "terares.bmp", 1, 1));
  if (!Sheet(kSheetTerrain32)) return 0;
  SetMapSheet(kSheetTerrain16, LoadBitmapChecked(folder + "terare16.bmp", 1, 1));
  if (!Sheet(kSheetTerrain16)) return 0;
  // The minimum covers both hex masks: the 32-pixel one ends at (120, 76), the 16-pixel one at
  // (136, 76).
  SetMapSheet(kSheetOverlay, LoadBitmapChecked("#8011", 136, 76));
  if (!Sheet(kSheetOverlay)) return 0;
  SetMapSheet(kSheetBuildingMask, LoadBitmapChecked("#8010", 1, 1));
  if (!Sheet(kSheetBuildingMask)) return 0;
  return PlatformLoadMapExtras();
}

void FreeMapGraphics() {
  for (int i = 0; i < kMapSheetCount; i++) SetMapSheet(i, nullptr);
  FreeUnitSprites();
  PlatformFreeMapExtras();
}

// ---- Back buffer ----

MapBackBuffer* GetMapBackBuffer() { return &g_back; }

DibSurface BackBufferSurface() {
  // Without a back buffer both pointers are null, and the copy functions then return 0.
  return g_back.bits ? DibSurface{&g_back.info.header, g_back.bits} : DibSurface{nullptr, nullptr};
}

int BuildBackBufferColourTable() {
  const DibBitmap* canvas = Sheet(kSheetCanvas32);
  if (!canvas || !canvas->IsValid()) return 0;
  PlatformClearSystemPalette();
  PaletteColor system[256] = {};
  GetStaticSystemColors(GetMapMessageOwner(), system);
  // The table is written to g_back.info, which CreateBackBuffer copies; a surface that already
  // exists does not get the new colours from here.
  DibColor* table = g_back.info.colors;
  canvas->GetColorTable(0, 256, table);
  for (int i = 0; i < 256; i++) {
    // Windows keeps the first and last ten palette entries for its static colours, so only 10 to
    // 245 come from the canvas.
    if (i >= 10 && i < 246) continue;
    table[i] = DibColor{system[i].blue, system[i].green, system[i].red, 0};
  }
  return 1;
}

void* CreateBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0 || width > kDibMaxSide || height > kDibMaxSide) return nullptr;
  DibInfoHeader& h = g_back.info.header;
  int topDown = 0;
  DibInfoHeader recommended = {};
  if (PlatformRecommendBackBufferFormat(&recommended)) topDown = recommended.height < 0;
  if (!g_back.dc) g_back.dc = PlatformCreateBackBufferDC();
  if (!g_back.dc) return nullptr;
  // The new format is built in a copy, so a failure below leaves the present surface, its size and
  // its header as they were.
  DibInfo info = g_back.info;
  info.header = DibInfoHeader{40, width, topDown ? -height : height, 1, 8, 0,
                              (uint32_t)DibStride8(width) * (uint32_t)height, 0, 0, 256, 0};
  uint8_t* bits = nullptr;
  void* surface = PlatformCreateBackBufferSurface(g_back.dc, &info, &bits);
  if (!surface || !bits) return nullptr;
  // The old surface is deleted only after the new one exists, and with its own bits, before g_back
  // takes the new values.
  if (g_back.surface) PlatformDeleteBackBufferSurface(g_back.dc, g_back.surface, g_back.bits);
  h = info.header;
  g_back.surface = surface;
  g_back.bits = bits;
  g_back.width = width;
  g_back.height = height;
  memset(bits, 0, h.sizeImage);
  // The fresh buffer is all zero, so nothing the renderer remembers as drawn is there any more.
  ForgetRenderedView();
  return g_back.dc;
}

void DeleteBackBuffer(void* dc) {
  // The surface goes before the device context, because deleting it still needs that context.
  if (g_back.surface) PlatformDeleteBackBufferSurface(g_back.dc, g_back.surface, g_back.bits);
  if (dc) PlatformDeleteBackBufferDC(dc);
  g_back.surface = nullptr;
  g_back.bits = nullptr;
  g_back.dc = nullptr;
  g_back.width = g_back.height = 0;
  ForgetRenderedView();
}

void FreeBackBuffer() {
  DeleteBackBuffer(g_back.dc);
  FreeWholeMapImage();
}

// ---- Whole-map picture ----

PackedDib* LoadWholeMapPicture(int hexWidth) {
  const std::string path = std::string(GetProgramFolder()) + (hexWidth == 32 ? "temp.bml" : "temp.bms");
  PackedDib* picture = LoadPackedDibFile(path.c_str());
  // The copy functions accept only 8-bit surfaces, so a picture of another depth is treated like
  // one that did not load.
  if (picture && picture->bitCount != 8) {
    FreePackedDib(picture);
    picture = nullptr;
  }
  if (!picture) {
    ShowMessageBox(GetMapMessageOwner(), kPictureFailText, kPictureFailCaption, kMbOk);
    // Asks the game to quit, yet still returns null, so the caller has to cope with a missing
    // picture.
    RequestMapQuitNow();
  }
  return picture;
}

int RenderWholeMapImage() {
  SetMapWaitCursor(1);
  FreeWholeMapImage();
  g_wholeMap = LoadWholeMapPicture(HexWidth());
  if (g_wholeMap) {
    // Copies bare terrain into the back buffer; the buildings are painted on the picture
    // afterwards, and each notes its own hex for redrawing.
    RestoreAllHexTerrain();
    DrawBuildingsOnMapImage();
  }
  SetMapWaitCursor(0);
  return g_wholeMap ? 1 : 0;
}

void FreeWholeMapImage() {
  FreePackedDib(g_wholeMap);
  g_wholeMap = nullptr;
  ForgetRenderedView();
}

PackedDib* GetWholeMapImage() { return g_wholeMap; }

// ---- Tile positions ----

int GetTerrainTileX(int terrain) {
  int tile = GetTerrainTileIndex(terrain);
  // A terrain without a tile gets 0, which is also the position of tile 0.
  return tile >= 0 ? tile * 32 : 0;
}

int GetBuildingTilePos(int terrain, int owner, int w, int* x, int* y) {
  *x = *y = 0;
  // Terrain outside the site range gives 0 and position (0, 0); the painters count on this to
  // leave hexes without a building alone.
  if (terrain < kSiteCapital || terrain > kSiteNavalBase) return 0;
  // Site tiles start at index 8, and the hexFrame setting moves to rows three further down. Tile
  // index 9 with owner 2 and hexFrame on is column 1, row 4, or (32, 128) at 32 pixels.
  const int k = GetTerrainTileIndex(terrain) - 8, frame = GetEnvironmentSettings()->hexFrame ? 3 : 0;
  int column = 8 + k, row = frame;  // neutral: owner 0, 5 and any other
  switch (owner) {
    case 1: column = 13 + k; break;
    case 2: column = k, row = frame + 1; break;
    case 3: column = 5 + k, row = frame + 1; break;
    case 4: column = 10 + k, row = frame + 1; break;
  }
  *x = column * w;
  *y = row * w;
  return 1;
}

int GetSeaNeighbourPattern(int x, int y) {
  // Sea decides alone if any neighbour has it; shallows are looked at only when the sea pass found
  // none.
  for (int terrain : {(int)kTerrainSea, (int)kTerrainShallows}) {
    int pattern = 0;
    for (int i = 0; i < 6; i++) {
      int nx, ny;
      // Neighbour i sets bit i, and one off the map sets nothing: sea at places 0, 1 and 5 gives 1
      // + 2 + 32 = 35.
      if (GetCompassNeighbour(x, y, kHexOrderA[i], &nx, &ny) && GetHexCell(nx, ny)->terrain == terrain)
        pattern |= 1 << i;
    }
    if (pattern) return pattern;
  }
  // Six bits reach 63 at most, so 255 cannot be a real pattern and GetNavalBaseTilePos finds it in
  // no group.
  return 255;
}

void GetNavalBaseTilePos(int pattern, int owner, int w, int* x, int* y) {
  static const int kGroupA[] = {1, 2, 3, 7, 35, 39, 47, 51, 55};
  static const int kGroupB[] = {4, 6, 14, 15, 31};
  static const int kGroupC[] = {8, 12, 24, 28, 30, 56, 62};
  // Group A takes the first tile of an owner's three, group C the second and group B the third.
  int offset = -1;
  for (int p : kGroupA)
    if (p == pattern) offset = 0;
  for (int p : kGroupC)
    if (p == pattern) offset = 1;
  for (int p : kGroupB)
    if (p == pattern) offset = 2;
  // Patterns in no group, such as 5, 63 or 255, use the ordinary building tile.
  if (offset < 0) {
    GetBuildingTilePos(kSiteNavalBase, owner, w, x, y);
    return;
  }
  // Owners outside the nations share the first three tiles. Pattern 35 for owner 2 at 32 pixels,
  // with hexFrame off, is column 6, row 2, or (192, 64).
  const int o = owner >= 1 && owner <= kNationCount ? owner : 0;
  *x = (3 * o + offset) * w;
  *y = ((GetEnvironmentSettings()->hexFrame ? 3 : 0) + 2) * w;
}

// ---- Painting on the picture ----

void DrawBuildingOnMapImage(int px, int py, int terrain, int owner) {
  const int w = HexWidth();
  int tx, ty;
  if (!g_wholeMap || !GetBuildingTilePos(terrain, owner, w, &tx, &ty)) return;
  // The equal colours 1 and 1 choose the plain keyed copy, so the tile's key pixels leave the
  // picture's terrain in place.
  CopyDibRectRecolour(SurfaceOf(g_wholeMap), px, py, w, w, TerrainSheet(), tx, ty, kMapKey, 1, 1);
}

void DrawNavalBaseOnMapImage(int px, int py, int hexX, int hexY, int owner) {
  const int w = HexWidth();
  // The map hex is needed as well as the pixel, because the sea around it chooses the tile.
  if (!g_wholeMap || !IsOnMap(hexX, hexY)) return;
  int tx, ty;
  GetNavalBaseTilePos(GetSeaNeighbourPattern(hexX, hexY), owner, w, &tx, &ty);
  CopyDibRectRecolour(SurfaceOf(g_wholeMap), px, py, w, w, TerrainSheet(), tx, ty, kMapKey, 1, 1);
}

namespace {

// The whole-map pixel of hex (x, y) at the current hex width.
void MapPixel(int x, int y, int* px, int* py) {
  // The pixel size is shared state of MapData, so it is set before each conversion and stays set
  // afterwards.
  MapData::SetHexPixelSize(HexWidth());
  MapPoint p = MapData::HexToPixel(nullptr, x, y);
  *px = p.x;
  *py = p.y;
}

// The picture changed under hex (x, y): its box in the view is redrawn at the next update.
void NotePictureChangedAt(int x, int y) {
  const ViewGeometry* view = GetViewGeometry();
  const int w = HexWidth();
  int vx, vy;
  HexToViewPixel(x - view->originColumn, y - view->originRow, &vx, &vy);
  NoteBackBufferDrawn(vx, vy, vx + w, vy + w);
}

}  // namespace

void RedrawSiteOnWholeMap(int x, int y) {
  if (!IsOnMap(x, y)) return;
  NotePictureChangedAt(x, y);
  const HexCell* cell = GetHexCell(x, y);
  int px, py;
  MapPixel(x, y, &px, &py);
  // A naval base takes its tile from the neighbouring sea; the other sites need only terrain and
  // owner.
  if (cell->terrain == kSiteNavalBase) {
    DrawNavalBaseOnMapImage(px, py, x, y, cell->owner);
  } else {
    DrawBuildingOnMapImage(px, py, cell->terrain, cell->owner);
  }
}

void DrawBuildingsOnMapImage() {
  if (!g_wholeMap) return;
  // Owned hexes without a building also pass through here, and DrawBuildingOnMapImage paints
  // nothing for them.
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++)
      if (GetHexCell(x, y)->owner != 0) RedrawSiteOnWholeMap(x, y);
}

void PaintNeutralCityOnWholeMap(int x, int y) {
  if (!IsOnMap(x, y)) return;
  NotePictureChangedAt(x, y);
  int px, py;
  MapPixel(x, y, &px, &py);
  // The cell's own terrain and owner are not read: the hex gets the neutral city tile whatever the
  // map data say.
  DrawBuildingOnMapImage(px, py, kSiteCity, kNeutralOwner);
}

void RestoreHexTerrain(int x, int y) {
  const int w = HexWidth();
  DibSurface canvas = HexCanvas(), overlay = SurfaceOf(Sheet(kSheetOverlay)), back = BackBufferSurface();
  if (!g_wholeMap || !IsSurfaceUsable(canvas) || !IsSurfaceUsable(overlay) || !IsSurfaceUsable(back) ||
      !IsOnMap(x, y))
    return;
  int px, py, vx, vy, mx, my;
  MapPixel(x, y, &px, &py);
  const ViewGeometry* view = GetViewGeometry();
  HexToViewPixel(x - view->originColumn, y - view->originRow, &vx, &vy);
  // Hexes wholly outside the buffer are left out. The height comes from g_back because the
  // header's height is negative for a top-down buffer.
  if (vx >= back.header->width || vy >= g_back.height || vx + w <= 0 || vy + w <= 0) return;
  HexMaskPos(w, &mx, &my);
  // The canvas first gets the hex with the key colour around it, so that the keyed copy after it
  // changes only the pixels inside the hex and spares its neighbours in the square box. Whatever
  // sprite the canvas held is lost.
  CopyDibRectThroughMask(canvas, 0, 0, w, w, SurfaceOf(g_wholeMap), px, py, overlay, mx, my, 255, kMapKey);
  BlitKeyed(back, vx, vy, w, w, canvas, 0, 0, kMapKey);
  NoteBackBufferDrawn(vx, vy, vx + w, vy + w);
}

void RestoreAllHexTerrain() {
  // RestoreHexTerrain turns away hexes outside the view, so the whole map can be walked without
  // working out which part shows.
  for (int y = 0; y < kMapSize; y++)
    for (int x = 0; x < kMapSize; x++) RestoreHexTerrain(x, y);
  // The buffer now holds terrain alone in the restored hexes, so the renderer must not take its
  // earlier drawing for current.
  ForgetRenderedView();
}
