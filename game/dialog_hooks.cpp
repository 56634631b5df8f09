// dialog_hooks.cpp -- forwarding to the dialog hooks, with the answers of an unshown dialog.
#include "game/dialog_hooks.h"

namespace {
DialogHooks g_dialogs = {};
}

void SetDialogHooks(const DialogHooks* hooks) { g_dialogs = hooks ? *hooks : DialogHooks{}; }
DialogHooks* GetDialogHooks() { return &g_dialogs; }

int ShowPliceDialog(int nation) {
  return g_dialogs.showMarketNotice ? g_dialogs.showMarketNotice(nation) : 0;
}
int PlaceOn() { return g_dialogs.chooseCarrier ? g_dialogs.chooseCarrier() : 255; }
