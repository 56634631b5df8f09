// production_dialog_win32.cpp -- the production dialog window: its controls follow the state of
// dialogs/production_dialog.h, which does the money and the records.
#include "dialogs/production_dialog_win32.h"

#include <cstdio>

#include "dialogs/production_dialog.h"
#include "dialogs/production_lists_win32.h"
#include "dialogs/unit_dialogs_win32.h"
#include "display/display_country.h"
#include "display/icon_draw.h"
#include "display/weapon_window_win32.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/selection.h"
#include "graphics/game_palette_win32.h"
#include "graphics/gdi_helpers.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"

namespace {

// Runs the modal dialog in which a site's owner buys weapons for its stock. RunProductionTemplate
// brackets the dialog with disabled tool windows and the running flag, and SelProductionDlgProc
// hands each message to a handler. The handlers pass list positions to the production module,
// which keeps the one shared state, then refill the lists and figures from it. OpenProduction must
// succeed before a list is filled or a figure shown. The commands that leave the dialog go through
// End, so the module settles the funds before the window closes.
enum {
  kStockItemHeight = 36,
  kProducibleItemHeight = 18,
  kStockTitleString = 22801,  // "兵器ストック"
};

const char kDialogTemplate[] = "SelProductionDialogBox";
const char kCannotProduce[] = "この建物では生産できません。";

void Enable(HWND dialog, int id, int on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

int Selection(HWND dialog, int id) { return (int)SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0); }
void Select(HWND dialog, int id, int item) { SendDlgItemMessageA(dialog, id, LB_SETCURSEL, (WPARAM)item, 0); }

void FillProducibleList(HWND dialog) {
  // 255 items of 64 bytes come to about 16 KB, so the buffer is static rather than on the stack.
  // The next fill overwrites it, so nothing may keep a pointer into it.
  static ProductionListItem items[kCandidateEntries];
  FillListFromItems(dialog, kIdcProducible, items, BuildProducibleItems(items));
}

void FillSiteStockList(HWND dialog) {
  ProductionListItem items[kStockEntries];
  FillListFromItems(dialog, kIdcStock, items, BuildStockItems(items));
}

void SetNumber(HWND dialog, int id, const char* format, long value) {
  char text[32];
  // The format must take a long, as "%2ld" does, because value is passed on as one.
  snprintf(text, sizeof text, format, value);
  SetDlgItemTextA(dialog, id, text);
}

// The counts, funds and market shown beside the lists.
void ShowProductionFigures(HWND dialog) {
  const ProductionState* state = GetProductionState();
  ShowSiteFigures(dialog, state->siteIndex, state->nationIndex, GetProductionUnitCount(), GetGameHeader()->unitLimit,
                  state->capacity);
}

void Repaint(HWND dialog) {
  ShowProductionFigures(dialog);
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
}

// The category buttons: those of the site's mask enabled, the chosen one checked.
void SetupProductionCategories(HWND dialog, int category) {
  const SiteRecord* site = GetSite(GetProductionState()->siteIndex);
  const int ids[3] = {kIdcAir, kIdcGround, kIdcSea};
  for (int c = 0; c < 3; c++) {
    // Bit c of the mask belongs to category c, so ids must stay in the order air, ground, sea. A
    // mask of 5 (1 + 4) enables air and sea and leaves ground disabled.
    Enable(dialog, ids[c], site && (site->productionMask & (1 << c)));
    CheckDlgButton(dialog, ids[c], c == category ? BST_CHECKED : BST_UNCHECKED);
  }
}

void OnInitDialog(HWND dialog) {
  // The mode decides how control 24004 is laid out, so it is set before an item can be painted.
  SetListPainterMode(kPainterProduction);
  int category = OpenProduction(GetSelectedSiteIndex(), GetDisplayCountry());
  if (category == kProductionCannot) {
    ShowMessageBox(dialog, kCannotProduce, " ", kMbOk);
    // EndDialog only marks the dialog for closing. The return is what keeps the lists from being
    // filled from a state that was not opened.
    EndDialog(dialog, 0);
    return;
  }
  // The size is set in pixels because template sizes are in dialog units, which change with the
  // font.
  SetWindowPos(GetDlgItem(dialog, kIdcSitePicture), nullptr, 0, 0, 34, 34, SWP_NOMOVE | SWP_NOZORDER);
  SetupProductionCategories(dialog, category);
  FillProducibleList(dialog);
  FillSiteStockList(dialog);
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcRemove, 0);
  Enable(dialog, kIdcDetails, 0);
  ShowProductionFigures(dialog);
  CenterDialog(dialog);
}

void OnProducibleSelected(HWND dialog, int doubleClick) {
  // The list position serves directly as the candidate index, so the list must keep the order of
  // the candidates and stay unsorted.
  int item = Selection(dialog, kIdcProducible);
  if (item < 0) return;
  int affordable = IsCandidateAffordable(item);
  Enable(dialog, kIdcAdd, affordable);
  // Only one of the two lists keeps a selection. LB_SETCURSEL sends no LBN_SELCHANGE, so clearing
  // the other list does not call its handler, and its button has to be disabled here.
  Select(dialog, kIdcStock, -1);
  Enable(dialog, kIdcRemove, 0);
  Enable(dialog, kIdcDetails, 1);
  GetProductionState()->lastList = kLastListProducible;
  if (doubleClick && affordable) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcAdd, BN_CLICKED), 0);
}

// Adds the selected weapon and refreshes both lists, since the lower funds can make other
// candidates unaffordable too. With funds of 1000 and a cost of 600, 400 remain: the same weapon
// is no longer affordable, so it is not selected again and Add goes off.
void OnAdd(HWND dialog) {
  int item = Selection(dialog, kIdcProducible);
  if (item < 0 || !ProductionAdd(item)) return;
  FillSiteStockList(dialog);
  FillProducibleList(dialog);
  Repaint(dialog);
  if (IsCandidateAffordable(item)) {
    // Refilling emptied the list and lost the selection. The position still names the same weapon
    // because an add leaves the candidates alone.
    Select(dialog, kIdcProducible, item);
  } else {
    Enable(dialog, kIdcAdd, 0);
    Enable(dialog, kIdcDetails, 0);
  }
}

void OnStockSelected(HWND dialog, int doubleClick) {
  int item = Selection(dialog, kIdcStock);
  if (item < 0) {
    Enable(dialog, kIdcDetails, 0);
    return;
  }
  int chosen = IsStockItemChosen(item);
  // Only an entry chosen in this dialog can be given back, so Remove stays off for a party already
  // stored.
  Enable(dialog, kIdcRemove, chosen);
  Select(dialog, kIdcProducible, -1);
  Enable(dialog, kIdcAdd, 0);
  Enable(dialog, kIdcDetails, 1);
  GetProductionState()->lastList = kLastListStock;
  if (doubleClick && chosen) SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kIdcRemove, BN_CLICKED), 0);
}

// Gives back the selected entry and refreshes both lists, because the returned funds can make
// candidates affordable again. The refill drops the selection, so the position reported by
// ProductionRemove is selected afterwards, which lets repeated clicks work through the chosen
// weapons.
void OnRemove(HWND dialog) {
  int next = -1;
  if (!ProductionRemove(Selection(dialog, kIdcStock), &next)) return;
  FillSiteStockList(dialog);
  FillProducibleList(dialog);
  Repaint(dialog);
  if (next >= 0) Select(dialog, kIdcStock, next);
  Enable(dialog, kIdcRemove, next >= 0 && IsStockItemChosen(next));
}

void OnDetails(HWND dialog) {
  const ProductionState* state = GetProductionState();
  if (state->lastList == kLastListProducible) {
    int item = Selection(dialog, kIdcProducible);
    if (item >= 0 && item < state->candidateCount) ShowWeaponDetails(dialog, state->candidates[item].index);
  } else if (state->lastList == kLastListStock) {
    // Free entries are not listed, so a list position has to be translated into an entry before it
    // can index the stock.
    int entry = StockEntryOfItem(Selection(dialog, kIdcStock));
    if (entry < 0) return;
    // The flag tells what index means: a weapon number for an entry chosen now, otherwise a party
    // number. Mixing them up would show the details of an unrelated record.
    if (state->stock[entry].flag == 1)
      ShowWeaponDetails(dialog, state->stock[entry].index);
    else
      ShowPartyDetailsDialog(dialog, state->stock[entry].index);
  }
}

void OnCategory(HWND dialog, int category) {
  SetProductionCategory(category);
  FillProducibleList(dialog);
  Select(dialog, kIdcProducible, -1);
  // The candidates have been replaced, so an earlier position would now name a different weapon.
  // Add waits for a new selection.
  Enable(dialog, kIdcAdd, 0);
}

// The site's picture in the owner-drawn static 21071.
void DrawSitePicture(const DRAWITEMSTRUCT* draw, int siteIndex) {
  const SiteRecord* site = GetSite(siteIndex);
  FillRect(draw->hDC, &draw->rcItem, (HBRUSH)GetStockObject(BLACK_BRUSH));
  if (!site) return;
  RealizeGamePalette(draw->hDC);
  DrawTeraIconForView(draw->hDC, 1, 1, site->kind, site->owner);
}

void End(HWND dialog, int command) {
  int result = EndProductionDialog(command);
  // A negative result means the command does not end the dialog, so it stays open.
  if (result >= 0) EndDialog(dialog, result == 1 ? IDOK : 0);
}

}  // namespace

INT_PTR CALLBACK SelProductionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(dialog);
      return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      return HandleProductionItemMessage(dialog, message, lParam, GetProductionState()->siteIndex);
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case kIdcProducible:
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnProducibleSelected(dialog, code == LBN_DBLCLK);
          return TRUE;
        case kIdcStock:
          if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnStockSelected(dialog, code == LBN_DBLCLK);
          return TRUE;
        case kIdcAdd: OnAdd(dialog); return TRUE;
        case kIdcRemove: OnRemove(dialog); return TRUE;
        case kIdcDetails: OnDetails(dialog); return TRUE;
        case kIdcAir: OnCategory(dialog, kProductionAir); return TRUE;
        case kIdcGround: OnCategory(dialog, kProductionGround); return TRUE;
        case kIdcSea: OnCategory(dialog, kProductionSea); return TRUE;
        case kIdcOk: End(dialog, kProductionCmdOk); return TRUE;
        case kIdcCancel: End(dialog, kProductionCmdCancel); return TRUE;
        case IDCANCEL: End(dialog, kProductionCmdEscape); return TRUE;  // Esc
        default: return FALSE;
      }
    }
    // Returning TRUE matters: otherwise the default dialog handling would answer WM_CLOSE with an
    // IDCANCEL command of its own.
    case WM_CLOSE:  // the close box
      End(dialog, kProductionCmdCloseBox);
      return TRUE;
    // The parent gets WM_DESTROY while its child controls still exist, so this is the last point
    // at which the item records can be read back and freed.
    case WM_DESTROY:
      ClearListItems(dialog, kIdcProducible, 0);
      ClearListItems(dialog, kIdcStock, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

int SetProduction(HWND owner) { return RunProductionTemplate(owner, SelProductionDlgProc); }

int RunProductionTemplate(HWND owner, DLGPROC proc) {
  EnableToolWindows(0, 1);
  SetProductionDialogRunning(1);
  INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), kDialogTemplate, owner, proc, 0);
  // DialogBoxParamA gives -1 when the dialog could not be created. A cancelled dialog gives 0 and
  // still leads to the redraw.
  if (result != -1) {
    RedrawMapView();
    RefreshToolWindows();
  }
  EnableToolWindows(1, 1);
  SetProductionDialogRunning(0);
  return 1;
}

void ShowSiteFigures(HWND dialog, int siteIndex, int nationIndex, int units, int limit, int capacity) {
  const SiteRecord* site = GetSite(siteIndex);
  // The dialog state counts nations from 0 while GetNation is called with 1 to 4, hence the + 1.
  const NationRecord* nation = GetNation(nationIndex + 1);
  char name[17] = "";
  if (site && site->kind < kTerrainCount) CopyFieldText(name, GetTerrainTable()[site->kind].name, 16);
  SetDlgItemTextA(dialog, kIdcSiteKind, name);
  SetNumber(dialog, kIdcUnitCount, "%2ld", units);
  SetNumber(dialog, kIdcUnitLimit, "%2ld", limit);
  SetNumber(dialog, kIdcCapacity, "%1ld", capacity);
  SetNumber(dialog, kIdcFunds, "%ld", nation ? (long)nation->funds : 0L);
  char market[16];
  snprintf(market, sizeof market, "%d%c", nation ? nation->marketRate : 0, '%');
  SetDlgItemTextA(dialog, kIdcMarket, market);
  SetDlgItemTextA(dialog, kIdcStockTitle, LoadStringShort(kStockTitleString));
}

int HandleProductionItemMessage(HWND dialog, UINT message, LPARAM lParam, int siteIndex) {
  if (message == WM_MEASUREITEM) {
    MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
    // A stock item holds two text lines, at offsets 2 and 20. With a font height of 13 the second
    // ends at 33, inside the 36 pixels. Fixed-height lists ask for this before WM_INITDIALOG, so
    // the branch must not depend on the opened state.
    if (measure->CtlID == kIdcStock) measure->itemHeight = kStockItemHeight;
    if (measure->CtlID == kIdcProducible) measure->itemHeight = kProducibleItemHeight;
    return 1;
  }
  if (message != WM_DRAWITEM) return 0;
  const DRAWITEMSTRUCT* draw = (const DRAWITEMSTRUCT*)lParam;
  if (draw->CtlID == kIdcSitePicture)
    DrawSitePicture(draw, siteIndex);
  else
    DrawListItem(dialog, draw);
  return 1;
}
