// file_pickers_win32.h -- the common Open and Save dialogs of the pickers and the preview panel
// (template 316) that shows a map beside the file list (Win32).
#pragma once

#include <windows.h>

#include "dialogs/dialog_runner.h"

class DibBitmap;
struct MapPreview;

// Preview panel controls.
enum {
  kPanelCommentPage0 = 1000,  // 1000-1004: comment pages 0-4
  kPanelPictureImage = 1194,  // 1194-1196: pictures 0-2
  kPanelPictureSites = 1195,
  kPanelPictureUnits = 1196,
  kPanelCommentList = 1198,
  kPanelOrigin = 1199,        // hidden: where the panel's own area begins
  kPanelHeight = 176,
};

// Runs GetOpenFileName or GetSaveFileName for the request (Explorer style, the working folder
// kept, the hook relayed, the template of the program); 1 with the full path, 0 cancelled.
int RunCommonFileDialog(HWND owner, const FileDialogRequest* request, char* path, int size);

// The preview panel's hook procedure (the child dialog of template 316).
UINT_PTR CALLBACK MapPreviewHookProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
// Builds the preview of the file at `path` into the panel's buffer and repaints the panel; a
// path that is no readable map (or saved game) empties the panel.
void LoadMapPreview(HWND panel, const char* path);
// Refills the comment list 1198 with the lines of `text` (SplitMapComment).
void FillMapCommentList(HWND panel, const char* text);
// Paints the panel: name, picture, level, site table, labels; enables the page radios.
void PaintMapPreviewPanel(HWND panel);
// The panel's preview buffer (null while no panel is open).
MapPreview* GetPanelPreview();
// For the panel open now (after its WM_INITDIALOG): its controls stay where its template put
// them, and only its drawing follows its origin (the editor's panel).
void KeepPanelControlsInPlace();
// A picture of the program (a bitmap resource, else the file in the program folder, opened by
// its full path), or null without a box when there is none. The caller deletes it.
DibBitmap* LoadOptionalPicture(const char* name);
// The pictures of the panels are drawn in the game colours: builds them from the terrain sheet
// when the program has not built them yet.
void EnsureGameColours(HWND window);
