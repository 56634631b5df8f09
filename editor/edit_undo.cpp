// edit_undo.cpp -- undo and redo through "undo.tmp" and "redo.tmp".
#include "editor/edit_undo.h"

#include "editor/edit_map_buffer.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

namespace {

// Keeps one undo step and one redo step as map files that are written, loaded and then deleted.
// Each command first saves the current map for the opposite direction, then loads its own file, so
// undo and redo can alternate indefinitely. The files carry the state between calls, and the menu
// items are switched along with them.
void DeleteIfPresent(const std::string& path) {
  if (DiskFileExists(path.c_str())) DeleteDiskFile(path.c_str());
}

void Snapshot(WindowRef main, const std::string& path, int command) {
  MapData::SaveTempMap(main, path.c_str());
  EditEnableMenuItem(main, command, 1);
}

void Restore(WindowRef main, const std::string& path, int command) {
  EditLoadTempMap(main, path.c_str());
  // Deleted only after loading, so that each snapshot is used once.
  DeleteIfPresent(path);
  EditEnableMenuItem(main, command, 0);
}

}  // namespace

std::string GetUndoFilePath() { return std::string(GetProgramFolder()) + "undo.tmp"; }
std::string GetRedoFilePath() { return std::string(GetProgramFolder()) + "redo.tmp"; }

void ClearUndoRedo(WindowRef main) {
  DeleteIfPresent(GetUndoFilePath());
  DeleteIfPresent(GetRedoFilePath());
  EditEnableMenuItem(main, kCmdUndo, 0);
  EditEnableMenuItem(main, kCmdRedo, 0);
}

void SaveUndoSnapshot(WindowRef main) { Snapshot(main, GetUndoFilePath(), kCmdUndo); }
void RestoreUndoSnapshot(WindowRef main) { Restore(main, GetUndoFilePath(), kCmdUndo); }
void SaveRedoSnapshot(WindowRef main) { Snapshot(main, GetRedoFilePath(), kCmdRedo); }
void RestoreRedoSnapshot(WindowRef main) { Restore(main, GetRedoFilePath(), kCmdRedo); }

int UndoEdit(WindowRef main) {
  if (!DiskFileExists(GetUndoFilePath().c_str())) return 0;
  // Must come before the restore, which replaces the map that redo has to bring back.
  SaveRedoSnapshot(main);
  RestoreUndoSnapshot(main);
  return 1;
}

int RedoEdit(WindowRef main) {
  if (!DiskFileExists(GetRedoFilePath().c_str())) return 0;
  SaveUndoSnapshot(main);
  RestoreRedoSnapshot(main);
  return 1;
}
