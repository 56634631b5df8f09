// file_save_dialog.h -- the program's own save dialog "FileSaveDialogBox": what it does with
// the typed name and the folders (portable; the window is file_save_dialog_win32.cpp). No
// command opens it, so its file-name buffer stays empty in play.
//
// Design notes.
// 1. A typed name loses the half-width (0x20) and full-width ("　", 0x81 0x40) spaces at both
//    ends; a name that then is empty, or that contains "?" or "？" anywhere, is refused. Bytes
//    are read as Shift-JIS characters, so a trail byte never passes for a space or a "?".
// 2. The folder list names folders as "[name]" and the parent as "[..]"; the drive combo names
//    drives as "[-c-]". Entering one gives the new folder, always with its trailing separator.
// 3. OK stores the folder joined with the name as the file-name buffer; a path of 260 bytes or
//    more is refused and the buffer keeps what it had.
#pragma once

enum {
  kSaveDialogPathSize = 260,  // the file-name buffer and every folder, zero included
};

// What CheckSaveFileName found.
enum SaveNameCheck {
  kSaveNameOk = 0,
  kSaveNameEmpty = 1,     // nothing but spaces
  kSaveNameWildcard = 2,  // "?" or "？"
  kSaveNameTooLong = 3,   // does not fit `out`
};

// The typed name without its surrounding spaces into `out` (of `size` bytes) and kSaveNameOk,
// or why it is refused (out is then "").
int CheckSaveFileName(const char* typed, char* out, int size);
// folder + (a separator when it has none at its end) + name into `out`; 1, or 0 ("" in out)
// when the result does not fit `size` bytes.
int JoinSaveFilePath(const char* folder, const char* name, char* out, int size);
// The folder that a folder-list or drive entry leads to from `folder` (note 2) into `out`; 1,
// or 0 (out unchanged) for another entry, "[..]" at a drive's root, or a result that does not fit.
int EnterSaveFolder(const char* folder, const char* entry, char* out, int size);

// The dialog's file-name buffer: the path chosen by the last OK, "" before any.
const char* GetFileSaveDialogPath();
// Sets the buffer to `path` (null or too long: ""); the dialog's OK and the tests.
void SetFileSaveDialogPath(const char* path);
