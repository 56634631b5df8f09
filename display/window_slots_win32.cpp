// window_slots_win32.cpp -- the window-slot manager: the slot table, opening and closing by
// slot, the message fan-outs, showing and enabling the player's windows, placement and
// snapping.
#include <windows.h>

#include "display/window_slots.h"

#include <initializer_list>
#include "dialogs/nation_info_win32.h"
#include "dialogs/production_dialog.h"
#include "display/command_window_win32.h"
#include "display/hq_overview_win32.h"
#include "display/info_windows_win32.h"
#include "display/label_table_win32.h"
#include "display/map_view.h"
#include "display/status_table_win32.h"
#include "display/terrain_list_win32.h"
#include "display/tool_panel_win32.h"
#include "display/unit_table_win32.h"
#include "display/weapon_window_win32.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/settings.h"
#include "network/net_setup_win32.h"
#include "network/play_mode.h"

namespace {

// Keeps one window handle and one shown flag per slot, and turns calls by slot number into window
// creation, destruction, messages and moves. Rules code arrives through the hook table that
// InstallWindowSlotHooks fills, while other Win32 code calls the public functions. Handles are
// looked up through Live, so a window that has died counts as missing. The windows call back while
// they are created and destroyed, and that is when their places travel between the settings and
// the screen. SetSlotParents has to run before slots are opened, because the frame and the MDI
// client are handed to the create functions.
const char* const kSlotClassNames[12] = {
    "ZrHQWinClass",      "ZrPartyWinClass",       "ZrProgressWinClass",    "ZrToolWinClass",
    "ZrCommandWinClass", "ZrViewFrameWinClass",   "ZrPartyInfoWinClass",   "ZrTerrainInfoWinClass",
    "ZrNationWinClass",  "ZrWeaponWinClass",      "ZrTerrainWinClass",     "ZrLabelWinClass",
};

HWND g_window[kSlotCount] = {};
// The manager's own record, not the window's real visibility: ShowSlotWindow and ShowToolPanel
// change a window without touching it.
int g_shown[kSlotCount] = {};  // WindowSlotShown
HWND g_frame = nullptr;
HWND g_mdiClient = nullptr;
// Whether the person wants the tool panel, kept apart from its handle because toggling hides the
// panel instead of destroying it.
int g_toolPanelWanted = 0;
// Travels as wParam of WM_TOOLREFRESH and stays set until a full refresh has gone round.
int g_forceRefresh = 0;
int g_toolPanelWasVisible = 0;     // remembered by EnableToolWindows
int g_commandWasVisible = 0;       // remembered by EnableToolWindows
int g_commandRequest = -1;         // the last request of ShowCommandWindow
int g_toolPanelVisibleAtOrder = 0; // remembered by ShowCommandWindow
int g_snapInProgress = 0;

bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

// A stored handle can outlive its window, so IsWindow is asked at each lookup. An invalid slot, an
// empty slot and a destroyed window all give null.
HWND Live(int slot) { return ValidSlot(slot) && g_window[slot] && IsWindow(g_window[slot]) ? g_window[slot] : nullptr; }

// Does no range check; callers validate the slot first, directly or through Live.
WindowPoint* Point(int slot) { return &GetSettings()->points[slot]; }

int RegisterSlotClass(HINSTANCE instance, int slot, UINT style, int icon, WNDPROC procedure, int extraBytes,
                      HBRUSH background) {
  WNDCLASSA wc = {};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.cbWndExtra = extraBytes;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(icon));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = kSlotClassNames[slot];
  return RegisterClassA(&wc) ? 1 : 0;
}

int CurrentNation() { return GetGameHeader()->nationInCharge; }

// The message fan-outs, in their fixed orders.
const int kToolBroadcastOrder[] = {5, 6, 7, 1, 0, 3, 2, 8, 10, 9};
// Slot 7 gets the general tool broadcast above but is left out of the phase change.
const int kPhaseChangedOrder[] = {6, 5, 1, 0, 3, 2, 8, 10, 9};
const int kRefreshOrder[] = {5, 6, 7, 2, 1, 0, 8, 9, 10, 11};

// ---- The hook functions ----

void SlotBroadcastToToolWindows(unsigned message, int wParam, int lParam) {
  for (int slot : kToolBroadcastOrder) SendToSlotWindow(slot, message, (WPARAM)wParam, (LPARAM)lParam);
}

void SlotNotifyToolPanelPhase() { SendToSlotWindow(kSlotToolPanel, WM_PHASECHANGED, CurrentNation(), 0); }

void SlotForceNextToolRefresh() { g_forceRefresh = 1; }

// The message is sent, not posted, so the window has handled it on return. The force flag is left
// set here, since other windows may still need it.
int SlotRefreshSlotWindow(int slot) {
  return Live(slot) ? (int)SendMessageA(g_window[slot], WM_TOOLREFRESH, (WPARAM)g_forceRefresh, 0) : 0;
}

// Each pass overwrites the result, so the caller gets the answer of the last slot in the order,
// 11, or 0 when that slot has no window. The force flag is cleared after the loop so that all the
// windows in the order see the same value.
int SlotRefreshToolWindowsWithResult() {
  int result = 0;
  for (int slot : kRefreshOrder) result = SlotRefreshSlotWindow(slot);
  g_forceRefresh = 0;
  return result;
}

void SlotRefreshToolWindows() { SlotRefreshToolWindowsWithResult(); }

// Disabling remembers what was visible and enabling brings back just that. In a local game a
// computer or remote player in control stops the call, and that nonzero value is returned. In
// other games the test is made only for enable 1 with check set, and returns 0 when the nation in
// charge is not a local human.
int SlotEnableToolWindows(int enable, int check) {
  if (IsLocalGame()) {
    int control = IsComputerOrRemoteInControl();
    if (control) return control;
  } else if (check && enable == 1 && !IsNationLocalHuman(CurrentNation())) {
    return 0;
  }
  HWND panel = Live(kSlotToolPanel);
  if (enable == 0) {
    if (panel) {
      // The panel itself stays on screen; only its buttons are switched off. The command window
      // below is hidden instead.
      g_toolPanelWasVisible = IsWindowVisible(panel) ? 1 : 0;
      if (g_toolPanelWasVisible) EnableToolPanelButtons(0);
    }
  } else if (g_toolPanelWasVisible) {
    EnableToolPanelButtons(1);
  }
  if (HWND command = Live(kSlotCommand)) {
    if (enable == 0) {
      g_commandWasVisible = IsWindowVisible(command) ? 1 : 0;
      if (g_commandWasVisible) ShowWindow(command, SW_HIDE);
    } else if (g_commandWasVisible) {
      ShowWindow(command, SW_SHOW);
    }
  }
  return 1;
}

// Shows or hides the player's windows, skipping those whose recorded flag already equals show.
// SW_SHOWNOACTIVATE brings them back without taking the activation from the current window.
void SlotShowPlayerWindows(int show) {
  const int command = show ? SW_SHOWNOACTIVATE : SW_HIDE;
  const int local = IsLocalGame();
  auto showSlot = [&](int slot) {
    if (!Live(slot) || g_shown[slot] == show) return;
    ShowWindow(g_window[slot], command);
    g_shown[slot] = show;
  };
  showSlot(kSlotUnitTable);
  if (local) showSlot(kSlotHq);
  if (g_toolPanelWanted && g_shown[kSlotToolPanel] != show) {
    if (local) {
      if (Live(kSlotToolPanel)) ShowWindow(g_window[kSlotToolPanel], command);
    } else {
      // Outside a local game the panel stays visible and only its use changes: it is enabled when
      // show is set and the nation in charge is a local human. Check is 0 because that test has
      // just been made here.
      SlotEnableToolWindows(show && IsNationLocalHuman(CurrentNation()) ? 1 : 0, 0);
    }
    g_shown[kSlotToolPanel] = show;
  }
  for (int slot : {kSlotUnitInfo, kSlotTerrainInfo, kSlotLabelTable, kSlotNation, kSlotStatusTable}) showSlot(slot);
}

void SlotShowCommandWindow(int show) {
  // Reduced to 0 or 1 so that a repeated request compares equal and is dropped. Without that, a
  // second show would record the panel's state again. The start value -1 matches neither, so the
  // first request goes through.
  show = show ? 1 : 0;
  if (show == g_commandRequest) return;
  g_commandRequest = show;
  if (HWND command = Live(kSlotCommand)) ShowWindow(command, show ? SW_SHOW : SW_HIDE);
  // While the production dialog runs, the command window still follows the request but the panel's
  // buttons are left alone.
  if (IsProductionDialogRunning()) return;
  if (show) {
    HWND panel = Live(kSlotToolPanel);
    g_toolPanelVisibleAtOrder = panel && IsWindowVisible(panel) ? 1 : 0;
    // The buttons are off while the command window is up, and the later hide turns them on again
    // only if the panel was visible at this moment.
    if (g_toolPanelVisibleAtOrder) EnableToolPanelButtons(0);
  } else if (g_toolPanelVisibleAtOrder) {
    EnableToolPanelButtons(1);
  }
}

}  // namespace

// ---- Registration ----

int RegisterToolWindowClasses(HINSTANCE instance) {
  // Registration stops at the first failure, and classes registered before it stay registered. The
  // class name comes from the slot table, so the slot number passed here also decides which name a
  // window procedure is tied to.
  if (!RegisterSlotClass(instance, kSlotHq, CS_CLASSDC, 9002, HQWndProc, 0, nullptr)) return 0;
  if (!RegisterSlotClass(instance, kSlotToolPanel, CS_OWNDC, 9008, ToolPanelWndProc, 0, nullptr)) return 0;
  if (!RegisterSlotClass(instance, kSlotCommand, CS_OWNDC, 9008, CommandWndProc, 0,
                         (HBRUSH)GetStockObject(WHITE_BRUSH)))
    return 0;
  if (!RegisterSlotClass(instance, kSlotMapView, CS_HREDRAW | CS_VREDRAW, 9001, ViewFrameWndProc, 4, nullptr)) return 0;
  if (!RegisterViewMapClass(instance)) return 0;
  if (!RegisterSlotClass(instance, kSlotUnitInfo, CS_OWNDC, 9008, UnitInfoWndProc, 0, nullptr)) return 0;
  if (!RegisterSlotClass(instance, kSlotTerrainInfo, CS_OWNDC, 9008, TerrainInfoWndProc, 0, nullptr)) return 0;
  // The || chain stops at the first failing call, so the later classes are then not attempted.
  if (!RegisterUnitTableClasses() || !RegisterStatusTableClasses() || !RegisterSiteInfoWndClass() ||
      !RegisterTerrainListClass() || !RegisterWeaponWindowClass() || !RegisterLabelTableClass())
    return 0;
  return 1;
}

// The bound is the table's 12 entries, not kSlotCount: the last slots have no class name in the
// table, and ValidSlot would let them read past its end.
const char* GetSlotClassName(int slot) { return slot >= 0 && slot < 12 ? kSlotClassNames[slot] : ""; }

// ---- Handles ----

HWND GetSlotWindow(int slot) { return Live(slot); }

// A null window empties the slot. The shown flag is left as it was.
void SetSlotWindow(int slot, HWND window) {
  if (ValidSlot(slot)) g_window[slot] = window;
}

void SetSlotParents(HWND frame, HWND mdiClient) {
  g_frame = frame;
  g_mdiClient = mdiClient;
}

int IsWindowSlotOpen(int slot) { return Live(slot) ? 1 : 0; }

// The result is 1 on each path, also when nothing was done or creation gave null; IsWindowSlotOpen
// tells whether a window exists.
int OpenWindowSlot(int slot) {
  if (!ValidSlot(slot) || slot == kSlotMainFrame || Live(slot)) return 1;
  HWND made = nullptr;
  switch (slot) {
    case kSlotHq: made = CreateHQWindow(g_frame); break;
    case kSlotUnitTable:
      made = CreateUnitTable(g_mdiClient);
      if (made) SendMessageA(g_mdiClient, WM_MDIACTIVATE, (WPARAM)made, 0);
      break;
    case kSlotStatusTable: made = CreateStatusTable(g_mdiClient); break;
    case kSlotToolPanel:
      made = CreateToolPanel(g_frame);
      // The wish is set here too, because ShowToolPanel and EnableToolPanelButtons do nothing
      // without it.
      g_toolPanelWanted = 1;
      break;
    case kSlotCommand: return 1;  // made together with the map view
    case kSlotMapView:
      made = CreateMapView(g_mdiClient);
      g_commandRequest = -1;  // a new command window: the next request always applies
      // The command window is created from the new map view, so it can only follow it. If the map
      // view failed, its slot is emptied.
      g_window[kSlotCommand] = made ? CreateCommandWindow(made) : nullptr;
      break;
    case kSlotUnitInfo: made = CreateUnitInfoWindow(g_frame); break;
    case kSlotTerrainInfo: made = CreateTerrainInfoWindow(g_frame); break;
    case kSlotNation: made = SiteInfoWndMain(); break;
    case kSlotWeapon: made = CreateWeaponWindow(g_mdiClient); break;
    case kSlotTerrainList: made = CreateTerrainListWindow(g_mdiClient); break;
    case kSlotLabelTable: made = CreateLabelTable(g_mdiClient); break;
    case kSlotChat: made = OpenChatDialog(g_frame); break;
  }
  // The handle is stored here only after the create function returns. WM_CREATE has already run by
  // then, which is why RestoreWindowPlacement takes the window as an argument instead of looking
  // it up.
  g_window[slot] = made;
  g_shown[slot] = 1;
  return 1;
}

// Destroys the slot's window in the way its kind needs, then forgets it. The saved open or closed
// state is not written here, so a program closing a game does not count as the person closing the
// window.
int CloseWindowSlot(int slot) {
  if (!ValidSlot(slot) || slot == kSlotMainFrame) return 1;
  HWND window = Live(slot);
  if (!window) {
    g_window[slot] = nullptr;
    return 1;
  }
  int result;
  switch (slot) {
    case kSlotToolPanel:
      g_toolPanelWanted = 0;
      result = DestroyWindow(window) ? 1 : 0;
      break;
    case kSlotHq:
    case kSlotCommand:
    case kSlotUnitInfo:
    case kSlotTerrainInfo:
      result = DestroyWindow(window) ? 1 : 0;
      break;
    case kSlotChat:
      result = (int)SendMessageA(window, WM_CHATCLOSE, 0, 0);
      break;
    default:
      // MDI children must be destroyed through their client, which keeps its own list of them.
      // WM_MDIDESTROY returns 0 by definition, so a 0 from this path does not mean failure.
      result = (int)SendMessageA(g_mdiClient, WM_MDIDESTROY, (WPARAM)window, 0);
      break;
  }
  g_window[slot] = nullptr;
  g_shown[slot] = 0;
  return result;
}

// The tool panel is only hidden and shown; the other slots are really closed and opened, and their
// new state is written to the settings.
int ToggleWindowSlot(int slot) {
  if (!ValidSlot(slot) || slot == kSlotMainFrame) return 1;
  if (slot == kSlotToolPanel) {
    if (g_toolPanelWanted) {
      // ShowToolPanel returns early when the panel is not wanted, so hiding comes before the flag
      // is cleared, and showing comes after it is set.
      ShowToolPanel(0);
      g_toolPanelWanted = 0;
    } else {
      g_toolPanelWanted = 1;
      ShowToolPanel(1);
    }
    return 1;
  }
  if (Live(slot)) {
    CloseWindowSlot(slot);
    // Written after the close, because destroying a minimised window can store the minimised state
    // on the way. The closed state must be the last one written.
    SetWindowSlotState(slot, kSlotStateClosed);
  } else {
    OpenWindowSlot(slot);
    SetWindowSlotState(slot, kSlotStateOpen);
    // The window the person asked for comes up in front: an MDI child is made at the bottom of
    // its siblings, behind the map view, until it is activated.
    HWND made = Live(slot);
    // The parent test leaves out windows that are not MDI children, such as those made on the main
    // frame. A window restored minimised is not activated.
    if (made && g_mdiClient && GetParent(made) == g_mdiClient && !IsIconic(made))
      SendMessageA(g_mdiClient, WM_MDIACTIVATE, (WPARAM)made, 0);
  }
  return 1;
}

// Values of show other than 0 and 1 change nothing, and neither does a call that asks for the
// present visibility.
void ShowToolPanel(int show) {
  HWND panel = Live(kSlotToolPanel);
  if (!g_toolPanelWanted || !panel) return;
  bool visible = IsWindowVisible(panel) != 0;
  if (show == 1 && !visible) ShowWindow(panel, SW_SHOW);
  if (show == 0 && visible) ShowWindow(panel, SW_HIDE);
}

void ShowSlotWindow(int slot, int showCommand) {
  if (HWND window = Live(slot)) ShowWindow(window, showCommand);
}

// The tool panel opens whatever its saved state is; the others open unless the person closed them.
// The order matters for windows without a saved place, since each is placed around those already
// there: the HQ overview finds the tool panel in the column.
void OpenGameWindows() {
  OpenWindowSlot(kSlotToolPanel);
  OpenReferenceWindows();
  for (int slot : {kSlotHq, kSlotUnitInfo, kSlotTerrainInfo, kSlotUnitTable, kSlotNation, kSlotStatusTable,
                   kSlotLabelTable})
    if (GetWindowSlotState(slot) != kSlotStateClosed) OpenWindowSlot(slot);
}

void OpenReferenceWindows() {
  for (int slot : {kSlotWeapon, kSlotTerrainList})
    if (GetWindowSlotState(slot) != kSlotStateClosed) OpenWindowSlot(slot);
}

// The map view and the two reference windows are not in this list, so they stay open when a game's
// windows go.
void CloseGameWindows() {
  for (int slot : {kSlotHq, kSlotToolPanel, kSlotCommand, kSlotUnitInfo, kSlotTerrainInfo, kSlotUnitTable,
                   kSlotStatusTable, kSlotNation, kSlotLabelTable, kSlotChat})
    CloseWindowSlot(slot);
}

void CloseReferenceWindows() {
  CloseWindowSlot(kSlotWeapon);
  CloseWindowSlot(kSlotTerrainList);
}

// Changes the setting only; the window itself is neither opened nor closed.
void SetWindowSlotState(int slot, int state) {
  if (ValidSlot(slot)) Point(slot)->state = state;
}

// An invalid slot gives 0, the same value as a closed window.
int GetWindowSlotState(int slot) { return ValidSlot(slot) ? Point(slot)->state : 0; }
int GetWindowSlotShown(int slot) { return ValidSlot(slot) ? g_shown[slot] : 0; }
int IsToolPanelWanted() { return g_toolPanelWanted; }

// ---- Messages ----

LRESULT SendToSlotWindow(int slot, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = Live(slot);
  return window ? SendMessageA(window, message, wParam, lParam) : 0;
}

void SendPhaseChangedToSlots(int wParam) {
  for (int slot : kPhaseChangedOrder) SendToSlotWindow(slot, WM_PHASECHANGED, (WPARAM)wParam, 0);
}

int EnableToolPanelButtons(int enable) {
  if (g_toolPanelWanted && Live(kSlotToolPanel)) SetToolPanelButtonsEnabled(enable);
  return enable;
}

// ---- Placement ----

void SaveWindowPlacement(int slot) {
  HWND window = Live(slot);
  if (!window) return;
  RECT r;
  GetWindowRect(window, &r);
  WindowPoint* point = Point(slot);
  POINT topLeft = {r.left, r.top};
  // GetWindowRect gives screen coordinates, but MDI children are placed relative to their client.
  // With the client's origin at screen (100, 150), a window at (130, 170) is saved as (30, 20).
  if (!IsScreenPlacedSlot(slot) && g_mdiClient) ScreenToClient(g_mdiClient, &topLeft);
  point->x = topLeft.x;
  point->y = topLeft.y;
  // Only these three slots have a saved size; for the others the pointer stays null and only the
  // position is stored. RestoreWindowPlacement picks the same entries and must stay in step.
  s32* size = slot == kSlotMainFrame ? GetSettings()->sizes[0]
              : slot == kSlotMapView ? GetSettings()->sizes[1]
              : slot == kSlotUnitTable ? GetSettings()->sizes[2]
                                       : nullptr;
  if (size) {
    size[0] = r.right - r.left;
    size[1] = r.bottom - r.top;
  }
}

namespace {

// Where a tool window without a saved place first goes: the right-hand column of the main
// frame's client area (below its menu bar), under the other tool windows already there.
void FirstToolWindowPlace(HWND window, int* x, int* y) {
  RECT client = {0, 0, 0, 0};
  if (g_frame) GetClientRect(g_frame, &client);
  POINT topLeft = {client.left, client.top}, bottomRight = {client.right, client.bottom};
  if (g_frame) {
    ClientToScreen(g_frame, &topLeft);
    ClientToScreen(g_frame, &bottomRight);
  }
  // One entry for each slot in the loop below, so a slot added there needs a larger array.
  PixelRect taken[4];
  int count = 0;
  for (int slot : {kSlotToolPanel, kSlotHq, kSlotUnitInfo, kSlotTerrainInfo}) {
    HWND other = Live(slot);
    // The window being placed must not count as an obstacle to itself. Hidden tool windows do
    // count, as visibility is not tested.
    if (!other || other == window) continue;
    RECT r;
    GetWindowRect(other, &r);
    taken[count++] = PixelRect(r.left, r.top, r.right, r.bottom);
  }
  RECT outer;
  GetWindowRect(window, &outer);
  ComputeFirstToolWindowPlace(PixelRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), outer.right - outer.left,
                              outer.bottom - outer.top, taken, count, x, y);
}

// Where the other windows without a saved place first go (IsClearPlacedSlot): clear of the
// windows already open, the map view and the tool windows among them (hidden ones too: they
// come back with the person's turn). An MDI child in its client's coordinates; the chat on the
// screen, inside the main frame's client area, so below its menu bar. The command window, shown
// only while an order is given, and the frame itself are no obstacles.
void ClearWindowPlace(HWND window, int slot, int* x, int* y) {
  const bool screen = IsScreenPlacedSlot(slot) != 0;
  // The area, the obstacles and the result all use one coordinate system: the screen for a
  // screen-placed slot, otherwise the MDI client's own coordinates.
  HWND areaWindow = screen ? g_frame : g_mdiClient;
  RECT client = {0, 0, 0, 0};
  if (areaWindow) GetClientRect(areaWindow, &client);
  POINT topLeft = {client.left, client.top}, bottomRight = {client.right, client.bottom};
  if (screen && areaWindow) {
    ClientToScreen(areaWindow, &topLeft);
    ClientToScreen(areaWindow, &bottomRight);
  }
  PixelRect taken[kSlotCount];
  int count = 0;
  for (int other = 0; other < kSlotCount; other++) {
    HWND w = Live(other);
    // A minimised window is skipped because its rectangle is that of its icon, not the place it
    // returns to.
    if (!w || w == window || other == kSlotCommand || other == kSlotMainFrame || IsIconic(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    // A RECT is two POINTs in memory, so a count of 2 converts both corners at once.
    if (!screen && g_mdiClient) MapWindowPoints(nullptr, g_mdiClient, (POINT*)&r, 2);
    taken[count++] = PixelRect(r.left, r.top, r.right, r.bottom);
  }
  RECT outer;
  GetWindowRect(window, &outer);
  ComputeClearWindowPlace(PixelRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), outer.right - outer.left,
                          outer.bottom - outer.top, taken, count, x, y);
}

}  // namespace

// Called while the window is being created: reads the saved place, finds a first place when there
// is none, and lets ComputeRestorePlacement decide the final position and how to apply it.
void RestoreWindowPlacement(HWND window, int slot) {
  if (!window || !ValidSlot(slot)) return;
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  const WindowPoint* point = Point(slot);
  const s32* size = slot == kSlotMainFrame ? GetSettings()->sizes[0]
                    : slot == kSlotMapView ? GetSettings()->sizes[1]
                    : slot == kSlotUnitTable ? GetSettings()->sizes[2]
                                             : nullptr;
  RECT area = {0, 0, 0, 0};
  if (g_mdiClient) GetClientRect(g_mdiClient, &area);
  PlacementMetrics metrics = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              GetSystemMetrics(SM_CYCAPTION), area.right, area.bottom};
  int savedX = point->x, savedY = point->y;
  // A saved x of -1 stands for no saved place; y is not tested. A place found here replaces the
  // local copies only, so the settings keep -1 until the window is saved.
  if (savedX == -1 && IsFirstPlacedSlot(slot)) FirstToolWindowPlace(window, &savedX, &savedY);
  if (savedX == -1 && IsClearPlacedSlot(slot)) {
    ClearWindowPlace(window, slot, &savedX, &savedY);
    size = nullptr;  // placed at the size it was made, as a window without a saved place
  }
  PlacementResult r = ComputeRestorePlacement(slot, savedX, savedY, point->state, size ? size[0] : kNoSavedSize,
                                              size ? size[1] : kNoSavedSize, outer.right - outer.left,
                                              outer.bottom - outer.top, client.right, client.bottom, metrics);
  // MoveWindow applies position and size together, while the other call keeps the size, the
  // stacking order and the activation as they are.
  if (r.call == kPlaceMoveWindow) {
    MoveWindow(window, r.x, r.y, r.width, r.height, TRUE);
  } else {
    SetWindowPos(window, nullptr, r.x, r.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Only the main frame is shown from here.
  if (slot == kSlotMainFrame)
    ShowWindow(window, r.show == kShowMinimised   ? SW_SHOWMINIMIZED
                       : r.show == kShowMaximised ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL);
}

void SaveSlotPlacementOnDestroy(int slot, HWND window) {
  if (!ValidSlot(slot) || !window) return;
  // The rectangle of a minimised window is not its normal place, so only the state is stored and
  // the earlier saved position survives.
  if (IsIconic(window)) {
    // Destroyed minimised by the program: it comes back minimised. One the person closed keeps 0.
    if (GetWindowSlotState(slot) != kSlotStateClosed) SetWindowSlotState(slot, kSlotStateMinimised);
    return;
  }
  // SaveWindowPlacement finds its window through the slot, so the handle is put in for that one
  // call. The handle is still valid during WM_DESTROY, so Live accepts it. Restoring the old value
  // afterwards keeps a slot that was already emptied empty.
  HWND kept = g_window[slot];
  g_window[slot] = window;  // the slot's handle may already be cleared by the closing call
  SaveWindowPlacement(slot);
  g_window[slot] = kept;
}

// ---- Snapping ----

int SnapToolWindow(HWND window, int x, int y) {
  if (GetEnvironmentSettings()->windowSw != 1 || !g_frame) return 0;
  POINT origin = {x, y};
  ScreenToClient(g_frame, &origin);
  // The passed position serves only this test: a window exactly at the frame's client origin is
  // not snapped. The snapping itself works from the windows' current rectangles.
  if (origin.x == 0 && origin.y == 0) return 0;
  static const int kSnapSlots[kSnapWindowCount] = {kSlotToolPanel, kSlotHq, kSlotUnitInfo, kSlotTerrainInfo};
  SnapLayout layout = {};
  // Stays -1 when the window is not one of the four snapping slots, and the call then returns 0.
  // Slots without a window keep their zeroed entry.
  layout.moving = -1;
  for (int i = 0; i < kSnapWindowCount; i++) {
    HWND w = Live(kSnapSlots[i]);
    if (!w) continue;
    RECT r;
    GetWindowRect(w, &r);
    layout.windows[i] = {1, IsWindowVisible(w) ? 1 : 0, PixelRect(r.left, r.top, r.right, r.bottom)};
    if (w == window) layout.moving = i;
  }
  if (layout.moving < 0) return 0;
  layout.borderWidth = GetSystemMetrics(SM_CXBORDER);
  layout.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  layout.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int nx, ny;
  if (!ComputeSnapPosition(layout, GetEnvironmentSettings()->windowStatus, &nx, &ny)) return 0;
  // Raised before the move because SetWindowPos sends WM_MOVE before it returns, so the handler
  // can tell this move from the person's. It is not lowered here; that is done through
  // SetSnapInProgress.
  g_snapInProgress = 1;
  SetWindowPos(window, nullptr, nx, ny, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

int IsSnapInProgress() { return g_snapInProgress; }
void SetSnapInProgress(int on) { g_snapInProgress = on; }

// ---- Hooks ----

void InstallWindowSlotHooks() {
  DisplayHooks* hooks = GetDisplayHooks();
  hooks->refreshToolWindows = SlotRefreshToolWindows;
  hooks->broadcastPhaseChanged = SendPhaseChangedToSlots;
  hooks->showCommandWindow = SlotShowCommandWindow;
  hooks->enableToolWindows = SlotEnableToolWindows;
  hooks->showPlayerWindows = SlotShowPlayerWindows;
  hooks->notifyToolPanelPhase = SlotNotifyToolPanelPhase;
  hooks->forceNextToolRefresh = SlotForceNextToolRefresh;
  hooks->refreshSlotWindow = SlotRefreshSlotWindow;
  hooks->broadcastToToolWindows = SlotBroadcastToToolWindows;
}

// Destroys no windows and keeps the frame and MDI client set by SetSlotParents.
void ResetWindowSlots() {
  for (int slot = 0; slot < kSlotCount; slot++) g_window[slot] = nullptr, g_shown[slot] = 0;
  g_toolPanelWanted = g_forceRefresh = g_toolPanelWasVisible = g_commandWasVisible = 0;
  g_commandRequest = -1;
  g_toolPanelVisibleAtOrder = g_snapInProgress = 0;
}
