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

// Saves a rectangle of the screen as a 24-bit BMP file at `path`; nothing when it cannot be written.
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

// Dispatches every message waiting for this thread.
void Pump();
