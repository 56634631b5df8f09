// label_table_win32.cpp -- the label table window and the label box painters.
//
// Design notes:
//  1. The page is drawn into a 500 x 250 canvas whenever what it shows changes (the page, the
//     current label, the labels, their weapons, the nation and the kind of game: PageKey); a
//     refresh that changes none of it draws nothing. Painting only copies the canvas.
//  2. The canvas, a memory DC holding it, the fonts and the unit frame "labelIn.bmp" are made
//     when the window is created and kept until it is destroyed (LabelPainter); the terrain
//     pictures come from the terrain sheet loaded at start-up. The box painters that the
//     label-breach notice calls make a painter of their own for the call.
//  3. A drag starts on a coloured pixel of a box and ends over the map view's hex under the
//     cursor; a release anywhere else places nothing.
#include "display/label_table_win32.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "display/error_box.h"
#include "display/icon_draw.h"
#include "display/label_table.h"
#include "display/map_graphics.h"
#include "display/map_render.h"
#include "display/slot_mdi_win32.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/combat_values.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "graphics/blitters.h"
#include "graphics/controls.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"

namespace {

const char kLabelClass[] = "ZrLabelWinClass";
const char kCaption[] = "ラベル";
enum { kCommentDialog = 10003, kCommentEdit = 3556 };

// What the box painters draw with (design note 2).
struct LabelPainter {
  DibBitmap* canvas;
  HDC dc;              // a memory DC with the canvas selected
  HGDIOBJ oldBitmap;
  HFONT fonts[2];      // the boxes' texts: 12 and 14 pixels, gothic
  HFONT selected;      // the font selected in dc, null for its own
  COLORREF colour;     // the text colour set in dc
  DibBitmap* unitFrame;  // "labelIn.bmp", made at its first use
};

struct LabelTableState {
  DibBitmap* canvas;
  DibBitmap* sheet;
  HFONT font;
  int page;
  int current;
  int dragging;
  int dragged;
  HCURSOR previousCursor;
  LabelPainter painter;  // over the canvas, while the window lives
  std::string drawn;     // the PageKey of the page in the canvas
};
LabelTableState g_labels = {nullptr, nullptr, nullptr, 0, 1, 0, 0, nullptr, {}, std::string()};

// A painter over a canvas; 0 (nothing made) when the canvas has no bitmap or no DC can be had.
int OpenPainter(LabelPainter* p, DibBitmap* canvas) {
  *p = LabelPainter{canvas, nullptr, nullptr, {nullptr, nullptr}, nullptr, CLR_INVALID, nullptr};
  if (!canvas || !canvas->GetBitmap()) return 0;
  p->dc = CreateCompatibleDC(nullptr);
  if (!p->dc) return 0;
  p->oldBitmap = SelectObject(p->dc, (HBITMAP)canvas->GetBitmap());
  SetBkMode(p->dc, TRANSPARENT);
  return 1;
}

void ClosePainter(LabelPainter* p) {
  if (p->dc) {
    GdiFlush();
    SelectObject(p->dc, p->oldBitmap);
    DeleteDC(p->dc);
  }
  for (HFONT font : p->fonts)
    if (font) DeleteObject(font);
  delete p->unitFrame;
  *p = LabelPainter{};
}

// Text at (x, y) in the 12- or 14-pixel gothic font, transparent, as DrawTextOnDib draws it.
void PutText(LabelPainter* p, int x, int y, const char* text, int height, COLORREF colour) {
  if (!p->dc || !text) return;
  HFONT& font = p->fonts[height == 14 ? 1 : 0];
  if (!font) font = CreateGameFont(height, 1, 0);
  if (!font) return;
  if (p->selected != font) SelectObject(p->dc, font), p->selected = font;
  if (p->colour != colour) SetTextColor(p->dc, colour), p->colour = colour;
  TextOutA(p->dc, x, y, text, (int)std::strlen(text));
}

DibBitmap* UnitFrame(LabelPainter* p) {
  if (!p->unitFrame) {
    char path[300];
    std::snprintf(path, sizeof path, "%slabelIn.bmp", GetProgramFolder());
    p->unitFrame = new DibBitmap(path);
  }
  return p->unitFrame;
}

// The box painters over a painter (the public ones below make a painter for the call).
void PaintLabelBoxFrame(LabelPainter* p, DibBitmap* sheet, int x, int y, int style, int kind);
void PaintLabelBoxContents(LabelPainter* p, int x, int y, const LabelRecord* label, int style);

int Nation() { return GetGameHeader()->nationInCharge; }
int Local() { return IsLocalGame(); }

LabelRecord* Label(int page, int number) {
  int slot = GetLabelSlotOf(Nation(), page, number);
  return slot < 0 ? nullptr : GetLabelTable() + slot;
}

void Refuse(HWND window, const char* text) { ShowMessageBox(window, text, kCaption, kMbOk); }

void DrawLabelNumberBox(LabelPainter* p, int number) {
  int x, y;
  GetLabelBoxOrigin(number, &x, &y);
  x -= 20;
  y += 30;
  if (number == g_labels.current) FillBox(p->dc, x, y, x + 15, y + 15, RGB(150, 224, 255));
  DrawFrameBox(p->dc, x, y, x + 15, y + 15, RGB(0, 0, 0));
  char text[4];
  std::snprintf(text, sizeof text, "%d", number);
  PutText(p, x + 6, y + 3, text, 12, RGB(0, 0, 0));
}

// What the page shows (design note 1): the page and current box, the nation and the kind of
// game, each box's label and, for a unit label, its weapon; the game's colour table and the
// pictures the boxes are drawn from.
std::string PageKey() {
  std::string key;
  auto put = [&key](const void* data, size_t size) { key.append(static_cast<const char*>(data), size); };
  const int head[] = {g_labels.page, g_labels.current, Nation(), Local(), GetVictoryLabelFlag(), GetVictoryLabelKind()};
  put(head, sizeof head);
  for (int n = 1; n <= 4; n++) {
    const LabelRecord* label = Label(g_labels.page, n);
    if (!label) {
      key += '-';
      continue;
    }
    put(label, sizeof *label);
    if (const WeaponRecord* weapon = label->onMap ? nullptr : GetWeapon(label->subjectKind)) put(weapon, sizeof *weapon);
  }
  put(GetGameColorTable(), sizeof(DibColor) * 256);
  const void* pictures[] = {GetMapSheet(kSheetTerrain32), GetUnitSpriteCodes(), g_labels.sheet};
  put(pictures, sizeof pictures);
  return key;
}

void DrawLabelPage(HWND) {
  LabelPainter* p = &g_labels.painter;
  if (!g_labels.canvas || !p->dc) return;
  FillBox(p->dc, 0, 0, kLabelCanvasWidth, kLabelCanvasHeight, RGB(255, 255, 255));
  int page = g_labels.page;
  for (int n = 1; n <= 4; n++) {
    const LabelRecord* label = Label(page, n);
    if (!label) continue;
    int x, y;
    GetLabelBoxOrigin(n, &x, &y);
    if (page != kLabelPageVictory) {
      DrawLabelNumberBox(p, n);
      PaintLabelBoxFrame(p, g_labels.sheet, x, y, page, 0);
      PaintLabelBoxContents(p, x, y, label, page);
    } else if (Local()) {
      DrawLabelNumberBox(p, n);
      PaintLabelBoxFrame(p, g_labels.sheet, x, y, label->onMap, label->breached + 1);
      PaintLabelBoxContents(p, x, y, label, label->breached + 1);
    } else if (GetVictoryLabelFlag() && n == 1) {
      DrawLabelNumberBox(p, n);
      PaintLabelBoxFrame(p, g_labels.sheet, x, y, GetVictoryLabelKind(), label->breached + 1);
      PaintLabelBoxContents(p, x, y, label, label->breached + 1);
    }
  }
  GdiFlush();
  g_labels.drawn = PageKey();
}

// The canvas copied to the window (from the painter's DC, which holds the canvas).
void PaintLabelTable(HWND window) {
  if (!g_labels.painter.dc) {
    PaintWindowFromBitmap(window, g_labels.canvas, nullptr);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top,
         g_labels.painter.dc, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  EndPaint(window, &ps);
}

// Draws the page again and repaints the window, when what the page shows changed.
void Redraw(HWND window) {
  if (g_labels.painter.dc && PageKey() == g_labels.drawn) return;
  DrawLabelPage(window);
  InvalidateRect(window, nullptr, FALSE);
}

// The box under a client point, when the pixel there is not white; 0 otherwise.
int HitTestLabelBox(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  if (pixel == CLR_INVALID || (pixel & 0xFFFFFF) == RGB(255, 255, 255)) return 0;
  return FindLabelBoxAt(x, y);
}

void EndDrag() {
  ReleaseCapture();
  g_labels.dragging = 0;
  if (g_labels.previousCursor) SetCursor(g_labels.previousCursor);
}

// What the table decides for the drop (DecideLabelPlacement), for this machine's person only.
void PlaceLabelAtHex(HWND window, int page, int number, int x, int y) {
  int nation = Nation();
  if (!IsNationLocalHuman(nation) || !IsOnMap(x, y)) return;
  LabelPlacement placement;
  DecideLabelPlacement(nation, page, number, x, y, &placement);
  if (placement.kind == kLabelPlaceRefused)
    Refuse(window, placement.refusal);
  else
    ApplyLabelPlacement(placement);
}

void OnDragStart(HWND window, int x, int y) {
  int n = HitTestLabelBox(window, x, y);
  const char* refusal = nullptr;
  if (!CheckLabelPickUp(g_labels.page, n, &refusal)) {
    if (refusal) Refuse(window, refusal);
    return;
  }
  if (g_labels.dragging) return;
  g_labels.current = n;
  SetCapture(window);
  g_labels.dragging = 1;
  g_labels.dragged = n;
  HCURSOR cursor = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(3007));
  g_labels.previousCursor = SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_CROSS));
  Redraw(window);
  UpdateWindow(window);
}

void OnDragEnd(HWND window, int x, int y) {
  if (!MayLabelDragPlace(g_labels.page) || !g_labels.dragging) return;
  RECT client;
  GetClientRect(window, &client);
  POINT point = {x, y};
  if (PtInRect(&client, point)) {
    EndDrag();
    return;
  }
  HWND view = GetSlotWindow(kSlotMapView);
  int hexX = -1, hexY = -1;
  bool placed = false;
  if (view) {
    POINT screen = point;
    ClientToScreen(window, &screen);
    RECT viewRect;
    GetClientRect(view, &viewRect);
    POINT inView = screen;
    ScreenToClient(view, &inView);
    if (PtInRect(&viewRect, inView) && GetCursorHex(&hexX, &hexY)) {
      EndDrag();
      PlaceLabelAtHex(window, g_labels.page, g_labels.dragged, hexX, hexY);
      Redraw(window);
      UpdateWindow(window);
      SendToSlotWindow(kSlotUnitTable, WM_TOOLREFRESH, 1, 0);
      RedrawMapView();
      placed = true;
    }
  }
  if (!placed) EndDrag();
}

INT_PTR CALLBACK LabelCommentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      SendDlgItemMessageA(dialog, kCommentEdit, EM_LIMITTEXT, kLabelCommentBoxBytes, 0);
      SetDlgItemTextA(dialog, kCommentEdit, (const char*)lParam);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        char* comment = (char*)GetWindowLongPtrA(dialog, DWLP_USER);
        GetDlgItemTextA(dialog, kCommentEdit, comment, kLabelCommentSize);
        comment[kLabelCommentSize - 1] = 0;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

void OnDoubleClick(HWND window, int x, int y) {
  int page = g_labels.page;
  int n = HitTestLabelBox(window, x, y);
  if (!(Local() || page != kLabelPageVictory || (GetVictoryLabelFlag() && n == 1))) return;
  if (Local() && page == kLabelPageVictory && n) {
    Refuse(window, "シングルゲームでは勝利条件ラベルの貼り替えや書き換えはできません。");
    return;
  }
  if (!n) return;
  LabelRecord* label = Label(page, n);
  if (!label) return;
  if (Local() || page != kLabelPageVictory || !HasLabel(kLabelPageVictory, 1, 0)) {
    char comment[kLabelCommentSize];
    std::memcpy(comment, label->comment, sizeof comment);
    comment[kLabelCommentSize - 1] = 0;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCommentDialog), window, LabelCommentDlgProc,
                        (LPARAM)comment) == IDOK) {
      std::memcpy(label->comment, comment, sizeof comment);
      label->comment[kLabelCommentSize - 1] = 0;
      Redraw(window);
      UpdateWindow(window);
      RedrawMapView();
    }
  } else {
    Refuse(window, "一度貼り付けたラベルは貼り替えできません。");
  }
}

void OnDelete(HWND window) {
  if (const char* refusal = WhyLabelDeleteRefused(g_labels.page, g_labels.current)) {
    Refuse(window, refusal);
    return;
  }
  if (ShowMessageBox(window, "このラベルの情報を削除しますか？", kCaption, kMbYesNo) != kIdYes) return;
  if (IsNationLocalHuman(Nation())) DeleteLabelOfPage(Nation(), g_labels.page, g_labels.current);
  Redraw(window);
  RedrawMapView();
  RefreshToolWindows();
}

void SelectPage(HWND window, int page) {
  g_labels.page = page;
  g_labels.current = 1;
  for (int i = 0; i < 3; i++) SendDlgItemMessageA(window, kLabelButtonFirst + i, BM_SETCHECK, i == page, 0);
  Redraw(window);
}

LRESULT OnLabelCreate(HWND window) {
  if (!g_labels.canvas) g_labels.canvas = new DibBitmap(window, kLabelCanvasWidth, kLabelCanvasHeight, GetGameColorTable());
  if (!g_labels.sheet) {
    char path[300];
    std::snprintf(path, sizeof path, "%slavel.bmp", GetProgramFolder());
    g_labels.sheet = new DibBitmap(path);
  }
  if (!g_labels.font) g_labels.font = CreateGameFont(12, 1, 0);
  OpenPainter(&g_labels.painter, g_labels.canvas);
  UnitFrame(&g_labels.painter);
  RestoreWindowPlacement(window, kSlotLabelTable);
  SetWindowPos(window, nullptr, 0, 0, kLabelCanvasWidth, kLabelCanvasHeight, SWP_NOMOVE | SWP_NOZORDER);
  g_labels.page = 0;
  g_labels.current = 1;
  DrawLabelPage(window);
  static const char* const kTexts[3] = {"部隊ラベル", "地形建物ラベル", "勝利条件ラベル"};
  for (int i = 0; i < 3; i++)
    CreateButtonControl(window, kLabelButtonFirst + i, 28 + 114 * i, 196, 110, 22,
                        BS_AUTORADIOBUTTON | BS_PUSHLIKE | (i == 0 ? WS_GROUP : 0), kTexts[i], g_labels.font);
  CreateButtonControl(window, kLabelButtonDelete, 386, 196, 100, 22, BS_PUSHBUTTON, "ラベル削除", g_labels.font);
  SendDlgItemMessageA(window, kLabelButtonFirst, BM_SETCHECK, BST_CHECKED, 0);
  g_labels.dragging = 0;
  return 0;
}

void OnLabelDestroy(HWND window) {
  SaveSlotPlacementOnDestroy(kSlotLabelTable, window);
  ClosePainter(&g_labels.painter);
  delete g_labels.sheet;
  delete g_labels.canvas;
  if (g_labels.font) DeleteObject(g_labels.font);
  g_labels = LabelTableState{nullptr, nullptr, nullptr, 0, 1, 0, 0, nullptr, {}, std::string()};
}

}  // namespace

namespace {

void PaintLabelBoxFrame(LabelPainter* p, DibBitmap* sheet, int x, int y, int style, int kind) {
  if (!p->canvas || !sheet) return;
  int sx, sy;
  GetLabelSheetCell(style, kind, GetGameHeader()->nationInCharge, &sx, &sy);
  GdiFlush();  // the copy writes the canvas's bits itself
  KvDIBitBlt(p->canvas, x, y, kLabelBoxWidth, kLabelBoxHeight, sheet, sx, sy, 0);
}

void PaintLabelBoxContents(LabelPainter* p, int x, int y, const LabelRecord* label, int style) {
  if (!p->canvas || !label) return;
  COLORREF colour = style == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  char comment[kLabelCommentSize];
  CopyFieldText(comment, label->comment, kLabelCommentSize - 1);
  if ((int)std::strlen(comment) > 20) TruncateSjisToBytes(comment, 20);
  PutText(p, x + 8, y + 60, comment, 14, colour);
  int target_ = label->target;
  if (target_ == kNoIndex) return;
  char text[40], name[17];
  int owner = label->owner;
  if (label->onMap) {
    DrawLabelPicture(p->canvas, p->dc, UnitFrame(p), x + 8, y + 6, label->subjectKind, owner, 255, owner);
    CopyFieldText(name, label->name, 16);
    PutText(p, x + 48, y + 8, name, 12, colour);
    std::snprintf(text, sizeof text, "%d", label->sight);
    PutText(p, x + 76, y + 24, text, 12, colour);
    int income = label->income;
    std::snprintf(text, sizeof text, "%5d", income);
    PutText(p, x + 128, y + 24, text, 12, colour);
    std::snprintf(text, sizeof text, "Ｘ：%2d，Ｙ：%2d", label->x, label->y);
    PutText(p, x + 48, y + 40, text, 12, colour);
    return;
  }
  DrawLabelPicture(p->canvas, p->dc, UnitFrame(p), x + 8, y + 6, 255, owner, label->subjectKind, owner);
  CopyFieldText(name, label->name, 16);
  PutText(p, x + 48, y + 8, name, 12, colour);
  CopyFieldText(name, label->weaponName, 16);
  PutText(p, x + 48, y + 24, name, 12, colour);
  std::snprintf(text, sizeof text, "%2d", GetLabelUnitNumber(target_, owner));
  PutText(p, x + 28, y + 43, text, 12, colour);
  int experience = label->experience;
  char rank[4] = "";
  GetRankByExperience(experience, rank);
  PutText(p, x + 68, y + 43, rank, 12, colour);
  int progress = GetRankProgressByExperience(experience);
  for (int i = 0; i < progress && i < 10; i++) {
    const int left = x + 84 + kRankProgressBoxWidth * i, top = y + 42;  // FillBox includes both edges
    FillBox(p->dc, left, top, left + kRankProgressBoxWidth - 1, top + kRankProgressBoxHeight - 1, colour);
  }
}

}  // namespace

void DrawLabelBoxFrame(HWND, DibBitmap* target, DibBitmap* sheet, int x, int y, int style, int kind) {
  LabelPainter p;
  OpenPainter(&p, target);
  PaintLabelBoxFrame(&p, sheet, x, y, style, kind);
  ClosePainter(&p);
}

void DrawLabelBoxContents(HWND, DibBitmap* target, int x, int y, const LabelRecord* label, int style) {
  LabelPainter p;
  if (OpenPainter(&p, target)) PaintLabelBoxContents(&p, x, y, label, style);
  ClosePainter(&p);
}

int RegisterLabelTableClass() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = LabelTableWndProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(9003));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = kLabelClass;
  return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateLabelTable(HWND mdiClient) {
  return CreateSlotMdiChild(mdiClient, kSlotLabelTable, LoadStringShort(22922), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            560, 360, kLabelClass);
}

LRESULT CALLBACK LabelTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
  switch (message) {
    case WM_CREATE: OnLabelCreate(window); break;
    case WM_DESTROY: OnLabelDestroy(window); break;
    case WM_SHOWWINDOW:
      if (wParam) {
        bool noVictory = !Local() && !GetVictoryLabelFlag();
        if (noVictory) SelectPage(window, 0);
        EnableWindow(GetDlgItem(window, kLabelButtonFirst + 2), !noVictory);
      }
      break;
    case WM_SETFOCUS: SetFocus(GetDlgItem(window, kLabelButtonFirst + g_labels.page)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintLabelTable(window); return 0;
    case WM_CLOSE:
      SetWindowSlotState(kSlotLabelTable, kSlotStateClosed);
      CloseWindowSlot(kSlotLabelTable);
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id >= kLabelButtonFirst && id < kLabelButtonFirst + 3) {
        SelectPage(window, id - kLabelButtonFirst);
        return 0;
      }
      if (id == kLabelButtonDelete) {
        OnDelete(window);
        return 0;
      }
      break;
    }
    case WM_LBUTTONDOWN: OnDragStart(window, x, y); return 0;
    case WM_LBUTTONUP: OnDragEnd(window, x, y); return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere mid-drag (Alt+Tab, a box): the drag ends placing nothing.
      if (g_labels.dragging && (HWND)lParam != window) {
        g_labels.dragging = 0;
        if (g_labels.previousCursor) SetCursor(g_labels.previousCursor);
      }
      return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(window, x, y); return 0;
    case WM_TOOLREFRESH:
      g_labels.current = 1;
      Redraw(window);
      return 1;
  }
  return DefMDIChildProcA(window, message, wParam, lParam);
}
