// display_hooks.cpp -- forwarding to the display's hooks; no-ops when unfilled.
#include "game/display_hooks.h"

namespace {
// Routes every display request from the rules through one table of function pointers, g_display,
// which lasts as long as the program. Each forwarding function tests its own entry before calling
// it, so a partly filled table works and an empty one makes the requests do nothing. The three
// functions that return an int supply an answer themselves when their entry is null. The table
// starts zeroed, so requests made before SetDisplayHooks runs also do nothing.
DisplayHooks g_display = {};
}

// The struct is copied, so the caller's table may be a temporary. Entries are replaced and not
// merged: installing a table with one filled entry clears all the others.
void SetDisplayHooks(const DisplayHooks* hooks) { g_display = hooks ? *hooks : DisplayHooks{}; }
// A write through this pointer takes effect at the next forwarded call, without another
// SetDisplayHooks.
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
void ScrollToHexForced(int x, int y) {
  if (g_display.scrollToHexForced) g_display.scrollToHexForced(x, y);
}
void RedrawHexInBuffer(int x, int y) {
  if (g_display.redrawHexInBuffer) g_display.redrawHexInBuffer(x, y);
}
void DrawUnitSpriteAtHex(int x, int y, int weapon, int nation, int acted) {
  if (g_display.drawUnitSpriteAtHex) g_display.drawUnitSpriteAtHex(x, y, weapon, nation, acted);
}
void ShowHexCursor(int x, int y, int force) {
  if (g_display.showHexCursor) g_display.showHexCursor(x, y, force);
}
void ShowCommandWindow(int show) {
  if (g_display.showCommandWindow) g_display.showCommandWindow(show);
}
int EnableToolWindows(int enable, int check) {
  // The test and the call read the same entry, and an installed hook's result goes back unchanged.
  return g_display.enableToolWindows ? g_display.enableToolWindows(enable, check) : 0;
}
void ShowPlayerWindows(int show) {
  if (g_display.showPlayerWindows) g_display.showPlayerWindows(show);
}
void NotifyToolPanelPhase() {
  if (g_display.notifyToolPanelPhase) g_display.notifyToolPanelPhase();
}
void ForceNextToolRefresh() {
  if (g_display.forceNextToolRefresh) g_display.forceNextToolRefresh();
}
int RefreshSlotWindow(int slot) {
  return g_display.refreshSlotWindow ? g_display.refreshSlotWindow(slot) : 0;
}
void BroadcastToToolWindows(unsigned message, int wParam, int lParam) {
  if (g_display.broadcastToToolWindows) g_display.broadcastToToolWindows(message, wParam, lParam);
}
void RepaintCommandWindow() {
  if (g_display.repaintCommandWindow) g_display.repaintCommandWindow();
}
void OpenThinkProgressWindow() {
  if (g_display.openThinkProgressWindow) g_display.openThinkProgressWindow();
}
void NotifyThinkProgress(int percent) {
  if (g_display.notifyThinkProgress) g_display.notifyThinkProgress(percent);
}
void SetViewMessage(const char* text, int colour) {
  if (g_display.setViewMessage) g_display.setViewMessage(text, colour);
}
void ShowHexMarker(int x, int y) {
  if (g_display.showHexMarker) g_display.showHexMarker(x, y);
}
int PutBomberPattern(const BattleRecord* record, int kind) {
  // Without a hook the answer is 1, unlike the 0 of the other two int functions.
  return g_display.putBomberPattern ? g_display.putBomberPattern(record, kind) : 1;
}
void RedrawSiteOnMapImage(int x, int y) {
  if (g_display.redrawSiteOnMapImage) g_display.redrawSiteOnMapImage(x, y);
}
void PaintNeutralCityOnMapImage(int x, int y) {
  if (g_display.paintNeutralCityOnMapImage) g_display.paintNeutralCityOnMapImage(x, y);
}
