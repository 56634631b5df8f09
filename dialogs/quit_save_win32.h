// quit_save_win32.h -- the confirmation dialogs of SaveCheck (Win32).
#pragma once

#include <windows.h>

#include "dialogs/dialog_runner.h"

// Runs "SaveConfDialogBox" (kConfirmSaveDialog: 2 保存, 1 保存しない, 0 ｷｬﾝｾﾙ) or "ENDCONFDIALOGBOX"
// (kConfirmEndDialog: 1 はい, 0 いいえ) modally; 0 when it cannot be shown.
int RunQuitConfirmDialog(HWND owner, int which);
