// The GDI helpers and controls under Wine: frames and vertical text on a bitmap, centring,
// dialog layout from its template, the status bar's erasing and the tooltip.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/controls.h"
#include "graphics/dialog_layout.h"
#include "graphics/gdi_helpers.h"

namespace {

// A 32-bit top-down DIB section on a memory DC, white.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
  int width, height;
  Canvas(int w, int h) : width(w), height(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // A negative height stores the top row first, so pixel (x, y) is bits[y * width + x]; with a
    // positive height row 0 would be the bottom one. At 32 bits a pixel the rows need no padding.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    // The DC's first bitmap is kept because a bitmap can't be deleted while it is selected: the
    // destructor puts it back before deleting this one.
    old = SelectObject(dc, bitmap);
    // A new DIB section is all zero, which is black, and RowsHaveInk would take that for ink.
    for (int i = 0; i < w * h; i++) bits[i] = 0xFFFFFF;
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // GDI may batch its drawing, so it is flushed before the memory is read. The result is 0xRRGGBB,
  // the reverse of a COLORREF: RGB(255, 0, 0) reads back as 0xFF0000.
  uint32_t At(int x, int y) {
    GdiFlush();
    return bits[y * width + x] & 0xFFFFFF;
  }
  // Looks at rows top to bottom - 1; a single pixel that isn't pure white counts, grey edges of
  // smoothed text included.
  bool RowsHaveInk(int top, int bottom) {
    GdiFlush();
    for (int y = top; y < bottom; y++)
      for (int x = 0; x < width; x++)
        if ((bits[y * width + x] & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
  }
};

}  // namespace

TEST(GdiHelpers, FrameBoxIncludesItsRightAndBottomEdges) {
  Canvas c(20, 20);
  // Both corners belong to the frame, so 0 to 9 is ten pixels a side; column 10 and row 10 stay
  // white, and so does the inside.
  DrawFrameBox(c.dc, 0, 0, 9, 9, RGB(255, 0, 0));
  for (int i = 0; i <= 9; i++) {
    EXPECT_EQ(c.At(i, 0), 0xFF0000u) << i;
    EXPECT_EQ(c.At(i, 9), 0xFF0000u) << i;
    EXPECT_EQ(c.At(0, i), 0xFF0000u) << i;
    EXPECT_EQ(c.At(9, i), 0xFF0000u) << i;
  }
  EXPECT_EQ(c.At(10, 0), 0xFFFFFFu);
  EXPECT_EQ(c.At(0, 10), 0xFFFFFFu);
  EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
  FillBox(c.dc, 12, 12, 14, 14, RGB(0, 0, 255));
  EXPECT_EQ(c.At(14, 14), 0x0000FFu);
  EXPECT_EQ(c.At(15, 14), 0xFFFFFFu);
  // Unlike the two calls above, this one takes a width and a height: x 0 to 2 and y 15 to 16 are
  // filled, so (3, 16) and (2, 17) lie just outside.
  FillSolidRectangle(c.dc, 0, 15, 3, 2, RGB(0, 255, 0));
  EXPECT_EQ(c.At(2, 16), 0x00FF00u);
  EXPECT_EQ(c.At(3, 16), 0xFFFFFFu);
  EXPECT_EQ(c.At(2, 17), 0xFFFFFFu);
}

TEST(GdiHelpers, VerticalTextTakesALinePerCharacter) {
  Canvas c(40, 80);
  SetTextColor(c.dc, RGB(0, 0, 0));
  // At 16 rows a character the three fill rows 0 to 47. The horizontal call below differs only in
  // its position and in the sixth argument, 0 for 1.
  disptext(c.dc, 4, 0, "日本語", 16, 1, 1);
  EXPECT_TRUE(c.RowsHaveInk(0, 16));
  EXPECT_TRUE(c.RowsHaveInk(16, 32));
  EXPECT_TRUE(c.RowsHaveInk(32, 48));
  EXPECT_FALSE(c.RowsHaveInk(48, 80)) << "three characters, three lines";
  Canvas h(80, 40);
  disptext(h.dc, 0, 0, "日本語", 16, 0, 1);
  EXPECT_TRUE(h.RowsHaveInk(0, 16));
  EXPECT_FALSE(h.RowsHaveInk(17, 40)) << "horizontal: one line";
}

TEST(GdiHelpers, GameFontsAreShiftJisFixedPitch) {
  HFONT font = CreateGameFont(12, 1, 1);
  ASSERT_NE(font, nullptr);
  LOGFONTA lf;
  GetObjectA(font, sizeof lf, &lf);
  // A negative height asks for the height of the characters, not of the line cell with its
  // internal leading.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  DeleteObject(font);
  font = CreateGothicFixedFont(14);
  GetObjectA(font, sizeof lf, &lf);
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック") << "face from string 22842";
  EXPECT_EQ(lf.lfOutPrecision, OUT_TT_PRECIS);
  DeleteObject(font);
}

TEST(GdiHelpers, CentringAndLayout) {
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 50, 50, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
  // Larger than the screen: plain centring would give a negative corner, for example (1920 - 5000)
  // / 2 = -1540, and the title edge would be out of reach, so the corner stops at 0.
  CenterWindow(w, 5000, 4000);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  CenterWindow(w, 200, 100);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 200) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2);
  DestroyWindow(w);
  EXPECT_TRUE(IsMaximizeCommand(SC_MAXIMIZE));
  // Windows uses the low four bits of a WM_SYSCOMMAND command itself, so they must be masked off
  // before comparing.
  EXPECT_TRUE(IsMaximizeCommand(SC_MAXIMIZE | 2));
  EXPECT_FALSE(IsMaximizeCommand(SC_MINIMIZE));
}

namespace {
INT_PTR CALLBACK PlainDialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }
}  // namespace

TEST(GdiHelpers, DialogLaidOutFromItsTemplate) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(114), nullptr, PlainDialog, 0);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(LayoutDialogFromTemplate(dialog, 114), 1);
  RECT r;
  GetWindowRect(dialog, &r);
  EXPECT_EQ(r.right - r.left, ScaleDialogX(200));
  EXPECT_EQ(r.bottom - r.top, ScaleDialogY(78) + GetSystemMetrics(SM_CYCAPTION));
  HWND ok = GetDlgItem(dialog, IDOK);
  GetWindowRect(ok, &r);
  // The template places the button relative to the dialog's client area, while GetWindowRect
  // answers in screen coordinates.
  POINT p = {r.left, r.top};
  ScreenToClient(dialog, &p);
  EXPECT_EQ(p.x, ScaleDialogX(75));
  EXPECT_EQ(p.y, ScaleDialogY(56));
  EXPECT_EQ(r.right - r.left, ScaleDialogX(50));
  EXPECT_EQ(LayoutDialogFromTemplate(dialog, 9999), 0);
  DestroyWindow(dialog);
}

namespace {
WNDPROC g_statusProc = nullptr;
int g_erases = 0;
// Counts the erase and passes every message on to the bar's own procedure, so the bar behaves as
// before.
LRESULT CALLBACK CountErase(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND) g_erases++;
  return CallWindowProcA(g_statusProc, w, m, wp, lp);
}
}  // namespace

TEST(StatusBar, ErasesOnlyForANarrowerText) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Static, because a window class can be registered only once in a process and the test may be
  // repeated in the same run.
  static int registered = RegisterStatusBarClass(instance);
  ASSERT_EQ(registered, 1);
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr, instance,
                                nullptr);
  HWND bar = CreateWindowExA(0, "KV_StatusBar", "", WS_CHILD | WS_VISIBLE | kStatusBarSunken, 0, 0, 300, 20, parent,
                             nullptr, instance, nullptr);
  ASSERT_NE(bar, nullptr);
  // Finishes the first paint before the counting procedure goes in, so that its erase isn't
  // counted.
  UpdateWindow(bar);
  g_statusProc = (WNDPROC)SetWindowLongPtrA(bar, GWLP_WNDPROC, (LONG_PTR)CountErase);
  g_erases = 0;
  // No messages are pumped before the count is read, so an erase must happen within SetWindowTextA
  // to be seen.
  SetWindowTextA(bar, "とても長いお知らせの文");
  EXPECT_EQ(g_erases, 0) << "a longer text paints over the old one";
  SetWindowTextA(bar, "短い");
  EXPECT_EQ(g_erases, 1) << "a shorter one erases the old text's background";
  char text[64];
  GetWindowTextA(bar, text, sizeof text);
  EXPECT_STREQ(text, "短い");
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), 256);
  DestroyWindow(parent);
}

TEST(Controls, ToolTipAndButtons) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  InitCommonControls();
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, instance, nullptr);
  HWND button = CreateButtonControl(parent, 77, 5, 5, 60, 20, BS_PUSHBUTTON, "決定", nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(GetDlgCtrlID(button), 77);
  // The caller passed only BS_PUSHBUTTON; the tab stop is added by CreateButtonControl.
  EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP);
  char text[16];
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "決定");
  ToolTip tip(instance, parent);
  ASSERT_EQ(tip.IsValid(), 1);
  EXPECT_EQ(tip.AddTool(button, "部隊を選ぶ"), 1);
  // In the parent's client coordinates, below the button, which ends at y 25, so the two tools
  // don't overlap and count as two.
  RECT area = {0, 40, 50, 60};
  EXPECT_EQ(tip.AddToolRect(parent, &area, "範囲"), 1);
  EXPECT_EQ(SendMessageA(tip.GetWindow(), TTM_GETTOOLCOUNT, 0, 0), 2);
  DestroyWindow(parent);
}
