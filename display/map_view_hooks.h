// map_view_hooks.h -- what the portable map display needs from the map view's windows.
//
// The view geometry, the renderer and the map effects are portable, so they can be built and
// tested natively. Everything they ask of a window, a device context or the clock goes through
// these hooks, which the Win32 map view installs at start-up (InstallMapViewHooks). Unfilled,
// a hook does nothing: no window, nothing repainted, a clock that never moves (a wait returns
// at once), the screen 640 x 480.
#pragma once

#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef

// One text label as the label layout places it: the rectangle of the text (the four shadowed
// copies are drawn from it), the bytes to draw and the colours (0x00BBGGRR).
struct MapLabelDraw {
  int x, y;               // top-left of the text copy in back-buffer pixels
  int width, height;      // W and the font height f
  char text[48];          // the (possibly cut) label text, zero-terminated
  uint32_t textColour;    // RGB
  uint32_t shadowColour;  // RGB
  int clipLeft, clipTop;  // when clipRight > clipLeft: nothing is drawn outside
  int clipRight, clipBottom;  // [clipLeft, clipRight) x [clipTop, clipBottom)
};

struct MapViewHooks {
  // Shows a rectangle of the back buffer on the screen without rebuilding it.
  void (*repaintMapRect)(int left, int top, int right, int bottom);
  // Draws one label into the back buffer (the four copies of DrawLabelText).
  void (*drawLabelText)(const MapLabelDraw* label);
  // Selects and realises the game palette in a device context; 1/0.
  int (*useGamePalette)(void* dc);
  // Moves the scroll bars' thumbs to the origin column and row.
  void (*setScrollThumbs)(int column, int row);
  // WM_HQSYNC to the HQ overview, when it exists.
  void (*notifyHqSync)();
  // A point of the map view's drawing child taken to the screen; 1/0.
  int (*clientToScreen)(int* x, int* y);
  // The mouse cursor in the drawing child's client coordinates; 1/0.
  int (*getCursorClientPoint)(int* x, int* y);
  // The screen's size in pixels.
  void (*getScreenSize)(int* width, int* height);
  // The main frame, owner of the map display's message boxes.
  WindowRef (*mainWindow)();
  // The emergency exit: the main frame ends the program in order (WM_QUITNOW).
  void (*requestQuitNow)();
  // Milliseconds since some start; may wrap.
  uint32_t (*tickCount)();
  // 1 when the map view's drawing child exists.
  int (*hasMapChild)();
  // The hourglass on (1) or the previous cursor again (0).
  void (*setWaitCursor)(int on);
};

// Installs the hooks; entries left null keep their defaults. Null restores all defaults.
void SetMapViewHooks(const MapViewHooks* hooks);
MapViewHooks* GetMapViewHooks();  // the live table, for tests that replace one entry

// The forwarding functions the portable map display calls.
void RepaintMapRect(int left, int top, int right, int bottom);
void DrawMapLabelText(const MapLabelDraw* label);
int UseGamePalette(void* dc);
void SetViewScrollThumbs(int column, int row);
void NotifyHqSync();
int ViewClientToScreen(int* x, int* y);
int GetViewCursorPoint(int* x, int* y);
void GetViewScreenSize(int* width, int* height);
WindowRef GetMapMessageOwner();
void RequestMapQuitNow();
uint32_t GetMapTickCount();
int HasMapChild();
void SetMapWaitCursor(int on);
