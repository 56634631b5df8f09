// dialog_hooks.h -- the dialogs and notices the turn driver and the orders open during play.
//
// The Win32 side fills the hooks (SetDialogHooks). Unfilled, each answers as the dialog does
// when it cannot be shown: the market notice shows nothing, the boarding choice is cancelled.
#pragma once

struct BattleRecord;
struct EngagementResult;
struct ReplenshRequest;

struct DialogHooks {
  int (*showMarketNotice)(int nation);  // ShowPliceDialog: the market price at turn start
  int (*chooseCarrier)();               // PlaceOn: the carrier to board, 255 cancelled
  // ---- battles ----
  // The battle forecast: 1 (IDOK) to fight, 0 to call the battle off.
  int (*showTempBattleDialog)(int attacker, int defender, const EngagementResult* attack,
                              const EngagementResult* defence);
  int (*showRealFight)(const BattleRecord* record);           // the battle animation
  int (*showBattleResultDialog)(const BattleRecord* record);  // the short result panel
  int (*showLabelBreachNotice)(int label);                    // a victory label was breached
  // The replenishment dialog "補充" for a party of the person here (the view has scrolled to
  // it; the hook blinks the hex cursor and places the dialog beside the unit): 1 (IDOK) buy.
  int (*showReplenshDialog)(const ReplenshRequest* request);
};

void SetDialogHooks(const DialogHooks* hooks);
DialogHooks* GetDialogHooks();

// 0 headless (nothing shown).
int ShowPliceDialog(int nation);
// 255 headless (cancelled).
int PlaceOn();
// 1 headless: the forecast confirms itself when the game window is not active.
int ShowTempBattleDialog(int attacker, int defender, const EngagementResult* attack,
                         const EngagementResult* defence);
// 1 headless (nothing shown).
int ShowRealFight(const BattleRecord* record);
int ShowBattleResultDialog(const BattleRecord* record);
int ShowLabelBreachNotice(int label);
// 1 headless: the dialog confirms itself, as it does in auto-play.
int ShowReplenshDialog(const ReplenshRequest* request);
