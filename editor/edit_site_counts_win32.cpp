// edit_site_counts_win32.cpp -- the site-count window ("AllSiteNum", string 5 "建物数情報"): the
// map's sites by kind and owner with the income they bring, redrawn on WM_EDIT_REFRESH.
#include <new>
#include <vector>

#include "editor/edit_main_win32.h"
#include "editor/edit_tool_window_win32.h"
#include "editor/edit_tool_windows.h"
#include "editor/edit_windows.h"
#include "graphics/gdi_helpers.h"
#include "graphics/string_table.h"

namespace {

// Counts the map's sites and shows them as a drawn table. WM_CREATE loads the picture, makes the
// canvas and draws it once, and WM_EDIT_REFRESH counts again and redraws. Painting only copies the
// finished canvas, so a change on the map shows after a refresh message and not before.
const char kSiteCountClass[] = "AllSiteNum";
enum { kSiteCountIcon = 176, kSiteCountTitle = 5, kSiteCountFontHeight = 14 };

struct SiteCountState {
  DibBitmap* canvas;   // 411 x 242
  DibBitmap* picture;  // "AllSiteNum.bmp": head, row and foot bands
};

// The picture bands go on the canvas first and the texts over them, because composing hands the
// texts back as a list to be drawn afterwards.
void DrawCounts(HWND window, SiteCountState* s) {
  EditSiteCounts counts;
  CountEditorSites(&counts);
  std::vector<EditCanvasText> texts;
  ComposeSiteCountCanvas(s->canvas, s->picture, counts, &texts);
  for (const EditCanvasText& t : texts)
    DrawTextOnDib(window, s->canvas, t.x, t.y, t.text.c_str(), kSiteCountFontHeight, 1,
                  t.black ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

LRESULT OnCreate(HWND window) {
  SiteCountState* s = new (std::nothrow) SiteCountState();
  if (!s) return -1;
  // Attached before anything else can fail: a return of -1 makes Windows destroy the window, and
  // WM_DESTROY then frees whatever was already made.
  SetToolState(window, s);
  s->picture = LoadToolPicture("AllSiteNum.bmp");
  s->canvas = CreateToolCanvas(window, kSiteCountWidth, kSiteCountHeight, s->picture);
  if (!s->canvas) return -1;
  DrawCounts(window, s);
  return 0;
}

LRESULT CALLBACK SiteCountWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_CREATE has stored a state, hence the checks below.
  SiteCountState* s = GetToolState<SiteCountState>(window);
  LRESULT result;
  if (HandleToolWindowMessage(window, message, kEditSiteCounts, s ? s->canvas : nullptr, &result)) return result;
  switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY:
      if (s) {
        delete s->canvas;
        delete s->picture;
        delete s;
      }
      SetToolState(window, nullptr);
      return 0;
    case WM_EDIT_REFRESH:
      if (!s) return 0;
      DrawCounts(window, s);
      InvalidateRect(window, nullptr, FALSE);
      return 1;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int RegisterSiteCountClass(HINSTANCE instance) {
  return RegisterEditorToolClass(instance, kSiteCountClass, kSiteCountIcon, SiteCountWndProc);
}

HWND CreateSiteCountWindow(HWND main) {
  char title[80];
  LoadStringInto(kSiteCountTitle, title, sizeof title);
  return CreateEditorToolPopup(main, kSiteCountClass, title, kSiteCountWidth, kSiteCountHeight, nullptr);
}
