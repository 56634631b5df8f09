// startup.h -- the game program's start-up, message loop and shut-down (Win32). WinMain
// (win_main_win32.cpp) only calls RunGame.
#pragma once

#include <windows.h>

// The program's instance, stored first thing at start-up.
HINSTANCE GetAppInstance();
// The single-instance mutex "ZrMainFrameWinClass": its new handle, or null when another copy
// of the game holds it already (the handle just opened is closed again).
HANDLE CheckSingleInstance();
// The program's exit status when a step of start-up failed (after its box said why, or the lobby's
// session could not be joined): never 0, so that no caller takes the failure for a game that ran.
enum { kStartupFailedStatus = 1 };
// Start-up in its fixed order, the message loop, shut-down. Returns the WM_QUIT wParam; 0 when
// the game does not start and nothing failed (a second copy runs, or the person declined to play
// on a screen too small); kStartupFailedStatus when a step of start-up failed.
int RunGame(HINSTANCE instance, int showMode);
