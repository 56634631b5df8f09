// battle_animation_win32.h -- the battle animation dialog RealFightDialogBox (Win32). What it
// shows, where and when comes from dialogs/battle_animation.h.
#pragma once

#include <windows.h>

struct BattleRecord;

// Plays the battle over `owner`: 0 when the main frame is not active and 1 when the application
// is inactive (nothing shown); otherwise the dialog's result (0), run with the tool windows
// disabled around it. The dialog closes by itself once the hits have played.
int ShowRealFight(HWND owner, const BattleRecord* record);
INT_PTR CALLBACK RealFightDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog window while it is open (tests), else null; its RealFightState.
HWND GetRealFightWindow();
int GetRealFightState();
// The RealFightState the last dialog stood in when it closed (tests: a click in the firing wait
// closes it there, a dialog left alone closes once the hits have played); kRealFightNotDrawn
// before the first.
int GetRealFightClosingState();

// Puts ShowRealFight (over the main frame) into the battle execution's dialog hook.
void InstallBattleAnimationHook();
