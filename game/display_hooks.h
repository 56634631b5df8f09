// display_hooks.h -- how the rules tell the display what changed.
//
// The rules never call a window. They call these functions, which forward to the hooks the
// Win32 side installs at start-up (SetDisplayHooks). Unfilled, a hook does nothing, which is
// what a headless game and the native tests need. Add an entry here (with its no-op default)
// when a rule needs a new way to reach the display.
#pragma once

struct DisplayHooks {
  void (*redrawMapView)();                 // the whole visible map
  void (*redrawHexArea)(int x, int y);     // one hex and its neighbours
  void (*refreshToolWindows)();            // WM_TOOLREFRESH to the tool windows
  void (*broadcastPhaseChanged)(int newNation);  // WM_PHASECHANGED
  void (*scrollToHex)(int x, int y);
};

// Installs the hooks; entries left null keep doing nothing. Null restores all defaults.
void SetDisplayHooks(const DisplayHooks* hooks);
DisplayHooks* GetDisplayHooks();  // the live table, for tests that replace one entry

void RedrawMapView();
void RedrawHexArea(int x, int y);
void RefreshToolWindows();
void BroadcastPhaseChanged(int newNation);
void ScrollToHex(int x, int y);
