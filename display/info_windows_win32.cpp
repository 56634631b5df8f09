// info_windows_win32.cpp -- the unit and terrain information windows.
//
// Design notes:
//  1. The unit window keeps its background from WM_CREATE to WM_DESTROY; the terrain window
//     loads its background at each paint. Both draw into a memory bitmap of their client size
//     and copy it once, so a repaint does not flicker.
//  2. Each window has its own snap guard: the snapping sets it before the move it makes, so
//     that move is not snapped again, and clears it afterwards.
#include "display/info_windows_win32.h"

#include <cstdio>
#include <cstring>

#include "dialogs/unit_dialogs_win32.h"
#include "dialogs/unit_icons_win32.h"
#include "display/icon_draw.h"
#include "display/info_windows.h"
#include "display/unit_table_win32.h"
#include "display/window_slots.h"
#include "game/combat_values.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "graphics/bmp_file.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"

namespace {

// Creates, paints and runs two small popup windows. Each window procedure handles its own creation
// and painting and hands the messages it does not treat to InfoCommon, which deals with snapping,
// closing and refreshing. Painting goes through PaintBuffered, which passes a DC to the window's
// painter; the painter lays down the background, then draws text and icons from the game data as
// it stands at that moment. The unit window's creation, painting and destruction share
// g_unitBackground, so that window treats WM_DESTROY itself.
const char kUnitInfoClass[] = "ZrPartyInfoWinClass";
const char kTerrainInfoClass[] = "ZrTerrainInfoWinClass";
// The size calculation and both window creations use this one style; if they differed, the client
// areas would miss their intended sizes.
const DWORD kInfoStyle = WS_VISIBLE | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER;

HBITMAP g_unitBackground = nullptr;
int g_unitSnapGuard = 0;
int g_terrainSnapGuard = 0;

// AdjustWindowRectEx grows the rectangle outwards from the client area, so left and top can turn
// negative. The outer size is therefore the distance between the edges, not right and bottom
// alone.
void OuterSize(int clientWidth, int clientHeight, int* width, int* height) {
  RECT r = {0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, kInfoStyle, FALSE, 0);
  *width = r.right - r.left;
  *height = r.bottom - r.top;
}

HBITMAP LoadInfoBackground(const char* name) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!PlatformFindBitmapResource(name, &data, &size)) {
    ShowMessageBox(nullptr, "Load error", "HQ", kMbOk);
    return nullptr;
  }
  // The packed DIB is only the source for the GDI bitmap and is freed once that is made; the
  // returned bitmap is the caller's to delete. Data that cannot be read gives null without a
  // message box, unlike a resource that is not found.
  PackedDib* dib = ReadDibFromMemory(data, size);
  if (!dib) return nullptr;
  HBITMAP bitmap = CreateBitmapFromDib(dib, GetGamePalette(), DIB_RGB_COLORS);
  FreePackedDib(dib);
  return bitmap;
}

// Restores the earlier text colour, so a coloured value does not tint what is drawn after it.
void Value(HDC dc, int x, int y, const char* format, int value, COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  COLORREF previous = SetTextColor(dc, colour);
  TextOutA(dc, x, y, text, (int)std::strlen(text));
  SetTextColor(dc, previous);
}

// Caps the copy at 39 bytes, which leaves one of the 40 for the terminator; the 16-byte names used
// here pass through whole.
void Label(HDC dc, int x, int y, const char* field, size_t width) {
  char text[40];
  CopyFieldText(text, field, width < sizeof text - 1 ? width : sizeof text - 1);
  TextOutA(dc, x, y, text, (int)std::strlen(text));
}

void DrawUnitValues(HDC dc, int party) {
  const PartyRecord* p = GetParty(party);
  const WeaponRecord* w = p ? GetWeapon(p->weapon) : nullptr;
  if (!w) return;
  int nation = GetPartyNation(party);
  DrawUnitIcon(dc, 4, 4, p->weapon, nation);
  DrawStrengthMark(dc, 24, 20, p->strength);
  Label(dc, 48, 6, p->name, 16);
  Label(dc, 48, 24, w->name, 16);
  char rank[4];
  GetPartyRankText(party, rank);
  TextOutA(dc, 52, 42, rank, (int)std::strlen(rank));
  // Passing the DC's present colour to Value draws the number like the labels around it.
  COLORREF text = GetTextColor(dc);
  Value(dc, 132, 74, "%2d", p->ammunition, text);
  char className[9];
  LoadWeaponClassName(w->weaponClass, className);
  TextOutA(dc, 4, 58, className, (int)std::strlen(className));
  RealizeGamePalette(dc);
  DrawSmallUnitIcon(dc, 4, 38, w->weaponClass, nation);
  int progress = GetPartyRankProgress(party);
  // 255 stands for no progress to show. Otherwise each step is a cell 8 pixels wide: cell 2 runs
  // from x 84 to 92, and the limit of ten cells ends the row at 148, inside the 152-pixel client
  // area.
  if (progress != 255) {
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(kRankCellEntry));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (int i = 0; i < progress && i < 10; i++) Rectangle(dc, 68 + 8 * i, 42, 68 + 8 * i + 8, 42 + 12);
    // The brush must leave the DC before it is deleted, since GDI objects should not be deleted
    // while selected.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  Value(dc, 132, 58, "%2d", GetUnitInfoMovePoints(party), GetUnitTableCellColor(dc, p->weapon, 12));
  Value(dc, 28, 74, "%2d", p->morale, GetUnitTableCellColor(dc, party, 8));
  Value(dc, 76, 74, "%3d", p->fuel, GetUnitTableCellColor(dc, party, 9));
}

// Copies a bitmap to 0, 0 of the DC (nothing for a null bitmap).
void CopyBackground(HDC dc, HBITMAP background, int width, int height) {
  if (!background) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, background);
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Paints a window through a memory bitmap of its client size.
void PaintBuffered(HWND window, void (*paint)(HDC)) {
  // BeginPaint and EndPaint enclose both the buffered and the direct path; without the pair the
  // update region would stay invalid and WM_PAINT would keep coming.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  HDC memory = CreateCompatibleDC(dc);
  // The canvas is made compatible with the window's DC, because a new memory DC holds a monochrome
  // bitmap and would give a monochrome canvas.
  HBITMAP canvas = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
  if (canvas) {
    HGDIOBJ old = SelectObject(memory, canvas);
    HPALETTE palette = GetGamePalette();
    if (palette) {
      SelectPalette(memory, palette, FALSE);
      RealizePalette(memory);
    }
    // A new bitmap has undefined contents, so it is cleared first; when the background is null,
    // the values appear on white.
    PatBlt(memory, 0, 0, client.right, client.bottom, WHITENESS);
    paint(memory);
    RealizeGamePalette(dc);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(canvas);
  } else {
    // Without a canvas the painter draws straight into the window, so the contents still appear.
    paint(dc);
  }
  // Outside the branch because the memory DC can exist even when the canvas could not be made.
  if (memory) DeleteDC(memory);
  EndPaint(window, &ps);
}

// PaintBuffered takes a painter with a DC as its only argument, so the background reaches
// PaintUnitInfo through the global.
void PaintUnitInfoBody(HDC dc) { PaintUnitInfo(dc, g_unitBackground); }

void OnInfoMove(HWND window, LPARAM lParam, int* guard) {
  if (*guard || IsSnapInProgress()) return;
  *guard = 1;
  // The casts to short keep negative positions, as on a monitor left of the primary one: 0xFFF6 is
  // -10, not 65526.
  if (SnapToolWindow(window, (short)LOWORD(lParam), (short)HIWORD(lParam))) SetSnapInProgress(0);
  *guard = 0;
}

LRESULT InfoCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int slot, int* guard) {
  switch (message) {
    case WM_DESTROY: SaveSlotPlacementOnDestroy(slot, window); return 0;
    case WM_MOVE: OnInfoMove(window, lParam, guard); return 0;
    case WM_CLOSE:
      // Set before DestroyWindow, which delivers WM_DESTROY before it returns, so the placement is
      // saved with the slot already marked closed.
      SetWindowSlotState(slot, kSlotStateClosed);
      DestroyWindow(window);
      return 0;
    // No erase is asked for, as painting covers the whole client area.
    case WM_TOOLREFRESH: InvalidateRect(window, nullptr, FALSE); return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void CalcUnitInfoWindowSize(int* width, int* height) {
  OuterSize(kUnitInfoClientWidth, kUnitInfoClientHeight, width, height);
}

void CalcTerrainInfoWindowSize(int* width, int* height) {
  OuterSize(kTerrainInfoClientWidth, kTerrainInfoClientHeight, width, height);
}

HWND CreateUnitInfoWindow(HWND owner) {
  int width, height;
  CalcUnitInfoWindowSize(&width, &height);
  // WM_CREATE is handled inside this call, so on success the slot already holds the window and its
  // placement has been restored. The class must be registered beforehand, or the result is null.
  return CreateWindowExA(0, kUnitInfoClass, "選択部隊情報", kInfoStyle, 0, 0, width, height, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HWND CreateTerrainInfoWindow(HWND owner) {
  int width, height;
  CalcTerrainInfoWindowSize(&width, &height);
  return CreateWindowExA(0, kTerrainInfoClass, LoadStringShort(6), kInfoStyle, 0, 0, width, height, owner, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

HBITMAP LoadUnitInfoBackground() { return LoadInfoBackground("#8002"); }
HBITMAP LoadTerrainInfoBackground() { return LoadInfoBackground("#8003"); }

void PaintUnitInfo(HDC dc, HBITMAP background) {
  CopyBackground(dc, background, kUnitInfoClientWidth, kUnitInfoClientHeight);
  HFONT font = CreateGothicFixedFont(12);
  // A null font leaves the DC's own font in use. Otherwise the old one is selected back before the
  // new one is deleted.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  int party = GetUnitInfoShownUnit();
  // 255 is tested first, so the visibility query is not made for "no party"; a party that may not
  // be shown leaves just the background.
  if (party != 255 && IsUnitInfoVisible(party)) DrawUnitValues(dc, party);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}

void PaintTerrainInfo(HDC dc) {
  HBITMAP background = LoadTerrainInfoBackground();
  CopyBackground(dc, background, kTerrainInfoClientWidth, kTerrainInfoClientHeight);
  HFONT font = CreateGothicFixedFont(12);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const SelectedHex* hex = GetSelectedHex();
  int terrain = hex->terrain;
  const TerrainRecord* table = GetTerrainTable();
  // Code 0 and codes from kTerrainCount up draw the background alone, which also keeps the table
  // index in range.
  if (terrain > 0 && terrain < kTerrainCount && table) {
    Label(dc, 48, 6, table[terrain].name, 16);
    // Sight range and income appear only on an owned hex with a site; the terrain name and picture
    // are drawn either way.
    const SiteRecord* site = hex->owner ? GetSite(hex->site) : nullptr;
    if (site) {
      COLORREF text = GetTextColor(dc);
      Value(dc, 72, 24, "%d", site->sightRange, text);
      Value(dc, 116, 24, "%d", site->income, text);
    }
    RealizeGamePalette(dc);
    DrawTeraIcon(dc, 4, 4, terrain, hex->owner);
  }
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  if (background) DeleteObject(background);
}

LRESULT CALLBACK UnitInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_unitBackground = LoadUnitInfoBackground();
      SetSlotWindow(kSlotUnitInfo, window);
      RestoreWindowPlacement(window, kSlotUnitInfo);
      g_unitSnapGuard = 0;
      return 0;
    // Handled here rather than in InfoCommon because the background must be freed too. The handle
    // is cleared so that no later paint or destruction uses a deleted bitmap.
    case WM_DESTROY:
      SaveSlotPlacementOnDestroy(kSlotUnitInfo, window);
      if (g_unitBackground) DeleteObject(g_unitBackground);
      g_unitBackground = nullptr;
      return 0;
    case WM_PAINT: PaintBuffered(window, PaintUnitInfoBody); return 0;
    case WM_LBUTTONDOWN: {
      int party = GetUnitInfoShownUnit();
      // Applies the same two tests as the painter, so a click opens the details only for a party
      // whose values may be drawn. Point 41, 39 still hits the picture, 42, 39 does not.
      if (IsUnitInfoPictureHit((short)LOWORD(lParam), (short)HIWORD(lParam)) && party != 255 &&
          IsUnitInfoVisible(party))
        ShowPartyDetailsDialog(window, party);
      return 0;
    }
  }
  return InfoCommon(window, message, wParam, lParam, kSlotUnitInfo, &g_unitSnapGuard);
}

// Has no WM_DESTROY case of its own: nothing is held between paints, so the placement save in
// InfoCommon is enough.
LRESULT CALLBACK TerrainInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetSlotWindow(kSlotTerrainInfo, window);
      RestoreWindowPlacement(window, kSlotTerrainInfo);
      g_terrainSnapGuard = 0;
      return 0;
    case WM_PAINT: PaintBuffered(window, PaintTerrainInfo); return 0;
  }
  return InfoCommon(window, message, wParam, lParam, kSlotTerrainInfo, &g_terrainSnapGuard);
}
