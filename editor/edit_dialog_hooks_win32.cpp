// edit_dialog_hooks_win32.cpp -- installs the editor's dialog hooks: the dialogs, the pickers'
// preview panel and the tool window's pen display that the portable editor logic opens through
// edit_ui_hooks.h.
#include <windows.h>

#include "dialogs/file_pickers.h"
#include "editor/edit_label_dialogs_win32.h"
#include "editor/edit_main_win32.h"
#include "editor/edit_ui_hooks.h"

void InstallEditorPartHooks() {
  EditorPartHooks hooks = {};
  hooks.mapSettings = ShowMapSettingDialog;
  hooks.mapCheck = ShowMapCheckDialog;
  hooks.mapCheckAuto = ShowMapCheckAutoDialog;
  hooks.productWeapons = ShowProductWeaponEditDialog;
  hooks.siteLabelList = ShowSiteLabelListDialog;
  hooks.placeLabelList = ShowPlaceLabelListDialog;
  hooks.siteLabel = ShowSiteLabelDialog;
  hooks.placeLabel = ShowPlaceLabelDialog;
  hooks.about = ShowEditAboutDialog;
  hooks.previewHook = GetEditorPreviewHook;
  hooks.previewTemplate = kPreviewTemplate;
  hooks.showPen = ShowPenInToolWindow;
  SetEditorPartHooks(&hooks);
}
