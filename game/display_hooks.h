// display_hooks.h -- how the rules tell the display what changed.
//
// The rules never call a window. They call these functions, which forward to the hooks the
// Win32 side installs at start-up (SetDisplayHooks). Unfilled, a hook does nothing, which is
// what a headless game and the native tests need. Add an entry here (with its no-op default)
// when a rule needs a new way to reach the display.
#pragma once

struct BattleRecord;

struct DisplayHooks {
  void (*redrawMapView)();                 // the whole visible map
  void (*redrawHexArea)(int x, int y);     // one hex and its neighbours
  void (*refreshToolWindows)();            // WM_TOOLREFRESH to the tool windows
  void (*broadcastPhaseChanged)(int newNation);  // WM_PHASECHANGED
  void (*scrollToHex)(int x, int y);
  // ---- the turn driver and the order machine ----
  void (*scrollToHexForced)(int x, int y);        // ScrollToHex with force
  void (*redrawHexInBuffer)(int x, int y);        // back buffer only, nothing sent to the screen
  void (*drawUnitSpriteAtHex)(int x, int y, int weapon, int nation, int acted);  // map hex
  void (*showHexCursor)(int x, int y, int force); // activate the view, scroll, blink twice
  void (*showCommandWindow)(int show);
  int (*enableToolWindows)(int enable, int check);
  void (*showPlayerWindows)(int show);
  void (*notifyToolPanelPhase)();                 // WM_PHASECHANGED to the tool panel
  void (*forceNextToolRefresh)();
  int (*refreshSlotWindow)(int slot);             // WM_TOOLREFRESH to one window slot
  void (*broadcastToToolWindows)(unsigned message, int wParam, int lParam);
  void (*repaintCommandWindow)();                 // its buttons follow the order state
  void (*openThinkProgressWindow)();              // the thinking progress window
  void (*notifyThinkProgress)(int percent);       // -1 closes it
  // ---- battles ----
  void (*setViewMessage)(const char* text, int colour);  // the map view's message bar
  void (*showHexMarker)(int x, int y);            // the marker on a hex a stray shot hit
  int (*putBomberPattern)(const BattleRecord* record, int kind);  // firing, explosions, blast
  // ---- occupation ----
  void (*redrawSiteOnMapImage)(int x, int y);        // the building of a hex that changed hands
  void (*paintNeutralCityOnMapImage)(int x, int y);  // a captured capital becomes a city
};

// Installs the hooks; entries left null keep doing nothing. Null restores all defaults.
void SetDisplayHooks(const DisplayHooks* hooks);
DisplayHooks* GetDisplayHooks();  // the live table, for tests that replace one entry

void RedrawMapView();
void RedrawHexArea(int x, int y);
void RefreshToolWindows();
void BroadcastPhaseChanged(int newNation);
void ScrollToHex(int x, int y);
void ScrollToHexForced(int x, int y);
void RedrawHexInBuffer(int x, int y);
void DrawUnitSpriteAtHex(int x, int y, int weapon, int nation, int acted);
void ShowHexCursor(int x, int y, int force);
void ShowCommandWindow(int show);
// Headless (no hook) it returns 0.
int EnableToolWindows(int enable, int check);
void ShowPlayerWindows(int show);
void NotifyToolPanelPhase();
void ForceNextToolRefresh();
int RefreshSlotWindow(int slot);
void BroadcastToToolWindows(unsigned message, int wParam, int lParam);
void RepaintCommandWindow();
void OpenThinkProgressWindow();
void NotifyThinkProgress(int percent);
void SetViewMessage(const char* text, int colour);
void ShowHexMarker(int x, int y);
// The battle effect on the map after a battle (kind 1 a battle, 2 with area fire); headless 1.
int PutBomberPattern(const BattleRecord* record, int kind);
// The whole-map picture: repaint a site's building; paint a neutral city over a hex.
void RedrawSiteOnMapImage(int x, int y);
void PaintNeutralCityOnMapImage(int x, int y);

// Private window messages the rules name.
enum {
  kWmToolRefresh = 1124,
  kWmPhaseChanged = 1134,
  kWmPhaseStep = 1135,
  kWmGameOver = 1136,
};
// Window slot of the HQ overview.
enum { kSlotHqOverview = 0 };
