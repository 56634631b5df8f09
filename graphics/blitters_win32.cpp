// blitters_win32.cpp -- the blitters' debugger output.
#include <windows.h>

#include "graphics/blitters.h"

void PlatformBlitterDebugText(const char* text) { OutputDebugStringA(text); }
