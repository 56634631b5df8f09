// slot_mdi_win32.h -- the creation of a slot's MDI child window (the unit, status, label and
// weapon tables and the terrain list), shown minimised without activation when its WindowPoint
// state says it was minimised (Win32).
#pragma once

#include <windows.h>

// WM_MDICREATE of the slot's class with the title, style and size (CW_USEDEFAULT for the
// default); the window, or null. errorCaption not null: a failure shows the common error box
// 116 with that caption.
HWND CreateSlotMdiChild(HWND mdiClient, int slot, const char* title, DWORD style, int width, int height,
                        const char* errorCaption);
// A subclassed control's original procedure is kept in its user data by these two.
void SubclassControl(HWND control, WNDPROC procedure);
LRESULT CallOriginalProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
