// edit_ui_hooks.h -- how the editor's portable logic reaches its windows and dialogs.
//
// The document, tool, view and undo logic of the editor never calls the window system: it calls
// the forwarders below, which go to the hooks that the editor's WinMain installs. Unfilled, a
// window hook does nothing (a window counts as live when its handle is not null, and never as
// visible), a dialog answers 0 and the file dialog is cancelled; this is what the native tests
// start from, and they install recording fakes.
#pragma once

#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef
#include "graphics/pixel_rect.h"

class DibBitmap;
struct FileDialogRequest;

struct EditorWindowHooks {
  int (*isWindow)(WindowRef window);              // a live window
  int (*isVisible)(WindowRef window);
  void (*showWindow)(WindowRef window, int show); // shown normally (1) or hidden (0)
  intptr_t (*sendMessage)(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam);
  void (*destroyWindow)(WindowRef window);
  // Controls of a window, by id.
  void (*checkButton)(WindowRef window, int id, int checked);
  void (*checkRadio)(WindowRef window, int first, int last, int id);
  void (*enableControl)(WindowRef window, int id, int enabled);
  void (*setControlText)(WindowRef window, int id, const char* text);
  // The main window's menu: items by command id, the menu-bar popups by position.
  void (*checkMenuItem)(WindowRef main, int id, int checked);
  void (*enableMenuItem)(WindowRef main, int id, int enabled);
  void (*enableMenuPopup)(WindowRef main, int position, int enabled);
  void (*drawMenuBar)(WindowRef main);
  // The common Open (request->save 0) or Save dialog; 1 with the full path chosen.
  int (*runFileDialog)(WindowRef owner, const FileDialogRequest* request, char* path, int size);
  // Text drawn into a bitmap (site names and place labels on the map canvas): the rectangle
  // (left, top)-(right, bottom), font height, gothic face, a GDI colour value, DrawText format.
  void (*drawTextOnBitmap)(DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text, int height,
                           int colour, unsigned format);
  // A window's place on the screen: moved to (x, y) without resizing; its top-left corner.
  void (*moveWindow)(WindowRef window, int x, int y);
  int (*getWindowOrigin)(WindowRef window, int* x, int* y);  // 1/0
  // A window's outer rectangle and its client area, on the screen; the work area of the screen
  // that shows a window. 1/0.
  int (*getWindowRect)(WindowRef window, PixelRect* rect);
  int (*getClientRectOnScreen)(WindowRef window, PixelRect* rect);
  int (*getWorkArea)(WindowRef window, PixelRect* rect);
};

// The editor's dialogs and tool-window displays that the portable logic opens. Each dialog
// returns its result (1 when it changed the map); unfilled, 0.
struct EditorPartHooks {
  int (*mapSettings)(WindowRef main);              // "マップ設定..."
  int (*mapCheck)(WindowRef main);                 // "マップチェック"
  int (*mapCheckAuto)(WindowRef main);             // before "生成して保存": 1 when clean
  int (*productWeapons)(WindowRef main, int page); // the production-weapon editor
  int (*siteLabelList)(WindowRef main);            // "建物ラベル設定..."
  int (*placeLabelList)(WindowRef main);           // "地形ラベル設定..."
  int (*siteLabel)(WindowRef owner, int site);     // the label tool on a building
  int (*placeLabel)(WindowRef owner, int x, int y);  // the label tool on a plain hex
  int (*about)(WindowRef main);                    // "バージョン情報(&V)"
  void* (*previewHook)();                          // the pickers' preview panel hook, null none
  int previewTemplate;                             // its child template, 0 none
  // Shows the pen in the tool window: a pen item (terrain code, site kind or mark code), the
  // owner, the road flag, the sheet its picture comes from.
  void (*showPen)(int item, int owner, int roadFlag, DibBitmap* sheet);
};

// Install the hooks; entries left null keep their defaults. Null restores all defaults.
void SetEditorWindowHooks(const EditorWindowHooks* hooks);
void SetEditorPartHooks(const EditorPartHooks* hooks);
EditorWindowHooks* GetEditorWindowHooks();  // the live tables, for tests that replace one entry
EditorPartHooks* GetEditorPartHooks();

// ---- forwarders ----
int EditIsWindow(WindowRef window);
int EditIsWindowVisible(WindowRef window);
void EditShowWindow(WindowRef window, int show);
intptr_t EditSendMessage(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam);
void EditDestroyWindow(WindowRef window);
void EditCheckButton(WindowRef window, int id, int checked);
void EditCheckRadio(WindowRef window, int first, int last, int id);
void EditEnableControl(WindowRef window, int id, int enabled);
void EditSetControlText(WindowRef window, int id, const char* text);
void EditCheckMenuItem(WindowRef main, int id, int checked);
void EditEnableMenuItem(WindowRef main, int id, int enabled);
void EditEnableMenuPopup(WindowRef main, int position, int enabled);
void EditDrawMenuBar(WindowRef main);
int EditRunFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size);
void EditDrawTextOnBitmap(DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text, int height,
                          int colour, unsigned format);
void EditMoveWindow(WindowRef window, int x, int y);
// 0 (and (0, 0)) without a window or hook.
int EditGetWindowOrigin(WindowRef window, int* x, int* y);
// 0 (and an empty rectangle) without a window or hook.
int EditGetWindowRect(WindowRef window, PixelRect* rect);
int EditGetClientRectOnScreen(WindowRef window, PixelRect* rect);
int EditGetWorkArea(WindowRef window, PixelRect* rect);

int EditRunMapSettings(WindowRef main);
int EditRunMapCheck(WindowRef main);
// Headless (no hook) the map counts as clean: 1.
int EditRunMapCheckAuto(WindowRef main);
int EditRunProductWeapons(WindowRef main, int page);
int EditRunSiteLabelList(WindowRef main);
int EditRunPlaceLabelList(WindowRef main);
int EditRunSiteLabel(WindowRef owner, int site);
int EditRunPlaceLabel(WindowRef owner, int x, int y);
int EditRunAbout(WindowRef main);
void* EditGetPreviewHook();
int EditGetPreviewTemplate();
void EditShowPen(int item, int owner, int roadFlag, DibBitmap* sheet);
