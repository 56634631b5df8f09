// map_view_input.h -- what a mouse press on the map view does in the game's state: the left
// click's guards (who is in control, whose turn it is, the wait dialog, an end of phase already
// asked for, the phase), the selection of the hex, the unit popup, the order machine's three
// steps and the production dialog; the unit chosen from the popup; and the right press that
// takes back a half-given order. Portable: the Win32 view (map_view_win32.cpp) calls these with
// the hex under the pointer and lends the window's own part (the cursor blink, the dialogs, the
// popup, the command window's cancel) through MapClickUi; a test lends its own.
//
// Design notes:
//  1. GetMapClickGuard depends on the game's state only, never on the hex; ClickMapHex starts
//     with it.
//  2. The window's part is called where the click needs it: the blink before the popup is
//     built, the popup (modal; a chosen item comes back through ChooseMapPopupUnit before it
//     returns) before the tool windows are refreshed and the order machine goes on.
//  3. Redraws, the tool windows and the command window are reached through the display hooks
//     (game/display_hooks.h), as the rules reach them.
#pragma once

// What a left click on the map does now, whatever hex it hits (GetMapClickGuard).
enum MapClickGuard {
  kMapClickIgnored = 0,    // the computer or another machine is in control (in a network game
                           // any nation not played here): nothing at all
  kMapClickWait = 2,       // network game, some machine is busy: the selection and the wait dialog
  kMapClickEndAsked = 3,   // network game, this machine's end of phase is under way: the selection
  kMapClickProduction = 4,  // production phase: the selected site's production dialog
  kMapClickAction = 5,     // action phase: the unit popup, selection and orders
  kMapClickNoPhase = 6,    // any other phase: the selection
};

// What a left click did (ClickMapHex).
enum MapClickResult {
  kMapClickNothing = 0,     // nothing beyond what the guard allows (a selection, a blink, the
                            // wait dialog), or an order step that was refused
  kMapClickPopup = 1,       // the unit popup was shown; its choice went through ChooseMapPopupUnit
  kMapClickProductionRun = 2,  // the production dialog ran for the selected site
  kMapClickSelected = 3,    // a party was selected: its range is shown, the command window open
  kMapClickMoved = 4,       // the party walked to the hex and waits for its closing command
  kMapClickCompleted = 5,   // a click on the destination completed the move
};

// The window's part of a press. Unfilled entries do nothing.
struct MapClickUi {
  void (*blinkHexCursor)(int x, int y);  // the hex cursor blinks once at map hex (x, y)
  void (*showWaitDialog)();              // the wait dialog over the main frame (someone is busy)
  void (*runProductionDialog)();         // the selected site's production dialog, until it closes
  void (*destroyUnitPopup)();            // the platform's menus of an earlier popup go
  // The built popup model (display/map_view_popup.h) shown at the click until it closes; a
  // chosen item is handed to ChooseMapPopupUnit before it returns; the menus are gone after.
  void (*showUnitPopup)();
  void (*cancelOrder)();                 // the command window's cancel command (20046)
};

// The guard of a left click on the map (MapClickGuard), from the game's state alone.
int GetMapClickGuard();

// A left click on map hex (x, y), which the caller has found on the map: the guard; unless
// ignored, SelectHex (x, y, no refresh); then as the guard says: the wait dialog; in the
// production phase a blink, the refresh and, when CheckSiteAllocation gives 1, the production
// dialog; in the action phase with no order under way a blink and, when the hex offers several
// units, the unit popup (nothing more then), and with none under way the refresh; then the
// order machine's step for the selected hex's unit: SelectOrderParty (its range, a redraw, the
// command window), else SetOrderDestination (the command window), else ConfirmOrderAtHex (the
// range cleared, the command window hidden, a redraw). Returns what it did (MapClickResult).
// ui may be null.
int ClickMapHex(int x, int y, const MapClickUi* ui);

// The unit chosen from the unit popup (255 when the item names none or a unit that may not act
// from where it is: nothing happens): the range is cleared, the unit becomes the selected
// hex's unit and, when SelectOrderParty takes it, the command window opens and its range is
// shown; then a redraw and the tool windows' refresh. Returns 1 when the party was selected.
int ChooseMapPopupUnit(int unit);

// A right-button press on the map (the start of a drag scroll): unless the computer or another
// machine is in control, or (network game) some machine is busy, which brings up the wait
// dialog, or the phase is not the action phase: the command window's cancel command. Returns 1
// when the cancel was sent. ui may be null.
int PressMapRightButton(const MapClickUi* ui);
