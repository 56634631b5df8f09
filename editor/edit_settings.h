// edit_settings.h -- the editor's settings as the rest of the editor uses them: the view keys of
// "OVEDIT.INI" section "Environ", the folders of the pickers, the saved window layout, and the
// weapon-photograph folder read from the game's settings file.
#pragma once

// Writes an integer key of section "Environ" ("HexSize", "HexFrame", "DrawKind", "PenKind").
void WriteEditorEnvironInt(const char* key, int value);
// The folder (drive and directory, with its trailing backslash) of the last file opened or
// saved through a picker; the program folder before any.
const char* GetEditorLoadPath();
const char* GetEditorSavePath();
void SetEditorLoadPath(const char* folder);
void SetEditorSavePath(const char* folder);
// The folder of the weapon photographs (the game's "WeaponPath"); the program folder by default.
const char* GetEditorWeaponPath();
// Applies the saved view state and tool-window layout through menu commands to the main window:
// hex size, hex frame, draw kind, pen kind, the five tool windows.
void RestoreEditorLayout();
// Writes the five tool windows' visibility and position.
void SaveEditorLayout();
