// file_pickers.h -- the map and saved-game file pickers: the common Open and Save dialogs with a
// preview panel, the last path chosen, the folders they start in, and the panel's text rules.
//
// Shared with the map editor: this header and file_pickers.cpp hold what both programs use (the
// last file path, the pending hook, the filter text, the comment lines, the level names). Each
// program's build defines its own ShowMapFileDialog and pickers: the game's are in
// file_pickers_gamebuild.cpp, the editor's differ (its own folders, temporary maps).
//
// Design notes (the game's pickers):
//  1. A picker runs the dialog through the dialog runner (dialogs/dialog_runner.h) with the
//     pending hook and template (SetFileDialogHook), which every ShowMapFileDialog clears.
//  2. In the game only ".ozm" and ".ozg" files are taken (compared without case). Another name
//     is refused with a message and the dialog comes back in the folder of that name; the Save
//     dialog adds ".ozg" to a name typed without an extension. So nothing the person types ever
//     reaches the temporary-map routines, which are the editor's.
//  3. A picker that returns 1 has stored the chosen full path as the last file path and the
//     chosen folder as MapFilePath (open a map) or GameFilePath (every other mode). A cancelled
//     picker changes neither. The pickers never touch the current game file path: the caller
//     takes the path only once the file has loaded or been saved.
#pragma once

#include <string>
#include <vector>

#include "graphics/message_boxes.h"  // WindowRef

enum {
  kLastPathSize = 260,  // the last file path, zero included
  kLastDriveSize = 5,
  kLastFolderSize = 256,
  kLastTitleSize = 512,
  kLastExtensionSize = 256,
  kFileFilterSize = 600,
  kPreviewTemplate = 316,       // the game's preview panel
  kCommentLineBytes = 22,       // a comment line of the preview list
  kCommentMaxLines = 512,
  kLevelNameSize = 7,           // a level name and its zero
  kPickRefusedMessage = 22960,  // a name the game's pickers do not take
};

// ShowMapFileDialog modes.
enum { kPickOpenMap = 0, kPickOpenGame = 1, kPickSaveAs = 2, kPickSave = 3 };

// What a chosen name is, by its extension (compared without case).
enum { kPickedOther = 0, kPickedMapFile = 1, kPickedGameFile = 2 };
int ClassifyPickedFile(const char* path);

// ---- last file path ----
// The last full path chosen in a picker or received over the network ("" before any).
const char* GetLastFilePath();
// Its file title: the name without folder and extension.
const char* GetLastFileTitle();
// Its drive and folder with the trailing separator.
const char* GetLastFileFolder();
// Clears the path and its parts and stores `path` split into them; a path of 260 bytes or
// more, or null, leaves all empty and gives 0.
int SetLastFilePath(const char* path);
// Splits a path into drive ("C:"), folder (with its trailing separator), title and extension
// (with its dot), each cut to its size; '\' and '/' both separate (never a Shift-JIS trail
// byte). Null outputs are skipped.
void SplitFilePath(const char* path, char* drive, int driveSize, char* folder, int folderSize, char* title,
                   int titleSize, char* extension, int extensionSize);

// ---- the dialog ----
// The hook procedure (a Win32 LPOFNHOOKPROC, opaque here) and child template for the next
// ShowMapFileDialog, which clears both when it ends.
void SetFileDialogHook(void* hook, int templateId);
void* GetFileDialogHook();
int GetFileDialogTemplate();
// The filter of the dialog: name (default "すべてのファイル"), "(" pattern ")", a zero, the
// pattern, two zeros; without a pattern "(*.*)" and "*.*". Returns the bytes used with the
// zeros, 0 when it does not fit.
int BuildFileFilter(const char* filterName, const char* pattern, char* out, int size);
// The extension of a "*.ext" pattern without its dot ("ozg"); "" when it has none.
std::string GetPatternExtension(const char* pattern);

// ---- panel and editor state ----
// Set by the saved-game pickers, cleared by the map pickers: the panel then disables the
// per-nation comment pages.
void SetPreviewSavedGameFlag(int on);
int GetPreviewSavedGameFlag();
// The editor's map flags (open, modified, untitled); the game's save pickers clear the last two.
void SetPickerMapFlags(int open, int modified, int untitled);
int IsPickerMapOpen();
int IsPickerMapModified();
int IsPickerMapUntitled();

// ---- preview panel texts ----
// Cuts a comment into the lines of the panel's list: at most 22 bytes, at most 512 lines; a
// line feed ends a line (one at the start of a line is skipped); a Shift-JIS character is never
// split and one that would end after byte 22 starts the next line; the text ends at its first
// zero or after `size` bytes. Only non-empty lines are returned.
std::vector<std::string> SplitMapComment(const char* text, int size);
// The name of map level 0-9 (strings first + level, default 22700-22709, at most 6 bytes and a
// zero) into `out` of 7 bytes; any other level gives six blanks.
void GetMapLevelName(int level, char out[kLevelNameSize]);
// The string of level 0 (the editor's build uses its own strings).
void SetMapLevelStringBase(int firstId);
// The rectangle of the site count of owner column `column` (0-4) and kind row `row` (0-4) in
// the panel's site table (right and bottom excluded): inside the table's rules at
// x = 392 + 20 i and y = 94 + 16 i, one pixel clear of each, so no digit touches a rule.
void GetPreviewCountCell(int column, int row, int* left, int* top, int* right, int* bottom);

// ---- the game's pickers (file_pickers_gamebuild.cpp) ----
// Runs the Open (modes 0, 1) or Save (2, 3) dialog with the filter, the pattern's extension as
// default and the initial folder; 1 when a ".ozm" or ".ozg" file was chosen (last path and
// folders updated), else 0.
int ShowMapFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode);
// Without the panel and the name rules: mode 0 the Open dialog, else the Save dialog; 1 when a
// file was chosen (the last path, and MapFilePath after an open, GameFilePath after a save).
int ShowPlainFileDialog(WindowRef window, const char* filterName, const char* pattern, const char* folder, int mode);
// The game's pickers; 1 when a file was chosen (its path is GetLastFilePath), else 0.
int ChooseMapFile(WindowRef window);         // "*.ozm" from MapFilePath, preview panel
int ChooseSavedGameFile(WindowRef window);   // "*.ozg" from GameFilePath, preview panel
int ChooseSaveGameFile(WindowRef window);    // the Save dialog, "*.ozg" in GameFilePath
int ChooseUnderlayBitmap(WindowRef window);  // "*.bmp", plain
