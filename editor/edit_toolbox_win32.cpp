// edit_toolbox_win32.cpp -- the editor's tool window ("ToolWinClass", "ツール"): the window
// toggles, the hex frame and size, the draw kinds and pen kinds as icon buttons with tooltips,
// the pen's picture and name, and the pointer's hex. Every button sends the main window the
// menu command of the same action, so the menu, the buttons and the saved layout stay one.
#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_tools.h"
#include "editor/edit_windows.h"
#include "graphics/controls.h"
#include "graphics/gdi_helpers.h"

namespace {

const char kToolClass[] = "ToolWinClass";
enum { kToolIcon = 222, kToolFontHeight = 12 };

struct ToolWindowState {
  DibBitmap* canvas;   // 194 x 180, grey with the pen's frame
  DibBitmap* picture;  // 32 x 32, the pen's picture (button 1019)
  HFONT font;          // 12 pixels, for the statics
  ToolTip* tips;
  HBRUSH grey;         // the statics' background
  HICON icons[kToolControlCount];
};

ToolWindowState* State(HWND window) { return GetToolState<ToolWindowState>(window); }

void FreeState(ToolWindowState* s) {
  if (!s) return;
  delete s->canvas;
  delete s->picture;
  delete s->tips;
  if (s->font) DeleteObject(s->font);
  if (s->grey) DeleteObject(s->grey);
  for (HICON icon : s->icons)
    if (icon) DestroyIcon(icon);
  delete s;
}

// The controls of the table, each button with its tooltip, the statics in the 12-pixel font.
void CreateToolControls(HWND window, ToolWindowState* s) {
  for (int i = 0; i < kToolControlCount; i++) {
    const EditToolControl& c = kEditToolControls[i];
    HICON icon = c.icon ? LoadToolIcon(c.icon, c.iconSize) : nullptr;
    s->icons[i] = icon;
    HWND control = nullptr;
    switch (c.kind) {
      case kToolControlCheck: control = CreateIconCheckButton(window, c.id, c.x, c.y, c.w, c.h, icon); break;
      case kToolControlRadioGroup:
      case kToolControlRadio:
        control = CreateIconRadioButton(window, c.id, c.x, c.y, c.w, c.h, icon, c.kind == kToolControlRadioGroup);
        break;
      case kToolControlStatic: control = CreateStaticText(window, c.id, c.x, c.y, c.w, c.h); break;
      default: control = CreateFlatBitmapButton(window, c.id, c.x, c.y, c.w, c.h); break;
    }
    if (!control) continue;
    if (c.kind == kToolControlStatic) {
      SendMessageA(control, WM_SETFONT, (WPARAM)s->font, FALSE);
      if (c.text) SetWindowTextA(control, c.text);
    }
    if (c.tip && s->tips) s->tips->AddTool(control, c.tip);
  }
}

LRESULT OnCreate(HWND window) {
  ToolWindowState* s = new (std::nothrow) ToolWindowState();
  if (!s) return -1;
  SetToolState(window, s);
  SetEditorWindow(kEditToolWindow, window);
  // The canvas and the pen's picture take the colours of the program's pictures.
  DibBitmap* colours = LoadToolPicture("Zrmark8.bmp");
  s->canvas = CreateToolCanvas(window, kToolWindowWidth, kToolWindowHeight, colours);
  s->picture = CreateToolCanvas(window, 32, 32, colours);
  delete colours;
  s->font = CreateGameFont(kToolFontHeight, 1, 0);
  s->tips = new (std::nothrow) ToolTip(GetEditorInstance(), window);
  s->grey = CreateSolidBrush(RGB(kToolGreyRed, kToolGreyGreen, kToolGreyBlue));
  if (!s->canvas || !s->picture) return -1;
  CreateToolControls(window, s);
  DrawToolWindowCanvas(s->canvas);
  ResetEditorTools();
  return 0;
}

LRESULT CALLBACK ToolWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolWindowState* s = State(window);
  LRESULT result;
  if (HandleToolWindowMessage(window, message, kEditToolWindow, s ? s->canvas : nullptr, &result)) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
      FreeState(s);
      SetToolState(window, nullptr);
      return 0;
    case WM_CTLCOLORSTATIC:
      if (s) {
        SetBkColor((HDC)wParam, RGB(kToolGreyRed, kToolGreyGreen, kToolGreyBlue));
        SetTextColor((HDC)wParam, RGB(0, 0, 0));
        return (LRESULT)s->grey;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (const int command = GetToolWindowCommand(LOWORD(wParam))) {
          SendMessageA(static_cast<HWND>(GetEditorWindow(kEditMainWindow)), WM_COMMAND, (WPARAM)command, 0);
          return 1;
        }
      }
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterToolWindowClass(HINSTANCE instance) { return RegisterEditorToolClass(instance, kToolClass, kToolIcon, ToolWndProc); }

HWND CreateToolWindow(HWND main) {
  return CreateEditorToolPopup(main, kToolClass, "ツール", kToolWindowWidth, kToolWindowHeight, nullptr);
}

void ShowPenInToolWindow(int item, int owner, int roadFlag, DibBitmap* sheet) {
  HWND tool = static_cast<HWND>(GetEditorWindow(kEditToolWindow));
  ToolWindowState* s = tool ? State(tool) : nullptr;
  if (!s) return;
  const EditPenPicture pen = GetPenPicture(item, owner, roadFlag);
  if (DrawPenPicture(s->picture, sheet, pen)) {
    HWND button = GetDlgItem(tool, kToolPenPicture);
    SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)s->picture->GetBitmap());
    InvalidateRect(button, nullptr, FALSE);
  }
  SetDlgItemTextA(tool, kToolPenName, GetPenName(pen.name));
}
