// map_view_hooks.cpp -- forwarding to the map view's hooks; harmless defaults when unfilled.
#include "display/map_view_hooks.h"

namespace {
// Zero-initialised, so every entry is null until a table is installed; the forwarders test their
// entry at each call, so a replaced entry counts from the next call on.
MapViewHooks g_hooks = {};
}

// The table is copied whole, not merged: the caller's struct may go afterwards, and an entry left
// null drops the hook installed before it.
void SetMapViewHooks(const MapViewHooks* hooks) { g_hooks = hooks ? *hooks : MapViewHooks{}; }
MapViewHooks* GetMapViewHooks() { return &g_hooks; }

void RepaintMapRect(int left, int top, int right, int bottom) {
  if (g_hooks.repaintMapRect) g_hooks.repaintMapRect(left, top, right, bottom);
}
// A null label stops here, so the hook can read its fields untested.
void DrawMapLabelText(const MapLabelDraw* label) {
  if (g_hooks.drawLabelText && label) g_hooks.drawLabelText(label);
}
int UseGamePalette(void* dc) { return g_hooks.useGamePalette && dc ? g_hooks.useGamePalette(dc) : 0; }
void SetViewScrollThumbs(int column, int row) {
  if (g_hooks.setScrollThumbs) g_hooks.setScrollThumbs(column, row);
}
void NotifyHqSync() {
  if (g_hooks.notifyHqSync) g_hooks.notifyHqSync();
}
// With no hook, x and y stay as they were; only the result 0 tells.
int ViewClientToScreen(int* x, int* y) { return g_hooks.clientToScreen ? g_hooks.clientToScreen(x, y) : 0; }
int GetViewCursorPoint(int* x, int* y) {
  return g_hooks.getCursorClientPoint ? g_hooks.getCursorClientPoint(x, y) : 0;
}
// The defaults are written first, so both pointers must be valid even with no hook.
void GetViewScreenSize(int* width, int* height) {
  *width = 640;
  *height = 480;
  if (g_hooks.getScreenSize) g_hooks.getScreenSize(width, height);
}
WindowRef GetMapMessageOwner() { return g_hooks.mainWindow ? g_hooks.mainWindow() : nullptr; }
void RequestMapQuitNow() {
  if (g_hooks.requestQuitNow) g_hooks.requestQuitNow();
}
uint32_t GetMapTickCount() { return g_hooks.tickCount ? g_hooks.tickCount() : 0; }
int HasMapChild() { return g_hooks.hasMapChild ? g_hooks.hasMapChild() : 0; }
void SetMapWaitCursor(int on) {
  if (g_hooks.setWaitCursor) g_hooks.setWaitCursor(on);
}
