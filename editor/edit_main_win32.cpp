// edit_main_win32.cpp -- the map editor's entry point, its window classes, its main window and
// the Win32 side of the editor's window hooks.
//
// Start-up: the instance and the program folder; the hooks; the nine window classes; the main
// window, whose creation sets up the palette, the map buffers and the hidden editor windows (any
// failure fails the creation and the program ends with 0); the accelerator table; the message
// loop. All editing goes through the portable editor logic (edit_document.h and the rest); this
// file only turns messages into its calls.
#include "editor/edit_main_win32.h"

#include <commctrl.h>

#include "dialogs/file_pickers.h"
#include "dialogs/file_pickers_win32.h"
#include "editor/edit_document.h"
#include "editor/edit_map_buffer.h"
#include "editor/edit_tools.h"
#include "editor/edit_ui_hooks.h"
#include "editor/edit_windows.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"

namespace {

enum {
  kEditorIcon = 102,
  kEditorSmallIcon = 103,
  kEditorMenu = 104,
  kEditorAccelerators = 101,
  kEditorTitleSize = 100,
  kLevelStringFirst = 6,  // the editor's level names "少尉級" ... "元帥級"
};

HINSTANCE g_instance = nullptr;
int g_sessionStarted = 0;

// ---- the window hooks ----

HWND H(WindowRef window) { return static_cast<HWND>(window); }

int HookIsWindow(WindowRef window) { return IsWindow(H(window)) ? 1 : 0; }
int HookIsVisible(WindowRef window) { return IsWindowVisible(H(window)) ? 1 : 0; }
void HookShowWindow(WindowRef window, int show) { ShowWindow(H(window), show ? SW_SHOWNORMAL : SW_HIDE); }
intptr_t HookSendMessage(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  return (intptr_t)SendMessageA(H(window), message, (WPARAM)wParam, (LPARAM)lParam);
}
void HookDestroyWindow(WindowRef window) { DestroyWindow(H(window)); }
void HookCheckButton(WindowRef window, int id, int checked) {
  CheckDlgButton(H(window), id, checked ? BST_CHECKED : BST_UNCHECKED);
}
void HookCheckRadio(WindowRef window, int first, int last, int id) { CheckRadioButton(H(window), first, last, id); }
void HookEnableControl(WindowRef window, int id, int enabled) {
  if (HWND control = GetDlgItem(H(window), id)) EnableWindow(control, enabled ? TRUE : FALSE);
}
void HookSetControlText(WindowRef window, int id, const char* text) { SetDlgItemTextA(H(window), id, text); }
void HookCheckMenuItem(WindowRef main, int id, int checked) {
  if (HMENU menu = GetMenu(H(main))) CheckMenuItem(menu, (UINT)id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}
void HookEnableMenuItem(WindowRef main, int id, int enabled) {
  if (HMENU menu = GetMenu(H(main))) EnableMenuItem(menu, (UINT)id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}
void HookEnableMenuPopup(WindowRef main, int position, int enabled) {
  if (HMENU menu = GetMenu(H(main)))
    EnableMenuItem(menu, (UINT)position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}
void HookDrawMenuBar(WindowRef main) { DrawMenuBar(H(main)); }
int HookRunFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size) {
  return RunCommonFileDialog(H(owner), request, path, size);
}
void HookDrawText(DibBitmap* bitmap, int left, int top, int right, int bottom, const char* text, int height, int colour,
                  unsigned format) {
  HWND window = H(GetEditorWindow(kEditMapView));
  if (!window) window = H(GetEditorWindow(kEditMainWindow));
  DrawShadowTextInRectOnDib(window, bitmap, left, top, right, bottom, text, height, 1, (COLORREF)colour, format);
}

void HookMoveWindow(WindowRef window, int x, int y) {
  SetWindowPos(H(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
int HookGetWindowOrigin(WindowRef window, int* x, int* y) {
  RECT r;
  if (!GetWindowRect(H(window), &r)) return 0;
  *x = r.left;
  *y = r.top;
  return 1;
}

int HookGetWindowRect(WindowRef window, PixelRect* rect) {
  RECT r;
  if (!GetWindowRect(H(window), &r)) return 0;
  rect->AssignRect(r);
  return 1;
}
int HookGetClientRectOnScreen(WindowRef window, PixelRect* rect) {
  RECT r;
  if (!GetClientRect(H(window), &r)) return 0;
  POINT topLeft = {r.left, r.top}, bottomRight = {r.right, r.bottom};
  ClientToScreen(H(window), &topLeft);
  ClientToScreen(H(window), &bottomRight);
  rect->Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  return 1;
}
// The work area of the monitor that shows most of the window.
int HookGetWorkArea(WindowRef window, PixelRect* rect) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(H(window), MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoA(monitor, &info)) return 0;
  rect->AssignRect(info.rcWork);
  return 1;
}

}  // namespace

void InstallEditorWindowHooks() {
  EditorWindowHooks hooks = {};
  hooks.isWindow = HookIsWindow;
  hooks.isVisible = HookIsVisible;
  hooks.showWindow = HookShowWindow;
  hooks.sendMessage = HookSendMessage;
  hooks.destroyWindow = HookDestroyWindow;
  hooks.checkButton = HookCheckButton;
  hooks.checkRadio = HookCheckRadio;
  hooks.enableControl = HookEnableControl;
  hooks.setControlText = HookSetControlText;
  hooks.checkMenuItem = HookCheckMenuItem;
  hooks.enableMenuItem = HookEnableMenuItem;
  hooks.enableMenuPopup = HookEnableMenuPopup;
  hooks.drawMenuBar = HookDrawMenuBar;
  hooks.runFileDialog = HookRunFileDialog;
  hooks.drawTextOnBitmap = HookDrawText;
  hooks.moveWindow = HookMoveWindow;
  hooks.getWindowOrigin = HookGetWindowOrigin;
  hooks.getWindowRect = HookGetWindowRect;
  hooks.getClientRectOnScreen = HookGetClientRectOnScreen;
  hooks.getWorkArea = HookGetWorkArea;
  SetEditorWindowHooks(&hooks);
}

namespace {

int SystemMessageBox(WindowRef owner, const char* text, const char* caption, unsigned type) {
  return MessageBoxA(H(owner), text, caption, type);
}

void InstallEditorMessageBoxes() {
  static const MessageBoxHooks hooks = {SystemMessageBox};
  SetMessageBoxHooks(&hooks);
}

// ---- the main window ----

// WM_CREATE: palette, map buffers, the editor windows; -1 fails the creation.
LRESULT OnMainCreate(HWND window) {
  InitCommonControls();
  SetEditorWindow(kEditMainWindow, window);
  if (!CreateEditorPalette(window)) return -1;
  int ok = EditAllocMapBuffers();
  if (ok && !CreateEditorToolWindows(window)) {
    DestroyEditorWindows();
    EditFreeMapBuffers();
    ok = 0;
  }
  if (!ok) {
    DeleteEditorPalette();
    SetEditorWindow(kEditMainWindow, nullptr);
    return -1;
  }
  g_sessionStarted = 1;
  StartEditorSession(window);
  return 0;
}

void OnMainDestroy() {
  if (g_sessionStarted) {
    EndEditorSession(GetEditorWindow(kEditMainWindow));
    DestroyEditorWindows();
    EditFreeMapBuffers();
    DeleteEditorPalette();
    g_sessionStarted = 0;
  }
  SetEditorWindow(kEditMainWindow, nullptr);
  PostQuitMessage(0);
}

LRESULT CALLBACK EditorMainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnMainCreate(window);
    case WM_DESTROY:
      OnMainDestroy();
      return 0;
    case WM_SIZE:
      SendEditorMessage(kEditMapView, WM_EDIT_REFRESH, 0, 0);
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
      SendMessageA(window, WM_COMMAND, kCmdExit, 0);
      return 0;
    case WM_QUERYNEWPALETTE: {
      HDC dc = GetDC(window);
      int result = RealizeEditorPalette(dc);
      ReleaseDC(window, dc);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_COMMAND:
      if (EditorCommand(window, LOWORD(wParam), (intptr_t)lParam)) return 1;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Before start-up stored it (a test that runs the dialogs alone), the module of the program.
HINSTANCE GetEditorInstance() { return g_instance ? g_instance : GetModuleHandleA(nullptr); }

int RegisterEditorMainClass(HINSTANCE instance) {
  char title[kEditorTitleSize + 1], className[kEditorTitleSize + 1];
  LoadStringInto(1, title, sizeof title);
  LoadStringInto(2, className, sizeof className);
  WNDCLASSEXA c = {};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = EditorMainWndProc;
  c.hInstance = instance;
  c.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kEditorIcon));
  c.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(kEditorSmallIcon));
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
  c.lpszMenuName = MAKEINTRESOURCEA(kEditorMenu);
  c.lpszClassName = className;
  return RegisterClassExA(&c) ? 1 : 0;
}

int RegisterEditorClasses(HINSTANCE instance) {
  int (*const kRegister[])(HINSTANCE) = {RegisterEditorMainClass, RegisterSiteCountClass,   RegisterSampleClass,
                                         RegisterToolWindowClass, RegisterPaletteClass,     RegisterHqClass,
                                         RegisterEditorViewClass, RegisterTerrainInfoClass, RegisterTerrainListClass};
  for (auto reg : kRegister)
    if (!reg(instance)) return 0;
  return 1;
}

HWND CreateEditorMainWindow(HINSTANCE instance, int showCommand) {
  char title[kEditorTitleSize + 1], className[kEditorTitleSize + 1];
  LoadStringInto(1, title, sizeof title);
  LoadStringInto(2, className, sizeof className);
  HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) return nullptr;
  SetEditorWindow(kEditMainWindow, window);
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return window;
}

int CreateEditorToolWindows(HWND main) {
  struct Step {
    int slot;
    HWND (*create)(HWND);
  };
  const Step kSteps[] = {{kEditSiteCounts, CreateSiteCountWindow}, {kEditTerrainInfo, CreateTerrainInfoWindow},
                         {kEditToolWindow, CreateToolWindow},      {kEditPalette, CreatePaletteWindow},
                         {kEditHqWindow, CreateHqWindow},          {kEditMapView, CreateEditorViewWindow}};
  for (const Step& step : kSteps) {
    if (step.slot == kEditToolWindow) SetEditorWindow(kEditSampleWindow, nullptr);
    HWND window = step.create(main);
    if (!window) return 0;
    SetEditorWindow(step.slot, window);
  }
  return 1;
}

void DestroyEditorWindows() {
  for (int slot = kEditMapView; slot <= kEditSampleWindow; slot++) {
    if (WindowRef window = GetEditorWindow(slot)) DestroyWindow(H(window));
    SetEditorWindow(slot, nullptr);
  }
}

// The window a key message's accelerator goes to: the main window for the message of any of the
// editor's windows (the main window, its children, the tool windows it owns), so that the menus'
// keys work wherever the focus is; the message's own window otherwise.
static HWND AcceleratorWindow(HWND target) {
  HWND main = (HWND)GetEditorWindow(kEditMainWindow);
  HWND root = target ? GetAncestor(target, GA_ROOT) : nullptr;
  if (main && root && (root == main || GetWindow(root, GW_OWNER) == main)) return main;
  return target;
}

static int RunEditor(HINSTANCE instance, int showCommand);

// One editor at a time, as the game runs one copy: a named mutex (named like the main window
// class) is held for the editor's life. A second start brings the running editor's window to
// the front and ends, so that it never deletes or loads the first one's "undo.tmp" and
// "redo.tmp". Null (and the running editor brought forward) when another one runs.
static HANDLE ClaimSingleEditor() {
  char className[kEditorTitleSize + 1];
  LoadStringInto(2, className, sizeof className);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, className);
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    if (HWND running = FindWindowA(className, nullptr)) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      SetForegroundWindow(running);
    }
    return nullptr;
  }
  return mutex;
}

int EditorWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  g_instance = instance;
  HANDLE single = ClaimSingleEditor();
  if (!single) return 0;
  const int result = RunEditor(instance, showCommand);
  CloseHandle(single);
  return result;
}

static int RunEditor(HINSTANCE instance, int showCommand) {
  InitProgramFolder(instance);
  InstallEditorMessageBoxes();
  InstallEditorWindowHooks();
  InstallEditorPartHooks();
  InstallEditorMapHooks();
  SetMapLevelStringBase(kLevelStringFirst);
  if (!RegisterEditorClasses(instance)) return 0;
  if (!CreateEditorMainWindow(instance, showCommand)) return 0;
  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kEditorAccelerators));
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (accelerators && TranslateAcceleratorA(AcceleratorWindow(message.hwnd), accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return (int)message.wParam;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
  return EditorWinMain(instance, previous, commandLine, showCommand);
}
