// hq_overview_win32.cpp -- the HQ overview window: its picture, the view frame and its drag,
// the three mode buttons, and the colour sheet the picture is drawn from.
//
// Design notes:
//  1. The picture is a bitmap compatible with the window's DC, drawn again only on a mode
//     change and on WM_TOOLREFRESH; a paint copies it and draws the frame over it.
//  2. The frame follows the pointer while the left button is held; the map view scrolls once,
//     at the release, to the frame's column and row (WM_SCROLLTOHEX to slot 5). The view does
//     not answer with WM_HQSYNC, so the frame already stands where the view now is.
//  3. There is one overview at a time: its state lives in this file.
#include "display/hq_overview_win32.h"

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
HBITMAP g_picture = nullptr;   // the 144 x 144 picture of the open window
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

void RenderHQPicture(HWND window, HBITMAP picture, const HexCell* cells, int mode) {
  if (!picture || !cells) return;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  if (memory) {
    HGDIOBJ old = SelectObject(memory, picture);
    DrawHQMap(memory, 0, 0, cells, mode);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(window, windowDc);
}

void InvalidateHQPicture(HWND window) {
  RECT r = {kHQPictureX, kHQPictureY, kHQPictureX + kHQPictureSize, kHQPictureY + kHQPictureSize};
  InvalidateRect(window, &r, FALSE);
  UpdateWindow(window);
}

void DrawHQViewRect(HDC dc) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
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
  g_picture = CreateCompatibleBitmap(dc, kHQPictureSize, kHQPictureSize);
  ReleaseDC(window, dc);
  RenderHQPicture(window, g_picture, g_cells, GetHQDisplayMode());
  SetSlotWindow(kSlotHq, window);
  RestoreWindowPlacement(window, kSlotHq);
  SetSnapInProgress(0);
  return 0;
}

void OnHQPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  RECT client;
  GetClientRect(window, &client);
  FillSolidRectangle(dc, 0, 0, client.right + 1, client.bottom + 1, PALETTEINDEX(kHQBackgroundEntry));
  HDC memory = g_picture ? CreateCompatibleDC(dc) : nullptr;
  if (memory) {
    HGDIOBJ old = SelectObject(memory, g_picture);
    BitBlt(dc, kHQPictureX, kHQPictureY, kHQPictureSize, kHQPictureSize, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  DrawHQViewRect(dc);
  EndPaint(window, &ps);
}

void OnHQModeCommand(HWND window, int id) {
  if (id < kHQButtonFirst || id > kHQButtonLast) return;
  int mode = id - (kHQButtonFirst - 1);
  if (mode != GetHQDisplayMode()) {
    RenderHQPicture(window, g_picture, g_cells, mode);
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
      if (g_picture) DeleteObject(g_picture);
      g_picture = nullptr;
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
      RenderHQPicture(window, g_picture, g_cells, GetHQDisplayMode());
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
  HWND owner = WindowFromDC(dc);
  HBITMAP picture = CreateCompatibleBitmap(dc, kHQPictureSize, kHQPictureSize);
  HDC sheetDc = CreateCompatibleDC(dc);
  if (!sheetDc) {
    ShowMessageBox(owner, "HQ PAINT ", nullptr, kMbOk);
  } else {
    HDC pictureDc = CreateCompatibleDC(dc);
    if (!pictureDc) {
      ShowMessageBox(owner, "HQ PAINT hHQDC", nullptr, kMbOk);
    } else {
      HGDIOBJ oldPicture = SelectObject(pictureDc, picture);
      PatBlt(pictureDc, 0, 0, kHQPictureSize, kHQPictureSize, BLACKNESS);  // hexes without a cell
      if (g_sheet) {
        HGDIOBJ oldSheet = SelectObject(sheetDc, g_sheet);
        for (int r = 0; r < kMapSize; r++) {
          for (int c = 0; c < kMapSize; c++) {
            int cell = GetHQCellColourIndex(cells[r * kMapSize + c], mode);
            if (cell >= 0)
              BitBlt(pictureDc, c * kHQCellPixels, r * kHQCellPixels, kHQCellPixels, kHQCellPixels, sheetDc,
                     cell * kHQCellPixels, 0, SRCCOPY);
          }
        }
        SelectObject(sheetDc, oldSheet);
      }
      BitBlt(dc, x, y, kHQPictureSize, kHQPictureSize, pictureDc, 0, 0, SRCCOPY);
      SelectObject(pictureDc, oldPicture);
      DeleteDC(pictureDc);
    }
    DeleteDC(sheetDc);
  }
  if (picture) DeleteObject(picture);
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
  FreePackedDib(dib);
  return 1;
}

void FreeHQColourSheet() {
  if (g_sheet) DeleteObject(g_sheet);
  g_sheet = nullptr;
}
