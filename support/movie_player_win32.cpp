// movie_player_win32.cpp -- one AVI movie through the MCI digital-video device.
#include "support/movie_player_win32.h"

#include <mmsystem.h>
#include <digitalv.h>

#include <cstdio>

#include "graphics/message_boxes.h"

namespace {

// Drives a single movie by sending MCI commands to the device whose id OpenMovie stores in
// g_device. While g_open is 0 the movie commands send nothing to the device. OpenMovie comes
// first, PlaceMovieWindow then makes the hidden window visible, and ToggleMoviePlay starts and
// pauses it. g_playing follows the commands given here, while HasMovieStopped asks the device
// itself. CloseMovie resets this state except g_rect, which keeps the last placement.
int g_open = 0;
int g_playing = 0;
MCIDEVICEID g_device = 0;
HWND g_movieWindow = nullptr;
RECT g_rect = {0, 0, 0, 0};

}  // namespace

int OpenAviVideoDevice() {
  char type[] = "avivideo";
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = type;
  if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_WAIT, (DWORD_PTR)&open) != 0) return 0;
  mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0);
  return 1;
}

int OpenMovie(HWND window, const char* path) {
  // There is room for one device id only, so the old movie is closed before its id is overwritten.
  CloseMovie(window);
  char type[] = "avivideo";
  char element[MAX_PATH] = "";
  if (path) lstrcpynA(element, path, sizeof element);
  MCI_DGV_OPEN_PARMSA open = {};
  open.lpstrDeviceType = type;
  open.lpstrElementName = element;
  open.dwStyle = WS_CHILD;
  open.hWndParent = window;
  DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS | MCI_WAIT;
  // A null path skips the open command and takes the same warning branch with an empty name.
  if (!path || mciSendCommandA(0, MCI_OPEN, flags, (DWORD_PTR)&open) != 0) {
    char text[320];
    snprintf(text, sizeof text, "Unable to open Movie = %s", path ? path : "");
    ShowMessageBox(window, text, nullptr, MB_OK | MB_ICONWARNING);
    g_open = 0;
    return 0;
  }
  g_device = open.wDeviceID;
  g_open = 1;
  MCI_DGV_WINDOW_PARMSA hide = {};
  hide.nCmdShow = SW_HIDE;
  mciSendCommandA(g_device, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT, (DWORD_PTR)&hide);
  MCI_DGV_STATUS_PARMSA status = {};
  status.dwItem = MCI_DGV_STATUS_HWND;
  // Stays null when the device does not give its window; PlaceMovieWindow then only records the
  // rectangle.
  g_movieWindow = nullptr;
  if (mciSendCommandA(g_device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, (DWORD_PTR)&status) == 0)
    g_movieWindow = (HWND)(DWORD_PTR)status.dwReturn;
  return 1;
}

void PlaceMovieWindow(int x, int y) {
  if (!g_open) return;
  MCI_DGV_RECT_PARMS where = {};
  if (mciSendCommandA(g_device, MCI_WHERE, MCI_DGV_WHERE_SOURCE | MCI_WAIT, (DWORD_PTR)&where) != 0) return;
  const int width = where.rc.right, height = where.rc.bottom;  // the source rectangle's size
  if (g_movieWindow) MoveWindow(g_movieWindow, x, y, width, height, TRUE);
  // A 320 by 240 movie placed at (10, 20) gives {10, 20, 330, 260}.
  g_rect = {x, y, x + width, y + height};
  if (g_movieWindow) ShowWindow(g_movieWindow, SW_SHOW);
}

void ToggleMoviePlay(HWND window, int mode) {
  if (!g_open) {  // nothing to play: never reported as playing
    g_playing = 0;
    return;
  }
  // A playing movie pauses in any mode, so mode 2 during forward play takes a second call to run
  // backwards.
  if (mode == 0 || g_playing) {
    g_playing = 0;
    mciSendCommandA(g_device, MCI_PAUSE, MCI_WAIT, 0);
    return;
  }
  g_playing = 1;
  MCI_DGV_PLAY_PARMS play = {};
  play.dwCallback = (DWORD_PTR)window;
  // Sent without MCI_WAIT, so the call returns while the movie is still playing.
  mciSendCommandA(g_device, MCI_PLAY, MCI_NOTIFY | (mode == 2 ? MCI_DGV_PLAY_REVERSE : 0), (DWORD_PTR)&play);
}

void SetMovieSound(HWND, int on) {
  if (!g_open) return;
  MCI_SET_PARMS set = {};
  set.dwAudio = MCI_SET_AUDIO_ALL;
  mciSendCommandA(g_device, MCI_SET, MCI_SET_AUDIO | (on == 1 ? MCI_SET_ON : MCI_SET_OFF) | MCI_WAIT, (DWORD_PTR)&set);
}

void StepMovieFrame(HWND window, int direction) {
  // Pausing also clears g_playing, so the next toggle with a nonzero mode plays again.
  ToggleMoviePlay(window, 0);
  if (!g_open) return;
  MCI_DGV_STEP_PARMS step = {};
  step.dwFrames = 1;
  mciSendCommandA(g_device, MCI_STEP, MCI_DGV_STEP_FRAMES | (direction == 5 ? 0 : MCI_DGV_STEP_REVERSE) | MCI_WAIT,
                  (DWORD_PTR)&step);
}

int HasMovieStopped() {
  if (!g_open) return 1;
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_STATUS_MODE;
  if (mciSendCommandA(g_device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, (DWORD_PTR)&status) != 0) return 1;
  // A seek still under way counts as running, like play.
  return status.dwReturn != MCI_MODE_PLAY && status.dwReturn != MCI_MODE_SEEK ? 1 : 0;
}

int GetMovieLength() {
  if (!g_open) return 0;
  // The time format stays set on the device and GetMovieFrame switches it to frames, so
  // milliseconds are chosen anew before each length query.
  MCI_SET_PARMS format = {};
  format.dwTimeFormat = MCI_FORMAT_MILLISECONDS;
  if (mciSendCommandA(g_device, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, (DWORD_PTR)&format) != 0) return 0;
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_STATUS_LENGTH;
  if (mciSendCommandA(g_device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, (DWORD_PTR)&status) != 0) return 0;
  return status.dwReturn > 0x7FFFFFFF ? 0x7FFFFFFF : (int)status.dwReturn;
}

int GetMovieFrame() {
  if (!g_open) return -1;
  MCI_SET_PARMS format = {};  // each status call of this module sets the time format it reads
  format.dwTimeFormat = MCI_FORMAT_FRAMES;
  if (mciSendCommandA(g_device, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, (DWORD_PTR)&format) != 0) return -1;
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_STATUS_POSITION;
  if (mciSendCommandA(g_device, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, (DWORD_PTR)&status) != 0) return -1;
  // Clamped so that a large position cannot turn negative and be taken for the -1 of a failure.
  return status.dwReturn > 0x7FFFFFFF ? 0x7FFFFFFF : (int)status.dwReturn;
}

int IsMoviePlaying() { return g_playing; }
int IsMovieOpen() { return g_open; }
RECT GetMovieRect() { return g_rect; }

void CloseMovie(HWND window) {
  if (g_open) mciSendCommandA(g_device, MCI_CLOSE, MCI_WAIT, 0);
  g_device = 0;
  g_movieWindow = nullptr;
  g_playing = 0;
  g_open = 0;
  if (window) {
    // UpdateWindow has the invalidated area painted at once instead of when the message loop next
    // gets to it.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
}

void DeleteByVirtualBase(void* player) { (void)player; }

void ForwardMciNotifyToPlayer(void* player, WPARAM, LPARAM) { (void)player; }
