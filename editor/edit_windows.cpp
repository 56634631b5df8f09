// edit_windows.cpp -- the editor's window table, the window toggle, the document menus and the
// document state.
#include "editor/edit_windows.h"

#include <cstring>

#include "dialogs/file_pickers.h"  // the map flags kept beside the pickers
#include "editor/edit_ui_hooks.h"
#include "game/map_data.h"
#include "support/sjis_text.h"

namespace {

// Holds the editor's window handles by slot and the document's path, and carries out the work that
// spans several windows. GetEditorWindow filters bad slots and dead handles, so the functions
// built on it have a single null test. The open, modified and untitled flags live with the file
// pickers; SetPickerMapFlags sets the three together, so a setter for one first reads back the
// other two. Changes to the map are found by comparing a byte copy taken beforehand with the
// current image.
WindowRef g_windows[kEditWindowSlots] = {};
char g_documentPath[kLastPathSize] = "";

// The tool window's check button that follows a toggled window; 0 for none.
int ToolButtonOfCommand(int command) {
  switch (command) {
    case kCmdToggleHq: return kToolShowHq;
    case kCmdToggleSiteCounts: return kToolShowSiteCounts;
    case kCmdTogglePalette: return kToolShowPalette;
    case kCmdToggleTerrainInfo: return kToolShowTerrainInfo;
    default: return 0;
  }
}

// Menu-bar popups that need a document: 編集, 表示, ツール.
const int kDocumentPopups[] = {1, 2, 3};
// New, Open and Exit are not listed, so SetDocumentMenus leaves them as they are.
const int kDocumentCommands[] = {kCmdClose, kCmdSave, kCmdSaveAs, kCmdGenerateAndSave};

}  // namespace

WindowRef GetEditorWindow(int slot) {
  if (slot < 0 || slot >= kEditWindowSlots) return nullptr;
  WindowRef window = g_windows[slot];
  // A destroyed window's handle may still sit in its cell; testing it at each read makes it count
  // as missing.
  return EditIsWindow(window) ? window : nullptr;
}

void SetEditorWindow(int slot, WindowRef window) {
  if (slot >= 0 && slot < kEditWindowSlots) g_windows[slot] = window;
}

int IsEditorWindowShown(int slot) { return EditIsWindowVisible(GetEditorWindow(slot)); }

intptr_t SendEditorMessage(int slot, unsigned message, uintptr_t wParam, intptr_t lParam) {
  WindowRef window = GetEditorWindow(slot);
  // A 0 can also be the window's own answer, so it does not prove that the window is missing.
  return window ? EditSendMessage(window, message, wParam, lParam) : 0;
}

int GetEditorWindowCommand(int slot) {
  // Indexed by EditorWindowSlot, so the order must match that enum. The main window has no toggle
  // command, hence the leading 0.
  static const int kCommands[kEditWindowSlots] = {0,
                                                  kCmdToggleView,
                                                  kCmdToggleHq,
                                                  kCmdToggleSiteCounts,
                                                  kCmdToggleTool,
                                                  kCmdTogglePalette,
                                                  kCmdToggleTerrainInfo,
                                                  kCmdToggleSample};
  return slot >= 0 && slot < kEditWindowSlots ? kCommands[slot] : 0;
}

int ToggleEditorWindow(int slot) {
  WindowRef window = GetEditorWindow(slot);
  WindowRef main = GetEditorWindow(kEditMainWindow);
  if (!window || !main) return 0;
  const int show = !EditIsWindowVisible(window);
  // Sent while the window is still hidden, so it appears with current contents;
  // RefreshEditorCountWindows skips hidden windows and relies on this.
  if (show) EditSendMessage(window, WM_EDIT_REFRESH, 0, 0);
  EditShowWindow(window, show);
  const int command = GetEditorWindowCommand(slot);
  EditCheckMenuItem(main, command, show);
  if (int button = ToolButtonOfCommand(command)) EditCheckButton(GetEditorWindow(kEditToolWindow), button, show);
  return 1;
}

void SetDocumentMenus(WindowRef main, int on) {
  for (int command : kDocumentCommands) EditEnableMenuItem(main, command, on);
  for (int position : kDocumentPopups) EditEnableMenuPopup(main, position, on);
  // Windows does not repaint the menu bar by itself when a popup's state changes.
  EditDrawMenuBar(main);
}

void RefreshEditorCountWindows() {
  for (int slot : {kEditSiteCounts, kEditHqWindow})
    if (IsEditorWindowShown(slot)) SendEditorMessage(slot, WM_EDIT_REFRESH, 0, 0);
}

// ---- document state ----

int IsEditorDocumentOpen() { return IsPickerMapOpen(); }
int IsEditorDocumentUntitled() { return IsPickerMapUntitled(); }
int IsEditorDocumentModified() { return IsPickerMapModified(); }
// The argument order is open, modified, untitled.
void SetEditorDocumentOpen(int on) { SetPickerMapFlags(on, IsPickerMapModified(), IsPickerMapUntitled()); }
void SetEditorDocumentUntitled(int on) { SetPickerMapFlags(IsPickerMapOpen(), IsPickerMapModified(), on); }
void MarkEditorDocumentModified() { SetPickerMapFlags(IsPickerMapOpen(), 1, IsPickerMapUntitled()); }
std::vector<uint8_t> SnapshotEditorMap() {
  const u8* image = MapData::GetImage();
  if (!image) return {};
  return std::vector<uint8_t>(image, image + kMapBuildLayout.imageSize);
}

int MarkModifiedIfMapChanged(const std::vector<uint8_t>& before) {
  const u8* image = MapData::GetImage();
  if (!image) return 0;
  // The size is compared first, so memcmp stays within both buffers. An empty snapshot, taken when
  // there was no map, differs in size and counts as a change once an image exists. Equal bytes
  // return 0 but leave an earlier modified mark standing.
  if (before.size() == (size_t)kMapBuildLayout.imageSize && memcmp(before.data(), image, before.size()) == 0) return 0;
  MarkEditorDocumentModified();
  return 1;
}

// Clears the modified flag too, so WriteEditorMapFile marks the document modified again after this
// call when layers were left out of the file.
void MarkEditorDocumentSaved() { SetPickerMapFlags(IsPickerMapOpen(), 0, 0); }

void MarkDocumentClosed() {
  SetPickerMapFlags(0, 0, 0);
  g_documentPath[0] = 0;
}

// Points into the static buffer, so the text changes with the next SetEditorDocumentPath or
// MarkDocumentClosed; copy it to keep it.
const char* GetEditorDocumentPath() { return g_documentPath; }
void SetEditorDocumentPath(const char* path) { SjisCopy(g_documentPath, sizeof g_documentPath, path ? path : ""); }
