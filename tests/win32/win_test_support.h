// Set-up shared by the Win32 tests: the bundled data of the dist folder, screenshots, pumping.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The working folder, where the tests run (the dist folder with the bundled data).
std::string CurrentFolder();

// Where a screenshot named `name` goes: TAV_SHOT_DIR, else the working folder.
std::string ShotPath(const char* name);

// Allocates the tables, sets the program folder to the working folder, answers message boxes
// with 0, loads the parameter files, the constant terrain table, the terrain palette and the map
// graphics. Returns 1, or 0 when the tables or the program folder cannot be set.
int LoadBundledData();

// Loads the bundled map `name` (in "map\") into the tables and wipes every party, as a new game
// does. Returns 1, or 0 when the map cannot be read.
int LoadBundledMap(const char* name);

// A local game running in nation 1's action phase of turn `turn`: nation 1 played by the person
// here, nation 2 by the computer, the fog off. The rest of the tables stay as they are.
void BeginPersonsActionPhase(int turn);

// Saves a rectangle of the screen as a 24-bit BMP file at `path`, with all that the program's
// windows painted before the call; nothing when it cannot be written.
void SaveScreenArea(const char* path, int left, int top, int width, int height);

// The colours of a w x h area of a window's client as it is on the screen (after the window's
// pending paint), 0x00RRGGBB, row by row from the top.
std::vector<uint32_t> CaptureWindowPixels(HWND window, int x, int y, int w, int h);

// Saves the window's pixels as they are on the screen as a 24-bit BMP file at `path`.
void SaveWindowShot(HWND window, const std::string& path);

// A 24-bit shot written by SaveScreenArea, top row first, 0x00RRGGBB; empty when unreadable.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
Shot ReadShot(const std::string& path);

// ---- judging a shot ----

// Counts the pixels of `shot` inside `area` (shot coordinates, clipped to the shot) that
// `keep(r, g, b)` accepts.
template <typename Keep>
int CountShotPixels(const Shot& shot, RECT area, Keep keep) {
  int count = 0;
  for (int y = area.top < 0 ? 0 : area.top; y < area.bottom && y < shot.height; y++)
    for (int x = area.left < 0 ? 0 : area.left; x < area.right && x < shot.width; x++) {
      const uint32_t p = shot.At(x, y);
      count += keep((int)(p >> 16), (int)(p >> 8 & 255), (int)(p & 255)) ? 1 : 0;
    }
  return count;
}

// Counts the pixels of a 24-bit shot file (written by SaveScreenArea) that `keep` accepts; -1
// when unreadable.
template <typename Keep>
int CountPixels(const char* path, Keep keep) {
  const Shot shot = ReadShot(path);
  if (shot.pixels.empty()) return -1;
  return CountShotPixels(shot, RECT{0, 0, shot.width, shot.height}, keep);
}

// The pixels of a shot file brighter than black; -1 when unreadable.
inline int CountNonBlack(const char* path) {
  return CountPixels(path, [](int r, int g, int b) { return r > 24 || g > 24 || b > 24; });
}

// A pixel of black text as the screen shows it (smoothed edges included): all three below 100.
inline bool IsInk(int r, int g, int b) { return r < 100 && g < 100 && b < 100; }

// Where a rectangle of `window`'s client area lies in a SaveWindowShot of `shotWindow` (the
// window itself when null; else a window that holds it).
RECT ClientRectInShot(HWND window, RECT client, HWND shotWindow = nullptr);

// Where the child control `id` of `window` lies in a SaveWindowShot of the window (empty when
// there is no such control).
RECT ControlRectInShot(HWND window, int id);

// The pixels of the test program's bitmap resource `id`, 0x00RRGGBB, top row first; empty when
// there is none.
Shot ReadBitmapResource(int id);

// Counts the pixels of the `width` x `height` part of `picture` from (sx, sy) that the shot shows
// unchanged with that part's top left at (x, y) of the shot.
int CountPictureMatches(const Shot& shot, int x, int y, const Shot& picture, int sx, int sy, int width, int height);

// Dispatches every message waiting for this thread; its last look, at an empty queue, also puts
// what the windows painted on the screen (Wine holds it back until then).
void Pump();

// ---- waits that a loaded machine passes ----
// A test waits for what the program does by itself (a timer, a thread, another process) by
// polling the program's state, and fails only when that state never comes. Timers and threads
// run seconds late on a loaded machine, so the limit guards against a hang and is no measure.
enum : DWORD { kWaitLimitMs = 60000 };

// Dispatches this thread's messages until `done()` holds, waiting for the next message (10 ms at
// most) between the looks, for `limitMs` at most; returns whether it holds. Each look comes after
// the messages were dispatched and what was painted reached the screen.
template <typename Done>
bool PumpUntil(Done done, DWORD limitMs = kWaitLimitMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    if (GetTickCount() - start >= limitMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// A timer-driven test person's guard against a hang: sets *since at the first call, then true
// once `limitMs` have passed since.
inline bool PastWaitLimit(DWORD* since, DWORD limitMs = kWaitLimitMs) {
  const DWORD now = GetTickCount();
  if (!*since) *since = now ? now : 1;
  return now - *since > limitMs;
}

// Dispatches this thread's messages for `ms`: the time within which something must not happen
// (a dialog stays while its machine is busy).
void PumpFor(DWORD ms);

// The upper bound of a test that times one of the program's own waits of `ms` (the forecast's
// half second, a notice's three seconds), whose lower bound shows the wait. A loaded machine
// adds seconds of late timers and slow drawing (one loaded to 48 on eight cores took 3.9 s for
// what takes 0.6 s when it is quiet), so the bound is three times the wait and ten seconds more:
// it catches a wait that never ends by itself or lasts many times too long.
inline DWORD LoadedUpperBound(DWORD ms) { return 3 * ms + 10000; }
