// dialog_hooks.h -- the dialogs and notices the turn driver and the orders open during play.
//
// The Win32 side fills the hooks (SetDialogHooks). Unfilled, each answers as the dialog does
// when it cannot be shown: the market notice shows nothing, the boarding choice is cancelled.
#pragma once

struct DialogHooks {
  int (*showMarketNotice)(int nation);  // ShowPliceDialog: the market price at turn start
  int (*chooseCarrier)();               // PlaceOn: the carrier to board, 255 cancelled
};

void SetDialogHooks(const DialogHooks* hooks);
DialogHooks* GetDialogHooks();

// 0 headless (nothing shown).
int ShowPliceDialog(int nation);
// 255 headless (cancelled).
int PlaceOn();
