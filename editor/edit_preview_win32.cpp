// edit_preview_win32.cpp -- the editor's preview panel in its Open and Save dialogs: the shared
// panel of the file pickers (dialogs/file_pickers_win32.h) on the editor's template 316, which
// has the two views of the editor's preview ("通常" and "建物") and no unit view. Unlike the
// game's panel it moves none of its controls (the template lays them out) and makes itself as
// wide as the dialog's client area and 176 pixels high before the dialog fits itself around it.
#include "dialogs/file_pickers_win32.h"
#include "editor/edit_main_win32.h"

namespace {

UINT_PTR CALLBACK EditOpenPreviewDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    RECT picker;
    GetClientRect(GetParent(panel), &picker);
    SetWindowPos(panel, nullptr, 0, 0, picker.right - picker.left, kPanelHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT_PTR result = MapPreviewHookProc(panel, message, wParam, lParam);
    KeepPanelControlsInPlace();
    return result;
  }
  return MapPreviewHookProc(panel, message, wParam, lParam);
}

}  // namespace

void* GetEditorPreviewHook() { return reinterpret_cast<void*>(EditOpenPreviewDlgProc); }
