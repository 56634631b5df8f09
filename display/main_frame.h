// main_frame.h -- the game's MDI main frame ("ZrMainFrameWinClass"): its creation and
// destruction, the menu commands, the private messages and the frame's activity (Win32).
#pragma once

#include <windows.h>

// Private messages of the main frame.
enum {
  WM_PHASESTEP = 1135,
  WM_GAMEOVER = 1136,
  WM_THINKPROGRESS = 1137,
  WM_SETTINGSCHANGED = 1138,
  WM_NETEVENT = 2026,
  WM_NETREBIND = 2027,
  WM_NETGAMEREADY = 2032,
  WM_NETBEGINPLAY = 2033,
  WM_QUITNOW = 2035,
  WM_NETPLAYERLEFT = 2036,
  WM_NETCLOSESESSION = 2040,  // a session close asked for inside a network event, run now
};

enum { kMainMenuId = 1000, kAcceleratorsId = 300, kMdiFirstChildId = 2950, kFlashTimerId = 30583 };

extern const char kMainFrameClass[];  // "ZrMainFrameWinClass"

HWND GetMainFrame();
HWND GetMdiClient();

// The class with MainFrameWndProc, icon 9000, menu 1000; 1/0.
int RegisterMainFrameClass(HINSTANCE instance);
// Creates the frame (caption string 2) and places it from the settings; 0 when the window or
// its MDI client was not made (a failed settings read destroys it during creation).
int CreateMainFrame(HINSTANCE instance, int showMode);
HWND CreateMdiClient(HWND frame);
void GetMainFrameClientSize(int* width, int* height);
LRESULT CALLBACK MainFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// A menu or accelerator command: the command is the low word of wParam; a command whose menu
// item is greyed is refused when it comes from an accelerator.
LRESULT OnMainFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// WM_INITMENU: enables, checks and relabels the items as the game stands.
void UpdateMainMenu(HMENU menu);
// Enables (enabled 1) or greys the item; it is checked only when enabled and `checked` is set.
void SetMenuItemState(HMENU menu, int item, int enabled, int checked);

void StartNetworkGamePlay();
void CloseGame();
void ToggleHexFrame(HWND frame);
void UpdateHexFrameCheck();
void PlayOpening(HWND frame);
void DeleteMapTempFiles();
void DeleteTransferTempFile();
void CloseHelp(HWND frame);
// Opens the help page (help\index.htm in the program folder) with the system's program for it;
// when nothing opens it, a message box names the page's path.
void OpenHelpIndex(HWND frame);
void OpenHomePage(HWND frame);
void ShowAboutDialog(HWND owner);
// The emergency exit (the whole-map picture could not be made): posts WM_QUITNOW.
void RequestQuitNow();
void SendPhaseStep();
// Runs the results and closes the game, once, when a game over was asked for; the main loop
// calls it when no window procedure is on the stack.
void RunRequestedGameOver();

int IsMainFrameIconic();
int IsWindowInMainFrame(HWND window);
void SetAppActive(int active);
void RestoreMainFrame();
// Sends the main frame's 12-pixel font to the window (when the font exists).
void SetDefaultFont(HWND window);
HFONT GetMainFrameFont();

// Fills the frame hooks (pumping, phase steps, activity, flashing, game over), the window-slot
// hooks and the wait cursor of the file code.
void InstallMainFrameHooks();
// Shows every message box of the program with the system's message box.
void InstallSystemMessageBoxes();
