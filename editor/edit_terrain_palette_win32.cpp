// edit_terrain_palette_win32.cpp -- the terrain palette ("MaskWinClass", "地形パレット"): one icon radio
// button for each terrain, the road and each owner's sites; a click sets the pen (or road
// mode), and the map view's eyedropper checks the button of the hex it picked.
//
// The palette also keeps what its mark-code pages would need (the "Edittera.bmp" sheet, the
// page, the selected cell, the cell count and the code base) and the hidden check boxes of the
// fourth page; no control switches pages, so the buttons' page is the only one shown.
#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_tools.h"
#include "editor/edit_windows.h"
#include "graphics/gdi_helpers.h"

namespace {

const char kPaletteClass[] = "MaskWinClass";
enum {
  kPaletteIcon = 177,
  kPaletteFontHeight = 10,
  kPaletteIconSize = 16,
  kPaletteButtons = kPaletteButtonLast - kPaletteButtonFirst + 1,
};

struct PaletteState {
  DibBitmap* canvas;  // 192 x 146
  DibBitmap* sheet;   // "Edittera.bmp": the pictures of the mark-code pages
  HFONT font;         // 10 pixels
  int16_t page;       // 0: the buttons
  int16_t selected;   // the selected cell of a mark-code page
  int16_t cells;      // cells of that page
  int16_t codeBase;   // mark code of its first cell, less 1
  HICON icons[kPaletteButtons];
};


void FreeState(PaletteState* s) {
  if (!s) return;
  delete s->canvas;
  delete s->sheet;
  if (s->font) DeleteObject(s->font);
  for (HICON icon : s->icons)
    if (icon) DestroyIcon(icon);
  delete s;
}

void CreatePaletteButtons(HWND window, PaletteState* s) {
  for (int id = kPaletteButtonFirst; id <= kPaletteButtonLast; id++) {
    if (!IsPaletteButton(id)) continue;
    HICON icon = LoadToolIcon(id - kPaletteIconOffset, kPaletteIconSize);
    s->icons[id - kPaletteButtonFirst] = icon;
    const MapPoint at = GetPaletteButtonOrigin(id);
    CreateIconRadioButton(window, id, at.x, at.y, kPaletteButtonWidth, kPaletteButtonHeight, icon,
                          id == kPaletteButtonFirst);
    CreateHiddenIconCheckBox(window, id + kPaletteHiddenOffset, at.x, at.y, kPaletteButtonWidth, kPaletteButtonHeight,
                             icon);
  }
}

LRESULT OnCreate(HWND window) {
  PaletteState* s = new (std::nothrow) PaletteState();
  if (!s) return -1;
  SetToolState(window, s);
  s->sheet = LoadToolPicture("Edittera.bmp");
  s->canvas = CreateToolCanvas(window, kPaletteWindowWidth, kPaletteWindowHeight, s->sheet);
  if (!s->canvas) return -1;
  s->font = CreateGameFont(kPaletteFontHeight, 1, 0);
  SetMarkCode(1);
  CreatePaletteButtons(window, s);
  CheckRadioButton(window, kPaletteRadioFirst, kPaletteRadioLast, kPaletteButtonFirst);
  return 0;
}

LRESULT CALLBACK PaletteWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PaletteState* s = GetToolState<PaletteState>(window);
  LRESULT result;
  if (HandleToolWindowMessage(window, message, kEditPalette, s ? s->canvas : nullptr, &result)) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
      FreeState(s);
      SetToolState(window, nullptr);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && OnPaletteCommand(LOWORD(wParam))) return 1;
      return 0;
    case WM_EDIT_PALETTEITEM:
      OnPaletteItemPicked(window, (int)LOWORD(wParam));
      return 1;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterPaletteClass(HINSTANCE instance) {
  return RegisterEditorToolClass(instance, kPaletteClass, kPaletteIcon, PaletteWndProc);
}

HWND CreatePaletteWindow(HWND main) {
  return CreateEditorToolPopup(main, kPaletteClass, "地形パレット", kPaletteWindowWidth, kPaletteWindowHeight, nullptr);
}
