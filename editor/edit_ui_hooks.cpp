// edit_ui_hooks.cpp -- the editor's window and dialog hooks and their do-nothing defaults.
#include "editor/edit_ui_hooks.h"

namespace {
// Passes the editor's requests for windows, menus, dialogs and drawing to functions held in two
// static tables, and supplies a fallback answer where a function is not installed. The tables
// start zeroed, so every forwarder can be called before anything is installed. Window forwarders
// also stop at a null handle, while the dialog ones pass their owner through unchecked. Results
// come straight from the installed function, and no state is kept here besides the tables.
EditorWindowHooks g_windowHooks = {};
EditorPartHooks g_partHooks = {};
}  // namespace

// The table is copied by value, so the caller's structure may be a local. The whole table is
// replaced: an entry left null in the new one loses its earlier function instead of keeping it.
// Null clears every entry.
void SetEditorWindowHooks(const EditorWindowHooks* hooks) { g_windowHooks = hooks ? *hooks : EditorWindowHooks{}; }
void SetEditorPartHooks(const EditorPartHooks* hooks) { g_partHooks = hooks ? *hooks : EditorPartHooks{}; }
// The address stays the same across SetEditorWindowHooks, which assigns into this object. A write
// through the pointer takes effect at the next forwarder call.
EditorWindowHooks* GetEditorWindowHooks() { return &g_windowHooks; }
EditorPartHooks* GetEditorPartHooks() { return &g_partHooks; }

int EditIsWindow(WindowRef window) {
  if (!window) return 0;
  // Without a hook a non-null handle counts as live. This differs from the visibility query, which
  // answers 0 then, so made-up handles work as live but hidden windows.
  return g_windowHooks.isWindow ? g_windowHooks.isWindow(window) : 1;
}
int EditIsWindowVisible(WindowRef window) {
  return window && g_windowHooks.isVisible ? g_windowHooks.isVisible(window) : 0;
}
void EditShowWindow(WindowRef window, int show) {
  if (window && g_windowHooks.showWindow) g_windowHooks.showWindow(window, show);
}
intptr_t EditSendMessage(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  // A 0 can be the receiver's own answer or mean that nothing was sent; a caller cannot tell the
  // two apart.
  return window && g_windowHooks.sendMessage ? g_windowHooks.sendMessage(window, message, wParam, lParam) : 0;
}
void EditDestroyWindow(WindowRef window) {
  if (window && g_windowHooks.destroyWindow) g_windowHooks.destroyWindow(window);
}
void EditCheckButton(WindowRef window, int id, int checked) {
  if (window && g_windowHooks.checkButton) g_windowHooks.checkButton(window, id, checked);
}
void EditCheckRadio(WindowRef window, int first, int last, int id) {
  if (window && g_windowHooks.checkRadio) g_windowHooks.checkRadio(window, first, last, id);
}
void EditEnableControl(WindowRef window, int id, int enabled) {
  if (window && g_windowHooks.enableControl) g_windowHooks.enableControl(window, id, enabled);
}
void EditSetControlText(WindowRef window, int id, const char* text) {
  if (window && g_windowHooks.setControlText) g_windowHooks.setControlText(window, id, text);
}
void EditCheckMenuItem(WindowRef main, int id, int checked) {
  if (main && g_windowHooks.checkMenuItem) g_windowHooks.checkMenuItem(main, id, checked);
}
void EditEnableMenuItem(WindowRef main, int id, int enabled) {
  if (main && g_windowHooks.enableMenuItem) g_windowHooks.enableMenuItem(main, id, enabled);
}
void EditEnableMenuPopup(WindowRef main, int position, int enabled) {
  if (main && g_windowHooks.enableMenuPopup) g_windowHooks.enableMenuPopup(main, position, enabled);
}
void EditDrawMenuBar(WindowRef main) {
  if (main && g_windowHooks.drawMenuBar) g_windowHooks.drawMenuBar(main);
}
int EditRunFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size) {
  // The owner is not tested, so a dialog without an owner still reaches the hook. With no hook,
  // path is left untouched and must not be read after a 0.
  return g_windowHooks.runFileDialog ? g_windowHooks.runFileDialog(owner, request, path, size) : 0;
}
void EditDrawTextOnBitmap(DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text, int height,
                          int colour, unsigned format) {
  // Tests the bitmap and the text instead of a window, as this draws into memory and needs no
  // handle.
  if (bitmap && text && g_windowHooks.drawTextOnBitmap)
    g_windowHooks.drawTextOnBitmap(bitmap, left, top, right, bottom, text, height, colour, format);
}

void EditMoveWindow(WindowRef window, int x, int y) {
  if (window && g_windowHooks.moveWindow) g_windowHooks.moveWindow(window, x, y);
}
int EditGetWindowOrigin(WindowRef window, int* x, int* y) {
  *x = *y = 0;
  // The outputs were zeroed first, so a caller that ignores the result reads (0, 0) and not
  // uninitialised values. Both pointers must be non-null, even when no hook is installed.
  return window && g_windowHooks.getWindowOrigin ? g_windowHooks.getWindowOrigin(window, x, y) : 0;
}

int EditGetWindowRect(WindowRef window, PixelRect* rect) {
  *rect = PixelRect();
  return window && g_windowHooks.getWindowRect ? g_windowHooks.getWindowRect(window, rect) : 0;
}
int EditGetClientRectOnScreen(WindowRef window, PixelRect* rect) {
  *rect = PixelRect();
  return window && g_windowHooks.getClientRectOnScreen ? g_windowHooks.getClientRectOnScreen(window, rect) : 0;
}
int EditGetWorkArea(WindowRef window, PixelRect* rect) {
  *rect = PixelRect();
  return window && g_windowHooks.getWorkArea ? g_windowHooks.getWorkArea(window, rect) : 0;
}

int EditRunMapSettings(WindowRef main) { return g_partHooks.mapSettings ? g_partHooks.mapSettings(main) : 0; }
int EditRunMapCheck(WindowRef main) { return g_partHooks.mapCheck ? g_partHooks.mapCheck(main) : 0; }
// The one dialog whose fallback is 1: it answers "clean" rather than "changed", and a 0 would
// report a failed check when no check ran.
int EditRunMapCheckAuto(WindowRef main) { return g_partHooks.mapCheckAuto ? g_partHooks.mapCheckAuto(main) : 1; }
int EditRunProductWeapons(WindowRef main, int page) {
  return g_partHooks.productWeapons ? g_partHooks.productWeapons(main, page) : 0;
}
int EditRunSiteLabelList(WindowRef main) { return g_partHooks.siteLabelList ? g_partHooks.siteLabelList(main) : 0; }
int EditRunPlaceLabelList(WindowRef main) { return g_partHooks.placeLabelList ? g_partHooks.placeLabelList(main) : 0; }
int EditRunSiteLabel(WindowRef owner, int site) { return g_partHooks.siteLabel ? g_partHooks.siteLabel(owner, site) : 0; }
int EditRunPlaceLabel(WindowRef owner, int x, int y) {
  return g_partHooks.placeLabel ? g_partHooks.placeLabel(owner, x, y) : 0;
}
int EditRunAbout(WindowRef main) { return g_partHooks.about ? g_partHooks.about(main) : 0; }
void* EditGetPreviewHook() { return g_partHooks.previewHook ? g_partHooks.previewHook() : nullptr; }
// Depends on the hook function and not on the number itself: a previewTemplate filled in without a
// previewHook is reported as 0, so a template is never offered without its hook.
int EditGetPreviewTemplate() { return g_partHooks.previewHook ? g_partHooks.previewTemplate : 0; }
void EditShowPen(int item, int owner, int roadFlag, DibBitmap* sheet) {
  if (g_partHooks.showPen) g_partHooks.showPen(item, owner, roadFlag, sheet);
}
