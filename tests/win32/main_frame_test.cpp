// The main frame under Wine: its menu and accelerators, creation and destruction with the
// settings file (with the places of the windows it owns), commands refused by a greyed item, the
// game over handed to the main loop, and a loop that sleeps while idle.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/game_state.h"
#include "display/main_frame.h"
#include "display/map_view.h"
#include "display/menu_state.h"
#include "display/message_loop.h"
#include "display/state_query.h"
#include "display/state_query_win32.h"
#include "display/window_slots.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "game/turn_driver.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "network/play_mode.h"

namespace {

std::string MenuText(HMENU menu, int id) {
  char text[256] = {};
  GetMenuStringA(menu, (UINT)id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message != WM_QUIT) DispatchMessageA(&msg);
  }
}

bool QuitPosted() {
  MSG msg;
  bool quit = false;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) quit = true;
    else DispatchMessageA(&msg);
  }
  return quit;
}

// A program folder with its own settings file, the game tables and the frame's class.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    folder_ = std::string(dir) + "tav_main_frame_test\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    ini_ = folder_ + "ovwin.ini";
    WriteFile(ini_, "[DI dar Udizuza]\r\nCDROMDrive=C:\\tavbase\\\r\n");
    previousFolder_ = GetProgramFolder();
    SetProgramFolder(folder_.c_str());
    // No install folder in the registry: a file without "CDROMDrive" must fail to read.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallRegistryKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, kInstallRegistryValue);
      RegCloseKey(key);
    }
    ASSERT_EQ(AllocGameData(), 1);
    static int registered = RegisterMainFrameClass(GetModuleHandleA(nullptr));
    ASSERT_EQ(registered, 1);
    InstallMainFrameHooks();
    SetLocalGame(1);
  }
  void TearDown() override {
    if (GetMainFrame()) DestroyWindow(GetMainFrame());
    DrainQueue();
    SetGameRunState(0);
    ResetGameFlags();
    SetGameFileState(kGameFileNone);
    ClearGameOverFlag();
    TakeGameOverRequest();
    SetThinkingFlag(0);
    ResetWindowSlots();
    SetFrameHooks(nullptr);
    FreeGameData();
    SetProgramFolder(previousFolder_.c_str());
    DeleteFileA(ini_.c_str());
  }
  void OpenFakeGame() {
    SetGameRunState(2);
    SetGamePlayFlag(1);
    SetGameFileState(kGameFileNewGame);
  }
  std::string folder_, ini_, previousFolder_;
};

}  // namespace

TEST(MainMenuResource, HoldsEveryCommandOnce) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMainMenuId));
  ASSERT_NE(menu, nullptr);
  const int ids[] = {2002, 2003, 2004, 2005, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2020, 2021, 2022, 2030,
                     2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038, 2040, 2041, 2042, 2043, 40004, 40006, 40007,
                     40008, 40009, 40010, 40011};
  for (int id : ids) EXPECT_NE(GetMenuState(menu, (UINT)id, MF_BYCOMMAND), (UINT)-1) << id;
  EXPECT_EQ(MenuText(menu, 2002), "新規ゲーム(&N)...\tCtrl+N");
  EXPECT_EQ(MenuText(menu, 2043), "Orvantaについて(&A)...");
  EXPECT_EQ(MenuText(menu, 40009), "Orvalisホームページ");
  // The network submenu stands at position 8 of the File menu.
  HMENU file = GetSubMenu(menu, 0);
  HMENU network = GetSubMenu(file, kNetworkSubmenuPosition);
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(GetMenuItemID(network, 0), 40010u);
  EXPECT_EQ(GetMenuItemID(network, 1), 40011u);
  DestroyMenu(menu);
}

TEST(MainMenuResource, AcceleratorTable) {
  HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAcceleratorsId));
  ASSERT_NE(table, nullptr);
  ACCEL entries[64];
  int n = CopyAcceleratorTableA(table, entries, 64);
  auto has = [&](WORD key, BYTE flags, WORD command) {
    for (int i = 0; i < n; i++)
      if (entries[i].key == key && (entries[i].fVirt & ~FNOINVERT) == (flags | FVIRTKEY) && entries[i].cmd == command)
        return true;
    return false;
  };
  EXPECT_TRUE(has('N', FCONTROL, 2002));
  EXPECT_TRUE(has('S', FCONTROL | FSHIFT, 2005));
  EXPECT_TRUE(has(VK_F12, FCONTROL, 2008));
  EXPECT_TRUE(has(VK_F1, FCONTROL, 2014));
  EXPECT_TRUE(has('E', FCONTROL, 2014));
  EXPECT_TRUE(has(VK_F3, FCONTROL, 40012));
  EXPECT_TRUE(has(VK_F5, FSHIFT, 2036));
  EXPECT_TRUE(has(VK_F5, 0, 40014));
  EXPECT_TRUE(has(VK_F7, 0, 40016));
  EXPECT_EQ(n, 21);
  DestroyAcceleratorTable(table);
}

TEST_F(MainFrameTest, CreatesWithItsMenuAndWritesTheSettingsAtTheEnd) {
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  HWND frame = GetMainFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(GetMdiClient(), nullptr);
  char caption[64];
  GetWindowTextA(frame, caption, sizeof caption);
  EXPECT_STREQ(caption, "Orvanta");
  EXPECT_EQ(GetSlotWindow(kSlotMainFrame), frame);

  HMENU menu = GetMenu(frame);
  SendMessageA(frame, WM_INITMENU, (WPARAM)menu, 0);
  EXPECT_FALSE(GetMenuState(menu, 2002, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 2004, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 2009, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(MenuText(menu, 2012), "広域表示(&Z)");
  EXPECT_EQ(MenuText(menu, 2014), "行動ﾌｪｲｽﾞ終了(&E)\tCtrl+F1");
  EXPECT_FALSE(GetMenuState(GetSubMenu(menu, 0), kNetworkSubmenuPosition, MF_BYPOSITION) & MF_GRAYED);
  OpenFakeGame();
  SendMessageA(frame, WM_INITMENU, (WPARAM)menu, 0);
  EXPECT_FALSE(GetMenuState(menu, 2004, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(GetSubMenu(menu, 0), kNetworkSubmenuPosition, MF_BYPOSITION) & MF_GRAYED);
  SetGameRunState(0);
  ResetGameFlags();

  DestroyWindow(frame);
  EXPECT_EQ(GetMainFrame(), nullptr);
  EXPECT_TRUE(QuitPosted());
  std::string written = ReadFile(ini_);
  EXPECT_NE(written.find("MainPoint="), std::string::npos);
  EXPECT_NE(written.find("ZrWinSize="), std::string::npos);
}

// A player's game keeps its tables to itself: started without the test scripts' switch (the
// Win32 tests are run without it), the frame lets the state query's message pass unanswered,
// with a game open, so that no local process reads the game through the fog.
TEST_F(MainFrameTest, APlayersGameDoesNotAnswerTheStateQuery) {
  ASSERT_EQ(getenv(kStateQuerySwitch), nullptr) << "the Win32 tests run without the state query switch";
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  OpenFakeGame();
  GetGameHeader()->turn = 7;
  const UINT query = RegisterWindowMessageA(kStateQueryMessageName);
  ASSERT_NE(query, 0u);
  EXPECT_EQ(GetStateQueryMessage(), 0u);
  EXPECT_EQ(SendMessageA(GetMainFrame(), query, kQueryProbe, 0), 0);
  EXPECT_EQ(SendMessageA(GetMainFrame(), query, kQueryTableByte,
                         MakeTableByteQuery(kQueryHeader, 0, (int)offsetof(GameHeader, turn))),
            0);
  EXPECT_EQ(AnswerStateQuery(kQueryProbe, 0), kStateQueryProbeAnswer) << "the answers themselves are there";
  SetGameRunState(0);
  ResetGameFlags();
}

// The program ends with the chat window open (a guest quitting a network game): the frame's
// destruction takes the windows it owns first, and the chat window's place, moved by the person,
// is in the settings written at the end.
TEST_F(MainFrameTest, TheChatWindowsPlaceIsWrittenWhenTheProgramEndsWithItOpen) {
  WriteFile(ini_, "[DI dar Udizuza]\r\nCDROMDrive=C:\\tavbase\\\r\nChatPoint=-1,-1,1\r\n");
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  HWND frame = GetMainFrame();
  ToggleWindowSlot(kSlotChat);  // ウィンドウ → チャット
  HWND chat = GetSlotWindow(kSlotChat);
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(GetWindow(chat, GW_OWNER), frame);
  SetWindowPos(chat, nullptr, 137, 151, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(chat, &r);
  ASSERT_EQ(r.left, 137);
  ASSERT_EQ(r.top, 151);
  DestroyWindow(frame);
  EXPECT_FALSE(IsWindow(chat));
  EXPECT_TRUE(QuitPosted());
  const std::string written = ReadFile(ini_);
  EXPECT_NE(written.find("ChatPoint=137,151,1\r\n"), std::string::npos) << written;
  EXPECT_EQ(GetSettings()->points[kSlotChat].x, 137);
}

// A frame saved far off the screen and larger than it comes up on the screen, held to its size,
// and is written back so; a switch typed wrong is written back as its default.
TEST_F(MainFrameTest, AFrameOffTheScreenComesBackOnItAndIsWrittenBackSo) {
  WriteFile(ini_, "[DI dar Udizuza]\r\nCDROMDrive=C:\\tavbase\\\r\nMainPoint=-32768,-32768,1\r\n"
                  "ZrWinSize=5000,4000\r\nWindowSw=yes\r\n");
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  HWND frame = GetMainFrame();
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screenW && r.bottom <= screenH)
      << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
  EXPECT_EQ(r.right - r.left, screenW);  // held to the screen
  EXPECT_EQ(GetEnvironmentSettings()->windowSw, 1);
  DestroyWindow(frame);
  EXPECT_TRUE(QuitPosted());
  const std::string written = ReadFile(ini_);
  EXPECT_NE(written.find("MainPoint=0,0,1\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("ZrWinSize=" + std::to_string(screenW) + ","), std::string::npos) << written;
  EXPECT_NE(written.find("WindowSw=1\r\n"), std::string::npos) << written;
}

// A settings file without a base folder, in a program folder without the data: the frame is
// refused after a box that says why, and its destruction neither writes the file nor tears
// anything down (no quit message either).
TEST_F(MainFrameTest, FailedSettingsReadSaysWhyAndLeavesTheFileAlone) {
  const std::string original = "[DI dar Udizuza]\r\nMusicSw=0\r\nHqPoint=5,6,1\r\n";
  WriteFile(ini_, original);
  ClearRecordedMessageBoxes();
  EXPECT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 0);
  EXPECT_EQ(GetMainFrame(), nullptr);
  EXPECT_FALSE(QuitPosted());
  EXPECT_EQ(ReadFile(ini_), original);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(GetRecordedMessageBoxes()[0].caption, "Orvanta");
  EXPECT_NE(GetRecordedMessageBoxes()[0].text.find("CDROMDrive"), std::string::npos);
  ClearRecordedMessageBoxes();
}

// The help command on a machine where nothing opens the page (here: the page is missing, so the
// system's opener fails): the person is told where the page lies instead of getting nothing.
TEST_F(MainFrameTest, HelpThatNothingOpensNamesThePage) {
  ClearRecordedMessageBoxes();
  OpenHelpIndex(nullptr);
  ASSERT_EQ(GetRecordedMessageBoxes().size(), 1u);
  const RecordedMessageBox& box = GetRecordedMessageBoxes()[0];
  EXPECT_EQ(box.caption, "Orvanta");
  EXPECT_NE(box.text.find("ヘルプのページを開けませんでした。"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(folder_ + "help\\index.htm"), std::string::npos) << box.text;
  ClearRecordedMessageBoxes();
}

TEST_F(MainFrameTest, AcceleratorOfAGreyedItemIsRefused) {
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  HWND frame = GetMainFrame();
  // Ctrl+S without a game: refused, nothing is saved.
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdSaveGame, 1), 0);
  EXPECT_EQ(GetGameFileState(), kGameFileNone);
  // The zoom item is greyed without a game too: sent as a key it is refused, sent as from the
  // menu it goes through.
  const int zoom = GetZoomFlag();
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdZoom, 1), 0);
  EXPECT_EQ(GetZoomFlag(), zoom);
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdZoom, 0), 0);
  EXPECT_EQ(GetZoomFlag(), zoom ? 0 : 1);
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdZoom, 0), 0);
  // F5 has no menu item: it always flips the unit labels.
  int before = GetEnvironmentSettings()->partySw;
  SendMessageA(frame, WM_COMMAND, MAKEWPARAM(kCmdUnitLabels, 1), 0);
  EXPECT_EQ(GetEnvironmentSettings()->partySw, before ? 0 : 1);
}

namespace {

int g_destroyedWindows = 0;
int g_resultsShown = 0;
int g_runStateAtResults = -1;
struct BattleRecord {
  int aliveAfterDeclare, viewAliveAfterDeclare, inProgressAfterDeclare, destroyedBeforeReturn;
};
BattleRecord g_battle;

LRESULT CALLBACK FakeMapViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) {
    g_destroyedWindows++;
    CloseGameWindows();  // as the map view frame does
  }
  return DefMDIChildProcA(w, m, wp, lp);
}

// A window whose command runs a battle that ends the game.
LRESULT CALLBACK FakeCommandProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_APP) {
    int destroyedBefore = g_destroyedWindows;
    DeclareGameOver();
    // The battle goes on with its windows and objects.
    g_battle.aliveAfterDeclare = IsWindow(w) ? 1 : 0;
    g_battle.viewAliveAfterDeclare = IsWindowSlotOpen(kSlotMapView);
    g_battle.inProgressAfterDeclare = GetGameInProgress();
    RefreshToolWindows();
    g_battle.destroyedBeforeReturn = g_destroyedWindows - destroyedBefore;
    return 0;
  }
  if (m == WM_DESTROY) g_destroyedWindows++;
  return DefWindowProcA(w, m, wp, lp);
}

void CountResults() {
  g_resultsShown++;
  g_runStateAtResults = GetGameInProgress();
}

HWND MakeWindow(const char* cls, WNDPROC proc, HWND owner) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  return CreateWindowExA(0, cls, "", WS_POPUP, 0, 0, 50, 50, owner, nullptr, wc.hInstance, nullptr);
}

}  // namespace

TEST_F(MainFrameTest, GameOverInsideABattleWaitsForTheMainLoop) {
  ASSERT_EQ(CreateMainFrame(GetModuleHandleA(nullptr), SW_SHOW), 1);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FakeMapViewProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TavTestMapView";
  RegisterClassA(&wc);
  MDICREATESTRUCTA create = {"TavTestMapView", "map", wc.hInstance, 0, 0, 200, 150, 0, 0};
  HWND view = (HWND)SendMessageA(GetMdiClient(), WM_MDICREATE, 0, (LPARAM)&create);
  ASSERT_NE(view, nullptr);
  SetSlotWindow(kSlotMapView, view);
  HWND command = MakeWindow("TavTestCommand", FakeCommandProc, GetMainFrame());
  SetSlotWindow(kSlotUnitInfo, command);
  GetFrameHooks()->showGameResults = CountResults;
  g_destroyedWindows = g_resultsShown = 0;
  OpenFakeGame();

  SendMessageA(command, WM_APP, 0, 0);  // the command whose battle ends the game
  EXPECT_EQ(g_battle.aliveAfterDeclare, 1);
  EXPECT_EQ(g_battle.viewAliveAfterDeclare, 1);
  EXPECT_EQ(g_battle.destroyedBeforeReturn, 0);
  EXPECT_EQ(g_battle.inProgressAfterDeclare, 0) << "a running phase loop stops";
  EXPECT_EQ(g_resultsShown, 0);

  RunRequestedGameOver();  // the main loop, with nothing on the stack
  EXPECT_EQ(g_resultsShown, 1);
  EXPECT_EQ(g_runStateAtResults, 2) << "the results see the game as it ended";
  EXPECT_FALSE(IsWindow(view));
  EXPECT_FALSE(IsWindow(command));
  EXPECT_EQ(GetGameInProgress(), 0);
  EXPECT_EQ(GetGameFileState(), kGameFileNone);
  EXPECT_EQ(IsGameOverFlagSet(), 0);
  RunRequestedGameOver();
  EXPECT_EQ(g_resultsShown, 1) << "once";
  // A WM_GAMEOVER from elsewhere is only a request as well.
  OpenFakeGame();
  SendMessageA(GetMainFrame(), WM_GAMEOVER, 0, 0);
  EXPECT_EQ(g_resultsShown, 1);
  RunRequestedGameOver();
  EXPECT_EQ(g_resultsShown, 2);
}

namespace {
VOID CALLBACK QuitLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(7); }
}  // namespace

// An idle game sleeps between messages; while the computer thinks, the loop works flat out. The
// loop's own counts tell: how many idle passes it ran and how often it slept for want of work.
TEST(MessageLoop, IdleLoopSleepsAndThinkingLoopWorks) {
  ASSERT_EQ(AllocGameData(), 1);
  SetLocalGame(1);
  SetThinkingFlag(0);
  unsigned long passes = GetIdlePassCount(), waits = GetIdleWaitCount();
  const DWORD start = GetTickCount();
  UINT_PTR timer = SetTimer(nullptr, 0, 1000, QuitLoop);
  EXPECT_EQ(RunMessageLoop(), 7);
  KillTimer(nullptr, timer);
  const DWORD idleMs = GetTickCount() - start;
  const unsigned long idlePasses = GetIdlePassCount() - passes;
  EXPECT_GE(idlePasses, 1u);
  EXPECT_EQ(GetIdleWaitCount() - waits, idlePasses) << "every idle pass without work sleeps";
  // Each sleep lasts until a message or 100 ms: a loop that spun would make thousands of passes.
  // (A loaded machine only makes the sleeps longer, so the bound follows the time it took.)
  EXPECT_LE(idlePasses, 5 + 2 * idleMs / 100) << idleMs << " ms";

  SetThinkingFlag(1);
  passes = GetIdlePassCount();
  waits = GetIdleWaitCount();
  timer = SetTimer(nullptr, 0, 200, QuitLoop);
  EXPECT_EQ(RunMessageLoop(), 7);
  KillTimer(nullptr, timer);
  // While the computer thinks the loop never sleeps: every pass runs a think step.
  EXPECT_GE(GetIdlePassCount() - passes, 1u);
  EXPECT_EQ(GetIdleWaitCount() - waits, 0u) << "the loop slept while the computer thought";
  SetThinkingFlag(0);
  FreeGameData();
}

namespace {
int g_dialogOk = 0;
INT_PTR CALLBACK RecordOk(HWND dialog, UINT m, WPARAM wp, LPARAM) {
  if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
    g_dialogOk++;
    return TRUE;
  }
  (void)dialog;
  return m == WM_INITDIALOG;
}
}  // namespace

// Modeless dialogs get their keys: Return in a registered dialog presses its default button.
TEST(MessageLoop, ModelessDialogsGetTheirKeys) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(114), nullptr, RecordOk, 0);
  ASSERT_NE(dialog, nullptr);
  HWND ok = GetDlgItem(dialog, IDOK);
  DrainQueue();
  g_dialogOk = 0;
  PostMessageA(ok, WM_KEYDOWN, VK_RETURN, 0);
  while (PumpOneMessage() == 1) {
  }
  EXPECT_EQ(g_dialogOk, 0) << "without the dialog chain the key goes nowhere";
  AddModelessDialog(dialog);
  PostMessageA(ok, WM_KEYDOWN, VK_RETURN, 0);
  while (PumpOneMessage() == 1) {
  }
  EXPECT_EQ(g_dialogOk, 1);
  RemoveModelessDialog(dialog);
  DestroyWindow(dialog);
}
