// gdi_bitmaps_win32.cpp -- device-dependent bitmaps drawn plainly, in part, with black
// transparent or with a palette; battle pictures over their background photos; window paints
// from a bitmap.
#include <windows.h>

#include "game/settings.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"

namespace {

// Copies GDI bitmaps to a device context: whole, stretched, in part, or with black left out. The
// public routines that take an HBITMAP turn away null and -1 with this test, select the bitmap
// into a temporary memory DC, blit from it and take it out again before that DC is deleted. GDI
// lets a bitmap be selected into one DC at a time, so the caller must not hold it in another. The
// battle pictures and the hexagon end in CopyWithBlackTransparent.
bool IsDrawableBitmap(HBITMAP bitmap) { return bitmap && bitmap != (HBITMAP)(INT_PTR)-1; }

SIZE BitmapSize(HBITMAP bitmap) {
  // Zeroed first, so a handle GetObjectA cannot read gives a size of 0 by 0 instead of leftover
  // stack values.
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  return {info.bmWidth, info.bmHeight};
}

// Copies (sx, sy, width, height) of `source` (a DC holding the picture) to (x, y) of `dc`
// with black transparent: a monochrome mask of the black pixels, then destination XOR source,
// AND mask, XOR source.
void CopyWithBlackTransparent(HDC dc, int x, int y, HDC source, int sx, int sy, int width, int height) {
  HDC maskDc = CreateCompatibleDC(dc);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  if (!maskDc || !mask) {
    if (mask) DeleteObject(mask);
    if (maskDc) DeleteDC(maskDc);
    return;
  }
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  COLORREF oldBk = SetBkColor(source, RGB(0, 0, 0));  // black source pixels become 1 in the mask
  BitBlt(maskDc, 0, 0, width, height, source, sx, sy, SRCCOPY);
  SetBkColor(source, oldBk);
  // The mask's 1 bits take the background colour and its 0 bits the text colour: white keeps the
  // destination under black source pixels, black clears it elsewhere.
  COLORREF oldDestBk = SetBkColor(dc, RGB(255, 255, 255));
  COLORREF oldDestText = SetTextColor(dc, RGB(0, 0, 0));
  // For a destination value of 0x5A and a source of 0x3C the three copies give 0x66, 0x00 and
  // 0x3C, the source; for a source of 0 the destination stays 0x5A throughout.
  BitBlt(dc, x, y, width, height, source, sx, sy, SRCINVERT);
  BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND);
  BitBlt(dc, x, y, width, height, source, sx, sy, SRCINVERT);
  SetTextColor(dc, oldDestText);
  SetBkColor(dc, oldDestBk);
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

// A memory DC compatible with `dc` holding `bitmap`, the game palette realised in it.
struct BitmapDc {
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  BitmapDc(HDC target, HBITMAP bitmap) {
    dc = CreateCompatibleDC(target);
    if (!dc) return;
    RealizeGamePalette(dc);
    old = SelectObject(dc, bitmap);
  }
  ~BitmapDc() {
    if (!dc) return;
    // The bitmap comes out first, since it belongs to the caller, who may select or delete it
    // next.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

}  // namespace

void DrawBitmapAt(HDC dc, int x, int y, HBITMAP bitmap, COLORREF background, COLORREF text) {
  if (!dc || !IsDrawableBitmap(bitmap)) return;
  SIZE size = BitmapSize(bitmap);
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  COLORREF oldBk = SetBkColor(dc, background);
  COLORREF oldText = SetTextColor(dc, text);
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void StretchBitmapColored(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, COLORREF background,
                          COLORREF text) {
  if (!dc || !IsDrawableBitmap(bitmap)) return;
  SIZE size = BitmapSize(bitmap);
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  COLORREF oldBk = SetBkColor(dc, background);
  COLORREF oldText = SetTextColor(dc, text);
  // COLORONCOLOR drops surplus rows and columns when shrinking; the default mode would AND them
  // into their neighbours and change the colours.
  int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, size.cx, size.cy, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void BlitBitmapPart(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height) {
  if (!dc || !IsDrawableBitmap(bitmap)) return;
  BitmapDc source(dc, bitmap);
  if (source.dc) BitBlt(dc, x, y, width, height, source.dc, sx, sy, SRCCOPY);
}

void BlitBitmapTransparent(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height) {
  // A zero size is refused here because CreateBitmap would answer it with a 1 by 1 mask.
  if (!dc || !IsDrawableBitmap(bitmap) || width <= 0 || height <= 0) return;
  RealizeGamePalette(dc);
  BitmapDc source(dc, bitmap);
  if (source.dc) CopyWithBlackTransparent(dc, x, y, source.dc, sx, sy, width, height);
}

int BlitBitmapWithPalette(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, DWORD rop) {
  if (!dc || !IsDrawableBitmap(bitmap)) return 0;
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  int result = 0;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) {
    ShowWarningMessage(nullptr, 22021, nullptr, "BMP->CreateCompatibleDC");
  } else {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (!old) {
      ShowWarningMessage(nullptr, 22021, nullptr, "BMP->SelectObject");
    } else {
      SIZE size = BitmapSize(bitmap);
      if (BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, rop))
        result = 1;
      else
        ShowWarningMessage(nullptr, 22021, nullptr, "BMP->BitBlt");
      SelectObject(memory, old);
    }
    DeleteDC(memory);
  }
  // The failures above fall through to here instead of returning, so the DC gets its former
  // palette back on each path.
  if (palette) SelectPalette(dc, oldPalette, FALSE);
  return result;
}

int DrawOnBackgroundPicture(HDC dc, DibBitmap* picture, int kind, int x, int y, int /*unused*/) {
  if (!dc || !picture || !picture->GetBitmap()) return 0;
  static const char* const kBackgrounds[3] = {"back130b.bmp", "back001f.bmp", "back070f.bmp"};
  const int width = picture->GetWidth(), height = picture->GetHeight();
  char path[MAX_PATH];
  // The range of kind is tested before it indexes the table. With another kind, or no photo, the
  // picture alone is drawn and the result is still 1.
  if (kind >= 0 && kind <= 2 && MakeFolderFilePath(kFolderBackground, path, sizeof path, kBackgrounds[kind])) {
    DibBitmap background(path);
    if (background.GetBitmap()) {
      int bw = background.GetWidth(), bh = background.GetHeight();
      int sx = 0, sy = 0;  // kind 0: from the top-left
      // With a 640 x 480 photo and a 200 x 100 picture, kind 1 starts at (0, 380) and kind 2 at
      // (220, 190).
      if (kind == 1) sy = bh - height;  // from the bottom-left
      if (kind == 2) sx = (bw - width) / 2, sy = (bh - height) / 2;  // from the centre
      // A photo smaller than the picture gives a negative start, which would lie outside the
      // photo.
      if (sx < 0) sx = 0;
      if (sy < 0) sy = 0;
      BlitBitmapPart(dc, x, y, (HBITMAP)background.GetBitmap(), sx, sy, width, height);
    }
  }
  BlitBitmapTransparent(dc, x, y, (HBITMAP)picture->GetBitmap(), 0, 0, width, height);
  return 1;
}

void DrawIconHexBackground(HDC dc, int x, int y) {
  HBITMAP hex = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(155));
  if (!hex) return;
  BlitBitmapTransparent(dc, x, y, hex, 0, 0, 32, 32);
  DeleteObject(hex);
}

void PaintWindowFromBitmap(HWND window, DibBitmap* bitmap, const RECT* hexRect) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without a bitmap: they validate the update region, and
  // without that Windows would keep sending WM_PAINT.
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  if (bitmap && bitmap->GetBitmap()) {
    BitmapDc source(dc, (HBITMAP)bitmap->GetBitmap());
    if (source.dc)
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, source.dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  }
  // Drawn after the copy so that it stays on top. {10, 5, 4, 3} gives a frame from (30, 15) to
  // (41, 23), 12 by 9 pixels; the -1 is there because DrawFrameBox includes its edges.
  if (hexRect) {
    // {x, y, width, height} in hexes, 3 pixels a hex.
    DrawFrameBox(dc, hexRect->left * 3, hexRect->top * 3, (hexRect->left + hexRect->right) * 3 - 1,
                 (hexRect->top + hexRect->bottom) * 3 - 1, RGB(255, 255, 255));
  }
  EndPaint(window, &ps);
}
