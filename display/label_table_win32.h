// label_table_win32.h -- the label table "ZrLabelWinClass" (window slot 11): the current nation's
// four unit, four terrain-or-building and four victory-condition labels as boxes; a box dragged
// onto the map view attaches its label, a double click edits its comment, a button deletes it
// (Win32). Also the two box painters that the label-breach notice uses.
#pragma once

#include <windows.h>

class DibBitmap;
struct LabelRecord;

int RegisterLabelTableClass();
// The MDI child, title string 22922, 560 x 360; the common error box 116 when it cannot be made.
HWND CreateLabelTable(HWND mdiClient);
LRESULT CALLBACK LabelTableWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The sheet cell of a style (0 unit, 1 terrain or building) and kind (0 the current nation's
// row, 1 standing victory label, 2 breached) copied to (x, y) of the target, key 0 transparent.
void DrawLabelBoxFrame(HWND window, DibBitmap* target, DibBitmap* sheet, int x, int y, int style, int kind);
// The label's comment, picture, name and values over a box at (x, y); white text for style 1.
void DrawLabelBoxContents(HWND window, DibBitmap* target, int x, int y, const LabelRecord* label, int style);
