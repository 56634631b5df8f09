// battle_forecast_win32.cpp -- the battle forecast and the short battle result panel: the
// canvas painters and the two dialog procedures.
//
// Design notes:
//  1. Each panel paints its whole picture into a DibBitmap canvas with the game colours once
//     (the result panel repaints only its two strength boxes per step) and copies the canvas on
//     WM_PAINT; WM_ERASEBKGND does nothing, so the panel never flickers.
//  2. One panel is open at a time; its canvas, mark, record and step are module variables,
//     made at WM_INITDIALOG and deleted at WM_DESTROY.
#include "dialogs/battle_forecast_win32.h"

#include <new>

#include "dialogs/battle_forecast.h"
#include "dialogs/unit_icons.h"
#include "display/error_box.h"
#include "display/map_graphics.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "graphics/blitters.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/gdi_helpers.h"

namespace {

// Draws both battle panels and runs them as modal dialogs. A Show function asks its gate first,
// then RunPanel passes the record through the dialog's start parameter to WM_INITDIALOG, which
// builds the canvas and mark in g_panel and paints the first picture. The painters rebuild a
// BattlePanelView from the record on each call, so nothing but the step has to be remembered
// between timer ticks. Canvas changes reach the screen through WM_PAINT, and WM_DESTROY stops the
// timer and clears g_panel.
enum {
  kOkButton = 20001,
  kCancelButton = 20002,
  kFontHeight = 12,
};

const COLORREF kCanvasGrey = RGB(191, 191, 191);
const COLORREF kBoxGrey = RGB(127, 127, 127);
const COLORREF kBlack = RGB(0, 0, 0);

struct OpenPanel {
  DibBitmap* canvas = nullptr;
  DibBitmap* mark = nullptr;
  // Borrowed from the caller of the modal run, which must keep it alive until the dialog has
  // closed; ClosePanel drops the pointer without deleting it.
  const BattleRecord* record = nullptr;
  int step = 0;
};
OpenPanel g_panel;

// The canvas: the panel plus the frame and caption allowances, filled grey.
DibBitmap* MakeCanvas(HWND window) {
  int width = kBattlePanelWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  int height = kBattlePanelHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  DibBitmap* canvas = new (std::nothrow) DibBitmap(window, width, height, GetGameColorTable());
  if (canvas && canvas->IsValid()) FillBoxOnDib(window, canvas, 0, 0, width - 1, height - 1, kCanvasGrey);
  // The result may be null or an invalid bitmap, so the code that draws or paints tests for both;
  // ClosePanel deletes it either way.
  return canvas;
}

void ClosePanel() {
  delete g_panel.mark;
  delete g_panel.canvas;
  // Resetting to the defaults leaves no pointer to a deleted bitmap behind and puts the step back
  // to 0 for the next panel.
  g_panel = OpenPanel();
}

void TextBox(HWND window, DibBitmap* canvas, const PanelBox& box, const char* text, int format, int sunken) {
  RECT r = {box.left, box.top, box.right, box.bottom};
  DrawPanelTextBox(window, canvas, &r, text, format, sunken, kFontHeight);
}

// The strength box of a side from its view.
void DrawStrengthBox(HWND window, DibBitmap* canvas, DibBitmap* mark, int sideIndex, const BattleSideView& side) {
  int x, y;
  GetStrengthBoxOrigin(sideIndex, &x, &y);
  // The fill also wipes the icons and marks of the step before, so the box can be redrawn in place
  // any number of times without leftovers.
  FillBoxOnDib(window, canvas, x, y, x + kStrengthBoxWidth - 1, y + kStrengthBoxHeight - 1,
               side.greyBox ? kBoxGrey : RGB(255, 255, 255));
  DrawFrameBoxOnDib(window, canvas, x, y, x + kStrengthBoxWidth - 1, y + kStrengthBoxHeight - 1, kBlack);
  if (!side.hasUnit) return;
  for (int i = 0; i < side.strength; i++) {
    int ix, iy;
    GetStrengthIconPos(x, y, i, &ix, &iy);
    DrawSmallUnitIconToDib(canvas, ix, iy, side.iconCode, side.nation);
  }
  // Marks come after the icons because they share the same cells, starting at cell 0, and must lie
  // on top. Without a mark bitmap the loop does not run and the icons stay unmarked.
  for (int i = 0; i < side.losses && mark; i++) {
    int ix, iy;
    GetStrengthIconPos(x, y, i, &ix, &iy);
    KvDIBitBlt(canvas, ix, iy, kUnitIconSize, kUnitIconSize, mark, 0, 0, 0);
  }
}

// The whole panel of a view.
void DrawPanel(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattlePanelView& view) {
  if (!canvas || !canvas->IsValid()) return;
  for (int row = 0; row < 4; row++) TextBox(window, canvas, GetPanelLabelBox(row), view.labels[row], 1, 0);
  for (int s = 0; s < 2; s++) {
    const BattleSideView& side = view.side[s];
    int x, y;
    GetPictureBoxOrigin(s, &x, &y);
    // An empty side passes kNoIndex, which makes DrawUnitPictureBox stop after the frame.
    DrawUnitPictureBox(window, canvas, x, y, side.weapon, side.hasUnit ? side.unit : kNoIndex);
    DrawStrengthBox(window, canvas, mark, s, side);
    TextBox(window, canvas, GetNameBox(s, 0), side.name, 0, 1);
    TextBox(window, canvas, GetNameBox(s, 1), side.weaponName, 0, 1);
    TextBox(window, canvas, GetValueBox(s, 0), side.firstValue, 1, 1);
    TextBox(window, canvas, GetValueBox(s, 1), side.secondValue, 1, 1);
  }
}

DibBitmap* LoadMark(const char* name) {
  DibBitmap* mark = new (std::nothrow) DibBitmap(name);
  // A failed allocation and an unreadable picture both end as null, the one case DrawStrengthBox
  // has to test for.
  if (mark && !mark->IsValid()) {
    delete mark;
    return nullptr;
  }
  return mark;
}

void OnPaint(HWND dialog) {
  if (g_panel.canvas && g_panel.canvas->IsValid()) {
    PaintWindowFromBitmap(dialog, g_panel.canvas, nullptr);
  } else {
    // BeginPaint and EndPaint are needed even with nothing to draw: they validate the update
    // region, and without that Windows would keep sending WM_PAINT.
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
  }
}

// The dialog around a modal run: the tool windows disabled while it is open.
INT_PTR RunPanel(HWND owner, int templateId, DLGPROC procedure, const BattleRecord* record) {
  // The two EnableToolWindows calls must stay paired around the modal run. The second one also
  // runs when DialogBoxParamA fails, so the tool windows are never left disabled.
  EnableToolWindows(0, 1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), owner, procedure,
                                   (LPARAM)record);
  EnableToolWindows(1, 1);
  return result;
}

}  // namespace

// ---------------------------------------------------------------- painters

void DrawPanelTextBox(HWND window, DibBitmap* canvas, const RECT* rect, const char* text, int format, int sunken,
                      int fontHeight) {
  if (!canvas || !rect) return;
  int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
  int textLeft = l;
  // Dark lines inside the top and left edges and light ones at the bottom and right give the
  // sunken look. The white lines lie outside the rectangle, at b + 1 and r + 1, so neighbouring
  // boxes need a gap: the upper value box ends at 40, its white line is at 41 and the lower box
  // starts at 44.
  if (sunken) {
    DrawFrameBoxOnDib(window, canvas, l, t, r, b, kBoxGrey);
    DrawLineOnDib(window, canvas, l + 1, t + 1, r - 1, t + 1, PS_SOLID, 1, kBlack);
    DrawLineOnDib(window, canvas, l + 1, t + 1, l + 1, b - 1, PS_SOLID, 1, kBlack);
    DrawLineOnDib(window, canvas, r - 1, t + 1, r - 1, b, PS_SOLID, 1, RGB(223, 223, 223));
    DrawLineOnDib(window, canvas, l + 1, b - 1, r, b - 1, PS_SOLID, 1, RGB(223, 223, 223));
    DrawLineOnDib(window, canvas, l, b + 1, r + 2, b + 1, PS_SOLID, 1, RGB(255, 255, 255));
    DrawLineOnDib(window, canvas, r + 1, t, r + 1, b + 2, PS_SOLID, 1, RGB(255, 255, 255));
    // Keeps left-aligned text clear of the border lines; centred text shifts right by half of
    // this, as its area becomes narrower on the left.
    textLeft += 4;
  }
  if (!text || !*text) return;
  DrawTextInRectOnDib(window, canvas, textLeft, t, r, b, text, fontHeight, 1, kBlack,
                      format == 1 ? DT_CENTER : DT_LEFT);
}

void DrawUnitPictureBox(HWND window, DibBitmap* canvas, int x, int y, int weapon, int unit) {
  if (!canvas) return;
  DrawFrameBoxOnDib(window, canvas, x, y, x + 33, y + 33, kBlack);
  const WeaponRecord* record = GetWeapon(weapon);
  if (unit == kNoIndex || !record) return;
  // The picture is copied from the shared sheet straight after the recolouring succeeds, before
  // the other side's unit can use the same sheet. It fills 32 x 32 pixels inside the 34 x 34
  // frame.
  if (!RecolourLargeSprite(record->iconLarge, GetPartyNation(unit), 0)) return;
  KvDIBitBlt(canvas, x + 1, y + 1, 32, 32, GetMapSheet(kSheetCanvas32), 0, 0, 0);
}

void DrawForecastStrengthRow(HWND window, DibBitmap* canvas, DibBitmap* mark, int side, const BattleRecord* record) {
  if (!canvas || !record) return;
  BattlePanelView view;
  // The step plays no part in a forecast, where the losses come from the expected hits, so 0 is
  // passed.
  BuildBattlePanelView(record, kPanelForecast, 0, &view);
  DrawStrengthBox(window, canvas, mark, side, view.side[side & 1]);
}

void DrawResultStrengthRow(HWND window, DibBitmap* canvas, DibBitmap* mark, int side, const BattleRecord* record,
                           int step) {
  if (!canvas || !record) return;
  BattlePanelView view;
  BuildBattlePanelView(record, kPanelResult, step, &view);
  DrawStrengthBox(window, canvas, mark, side, view.side[side & 1]);
}

void DrawTempBattle(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int) {
  if (!record) return;
  BattlePanelView view;
  BuildBattlePanelView(record, kPanelForecast, 0, &view);
  DrawPanel(window, canvas, mark, view);
}

void DrawBattleResult(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int step) {
  if (!record) return;
  BattlePanelView view;
  BuildBattlePanelView(record, kPanelResult, step, &view);
  DrawPanel(window, canvas, mark, view);
}

// Redraws both strength boxes in the canvas and marks those areas of the window as outdated. It
// puts nothing on the screen itself; that happens at the next WM_PAINT.
void StepBattleResult(HWND window, DibBitmap* canvas, DibBitmap* mark, const BattleRecord* record, int step) {
  if (!canvas || !canvas->IsValid() || !record) return;
  for (int side = 0; side < 2; side++) {
    DrawResultStrengthRow(window, canvas, mark, side, record, step);
    int x, y;
    GetStrengthBoxOrigin(side, &x, &y);
    // Windows leaves the right and bottom edges out of a RECT, so the full width and height are
    // used here, without the - 1 of the drawing calls.
    RECT r = {x, y, x + kStrengthBoxWidth, y + kStrengthBoxHeight};
    InvalidateRect(window, &r, FALSE);
  }
}

// ---------------------------------------------------------------- dialogs

// The messages both battle panels answer alike: painting from the canvas, no erasing, and
// closing the panel with its timer `timer`. Returns TRUE when `message` is one of them.
static INT_PTR HandlePanelMessage(HWND dialog, UINT message, UINT_PTR timer) {
  switch (message) {
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      // A dialog procedure hands back a message's result through DWLP_MSGRESULT; the 1 tells
      // Windows that the background is already erased.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, timer);
      ClosePanel();
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK TempBattleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LayoutDialogFromTemplate(dialog, kForecastTemplate);
      g_panel.record = (const BattleRecord*)lParam;
      g_panel.canvas = MakeCanvas(dialog);
      g_panel.mark = LoadMark("BATTEN");
      DrawTempBattle(dialog, g_panel.canvas, g_panel.mark, g_panel.record, 0);
      CenterWindow(dialog, kBattlePanelWidth, kBattlePanelHeight);
      // In auto play nobody has to press a button: the timer confirms the forecast with IDOK after
      // kBattleAutoPlayMs. Otherwise no timer runs and the panel waits.
      if (GetAutoPlayFlag()) SetTimer(dialog, kTempBattleTimer, kBattleAutoPlayMs, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam == kTempBattleTimer) EndDialog(dialog, IDOK);
      return TRUE;
    case WM_COMMAND:
      // The dialog's own button ids and the standard ones are both accepted, because Enter and Esc
      // arrive as IDOK and IDCANCEL.
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      if (LOWORD(wParam) == kCancelButton || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
  }
  return HandlePanelMessage(dialog, message, kTempBattleTimer);
}

INT_PTR CALLBACK BattleResultDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      LayoutDialogFromTemplate(dialog, kBattleResultTemplate);
      g_panel.record = (const BattleRecord*)lParam;
      g_panel.canvas = MakeCanvas(dialog);
      // The button is centred on the canvas and placed 80 pixels above its bottom. The panel
      // constants stand in when no canvas could be made.
      if (HWND ok = GetDlgItem(dialog, kOkButton)) {
        RECT r;
        GetWindowRect(ok, &r);
        int width = r.right - r.left;
        int canvasWidth = g_panel.canvas ? g_panel.canvas->GetWidth() : kBattlePanelWidth;
        int canvasHeight = g_panel.canvas ? g_panel.canvas->GetHeight() : kBattlePanelHeight;
        SetWindowPos(ok, nullptr, (canvasWidth - width) / 2, canvasHeight - 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      g_panel.mark = LoadMark("BATTEN1");
      DrawBattleResult(dialog, g_panel.canvas, g_panel.mark, g_panel.record, 1);
      CenterWindow(dialog, kBattlePanelWidth, kBattlePanelHeight);
      // Matches the step just drawn, which shows no marks yet. The first tick comes after 500 ms
      // and repaints step 1, so the first mark appears at the second tick.
      g_panel.step = 1;
      SetTimer(dialog, kBattleResultTimer, 500, nullptr);
      return TRUE;
    }
    case WM_TIMER: {
      if (wParam != kBattleResultTimer) return TRUE;
      BattleResultTick tick = GetBattleResultTick(g_panel.step);
      // Setting a timer with the same window and id replaces the running one, so this changes the
      // period without adding a second timer.
      if (tick.restartMs) SetTimer(dialog, kBattleResultTimer, tick.restartMs, nullptr);
      if (tick.repaintStep) {
        StepBattleResult(dialog, g_panel.canvas, g_panel.mark, g_panel.record, tick.repaintStep);
        // Forces the paint now; WM_PAINT otherwise waits until the message queue has nothing more
        // pressing, and marks could then appear in groups.
        UpdateWindow(dialog);
      }
      // The step moves on after the tick has been worked out and drawn, so the numbers in
      // GetBattleResultTick are the steps seen on the screen.
      g_panel.step++;
      if (tick.end) {
        KillTimer(dialog, kBattleResultTimer);
        EndDialog(dialog, IDOK);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      return TRUE;
  }
  return HandlePanelMessage(dialog, message, kBattleResultTimer);
}

int ShowTempBattleDialog(HWND owner, int attacker, int defender, const EngagementResult* attack,
                         const EngagementResult* defence) {
  int gate = GetTempBattleGate();
  // A gate of 0 or more is already the answer, and no dialog opens. Here it is 1, the value of
  // IDOK, so the battle goes ahead unasked.
  if (gate >= 0) return gate;
  BattleRecord* record = new (std::nothrow) BattleRecord;
  if (!record) {
    ShowErrorMessage("TempBattleDialogBox", 121);
    return 0;
  }
  BuildTempBattleRecord(record, attacker, defender, attack, defence);
  INT_PTR result = RunPanel(owner, kForecastTemplate, TempBattleDlgProc, record);
  // The record can be deleted here because RunPanel returns only after the modal dialog has ended
  // and its procedure no longer uses the pointer.
  delete record;
  if (result == -1) return 1;  // no dialog could be made: as when it is not shown
  return result == IDOK ? IDOK : 0;
}

int ShowBattleResultDialog(HWND owner, const BattleRecord* record) {
  int gate = GetBattleResultGate();
  if (gate >= 0) return gate;
  if (!record) return 0;
  INT_PTR result = RunPanel(owner, kBattleResultTemplate, BattleResultDlgProc, record);
  // A dialog that could not be created gives 1, the same value as IDOK from a panel that ran to
  // its end.
  return result == -1 ? 1 : (int)result;
}
