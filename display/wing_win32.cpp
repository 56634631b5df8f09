// wing_win32.cpp -- the WinG stand-in: DIB sections in memory drawing contexts.
#include "display/wing_win32.h"

#include <cstring>

namespace {

// The stock bitmap of the last context a bitmap was selected into (one back buffer).
HDC g_stockDc = nullptr;
// Belongs to g_stockDc; the two are set and cleared together.
HGDIOBJ g_stockBitmap = nullptr;

}  // namespace

BOOL WinGRecommendDIBFormat(BITMAPINFO* info) {
  if (!info) return FALSE;
  // Only the header is cleared; the colour entries after it are left to the caller.
  memset(&info->bmiHeader, 0, sizeof info->bmiHeader);
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = 1;
  info->bmiHeader.biHeight = -1;  // top-down: row 0 first in memory
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biCompression = BI_RGB;
  return TRUE;
}

HDC WinGCreateDC() {
  HDC dc = CreateCompatibleDC(nullptr);
  // COLORONCOLOR drops surplus pixels when shrinking instead of combining them, which would give
  // meaningless palette indices.
  if (dc) SetStretchBltMode(dc, COLORONCOLOR);
  return dc;
}

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits) {
  if (!dc || !info || !bits) return nullptr;
  *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, bits, nullptr, 0);
  if (!bitmap || !*bits) {
    if (bitmap) DeleteObject(bitmap);
    *bits = nullptr;
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  if (!old) {
    DeleteObject(bitmap);
    *bits = nullptr;
    return nullptr;
  }
  // Only the first bitmap of a context displaces the stock one. For a second, old is the previous
  // bitmap, which must not be kept as stock.
  if (g_stockDc != dc) {
    g_stockDc = dc;
    g_stockBitmap = old;
  }
  return bitmap;
}

void WinGDeleteBitmap(HDC dc, HBITMAP bitmap) {
  if (!bitmap) return;
  // GDI does not delete a bitmap that is still selected into a context, so the stock bitmap goes
  // back first.
  if (dc && dc == g_stockDc && GetCurrentObject(dc, OBJ_BITMAP) == bitmap) SelectObject(dc, g_stockBitmap);
  DeleteObject(bitmap);
}

UINT WinGSetDIBColorTable(HDC dc, UINT first, UINT count, const RGBQUAD* colours) {
  return dc && colours ? SetDIBColorTable(dc, first, count, colours) : 0;
}

BOOL WinGBitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sx, int sy) {
  if (!destination || !source || width <= 0 || height <= 0) return FALSE;
  return BitBlt(destination, x, y, width, height, source, sx, sy, SRCCOPY);
}

void WinGDeleteDC(HDC dc) {
  if (!dc) return;
  if (dc == g_stockDc) {
    // Also releases a bitmap still selected, so that its owner can delete it afterwards.
    SelectObject(dc, g_stockBitmap);
    g_stockDc = nullptr;
    g_stockBitmap = nullptr;
  }
  DeleteDC(dc);
}
