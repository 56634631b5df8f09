// real_fight_test_win32.cpp -- the battle animation's test dialog.
#include "dialogs/real_fight_test_win32.h"

#include <cstdio>

#include "dialogs/battle_animation_win32.h"
#include "dialogs/real_fight_test.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "graphics/gdi_helpers.h"

namespace {

// Runs the modal test dialog for the battle animation. The fields are read and clamped afresh each
// time they are needed, both for the line of weapon names and for a play, so no typed value is
// kept between messages. A play borrows two live unit records and gives them back before the
// button's handler returns. This handle is set when the dialog starts and cleared when it is
// destroyed.
HWND g_dialog = nullptr;

const int kFields[2][3] = {{kIdcTestAttackerWeapon, kIdcTestAttackerPlanes, kIdcTestAttackerLosses},
                           {kIdcTestDefenderWeapon, kIdcTestDefenderPlanes, kIdcTestDefenderLosses}};

// Text that is no unsigned number reads as 0, and the clamp then applies: an empty planes field
// counts as 1 plane, an empty losses field as 0. The fields themselves are not rewritten.
RealFightTestValues ReadValues(HWND dialog) {
  RealFightTestValues v = {};
  for (int side = 0; side < 2; side++) {
    v.weapon[side] = (int)GetDlgItemInt(dialog, kFields[side][0], nullptr, FALSE);
    v.planes[side] = (int)GetDlgItemInt(dialog, kFields[side][1], nullptr, FALSE);
    v.losses[side] = (int)GetDlgItemInt(dialog, kFields[side][2], nullptr, FALSE);
  }
  return ClampRealFightTestValues(v);
}

// The names of the weapons typed, under the fields.
void ShowWeaponNames(HWND dialog) {
  const RealFightTestValues v = ReadValues(dialog);
  // 16 bytes of name plus the terminator; a name stays empty when GetWeapon finds no record.
  char names[2][17] = {"", ""};
  for (int side = 0; side < 2; side++)
    if (const WeaponRecord* w = GetWeapon(v.weapon[side])) CopyFieldText(names[side], w->name, 16);
  char text[64];
  snprintf(text, sizeof text, "%s  対  %s", names[0], names[1]);
  SetDlgItemTextA(dialog, kIdcTestWeaponNames, text);
}

void Play(HWND dialog) {
  RealFightTestSaved saved;
  BattleRecord record;
  // The animation gets its battle from `record`, while the unit slots hold the test units until
  // the restore two lines below.
  StageRealFightTest(ReadValues(dialog), &saved, &record);
  ShowRealFight(dialog, &record);
  RestoreRealFightTest(saved);
}

}  // namespace

HWND GetRealFightTestWindow() { return g_dialog; }

void ShowRealFightTestDialog(HWND frame) {
  EnableToolWindows(0, 1);
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kRealFightTestTemplate), frame, RealFightTestDlgProc, 0);
  EnableToolWindows(1, 1);
}

INT_PTR CALLBACK RealFightTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      g_dialog = dialog;
      // A first battle to play at once: the first two weapons, ten planes each, three lost.
      const int initial[2][3] = {{1, 10, 3}, {2, 10, 3}};
      for (int side = 0; side < 2; side++)
        for (int f = 0; f < 3; f++) SetDlgItemInt(dialog, kFields[side][f], (UINT)initial[side][f], FALSE);
      ShowWeaponNames(dialog);
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          Play(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case kIdcTestAttackerWeapon:
        case kIdcTestDefenderWeapon:
          // Only the weapon fields affect the name line, so edits of planes or losses are not
          // handled.
          if (HIWORD(wParam) == EN_CHANGE) ShowWeaponNames(dialog);
          return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // From here GetRealFightTestWindow reports null again.
      g_dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}
