// edit_label_dialogs_win32.h -- the editor's label dialogs (Win32): the building label of a
// site, the coordinate label of a hex, and the two lists of the Edit menu that open them.
#pragma once

#include <windows.h>

#include "graphics/message_boxes.h"  // WindowRef

// Label dialog templates and controls.
enum {
  kSiteLabelListDialog = 349,   // "建物ラベル設定" (list)
  kSiteLabelDialog = 350,       // "建物ラベル設定"
  kPlaceLabelDialog = 351,      // "座標ラベル設定"
  kPlaceLabelListDialog = 352,  // "地形ラベル設定" (list)
  kLabelCtlDelete = 1040,       // "削除"
  kLabelCtlList = 1044,
  kLabelCtlKindName = 1045,
  kLabelCtlSiteName = 1046,
  kLabelCtlVictory = 1047,      // "なし", "首都＋この建物"
  kLabelCtlShown = 1048,
  kLabelCtlPosition = 1049,
  kLabelCtlPlaceName = 1050,
};

// The building label dialog on a site row; 1 when the site was written, 0 when cancelled or the
// row holds no site.
int ShowSiteLabelDialog(WindowRef owner, int site);
// The coordinate label dialog on hex (x, y) of the map view; 1 when a label was written or
// deleted, 0 when cancelled or every label is in use.
int ShowPlaceLabelDialog(WindowRef owner, int x, int y);
// The coordinate label dialog on a place label from the list (the position is kept); 1/0 as above.
int ShowPlaceLabelIndexDialog(WindowRef owner, int index);
// The lists of "建物ラベル設定..." (40036) and "地形ラベル設定..." (40037): a double click on a row opens its
// label dialog, and a change rebuilds the list and redraws the map view. Return 1.
int ShowSiteLabelListDialog(WindowRef main);
int ShowPlaceLabelListDialog(WindowRef main);
