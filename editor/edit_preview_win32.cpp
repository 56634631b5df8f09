// edit_preview_win32.cpp -- the editor's preview panel in its Open and Save dialogs: the shared
// panel of the file pickers (dialogs/file_pickers_win32.h) on the editor's template 316, which
// has the two views of the editor's preview ("通常" and "建物") and no unit view.
#include "dialogs/file_pickers_win32.h"
#include "editor/edit_main_win32.h"

void* GetEditorPreviewHook() { return reinterpret_cast<void*>(MapPreviewHookProc); }
