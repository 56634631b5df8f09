// edit_palette_win32.cpp -- the editor's 256-colour logical palette: the colours of
// "campMark.bmp" between the system's twenty static colours, made with the main window and
// realised wherever the editor draws.
//
// The editor's palette is the shared GamePalette object of its build (graphics/game_palette.h):
// entries 0-9 and 246-255 the system palette's static colours (flags 0), entries 10-245 the
// picture's colours with PC_NOCOLLAPSE, 64-71 also PC_RESERVED. So every shared drawing path
// (the file pickers' preview panel, PaintWindowFromBitmap, BlitBitmapPart) realises the editor's
// palette, and the colour table that the map preview pictures take is the editor's.
#include <windows.h>

#include "editor/edit_main_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"

int CreateEditorPalette(HWND main) {
  DeleteGamePalette();
  DibColor table[256] = {};
  {
    DibBitmap marks("campMark.bmp");
    if (marks.IsValid()) marks.GetColorTable(0, 256, table);
  }
  SetGameColorTable(table);
  CreateGamePalette(main);
  return GetGamePalette() ? 1 : 0;
}

void DeleteEditorPalette() { DeleteGamePalette(); }

int RealizeEditorPalette(HDC dc) { return RealizeGamePalette(dc); }

HPALETTE GetEditorPalette() { return GetGamePalette(); }
