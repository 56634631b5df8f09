// display_hooks.cpp -- forwarding to the display's hooks; no-ops when unfilled.
#include "game/display_hooks.h"

namespace {
DisplayHooks g_display = {};
}

void SetDisplayHooks(const DisplayHooks* hooks) { g_display = hooks ? *hooks : DisplayHooks{}; }
DisplayHooks* GetDisplayHooks() { return &g_display; }

void RedrawMapView() {
  if (g_display.redrawMapView) g_display.redrawMapView();
}
void RedrawHexArea(int x, int y) {
  if (g_display.redrawHexArea) g_display.redrawHexArea(x, y);
}
void RefreshToolWindows() {
  if (g_display.refreshToolWindows) g_display.refreshToolWindows();
}
void BroadcastPhaseChanged(int newNation) {
  if (g_display.broadcastPhaseChanged) g_display.broadcastPhaseChanged(newNation);
}
void ScrollToHex(int x, int y) {
  if (g_display.scrollToHex) g_display.scrollToHex(x, y);
}
