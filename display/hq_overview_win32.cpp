// hq_overview_win32.cpp -- the HQ overview window: its picture, the view frame and its drag,
// the three mode buttons, and the colour sheet the picture is drawn from.
//
// Design notes:
//  1. The picture is one 32-bit DIB section, kept selected in a memory DC while the window
//     lives. It is composed again in memory only on a mode change and on WM_TOOLREFRESH, from
//     the colour sheet's pixels (read back once from the sheet bitmap, so they are the colours a
//     copy of the sheet gives); a paint copies it with one BitBlt and draws the frame over it.
//  2. The frame follows the pointer while the left button is held; the map view scrolls once,
//     at the release, to the frame's column and row (WM_SCROLLTOHEX to slot 5). The view does
//     not answer with WM_HQSYNC, so the frame already stands where the view now is.
//  3. There is one overview at a time: its state lives in this file.
#include "display/hq_overview_win32.h"

#include <vector>

#include "display/hq_overview.h"
#include "display/menu_state.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "graphics/bmp_file.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"

namespace {

const char kHQClass[] = "ZrHQWinClass";
const DWORD kHQStyle = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPSIBLINGS;

HBITMAP g_sheet = nullptr;     // the colour sheet, from start-up to exit
std::vector<uint32_t> g_sheetPixels;  // its pixels as a copy of it shows them, 0x00RRGGBB, rows top down
int g_sheetWidth = 0;
HBITMAP g_picture = nullptr;   // the 144 x 144 picture of the open window (a DIB section)
uint32_t* g_pictureBits = nullptr;
HDC g_pictureDc = nullptr;     // the picture selected, while the window lives
HGDIOBJ g_pictureOld = nullptr;
HQViewRect g_rect = {0, 0, 0, 0};
int g_dragging = 0;
const HexCell* g_cells = nullptr;  // the hex table, taken at WM_CREATE

HQViewInput ReadViewInput() {
  const ViewGeometry* g = GetViewGeometry();
  HQViewInput view = {g->originColumn,   g->originRow,      g->visibleColumns, g->visibleRows,
                      g->maxOriginColumn, g->maxOriginRow,  g->hqScaleX,       g->hqScaleY};
  return view;
}

HWND OwnerOf(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  return owner ? owner : GetParent(window);
}

// A 144 x 144 32-bit top-down DIB section; its bits through `bits`.
HBITMAP CreatePictureSection(HDC dc, uint32_t** bits) {
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kHQPictureSize, -kHQPictureSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  *bits = section ? static_cast<uint32_t*>(pixels) : nullptr;
  return section;
}

void RenderHQPicture(const HexCell* cells, int mode) {
  if (!g_pictureBits || !cells) return;
  GdiFlush();  // nothing of GDI's may still be writing the bits
  ComposeHQPicture(cells, mode, g_sheetPixels.empty() ? nullptr : g_sheetPixels.data(), g_sheetWidth, g_pictureBits);
}

void InvalidateHQPicture(HWND window) {
  RECT r = {kHQPictureX, kHQPictureY, kHQPictureX + kHQPictureSize, kHQPictureY + kHQPictureSize};
  InvalidateRect(window, &r, FALSE);
  UpdateWindow(window);
}

void DrawHQViewRect(HDC dc) {
  static const HGDIOBJ pen = GetStockObject(WHITE_PEN), brush = GetStockObject(HOLLOW_BRUSH);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, g_rect.x, g_rect.y, g_rect.x + g_rect.width - 1, g_rect.y + g_rect.height - 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void CopyBitmapTo(HDC dc, int x, int y, int width, int height, int bitmapId) {
  HBITMAP bitmap = LoadBitmapResourceWithPalette(bitmapId, nullptr);
  if (!bitmap) return;
  BlitBitmapPart(dc, x, y, bitmap, 0, 0, width, height);
  DeleteObject(bitmap);
}

// Repaints a mode button with an image straight into its own DC.
void PaintHQButtonImage(HWND button, int bitmapId) {
  if (!button) return;
  HDC dc = GetDC(button);
  RealizeGamePalette(dc);
  CopyBitmapTo(dc, 0, 0, kHQButtonWidth, kHQButtonHeight, bitmapId);
  ReleaseDC(button, dc);
}

void DrawHQButton(HWND window, const DRAWITEMSTRUCT* item) {
  if (item->CtlType != ODT_BUTTON) return;
  HQButtonDraw draw = DecideHQButtonDraw((int)item->CtlID, (item->itemAction & ODA_SELECT) != 0,
                                         (item->itemState & ODS_DISABLED) != 0);
  if (!draw.bitmap) return;
  if (draw.repaintButton) PaintHQButtonImage(GetDlgItem(window, draw.repaintButton), draw.repaintBitmap);
  RealizeGamePalette(item->hDC);
  CopyBitmapTo(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right - item->rcItem.left,
               item->rcItem.bottom - item->rcItem.top, draw.bitmap);
}

void CreateHQButtons(HWND window) {
  HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
  for (int mode = kHQModePicture; mode <= kHQModeUnits; mode++) {
    int id = kHQButtonFirst + mode - 1;
    CreateWindowExA(0, "Button", "button", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 4 + (mode - 1) * kHQButtonWidth,
                    kHQButtonY, kHQButtonWidth, kHQButtonHeight, window, (HMENU)(INT_PTR)id, instance, nullptr);
  }
}

LRESULT OnHQCreate(HWND window) {
  g_dragging = 0;
  g_cells = LockHexTable();
  SyncHQViewRect(ReadViewInput(), &g_rect);
  CreateHQButtons(window);
  HDC dc = GetDC(window);
  g_picture = CreatePictureSection(dc, &g_pictureBits);
  g_pictureDc = g_picture ? CreateCompatibleDC(dc) : nullptr;
  if (g_pictureDc) g_pictureOld = SelectObject(g_pictureDc, g_picture);
  ReleaseDC(window, dc);
  RenderHQPicture(g_cells, GetHQDisplayMode());
  SetSlotWindow(kSlotHq, window);
  RestoreWindowPlacement(window, kSlotHq);
  SetSnapInProgress(0);
  return 0;
}

void OnHQPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  // The background shows only where the paint reaches beyond the picture (a refresh repaints the
  // picture alone).
  const RECT& p = ps.rcPaint;
  const bool insidePicture = g_pictureDc && p.left >= kHQPictureX && p.top >= kHQPictureY &&
                             p.right <= kHQPictureX + kHQPictureSize && p.bottom <= kHQPictureY + kHQPictureSize;
  if (!insidePicture) {
    RECT client;
    GetClientRect(window, &client);
    FillSolidRectangle(dc, 0, 0, client.right + 1, client.bottom + 1, PALETTEINDEX(kHQBackgroundEntry));
  }
  if (g_pictureDc) BitBlt(dc, kHQPictureX, kHQPictureY, kHQPictureSize, kHQPictureSize, g_pictureDc, 0, 0, SRCCOPY);
  DrawHQViewRect(dc);
  EndPaint(window, &ps);
}

void OnHQModeCommand(HWND window, int id) {
  if (id < kHQButtonFirst || id > kHQButtonLast) return;
  int mode = id - (kHQButtonFirst - 1);
  if (mode != GetHQDisplayMode()) {
    RenderHQPicture(g_cells, mode);
    SetHQDisplayMode(mode);
  }
  InvalidateHQPicture(window);
}

void OnHQButtonUp(HWND window, int x, int y) {
  if (!g_dragging) return;
  HQViewInput view = ReadViewInput();
  MoveHQViewRectTo(view, x, y, &g_rect);
  int column = HQColumnAtPixel(view, g_rect.x), row = HQRowAtPixel(view, g_rect.y);
  SendToSlotWindow(kSlotMapView, kWmScrollToHex, 0, (LPARAM)HQScrollToHexParam(column, row));
  g_dragging = 0;
  ReleaseCapture();
  InvalidateHQPicture(window);  // the frame shows where the view now stands, also without a last move
}

}  // namespace

void CalcHQWindowSize(int* width, int* height) {
  RECT r = {0, 0, kHQClientWidth, kHQClientHeight};
  AdjustWindowRectEx(&r, kHQStyle, FALSE, 0);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

HWND CreateHQWindow(HWND owner) {
  int width, height;
  CalcHQWindowSize(&width, &height);
  return CreateWindowExA(0, kHQClass, LoadStringShort(4), kHQStyle, 0, 0, width, height, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK HQWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);  // pointer positions are signed
  switch (message) {
    case WM_CREATE: return OnHQCreate(window);
    case WM_DESTROY:
      SaveSlotPlacementOnDestroy(kSlotHq, window);
      if (g_pictureDc) {
        SelectObject(g_pictureDc, g_pictureOld);
        DeleteDC(g_pictureDc);
      }
      if (g_picture) DeleteObject(g_picture);
      g_pictureDc = nullptr;
      g_picture = nullptr;
      g_pictureBits = nullptr;
      g_dragging = 0;
      return 0;
    case WM_CLOSE:
      SendMessageA(OwnerOf(window), WM_COMMAND, kCmdHqWindow, 0);
      return 0;
    case WM_MOVE:
      if (!IsSnapInProgress() && SnapToolWindow(window, x, y)) SetSnapInProgress(0);
      return 0;
    case WM_PAINT: OnHQPaint(window); return 0;
    case WM_DRAWITEM: DrawHQButton(window, (const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND: OnHQModeCommand(window, LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN:
      if (!g_dragging && IsHQDragStart(x, y)) {
        g_dragging = 1;
        SetCapture(window);
        MoveHQViewRectTo(ReadViewInput(), x, y, &g_rect);
        InvalidateHQPicture(window);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (g_dragging && (wParam & MK_LBUTTON)) {
        MoveHQViewRectTo(ReadViewInput(), x, y, &g_rect);
        InvalidateHQPicture(window);
      }
      return 0;
    case WM_LBUTTONUP: OnHQButtonUp(window, x, y); return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere mid-drag (Alt+Tab, a box): the drag is over without a scroll,
      // and the frame goes back to where the view stands, so the next press starts afresh.
      if (g_dragging && (HWND)lParam != window) {
        g_dragging = 0;
        SyncHQViewRect(ReadViewInput(), &g_rect);
        InvalidateHQPicture(window);
      }
      return 0;
    case WM_PALETTECHANGED:
      if ((HWND)wParam == window) break;
      [[fallthrough]];
    case WM_QUERYNEWPALETTE: {
      HDC dc = GetDC(window);
      RealizeGamePalette(dc);
      ReleaseDC(window, dc);
      return 1;
    }
    case WM_TOOLREFRESH:
      RenderHQPicture(g_cells, GetHQDisplayMode());
      InvalidateHQPicture(window);
      return 0;
    case kWmHQSync:
      SyncHQViewRect(ReadViewInput(), &g_rect);
      InvalidateHQPicture(window);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// ---- The picture ----

void DrawHQMap(HDC dc, int x, int y, const HexCell* cells, int mode) {
  if (!dc || !cells) return;
  HPALETTE palette = GetGamePalette();
  HPALETTE oldPalette = palette ? SelectPalette(dc, palette, TRUE) : nullptr;
  if (palette) RealizePalette(dc);
  std::vector<uint32_t> picture((size_t)kHQPictureSize * kHQPictureSize);
  ComposeHQPicture(cells, mode, g_sheetPixels.empty() ? nullptr : g_sheetPixels.data(), g_sheetWidth, picture.data());
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kHQPictureSize, -kHQPictureSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, x, y, kHQPictureSize, kHQPictureSize, 0, 0, 0, kHQPictureSize, picture.data(), &info,
                    DIB_RGB_COLORS);
  if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

// ---- The colour sheet ----

int LoadHQColourSheet() {
  FreeHQColourSheet();
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!PlatformFindBitmapResource("HQTERA.BMP", &data, &size)) {
    ShowMessageBox(nullptr, "Load error", "HQ", kMbOk);
    return 0;
  }
  PackedDib* dib = ReadDibFromMemory(data, size);
  if (!dib) {
    ShowMessageBox(nullptr, "HQ MEM", nullptr, kMbOk);
    return 1;
  }
  HPALETTE palette = GetGamePalette();
  if (!palette) {
    ShowMessageBox(nullptr, "HQ PALETTE", nullptr, kMbOk);
  } else {
    g_sheet = CreateBitmapFromDib(dib, palette, DIB_RGB_COLORS);
    if (!g_sheet) ShowMessageBox(nullptr, "HQ BITMAP", nullptr, kMbOk);
  }
  if (g_sheet) {
    // The sheet's pixels as the bitmap holds them, for the pictures composed in memory.
    const int width = dib->width, rows = dib->height < 0 ? -dib->height : dib->height;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -rows, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    g_sheetPixels.assign((size_t)width * rows, 0);
    HDC screen = GetDC(nullptr);
    const int read = GetDIBits(screen, g_sheet, 0, rows, g_sheetPixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (read == rows && rows >= kHQCellPixels) {
      for (uint32_t& pixel : g_sheetPixels) pixel &= 0xFFFFFF;
      g_sheetWidth = width;
    } else {
      g_sheetPixels.clear();
    }
  }
  FreePackedDib(dib);
  return 1;
}

void FreeHQColourSheet() {
  if (g_sheet) DeleteObject(g_sheet);
  g_sheet = nullptr;
  g_sheetPixels.clear();
  g_sheetWidth = 0;
}
