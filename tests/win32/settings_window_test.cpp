// Win32 tests of the environment settings dialog (Apply then Cancel, OK without a change, the
// font-size radios and the chime count), the thinking progress window (fed, and closed when the
// map view is gone) and the timed notice (its callback once, and no timer at time 0).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "dialogs/environment_dialog_win32.h"
#include "dialogs/environment_settings.h"
#include "display/main_frame.h"
#include "display/window_placement.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "network/play_mode.h"
#include "support/timed_notice_win32.h"
#include "tests/win32/win_test_support.h"
#include "think/think_progress_win32.h"

namespace {

// The wParam of each WM_SETTINGSCHANGED the probe window got, oldest first. SetUp empties it once
// per test, not per dialog run, so a test that opens the dialog twice still sees the first run's
// entry.
std::vector<WPARAM> g_changes;

LRESULT CALLBACK ProbeProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SETTINGSCHANGED) {
    g_changes.push_back(wp);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// The window class is registered on the first call only, since it outlives each test's window. The
// probe is created without WS_VISIBLE and serves as the owner that the settings dialog reports to.
HWND MakeProbe() {
  static int registered = 0;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TavSettingsProbe";
    RegisterClassA(&wc);
    registered = 1;
  }
  return CreateWindowExA(0, "TavSettingsProbe", "probe", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// The person's steps, one per timer tick, on the open settings dialog.
std::vector<void (*)(HWND)> g_steps;
// Index of the next step to run. Once it equals the number of steps, each further tick goes to the
// hang guard instead.
size_t g_step = 0;
DWORD g_stepsDoneAt = 0;  // the hang guard's start

HWND FindSettingsDialog() { return FindWindowA(nullptr, "環境設定"); }

// Runs from the timer while the dialog's own message loop is pumping, so a tick may come before
// the dialog exists; that tick uses up no step. The index moves on before the step's body runs, so
// a tick that arrives while a step is still pumping messages takes the next step, not the same one
// again.
VOID CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindSettingsDialog();
  if (!dialog) return;
  if (g_step < g_steps.size()) g_steps[g_step++](dialog);
  else if (PastWaitLimit(&g_stepsDoneAt)) EndDialog(dialog, 99);  // do not hang
}

// Returns only when the dialog has closed, so a list of steps should end with one that closes it.
// The steps are plain function pointers and cannot capture, which is why the tests hand values out
// through static locals. The timer belongs to no window, so the id SetTimer returned is the one
// needed to stop it.
void RunSettings(HWND owner, std::vector<void (*)(HWND)> steps) {
  g_steps = steps;
  g_step = 0;
  g_stepsDoneAt = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, Drive);
  SetConfig(owner);
  KillTimer(nullptr, timer);
}

// CheckDlgButton sets the mark without notifying the page, so the click notification that a real
// press would cause is sent by hand.
void Click(HWND page, int id, int checked) {
  CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    g_changes.clear();
    EnvironmentSettings* env = GetEnvironmentSettings();
    // Every setting starts at zero, so the three set below are the only ones a dialog can show as
    // chosen beforehand.
    memset(env, 0, sizeof *env);
    env->partySw = 1;
    env->chimeCnt = 3;
    env->scrollWidth = 8;
    probe_ = MakeProbe();
  }
  void TearDown() override {
    DestroyWindow(probe_);
    FreeGameData();
  }
  HWND probe_ = nullptr;
};

// The first step unticks the party labels, which must disable the font-size radio, and ticks the
// music. Apply then sends the single change message with 1. Cancel must neither send another nor
// undo what was applied, and the untouched scroll width stays 8.
TEST_F(SettingsWindowTest, ApplyThenCancelKeepsTheAppliedValues) {
  static int fontEnabledBefore = -1, fontEnabledAfter = -1;
  RunSettings(probe_, {
                          [](HWND) {
                            HWND map = GetEnvironmentPage(1);
                            fontEnabledBefore = IsWindowEnabled(GetDlgItem(map, kEnvFontLarge));
                            Click(map, kEnvPartyLabels, 0);
                            fontEnabledAfter = IsWindowEnabled(GetDlgItem(map, kEnvFontLarge));
                            Click(GetEnvironmentPage(3), kEnvMusic, 1);
                          },
                          [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kEnvironmentApply, BN_CLICKED), 0); },
                          [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
                      });
  EXPECT_EQ(fontEnabledBefore, 1);
  EXPECT_EQ(fontEnabledAfter, 0);
  EXPECT_EQ(g_changes, (std::vector<WPARAM>{1}));
  EXPECT_EQ(GetEnvironmentSettings()->partySw, 0);
  EXPECT_EQ(GetEnvironmentSettings()->musicSw, 1);
  EXPECT_EQ(GetEnvironmentSettings()->scrollWidth, 8);
  EXPECT_EQ(GetEnvironmentPage(0), nullptr);  // released at closing
}

// The list's entries count from 0 and the chimes from 1: the stored 3 shows as entry 2, and
// choosing entry 9 stores 10.
TEST_F(SettingsWindowTest, OkWithoutAChangeSendsZeroAndTheChimeCountShowsItsEntry) {
  static LRESULT shown = -1;
  RunSettings(probe_, {
                          [](HWND) { shown = SendDlgItemMessageA(GetEnvironmentPage(3), kEnvChimeCount, CB_GETCURSEL, 0, 0); },
                          [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); },
                      });
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(g_changes, (std::vector<WPARAM>{0}));
  RunSettings(probe_, {
                          [](HWND) {
                            HWND sound = GetEnvironmentPage(3);
                            SendDlgItemMessageA(sound, kEnvChimeCount, CB_SETCURSEL, 9, 0);
                            // CB_SETCURSEL does not raise CBN_SELCHANGE, so the page has to be
                            // told of the new choice.
                            SendMessageA(sound, WM_COMMAND, MAKEWPARAM(kEnvChimeCount, CBN_SELCHANGE),
                                         (LPARAM)GetDlgItem(sound, kEnvChimeCount));
                          },
                          [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); },
                      });
  EXPECT_EQ(GetEnvironmentSettings()->chimeCnt, 10);
  // The list still holds the 0 from the first run, so only its last entry is checked.
  EXPECT_EQ(g_changes.back(), 1u);
}

TEST_F(SettingsWindowTest, ThinkingWindowFollowsReportsAndClosesWithoutTheMapView) {
  SetLocalGame(1);
  HWND view = CreateWindowExA(0, "STATIC", "view", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  SetSlotWindow(kSlotMapView, view);
  ThinkMemoryWndMain(probe_);
  HWND window = GetThinkMemoryWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_NE(GetActiveWindow(), window);  // it does not take the focus
  NotifyThinkMemory(30);
  NotifyThinkMemory(30);
  PumpFor(100);
  EXPECT_EQ(GetThinkMemoryWindow(), window);
  DestroyWindow(view);
  // Destroying the view does not empty its slot here, so the test clears it; the next report then
  // finds no map view and closes the thinking window.
  SetSlotWindow(kSlotMapView, nullptr);
  NotifyThinkMemory(31);
  EXPECT_EQ(GetThinkMemoryWindow(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  // A network game shows nothing.
  SetLocalGame(0);
  ThinkMemoryWndMain(probe_);
  EXPECT_EQ(GetThinkMemoryWindow(), nullptr);
  SetLocalGame(1);
}

int g_noticeCalls = 0;
void CountNotice() { g_noticeCalls++; }

// With time 100 the notice closes by itself and calls back once. With time 0 it stays up until OK,
// and that way of closing does not call back, so the count remains 1.
TEST_F(SettingsWindowTest, TimedNoticeCallsItsCallbackOnceOrWaitsForOk) {
  g_noticeCalls = 0;
  EXPECT_EQ(ShowTimedNotice(probe_, "通信が切れました。", "お知らせ", CountNotice, 100), 1);
  ASSERT_NE(GetTimedNoticeWindow(), nullptr);
  // The notice's timer fires only while messages are dispatched, so the test has to pump until the
  // window is gone.
  PumpUntil([] { return GetTimedNoticeWindow() == nullptr; });
  EXPECT_EQ(GetTimedNoticeWindow(), nullptr);
  EXPECT_EQ(g_noticeCalls, 1);
  EXPECT_EQ(ShowTimedNotice(probe_, "待っています", nullptr, CountNotice, 0), 1);
  HWND notice = GetTimedNoticeWindow();
  ASSERT_NE(notice, nullptr);
  PumpFor(300);
  EXPECT_TRUE(IsWindow(notice));
  SendMessageA(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindow(notice));
  EXPECT_EQ(g_noticeCalls, 1);
}

}  // namespace
