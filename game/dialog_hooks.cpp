// dialog_hooks.cpp -- forwarding to the dialog hooks, with the answers of an unshown dialog.
#include "game/dialog_hooks.h"

namespace {
// Passes each dialog request to its installed hook and returns the hook's answer, or a fixed
// answer when the hook is null, so play can go on without a window. One shared table holds the
// hooks.
DialogHooks g_dialogs = {};
}

// The whole table is replaced, so an entry left null removes the earlier hook. To change a single
// hook, write through GetDialogHooks instead.
void SetDialogHooks(const DialogHooks* hooks) { g_dialogs = hooks ? *hooks : DialogHooks{}; }
DialogHooks* GetDialogHooks() { return &g_dialogs; }

int ShowPliceDialog(int nation) {
  return g_dialogs.showMarketNotice ? g_dialogs.showMarketNotice(nation) : 0;
}
int PlaceOn() { return g_dialogs.chooseCarrier ? g_dialogs.chooseCarrier() : 255; }
int ShowTempBattleDialog(int attacker, int defender, const EngagementResult* attack,
                         const EngagementResult* defence) {
  return g_dialogs.showTempBattleDialog ? g_dialogs.showTempBattleDialog(attacker, defender, attack, defence) : 1;
}
int ShowRealFight(const BattleRecord* record) {
  return g_dialogs.showRealFight ? g_dialogs.showRealFight(record) : 1;
}
int ShowBattleResultDialog(const BattleRecord* record) {
  return g_dialogs.showBattleResultDialog ? g_dialogs.showBattleResultDialog(record) : 1;
}
int ShowLabelBreachNotice(int label) {
  return g_dialogs.showLabelBreachNotice ? g_dialogs.showLabelBreachNotice(label) : 1;
}
int ShowReplenshDialog(const ReplenshRequest* request) {
  return g_dialogs.showReplenshDialog ? g_dialogs.showReplenshDialog(request) : 1;
}
