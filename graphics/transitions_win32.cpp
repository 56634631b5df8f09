// transitions_win32.cpp -- the timed transitions' timer and its six procedures, and the tab page
// switcher.
#include "graphics/transitions_win32.h"

#include <commctrl.h>

#include "graphics/transitions.h"

namespace {

// Plays a timed transition on a window's timer and, separately, manages two blank tab pages.
// StartTransitionTimer picks a timer procedure, which steps the effect, asks for a repaint and
// stops the timer after the last step. The transition images must be set beforehand, because the
// steps work on state shared by the whole program. For that reason one effect runs at a time.
int g_runningEffect = 0;
HWND g_runningWindow = nullptr;  // whose timer runs it
HWND g_pages[kTransitionPageCount] = {nullptr, nullptr};

// One tick of effect E: the step, a repaint, and the end when it was the last.
template <int E>
VOID CALLBACK TransitionTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
  const int more = StepTransitionEffect(E);
  InvalidateRect(window, nullptr, FALSE);
  // The timer is killed before the done message is posted, so no further tick is started by it.
  if (!more) StopTransitionTimer(window, 1);
}

// Indexed by effect - 1, so the order must follow the TransitionEffect values: effect 4 takes
// entry 3, the interleaved reveal.
const TIMERPROC kTimerProcs[] = {TransitionTimerProc<kTransitionGrowingRect>, TransitionTimerProc<kTransitionRowsFromTop>,
                                 TransitionTimerProc<kTransitionSlideBounce>, TransitionTimerProc<kTransitionInterleave>,
                                 TransitionTimerProc<kTransitionStrips>, TransitionTimerProc<kTransitionWideningStrips>};

INT_PTR CALLBACK BlankPageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

int StartTransitionTimer(HWND window, int effect, int interval) {
  if (effect < kTransitionGrowingRect || effect > kTransitionWideningStrips) return 0;
  // This also clears the running state, so if SetTimer then fails, no effect is reported as
  // running.
  if (g_runningEffect) StopTransitionTimer(g_runningWindow, 0);
  if (!SetTimer(window, kTransitionTimerId, (UINT)(interval > 0 ? interval : 1), kTimerProcs[effect - 1])) return 0;
  g_runningEffect = effect;
  g_runningWindow = window;
  return 1;
}

void StopTransitionTimer(HWND window, int notify) {
  KillTimer(window, kTransitionTimerId);
  // Stopping some other window's timer leaves the record of the running effect alone.
  if (window == g_runningWindow) {
    g_runningEffect = 0;
    g_runningWindow = nullptr;
  }
  if (notify) PostMessageA(window, kTransitionDoneMessage, 0, 0);
}

int GetRunningTransitionEffect() { return g_runningEffect; }

int CreateTransitionPages(HWND tab) {
  DestroyTransitionPages();
  HWND parent = tab ? GetParent(tab) : nullptr;
  if (!parent) return 0;
  const char* names[kTransitionPageCount] = {"ページ1", "ページ2"};
  const int templates[kTransitionPageCount] = {kTransitionPageTemplate1, kTransitionPageTemplate2};
  RECT area;
  GetWindowRect(tab, &area);
  // The pages are children of the tab control's parent, so the screen rectangle is turned into
  // that window's coordinates, as two points.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  for (int i = 0; i < kTransitionPageCount; i++) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(names[i]);
    SendMessageA(tab, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)&item);
  }
  // FALSE turns the control's whole rectangle into its display area. The tabs must already be in
  // place, since their row takes up part of it.
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
  for (int i = 0; i < kTransitionPageCount; i++) {
    g_pages[i] = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templates[i]), parent, BlankPageProc, 0);
    if (!g_pages[i]) {
      // If the second page fails, the first is destroyed too and the tabs are removed.
      DestroyTransitionPages();
      SendMessageA(tab, TCM_DELETEALLITEMS, 0, 0);
      return 0;
    }
    SetWindowPos(g_pages[i], HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top, 0);
  }
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so the page has to be shown here.
  SwitchTransitionPage(tab);
  return 1;
}

void SwitchTransitionPage(HWND tab) {
  // With no tab selected this is -1, which hides both pages.
  const int selected = (int)SendMessageA(tab, TCM_GETCURSEL, 0, 0);
  for (int i = 0; i < kTransitionPageCount; i++)
    if (g_pages[i]) ShowWindow(g_pages[i], i == selected ? SW_SHOW : SW_HIDE);
}

void DestroyTransitionPages() {
  for (HWND& page : g_pages) {
    if (page) DestroyWindow(page);
    // Cleared so that a repeated call does not destroy the same window twice.
    page = nullptr;
  }
}

HWND GetTransitionPage(int index) { return index >= 0 && index < kTransitionPageCount ? g_pages[index] : nullptr; }
