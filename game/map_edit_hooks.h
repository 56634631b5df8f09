// map_edit_hooks.h -- how MapData's editing and drawing reach the editor's windows.
//
// MapData never calls a window. The editor installs these hooks at start-up (SetMapEditHooks);
// unfilled, a hook does nothing and MapData draws hexes with its own painter (MapData::DrawHex),
// which is what the game and the native tests need.
#pragma once

struct MapEditHooks {
  void (*drawHex)(int x, int y, int normal);     // the editor's hex painter; replaces DrawHex
  void (*beforeDrawAllHexes)();                  // the editor copies its underlay first
  void (*penPicked)(int terrain, int owner);     // a pick set the pen (editor's build)
  void (*roadModeChanged)(int on);               // tool-window buttons and palette follow
};

// Installs the hooks; entries left null keep doing nothing. Null restores all defaults.
void SetMapEditHooks(const MapEditHooks* hooks);
MapEditHooks* GetMapEditHooks();  // the live table, for tests that replace one entry
