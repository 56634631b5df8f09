// startup.h -- the game program's start-up, message loop and shut-down (Win32). WinMain
// (win_main_win32.cpp) only calls RunGame.
#pragma once

#include <windows.h>

// The program's instance, stored first thing at start-up.
HINSTANCE GetAppInstance();
// The single-instance mutex "ZrMainFrameWinClass": its new handle, or null when another copy
// of the game holds it already (the handle just opened is closed again).
HANDLE CheckSingleInstance();
// Start-up in its fixed order, the message loop, shut-down. Returns the WM_QUIT wParam, or 0
// when start-up failed (a second copy, a refused screen, a failed step).
int RunGame(HINSTANCE instance, int showMode);
