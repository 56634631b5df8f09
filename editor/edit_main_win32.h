// edit_main_win32.h -- what the editor's Win32 files share: the instance, the window classes and
// creators of its windows, and the editor palette.
#pragma once

#include <windows.h>

#include "graphics/message_boxes.h"  // WindowRef

class DibBitmap;

// The program's instance, stored first thing at start-up.
HINSTANCE GetEditorInstance();

// The editor's WinMain: start-up, message loop; returns the exit code (0 when start-up failed).
int EditorWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
// Registers the nine window classes in their order; stops at the first failure. 1/0.
int RegisterEditorClasses(HINSTANCE instance);
int RegisterEditorMainClass(HINSTANCE instance);
// The main window: shown with the show command; null when it could not be created.
HWND CreateEditorMainWindow(HINSTANCE instance, int showCommand);
// The map view and the five tool windows, all hidden, into their slots; 0 at the first failure.
int CreateEditorToolWindows(HWND main);
// Destroys every live window of slots 1-7 and clears its cell.
void DestroyEditorWindows();

// ---- the map view (edit_view_win32.cpp) ----
int RegisterEditorViewClass(HINSTANCE instance);  // "ViewWinClass"
HWND CreateEditorViewWindow(HWND main);           // a hidden child of the main window

// ---- the tool windows (edit_toolbox, edit_palette, edit_hq, edit_site_counts,
// edit_terrain_info and edit_tool_window_util _win32.cpp) ----
int RegisterSiteCountClass(HINSTANCE instance);     // "AllSiteNum"
int RegisterSampleClass(HINSTANCE instance);        // "SampleWinClass" (registered, never made)
int RegisterToolWindowClass(HINSTANCE instance);    // "ToolWinClass"
int RegisterPaletteClass(HINSTANCE instance);       // "MaskWinClass"
int RegisterHqClass(HINSTANCE instance);            // "HQWinClass"
int RegisterTerrainInfoClass(HINSTANCE instance);   // "TerInfoWinClass"
int RegisterTerrainListClass(HINSTANCE instance);   // "TerrainListWinClass"
// Each made hidden, owned by the main window; null when it could not be made.
HWND CreateSiteCountWindow(HWND main);
HWND CreateTerrainInfoWindow(HWND main);
HWND CreateToolWindow(HWND main);
HWND CreatePaletteWindow(HWND main);
HWND CreateHqWindow(HWND main);
// The pen in the tool window: the 32 x 32 cell of `sheet` for the item (a terrain, a site kind
// with its owner, a mark code) on button 1019 and its name in static 1020; the road picture
// when the road flag is set. Nothing without a tool window; the name alone without a sheet.
void ShowPenInToolWindow(int item, int owner, int roadFlag, DibBitmap* sheet);

// ---- the hooks of the editor's logic and the palette ----
// Fills the editor's dialog and tool-window hooks (EditorPartHooks; edit_dialog_hooks_win32.cpp).
void InstallEditorPartHooks();
// Fills the window hooks of the editor's logic (EditorWindowHooks) with the system's windows,
// controls, menu and file dialogs (edit_main_win32.cpp).
void InstallEditorWindowHooks();
// The preview panel's hook procedure of the editor's pickers (edit_preview_win32.cpp).
void* GetEditorPreviewHook();
// The editor's 256-colour logical palette (edit_palette_win32.cpp): made with the main window
// (1/0), deleted with it.
int CreateEditorPalette(HWND main);
void DeleteEditorPalette();
// Selects and realises the palette in a device context; 1 on success, 0 without one.
int RealizeEditorPalette(HDC dc);
HPALETTE GetEditorPalette();  // null before CreateEditorPalette and after DeleteEditorPalette

// ---- dialogs ----
// Centres a dialog on the screen, keeping its size.
void CenterEditorDialog(HWND dialog);
// Adds the texts of `count` strings from `firstString` to a combo box of the dialog.
void FillComboFromStrings(HWND dialog, int id, int firstString, int count);
// The map check on demand (dialog 320); returns 1.
int ShowMapCheckDialog(WindowRef main);
// The map check before "生成して保存": 1 at once when the map is clean, else the messages and 0.
int ShowMapCheckAutoDialog(WindowRef main);
// The map settings dialog (105); returns 1.
int ShowMapSettingDialog(WindowRef main);
// The production-weapon editor (184) on a nation page (0 or 5 BLUE, 1-4 the nation); 1 OK, 0 cancel.
int ShowProductWeaponEditDialog(WindowRef owner, int page);
// The about box (347); returns 1.
int ShowEditAboutDialog(WindowRef main);
// The weapon detail dialog (185) for a catalogue weapon; returns its result.
int ShowEditWeaponDetailDialog(HWND owner, int weapon);
// The owner-draw painter of a report-style list-view row (the production-weapon and label
// lists): white row, highlight when selected and focused, each column's text aligned as its
// header in the gothic face of `fontHeight` pixels, the class image in column 0.
void DrawListViewRow(HWND dialog, int id, const DRAWITEMSTRUCT* draw, int fontHeight);
