// opening_dialog_win32.cpp -- the older opening: event movie 21 over a black 320 x 240 window;
// the movie's last frame stays until the person clicks (a mouse activation brings its click).
#include "dialogs/opening_dialog_win32.h"

#include <mmsystem.h>

#include "graphics/event_movies.h"
#include "graphics/event_movies_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/music.h"

namespace {


HWND g_dialog = nullptr;

}  // namespace

HWND GetOpeningDialogWindow() { return g_dialog; }

int ShowOpeningDialog(HWND owner) {
  DialogBoxParamA(GetModuleHandleA(nullptr), "OpeningDialogBox", owner, OpeningDialogProc, 0);
  return 1;
}

INT_PTR CALLBACK OpeningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      g_dialog = dialog;
      SetWindowCentered(dialog, kOldOpeningWidth, kOldOpeningHeight, SWP_NOZORDER);
      StopMusicForScene();
      SetSceneMusic(kThemeTrack);
      ToggleSceneMusic();
      if (OpenEventMovie(dialog, kEventMovieOpening, 0, 0)) ToggleEventMovie(dialog);
      return TRUE;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(dialog, &r);
      FillRect((HDC)wParam, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    }
    case MM_MCINOTIFY:
      return TRUE;  // the last frame stays on the screen
    case WM_MOUSEACTIVATE:
      // A real mouse activation brings its button as the next message (on the window or, over the
      // movie, as a parent notice); the activation alone may be the system asking whether the
      // window takes the focus (Wine asks so under a window manager).
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, MA_ACTIVATE);
      return TRUE;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) != WM_LBUTTONDOWN && LOWORD(wParam) != WM_RBUTTONDOWN) return FALSE;
      EndDialog(dialog, 1);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      EndDialog(dialog, 1);
      return TRUE;
    case WM_DESTROY:
      CloseEventMovie(nullptr);
      StopSceneMusic();
      ResetSceneMusic();
      g_dialog = nullptr;
      return FALSE;
  }
  return FALSE;
}
