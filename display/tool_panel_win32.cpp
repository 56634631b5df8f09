// tool_panel_win32.cpp -- the tool panel window: its background, turn and phase, the fourteen
// owner-drawn buttons and their commands.
#include "display/tool_panel_win32.h"

#include <cstdio>
#include <cstring>

#include "display/main_frame.h"
#include "display/map_view.h"
#include "display/tool_panel.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/sound_effects.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"

namespace {

// Puts the tool panel on screen and turns clicks into game actions or main frame commands.
// Creation makes the buttons and loads two bitmaps kept until WM_DESTROY; button images are loaded
// afresh for each draw. Painting reads turn, nation and phase from the game header every time, so
// a phase change needs only new enables and a repaint. The functions that enable or show buttons
// find the panel through its window slot, so they work only after creation has registered it
// there.
const char kToolClass[] = "ZrToolWinClass";
const DWORD kToolStyle = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;

HBITMAP g_background = nullptr;  // 8100
HBITMAP g_phaseSheet = nullptr;  // 136

HWND Panel() { return GetSlotWindow(kSlotToolPanel); }

HWND Button(int id) {
  // Without a panel this gives null, on which EnableWindow and ShowWindow simply fail, so callers
  // need not check whether the panel is open.
  HWND panel = Panel();
  return panel ? GetDlgItem(panel, id) : nullptr;
}

// The main frame: the panel's owner (the frame that made it).
HWND Frame(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  return owner ? owner : GetMainFrame();
}

void CreateToolPanelButtons(HWND window) {
  HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
  const ToolButtonPlace* buttons = GetToolPanelButtons();
  for (int row = 0; row < kToolButtonCount; row++) {
    const ToolButtonPlace& b = buttons[row];
    // All buttons start visible, including 3107 and 3108 on the same spot; ShowZoomButtons hides
    // one of them afterwards.
    CreateWindowExA(0, "Button", "button", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.x, b.y, b.width, b.height, window,
                    (HMENU)(INT_PTR)b.id, instance, nullptr);
  }
}

void DrawTurnAndPhase(HDC dc) {
  RealizeGamePalette(dc);
  const GameHeader* header = GetGameHeader();
  BlitBitmapPart(dc, kToolPhaseIconX, kToolPhaseIconY, g_phaseSheet, PhaseIconSourceX(header->nationInCharge, header->phase),
                 0, kToolPhaseIconWidth, kToolPhaseIconHeight);
  char turn[16];
  // Turn 7 prints as "007".
  snprintf(turn, sizeof turn, "%03d", header->turn);
  HFONT font = CreateGothicFixedFont(kToolTurnFontHeight);
  // If the font cannot be made, the number is still drawn in the context's current font.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TextOutA(dc, kToolTurnX, kToolTurnY, turn, (int)strlen(turn));
  if (font) {
    // A font still selected in a device context cannot be deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
  }
}

void PaintToolPanel(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RealizeGamePalette(dc);
  // The background covers the whole client area and must come first, as the icon and the turn
  // number lie on top of it.
  BlitBitmapPart(dc, 0, 0, g_background, 0, 0, kToolPanelClientWidth, kToolPanelClientHeight);
  DrawTurnAndPhase(dc);
  EndPaint(window, &ps);
}

void DrawToolPanelButton(const DRAWITEMSTRUCT* item) {
  if (item->CtlType != ODT_BUTTON) return;
  if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;  // focus changes draw nothing
  // The phase is read at each draw, so the end button changes its image with the next repaint
  // after a phase change.
  int bitmapId = ToolPanelButtonBitmap((int)item->CtlID, GetGameHeader()->phase, (item->itemState & ODS_SELECTED) != 0,
                                       (item->itemState & ODS_DISABLED) != 0);
  if (!bitmapId) return;
  HBITMAP bitmap = LoadBitmapResourceWithPalette(bitmapId, nullptr);
  if (!bitmap) return;
  RealizeGamePalette(item->hDC);
  BlitBitmapPart(item->hDC, item->rcItem.left, item->rcItem.top, bitmap, 0, 0, item->rcItem.right - item->rcItem.left,
                 item->rcItem.bottom - item->rcItem.top);
  DeleteObject(bitmap);
}

void SwapZoomButton(int hide, int show) {
  ShowWindow(Button(hide), SW_HIDE);
  ShowWindow(Button(show), SW_SHOWNORMAL);
}

void OnToolPanelCommand(HWND window, int id) {
  const ToolButtonPlace* button = FindToolPanelButton(id);
  if (!button) return;
  PlayButtonSound();
  // The cases that return have command 0 in the table and finish here. Those that break, and the
  // ids without a case, go on to send the button's command to the frame.
  switch (id) {
    case kToolNextUnit: SelectNextParty(); return;
    case kToolNextSite: SelectNextSite(); return;
    case kToolEnlargedView: SwapZoomButton(kToolEnlargedView, kToolWideView); break;
    case kToolWideView: SwapZoomButton(kToolWideView, kToolEnlargedView); break;
    case kToolEndPhase: {
      // A press that took the game on to another phase has had the buttons set for that phase
      // already (the production phase after this person's action phase keeps its end button);
      // one that waits for the host's answer keeps the button grey until the answer comes.
      const GameHeader* header = GetGameHeader();
      // Packs the three values into one number for comparison: turn 12, nation 2, phase 4 gives 12
      // * 65536 + 2 * 256 + 4 = 786948. The second reading goes through the same header pointer
      // and so sees what the press changed.
      const int before = header->turn << 16 | header->nationInCharge << 8 | header->phase;
      int disable = 0;
      PressEndPhaseButton(&disable);
      const int after = header->turn << 16 | header->nationInCharge << 8 | header->phase;
      if (disable && after == before) EnableWindow(GetDlgItem(window, kToolEndPhase), FALSE);
      return;
    }
  }
  SendMessageA(Frame(window), WM_COMMAND, (WPARAM)button->command, 0);
}

void UpdateToolPanelForPhase() {
  int localHuman = IsNationLocalHuman(GetGameHeader()->nationInCharge);
  int enables[kToolButtonCount];
  // In a local game the array was not filled and the buttons keep their state.
  if (!ComputeToolPanelPhaseEnables(IsLocalGame(), localHuman, enables)) return;
  for (int row = 0; row < kToolButtonCount; row++) EnableWindow(Button(kToolButtonFirst + row), enables[row]);
  if (localHuman) ShowZoomButtons(GetZoomFlag());
}

LRESULT OnToolPanelCreate(HWND window) {
  RestoreWindowPlacement(window, kSlotToolPanel);
  CreateToolPanelButtons(window);
  // Must come after the buttons are made and before ShowZoomButtons, which reaches them through
  // the slot; earlier, it would find no panel and leave both zoom buttons visible.
  SetSlotWindow(kSlotToolPanel, window);
  ShowZoomButtons(1);  // every game starts at 32-pixel hexes
  g_background = LoadBitmapResourceWithPalette(kToolPanelBackground, nullptr);
  g_phaseSheet = LoadBitmapResourceWithPalette(kToolPhaseSheet, nullptr);
  SetSnapInProgress(0);
  return 0;
}

void DeleteBitmaps() {
  if (g_background) DeleteObject(g_background);
  if (g_phaseSheet) DeleteObject(g_phaseSheet);
  // Cleared so that no later paint or second call uses the deleted handles.
  g_background = g_phaseSheet = nullptr;
}

}  // namespace

void CalcToolPanelSize(int* width, int* height) {
  RECT r = {0, 0, kToolPanelClientWidth, kToolPanelClientHeight};
  // The rectangle grows outwards to negative left and top values, so the window size is the
  // difference of the edges.
  AdjustWindowRectEx(&r, kToolStyle, FALSE, 0);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

HWND CreateToolPanel(HWND owner) {
  int width, height;
  CalcToolPanelSize(&width, &height);
  // The position 0, 0 is only a start: WM_CREATE runs inside this call and restores the saved
  // placement. The owner given here is also the window that receives the button commands.
  return CreateWindowExA(0, kToolClass, LoadStringShort(22924), kToolStyle, 0, 0, width, height, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK ToolPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnToolPanelCreate(window);
    case WM_DESTROY:
      DeleteBitmaps();
      SaveSlotPlacementOnDestroy(kSlotToolPanel, window);
      return 0;
    // Closing goes through the slot toggle; returning 0 keeps the default handler from destroying
    // the window.
    case WM_CLOSE: ToggleWindowSlot(kSlotToolPanel); return 0;
    case WM_MOVE:
      // Moves that arrive during a snap are ignored, so one snap does not start another. The casts
      // keep the sign of positions left of or above the primary screen: 0xFFF6 becomes -10.
      if (!IsSnapInProgress() && SnapToolWindow(window, (short)LOWORD(lParam), (short)HIWORD(lParam)))
        SetSnapInProgress(0);
      return 0;
    case WM_ACTIVATEAPP:
      // When the program comes to the front, the main frame becomes the active window instead of
      // the panel, so it gets the keyboard.
      if (wParam && GetMainFrame()) SetActiveWindow(GetMainFrame());
      return 0;
    case WM_PAINT: PaintToolPanel(window); return 0;
    case WM_DRAWITEM: DrawToolPanelButton((const DRAWITEMSTRUCT*)lParam); return TRUE;
    case WM_COMMAND: OnToolPanelCommand(window, LOWORD(wParam)); return 0;
    case WM_PHASECHANGED:
      UpdateToolPanelForPhase();
      // No erase is needed, since PaintToolPanel covers the whole client area; UpdateWindow then
      // paints at once instead of waiting for the queue.
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void ShowZoomButtons(int zoomState) {
  int shown = VisibleZoomButton(zoomState);
  int hidden = shown == kToolWideView ? kToolEnlargedView : kToolWideView;
  // The two buttons share one place, so exactly one may be visible.
  ShowWindow(Button(hidden), SW_HIDE);
  ShowWindow(Button(shown), SW_SHOWNORMAL);
}

void SetToolPanelButtonsEnabled(int enable) {
  for (int row = 0; row < kToolButtonCount; row++) EnableWindow(Button(kToolButtonFirst + row), enable ? TRUE : FALSE);
  // A click swaps the zoom pair before the frame handles the command; this sets the pair again
  // from the current zoom flag.
  if (enable) ShowZoomButtons(GetZoomFlag());
}

// Switches only the next-unit and next-site buttons and leaves the other twelve as they are.
void EnableNextButtons(int enable) {
  EnableWindow(Button(kToolNextUnit), enable ? TRUE : FALSE);
  EnableWindow(Button(kToolNextSite), enable ? TRUE : FALSE);
  if (enable) ShowZoomButtons(GetZoomFlag());
}
