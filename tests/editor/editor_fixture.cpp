// editor_fixture.cpp -- the fakes and the fixture of the editor's native tests.
#include "tests/editor/editor_fixture.h"

#include <cstring>

#include "dialogs/dialog_runner.h"
#include "editor/edit_document.h"
#include "editor/edit_settings.h"
#include "editor/edit_tools.h"
#include "game/map_edit_hooks.h"
#include "game/profile_store.h"
#include "support/sjis_text.h"

namespace edittest {
namespace {

// Every fake below is a plain function reached through a hook table and has no context of its own,
// so they all record into and answer from this one object. SetUp replaces it whole, which keeps
// one test's answers and records out of the next.
FakeEditorWorld g_world;

// Stands in for the view's window procedure. With no view it returns 0, so messages sent before
// SetUp creates the view or after TearDown clears the pointer do nothing.
intptr_t ViewMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
  EditViewState* view = g_world.view;
  if (!view) return 0;
  switch (message) {
    case WM_EDIT_REFRESH: return 1;
    // Only the corner of the rectangle is read; its right and bottom are ignored.
    case WM_EDIT_SETORIGIN: {
      const EditRect* rect = reinterpret_cast<const EditRect*>(lParam);
      EditViewSetOrigin(view, rect->left, rect->top);
      return 1;
    }
    case WM_EDIT_REDRAW: EditViewRedraw(view); return 1;
    case WM_EDIT_HEXSIZE: EditViewSetHexSize(view, (int)wParam); return 1;
    // The frame value travels in lParam, unlike the hex size, draw kind and pen kind, which come
    // in wParam.
    case WM_EDIT_HEXFRAME: EditViewSetHexFrame(view, lParam); return 1;
    case WM_EDIT_DRAWKIND: EditViewSetDrawKind(view, (int)wParam); return 1;
    case WM_EDIT_PENKIND: EditViewSetPenKind(view, (int)wParam); return 1;
    case WM_EDIT_GETTERRAINSHEET: return reinterpret_cast<intptr_t>(view->terrain32);
    case WM_EDIT_GETOVERLAYSHEET: return reinterpret_cast<intptr_t>(view->overlaySheet);
    case WM_EDIT_EXPORTPICTURES:
      EditViewExportPictures(view, nullptr, reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_EDIT_LOADUNDERLAY:
      EditViewLoadUnderlay(view, nullptr, reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_EDIT_RESETDOC: EditViewResetDocument(view); return 0;
    default: return 1;
  }
}

// A null or unknown handle maps to slot -1, so a slot set to nullptr counts as having no window.
int FakeIsWindow(WindowRef window) { return SlotOfWindow(window) >= 0; }
int FakeIsVisible(WindowRef window) { return g_world.visible.count(SlotOfWindow(window)) ? 1 : 0; }
void FakeShow(WindowRef window, int show) {
  if (show)
    g_world.visible.insert(SlotOfWindow(window));
  else
    g_world.visible.erase(SlotOfWindow(window));
}
// The message is recorded before it is handled, so messages sent while the view handles it come
// after it in `sent`. Windows other than the map view just answer 1.
intptr_t FakeSend(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  int slot = SlotOfWindow(window);
  g_world.sent.push_back({slot, message, wParam, lParam});
  if (slot == kEditMapView) return ViewMessage(message, wParam, lParam);
  return 1;
}
// Only the request is noted: the handle still passes FakeIsWindow afterwards.
void FakeDestroy(WindowRef window) { g_world.destroyed.push_back(SlotOfWindow(window)); }
void FakeCheckButton(WindowRef window, int id, int checked) { g_world.buttonChecked[{SlotOfWindow(window), id}] = checked; }
// Writes the whole range, so the earlier choice is cleared: first 1, last 3, id 2 records 0, 1, 0.
void FakeCheckRadio(WindowRef window, int first, int last, int id) {
  for (int i = first; i <= last; i++) g_world.buttonChecked[{SlotOfWindow(window), i}] = i == id;
}
void FakeEnableControl(WindowRef window, int id, int enabled) {
  g_world.controlEnabled[{SlotOfWindow(window), id}] = enabled;
}
void FakeSetText(WindowRef window, int id, const char* text) { g_world.controlText[{SlotOfWindow(window), id}] = text; }
void FakeCheckMenu(WindowRef, int id, int checked) { g_world.menuChecked[id] = checked; }
void FakeEnableMenu(WindowRef, int id, int enabled) { g_world.menuEnabled[id] = enabled; }
void FakeEnablePopup(WindowRef, int position, int enabled) { g_world.popupEnabled[position] = enabled; }
// The request is recorded even when the dialog is then cancelled. Filter and folder are kept as
// strings too, since the copied request holds only pointers that may not outlive the call. An
// empty queue or an empty answer returns 0 and leaves `path` untouched.
int FakeFileDialog(WindowRef, const FileDialogRequest* request, char* path, int size) {
  g_world.fileRequests.push_back(*request);
  g_world.fileFilters.push_back(request->filter ? request->filter : "");
  g_world.fileFolders.push_back(request->initialFolder ? request->initialFolder : "");
  if (g_world.fileAnswers.empty()) return 0;
  std::string answer = g_world.fileAnswers.front();
  g_world.fileAnswers.pop_front();
  if (answer.empty()) return 0;
  SjisCopy(path, (size_t)size, answer.c_str());
  return 1;
}
void FakeDrawText(DibBitmap*, int, int, int, int, const char* text, int, int, unsigned) { g_world.texts.push_back(text); }

// Queued answers are used first, in order. Without one, a box with Yes and No buttons answers Yes,
// so a test that needs No must queue it.
int FakeBox(WindowRef, const char* text, const char* caption, unsigned type) {
  g_world.boxes.push_back({text ? text : "", caption ? caption : "", type});
  if (!g_world.boxAnswers.empty()) {
    int answer = g_world.boxAnswers.front();
    g_world.boxAnswers.pop_front();
    return answer;
  }
  // The low four bits of a message box type select its buttons; the icon and default-button flags
  // above them must not affect the comparison.
  unsigned buttons = type & 0xF;
  return buttons == kMbYesNo || buttons == kMbYesNoCancel ? kIdYes : kIdOk;
}

int FakePlaceLabel(WindowRef, int x, int y) {
  g_world.placeLabelCalls.push_back({x, y});
  return g_world.placeLabelResult;
}
int FakeSiteLabel(WindowRef, int site) {
  g_world.siteLabelCalls.push_back(site);
  return g_world.siteLabelResult;
}
void FakeShowPen(int item, int, int, DibBitmap*) { g_world.pens.push_back(item); }
void FakeMoveWindow(WindowRef window, int x, int y) {
  g_world.origins[SlotOfWindow(window)] = {x, y};
  g_world.moved.push_back(SlotOfWindow(window));
}
// A window that was never moved reports (0, 0), and the call still succeeds.
int FakeGetOrigin(WindowRef window, int* x, int* y) {
  auto it = g_world.origins.find(SlotOfWindow(window));
  *x = it == g_world.origins.end() ? 0 : it->second.first;
  *y = it == g_world.origins.end() ? 0 : it->second.second;
  return 1;
}

int FakeGetWindowRect(WindowRef window, PixelRect* rect) {
  const int slot = SlotOfWindow(window);
  if (slot < 0) return 0;
  // The outer rectangle is the client area plus a frame of 4 and a top of 42: the default client
  // (4, 42, 772, 580) gives (0, 0, 776, 584).
  if (slot == kEditMainWindow) {
    *rect = PixelRect(g_world.mainClient.left - 4, g_world.mainClient.top - 42, g_world.mainClient.right + 4,
                      g_world.mainClient.bottom + 4);
    return 1;
  }
  int x = 0, y = 0;
  FakeGetOrigin(window, &x, &y);
  // Slots without an entry in `sizes` are taken as 100 by 100.
  auto size = g_world.sizes.find(slot);
  const int w = size == g_world.sizes.end() ? 100 : size->second.first;
  const int h = size == g_world.sizes.end() ? 100 : size->second.second;
  *rect = PixelRect(x, y, x + w, y + h);
  return 1;
}
int FakeGetClientRectOnScreen(WindowRef window, PixelRect* rect) {
  if (SlotOfWindow(window) != kEditMainWindow) return 0;
  *rect = g_world.mainClient;
  return 1;
}
int FakeGetWorkArea(WindowRef, PixelRect* rect) {
  *rect = g_world.workArea;
  return 1;
}

}  // namespace

int FakeEditorWorld::CountSent(int slot, unsigned message) const {
  int n = 0;
  for (const SentMessage& m : sent) n += m.slot == slot && m.message == message;
  return n;
}

FakeEditorWorld& World() { return g_world; }
// The added 1 keeps slot 0 from becoming a null handle: slot 0 gives 16, slot 2 gives 48.
WindowRef FakeWindow(int slot) { return reinterpret_cast<WindowRef>((intptr_t)(slot + 1) * 16); }
// Reverses FakeWindow: 48 / 16 - 1 gives slot 2. Null, negative values, values that are not
// multiples of 16 and slots past the last give -1.
int SlotOfWindow(WindowRef window) {
  intptr_t v = reinterpret_cast<intptr_t>(window);
  if (v <= 0 || v % 16) return -1;
  int slot = (int)(v / 16) - 1;
  return slot >= 0 && slot < kEditWindowSlots ? slot : -1;
}

void EditorTest::SetUp() {
  // Must come first, because the fakes installed below start recording as soon as they are called.
  g_world = FakeEditorWorld();
  EditorWindowHooks windows = {};
  windows.isWindow = FakeIsWindow;
  windows.isVisible = FakeIsVisible;
  windows.showWindow = FakeShow;
  windows.sendMessage = FakeSend;
  windows.destroyWindow = FakeDestroy;
  windows.checkButton = FakeCheckButton;
  windows.checkRadio = FakeCheckRadio;
  windows.enableControl = FakeEnableControl;
  windows.setControlText = FakeSetText;
  windows.checkMenuItem = FakeCheckMenu;
  windows.enableMenuItem = FakeEnableMenu;
  windows.enableMenuPopup = FakeEnablePopup;
  windows.runFileDialog = FakeFileDialog;
  windows.drawTextOnBitmap = FakeDrawText;
  windows.moveWindow = FakeMoveWindow;
  windows.getWindowOrigin = FakeGetOrigin;
  windows.getWindowRect = FakeGetWindowRect;
  windows.getClientRectOnScreen = FakeGetClientRectOnScreen;
  windows.getWorkArea = FakeGetWorkArea;
  SetEditorWindowHooks(&windows);
  // The tool windows' outer sizes: their canvases with a tool window's frame and caption.
  g_world.sizes = {{kEditToolWindow, {200, 205}}, {kEditPalette, {198, 171}}, {kEditHqWindow, {150, 169}},
                   {kEditSiteCounts, {417, 267}}, {kEditTerrainInfo, {444, 339}}};
  EditorPartHooks parts = {};
  parts.placeLabel = FakePlaceLabel;
  parts.siteLabel = FakeSiteLabel;
  parts.showPen = FakeShowPen;
  SetEditorPartHooks(&parts);
  // Static storage keeps this table valid after SetUp returns.
  static const MessageBoxHooks boxes = {FakeBox};
  SetMessageBoxHooks(&boxes);
  InstallEditorMapHooks();

  SetEditorLoadPath("");  // the folders of an earlier test are gone
  SetEditorSavePath("");
  for (const char* key : {"HqWnd", "SiteWnd", "ToolWnd", "MaskWnd", "TerrainWnd"})
    WriteProfileString(GetEditorIniPath(), "Windows", key, "0,0,0,0");
  ASSERT_EQ(EditAllocMapBuffers(), 1);
  main_ = FakeWindow(kEditMainWindow);
  for (int slot = 0; slot <= kEditTerrainInfo; slot++) SetEditorWindow(slot, FakeWindow(slot));
  // Undoes one slot of the loop above, so the sample window is absent for every test.
  SetEditorWindow(kEditSampleWindow, nullptr);
  g_world.view = CreateEditViewState(FakeWindow(kEditMapView));
  ASSERT_NE(g_world.view, nullptr);
  // No real window sizes the view here, so the client area is set by hand.
  g_world.view->clientWidth = 600;
  g_world.view->clientHeight = 400;
  ResetEditorTools();
  StartEditorSession(main_);
  // Drops what starting the session recorded, so tests count only their own boxes and messages.
  g_world.boxes.clear();
  g_world.sent.clear();
}

// The session ends first, while windows, view and hooks are still in place. The hooks go last,
// since the steps before may still call them.
void EditorTest::TearDown() {
  EndEditorSession(main_);
  DestroyEditViewState(g_world.view);
  g_world.view = nullptr;
  for (int slot = 0; slot < kEditWindowSlots; slot++) SetEditorWindow(slot, nullptr);
  EditFreeMapBuffers();
  // The document state lives outside the fixture, so it is reset here for the next test.
  MarkDocumentClosed();
  SetMapEditHooks(nullptr);
  SetMessageBoxHooks(nullptr);
  SetEditorPartHooks(nullptr);
  SetEditorWindowHooks(nullptr);
}

// The messages of creating the document are dropped, so CountSent starts from zero afterwards. A
// failed ASSERT leaves only this helper, not the calling test.
void EditorTest::NewDocument() {
  NewEditorDocument(main_);
  ASSERT_TRUE(IsEditorDocumentOpen());
  g_world.sent.clear();
}

MapPoint EditorTest::ClientPointOfHex(int x, int y) const {
  MapPoint at = MapData::HexToPixel(nullptr, x, y);
  // Any size but 32 counts as 16. At size 32 with the origin at (10, 0), a hex at pixel (64, 32)
  // gives (64 + 16 - 10, 32 + 16 - 0) = (70, 48).
  const int size = MapData::GetHexPixelSize() == 32 ? 32 : 16;
  return MapPoint{at.x + size / 2 - g_world.view->originX, at.y + size / 2 - g_world.view->originY};
}

std::string EditorTest::WriteMapFile(const std::string& name) {
  std::string path = dir_.Path(name);
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
  EXPECT_EQ(MapData::SaveMapFile(nullptr, path.c_str()), 1);
  return path;
}

}  // namespace edittest
