// map_view.h -- the map view window (Win32): the MDI child frame "ZrViewFrameWinClass" (window
// slot 5) with its drawing child "ZrViewMapClass", scroll bars, corner box and two status bars;
// scrolling by bar, keys and right-button drag; the zoom; left clicks turned into selections
// and orders, with the unit popup menu.
//
// The rules reach the view through the display hooks (game/display_hooks.h), which
// InstallMapViewHooks fills at start-up together with the map view hooks of the portable map
// display (display/map_view_hooks.h).
#pragma once

#include <windows.h>

enum {
  WM_HQSYNC = 1125,
  WM_SCROLLTOHEX = 1126,
  kMapViewBomberMessage = 1029,  // the drawing child answers it with the blast pattern
  kCommandCancelOrder = 20046,
  kDragCursorId = 115,
};

extern const char kViewMapClass[];  // "ZrViewMapClass"

// Fills the display hooks and the map view hooks (the main frame's start-up calls it).
void InstallMapViewHooks();

int RegisterViewMapClass(HINSTANCE instance);
LRESULT CALLBACK ViewFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ViewMapWndProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MessageBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
// WM_MDICREATE of the frame with the kept title (minimised when slot 5 was); shown; the handle.
HWND CreateMapView(HWND mdiClient);
// Keeps the frame's title for the next creation; null keeps the current game title.
void SetViewTitle(const char* title = nullptr);
HWND GetMapViewFrame();
HWND GetMapViewChild();

void CreateViewChildren(HWND frame);
void LayoutViewChildren(HWND frame, int width, int height);
// Fits the view to the client, resizes the frame around the fitted client (top-left kept) and
// lays out the children.
void FitViewFrame(HWND frame, int clientWidth, int clientHeight);
// "X:%02d Y:%02d", or "X:-- Y:--" when either is -1; only when the pair changed.
void ShowCursorHexCoords(int x, int y);
// The message bar's text and colour, repainted at once.
void SetViewMessageText(const char* text, COLORREF colour);

// 1: 32-pixel hexes, else 16; the view goes back to the map's top-left corner.
void SetMapZoom(int zoom);
void ToggleMapZoom();
int GetZoomFlag();

// Unless the computer or another machine is in control or the phase is not 4: the command
// window's cancel command three times.
void CancelPendingOrder();

// The unit popup: real menus of the model, shown at a screen point until it closes; a chosen
// item is sent to the window as WM_COMMAND before the menus go, and the menus are destroyed
// however the menu closed. 1 when an item was chosen. The unit of a command (the menus are
// destroyed in every case); all menus destroyed.
int ShowUnitPopupMenu(HWND window, int screenX, int screenY);
int GetPopupMenuUnit(HWND window, int id);
void DestroyPopupMenus();
// WM_MEASUREITEM and WM_DRAWITEM of the owner-drawn popup items.
void MeasureUnitMenuItem(MEASUREITEMSTRUCT* measure);
void DrawUnitMenuItem(const DRAWITEMSTRUCT* draw);

// Repaint entry points behind RedrawMapView and RedrawHexArea.
void MapViewRedraw();
void MapViewRedrawHexArea(int x, int y, int columns, int rows);
// Frees the map labels' fonts (the drawing child's WM_DESTROY).
void FreeMapLabelFonts();
// WinG copy of a paint rectangle of the back buffer to the window's device context.
void BlitBackBufferToScreen(HWND window, HDC dc, const RECT* paint);
// Activates the view frame, scrolls to the hex and blinks the cursor twice.
void ShowMapHexCursor(int x, int y, int force);
