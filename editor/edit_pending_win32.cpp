// edit_pending_win32.cpp -- stand-ins for the editor's windows and dialogs that come later. Each
// keeps the interface its module will have and does the least that lets the editor start, open,
// edit and save maps; the module that implements one deletes its stand-in here (and its entry
// in InstallEditorPartHooks).
#include <windows.h>

#include "editor/edit_main_win32.h"
#include "editor/edit_ui_hooks.h"

namespace {

// Dialog stand-ins: nothing is shown and nothing changes.
int NoDialog(WindowRef) { return 0; }
int NoPageDialog(WindowRef, int) { return 0; }
int NoPlaceLabelDialog(WindowRef, int, int) { return 0; }

}  // namespace

// The editor's dialogs and the tool window's pen display; stand-ins of those still to come (the
// label dialogs and lists) and of the pickers' preview panel (none: the plain dialogs).
void InstallEditorPartHooks() {
  EditorPartHooks hooks = {};
  hooks.mapSettings = ShowMapSettingDialog;
  hooks.mapCheck = ShowMapCheckDialog;
  hooks.mapCheckAuto = ShowMapCheckAutoDialog;
  hooks.productWeapons = ShowProductWeaponEditDialog;
  hooks.siteLabelList = NoDialog;
  hooks.placeLabelList = NoDialog;
  hooks.siteLabel = NoPageDialog;
  hooks.placeLabel = NoPlaceLabelDialog;
  hooks.about = ShowEditAboutDialog;
  hooks.showPen = ShowPenInToolWindow;
  SetEditorPartHooks(&hooks);
}

// Stand-in of the weapon detail dialog: nothing is shown.
int ShowEditWeaponDetailDialog(HWND, int) { return 0; }

// Stand-in of the editor palette: no logical palette is made (the canvas keeps its own colour
// table, which a true-colour screen shows as it is).
int CreateEditorPalette(HWND) { return 1; }
void DeleteEditorPalette() {}
int RealizeEditorPalette(HDC) { return 0; }
