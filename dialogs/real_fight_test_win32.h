// real_fight_test_win32.h -- the battle animation's test dialog (template 10008), which command
// 40013 opens and no menu item or key sends (Win32). The values and their staging are in
// dialogs/real_fight_test.h.
#pragma once

#include <windows.h>

enum {
  kIdcTestAttackerWeapon = 1001,
  kIdcTestAttackerPlanes = 1002,
  kIdcTestAttackerLosses = 1003,
  kIdcTestDefenderWeapon = 1004,
  kIdcTestDefenderPlanes = 1005,
  kIdcTestDefenderLosses = 1006,
  kIdcTestWeaponNames = 1007,  // the two weapons' names as typed
};

// Runs the dialog modally over `frame`; each "実行" (IDOK) plays the animation from the typed
// values, "閉じる" ends it.
void ShowRealFightTestDialog(HWND frame);
INT_PTR CALLBACK RealFightTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog while it is open (tests), else null.
HWND GetRealFightTestWindow();
