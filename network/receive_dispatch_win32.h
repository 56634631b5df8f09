// receive_dispatch_win32.h -- the main frame's entry for WM_NETEVENT (Windows builds).
#pragma once

#include <windows.h>

// Dispatches the event to its handler on the main thread (DispatchNetEvent).
void OnNetEvent(WPARAM wParam, LPARAM lParam);
