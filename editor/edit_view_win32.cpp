// edit_view_win32.cpp -- the editor's map view window ("ViewWinClass"): a hidden child of the main
// window with both scroll bars that paints its canvas and turns mouse input and its private
// messages into the calls of edit_view.h.
#include <windows.h>
#include <windowsx.h>

#include "editor/edit_main_win32.h"
#include "editor/edit_view.h"
#include "editor/edit_windows.h"
#include "graphics/dib_bitmap.h"

namespace {

// Turns window messages into calls on one EditViewState, which is made in WM_CREATE, kept in the
// window's user data and deleted in WM_DESTROY. Private messages branch off to OnPrivateMessage,
// and mouse messages go to handlers whose result bits ApplyMouseResult carries out. Where the
// origin or the client size may have changed, AfterOriginChange brings the bars, the HQ overview
// and the picture back in step. Painting draws no map itself: it copies the invalid part of the
// canvas, so the canvas must be up to date before a repaint is asked for.
const char kViewClass[] = "ViewWinClass";

// Null before WM_CREATE has stored the state and after WM_DESTROY has cleared it. Windows sends
// messages in both spans, so callers must test the result.
EditViewState* State(HWND window) { return reinterpret_cast<EditViewState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void UpdateScrollBars(HWND window, const EditViewState* view) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kCanvasWidth;
  // The page is the client size. The system hides a bar whose page covers the whole range, which
  // enlarges the client area and can send WM_SIZE back into this window during the call.
  info.nPage = (UINT)view->clientWidth;
  info.nPos = view->originX;
  SetScrollInfo(window, SB_HORZ, &info, TRUE);
  info.nMax = kCanvasHeight;
  info.nPage = (UINT)view->clientHeight;
  info.nPos = view->originY;
  SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// FALSE keeps the old pixels until WM_PAINT copies over them, which avoids a flash of background.
void Repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// After the origin may have moved: clamped, the bars and the HQ overview follow, repainted.
void AfterOriginChange(HWND window, EditViewState* view) {
  // Clamping comes first because the bars, the HQ overview and the next paint all read the origin.
  EditViewClamp(view);
  UpdateScrollBars(window, view);
  NotifyHqOfViewOrigin(view);
  Repaint(window);
}

void ReadClientSize(HWND window, EditViewState* view) {
  RECT client;
  GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so right and bottom are the width and height.
  view->clientWidth = client.right;
  view->clientHeight = client.bottom;
}

void Paint(HWND window, const EditViewState* view) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // BeginPaint and EndPaint run even without a canvas. They validate the region, and without them
  // WM_PAINT would keep coming.
  if (view && view->canvas && view->canvas->IsValid()) {
    HDC memory = CreateCompatibleDC(dc);
    RealizeEditorPalette(dc);
    RealizeEditorPalette(memory);
    HGDIOBJ old = SelectObject(memory, static_cast<HBITMAP>(view->canvas->GetBitmap()));
    const RECT& r = paint.rcPaint;
    // The origin is added to the source only: with originX 200, client column 10 shows canvas
    // column 210.
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left + view->originX, r.top + view->originY,
           SRCCOPY);
    // The canvas keeps its bitmap, so it is taken out of the memory context before that context is
    // deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  EndPaint(window, &paint);
}

// Does what a mouse handler asked for.
void ApplyMouseResult(HWND window, int result) {
  // The bits are tested one by one because a result can combine them. Capture keeps moves and the
  // button release coming here while the pointer is outside the window.
  if (result & kViewCapture) SetCapture(window);
  if (result & kViewReleaseCapture) ReleaseCapture();
  if (result & kViewRepaint) Repaint(window);
}

// The signed macros matter during a captured drag: one pixel left of the client is -1, where
// LOWORD would give 65535.
MapPoint PointOf(LPARAM lParam) { return MapPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnPrivateMessage(HWND window, EditViewState* view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_EDIT_REFRESH: {
      RECT client;
      GetClientRect(GetParent(window), &client);
      // If this changes the size, the resulting WM_SIZE updates the stored client size and the
      // origin.
      MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
      return 1;
    }
    case WM_EDIT_SETORIGIN:
      // A null rectangle leaves the origin as it is, but the clamp and the refresh still run.
      if (const RECT* rect = reinterpret_cast<const RECT*>(lParam)) EditViewSetOrigin(view, rect->left, rect->top);
      AfterOriginChange(window, view);
      return 1;
    case WM_EDIT_REDRAW:
      EditViewRedraw(view);
      AfterOriginChange(window, view);
      return 1;
    case WM_EDIT_HEXSIZE:
      EditViewSetHexSize(view, (int)LOWORD(wParam));
      AfterOriginChange(window, view);
      return 1;
    case WM_EDIT_HEXFRAME:
      EditViewSetHexFrame(view, (intptr_t)lParam);
      // The frame does not move the origin, so the bars and the HQ overview need no update.
      Repaint(window);
      return 1;
    case WM_EDIT_DRAWKIND:
      EditViewSetDrawKind(view, (int)LOWORD(wParam));
      return 1;
    case WM_EDIT_PENKIND:
      EditViewSetPenKind(view, (int)LOWORD(wParam));
      return 1;
    case WM_EDIT_PALETTEITEM:
      return 1;
    case WM_EDIT_GETTERRAINSHEET:
      // The sheet still belongs to the view. The pointer is good only until WM_DESTROY deletes the
      // state, so the receiver must not delete it.
      return reinterpret_cast<LRESULT>(view->terrain32);
    case WM_EDIT_GETOVERLAYSHEET:
      return reinterpret_cast<LRESULT>(view->overlaySheet);
    case WM_EDIT_EXPORTPICTURES:
      EditViewExportPictures(view, window, reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_EDIT_LOADUNDERLAY:
      EditViewLoadUnderlay(view, window, reinterpret_cast<const char*>(lParam));
      Repaint(window);
      return 0;
    case WM_EDIT_RESETDOC:
      EditViewResetDocument(view);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK EditViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  EditViewState* view = State(window);
  // The range test depends on the numeric order of the message constants. WM_EDIT_OVERVIEWMODE is
  // left out and ends in DefWindowProcA.
  if (message >= WM_EDIT_REFRESH && message <= WM_EDIT_RESETDOC && message != WM_EDIT_OVERVIEWMODE) {
    if (!view) return 0;
    return OnPrivateMessage(window, view, message, wParam, lParam);
  }
  switch (message) {
    case WM_CREATE: {
      view = CreateEditViewState(window);
      // Returning -1 makes CreateWindowExA fail and return null.
      if (!view) return -1;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
      ReadClientSize(window, view);
      UpdateScrollBars(window, view);
      return 0;
    }
    case WM_DESTROY:
      // The pointer is cleared before the state is deleted, so a later message finds null and not
      // freed memory.
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      DestroyEditViewState(view);
      return 0;
    case WM_SIZE:
      if (!view) break;
      ReadClientSize(window, view);
      AfterOriginChange(window, view);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // LOWORD is the scroll code and HIWORD the thumb position, whose 16 bits are enough for a
      // canvas 1552 pixels wide. A result of 0 means nothing moved.
      if (view && EditViewScroll(view, message == WM_HSCROLL, LOWORD(wParam), HIWORD(wParam))) {
        UpdateScrollBars(window, view);
        Repaint(window);
        NotifyHqOfViewOrigin(view);
      }
      return 0;
    case WM_PAINT:
      Paint(window, view);
      return 0;
    case WM_ERASEBKGND:
      // A client no larger than the canvas is wholly covered by the copy, so erasing would only
      // flicker. A larger one gets the grey class brush around the canvas.
      if (view && view->clientWidth <= kCanvasWidth && view->clientHeight <= kCanvasHeight) return 0;
      break;
    case WM_LBUTTONDOWN:
      if (view) ApplyMouseResult(window, EditViewLeftDown(view, PointOf(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      if (view) ApplyMouseResult(window, EditViewMouseMove(view, PointOf(lParam), (wParam & MK_LBUTTON) != 0));
      return 0;
    case WM_LBUTTONUP:
      if (view) ApplyMouseResult(window, EditViewLeftUp(view, PointOf(lParam)));
      return 0;
    case WM_RBUTTONDOWN:
      if (view) ApplyMouseResult(window, EditViewRightDown(view, PointOf(lParam)));
      return 0;
    case WM_CLOSE:
      // The message stops here because DefWindowProcA would destroy the window and its state.
      ToggleEditorWindow(kEditMapView);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterEditorViewClass(HINSTANCE instance) {
  WNDCLASSEXA c = {};
  c.cbSize = sizeof c;
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = EditViewWndProc;
  c.hInstance = instance;
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  c.lpszClassName = kViewClass;
  // Registration also fails, giving 0, when the class name is already registered for this
  // instance.
  return RegisterClassExA(&c) ? 1 : 0;
}

HWND CreateEditorViewWindow(HWND main) {
  RECT client;
  GetClientRect(main, &client);
  // Without WS_VISIBLE the window starts hidden. WM_CREATE runs inside this call, so the state
  // exists once a handle is returned.
  return CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS, 0, 0, client.right,
                         client.bottom, main, nullptr, GetEditorInstance(), nullptr);
}
