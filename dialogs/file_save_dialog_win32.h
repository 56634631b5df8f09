// file_save_dialog_win32.h -- the program's own save dialog "FileSaveDialogBox" (Win32): the
// folder's path, its saved games, its folders, the drives and the file-name field. No command
// opens it.
#pragma once

#include <windows.h>

enum {
  kIdcSavePathText = 1088,
  kIdcSaveFileList = 1120,
  kIdcSaveFolderList = 1121,
  kIdcSaveDriveCombo = 1137,
  kIdcSaveFileName = 1152,
};

// Runs the dialog modally from `folder` (null or "": the working folder). After OK with a name
// the rules take, the folder joined with the name is the file-name buffer
// (GetFileSaveDialogPath) and the result is 1; Cancel, Esc and the close box give 0 and leave
// the buffer as it was. A name with "?" or "？" is refused with a box and the dialog stays.
int FileSaveDialogBox(HWND owner, const char* folder);
// The window of the open dialog, null when none is open (tests).
HWND GetFileSaveDialogWindow();
// The folder the open dialog shows, with its trailing separator.
const char* GetFileSaveDialogFolder();
