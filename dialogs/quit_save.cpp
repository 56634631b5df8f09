// quit_save.cpp -- SaveCheck and ShowQuitConfirm (see the design notes in quit_save.h).
#include "dialogs/quit_save.h"

#include <cstring>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers.h"
#include "display/game_state.h"
#include "display/menu_state.h"
#include "game/display_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "graphics/string_table.h"
#include "network/play_mode.h"

namespace {

// The Save dialog, then the save to the chosen file; the file becomes the game's only once
// it was written.
int SaveToChosenFile(WindowRef window) {
  if (!ChooseSaveGameFile(window)) return 0;
  char chosen[kGameFilePathSize];
  strcpy(chosen, GetLastFilePath());
  if (!SaveGameOrCampaign(chosen)) return 0;
  // Moving this above the save would leave the game named for a file that a failed save never
  // wrote.
  SetGameFilePath(chosen);
  return 1;
}

}  // namespace

int SaveCheck(WindowRef window, int command) {
  // From here on only three commands remain, and every unknown one takes the path that asks before
  // closing.
  if (command != kCmdSaveGame && command != kCmdSaveGameAs) command = kCmdCloseGame;
  RunnerCancelPendingOrder();
  if (IsNewUnsavedGame()) {
    if (command == kCmdCloseGame) {
      int answer = ShowQuitConfirm(window);
      if (answer != kQuitAnswerSave) return answer == kQuitAnswerDiscard ? 1 : 0;
    }
    // A new game has no file yet, so plain Save needs the Save dialog as well.
    return SaveToChosenFile(window);
  }
  if (command == kCmdSaveGameAs) return SaveToChosenFile(window);
  if (command == kCmdCloseGame) {
    int answer = ShowQuitConfirm(window);
    // Discard returns 1 and lets the caller go on, Cancel returns 0 and stops it, and Save falls
    // through to the write below.
    if (answer != kQuitAnswerSave) return answer == kQuitAnswerDiscard ? 1 : 0;
  }
  return SaveGameOrCampaign(GetGameFilePath(0));
}

int ShowQuitConfirm(WindowRef window) {
  int which = kConfirmEndDialog;
  if (IsLocalGame()) {
    const GameHeader* header = GetGameHeader();
    int nation = header->nationInCharge;
    // Nations count from 1 and the table from 0, so nation 3 reads entry 2. A number outside the
    // range gives controller 0 and thus the Yes/No box.
    int controller = nation >= 1 && nation <= kNationCount ? GetNationTable()[nation - 1].controller : 0;
    if (controller != kControllerHuman) {
      char caption[80];
      LoadStringInto(2, caption, sizeof caption);
      // Yes becomes 1, the discard answer, and No becomes 0, cancel; this box never leads to a
      // save.
      return ShowMessageBox(window, "保存せずにゲームを終了しますか？", caption, kMbYesNo) == kIdYes ? 1 : 0;
    }
    which = kConfirmSaveDialog;
  }
  EnableToolWindows(0, 1);
  int answer = RunConfirmDialog(window, which);
  EnableToolWindows(1, 1);
  if (which == kConfirmEndDialog && answer == kQuitAnswerSave) answer = kQuitAnswerCancel;  // no save offered
  return answer;
}

const char* GetSaveConfirmFileText() {
  if (GetGameFileState() == kGameFileNewGame) return LoadStringShort(3);
  return GetGameFilePath(1);
}
