// game_results_win32.cpp -- the end-of-game results dialog: the canvas painters of its nine
// pages, the dialog procedure and the installer of the presentation's hooks.
//
// Design notes:
//  1. Every page is drawn into one 640 x 400 DibBitmap canvas in the game colours; WM_PAINT only
//     copies it and WM_ERASEBKGND does nothing. The 100 ms timer adds the lines up to the tick.
//  2. The dialog's state is module state: one results dialog at a time, made at WM_INITDIALOG
//     and deleted at WM_DESTROY.
//  3. The dialog waits for the person in auto-play too: whoever let the computer play comes
//     back to read how the game ended.
#include "dialogs/game_results_win32.h"

#include <cstdio>
#include <new>

#include "dialogs/battle_animation_win32.h"
#include "dialogs/file_pickers_win32.h"
#include "dialogs/game_results.h"
#include "display/main_frame.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_tables.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/gdi_helpers.h"
#include "graphics/music.h"
#include "graphics/music_win32.h"
#include "graphics/sound_effects.h"
#include "graphics/string_table.h"

namespace {

// Runs the results as a modal dialog around a single off-screen canvas. GameEffect brackets the
// dialog with BeginGameEffect and EndGameEffect; inside it, WM_INITDIALOG builds the state in
// g_results and shows page 0. The buttons lead to GoToPage, which redraws the canvas and
// invalidates the window, while the timer adds graph lines to the same canvas. The painters take
// their texts, positions and segments from the portable half and accept a null canvas, so a failed
// allocation leaves them with nothing to do.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

struct ResultsDialog {
  HWND window = nullptr;
  DibBitmap* canvas = nullptr;
  DibBitmap* closing = nullptr;  // "end_01.bmp"
  int page = 0;
  // The turn up to which the next timer message draws the lines; it goes back to 0 whenever a page
  // is shown.
  int tick = 0;
  int musicPlayed = 0;
  // Set at the end of the setup and cleared by the first WM_PAINT after it, which starts the
  // result sound.
  int firstPaint = 0;
};
ResultsDialog g_results;

// The source has red in the high byte and COLORREF has it in the low one, so the bytes are taken
// apart and rebuilt: cyan 0x00FFFF becomes 0xFFFF00.
COLORREF LineColour(int nation) {
  const uint32_t c = GetNationLineColour(nation);
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void FillBlack(HWND window, DibBitmap* canvas) {
  FillBoxOnDib(window, canvas, 0, 0, kGameEffectWidth - 1, kGameEffectHeight - 1, kBlack);
}

void CellText(HWND window, DibBitmap* canvas, const SummaryRect& r, const char* text, COLORREF colour) {
  DrawTextInRectOnDib(window, canvas, r.left, r.top, r.right, r.bottom, text, 12, 1, colour, DT_CENTER);
}

// Shows page `page` and puts the buttons right for it.
void GoToPage(HWND dialog, int page) {
  g_results.page = page;
  // The graph starts again from turn 0 on each visit, because ShowGameEffectPage wipes the lines
  // drawn before.
  g_results.tick = 0;
  ShowGameEffectPage(dialog, g_results.canvas, page, g_results.closing);
  // A null text leaves the button as it is. Going back from page 8 to 7 sets "次へ" again, so "終了"
  // does not linger.
  if (const char* text = GetNextButtonText(page)) SetDlgItemTextA(dialog, kIdcNextPage, text);
  ShowWindow(GetDlgItem(dialog, kIdcPreviousPage), page == 0 ? SW_HIDE : SW_SHOW);
  InvalidateRect(dialog, nullptr, FALSE);
}

// The client area 640 x 400 with the frame and caption around it, centred; the buttons placed.
void PlaceResultsWindow(HWND dialog) {
  RECT r = {0, 0, kGameEffectWidth, kGameEffectHeight};
  // The rectangle grows outwards and its left and top may turn negative, so the window size is the
  // difference of the edges, not right and bottom.
  AdjustWindowRectEx(&r, (DWORD)GetWindowLongPtrA(dialog, GWL_STYLE), FALSE,
                     (DWORD)GetWindowLongPtrA(dialog, GWL_EXSTYLE));
  SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  // Centring depends on the window's size, so it follows the resize, which left the position alone
  // through SWP_NOMOVE.
  CenterDialog(dialog);
  MoveWindow(GetDlgItem(dialog, kIdcNextPage), 540, 345, 80, 20, TRUE);
  MoveWindow(GetDlgItem(dialog, kIdcPreviousPage), 455, 345, 80, 20, TRUE);
  ShowWindow(GetDlgItem(dialog, kIdcPreviousPage), SW_HIDE);
}

BOOL OnResultsInit(HWND dialog) {
  g_results = ResultsDialog();
  g_results.window = dialog;
  g_results.canvas = new (std::nothrow) DibBitmap(dialog, kGameEffectWidth, kGameEffectHeight, GetGameColorTable());
  // An unusable canvas is dropped, so the rest of the dialog has one case to handle: a null
  // pointer.
  if (g_results.canvas && !g_results.canvas->IsValid()) {
    delete g_results.canvas;
    g_results.canvas = nullptr;
  }
  g_results.closing = LoadOptionalPicture(kClosingPictureFile);
  // The theme has to be chosen before the first paint, where PlayGameEffectMusic switches the
  // scene music on.
  SetSceneMusic(kThemeTrack);
  PlaceResultsWindow(dialog);
  GoToPage(dialog, 0);
  // Set only after page 0 is on the canvas, so the sound begins together with a finished picture.
  g_results.firstPaint = 1;
  SetTimer(dialog, kGameEffectTimer, kGameEffectTickMs, nullptr);
  return TRUE;
}

void OnResultsTimer(HWND dialog, WPARAM id) {
  if (id != kGameEffectTimer || !ShouldDrawGraphTick(g_results.page, g_results.tick)) return;
  // Lines are redrawn from turn 0 each time, not just extended, so the order of
  // GetStatsGraphLineOrder holds over their whole length and the local player's line stays on top.
  // With current turn 30, ticks 0 to 30 draw and the graph is complete after about three seconds.
  DrawStatsGraphLines(dialog, g_results.canvas, g_results.page, 0, g_results.tick);
  InvalidateRect(dialog, nullptr, FALSE);
  g_results.tick++;
}

void OnResultsCommand(HWND dialog, int id) {
  switch (id) {
    case kIdcNextPage: {
      const int next = GetNextPage(g_results.page);
      if (next < 0) {
        EndDialog(dialog, 0);
        return;
      }
      GoToPage(dialog, next);
      break;
    }
    case kIdcPreviousPage:
      GoToPage(dialog, GetPreviousPage(g_results.page));
      break;
    case IDCANCEL:  // the close box or Esc: the window is closed
      EndDialog(dialog, 0);
      break;
  }
}

void OnResultsDestroy(HWND dialog) {
  StopSceneMusic();
  // The timer ends before the canvas it draws on is deleted.
  KillTimer(dialog, kGameEffectTimer);
  delete g_results.canvas;
  delete g_results.closing;
  // Resetting the state clears the freed pointers and makes GetGameEffectWindow return null once
  // the dialog is gone.
  g_results = ResultsDialog();
}

}  // namespace

// ---- Painters ----

void DrawGameEffectSummary(HWND window, DibBitmap* canvas) {
  if (!canvas) return;
  GameEffectSummary s;
  BuildGameEffectSummary(&s);
  DrawTextInRectOnDib(window, canvas, 24, 18, 104, 32, "マップ名：", 14, 1, kWhite, DT_LEFT);
  DrawTextInRectOnDib(window, canvas, 136, 18, 356, 32, s.mapTitle, 14, 1, kWhite, DT_LEFT);
  DrawTextInRectOnDib(window, canvas, 24, 40, 124, 54, "終了ターン数：", 14, 1, kWhite, DT_LEFT);
  DrawTextInRectOnDib(window, canvas, 136, 40, 356, 54, s.turnText, 14, 1, kWhite, DT_LEFT);
  // The table picture goes down before the cell texts, which would otherwise be covered. Without
  // the file the texts are still drawn.
  if (DibBitmap* table = LoadOptionalPicture(kSummaryTableFile)) {
    CopyDibRect(canvas, 16, 80, table->GetWidth(), table->GetHeight(), table, 0, 0);
    delete table;
  }
  for (int row = 0; row < kSummaryRows; row++) CellText(window, canvas, GetSummaryLabelRect(row), kSummaryRowLabels[row], kBlack);
  DibBitmap* marks = LoadOptionalPicture(kCampMarkFile);
  for (int n = 1; n <= kNationCount; n++) {
    const SummaryColumn& column = s.column[n - 1];
    for (int row = 0; row < kSummaryRows; row++) {
      // A cell with marks has no text to draw. An undecided nation goes on to the text, since its
      // cell holds dashes.
      if (row == 3 && column.result != kWarUndecided && column.markCount) continue;
      CellText(window, canvas, GetSummaryCellRect(n, row), column.cells[row], kWhite);
    }
    if (column.result == kWarUndecided || !marks) continue;
    // The marks sheet holds owners 1-5 side by side, 15 pixels apart.
    for (int i = 0; i < column.markCount; i++) {
      int x, y;
      GetAllyMarkPos(n, column.markCount, i, &x, &y);
      // The mark number picks the source column: nation 3 is read from x = 30.
      KvDIBitBlt(canvas, x, y, 15, 15, marks, 15 * (column.marks[i] - 1), 0, 0);
    }
  }
  delete marks;
}

void DrawStatsGraphAxes(HWND window, DibBitmap* canvas, int statistic) {
  if (!canvas) return;
  DrawLineOnDib(window, canvas, kGraphLeft, kGraphTop, kGraphLeft, kGraphBottom, PS_SOLID, 1, kWhite);
  DrawLineOnDib(window, canvas, kGraphLeft, kGraphBottom, kGraphRight, kGraphBottom, PS_SOLID, 1, kWhite);
  const StatsGraphScale scale = GetStatsGraphScale(statistic);
  // One buffer serves both axes in turn. At most 51 ticks are made for x and 50 for y, so 128 is
  // enough.
  GraphTick ticks[128];
  const int xs = BuildStatsGraphXTicks(scale, ticks, 128);
  for (int i = 0; i < xs; i++) {
    DrawLineOnDib(window, canvas, ticks[i].x1, ticks[i].y1, ticks[i].x2, ticks[i].y2, PS_SOLID, 1, kWhite);
    if (ticks[i].hasLabel) DrawTextOnDib(window, canvas, ticks[i].labelX, ticks[i].labelY, ticks[i].label, 12, 1, kWhite);
  }
  const int ys = BuildStatsGraphYTicks(scale, ticks, 128);
  for (int i = 0; i < ys; i++) {
    DrawLineOnDib(window, canvas, ticks[i].x1, ticks[i].y1, ticks[i].x2, ticks[i].y2, PS_SOLID, 1, kWhite);
    if (ticks[i].hasLabel) DrawTextOnDib(window, canvas, ticks[i].labelX, ticks[i].labelY, ticks[i].label, 12, 1, kWhite);
  }
  char label[24];
  FormatStatsScaleLabel(scale, label, sizeof label);
  // This is the label of the topmost y tick, which BuildStatsGraphYTicks leaves blank.
  DrawTextOnDib(window, canvas, 24, 14, label, 12, 1, kWhite);
}

void DrawStatsGraphLine(HWND window, DibBitmap* canvas, int statistic, int first, int last, int nation) {
  if (!canvas) return;
  const StatsGraphScale scale = GetStatsGraphScale(statistic);
  // The turn range is held to the table, and a line has one segment fewer than it has turns, so
  // the array cannot fill up.
  GraphSegment segments[kTurnStatsTurns];
  const int count = BuildStatsGraphLine(statistic, first, last, nation, scale, segments, kTurnStatsTurns);
  for (int i = 0; i < count; i++)
    DrawLineOnDib(window, canvas, segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2, PS_SOLID, 1,
                  LineColour(nation));
}

void DrawStatsGraphLines(HWND window, DibBitmap* canvas, int statistic, int first, int last) {
  int order[kNationCount + 1];
  const int count = GetStatsGraphLineOrder(order);
  for (int i = 0; i < count; i++) DrawStatsGraphLine(window, canvas, statistic, first, last, order[i]);
}

void ShowGameEffectPage(HWND window, DibBitmap* canvas, int page, DibBitmap* closingPicture) {
  // A page out of range leaves the canvas untouched and only stops the sound.
  if (page < 0 || page >= kGameEffectPages || !canvas) {
    StopSound();
    return;
  }
  // Page 0 does not stop the sound, so returning to the summary cuts nothing off; the pages below
  // silence it when they are shown.
  if (page == 0) {
    FillBlack(window, canvas);
    DrawGameEffectSummary(window, canvas);
    return;
  }
  StopSound();
  FillBlack(window, canvas);
  if (page <= kStatisticCount) {
    DrawTextInRectOnDib(window, canvas, 100, 4, 220, 18, GetGameEffectPageTitle(page), 14, 1, kWhite, DT_LEFT);
    DrawStatsGraphAxes(window, canvas, page);
  } else if (closingPicture) {
    // Without the closing picture the last page simply stays black.
    KvDIBitBlt(canvas, 0, 0, closingPicture->GetWidth(), closingPicture->GetHeight(), closingPicture, 0, 0, 0);
  }
}

// ---- The dialog ----

INT_PTR CALLBACK GameEffectDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnResultsInit(dialog);
    case WM_ERASEBKGND:
      // A dialog procedure passes a message's result through DWLP_MSGRESULT; its own TRUE only
      // means handled. The 1 tells Windows the background is done, which avoids a flash before the
      // canvas is copied.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT:
      PaintWindowFromBitmap(dialog, g_results.canvas, nullptr);
      // The sound follows the copy, so the summary is already visible when it begins. The flag is
      // cleared first, so later paints skip this.
      if (g_results.firstPaint) {
        g_results.firstPaint = 0;
        PlayGameEffectMusic(&g_results.musicPlayed);
      }
      return TRUE;
    case WM_TIMER:
      OnResultsTimer(dialog, wParam);
      return TRUE;
    case WM_COMMAND:
      OnResultsCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      OnResultsDestroy(dialog);
      return TRUE;
  }
  return FALSE;
}

int GameEffect(HWND window) {
  BeginGameEffect();
  EnableToolWindows(0, 1);
  // The call returns only when the dialog has ended or could not be opened. In both cases the
  // lines below enable the tool windows again and clear the results-open flag.
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "GameEffectDialogBox", window, GameEffectDlgProc, 0);
  EnableToolWindows(1, 1);
  EndGameEffect();
  // DialogBoxParamA gives -1 when it fails, and that is reported as 0, the same value as a normal
  // close.
  return result < 0 ? 0 : (int)result;
}

HWND GetGameEffectWindow() { return g_results.window; }
int GetGameEffectPage() { return g_results.page; }

void InstallPresentationHooks() {
  InstallMediaDevice();
  // The main frame is looked up when the hook is called, so it need not exist yet at installation.
  GetFrameHooks()->showGameResults = []() { GameEffect(GetMainFrame()); };
  InstallBattleAnimationHook();
}
