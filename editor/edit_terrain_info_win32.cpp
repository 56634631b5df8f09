// edit_terrain_info_win32.cpp -- the terrain information window ("TerInfoWinClass", "地形情報"):
// a fixed reference of what each terrain and site means to movement, defence, sight, income
// and storage. The legend "terTitle.bmp" stands on the window's canvas; the table "terList.bmp"
// scrolls sideways in a child window ("TerrainListWinClass").
#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_windows.h"
#include "graphics/gdi_helpers.h"

namespace {

// Shows a fixed reference in two nested windows. The outer popup draws its legend once on a canvas
// at creation and leaves painting to the shared handler; the child inside it paints straight from
// its own picture, shifted by the scroll position. Each window keeps its own state from WM_CREATE
// to WM_DESTROY. Both classes must be registered before the popup is created, since its WM_CREATE
// makes the child.
const char kTerrainInfoClass[] = "TerInfoWinClass";
const char kTerrainListClass[] = "TerrainListWinClass";
enum { kTerrainInfoIcon = 220, kTerrainListId = 1022 };

struct TerrainInfoState {
  DibBitmap* canvas;  // 438 x 314
  DibBitmap* title;   // "terTitle.bmp"
  HWND list;          // the table's child window
};

struct TerrainListState {
  DibBitmap* picture;  // "terList.bmp"
  int position;        // the picture's x at the client's left edge
  // With one-pixel borders this equals the child's outer width: a client 300 wide gives a page of
  // 302.
  int page;            // client width + 2
};

// Windows lets the thumb go no further than nMax - nPage + 1, so with a page of 302 the last
// position is kTerrainListRange - 301.
void UpdateListScrollBar(HWND window, const TerrainListState* s) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kTerrainListRange;
  info.nPage = (UINT)s->page;
  info.nPos = s->position;
  SetScrollInfo(window, SB_HORZ, &info, TRUE);
}

// BeginPaint and EndPaint run even without a picture: they clear the update region, and without
// them Windows would keep sending WM_PAINT.
void PaintList(HWND window, const TerrainListState* s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (s && s->picture) {
    RealizeEditorPalette(dc);
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
      RealizeEditorPalette(memory);
      HGDIOBJ old = SelectObject(memory, static_cast<HBITMAP>(s->picture->GetBitmap()));
      const RECT& r = paint.rcPaint;
      // Only the damaged rectangle is copied: at position 100, client columns 20 to 59 come from
      // picture columns 120 to 159.
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left + s->position, r.top, SRCCOPY);
      // The picture still owns the bitmap and needs it for the next paint, so it is taken out
      // before the DC goes.
      SelectObject(memory, old);
      DeleteDC(memory);
    }
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK TerrainListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TerrainListState* s = GetToolState<TerrainListState>(window);
  switch (message) {
    case WM_CREATE: {
      s = new (std::nothrow) TerrainListState();
      if (!s) return -1;
      SetToolState(window, s);
      s->picture = LoadToolPicture("terList.bmp");
      RECT client;
      GetClientRect(window, &client);
      s->page = client.right + 2;
      UpdateListScrollBar(window, s);
      return 0;
    }
    case WM_DESTROY:
      if (s) {
        delete s->picture;
        delete s;
      }
      SetToolState(window, nullptr);
      return 0;
    case WM_HSCROLL:
      if (s) {
        const int position = ScrollTerrainList(s->position, LOWORD(wParam), HIWORD(wParam), s->page);
        if (position != s->position) {
          s->position = position;
          UpdateListScrollBar(window, s);
          InvalidateRect(window, nullptr, FALSE);
        }
      }
      return 0;
    case WM_PAINT: PaintList(window, s); return 0;
    case WM_ERASEBKGND: return 1;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT OnCreate(HWND window) {
  TerrainInfoState* s = new (std::nothrow) TerrainInfoState();
  if (!s) return -1;
  SetToolState(window, s);
  s->title = LoadToolPicture("terTitle.bmp");
  s->canvas = CreateToolCanvas(window, kTerrainInfoWidth, kTerrainInfoHeight, s->title);
  if (!s->canvas) return -1;
  DrawTerrainInfoCanvas(s->canvas, s->title);
  // The border and the scroll bar take their height from the window, so both are added to leave a
  // client area of kTerrainListHeight.
  const int height = kTerrainListHeight + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYHSCROLL);
  // The popup's WS_CLIPCHILDREN style keeps canvas painting off this child. If creation fails,
  // list is null and the window still opens with its legend.
  s->list = CreateWindowExA(0, kTerrainListClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL, kTerrainListX,
                            kTerrainListY, kTerrainListWidth, height, window, (HMENU)(INT_PTR)kTerrainListId,
                            GetEditorInstance(), nullptr);
  return 0;
}

LRESULT CALLBACK TerrainInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TerrainInfoState* s = GetToolState<TerrainInfoState>(window);
  LRESULT result;
  if (HandleToolWindowMessage(window, message, kEditTerrainInfo, s ? s->canvas : nullptr, &result)) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
      if (s) {
        // The child is not freed here: Windows destroys it with its parent, and its own WM_DESTROY
        // deletes its picture and state.
        delete s->canvas;
        delete s->title;
        delete s;
      }
      SetToolState(window, nullptr);
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterTerrainInfoClass(HINSTANCE instance) {
  return RegisterEditorToolClass(instance, kTerrainInfoClass, kTerrainInfoIcon, TerrainInfoWndProc);
}

int RegisterTerrainListClass(HINSTANCE instance) {
  return RegisterEditorToolClass(instance, kTerrainListClass, 0, TerrainListWndProc);
}

HWND CreateTerrainInfoWindow(HWND main) {
  return CreateEditorToolPopup(main, kTerrainInfoClass, "地形情報", kTerrainInfoWidth, kTerrainInfoHeight, nullptr);
}
