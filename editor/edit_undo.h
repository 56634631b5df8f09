// edit_undo.h -- one level of undo and one of redo, kept as whole temporary maps in two files of
// the program folder: "undo.tmp" (the map before the last mouse edit) and "redo.tmp" (the map
// before the last undo). "元に戻す" (40007) and "やり直し" (40008) are enabled exactly while the
// matching file is meant to exist.
//
// States: no edit yet (neither file, both grey); after an edit (undo file, 40007 on); after an
// undo (redo file, 40008 on); after a redo (undo file, 40007 on). The snapshots never outlive a
// document: ClearUndoRedo runs when the main window is made and destroyed and whenever a
// document is opened or created.
#pragma once

#include <string>

#include "graphics/message_boxes.h"  // WindowRef

// The two files: program folder + "undo.tmp" / "redo.tmp".
std::string GetUndoFilePath();
std::string GetRedoFilePath();

// Deletes each file that exists; greys 40007 and 40008 of the main window's menu.
void ClearUndoRedo(WindowRef main);
// Writes the current map to the undo file; enables 40007 (also when the write failed: the
// file is then missing, and an undo does nothing).
void SaveUndoSnapshot(WindowRef main);
// Loads the undo file into the map, deletes it, greys 40007.
void RestoreUndoSnapshot(WindowRef main);
// The same for the redo file and 40008.
void SaveRedoSnapshot(WindowRef main);
void RestoreRedoSnapshot(WindowRef main);

// The commands: the other file takes the current map, then the map comes back from this one.
// Nothing happens while there is nothing to undo or redo (no file), so a stray command can
// never load a missing snapshot and clear the map's layers. 1 when the map changed.
int UndoEdit(WindowRef main);
int RedoEdit(WindowRef main);
