// The support library's log window under Wine: its class named by the time, its lines in a
// fixed-pitch font with the list widened to the longest, the four system-menu items, a line
// typed into the resource library's input dialog, the command hooks, and the close timer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/debug_window_win32.h"
#include "tests/win32/dialog_script.h"
#include "tests/win32/win_test_support.h"

namespace {

// A log window that counts its command hooks.
class CountingLog : public DebugWindow {
 public:
  int calls[3] = {0, 0, 0};
  // The comma operator counts the call and then yields 0, the same result the second test expects
  // from the hooks of a plain DebugWindow.
  int OnCommand1() override { return ++calls[0], 0; }
  int OnCommand2() override { return ++calls[1], 0; }
  int OnCommand3() override { return ++calls[2], 0; }
};

std::string Line(HWND list, int index) {
  char text[1100] = "";
  // LB_GETTEXT takes no buffer size, so the length is asked first: 1099 characters and the
  // terminator fit, 1100 are not copied. For an index outside the list both messages fail, and the
  // empty string is returned.
  if (SendMessageA(list, LB_GETTEXTLEN, (WPARAM)index, 0) < (LRESULT)sizeof text)
    SendMessageA(list, LB_GETTEXT, (WPARAM)index, (LPARAM)text);
  return text;
}

std::string MenuText(HMENU menu, UINT id) {
  char text[64] = "";
  // When the menu has no item with this id nothing is found and the result is empty, so a missing
  // item fails the comparison of its text.
  GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

TEST(DebugWindowWin32, LogsLinesTakesInputRunsItsHooksAndClosesItself) {
  CountingLog log;
  SYSTEMTIME before;
  // Read before Create, because the class name is made from the time at which the window is
  // created.
  GetSystemTime(&before);
  ASSERT_EQ(log.Create(nullptr, "ログ", 60, 60, 360, 200), 1);
  EXPECT_EQ(log.Create(nullptr, "ログ", 60, 60, 360, 200), 0) << "one window an object";
  HWND window = log.GetWindow();
  ASSERT_NE(window, nullptr);
  const std::string name = log.WindowClassName();
  EXPECT_EQ(name.compare(0, 8, "DEBUGWIN"), 0) << name;
  char day[8];
  snprintf(day, sizeof day, "%d", before.wDay);
  // The day follows the eight letters of DEBUGWIN and has no leading zero: on the 7th one
  // character is compared at offset 8, on the 17th two.
  EXPECT_EQ(name.compare(8, strlen(day), day), 0) << name << ": the day comes first";
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  EXPECT_EQ(name, className);

  HWND list = log.GetList();
  ASSERT_NE(list, nullptr);
  // AddLine formats like printf and returns the index of the new line, here 0, 1 and 2 in turn.
  EXPECT_EQ(log.AddLine("ターン %d 開始", 3), 0);
  const std::string longLine(120, 'W');
  EXPECT_EQ(log.AddLine("%s", longLine.c_str()), 1);
  EXPECT_EQ(log.AddLine("第%d部隊 %s", 5, "移動"), 2);
  EXPECT_EQ(log.ReplaceLine(2, "第%d部隊 %s", 5, "攻撃"), 1);
  EXPECT_EQ(log.ReplaceLine(9, "nothing"), 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Line(list, 0), "ターン 3 開始");
  EXPECT_EQ(Line(list, 2), "第5部隊 攻撃");
  // The list scrolls as wide as its longest line and 32 pixels more, in a fixed-pitch font.
  HDC dc = GetDC(list);
  // A DC from GetDC starts with the system's default font, so the list's own font has to be
  // selected before the text is measured.
  HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
  SIZE wide = {}, narrow = {};
  GetTextExtentPoint32A(dc, longLine.c_str(), (int)longLine.size(), &wide);
  GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), wide.cx + 32);
  // Four times 30 is 120, the length of the W line, so the two widths agree when both letters have
  // the same width.
  EXPECT_EQ(narrow.cx * 30, wide.cx) << "i as wide as W";
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);

  HMENU menu = GetSystemMenu(window, FALSE);
  EXPECT_EQ(MenuText(menu, kDebugMenuInput), "&Input1");
  EXPECT_EQ(MenuText(menu, kDebugMenuCommand1), "Command&1");
  EXPECT_EQ(MenuText(menu, kDebugMenuCommand2), "Command&2");
  EXPECT_EQ(MenuText(menu, kDebugMenuCommand3), "Command&3");
  // The second command is sent twice, so the expected counts 1, 2, 1 also show a command that
  // reaches the wrong hook.
  for (UINT id : {kDebugMenuCommand1, kDebugMenuCommand2, kDebugMenuCommand3, kDebugMenuCommand2})
    SendMessageA(window, WM_SYSCOMMAND, id, 0);
  EXPECT_EQ(log.calls[0], 1);
  EXPECT_EQ(log.calls[1], 2);
  EXPECT_EQ(log.calls[2], 1);

  // "&Input1": the text-input dialog of the resource library takes 128 characters.
  int limit = 0;
  // The SendMessageA in the last argument returns after the dialog has closed; until then the
  // dialog's own message loop runs the timer that plays these steps.
  dialogscript::Play({[&](HWND dialog) {
                        HWND edit = GetDlgItem(dialog, 1001);
                        limit = (int)SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
                        SetWindowTextA(edit, "入力した行");
                      },
                      [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDOK, 0); }},
                     [&] { return (int)SendMessageA(window, WM_SYSCOMMAND, kDebugMenuInput, 0); });
  EXPECT_EQ(limit, kDebugInputChars);
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(Line(list, 3), "入力した行");
  dialogscript::Play({[](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }},
                     [&] { return (int)SendMessageA(window, WM_SYSCOMMAND, kDebugMenuInput, 0); });
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 4) << "a cancelled input adds nothing";

  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  SaveWindowShot(window, ShotPath("debug-window.bmp"));

  const DWORD start = GetTickCount();
  ASSERT_EQ(log.CloseAfter(200), 1);
  PumpUntil([&] { return !IsWindow(window); });
  EXPECT_FALSE(IsWindow(window));
  // The bound lies 50 ms under the 200 asked for, which leaves room for the coarse steps of
  // GetTickCount. The unsigned difference stays right when the counter wraps.
  EXPECT_GE(GetTickCount() - start, 150u);
  EXPECT_EQ(log.GetWindow(), nullptr);
  EXPECT_EQ(log.AddLine("after"), -1);
  EXPECT_EQ(log.CloseAfter(10), 0);
}

TEST(DebugWindowWin32, DeletingTheObjectDestroysItsWindowAndClass) {
  DebugWindow* log = new DebugWindow;
  ASSERT_EQ(log->Create(nullptr, "ログ", 0, 0, 200, 100), 1);
  HWND window = log->GetWindow();
  // Copied now, since the class is looked up by this name after the object is gone.
  const std::string name = log->WindowClassName();
  EXPECT_EQ(log->OnCommand1() + log->OnCommand2() + log->OnCommand3(), 0);
  delete log;
  EXPECT_FALSE(IsWindow(window));
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), name.c_str(), &wc));
}

}  // namespace
