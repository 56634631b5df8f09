// win_main_win32.cpp -- the game's entry point; start-up, loop and shut-down are RunGame's.
#include <windows.h>

#include "display/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showMode) { return RunGame(instance, showMode); }
