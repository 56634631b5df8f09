// edit_settings.h -- the editor's settings as the rest of the editor uses them: the view keys of
// "OVEDIT.INI" section "Environ", the folders of the pickers, the saved window layout, and the
// weapon-photograph folder read from the game's settings file.
#pragma once

#include "graphics/pixel_rect.h"

// Writes an integer key of section "Environ" ("HexSize", "HexFrame", "DrawKind", "PenKind").
void WriteEditorEnvironInt(const char* key, int value);
// The folder (drive and directory, with its trailing backslash) of the last file opened or
// saved through a picker; the program folder before any.
const char* GetEditorLoadPath();
const char* GetEditorSavePath();
void SetEditorLoadPath(const char* folder);
void SetEditorSavePath(const char* folder);
// The folder of the weapon photographs (the game's "WeaponPath"); the program folder by default.
// A relative folder is taken from the program folder.
const char* GetEditorWeaponPath();
// Where the game looks for maps, with its trailing backslash: the game's "MapFilePath" (the
// folder its Open dialog starts in), else its base folder ("CDROMDrive") + "map\", else the
// program folder + "map\"; relative folders are taken from the program folder.
const char* GetEditorGameMapFolder();
// Applies the saved view state and tool-window layout through menu commands to the main window:
// hex size, hex frame, draw kind, pen kind, the five tool windows. When no tool window's place
// was ever saved (a first start), the terrain palette and the tool window are then shown beside
// the map view (ComputeFirstUseToolPlaces); once the layout was saved, it holds.
void RestoreEditorLayout();
// Writes the five tool windows' visibility and position.
void SaveEditorLayout();
// The first places of `count` windows of outer sizes `sizes` (width, height) beside the map
// view's client area `view` on the work area `screen`: one under the other from the view's top
// down, in the column right of the view, else in the column left of it; when neither column
// holds them all on the screen, in the right-hand column of the view itself (the game's first
// places of its tool windows, ComputeFirstToolWindowPlace). `places` gets their top-left corners.
void ComputeFirstUseToolPlaces(const PixelRect& view, const PixelRect& screen, const int sizes[][2], int count,
                               int places[][2]);

// ---- "OVEDIT.INI" itself (edit_settings.cpp) ----
// The file's full path: the program folder followed by "OVEDIT.INI".
const char* GetEditorIniPath();
// An integer key of section "Environ", read as the platform's profile integers are: the
// leading decimal number of the value (with an optional sign); `fallback` when the key is
// missing or does not start with a number.
int ReadEditorEnvironInt(const char* key, int fallback);
// A window entry "%d,%d,%d,%d" (visible, left, top, 0): up to four decimal numbers separated by
// commas into `values` (missing ones 0). Returns how many numbers were read.
int ParseEditorWindowEntry(const char* text, int values[4]);
// The keys of the five tool windows in the order of RestoreEditorLayout: HQ, building counts,
// tool window, palette, terrain information.
enum { kEditorLayoutWindows = 5 };
struct EditorLayoutWindow {
  int slot;           // EditorWindowSlot
  int command;        // the toggle command
  const char* key;    // "HqWnd", "SiteWnd", "ToolWnd", "MaskWnd", "TerrainWnd"
};
const EditorLayoutWindow* GetEditorLayoutWindows();
