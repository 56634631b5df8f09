// edit_windows.h -- the editor's window table, its private messages and command ids, and the
// window operations every editor window shares (toggle, document menus, refresh after edits).
//
// Every editor window reaches the others through the table (GetEditorWindow, SetEditorWindow)
// and never keeps another window's handle. The editor is one thread with one top-level window.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/message_boxes.h"  // WindowRef

// Cells of the window table.
enum EditorWindowSlot {
  kEditMainWindow = 0,
  kEditMapView = 1,
  kEditHqWindow = 2,        // "HQWinClass"
  kEditSiteCounts = 3,      // "AllSiteNum"
  kEditToolWindow = 4,      // "ToolWinClass"
  kEditPalette = 5,         // "MaskWinClass"
  kEditTerrainInfo = 6,     // "TerInfoWinClass"
  kEditSampleWindow = 7,    // "SampleWinClass": never created, the cell stays empty
  kEditWindowSlots = 8,
};

// Private messages of the map view and the tool windows.
enum {
  WM_EDIT_REFRESH = 1025,         // fit the view to the main window / redraw a tool window
  WM_EDIT_SETORIGIN = 1026,       // lParam: a rectangle whose left and top are the scroll origin
  WM_EDIT_REDRAW = 1027,          // redraw the whole canvas
  WM_EDIT_HEXSIZE = 1028,         // wParam 32 or 16
  WM_EDIT_HEXFRAME = 1029,        // lParam 0 toggle, 1 on, other off
  WM_EDIT_DRAWKIND = 1030,        // wParam 0-5
  WM_EDIT_PENKIND = 1031,         // wParam 0 single hex, 1 mega hex
  WM_EDIT_PALETTEITEM = 1032,     // to the palette: wParam a pen item (the view ignores it)
  WM_EDIT_OVERVIEWMODE = 1033,    // to the HQ overview: lParam a draw mode
  WM_EDIT_GETTERRAINSHEET = 1034, // the view's 32-pixel terrain sheet (a DibBitmap*)
  WM_EDIT_GETOVERLAYSHEET = 1035, // the view's "Edittera.bmp" sheet
  WM_EDIT_EXPORTPICTURES = 1036,  // lParam: a file name without extension
  WM_EDIT_LOADUNDERLAY = 1037,    // lParam: the path of a BMP file
  WM_EDIT_RESETDOC = 1038,        // forget the underlays, blank canvas
};

// Menu commands (menu 104; the tool window's buttons send the same).
enum {
  kCmdNew = 40001,
  kCmdOpen = 40002,
  kCmdClose = 40003,
  kCmdSave = 40004,
  kCmdSaveAs = 40005,
  kCmdExit = 40006,
  kCmdUndo = 40007,
  kCmdRedo = 40008,
  kCmdMapSettings = 40009,
  kCmdMapCheck = 40010,
  kCmdToggleHq = 40011,
  kCmdToggleTool = 40012,
  kCmdToggleSiteCounts = 40013,
  kCmdHexSize32 = 40014,
  kCmdHexSize16 = 40015,
  kCmdAbout = 40016,
  kCmdToggleSample = 40017,
  kCmdToggleView = 40018,
  kCmdTogglePalette = 40019,
  kCmdHexFrame = 40020,
  kCmdDrawKindFirst = 40021,  // 40021-40026: draw kinds 0-5
  kCmdPenSingle = 40027,
  kCmdPenMega = 40028,
  kCmdGenerate = 40029,
  kCmdToggleTerrainInfo = 40030,
  kCmdProductWeapons = 40031,
  kCmdGenerateAndSave = 40032,
  kCmdOpenUnderlay = 40033,
  kCmdOpenConverting = 40034,
  kCmdSiteLabels = 40036,
  kCmdPlaceLabels = 40037,
  kCmdExportWeaponCsv = 40038,
};

// Controls of the tool window and the palette that other windows set.
enum {
  kToolHexSize16 = 1000,      // radio group 1000-1001
  kToolHexSize32 = 1001,
  kToolHexFrame = 1002,
  kToolShowHq = 1003,         // check buttons that follow the windows: HQ, site counts,
  kToolShowSiteCounts = 1004, //   palette, terrain information
  kToolShowPalette = 1005,
  kToolShowTerrainInfo = 1006,
  kToolDrawKindFirst = 1007,  // radio group 1007-1012
  kToolPenSingle = 1013,      // radio group 1013-1014
  kToolPenMega = 1014,
  kToolPointerHex = 1021,     // "座標(x,y) = (%2d,%2d)"
  kPaletteFirstButton = 2001, // 2001-2035; CheckRadioButton runs over 2000-2036
};

// The window in a cell, only while it is a live window; else null (also outside 0-7).
WindowRef GetEditorWindow(int slot);
// Stores a window (or null) in a cell; nothing outside 0-7.
void SetEditorWindow(int slot, WindowRef window);
// 1 when the cell holds a live, visible window.
int IsEditorWindowShown(int slot);
// Sends a message to the window of a cell; 0 when there is none.
intptr_t SendEditorMessage(int slot, unsigned message, uintptr_t wParam, intptr_t lParam);

// The menu command that toggles the window of a slot (1 40018, 2 40011, 3 40013, 4 40012,
// 5 40019, 6 40030, 7 40017); 0 for another slot.
int GetEditorWindowCommand(int slot);
// Shows a hidden window (after WM_EDIT_REFRESH) or hides a visible one; its menu command and,
// for the HQ, site-count, palette and terrain-information windows, the tool window's check
// button follow. 0 when the slot's window or the main window is missing, else 1.
int ToggleEditorWindow(int slot);
// Enables (on) or greys the commands Close, Save, Save As, Generate-and-save and the menu-bar
// popups 編集, 表示 and ツール; redraws the menu bar.
void SetDocumentMenus(WindowRef main, int on);
// WM_EDIT_REFRESH to the site-count window and to the HQ overview, each only when visible.
void RefreshEditorCountWindows();

// ---- document state (the three flags the file pickers keep beside them) ----
int IsEditorDocumentOpen();
int IsEditorDocumentUntitled();
int IsEditorDocumentModified();
void SetEditorDocumentOpen(int on);
void SetEditorDocumentUntitled(int on);
void MarkEditorDocumentModified();
// A copy of the map image as it is now (empty without one), to tell later whether a dialog
// changed the map.
std::vector<uint8_t> SnapshotEditorMap();
// Marks the document modified when the map image differs from `before`; 1 when it does.
int MarkModifiedIfMapChanged(const std::vector<uint8_t>& before);
// After a save: the untitled and modified flags cleared.
void MarkEditorDocumentSaved();
// No document: the open, untitled and modified flags cleared, the document path forgotten.
void MarkDocumentClosed();
// The document's file path ("" while untitled or closed).
const char* GetEditorDocumentPath();
void SetEditorDocumentPath(const char* path);
