// edit_hq_win32.cpp -- the editor's HQ overview ("HQWinClass", "HQ"): the whole map at 3 pixels a
// hex with a white frame around the part the map view shows; dragging in it scrolls the view.
//
// The frame follows the view (WM_EDIT_SETORIGIN from the view after every scroll and size);
// a drag moves the frame under the pointer and asks the view to scroll there, and the view's
// answer sets the frame where the view really stands.
#include <windowsx.h>

#include <new>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_windows.h"
#include "game/map_data.h"
#include "graphics/gdi_helpers.h"

namespace {

const char kHqClass[] = "HQWinClass";
enum { kHqIcon = 175 };

struct HqState {
  DibBitmap* canvas;  // 144 x 144
  DibBitmap* strip;   // "Hqtera.bmp": the colour cells
  EditHqFrame frame;  // the view's part, in hexes
  int dragging;
};

void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// A drag step at a client point: the frame moved and the view scrolled to it.
void DragTo(HWND window, HqState* s, LPARAM lParam) {
  EditRect origin;
  if (!MoveHqFrameTo(&s->frame, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &origin)) return;
  SendEditorMessage(kEditMapView, WM_EDIT_SETORIGIN, 0, reinterpret_cast<intptr_t>(&origin));
  Repaint(window);
}

LRESULT OnCreate(HWND window) {
  HqState* s = new (std::nothrow) HqState();
  if (!s) return -1;
  SetToolState(window, s);
  s->strip = LoadToolPicture("Hqtera.bmp");
  s->canvas = CreateToolCanvas(window, kHqWindowSize, kHqWindowSize, s->strip);
  if (!s->canvas) return -1;
  s->frame = GetInitialHqFrame();
  return 0;
}

LRESULT CALLBACK HqWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HqState* s = GetToolState<HqState>(window);
  if (message == WM_PAINT) {  // the canvas with the frame of the view's part
    RECT frame = {};
    if (s) frame = {s->frame.x, s->frame.y, s->frame.w, s->frame.h};
    PaintWindowFromBitmap(window, s ? s->canvas : nullptr, s ? &frame : nullptr);
    return 0;
  }
  LRESULT result;
  if (HandleToolWindowMessage(window, message, kEditHqWindow, s ? s->canvas : nullptr, &result)) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
      if (s) {
        delete s->canvas;
        delete s->strip;
        delete s;
      }
      SetToolState(window, nullptr);
      return 0;
    case WM_EDIT_REFRESH:
      if (!s) return 0;
      DrawHqCanvas(s->canvas, s->strip);
      Repaint(window);
      return 1;
    case WM_EDIT_SETORIGIN:
      if (!s || !lParam) return 0;
      SetHqFrameFromView(&s->frame, *reinterpret_cast<const EditRect*>(lParam));
      Repaint(window);
      return 1;
    case WM_EDIT_OVERVIEWMODE:
      if (s && IsWindowVisible(window)) {
        MapData::DrawOverviewToDib(s->canvas, s->strip, (int)lParam);
        Repaint(window);
      }
      return 1;
    case WM_LBUTTONDOWN:
      if (s && !s->dragging && IsHqDragStart(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
        s->dragging = 1;
        SetCapture(window);
      }
      return 0;
    case WM_MOUSEMOVE:
      if (s && s->dragging) DragTo(window, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (s && s->dragging) {
        DragTo(window, s, lParam);
        s->dragging = 0;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (s) s->dragging = 0;
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterHqClass(HINSTANCE instance) { return RegisterEditorToolClass(instance, kHqClass, kHqIcon, HqWndProc); }

HWND CreateHqWindow(HWND main) {
  return CreateEditorToolPopup(main, kHqClass, "HQ", kHqWindowSize, kHqWindowSize, nullptr);
}
