// opening_sequence_win32.cpp -- the opening dialog: movie, timer, input and painting around the
// portable states of dialogs/opening_sequence.h.
//
// Design notes:
//  1. The movie's end arrives as MM_MCINOTIFY. A click during the movie pauses it one frame on
//     and ends it here at once (a paused movie sends no completion of its own, so waiting for one
//     would leave the opening on a still frame). A watch timer ends it too when the device no
//     longer plays it or it has run well past its length: a completion that never comes (a play
//     that failed, a notice lost) cannot hold the opening on the movie until a click.
//  2. The back buffer stays selected in one memory DC for the whole opening; every tick sets the
//     accent colours into its colour table and copies it whole to the window.
//  3. The pictures follow the clock (OpeningClock): a timer message that comes late (the
//     system sends none while other messages wait, and merges the ones it missed) runs the
//     ticks missed since, so the opening keeps its own timing on a busy machine.
//  4. The pictures are read before the dialog opens, quietly: without a readable first picture
//     the opening is skipped, and no box ever shows before the main frame exists.
//  5. What ended the movie (OpeningMovieEnd) is set once, by whatever closes it first, and
//     stays after the opening, so a test can tell a click that closed the movie from a movie
//     that had ended by itself before the click came (that click then ends the opening).
#include "dialogs/opening_sequence_win32.h"

#include <mmsystem.h>

#include <cstdio>

#include "dialogs/opening_sequence.h"
#include "game/settings.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/music.h"
#include "support/disk_file.h"
#include "support/movie_player_win32.h"

namespace {

char g_folder[300] = "";
HWND g_dialog = nullptr;
HDC g_memory = nullptr;
HGDIOBJ g_oldBitmap = nullptr;
OpeningState g_state = {};
OpeningClock g_clock = {};
int g_timerSet = 0;
int g_watchSet = 0;
DWORD g_movieDeadline = 0;  // the tick count by which the movie has certainly ended
int g_movieEnd = kMovieEndNoOpening;  // OpeningMovieEnd of this opening or the last one
int g_movieClicks = 0;                // clicks taken while the movie was open

enum {
  kMovieWatchTimerId = 52,
  kMovieWatchMilliseconds = 250,
  kMovieGraceMilliseconds = 2000,   // beyond the movie's length
  kMovieUnknownMilliseconds = 10000,  // a movie whose length the device does not give
};

void DrawCreditText(WindowRef window, DibBitmap* canvas, int x, int y, const char* text) {
  DrawWeightedTextOnDib((HWND)window, canvas, x, y, text, 20, 1, 1600, RGB(255, 255, 255));
}

void Present(WindowRef window, DibBitmap*, const DibColor* accent) {
  HWND w = (HWND)window;
  if (!w || !g_memory) return;
  HDC dc = GetDC(w);
  RealizeGamePalette(dc);
  SetDIBColorTable(g_memory, kOpeningAccentFirst, 4, (const RGBQUAD*)accent);
  BitBlt(dc, 0, 0, kOpeningWidth, kOpeningHeight, g_memory, 0, 0, SRCCOPY);
  ReleaseDC(w, dc);
}

void StartPictures(HWND dialog) {
  ToggleSceneMusic();
  if (!g_timerSet) {
    g_timerSet = SetTimer(dialog, kOpeningTimerId, kOpeningTickMilliseconds, nullptr) ? 1 : 0;
    StartOpeningClock(&g_clock, GetTickCount());
  }
}

void StopMovieWatch(HWND dialog) {
  if (g_watchSet) KillTimer(dialog, kMovieWatchTimerId);
  g_watchSet = 0;
}

// Records what ended the movie, unless something already did.
void NoteMovieEnd(int cause) {
  if (g_movieEnd == kMovieEndNotYet) g_movieEnd = cause;
}

// The movie is over (`cause`: its end, or a click): closed, the theme on, the pictures' timer
// running.
void EndMovie(HWND dialog, int cause) {
  NoteMovieEnd(cause);
  StopMovieWatch(dialog);
  CloseMovie(dialog);
  StartPictures(dialog);
}

// The watch timer while the movie plays: its end without a completion notice.
void WatchMovie(HWND dialog) {
  if (!IsMovieOpen()) {
    StopMovieWatch(dialog);
    return;
  }
  if (HasMovieStopped() || (int)(GetTickCount() - g_movieDeadline) >= 0) EndMovie(dialog, kMovieEndItself);
}

// One timer message of the pictures: the ticks due by the clock; the opening ends when the
// states have run out.
void StepPictures(HWND dialog) {
  for (int n = TakeOpeningTicks(&g_clock, GetTickCount()); n > 0; n--) {
    if (!StepOpeningSequence(dialog, &g_state)) {
      EndDialog(dialog, 1);
      return;
    }
  }
}

void StartMovie(HWND dialog) {
  char path[400];
  if (snprintf(path, sizeof path, "%sbwlogo.avi", g_folder) >= (int)sizeof path || !DiskFileExists(path) ||
      !OpenAviVideoDevice() || !OpenMovie(dialog, path)) {
    NoteMovieEnd(kMovieEndNoMovie);
    StartPictures(dialog);  // no movie: straight to the pictures
    return;
  }
  SetMovieSound(dialog, 1);
  RECT client;
  GetClientRect(dialog, &client);
  PlaceMovieWindow((client.right - 320) / 2, (client.bottom - 240) / 2);
  const int length = GetMovieLength();
  g_movieDeadline = GetTickCount() + (length > 0 ? length + kMovieGraceMilliseconds : kMovieUnknownMilliseconds);
  ToggleMoviePlay(dialog, 1);
  g_watchSet = SetTimer(dialog, kMovieWatchTimerId, kMovieWatchMilliseconds, nullptr) ? 1 : 0;
}

// A click: during the movie it pauses the movie one frame on and goes to the pictures; after it
// the opening ends.
void OnClick(HWND dialog) {
  if (IsMovieOpen()) {
    g_movieClicks++;
    StepMovieFrame(dialog, 5);
    EndMovie(dialog, kMovieEndClick);
  } else {
    EndDialog(dialog, 1);
  }
}

// A key, or Enter or Escape: the opening ends at once, the movie with it.
void OnKey(HWND dialog) {
  if (IsMovieOpen()) NoteMovieEnd(kMovieEndKey);
  EndDialog(dialog, 1);
}

void Paint(HWND dialog) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  if (g_memory) {
    RealizeGamePalette(dc);
    BitBlt(dc, 0, 0, kOpeningWidth, kOpeningHeight, g_memory, 0, 0, SRCCOPY);
  }
  EndPaint(dialog, &ps);
}

void CloseOpening(HWND dialog) {
  if (IsMovieOpen()) {
    NoteMovieEnd(kMovieEndClosed);
    CloseMovie(nullptr);
  }
  if (g_memory) {
    SelectObject(g_memory, g_oldBitmap);
    DeleteDC(g_memory);
  }
  g_memory = nullptr;
  g_oldBitmap = nullptr;
  StopSceneMusic();
  ResetSceneMusic();
  ReleaseCapture();
  if (g_timerSet) KillTimer(dialog, kOpeningTimerId);
  g_timerSet = 0;
  StopMovieWatch(dialog);
  SetOpeningHooks(nullptr);
  g_dialog = nullptr;
}

}  // namespace

HWND GetOpeningSequenceWindow() { return g_dialog; }
const OpeningState* GetOpeningSequenceState() { return &g_state; }
int GetOpeningMovieEnd() { return g_movieEnd; }
int GetOpeningMovieClicks() { return g_movieClicks; }

void InitOpeningSequence(HWND window) {
  SetWindowCentered(window, kOpeningWidth, kOpeningHeight, SWP_NOZORDER);
  GetOpeningFolder(g_folder, sizeof g_folder);
  char path[400];
  if (snprintf(path, sizeof path, "%sopenpal.bmp", g_folder) < (int)sizeof path) {
    // Read once quietly first: a damaged palette picture leaves the palette as it is, without a box.
    if (DibBitmap* palette = ReadDibBitmapFile(path)) {
      delete palette;
      LoadPaletteFromBitmap(window, path);
    }
  }
  static const OpeningHooks hooks = {DrawCreditText, Present};
  SetOpeningHooks(&hooks);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  HDC dc = GetDC(window);
  g_memory = CreateCompatibleDC(dc);
  ReleaseDC(window, dc);
  DibBitmap* back = GetOpeningPictures()->back;
  if (g_memory && back && back->GetBitmap()) g_oldBitmap = SelectObject(g_memory, (HBITMAP)back->GetBitmap());
  StartMovie(window);
}

int ShowOpeningSequence(HWND window) {
  char folder[300];
  GetOpeningFolder(folder, sizeof folder);
  if (HaveOpeningPictures(folder) && LoadOpeningPictures(window, folder)) {
    ResetOpeningState(&g_state, GetEnvironmentSettings()->scrollWidth);
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kOpeningTemplate), window, OpeningDlgProc, 0);
  }
  FreeOpeningPictures();
  LoadTerrainPalette(window);
  return 1;
}

INT_PTR CALLBACK OpeningDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_dialog = dialog;
      SetWindowTextA(dialog, kOpeningWindowTitle);  // shown nowhere (no caption bar): names it for tools
      SetCapture(dialog);
      g_timerSet = 0;
      g_watchSet = 0;
      g_movieEnd = kMovieEndNotYet;
      g_movieClicks = 0;
      StopMusicForScene();
      SetSceneMusic(4);
      InitOpeningSequence(dialog);
      return TRUE;
    case MM_MCINOTIFY:
      if (IsMovieOpen()) EndMovie(dialog, kMovieEndItself);
      else ForwardMciNotifyToPlayer(nullptr, wParam, lParam);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnClick(dialog);
      return TRUE;
    case WM_PARENTNOTIFY:  // a click on the movie, whose window takes the clicks while it plays
      if (LOWORD(wParam) != WM_LBUTTONDOWN && LOWORD(wParam) != WM_RBUTTONDOWN) return FALSE;
      OnClick(dialog);
      return TRUE;
    case WM_MOUSEACTIVATE:
      // The button of a real mouse activation follows as its own message; an activation alone is
      // the system asking whether the window takes the focus (Wine asks so under a window
      // manager), not a click.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, MA_ACTIVATE);
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
      OnKey(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        OnKey(dialog);  // Enter and Escape are keys too
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wParam == kMovieWatchTimerId) {
        WatchMovie(dialog);
        return TRUE;
      }
      if (wParam != kOpeningTimerId) return FALSE;
      if (!IsMovieOpen()) StepPictures(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_DESTROY:
      CloseOpening(dialog);
      return FALSE;
  }
  return FALSE;
}
