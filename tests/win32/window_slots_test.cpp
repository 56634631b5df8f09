// The window-slot manager under Wine with stand-in windows: fan-out orders, toggling, closing,
// showing the player's windows, enabling around dialogs, and places and sizes that survive
// closing and reopening.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"

namespace {

struct Received {
  int slot;
  UINT message;
  WPARAM wParam;
};
std::vector<Received> g_received;

// Records the messages under test in order of arrival and passes the rest to the default
// procedure. On WM_CHATCLOSE the window destroys itself, because CloseWindowSlot() on the chat
// slot only gets this message through; without that DestroyWindow the ClosingBySlot test would
// still find the chat window alive.
LRESULT CALLBACK RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_TOOLREFRESH || m == WM_PHASECHANGED || m == WM_CHATCLOSE || m == WM_APP) {
    g_received.push_back({(int)GetWindowLongPtrA(w, GWLP_USERDATA), m, wp});
    if (m == WM_CHATCLOSE) DestroyWindow(w);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// MDI children need DefMDIChildProcA as their default procedure; with DefWindowProcA the MDI
// client would miss activation, minimising and sizing.
LRESULT CALLBACK ChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProcA(w, m, wp, lp); }

// No MDI client is passed on, so a size change of the frame, such as the one a menu bar causes,
// leaves the client at the 780 x 560 given in SetUp().
LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefFrameProcA(w, nullptr, m, wp, lp); }

class WindowSlotsTest : public ::testing::Test {
 protected:
  // Builds a fresh frame, MDI client and slot table for each test. If the assertion on the game
  // data fails, googletest skips the test body but still runs TearDown().
  void SetUp() override {
    ASSERT_EQ(AllocGameData(), 1);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Window classes last as long as the process, while the fixture is built anew for each test,
    // so they are registered only the first time.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc = {};
      wc.hInstance = instance;
      wc.lpfnWndProc = RecordingProc;
      wc.lpszClassName = "TavSlotTestPopup";
      RegisterClassA(&wc);
      wc.lpfnWndProc = ChildProc;
      wc.lpszClassName = "TavSlotTestChild";
      RegisterClassA(&wc);
      wc.lpfnWndProc = FrameProc;
      wc.lpszClassName = "TavSlotTestFrame";
      RegisterClassA(&wc);
      registered = true;
    }
    // Hidden where visibility does not matter: Wine without a window manager waits two
    // seconds for every visible top-level window it hides or destroys.
    frame_ = CreateWindowExA(0, "TavSlotTestFrame", "frame", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr,
                             nullptr, instance, nullptr);
    CLIENTCREATESTRUCT ccs = {nullptr, 2950};
    client_ = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 560, frame_,
                              nullptr, instance, &ccs);
    ResetWindowSlots();
    SetSlotParents(frame_, client_);
    InstallWindowSlotHooks();
    // -1, -1 stands for a slot without a saved place, so no test inherits a position from another.
    for (int slot = 0; slot < kSlotCount; slot++) GetSettings()->points[slot] = {-1, -1, 0};
    SetLocalGame(1);
    // EnableToolWindows() changes nothing while this flag is set, so each test starts with it
    // cleared.
    SetThinkingFlag(0);
    g_received.clear();
  }
  void TearDown() override {
    ResetWindowSlots();
    SetDisplayHooks(nullptr);
    // This also destroys the popups the frame owns and the MDI client with its children, so a test
    // may leave its windows open.
    DestroyWindow(frame_);
    SetSlotParents(nullptr, nullptr);  // the next suite must not find this frame
    FreeGameData();
  }
  // A popup owned by the frame put into a slot.
  HWND Popup(int slot, bool visible = false) {
    // With WS_POPUP the frame is the owner, not the parent: the position is in screen coordinates
    // and the popup can be visible while the frame is hidden.
    HWND w = CreateWindowExA(0, "TavSlotTestPopup", "", WS_POPUP | WS_BORDER | (visible ? WS_VISIBLE : 0), 10, 10,
                             120, 80, frame_, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(w, GWLP_USERDATA, slot);
    SetSlotWindow(slot, w);
    return w;
  }
  HWND Child(int slot, int width = 300, int height = 200) {
    MDICREATESTRUCTA c = {"TavSlotTestChild", "child", GetModuleHandleA(nullptr), 0, 0, width, height,
                          WS_OVERLAPPEDWINDOW, 0};
    // MDI children must be created through the client, which keeps track of them. The size is the
    // outer size and the position is relative to the client.
    HWND w = (HWND)SendMessageA(client_, WM_MDICREATE, 0, (LPARAM)&c);
    SetSlotWindow(slot, w);
    return w;
  }
  // Keeps the order of arrival and any repeats, so comparing with a whole list checks the order,
  // the slots left out and that no window is reached twice.
  std::vector<int> SlotsOf(UINT message) {
    std::vector<int> slots;
    for (const Received& r : g_received)
      if (r.message == message) slots.push_back(r.slot);
    return slots;
  }
  HWND frame_ = nullptr, client_ = nullptr;
};

}  // namespace

TEST_F(WindowSlotsTest, FanOutOrders) {
  for (int slot = 0; slot <= 12; slot++) Popup(slot);
  RefreshToolWindows();
  // Slots 0 to 12 are all open, so a missing number is a slot the call leaves out: here 3, 4 and
  // 12. The broadcast below leaves out 4, 11 and 12; BroadcastPhaseChanged() also drops 7 and
  // reaches 6 before 5.
  EXPECT_EQ(SlotsOf(WM_TOOLREFRESH), (std::vector<int>{5, 6, 7, 2, 1, 0, 8, 9, 10, 11}));
  g_received.clear();
  BroadcastToToolWindows(WM_PHASECHANGED, 1, 0);
  EXPECT_EQ(SlotsOf(WM_PHASECHANGED), (std::vector<int>{5, 6, 7, 1, 0, 3, 2, 8, 10, 9}));
  g_received.clear();
  BroadcastPhaseChanged(1);
  EXPECT_EQ(SlotsOf(WM_PHASECHANGED), (std::vector<int>{6, 5, 1, 0, 3, 2, 8, 10, 9}));
  g_received.clear();
  GetGameHeader()->nationInCharge = 3;
  NotifyToolPanelPhase();
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].slot, 3);
  // The phase message carries the nation in charge, set to 3 above, in wParam.
  EXPECT_EQ(g_received[0].wParam, 3u);
}

TEST_F(WindowSlotsTest, ForcedRefreshOnce) {
  Popup(0);
  ForceNextToolRefresh();
  RefreshToolWindows();
  RefreshToolWindows();
  ASSERT_EQ(g_received.size(), 2u);
  // The forced flag travels as wParam 1 and is used up by the first refresh, so the second carries
  // 0.
  EXPECT_EQ(g_received[0].wParam, 1u);
  EXPECT_EQ(g_received[1].wParam, 0u);
  EXPECT_EQ(RefreshSlotWindow(4), 0) << "a missing window";
}

TEST_F(WindowSlotsTest, ToolPanelToggleHidesAndShowsTheSameWindow) {
  HWND panel = Popup(kSlotToolPanel);
  SetWindowSlotState(kSlotToolPanel, 1);
  ToggleWindowSlot(kSlotToolPanel);  // not wanted yet: wanted, shown
  EXPECT_EQ(IsToolPanelWanted(), 1);
  EXPECT_TRUE(IsWindowVisible(panel));
  ToggleWindowSlot(kSlotToolPanel);
  EXPECT_EQ(IsToolPanelWanted(), 0);
  EXPECT_FALSE(IsWindowVisible(panel));
  ToggleWindowSlot(kSlotToolPanel);
  EXPECT_TRUE(IsWindowVisible(panel));
  EXPECT_EQ(GetSlotWindow(kSlotToolPanel), panel);
  // Hiding the panel by toggling leaves its state at 1, unlike the HQ window, which a toggle
  // destroys and sets to 0.
  EXPECT_EQ(GetWindowSlotState(kSlotToolPanel), 1);
}

TEST_F(WindowSlotsTest, ClosingBySlot) {
  HWND hq = Popup(kSlotHq);
  HWND chat = Popup(kSlotChat);
  HWND table = Child(kSlotUnitTable);
  EXPECT_EQ(OpenWindowSlot(kSlotHq), 1) << "an open slot stays as it is";
  EXPECT_EQ(GetSlotWindow(kSlotHq), hq);
  SetWindowSlotState(kSlotHq, 1);
  ToggleWindowSlot(kSlotHq);
  EXPECT_FALSE(IsWindow(hq));
  EXPECT_EQ(GetWindowSlotState(kSlotHq), 0) << "closed by the person";
  CloseWindowSlot(kSlotChat);
  EXPECT_EQ(SlotsOf(WM_CHATCLOSE), (std::vector<int>{kSlotChat}));
  EXPECT_FALSE(IsWindow(chat));
  // The result is the answer of the message sent, so 0 here means closed, while 1 below means the
  // slot was already empty.
  EXPECT_EQ(CloseWindowSlot(kSlotUnitTable), 0) << "WM_MDIDESTROY answers 0";
  EXPECT_FALSE(IsWindow(table));
  EXPECT_EQ(IsWindowSlotOpen(kSlotUnitTable), 0);
  EXPECT_EQ(CloseWindowSlot(kSlotUnitTable), 1) << "nothing to close";
}

TEST_F(WindowSlotsTest, PlayerWindowsAndDialogs) {
  HWND table = Child(kSlotUnitTable);
  HWND hq = Popup(kSlotHq, true);
  HWND info = Popup(kSlotUnitInfo, true);
  HWND command = Popup(kSlotCommand, true);
  ShowPlayerWindows(1);  // the shown flags start at 0: this sets them
  EXPECT_EQ(GetWindowSlotShown(kSlotHq), 1);
  // IsWindowVisible() also needs every parent to be visible, and the frame is hidden, so it would
  // be false for an MDI child at all times. The style bit tells whether the child itself is shown.
  // Popups are owned, not children, so IsWindowVisible() works for them.
  auto shown = [](HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown(table));
  ShowPlayerWindows(0);
  EXPECT_FALSE(shown(table));
  EXPECT_FALSE(IsWindowVisible(hq));
  EXPECT_FALSE(IsWindowVisible(info));
  EXPECT_EQ(GetWindowSlotShown(kSlotHq), 0);
  ShowPlayerWindows(1);
  EXPECT_TRUE(shown(table));
  EXPECT_TRUE(IsWindowVisible(hq));
  EXPECT_TRUE(IsWindowVisible(info));
  // A modal dialog hides the command window and brings it back.
  EXPECT_EQ(EnableToolWindows(0, 1), 1);
  EXPECT_FALSE(IsWindowVisible(command));
  EnableToolWindows(1, 1);
  EXPECT_TRUE(IsWindowVisible(command));
  // While the computer acts nothing changes.
  SetThinkingFlag(1);
  EXPECT_EQ(EnableToolWindows(0, 1), 1);
  EXPECT_TRUE(IsWindowVisible(command));
  SetThinkingFlag(0);
  ShowCommandWindow(0);
  EXPECT_FALSE(IsWindowVisible(command));
  ShowCommandWindow(1);
  EXPECT_TRUE(IsWindowVisible(command));
}

// Saved sizes are outer sizes: a window closed and reopened keeps exactly its size.
TEST_F(WindowSlotsTest, SizesSurviveCloseAndReopen) {
  for (int slot : {kSlotUnitTable, kSlotMapView}) {
    HWND w = Child(slot, 330, 220);
    RECT first;
    GetWindowRect(w, &first);
    RestoreWindowPlacement(w, slot);  // nothing saved yet: (0, 0), size kept
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, first.right - first.left) << slot;
    EXPECT_EQ(r.bottom - r.top, first.bottom - first.top) << slot;
    MoveWindow(w, 25, 35, 360, 240, TRUE);
    // Several rounds, because a mix-up of client and outer size would add or lose the border each
    // time the window is reopened.
    for (int round = 0; round < 3; round++) {
      SaveSlotPlacementOnDestroy(slot, w);
      CloseWindowSlot(slot);
      w = Child(slot, 100, 100);  // a new window of another default size
      RestoreWindowPlacement(w, slot);
      GetWindowRect(w, &r);
      EXPECT_EQ(r.right - r.left, 360) << slot << " round " << round;
      EXPECT_EQ(r.bottom - r.top, 240) << slot << " round " << round;
      POINT topLeft = {r.left, r.top};
      // GetWindowRect() answers in screen coordinates, but the place of an MDI child is relative
      // to the client.
      ScreenToClient(client_, &topLeft);
      EXPECT_EQ(topLeft.x, 25);
      EXPECT_EQ(topLeft.y, 35);
    }
    CloseWindowSlot(slot);
  }
}

// Windows without a saved place open clear of the windows already open, in the coordinates of
// their kind: MDI children beside and below the map view and each other, clear of the tool
// panel (a popup on the screen); the chat on the screen below the frame's menu bar.
TEST_F(WindowSlotsTest, WindowsWithoutASavedPlaceOpenClearOfTheOthers) {
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 1, "menu");
  ASSERT_TRUE(SetMenu(frame_, menu));
  HWND view = Child(kSlotMapView, 400, 300);
  RestoreWindowPlacement(view, kSlotMapView);
  HWND panel = Popup(kSlotToolPanel);
  POINT clientOrigin = {0, 0};
  ClientToScreen(client_, &clientOrigin);
  // The panel covers x 620 to 780 of the client, its right edge, down to 200. With the map view
  // 400 wide, 220 pixels stay free in the top row: enough for the status table (200) but not for
  // the unit table (350), which must go lower.
  MoveWindow(panel, clientOrigin.x + 620, clientOrigin.y, 160, 200, TRUE);
  // Screen coordinates for every kind of window, so that MDI children and popups can be compared
  // directly.
  auto place = [&](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  };
  struct Opened {
    int slot;
    HWND window;
  };
  std::vector<Opened> opened = {{kSlotMapView, view}, {kSlotToolPanel, panel}};
  for (int slot : {kSlotStatusTable, kSlotUnitTable}) {
    HWND w = Child(slot, slot == kSlotUnitTable ? 350 : 200, slot == kSlotUnitTable ? 200 : 250);
    RestoreWindowPlacement(w, slot);
    opened.push_back({slot, w});
  }
  HWND chat = Popup(kSlotChat);
  MoveWindow(chat, 0, 0, 300, 150, TRUE);
  RestoreWindowPlacement(chat, kSlotChat);
  opened.push_back({kSlotChat, chat});
  RECT mdi, frameClient;
  GetWindowRect(client_, &mdi);
  GetClientRect(frame_, &frameClient);
  MapWindowPoints(frame_, nullptr, (POINT*)&frameClient, 2);
  // The first two entries were placed by hand as obstacles; each later one is checked against all
  // those opened before it.
  for (size_t i = 2; i < opened.size(); i++) {
    const RECT r = place(opened[i].window);
    const RECT& inside = opened[i].slot == kSlotChat ? frameClient : mdi;
    EXPECT_TRUE(r.left >= inside.left && r.top >= inside.top && r.right <= inside.right && r.bottom <= inside.bottom)
        << "slot " << opened[i].slot << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
    for (size_t j = 0; j < i; j++) {
      RECT other = place(opened[j].window), both;
      // Right and bottom edges are exclusive, so windows that merely touch, like the status table
      // at 400 beside the map view ending at 400, do not intersect.
      EXPECT_FALSE(IntersectRect(&both, &r, &other)) << "slot " << opened[i].slot << " over slot " << opened[j].slot;
    }
  }
  RECT status = place(opened[2].window);
  EXPECT_EQ(status.left - mdi.left, 400) << "beside the map view";
  EXPECT_EQ(status.top - mdi.top, 0);
  for (int slot : {kSlotChat, kSlotUnitTable, kSlotStatusTable}) CloseWindowSlot(slot);
  // The menu is taken off the frame first, since a menu still attached would be destroyed again
  // with its window.
  SetMenu(frame_, nullptr);
  DestroyMenu(menu);
}

TEST_F(WindowSlotsTest, MinimisedWindowsComeBackMinimisedUnlessClosedByThePerson) {
  HWND w = Child(kSlotStatusTable);
  ShowWindow(w, SW_MINIMIZE);
  SetWindowSlotState(kSlotStatusTable, 1);
  SaveSlotPlacementOnDestroy(kSlotStatusTable, w);
  // Saving a minimised window turns state 1 into 2. State 0 must survive the same call, or a
  // window the person closed would come back.
  EXPECT_EQ(GetWindowSlotState(kSlotStatusTable), 2);
  SetWindowSlotState(kSlotStatusTable, 0);  // the person closed it
  SaveSlotPlacementOnDestroy(kSlotStatusTable, w);
  EXPECT_EQ(GetWindowSlotState(kSlotStatusTable), 0);
}

TEST_F(WindowSlotsTest, PopupsBeyondTheScreenArePulledBack) {
  HWND hq = Popup(kSlotHq);
  GetSettings()->points[kSlotHq] = {5000, 40, 1};
  RestoreWindowPlacement(hq, kSlotHq);
  RECT r, client;
  GetWindowRect(hq, &r);
  GetClientRect(hq, &client);
  // The limit leaves twice the client width to the screen's right edge: with a screen 1024 wide
  // and a client of 118, left becomes 1024 - 236 = 788. The height on the screen, 40, is in range
  // and stays.
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) - 2 * client.right);
  EXPECT_EQ(r.top, 40);
}

TEST_F(WindowSlotsTest, SnappingFollowsTheSwitch) {
  HWND panel = Popup(kSlotToolPanel, true);
  HWND hq = Popup(kSlotHq, true);
  MoveWindow(panel, 100, 100, 100, 300, TRUE);
  // The panel spans x 100 to 200 and y 100 to 400, so the HQ window starts 19 pixels to its right
  // and 80 below its top. Snapping closes the gap and also lines up the tops, giving 200, 100.
  MoveWindow(hq, 219, 180, 100, 80, TRUE);
  RECT r;
  GetClientRect(hq, &r);
  POINT origin = {0, 0};
  // SnapToolWindow() is given the screen position of the client area's corner, which lies inside
  // the border, not the outer corner.
  ClientToScreen(hq, &origin);
  GetEnvironmentSettings()->windowSw = 0;
  EXPECT_EQ(SnapToolWindow(hq, origin.x, origin.y), 0);
  GetEnvironmentSettings()->windowSw = 1;
  GetEnvironmentSettings()->windowStatus = 0;
  EXPECT_EQ(SnapToolWindow(hq, origin.x, origin.y), 1);
  EXPECT_EQ(IsSnapInProgress(), 1);
  // The snap leaves its in-progress flag set, so it is cleared here by hand.
  SetSnapInProgress(0);
  GetWindowRect(hq, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 100);
}
