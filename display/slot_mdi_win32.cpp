// slot_mdi_win32.cpp -- the creation of a slot's MDI child window and control subclassing.
#include "display/slot_mdi_win32.h"

#include "display/error_box.h"
#include "display/window_slots.h"

// Creates a slot's window through the MDI client and lets a control's procedure be replaced while
// the old one stays callable. The slot's saved state is read before creation, since it decides
// both the initial style and how the window is then shown. SubclassControl stores the old
// procedure where CallOriginalProc looks for it.
HWND CreateSlotMdiChild(HWND mdiClient, int slot, const char* title, DWORD style, int width, int height,
                        const char* errorCaption) {
  if (!mdiClient) return nullptr;
  bool minimised = GetWindowSlotState(slot) == kSlotStateMinimised;
  MDICREATESTRUCTA create = {};
  create.szClass = GetSlotClassName(slot);
  create.szTitle = title;
  create.hOwner = GetModuleHandleA(nullptr);
  create.x = create.y = CW_USEDEFAULT;
  create.cx = width;
  create.cy = height;
  create.style = style | (minimised ? WS_MINIMIZE : 0);
  HWND window = (HWND)SendMessageA(mdiClient, WM_MDICREATE, 0, (LPARAM)&create);
  if (!window) {
    if (errorCaption) ShowErrorMessage(errorCaption, 116);
    return nullptr;
  }
  ShowWindow(window, minimised ? SW_SHOWMINNOACTIVE : SW_SHOW);
  return window;
}

void SubclassControl(HWND control, WNDPROC procedure) {
  if (!control) return;
  // Subclass a control only once with a given procedure: a second call would store that procedure
  // as its own original, and CallOriginalProc would then recurse. The control's user data must
  // stay reserved for this.
  LONG_PTR original = SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)procedure);
  SetWindowLongPtrA(control, GWLP_USERDATA, original);
}

LRESULT CallOriginalProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = (WNDPROC)GetWindowLongPtrA(control, GWLP_USERDATA);
  // Until the original is stored, the user data is normally zero and messages get the default
  // handling.
  return original ? CallWindowProcA(original, control, message, wParam, lParam)
                  : DefWindowProcA(control, message, wParam, lParam);
}
