// DibBitmap in a DIB section: a bitmap resource loaded, blitted and drawn through GDI, pictures
// of 4 and 24 bits in sections of their depth, the game palette realised, the box of a section
// the system cannot give; the 16-bit picture test dialog; the system's order of names.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "graphics/blitters.h"
#include "graphics/bmp16_test_dialog_win32.h"
#include "graphics/bmp_file.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/message_boxes.h"
#include "graphics/text_helpers.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

namespace {

// The test resource: 8 x 4, pixel (x, y) = x + 16y + 1 except 0 where (x + y) % 3 == 0;
// colour i = (red i, green 255 - i, blue 2i).
int ResourcePixel(int x, int y) { return (x + y) % 3 ? x + 16 * y + 1 : 0; }

}  // namespace

TEST(GraphicsWin32, BitmapResourceLoadsIntoADibSectionAndBlits) {
  DibBitmap sprite("TESTBMP8");
  ASSERT_TRUE(sprite.IsValid());
  EXPECT_EQ(sprite.GetWidth(), 8);
  EXPECT_EQ(sprite.GetHeight(), 4);
  DIBSECTION section = {};
  ASSERT_EQ(GetObjectA((HBITMAP)sprite.GetBitmap(), sizeof section, &section), (int)sizeof section);
  EXPECT_EQ(section.dsBm.bmBits, sprite.GetBits());  // the pixels are the section's own
  EXPECT_EQ(section.dsBmih.biBitCount, 8);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) ASSERT_EQ(*sprite.GetPixelAddress(x, y), ResourcePixel(x, y)) << x << "," << y;

  DibColor table[256];
  ASSERT_EQ(sprite.GetColorTable(0, 256, table), 256);
  DibBitmap canvas(nullptr, 16, 16, table);
  ASSERT_TRUE(canvas.IsValid());
  memset(canvas.GetBits(), 200, (size_t)canvas.GetStride() * 16);
  ASSERT_EQ(KvDIBitBlt(&canvas, 5, 3, 8, 4, &sprite, 0, 0, 0), 1);
  // GDI sees the same pixels through the section.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, (HBITMAP)canvas.GetBitmap());
  GdiFlush();
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 8; x++) {
      int index = ResourcePixel(x, y) ? ResourcePixel(x, y) : 200;
      COLORREF want = RGB(index, 255 - index, (index * 2) & 255);
      ASSERT_EQ(GetPixel(memory, 5 + x, 3 + y), want) << x << "," << y;
    }
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  HPALETTE own = (HPALETTE)sprite.CreatePalette();
  ASSERT_NE(own, nullptr);
  PALETTEENTRY entry = {};
  EXPECT_EQ(GetPaletteEntries(own, 0, 0, nullptr), 256u);
  GetPaletteEntries(own, 100, 1, &entry);
  EXPECT_EQ(entry.peRed, 100);
  EXPECT_EQ(entry.peFlags, PC_NOCOLLAPSE);
  DeleteObject(own);
}

TEST(GraphicsWin32, PackedResourceReaderRefusesFourBits) {
  ClearRecordedMessageBoxes();
  PackedDib* dib = LoadPackedDibResource("TESTBMP8");
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->clrUsed, 256u);
  EXPECT_EQ(GetPackedDibBits(dib)[3 * 8 + 1], ResourcePixel(1, 0));  // top row, last in memory
  FreePackedDib(dib);
  EXPECT_EQ(LoadPackedDibResource("TESTBMP4"), nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "Unknown DIB format");
  ClearRecordedMessageBoxes();
}

TEST(GraphicsWin32, GamePaletteIsBuiltAndRealised) {
  DeleteGamePalette();
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(RealizeGamePalette(screen), 0);  // nothing built yet
  EXPECT_EQ(RealizeGamePalette(nullptr), 0);
  DibColor table[256];
  for (int i = 0; i < 256; i++) table[i] = {(uint8_t)i, (uint8_t)i, (uint8_t)(255 - i), 0};
  SetGameColorTable(table);
  CreateGamePalette(nullptr);
  HPALETTE palette = GetGamePalette();
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[256] = {};
  ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
  EXPECT_EQ(entries[100].peRed, 155);
  EXPECT_EQ(entries[100].peBlue, 100);
  EXPECT_EQ(entries[100].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(entries[65].peFlags, PC_NOCOLLAPSE | PC_RESERVED);
  EXPECT_EQ(entries[255].peRed & entries[255].peGreen & entries[255].peBlue, 255);  // static white
  EXPECT_EQ(RealizeGamePalette(screen), 1);
  ReleaseDC(nullptr, screen);
  ClearSystemPalette();
  DeleteGamePalette();
  EXPECT_EQ(GetGamePalette(), nullptr);
}

// The system palette's entries as a display without a palette gives them: none read, nothing
// filled; and as a palette display: every entry asked for, in a colour of its own.
UINT WINAPI ReadNoSystemPalette(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }
UINT WINAPI ReadMarkedSystemPalette(HDC, UINT first, UINT count, LPPALETTEENTRY out) {
  for (UINT i = 0; i < count; i++) out[i] = {(BYTE)(first + i), 7, 9, 0};
  return count;
}

TEST(GraphicsWin32, WithoutASystemPaletteTheStaticColoursAreTheStandardTwenty) {
  SetSystemPaletteReader(ReadNoSystemPalette);
  PaletteColor entries[256] = {};
  ASSERT_EQ(GetStaticSystemColors(nullptr, entries), 1);
  EXPECT_EQ(entries[255].red & entries[255].green & entries[255].blue, 255) << "white, not black";
  EXPECT_EQ(entries[249].red, 255) << "the static red that RED is drawn in";
  EXPECT_EQ(entries[249].green | entries[249].blue, 0);
  EXPECT_EQ(entries[7].red, 192);
  EXPECT_EQ(entries[246].blue, 240);
  EXPECT_EQ(entries[0].red | entries[0].green | entries[0].blue, 0);
  CreateGamePalette(nullptr);  // the palette built on such a display
  PALETTEENTRY built = {};
  ASSERT_EQ(GetPaletteEntries(GetGamePalette(), 255, 1, &built), 1u);
  EXPECT_EQ(built.peRed & built.peGreen & built.peBlue, 255);

  SetSystemPaletteReader(ReadMarkedSystemPalette);  // a palette display: its own entries
  ASSERT_EQ(GetStaticSystemColors(nullptr, entries), 1);
  EXPECT_EQ(entries[255].red, 255);
  EXPECT_EQ(entries[255].green, 7);
  EXPECT_EQ(entries[3].red, 3);
  EXPECT_EQ(entries[3].blue, 9);
  SetSystemPaletteReader(nullptr);
  DeleteGamePalette();
}

TEST(GraphicsWin32, ResourceBitmapWithItsOwnPaletteRunsTheRemapHook) {
  static int remapped = 0;
  SetBitmapRemapHook([](PackedDib*) { remapped++; });
  HPALETTE palette = nullptr;
  HBITMAP bitmap = LoadBitmapResourceWithPalette(9001, &palette);
  SetBitmapRemapHook(nullptr);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(remapped, 1);
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 4);
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
  DeleteBitmapAndPalette(bitmap, palette);
  HPALETTE none = (HPALETTE)1;
  EXPECT_EQ(LoadBitmapResourceWithPalette(9002, &none), nullptr);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(LoadBitmapFileWithPalette("no-such-file.bmp", &none), nullptr);
}

// Pictures of other depths load into a section of their own depth: GDI draws the same colours
// that DibBitmap reads, and a 24-bit picture without a table gets the colour cube as palette.
TEST(GraphicsWin32, FourAndTwentyFourBitPicturesLoadIntoSectionsOfTheirDepth) {
  ClearRecordedMessageBoxes();
  char folder[MAX_PATH] = "", path[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  snprintf(path, sizeof path, "%stav_true_colour.bmp", folder);
  // 3 x 2 at 24 bits, bottom-up: colour of (x, y) = (40x, 100y, 7).
  const int width = 3, height = 2, stride = 12;
  std::string file(14 + 40 + stride * height, '\0');
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) file[at + i] = (char)(uint8_t)(v >> (8 * i));
  };
  put(0, 0x4D42, 2), put(2, (uint32_t)file.size(), 4), put(10, 54, 4);
  put(14, 40, 4), put(18, width, 4), put(22, height, 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      size_t at = 54 + (size_t)(height - 1 - y) * stride + x * 3;
      file[at] = 7, file[at + 1] = (char)(100 * y), file[at + 2] = (char)(40 * x);
    }
  FILE* out = fopen(path, "wb");
  ASSERT_NE(out, nullptr);
  fwrite(file.data(), 1, file.size(), out);
  fclose(out);
  DibBitmap four("TESTBMP4"), truecolour(path);
  remove(path);
  ASSERT_TRUE(four.IsValid());
  ASSERT_TRUE(truecolour.IsValid());
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
  EXPECT_EQ(four.GetBitCount(), 4);
  EXPECT_EQ(truecolour.GetBitCount(), 24);
  EXPECT_EQ(truecolour.GetPixelColor(2, 1), 0x02000000u + 7u * 65536u + 100u * 256u + 80u);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  for (DibBitmap* b : {&four, &truecolour}) {
    DIBSECTION section = {};
    ASSERT_EQ(GetObjectA((HBITMAP)b->GetBitmap(), sizeof section, &section), (int)sizeof section);
    EXPECT_EQ(section.dsBmih.biBitCount, b->GetBitCount());
    HGDIOBJ old = SelectObject(memory, (HBITMAP)b->GetBitmap());
    for (int y = 0; y < b->GetHeight(); y++)
      for (int x = 0; x < b->GetWidth(); x++) {
        uint32_t c = b->GetPixelColor(x, y);
        ASSERT_EQ(GetPixel(memory, x, y), RGB(c & 255, (c >> 8) & 255, (c >> 16) & 255)) << x << "," << y;
      }
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  HPALETTE cube = (HPALETTE)truecolour.CreatePalette();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(GetPaletteEntries(cube, 0, 0, nullptr), 256u);
  PALETTEENTRY entry = {};
  GetPaletteEntries(cube, 9, 1, &entry);  // red wrapped once: red 32, green 32
  EXPECT_EQ(entry.peRed, 32);
  EXPECT_EQ(entry.peGreen, 32);
  DeleteObject(cube);
}

// The sorted lists order names as Windows compares them once the system's order is installed.
// A blank bitmap whose DIB section cannot be made shows "メモリー確保失敗" / "malloc" and stays
// empty; the next one is made.
TEST(GraphicsWin32, ADibSectionTheSystemCannotGiveShowsTheMemoryBox) {
  ClearRecordedMessageBoxes();
  DibColor colours[256] = {};
  SetDibSurfaceFailures(1);
  DibBitmap failed(nullptr, 64, 48, colours);
  EXPECT_FALSE(failed.IsValid());
  EXPECT_EQ(failed.GetBitmap(), nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "メモリー確保失敗");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "malloc");
  DibBitmap made(nullptr, 64, 48, colours);
  EXPECT_TRUE(made.IsValid());
  EXPECT_NE(made.GetBitmap(), nullptr);
  EXPECT_EQ(GetRecordedMessageBoxes().size(), 1u);
  ClearRecordedMessageBoxes();
}

// The colours of the shot's pixels inside a rectangle of the client area of `window`.
std::set<uint32_t> ShotColours(const std::string& path, HWND window, RECT client) {
  std::set<uint32_t> colours;
  const Shot shot = ReadShot(path);
  const RECT area = ClientRectInShot(window, client);
  for (int y = area.top; y < area.bottom && y < shot.height; y++)
    for (int x = area.left; x < area.right && x < shot.width; x++) colours.insert(shot.At(x, y));
  return colours;
}

// The test dialog paints the 16-bit test card: far more colours than a palette holds.
TEST(GraphicsWin32, Bmp16TestDialogPaintsTheSixteenBitCard) {
  ClearRecordedMessageBoxes();
  std::string shot = ShotPath("bmp16-test.bmp");
  DeleteFileA(shot.c_str());
  size_t colours = 0, border = 0;
  const int result = dialogscript::Play(
      {[](HWND dialog) { RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); },
       // Photographed until the screen shows the card: on a starved machine the first shot of
       // the shown dialog once held a single colour there.
       dialogscript::WaitUntil([&](HWND dialog) {
         SaveWindowShot(dialog, shot);
         colours = ShotColours(shot, dialog, RECT{kBmp16PictureX + 1, kBmp16PictureY + 1, kBmp16PictureX + 191,
                                                  kBmp16PictureY + 127}).size();
         return colours > 1000;
       }),
       [&](HWND dialog) {
         border = ShotColours(shot, dialog, RECT{kBmp16PictureX, kBmp16PictureY, kBmp16PictureX + 192,
                                                 kBmp16PictureY + 1}).size();
         PostMessageA(dialog, WM_COMMAND, IDOK, 0);
       }},
      [] { return ShowBmp16TestDialog(nullptr); });
  EXPECT_EQ(result, IDOK);
  EXPECT_GT(colours, 1000u) << "the card, not a grey rectangle";
  EXPECT_EQ(border, 1u) << "the card's black top edge";
  EXPECT_EQ(GetBmp16TestWindow(), nullptr);
  EXPECT_TRUE(GetRecordedMessageBoxes().empty());
}

TEST(GraphicsWin32, Bmp16TestDialogWithoutItsPictureSaysSoOnce) {
  ClearRecordedMessageBoxes();
  SetBmp16TestResource("NO_SUCH_BMP16");
  const int result = dialogscript::Play(
      {[](HWND dialog) { RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); },
       [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }},
      [] { return ShowBmp16TestDialog(nullptr); });
  SetBmp16TestResource(nullptr);
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].text, "ビットマップを読み込めません。");
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Bmp16Test");
  ClearRecordedMessageBoxes();
}

TEST(GraphicsWin32, NamesSortAsTheSystemComparesThem) {
  EXPECT_GT(CompareNames("apple", "Banana"), 0) << "byte order before";
  InstallSystemNameOrder();
  EXPECT_LT(CompareNames("apple", "Banana"), 0);
  EXPECT_EQ(CompareNames("apple", "apple"), 0);
  SetNameCompareHook(nullptr);
}
