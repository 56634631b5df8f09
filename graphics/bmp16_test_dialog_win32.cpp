// bmp16_test_dialog_win32.cpp -- the 16-bit picture test dialog.
#include "graphics/bmp16_test_dialog_win32.h"

#include "graphics/message_boxes.h"

namespace {

const char kDefaultResource[] = "BMP16";
const char kCaption[] = "Bmp16Test";

// Read only at WM_INITDIALOG, so a change takes effect at the next opening.
const char* g_resource = kDefaultResource;
HWND g_window = nullptr;
HBITMAP g_picture = nullptr;
int g_reported = 0;  // the box already shown this opening, 0 none

// Only the first failure of an opening gets a box. The id is stored before the box opens because
// its message loop can deliver another WM_PAINT, which would otherwise stack a second box.
void Report(HWND dialog, int id) {
  if (g_reported) return;
  g_reported = id;
  ShowStringMessage(dialog, id, kCaption);
}

void Paint(HWND dialog) {
  PAINTSTRUCT paint;
  // Runs even without a picture: it validates the update region, otherwise WM_PAINT would keep
  // coming.
  HDC dc = BeginPaint(dialog, &paint);
  if (g_picture) {
    BITMAP info = {};
    GetObjectA(g_picture, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
      Report(dialog, kBmp16CannotCreate);
    } else {
      HGDIOBJ old = SelectObject(memory, g_picture);
      if (!BitBlt(dc, kBmp16PictureX, kBmp16PictureY, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY))
        Report(dialog, kBmp16CannotDraw);
      // Deselects the picture, since WM_DESTROY cannot delete a bitmap still selected into a
      // context.
      SelectObject(memory, old);
      DeleteDC(memory);
    }
  }
  EndPaint(dialog, &paint);
}

}  // namespace

INT_PTR CALLBACK Bmp16TestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_window = dialog;
      g_reported = 0;
      // The flag keeps the resource's own pixel format instead of converting it to the screen's.
      g_picture = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), g_resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
      if (!g_picture) Report(dialog, kBmp16CannotLoad);
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_COMMAND:
      // The button's id becomes ShowBmp16TestDialog's result: 1 for IDOK, 2 for IDCANCEL.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      if (g_picture) DeleteObject(g_picture);
      g_picture = nullptr;
      g_window = nullptr;
      return FALSE;
  }
  return FALSE;
}

int ShowBmp16TestDialog(HWND owner) {
  return (int)DialogBoxParamA(GetModuleHandleA(nullptr), "Bmp16TestDialogBox", owner, Bmp16TestDlgProc, 0);
}

HWND GetBmp16TestWindow() { return g_window; }

// Keeps the pointer, not a copy, so the string must outlive its use.
void SetBmp16TestResource(const char* name) { g_resource = name ? name : kDefaultResource; }
