// gdi_helpers_win32.cpp -- the program folder, fonts, text, lines, frames and boxes, the DIB
// twins, dialog centring and layout, and the wait cursor.
#include <windows.h>

#include <cstring>

#include "display/error_box.h"
#include "graphics/dialog_layout.h"
#include "graphics/dib_bitmap.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "graphics/string_table.h"

namespace {

// Draws text, lines and boxes with GDI objects made for the one call, and sizes and places
// windows. The drawing routines work on a DC; their DIB twins pass the same routine to WithDibDc,
// which lends it a memory DC with the bitmap selected. FontScope holds a font for the length of a
// text call, and the shadow variants repeat the plain drawing at three offsets before the real
// one. The state kept between calls is the layout font, which has to be set before a dialog is
// laid out, the parsed dialog template and the saved cursor.
const char kGothicFace[] = "ＭＳ ゴシック";
const char kMinchoFace[] = "ＭＳ 明朝";

// Runs `draw` on a memory DC holding the bitmap's DIB section, made compatible with the
// window's DC; nothing for an empty bitmap.
template <typename Draw>
void WithDibDc(HWND window, DibBitmap* bitmap, Draw draw) {
  if (!bitmap || !bitmap->GetBitmap()) return;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  if (memory) {
    HGDIOBJ old = SelectObject(memory, (HBITMAP)bitmap->GetBitmap());
    // draw runs at most once and before this function returns, so the lambdas passed in may
    // capture their caller's locals by reference.
    draw(memory);
    // GDI may batch its calls; the flush makes the pixels reach the DIB section before other code
    // reads its memory directly.
    GdiFlush();
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(window, windowDc);
}

// Selects a new font into the DC with a transparent background, and undoes both.
struct FontScope {
  HDC dc;
  HFONT font;
  HGDIOBJ oldFont;
  int oldMode;
  // Takes over the font and deletes it at the end of the scope, so callers must not delete it. A
  // null font leaves the DC alone, and text is then drawn with whatever font and background mode
  // it already has.
  FontScope(HDC d, HFONT f) : dc(d), font(f), oldFont(nullptr), oldMode(0) {
    if (!font) return;
    oldFont = SelectObject(dc, font);
    oldMode = SetBkMode(dc, TRANSPARENT);
  }
  ~FontScope() {
    if (!font) return;
    SetBkMode(dc, oldMode);
    // The font has to leave the DC before it is deleted, as GDI objects must not be deleted while
    // selected.
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
};

const POINT kShadowOffsets[3] = {{1, 0}, {0, 1}, {1, 1}};
HFONT g_layoutFont = nullptr;  // the main frame's 12-pixel font, given to laid-out controls

}  // namespace

// ---- Folders ----

int InitProgramFolder(HINSTANCE instance) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(instance, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off, and a cut path could name the wrong folder.
  if (n == 0 || n >= MAX_PATH) return 0;
  char* slash = strrchr(path, '\\');
  if (!slash) return 0;
  // Cuts behind the last backslash, so "C:\Game\Play.exe" becomes "C:\Game\".
  slash[1] = 0;
  return SetProgramFolder(path);
}

char* GetCurrentFolder(char* out) {
  DWORD n = GetCurrentDirectoryA(MAX_PATH, out);
  // When the buffer is too small the call returns the size it needs instead of filling it, so that
  // case is turned into an empty string too.
  if (n == 0 || n >= MAX_PATH) out[0] = 0;
  return out;
}

// ---- Fonts ----

HFONT CreateGameFontWeight(int height, int gothic, int weight) {
  // The minus sign asks for the height of the characters; a positive value would mean the cell
  // height, internal leading included, and give smaller letters.
  return CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | (gothic ? FF_MODERN : FF_ROMAN),
                     gothic ? kGothicFace : kMinchoFace);
}

HFONT CreateGameFont(int height, int gothic, int bold) {
  return CreateGameFontWeight(height, gothic, bold ? FW_BOLD : FW_NORMAL);
}

HFONT CreateDisptextFont(int height, int gothic) { return CreateGameFont(height, gothic, 0); }

HFONT CreateGothicFixedFont(int height) {
  char face[LF_FACESIZE];
  LoadStringInto(22842, face, sizeof face);
  // Without the string resource the built-in gothic face is used.
  if (!face[0]) strcpy(face, kGothicFace);
  return CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
}

// ---- Text ----

void disptext(HDC dc, int x, int y, const char* text, int height, int vertical, int gothic) {
  if (!dc || !text) return;
  HFONT font = CreateDisptextFont(height, gothic);
  if (!font) {
    ShowErrorMessage("disptext", 119);
    return;
  }
  FontScope scope(dc, font);
  int length = (int)strlen(text);
  if (!vertical) {
    TextOutA(dc, x, y, text, length);
    return;
  }
  // Five bytes at y 10 with height 16 give bytes 0-1 at 10, 2-3 at 26 and the lone last byte at
  // 42. The text has to be double-byte throughout, since a single-byte character would shift the
  // pairing of all that follow.
  for (int i = 0, line = 0; i < length; i += 2, line++) {
    int n = i + 1 < length ? 2 : 1;
    TextOutA(dc, x, y + line * height, text + i, n);
  }
}

void DrawTextAt(HDC dc, int x, int y, const char* text, int height, int gothic, COLORREF colour) {
  if (!dc || !text) return;
  FontScope scope(dc, CreateGameFont(height, gothic, 0));
  COLORREF old = SetTextColor(dc, colour);
  TextOutA(dc, x, y, text, (int)strlen(text));
  SetTextColor(dc, old);
}

void DrawTextInRect(HDC dc, const RECT* rect, const char* text, int height, int gothic, COLORREF colour,
                    UINT format) {
  if (!dc || !text || !rect) return;
  FontScope scope(dc, CreateGameFont(height, gothic, 0));
  COLORREF old = SetTextColor(dc, colour);
  // DrawTextA takes a writable rectangle and changes it for some formats, so it gets a copy of the
  // caller's const one.
  RECT r = *rect;
  DrawTextA(dc, text, -1, &r, format | DT_SINGLELINE | DT_VCENTER);
  SetTextColor(dc, old);
}

void DrawShadowTextInRect(HDC dc, const RECT* rect, const char* text, int height, int gothic, COLORREF colour,
                          UINT format) {
  if (!dc || !text || !rect) return;
  // The shadows go first so that the real text covers them where they overlap. Each of the four
  // passes makes and deletes its own font.
  for (const POINT& d : kShadowOffsets) {
    RECT r = *rect;
    OffsetRect(&r, d.x, d.y);
    DrawTextInRect(dc, &r, text, height, gothic, kShadowColour, format);
  }
  DrawTextInRect(dc, rect, text, height, gothic, colour, format);
}

void DrawControlText(HWND window, int id, int height, const char* text, UINT format) {
  HWND target = id ? GetDlgItem(window, id) : window;
  if (!target || !text) return;
  RECT r;
  GetClientRect(target, &r);
  // A client area 40 high with a font of 12 moves the top to 14. If the font is taller than the
  // area the top turns negative: 10 high with 16 gives -3, so the overhang is split between both
  // edges.
  r.top += (r.bottom - r.top - height) / 2;
  HDC dc = GetDC(target);
  if (!dc) return;
  {
    // The inner block ends the font's scope while the DC is still held; after ReleaseDC the font
    // could no longer be deselected.
    FontScope scope(dc, CreateGameFont(height, 1, 0));
    DrawTextA(dc, text, -1, &r, format);
  }
  ReleaseDC(target, dc);
}

void DrawTextOnDib(HWND window, DibBitmap* bitmap, int x, int y, const char* text, int height, int gothic,
                   COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { DrawTextAt(dc, x, y, text, height, gothic, colour); });
}

void DrawWeightedTextOnDib(HWND window, DibBitmap* bitmap, int x, int y, const char* text, int height, int gothic,
                           int weight, COLORREF colour) {
  // Tested here because strlen below would read through a null pointer; the other text twins leave
  // this test to the DC routine they call.
  if (!text) return;
  WithDibDc(window, bitmap, [&](HDC dc) {
    FontScope scope(dc, CreateGameFontWeight(height, gothic, weight));
    COLORREF old = SetTextColor(dc, colour);
    TextOutA(dc, x, y, text, (int)strlen(text));
    SetTextColor(dc, old);
  });
}

void DrawTextInRectOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text,
                         int height, int gothic, COLORREF colour, UINT format) {
  RECT r = {left, top, right, bottom};
  WithDibDc(window, bitmap, [&](HDC dc) { DrawTextInRect(dc, &r, text, height, gothic, colour, format); });
}

void DrawShadowTextInRectOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom,
                               const char* text, int height, int gothic, COLORREF colour, UINT format) {
  RECT r = {left, top, right, bottom};
  WithDibDc(window, bitmap, [&](HDC dc) { DrawShadowTextInRect(dc, &r, text, height, gothic, colour, format); });
}

// ---- Lines, frames, boxes ----

void DrawLineCore(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour) {
  if (!dc) return;
  HPEN pen = CreatePen(penStyle, penWidth, colour);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  POINT points[2] = {{x1, y1}, {x2, y2}};
  // Polyline neither uses nor moves the DC's current position, so a caller's own MoveToEx and
  // LineTo sequence is not disturbed.
  Polyline(dc, points, 2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour) {
  DrawLineCore(dc, x1, y1, x2, y2, penStyle, penWidth, colour);
}

void DrawShadowLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF colour) {
  for (const POINT& d : kShadowOffsets)
    DrawLineCore(dc, x1 + d.x, y1 + d.y, x2 + d.x, y2 + d.y, penStyle, penWidth, kShadowColour);
  DrawLineCore(dc, x1, y1, x2, y2, penStyle, penWidth, colour);
}

void DrawLineOnDib(HWND window, DibBitmap* bitmap, int x1, int y1, int x2, int y2, int penStyle, int penWidth,
                   COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { DrawLine(dc, x1, y1, x2, y2, penStyle, penWidth, colour); });
}

void DrawShadowLineOnDib(HWND window, DibBitmap* bitmap, int x1, int y1, int x2, int y2, int penStyle, int penWidth,
                         COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { DrawShadowLine(dc, x1, y1, x2, y2, penStyle, penWidth, colour); });
}

void DrawFrameBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  // FrameRect leaves out the right and bottom edges, hence the +1: (10, 10)-(19, 14) becomes a
  // rectangle to (20, 15) and covers 10 by 5 pixels.
  RECT r = {left, top, right + 1, bottom + 1};
  FrameRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawShadowFrameBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  for (const POINT& d : kShadowOffsets) DrawFrameBox(dc, left + d.x, top + d.y, right + d.x, bottom + d.y, kShadowColour);
  DrawFrameBox(dc, left, top, right, bottom, colour);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  // The same +1 as in DrawFrameBox, so a box with equal left and right still fills one column.
  RECT r = {left, top, right + 1, bottom + 1};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawFrameBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { DrawFrameBox(dc, left, top, right, bottom, colour); });
}

void DrawShadowFrameBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom,
                             COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { DrawShadowFrameBox(dc, left, top, right, bottom, colour); });
}

void FillBoxOnDib(HWND window, DibBitmap* bitmap, int left, int top, int right, int bottom, COLORREF colour) {
  WithDibDc(window, bitmap, [&](HDC dc) { FillBox(dc, left, top, right, bottom, colour); });
}

// Takes a size, where FillBox takes inclusive edges: left 5 and width 10 cover columns 5 to 14,
// which FillBox would be given as 5 and 14.
void FillSolidRectangle(HDC dc, int left, int top, int width, int height, COLORREF colour) {
  if (!dc) return;
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, left, top, left + width, top + height);  // the pen covers the last row and column
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// ---- Windows and dialogs ----

void CenterDialog(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
  // A client rectangle starts at (0, 0), so its right and bottom are the client's width and
  // height.
  int width = client.right + 2 * frameX;
  int height = client.bottom + 2 * frameY + GetSystemMetrics(SM_CYCAPTION);
  int x = CenterAxisOrigin(GetSystemMetrics(SM_CXSCREEN), client.right);
  int y = CenterAxisOrigin(GetSystemMetrics(SM_CYSCREEN), client.bottom);
  // Place the window so its client area starts at (x, y); an axis that does not fit starts at 0.
  x = x > frameX ? x - frameX : 0;
  // The caption sits only above the client area, so it counts once here. With an inset of 30, a
  // client origin of 200 puts the window at 170, and an origin of 20 puts it at 0 instead of above
  // the screen.
  int topInset = frameY + GetSystemMetrics(SM_CYCAPTION);
  y = y > topInset ? y - topInset : 0;
  MoveWindow(window, x, y, width, height, TRUE);
}

void CenterWindow(HWND window, int width, int height) {
  // The size is that of the whole window, and it is centred on the full screen, taskbar included,
  // unlike SetWindowCentered.
  MoveWindow(window, CenterAxisOrigin(GetSystemMetrics(SM_CXSCREEN), width),
             CenterAxisOrigin(GetSystemMetrics(SM_CYSCREEN), height), width, height, TRUE);
}

void SetWindowCentered(HWND window, int width, int height, UINT flags) {
  RECT work;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    SetRect(&work, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  int x = work.left + CenterAxisOrigin(work.right - work.left, width);
  int y = work.top + CenterAxisOrigin(work.bottom - work.top, height);
  // The fallback is the screen's edge, not the work area's: with a taskbar 48 pixels wide on the
  // left, a window that is too wide starts at 0, not 48.
  if (width > work.right - work.left) x = 0;
  if (height > work.bottom - work.top) y = 0;
  SetWindowPos(window, nullptr, x, y, width, height, flags | SWP_NOZORDER);
}

void CenterOverOwner(HWND window) {
  RECT work, owner, r;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    SetRect(&work, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND ownerWindow = GetWindow(window, GW_OWNER);
  // A hidden or minimised owner has no useful place on the screen, so the work area stands in for
  // it. GetWindowRect comes last and fills owner only when the earlier tests pass.
  if (!ownerWindow || !IsWindowVisible(ownerWindow) || IsIconic(ownerWindow) || !GetWindowRect(ownerWindow, &owner))
    owner = work;
  GetWindowRect(window, &r);
  const int x = CenterOverAxis(owner.left, owner.right - owner.left, r.right - r.left, work.left,
                               work.right - work.left);
  const int y = CenterOverAxis(owner.top, owner.bottom - owner.top, r.bottom - r.top, work.top,
                               work.bottom - work.top);
  // The zero size is ignored because of SWP_NOSIZE, and SWP_NOACTIVATE keeps the move from
  // changing the active window.
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterChildInClient(HWND parent, HWND child, int width, int height, UINT flags) {
  RECT client;
  GetClientRect(parent, &client);
  SetWindowPos(child, nullptr, CenterAxisOrigin(client.right, width), CenterAxisOrigin(client.bottom, height), width,
               height, flags | SWP_NOZORDER);
}

int LayoutDialogFromTemplate(HWND window, int templateId) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(5));  // RT_DIALOG
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return 0;
  // One copy serves all calls, so nothing that the moves and messages below set off may call this
  // function again: it would overwrite the layout being walked.
  static DialogTemplateLayout layout;  // large; used on the main thread only
  if (!ParseDialogTemplate(static_cast<const uint8_t*>(bytes), SizeofResource(module, found), &layout)) return 0;
  // Nothing has moved before this point, so a failed parse leaves the dialog as it was. The
  // template's height is that of the client area, so the caption is added in pixels after scaling.
  MoveWindow(window, ScaleDialogX(layout.x), ScaleDialogY(layout.y), ScaleDialogX(layout.cx),
             ScaleDialogY(layout.cy) + GetSystemMetrics(SM_CYCAPTION), TRUE);
  HFONT font = g_layoutFont;
  for (int i = 0; i < layout.itemCount; i++) {
    const DialogTemplateItem& item = layout.items[i];
    // Template items are matched to the live controls by id, and an item without a control is
    // skipped.
    HWND control = GetDlgItem(window, item.id);
    if (!control) continue;
    MoveWindow(control, ScaleDialogX(item.x), ScaleDialogY(item.y), ScaleDialogX(item.cx), ScaleDialogY(item.cy), TRUE);
    if (font) SendMessageA(control, WM_SETFONT, (WPARAM)font, TRUE);
  }
  return 1;
}

// Only the handle is stored. The font's owner has to keep it alive while controls use it and set
// null here before deleting it; dialogs already laid out are not changed.
void SetDialogLayoutFont(HFONT font) { g_layoutFont = font; }

void SetWaitCursor(int on) {
  static HCURSOR previous = nullptr;
  static int waiting = 0;
  if (on) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Calls are not counted. A second "on" would get the hourglass back from SetCursor, so only
    // the first one saves the cursor; on, on, off therefore restores it at once, and a further off
    // does nothing.
    if (!waiting) previous = old;
    waiting = 1;
  } else if (waiting) {
    SetCursor(previous);
    waiting = 0;
  }
}
