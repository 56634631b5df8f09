// net_play_test.cpp -- the Windows side of network play: two timed notices open at once keep
// their own texts and callbacks, the leave notice's title, text and session close, the wait
// dialog that ends by itself once nobody is busy, and the application object that is forgotten
// when it is deleted.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "display/net_play_win32.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/game_session.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "support/app_object.h"
#include "support/timed_notice_win32.h"
#include "tests/win32/win_test_support.h"

namespace {

// The callbacks take no argument, so they can only report through these file-level counters. The
// counters outlive a test run, which is why the test sets them to 0 before it opens a notice.
int g_first = 0, g_second = 0;
void First() { ++g_first; }
void Second() { ++g_second; }

TEST(NetPlayWin32, TwoNoticesOpenAtOnceKeepTheirOwnTextsAndCallbacks) {
  g_first = g_second = 0;
  ShowTimedNotice(nullptr, "P2さんが終了または切断しました。", "Orvanta", First, 200);
  // Taken before the second notice opens, because the same getter is asked again afterwards and
  // must then give the newer window.
  HWND one = GetTimedNoticeWindow();
  ShowTimedNotice(nullptr, "P3さんが終了または切断しました。", "Orvanta", Second, 400);
  HWND two = GetTimedNoticeWindow();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  ASSERT_NE(one, two);
  EXPECT_EQ(std::string(GetTimedNoticeText(one)), "P2さんが終了または切断しました。");
  EXPECT_EQ(std::string(GetTimedNoticeText(two)), "P3さんが終了または切断しました。");
  // The lifetimes differ, 200 and 400 ms, so the first notice ends while the second is still open.
  // A callback kept in one shared place would show here as counts other than 1 and 1.
  PumpUntil([&] { return !IsWindow(one) && !IsWindow(two); });
  EXPECT_FALSE(IsWindow(one));
  EXPECT_FALSE(IsWindow(two));
  EXPECT_EQ(g_first, 1);
  EXPECT_EQ(g_second, 1);
}

TEST(NetPlayWin32, TheLeaveNoticeShowsOverTheFrameAndClosesTheSessionWhenItEnds) {
  ASSERT_EQ(AllocGameData(), 1);
  InstallNetPlayWin32Hooks();
  {
    // The inner block destroys the session before the hooks are taken out and the game tables are
    // freed.
    GameSession session;
    session.CreateSessionObjects();
    ASSERT_NE(session.dpSession, nullptr);
    ShowLeaveNotice(-1, 1);
    HWND notice = GetTimedNoticeWindow();
    ASSERT_NE(notice, nullptr);
    Pump();
    SaveWindowShot(notice, ShotPath("net_leave_notice.bmp"));
    char title[64] = "";
    GetWindowTextA(notice, title, sizeof title);
    EXPECT_EQ(std::string(title), "Orvanta");
    EXPECT_EQ(std::string(GetTimedNoticeText(notice)), "ネットワークから切断されました。終了します。");
    char kept[128] = "";
    GetDlgItemTextA(notice, kTimedNoticeTextControl, kept, sizeof kept);
    EXPECT_EQ(std::string(kept), "ネットワークから切断されました。終了します。") << "another program reads it there";
    // SendMessageA returns only after the notice has handled the message, so the window and the
    // session can be checked at once, without pumping or waiting out the real time.
    SendMessageA(notice, WM_TIMER, 1, 0);  // its 3,000 ms are up
    EXPECT_FALSE(IsWindow(notice));
    EXPECT_EQ(session.dpSession, nullptr) << "the session was closed";
  }
  SetNetPlayHooks(nullptr);
  SetSessionClosePoster(nullptr);
  FreeGameData();
}

TEST(NetPlayWin32, TheWaitDialogShowsWhileAMachineIsBusyAndEndsByItself) {
  ASSERT_EQ(AllocGameData(), 1);
  {
    GameSession session;
    session.CreateSessionObjects();
    // The play mode lives with the game tables, so it is set only between AllocGameData and
    // FreeGameData.
    SetLocalGame(1);
    EXPECT_EQ(ShowWaitForOthers(nullptr), 0) << "a local game never waits";
    SetLocalGame(0);
    ResetNetPlayState();
    SetNetBusy(kBusySetUp, 0);
    EXPECT_EQ(ShowWaitForOthers(nullptr), 0) << "nobody is busy";
    RequestTurnPhaseRelay(2, 4);  // this guest asked the host to end its phase (the send fails here)
    SetNetBusy(kBusyReplay, 1);
    ASSERT_EQ(ShowWaitForOthers(nullptr), 1);
    HWND dialog = GetWaitForOthersDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    Pump();
    SaveWindowShot(dialog, ShotPath("net_wait_dialog.bmp"));
    EXPECT_EQ(ShowWaitForOthers(nullptr), 1);
    EXPECT_EQ(GetWaitForOthersDialog(), dialog) << "made once";
    // Pumping lets the dialog handle its messages for 700 ms, which gives it the chance to end too
    // early while the replay flag is still 1.
    PumpFor(700);
    EXPECT_TRUE(IsWindow(dialog)) << "still busy";
    // Clearing the flag is all the test does to end the dialog. No call closes it, so it has to
    // notice the change while messages are pumped.
    SetNetBusy(kBusyReplay, 0);
    PumpUntil([&] { return !IsWindow(dialog); });
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetWaitForOthersDialog(), nullptr);
    // Put back to a local game before the tables go.
    SetLocalGame(1);
  }
  FreeGameData();
}

TEST(NetPlayWin32, TheApplicationObjectIsForgottenWhenDeleted) {
  ASSERT_EQ(CreateAppObject(GetModuleHandleA(nullptr), nullptr), 1);
  ASSERT_NE(GetAppObject(), nullptr);
  DeleteAppObject();
  EXPECT_EQ(GetAppObject(), nullptr);
  // Deleting the object must also leave no resource library handle behind for later callers.
  EXPECT_EQ(GetResourceLibraryInstance(), nullptr);
  DeleteAppObject();  // a second time does nothing
}

}  // namespace
