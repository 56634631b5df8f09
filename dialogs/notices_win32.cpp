// notices_win32.cpp -- the notice dialogs of play: crash, ruin, label breach, occupation,
// market price, surrender and the surrender demand; and the installer of the play dialog hooks.
//
// Pictures and texts are drawn by owner-drawn statics (WM_DRAWITEM), so a control that repaints
// itself never wipes what the dialog drew; the label-breach notice copies its canvas instead.
#include "dialogs/notices_win32.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "dialogs/battle_forecast_win32.h"
#include "dialogs/notices.h"
#include "dialogs/replenish_dialog_win32.h"
#include "dialogs/unit_dialogs_win32.h"
#include "display/error_box.h"
#include "display/icon_draw.h"
#include "display/label_table_win32.h"
#include "display/main_frame.h"
#include "game/dialog_hooks.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/notice_hooks.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/bmp_file_win32.h"
#include "graphics/dib_bitmap.h"
#include "graphics/game_palette.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/program_folder.h"
#include "support/disk_file.h"

namespace {

// Runs short modal notices over a window the caller supplies and hands their answers back as ints.
// An opener checks its gate if it has one, passes its parameters through LPARAM to
// DialogBoxParamA, and turns the dialog's result into the value the rules expect. The dialog
// procedure copies what it needs into file-level state during WM_INITDIALOG, because later paint
// and draw messages carry no parameters of the opener, and WM_DESTROY releases bitmaps, palettes
// and timers. That state exists once per kind of notice, and the price and surrender dialogs share
// one picture record, so two dialogs using the same record must not be open together.
// InstallPlayDialogHooks connects the openers to the hook tables through which the rules call
// them.
enum {
  kOkButton = 20001,
  kCancelButton = 20002,
  kIdcPicture = 21071,
  kIdcUnitName = 21076,
  kIdcSecondLine = 21120,
  kIdcRuinText = 21119,
  kIdcOccupationText = 23000,
  kPliceIncome = 21056,
  kPliceFunds = 21057,
  kPliceMarket = 21058,
  kIdcByLine = 21003,
  kIdcToLine = 21002,
  kLabelBreachTemplate = 10004,
  kSurrenderTemplate = 154,
  kRecommendationTemplate = 153,
  kOccupationPicture = 8793,
  kPlicePicture = 8806,
  kSurrenderPicture = 8795,
  kBreachCanvasWidth = 366,
  kBreachCanvasHeight = 160,
  kOccupationWidth = 228,
  kOccupationHeight = 140,
  kOccupationLabelHeight = 160,  // tall enough for the label line under the title
};

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// A modal run between EnableToolWindows(0, 1) and (1, 1).
INT_PTR RunWrapped(HWND owner, const char* name, DLGPROC procedure, LPARAM parameter) {
  EnableToolWindows(0, 1);
  // The call returns only after the dialog has ended, so parameters on the caller's stack stay
  // valid throughout. The name may also be a MAKEINTRESOURCE number, as the surrender openers
  // pass.
  INT_PTR result = DialogBoxParamA(Instance(), name, owner, procedure, parameter);
  EnableToolWindows(1, 1);
  return result;
}

// An owner-drawn static has to paint its whole rectangle itself; without this fill new text would
// land on top of the old.
void FillFace(const DRAWITEMSTRUCT* draw) { FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE)); }

// A bitmap with its palette drawn at (x, y) of a DC.
void DrawPicture(HDC dc, int x, int y, HBITMAP bitmap, HPALETTE palette, int sx, int sy, int width, int height) {
  // A picture that failed to load has a null handle and simply leaves its place empty.
  if (!dc || !bitmap) return;
  // The palette must be selected and realized before the blit for the colours to map correctly,
  // and the old one put back afterwards, since a palette should not be deleted while a DC still
  // holds it.
  HPALETTE old = palette ? SelectPalette(dc, palette, FALSE) : nullptr;
  if (palette) RealizePalette(dc);
  BlitBitmapPart(dc, x, y, bitmap, sx, sy, width, height);
  if (palette) SelectPalette(dc, old, FALSE);
}

void SizeControl(HWND dialog, int id, int x, int y, int width, int height) {
  // A template without this control is tolerated: nothing is moved.
  if (HWND control = GetDlgItem(dialog, id)) SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER);
}

// ---------------------------------------------------------------- crash

struct FallBlock {
  // The party index travels as one byte, so it can only carry 0 to 255.
  unsigned char party;
  unsigned char autoClose;
};

// Outlives WM_INITDIALOG so that WM_DRAWITEM can still find the party whose icon it draws.
struct FallState {
  int party = kNoIndex;
  char name[17] = "";
  char second[kNoticeLineBytes] = "";
};
FallState g_fall;

// ---------------------------------------------------------------- ruin

char g_ruinText[kNoticeLineBytes];

// ---------------------------------------------------------------- label breach

struct BreachState {
  // Both bitmaps are owned here: made in WM_INITDIALOG and deleted in WM_DESTROY. Either may be
  // null while the dialog runs.
  DibBitmap* canvas = nullptr;
  DibBitmap* sheet = nullptr;
};
BreachState g_breach;

// Composes the whole notice once, at set-up; each later WM_PAINT only copies the finished canvas.
// A missing or invalid canvas means nothing is drawn, and the dialog then shows its plain
// background.
void DrawBreachCanvas(HWND dialog, int label) {
  DibBitmap* canvas = g_breach.canvas;
  if (!canvas || !canvas->IsValid()) return;
  FillBoxOnDib(dialog, canvas, 0, 0, kBreachCanvasWidth - 1, kBreachCanvasHeight - 1, RGB(223, 223, 223));
  // The label is used directly as a row number, so it has to be a valid index of the label table.
  const LabelRecord* record = GetLabelTable() + label;
  if (g_breach.sheet) {
    // The frame and the contents get the same breached + 1 value so that they agree on the state
    // shown. Without the sheet the box is left out, but the text lines below are still drawn.
    DrawLabelBoxFrame(dialog, canvas, g_breach.sheet, 8, 8, record->onMap, record->breached + 1);
    DrawLabelBoxContents(dialog, canvas, 8, 8, record, record->breached + 1);
  }
  char lines[3][kNoticeLineBytes];
  FormatLabelBreachLines(label, lines);
  // The three lines stand to the right of the box, at y 16, 36 and 56.
  for (int i = 0; i < 3; i++) DrawTextOnDib(dialog, canvas, 220, 16 + 20 * i, lines[i], 14, 1, RGB(0, 0, 0));
}

// ---------------------------------------------------------------- occupation

struct OccupationState {
  // A copy of the site, so painting does not depend on the caller's record after set-up.
  SiteRecord site = {};
  int siteIndex = kNoIndex;
  HBITMAP picture = nullptr;
  HPALETTE palette = nullptr;
  char title[kNoticeLineBytes] = "";
  char label[kNoticeLineBytes] = "";
  int hasLabel = 0;
};
OccupationState g_occupation;

// Lives on the stack of Occuption and is read only during WM_INITDIALOG.
struct OccupationArgs {
  const SiteRecord* site;
  int siteIndex;
};

// ---------------------------------------------------------------- market price and surrender

struct PictureState {
  // Shared by the market price dialog and both surrender dialogs; the handles belong to whichever
  // of them is open.
  HBITMAP picture = nullptr;
  HPALETTE palette = nullptr;
  int nation = 0;
  // Set at the first WM_PAINT, so the closing timer and the shown count start once per dialog.
  int painted = 0;
  char byLine[kNoticeLineBytes] = "";
  char toLine[kNoticeLineBytes] = "";
};
PictureState g_picture;

void LoadPicture(int id) {
  // Overwrites the handles without freeing them, so FreePicture must have run for the previous
  // dialog first.
  g_picture.picture = LoadBitmapResourceWithPalette(id, &g_picture.palette);
}

void FreePicture() {
  DeleteBitmapAndPalette(g_picture.picture, g_picture.palette);
  // Cleared so that no later draw uses a deleted handle; DrawPicture skips a null bitmap.
  g_picture.picture = nullptr;
  g_picture.palette = nullptr;
}

struct SurrenderArgs {
  int acceptor, surrendering;
};

}  // namespace

// ---------------------------------------------------------------- procedures

INT_PTR CALLBACK FallDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const FallBlock* block = (const FallBlock*)lParam;
      g_fall.party = block->party;
      FormatFallNoticeLines(g_fall.party, g_fall.name, g_fall.second);
      SetDlgItemTextA(dialog, kIdcUnitName, g_fall.name);
      SetDlgItemTextA(dialog, kIdcSecondLine, g_fall.second);
      RECT r;
      if (HWND frame = GetDlgItem(dialog, kIdcPicture)) {
        GetWindowRect(frame, &r);
        // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its
        // parent's client coordinates. Both corners are converted, and the frame keeps its
        // position while its size becomes 34 by 34.
        MapWindowPoints(nullptr, dialog, (POINT*)&r, 2);
        SetWindowPos(frame, nullptr, r.left, r.top, 34, 34, SWP_NOZORDER);
      }
      // Without autoClose no timer runs and the notice waits for its button.
      if (block->autoClose) SetTimer(dialog, kFallNoticeTimer, kFallNoticeMs, nullptr);
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kIdcPicture) return FALSE;
      FillFace(draw);
      // The game palette has to be realized before the background and the icon are drawn, and the
      // background comes first because the icon lies over it.
      RealizeGamePalette(draw->hDC);
      DrawIconHexBackground(draw->hDC, 1, 1);
      const PartyRecord* party = GetParty(g_fall.party);
      // The party is looked up again at each draw. If it or its weapon has no record, the hex
      // background stays without a unit.
      if (party && GetWeapon(party->weapon)) DrawUnitIcon(draw->hDC, 1, 1, party->weapon, GetPartyNation(g_fall.party));
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kFallNoticeTimer) EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      // Enter arrives as IDOK and closes the notice; Esc arrives as IDCANCEL, which is swallowed
      // here without closing it.
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      // Also runs when autoClose was off; killing a timer that was never set merely fails.
      KillTimer(dialog, kFallNoticeTimer);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK RuinDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      FormatRuinNoticeText((int)lParam, g_ruinText);
      // This timer is the only way the notice ends, since no button or key is handled here.
      SetTimer(dialog, kRuinNoticeTimer, kRuinNoticeMs, nullptr);
      CenterDialog(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kIdcRuinText) return FALSE;
      FillFace(draw);
      COLORREF old = SetTextColor(draw->hDC, RGB(0, 0, 0));
      disptext(draw->hDC, 1, 1, g_ruinText, 12, 0, 1);
      // The DC is lent by the control, so its text colour is handed back as it was.
      SetTextColor(draw->hDC, old);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kRuinNoticeTimer) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kRuinNoticeTimer);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK LabelBreachDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // If the canvas cannot be made the dialog still opens, with its button and timer working.
      g_breach.canvas = new (std::nothrow) DibBitmap(dialog, kBreachCanvasWidth, kBreachCanvasHeight, GetGameColorTable());
      std::string sheet = std::string(GetProgramFolder()) + "lavel.bmp";
      if (DiskFileExists(sheet.c_str())) {
        g_breach.sheet = new (std::nothrow) DibBitmap(sheet.c_str());
        // A sheet that does not load is dropped at once, so DrawBreachCanvas need only test the
        // pointer.
        if (g_breach.sheet && !g_breach.sheet->IsValid()) {
          delete g_breach.sheet;
          g_breach.sheet = nullptr;
        }
      }
      // Must follow the creation of the canvas and the sheet, as it draws with both.
      DrawBreachCanvas(dialog, (int)lParam);
      SetWindowCentered(dialog, kBreachCanvasWidth, kBreachCanvasHeight, SWP_NOZORDER);
      if (HWND ok = GetDlgItem(dialog, IDOK)) {
        RECT client, button;
        // Measured after the resize above, because the button is placed from the final client
        // size. For a client area of 366 by 160 and a button of 80 by 24 it goes to x (366 - 80) /
        // 2 = 143 and y 160 - 10 - 24 = 126.
        GetClientRect(dialog, &client);
        GetWindowRect(ok, &button);
        int width = button.right - button.left, height = button.bottom - button.top;
        SetWindowPos(ok, nullptr, (client.right - width) / 2, client.bottom - 10 - height, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
      }
      SetTimer(dialog, kLabelBreachTimer, kLabelBreachMs, nullptr);
      return TRUE;
    }
    case WM_PAINT:
      if (g_breach.canvas && g_breach.canvas->IsValid()) {
        PaintWindowFromBitmap(dialog, g_breach.canvas, nullptr);
        return TRUE;
      }
      return FALSE;
    case WM_ERASEBKGND:
      // A dialog procedure passes a message's own result through DWLP_MSGRESULT; the 1 says the
      // background is already erased, which avoids a flash before the canvas is copied.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_TIMER:
      // IDOK is 1, so running out of time gives the same answer as pressing OK; only Esc gives 0.
      if (wParam == kLabelBreachTimer) EndDialog(dialog, IDOK);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kLabelBreachTimer);
      delete g_breach.sheet;
      delete g_breach.canvas;
      // Nulls both pointers, so the next notice starts without the deleted bitmaps.
      g_breach = BreachState();
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK OccupationNoticeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const OccupationArgs* args = (const OccupationArgs*)lParam;
      // Wipes the texts and the label flag of the previous notice before any early exit below.
      g_occupation = OccupationState();
      g_occupation.site = *args->site;
      g_occupation.siteIndex = args->siteIndex;
      int column, row;
      // Here the cell is only tested for existence; WM_PAINT asks for it again. A kind without a
      // picture gives a message and ends the dialog during set-up, before it is shown.
      if (!GetOccupationPictureCell(g_occupation.site.kind, &column, &row)) {
        ShowStringMessage(dialog, 22104, " ");
        EndDialog(dialog, 0);
        return TRUE;
      }
      g_occupation.picture = LoadBitmapResourceWithPalette(kOccupationPicture, &g_occupation.palette);
      if (!g_occupation.picture) {
        ShowWarningMessage(dialog, 22002, "Occuption", "TESTBMP2");
        EndDialog(dialog, 0);
        return TRUE;
      }
      SetTimer(dialog, kOccupationTimer, kOccupationMs, nullptr);
      FormatOccupationTitle(g_occupation.site.kind, g_occupation.title);
      // The captor is taken to be the nation of the party in the current order state.
      int capturer = GetPartyNation(GetPartyOrderState()->party);
      g_occupation.hasLabel = FormatOccupationLabelLine(capturer, g_occupation.siteIndex, g_occupation.label);
      // The label decides the window height: 160 with a label line, 140 with the title alone.
      int height = g_occupation.hasLabel ? kOccupationLabelHeight : kOccupationHeight;
      SetWindowPos(dialog, nullptr, 0, 0, kOccupationWidth, height, SWP_NOMOVE | SWP_NOZORDER);
      // The top edge of 113 is repeated in the offsets of WM_DRAWITEM, so the two must change
      // together.
      SizeControl(dialog, kIdcOccupationText, 0, 113, 224, 44);
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      int column = 0, row = 0;
      GetOccupationPictureCell(g_occupation.site.kind, &column, &row);
      // The source bitmap is a grid of equal cells, so column 1, row 0 starts one cell width from
      // the left and at the top.
      DrawPicture(dc, 8, 0, g_occupation.picture, g_occupation.palette, column * kOccupationCellWidth,
                  row * kOccupationCellHeight, kOccupationCellWidth, kOccupationCellHeight);
      EndPaint(dialog, &paint);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kIdcOccupationText) return FALSE;
      FillFace(draw);
      // The static starts at y 113 of the dialog: the title at 120-134, the label at 136-150.
      RECT title = {0, 120 - 113, 224, 134 - 113};
      // In the static's own coordinates the title takes rows 7 to 21 and the label 23 to 37.
      DrawTextInRect(draw->hDC, &title, g_occupation.title, 12, 1, RGB(0, 0, 0), DT_CENTER);
      if (g_occupation.hasLabel) {
        RECT label = {0, 136 - 113, 224, 150 - 113};
        DrawTextInRect(draw->hDC, &label, g_occupation.label, 12, 1, RGB(0, 0, 0), DT_CENTER);
      }
      return TRUE;
    }
    case WM_TIMER:
      if (wParam != kOccupationTimer) return TRUE;
      // Stopped before ending so that no second tick can follow.
      KillTimer(dialog, kOccupationTimer);
      EndDialog(dialog, 0);
      return TRUE;
    case WM_LBUTTONDOWN:
      KillTimer(dialog, kOccupationTimer);
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kOccupationTimer);
      DeleteBitmapAndPalette(g_occupation.picture, g_occupation.palette);
      g_occupation.picture = nullptr;
      g_occupation.palette = nullptr;
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK PliceDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_picture.nation = (int)lParam;
      // The record outlives the dialog, so the flag of an earlier notice would otherwise keep this
      // one from starting its timer.
      g_picture.painted = 0;
      LoadPicture(kPlicePicture);
      CenterDialog(dialog);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      DrawPicture(dc, 10, 0, g_picture.picture, g_picture.palette, 0, 0, 128, 152);
      EndPaint(dialog, &paint);
      // The closing time counts from the first painting, not from set-up, so a slow start does not
      // shorten what the player sees. Repaints neither restart the timer nor count the notice
      // again.
      if (!g_picture.painted) {
        g_picture.painted = 1;
        SetTimer(dialog, kPliceNoticeTimer, kPliceNoticeMs, nullptr);
        CountMarketNoticeShown();
      }
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
      if (draw->CtlID != kPliceIncome && draw->CtlID != kPliceFunds && draw->CtlID != kPliceMarket) return FALSE;
      char funds[32], rate[32], income[32];
      // All three values are formatted for whichever static is being drawn, and the next line
      // picks one; note the order funds, rate, income.
      FormatPliceValues(g_picture.nation, funds, rate, income);
      const char* text = draw->CtlID == kPliceIncome ? income : draw->CtlID == kPliceFunds ? funds : rate;
      FillFace(draw);
      DrawTextInRect(draw->hDC, &draw->rcItem, text, 12, 1, RGB(0, 0, 0), DT_RIGHT);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kPliceNoticeTimer) EndDialog(dialog, IDOK);
      return TRUE;
    case WM_COMMAND:
      // Every way out gives IDOK, as this notice asks no question.
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kPliceNoticeTimer);
      FreePicture();
      return TRUE;
  }
  return FALSE;
}

// The picture of both surrender dialogs in the owner-drawn frame 21071.
static INT_PTR DrawSurrenderPicture(const DRAWITEMSTRUCT* draw) {
  // FALSE leaves any other owner-drawn control to the default handling.
  if (draw->CtlID != kIdcPicture) return FALSE;
  FillFace(draw);
  DrawPicture(draw->hDC, 0, 0, g_picture.picture, g_picture.palette, 0, 0, 128, 112);
  return TRUE;
}

// Sizes the picture frame and centres the dialog: the end of both surrender dialogs' set-up.
// Neither closes by itself, in auto-play either: a surrender is the person's own answer.
static void PlaceSurrenderPicture(HWND dialog) {
  // The frame has the size of the picture part that DrawSurrenderPicture copies, 128 by 112.
  SizeControl(dialog, kIdcPicture, 20, 10, 128, 112);
  CenterDialog(dialog);
}

// The messages both surrender dialogs answer alike: the picture and the end. Returns TRUE when
// `message` is one of them.
static INT_PTR HandleSurrenderMessage(UINT message, LPARAM lParam) {
  switch (message) {
    case WM_DRAWITEM: return DrawSurrenderPicture((const DRAWITEMSTRUCT*)lParam);
    case WM_DESTROY:
      FreePicture();
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK SurrenderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const SurrenderArgs* args = (const SurrenderArgs*)lParam;
      LoadPicture(kSurrenderPicture);
      // The arguments are used only here; the lines they produce are kept in the shared record.
      FormatSurrenderLines(args->acceptor, args->surrendering, g_picture.byLine, g_picture.toLine);
      SetDlgItemTextA(dialog, kIdcByLine, g_picture.byLine);
      SetDlgItemTextA(dialog, kIdcToLine, g_picture.toLine);
      PlaceSurrenderPicture(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
      // Esc and the cancel button both count as refusal.
      if (LOWORD(wParam) == kCancelButton || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
  }
  // Reached for everything but set-up and commands; the picture is drawn and freed there.
  return HandleSurrenderMessage(message, lParam);
}

INT_PTR CALLBACK SurrenderRecommendationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LoadPicture(kSurrenderPicture);
      FormatSurrenderRecommendationLine((int)lParam, g_picture.byLine);
      SetDlgItemTextA(dialog, kIdcByLine, g_picture.byLine);
      PlaceSurrenderPicture(dialog);
      return TRUE;
    case WM_COMMAND:
      // Esc is accepted like OK, so this dialog cannot be refused.
      if (LOWORD(wParam) == kOkButton || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
  }
  return HandleSurrenderMessage(message, lParam);
}

// ---------------------------------------------------------------- openers

int ShowFallDialog(HWND owner, int party, int autoClose) {
  RestoreMainFrame();
  // Read only during WM_INITDIALOG, but kept until the modal run returns and then deleted here.
  FallBlock* block = new (std::nothrow) FallBlock;
  if (!block) {
    ShowErrorMessage("FallDialogBox", 120);
    return 0;
  }
  block->party = (unsigned char)party;
  block->autoClose = autoClose ? 1 : 0;
  RunWrapped(owner, "FallDialogBox", FallDlgProc, (LPARAM)block);
  delete block;
  return 0;
}

int ShowRuinDialog(HWND owner, int nation) {
  RunWrapped(owner, "RuinDialogBox", RuinDlgProc, (LPARAM)nation);
  return 0;
}

int ShowLabelBreachNotice(HWND owner, int label) {
  int gate = GetLabelBreachGate(label);
  // A gate value of 0 or more is itself the answer and nothing is shown; a negative value means
  // the notice should open.
  if (gate >= 0) return gate;
  // Runs without RunWrapped, so the tool windows are not switched off and on around it.
  INT_PTR result = DialogBoxParamA(Instance(), MAKEINTRESOURCEA(kLabelBreachTemplate), owner, LabelBreachDlgProc,
                                   (LPARAM)label);
  // Anything but 0 becomes 1, which includes the -1 that DialogBoxParamA returns when it cannot
  // create the dialog.
  return result == 0 ? 0 : 1;
}

int Occuption(HWND owner, const SiteRecord* site, int siteIndex) {
  // The gate's value is not passed on, as the answer is 0 either way. The null test protects the
  // copy made in WM_INITDIALOG.
  if (GetOccupationGate() >= 0 || !site) return 0;
  OccupationArgs args = {site, siteIndex};
  RunWrapped(owner, "OccupayionDialogBox", OccupationNoticeDlgProc, (LPARAM)&args);
  return 0;
}

int ShowPliceDialog(HWND owner, int nation) {
  int gate = GetPliceNoticeGate(nation);
  // Same convention as the label breach gate: 0 or more is returned unshown.
  if (gate >= 0) return gate;
  RunWrapped(owner, "PliceDialogBox", PliceDlgProc, (LPARAM)nation);
  return IDOK;
}

int Surrender(HWND owner, int acceptor, int surrendering) {
  RestoreMainFrame();
  SurrenderArgs args = {acceptor, surrendering};
  INT_PTR result = RunWrapped(owner, MAKEINTRESOURCEA(kSurrenderTemplate), SurrenderDlgProc, (LPARAM)&args);
  // Only an explicit IDOK accepts; a dialog that could not be created returns -1 or 0 and so
  // counts as refusal.
  return result == IDOK ? IDOK : 0;
}

int ShowSurrenderRecommendation(HWND owner, int nation) {
  RestoreMainFrame();
  RunWrapped(owner, MAKEINTRESOURCEA(kRecommendationTemplate), SurrenderRecommendationDlgProc, (LPARAM)nation);
  return IDOK;
}

// ---------------------------------------------------------------- hooks

void InstallPlayDialogHooks() {
  // Fills single entries of the existing tables and leaves the others untouched. Each entry asks
  // for the main frame when it is called, not when it is installed, so the owner is the frame of
  // that moment.
  DialogHooks* dialogs = GetDialogHooks();
  dialogs->showMarketNotice = [](int nation) { return ShowPliceDialog(GetMainFrame(), nation); };
  dialogs->chooseCarrier = []() { return PlaceOn(GetMainFrame()); };
  dialogs->showTempBattleDialog = [](int attacker, int defender, const EngagementResult* attack,
                                     const EngagementResult* defence) {
    return ShowTempBattleDialog(GetMainFrame(), attacker, defender, attack, defence);
  };
  dialogs->showBattleResultDialog = [](const BattleRecord* record) {
    return ShowBattleResultDialog(GetMainFrame(), record);
  };
  dialogs->showLabelBreachNotice = [](int label) { return ShowLabelBreachNotice(GetMainFrame(), label); };
  dialogs->showReplenshDialog = [](const ReplenshRequest* request) {
    return ShowReplenshDialogBesideUnit(GetMainFrame(), request);
  };
  NoticeHooks* notices = GetNoticeHooks();
  notices->showFallDialog = [](int party, int autoClose) { return ShowFallDialog(GetMainFrame(), party, autoClose); };
  notices->showRuinDialog = [](int nation) { return ShowRuinDialog(GetMainFrame(), nation); };
  notices->showOccupation = [](const SiteRecord* site, int index) { return Occuption(GetMainFrame(), site, index); };
  notices->surrender = [](int acceptor, int surrendering) {
    return Surrender(GetMainFrame(), acceptor, surrendering);
  };
  notices->showSurrenderRecommendation = [](int nation) {
    return ShowSurrenderRecommendation(GetMainFrame(), nation);
  };
}
