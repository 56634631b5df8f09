// window_slots.h -- the window-slot manager: the game's windows addressed by their slot number
// (0-13, display/window_placement.h), opened, closed, toggled, refreshed, shown and hidden,
// placed from and saved to the settings, and snapped against each other (Win32).
//
// The rules reach these through the display hooks (game/display_hooks.h: RefreshToolWindows,
// EnableToolWindows, ShowPlayerWindows, ...), which InstallWindowSlotHooks fills; Win32 code
// calls those same hook functions.
//
// What each managed window does for the manager:
//  - WM_CREATE: RestoreWindowPlacement (its window, its slot);
//  - its close box: state 0 (SetWindowSlotState or ToggleWindowSlot), then it is destroyed;
//  - WM_DESTROY: SaveSlotPlacementOnDestroy (its slot, its window), which keeps the state 0 of
//    a window the person closed, writes state 2 for one destroyed while minimised by the
//    program (a game closed, the program ended), and otherwise saves the place.
#pragma once

#include <windows.h>

#include "display/window_placement.h"

// Private messages of the managed windows.
enum {
  WM_TOOLREFRESH = 1124,
  WM_PHASECHANGED = 1134,
  WM_CHATCLOSE = 2029,
};

// Registers the six classes of the HQ overview, tool panel, command window, map view frame and
// the two information windows, then the other windows' classes; 1, or 0 at the first failure.
int RegisterToolWindowClasses(HINSTANCE instance);
// The class names of slots 0-11; "" otherwise.
const char* GetSlotClassName(int slot);

// The slot's window (null when none) and its setter (the main frame sets slot 13's).
HWND GetSlotWindow(int slot);
void SetSlotWindow(int slot, HWND window);
// The main frame and its MDI client, where the slots' windows are made.
void SetSlotParents(HWND frame, HWND mdiClient);

int IsWindowSlotOpen(int slot);
int OpenWindowSlot(int slot);
int CloseWindowSlot(int slot);
int ToggleWindowSlot(int slot);
void ShowToolPanel(int show);
void ShowSlotWindow(int slot, int showCommand);
void OpenGameWindows();
void OpenReferenceWindows();
void CloseGameWindows();
void CloseReferenceWindows();
void SetWindowSlotState(int slot, int state);
int GetWindowSlotState(int slot);
int GetWindowSlotShown(int slot);
int IsToolPanelWanted();

LRESULT SendToSlotWindow(int slot, UINT message, WPARAM wParam, LPARAM lParam);
// WM_PHASECHANGED (wParam, 0) to slots 6, 5, 1, 0, 3, 2, 8, 10, 9: a network guest's phase change.
void SendPhaseChangedToSlots(int wParam);
// Enables the tool panel's buttons while the person wants the panel and it exists; returns enable.
int EnableToolPanelButtons(int enable);

// Saves the slot's place (and size for slots 1, 5, 13) into its WindowPoint.
void SaveWindowPlacement(int slot);
// Places a window of the slot at its creation from the settings.
void RestoreWindowPlacement(HWND window, int slot);
// The WM_DESTROY bookkeeping of a managed window (see the top of this file).
void SaveSlotPlacementOnDestroy(int slot, HWND window);

// Snaps a tool window (HQ overview, tool panel, unit or terrain information) moved to the
// WM_MOVE position (x, y) against its neighbours while "WindowSw" is 1; 1 when it moved it.
int SnapToolWindow(HWND window, int x, int y);
int IsSnapInProgress();
void SetSnapInProgress(int on);

// Fills the display hooks with the manager's functions.
void InstallWindowSlotHooks();
// Forgets every slot's window and flag (tests).
void ResetWindowSlots();
