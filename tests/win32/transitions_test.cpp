// The timed transitions under Wine: each effect run on a window's timer 2050, its first, middle
// and last frames photographed and matched pixel by pixel with the bitmap the window paints, and
// message 2038 at its end; the zoom's frames the same way; the page switcher's two blank pages
// changed by a click on a tab.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/dib_bitmap.h"
#include "graphics/transitions.h"
#include "graphics/transitions_win32.h"
#include "tests/win32/win_test_support.h"

namespace {

enum { kWidth = 192, kHeight = 144, kColumns = 8, kRows = 6 };

DibBitmap* g_shown = nullptr;  // what the view paints
int g_doneMessages = 0;

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (g_shown && g_shown->GetBitmap()) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, (HBITMAP)g_shown->GetBitmap());
        BitBlt(dc, 0, 0, g_shown->GetWidth(), g_shown->GetHeight(), memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case kTransitionDoneMessage:
      g_doneMessages++;
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow(const char* className, WNDPROC proc, int width, int height) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  wc.lpszClassName = className;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  HWND window = CreateWindowA(className, className, WS_POPUP | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(window);
  return window;
}

// Pixels of the shot of `window` (written by SaveWindowShot) that differ from the bitmap's
// colours; -1 when the shot is unreadable or of another size.
int CountMismatches(const std::string& path, const DibBitmap& bitmap) {
  const Shot shot = ReadShot(path);
  if (shot.width != bitmap.GetWidth() || shot.height != bitmap.GetHeight()) return -1;
  int wrong = 0;
  for (int y = 0; y < shot.height; y++)
    for (int x = 0; x < shot.width; x++) {
      const DibColor& c = bitmap.GetColors()[*bitmap.GetPixelAddress(x, y)];
      wrong += shot.At(x, y) != ((uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue);
    }
  return wrong;
}

// Photographs the window until the shot shows the bitmap; the mismatches of the last shot. A
// quiet machine shows it at the first or second shot, a loaded one may take seconds to bring the
// painted window to the screen: the limit is the shared wait limit, which only guards against a
// window that never shows it. After one shot
// has waited out the limit the drawing is at fault, not the machine: the later shots take one
// look each, so that the fault fails the test in a minute and not in one for every shot.
bool g_shotWaitedOut = false;
int ShootWhenShown(HWND window, const std::string& path, const DibBitmap& bitmap) {
  const DWORD start = GetTickCount(), limit = g_shotWaitedOut ? 0 : kWaitLimitMs;
  int wrong = -1;
  UpdateWindow(window);
  GdiFlush();
  do {
    // Waiting (without taking a message) lets the painted window reach the screen.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    SaveWindowShot(window, path);
    wrong = CountMismatches(path, bitmap);
  } while (wrong != 0 && GetTickCount() - start < limit);
  if (wrong != 0) g_shotWaitedOut = true;
  return wrong;
}

// Old picture: deep blue with grey diagonals; new: an orange and green checker of cells with a
// white cross.
void PaintPictures(DibBitmap* old, DibBitmap* picture) {
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      *old->GetPixelAddress(x, y) = (uint8_t)((x + y) % 24 < 4 ? 5 : 1);
      const int c = x / (kWidth / kColumns), r = y / (kHeight / kRows);
      const int cross = (x >= kWidth / 2 - 4 && x < kWidth / 2 + 4) || (y >= kHeight / 2 - 4 && y < kHeight / 2 + 4);
      *picture->GetPixelAddress(x, y) = (uint8_t)(cross ? 3 : (c + r) % 2 ? 4 : 2);
    }
}

const DibColor kColours[256] = {{0, 0, 0, 0},       {160, 0, 0, 0},     {0, 160, 255, 0},
                                {255, 255, 255, 0}, {0, 176, 32, 0},    {128, 128, 128, 0}};

TEST(TransitionsWin32, EachEffectRunsOnTheTimerToTheNewPictureAndSaysSo) {
  HWND window = MakeWindow("TavTransitionView", ViewProc, kWidth, kHeight);
  ASSERT_NE(window, nullptr);
  const char* names[] = {"", "rect", "rows", "slide", "interleave", "strips", "widening"};
  for (int effect = kTransitionGrowingRect; effect <= kTransitionWideningStrips; effect++) {
    SCOPED_TRACE(names[effect]);
    DibBitmap destination(window, kWidth, -kHeight, kColours), picture(window, kWidth, -kHeight, kColours);
    ASSERT_TRUE(destination.IsValid());
    PaintPictures(&destination, &picture);
    g_shown = &destination;
    SetTransitionImages(&destination, &picture, kColumns, kRows, 4, 3);
    const int ticks = CountTransitionTicks(effect);
    ASSERT_GE(ticks, 3);
    const int shotAt[3] = {1, ticks / 2 + 1, ticks};
    const char* shotName[3] = {"first", "middle", "last"};
    std::vector<int> mismatches;
    g_doneMessages = 0;
    ASSERT_EQ(StartTransitionTimer(window, effect, 30), 1);
    EXPECT_EQ(GetRunningTransitionEffect(), effect);
    const DWORD start = GetTickCount();
    int next = 0;
    while ((next < 3 || !g_doneMessages) && GetTickCount() - start < kWaitLimitMs) {
      MSG msg;
      if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        continue;
      }
      DispatchMessageA(&msg);
      if (next < 3 && GetTransitionState()->tick == shotAt[next]) {
        char name[64];
        snprintf(name, sizeof name, "transition-%d-%s-%s.bmp", effect, names[effect], shotName[next]);
        mismatches.push_back(ShootWhenShown(window, ShotPath(name), destination));
        next++;
      }
    }
    EXPECT_EQ(mismatches, std::vector<int>({0, 0, 0})) << "each shot shows the picture as it is";
    EXPECT_EQ(g_doneMessages, 1) << "2038 once, at the end";
    EXPECT_EQ(GetRunningTransitionEffect(), 0);
    EXPECT_EQ(GetTransitionState()->tick, ticks);
    int changed = 0, same = 0;
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++) {
        same += *destination.GetPixelAddress(x, y) == *picture.GetPixelAddress(x, y);
        changed++;
      }
    EXPECT_EQ(same, changed) << "the new picture stands whole";
    g_shown = nullptr;
  }
  // The zoom, a step a repaint: its first, middle and last frames as the window shows them.
  {
    DibBitmap destination(window, kWidth, -kHeight, kColours), picture(window, kWidth, -kHeight, kColours);
    PaintPictures(&destination, &picture);
    g_shown = &destination;
    SetTransitionImages(&destination, &picture, kColumns, kRows, 6, 1);
    std::vector<int> mismatches, results;
    const char* shotName[6] = {"first", "", "", "middle", "", "last"};
    for (int step = 0; step < 6; step++) {
      results.push_back(StepZoomTransition(window));
      InvalidateRect(window, nullptr, FALSE);
      if (!*shotName[step]) continue;
      const std::string name = std::string("transition-zoom-") + shotName[step] + ".bmp";
      mismatches.push_back(ShootWhenShown(window, ShotPath(name.c_str()), destination));
    }
    EXPECT_EQ(results, std::vector<int>({1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(mismatches, std::vector<int>({0, 0, 0}));
    EXPECT_EQ(memcmp(destination.GetBits(), picture.GetBits(), (size_t)destination.GetStride() * kHeight), 0);
    g_shown = nullptr;
  }
  // No effect 7; and a stop without the message says nothing.
  EXPECT_EQ(StartTransitionTimer(window, 7, 30), 0);
  g_doneMessages = 0;
  StopTransitionTimer(window, 0);
  Pump();
  EXPECT_EQ(g_doneMessages, 0);
  DestroyWindow(window);
}

HWND g_tab = nullptr;

LRESULT CALLBACK PagesHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == (UINT)TCN_SELCHANGE) {
    SwitchTransitionPage(g_tab);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(TransitionsWin32, APageSwitcherClickShowsTheOtherBlankPage) {
  InitCommonControls();
  HWND host = MakeWindow("TavTransitionPages", PagesHostProc, 420, 260);
  ASSERT_NE(host, nullptr);
  g_tab = CreateWindowA(WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 400, 240, host, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(g_tab, nullptr);
  ASSERT_EQ(CreateTransitionPages(g_tab), 1);
  EXPECT_EQ(SendMessageA(g_tab, TCM_GETITEMCOUNT, 0, 0), 2);
  HWND first = GetTransitionPage(0), second = GetTransitionPage(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));
  RECT page;
  GetWindowRect(second, &page);
  RECT tab;
  GetWindowRect(g_tab, &tab);
  EXPECT_TRUE(page.left > tab.left && page.right < tab.right && page.top > tab.top && page.bottom < tab.bottom)
      << "the page lies inside the tab's frame";
  Pump();
  SaveWindowShot(host, ShotPath("transition-pages-1.bmp"));
  // A click on the second tab.
  RECT item;
  SendMessageA(g_tab, TCM_GETITEMRECT, 1, (LPARAM)&item);
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageA(g_tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(g_tab, WM_LBUTTONUP, 0, at);
  PumpUntil([&] { return IsWindowVisible(second) != FALSE; });
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_EQ(SendMessageA(g_tab, TCM_GETCURSEL, 0, 0), 1);
  Pump();
  SaveWindowShot(host, ShotPath("transition-pages-2.bmp"));
  DestroyTransitionPages();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(GetTransitionPage(0), nullptr);
  DestroyWindow(host);
}

}  // namespace
