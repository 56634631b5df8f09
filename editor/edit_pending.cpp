// edit_pending.cpp -- portable stand-ins for editor parts that come later. Each keeps the
// interface its module will have and does the least that lets the rest of the editor run; the
// module that implements one deletes its stand-in here.
#include <string>

#include "editor/edit_document.h"
#include "editor/edit_pending.h"
#include "editor/edit_settings.h"
#include "editor/edit_windows.h"
#include "graphics/program_folder.h"
#include "support/sjis_text.h"

namespace {

char g_loadPath[260] = "";
char g_savePath[260] = "";

const char* FolderOrProgramFolder(const char* folder) { return folder[0] ? folder : GetProgramFolder(); }

}  // namespace

// Stand-in of the editor settings: no "OVEDIT.INI" is written yet.
void WriteEditorEnvironInt(const char*, int) {}

// Stand-in of the editor settings: the folders live for the session only (the program folder
// until a picker chose one).
const char* GetEditorLoadPath() { return FolderOrProgramFolder(g_loadPath); }
const char* GetEditorSavePath() { return FolderOrProgramFolder(g_savePath); }
void SetEditorLoadPath(const char* folder) { SjisCopy(g_loadPath, sizeof g_loadPath, folder ? folder : ""); }
void SetEditorSavePath(const char* folder) { SjisCopy(g_savePath, sizeof g_savePath, folder ? folder : ""); }

// Stand-in of the editor settings: the game's "WeaponPath" is not read yet.
const char* GetEditorWeaponPath() { return GetProgramFolder(); }

// Stand-in of the editor settings: the layout of a missing "OVEDIT.INI" (32-pixel hexes, the
// frame shown, draw kind 0, the single-hex pen; the tool windows stay hidden).
void RestoreEditorLayout() {
  WindowRef main = GetEditorWindow(kEditMainWindow);
  if (!main) return;
  EditorCommand(main, kCmdHexSize32, 0);
  EditorCommand(main, kCmdHexFrame, 1);
  EditorCommand(main, kCmdDrawKindFirst, 0);
  EditorCommand(main, kCmdPenSingle, 0);
}

// Stand-in of the editor settings: no window layout is written yet.
void SaveEditorLayout() {}

// Stand-in of the weapon-table export: writes nothing yet.
int ExportWeaponCsv() { return 0; }
