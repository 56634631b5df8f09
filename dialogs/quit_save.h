// quit_save.h -- the one gate through which a running game is saved or given up: Save, Save As,
// closing the game, opening or starting another, quitting and the end of the Windows session.
//
// Design notes:
//  1. Saves go to the full path: the path chosen in the Save dialog, or the current game file's
//     full path (never a bare name, which would land in whatever the working folder is).
//  2. The current game file path changes only after a save to the newly chosen file succeeded,
//     so a failed Save As leaves the game named for the file it still belongs to.
#pragma once

#include "graphics/message_boxes.h"  // WindowRef

// Answers of ShowQuitConfirm.
enum {
  kQuitAnswerCancel = 0,
  kQuitAnswerDiscard = 1,
  kQuitAnswerSave = 2,
};

// Commands 2004 Save, 2005 Save As, 2008 quit (as 2009), 2009 close; any other as 2009.
// 1 when the caller may go on (saved, or the person chose not to save); 0 when it must stop
// (cancelled, the Save dialog cancelled, or the save failed, its box shown).
int SaveCheck(WindowRef window, int command);
// Asks whether to save: 2 save, 1 go on without saving, 0 cancel. A local game in which the
// current nation's controller is not 2 asks Yes/No ("保存せずにゲームを終了しますか？": Yes 1);
// otherwise the save confirmation (local) or the end confirmation (network game) runs with the
// tool windows disabled around it.
int ShowQuitConfirm(WindowRef window);
// The text of the save confirmation's control 21055: "新規ゲーム" for a game never saved, else
// the file name of the current game file.
const char* GetSaveConfirmFileText();
