// map_view_input.cpp -- the map view's mouse presses in the game's state: the left click's
// guards and steps, the unit chosen from the popup, the right press's cancel.
#include "display/map_view_input.h"

#include "display/map_view_popup.h"
#include "display/tool_panel.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/move_range.h"
#include "game/selection.h"
#include "game/unit_orders.h"
#include "network/net_play.h"
#include "network/play_mode.h"

namespace {

void Blink(const MapClickUi* ui, int x, int y) {
  if (ui && ui->blinkHexCursor) ui->blinkHexCursor(x, y);
}

void ClearRange() {
  ClearWorkGridValues(GetWorkGrid());
  ResetWorkGrid(GetWorkGrid());
}

}  // namespace

int GetMapClickGuard() {
  if (IsComputerOrRemoteInControl()) return kMapClickIgnored;
  const GameHeader* header = GetGameHeader();
  if (!IsLocalGame()) {  // a nation not played here was ignored above
    if (ShouldShowWaitForOthers()) return kMapClickWait;
    if (IsEndPhasePressed()) return kMapClickEndAsked;
  }
  if (header->phase == kPhaseProduction) return kMapClickProduction;
  if (header->phase == kPhaseAction) return kMapClickAction;
  return kMapClickNoPhase;
}

int ClickMapHex(int x, int y, const MapClickUi* ui) {
  const int guard = GetMapClickGuard();
  if (guard == kMapClickIgnored) return kMapClickNothing;
  SelectHex(x, y, 0);
  switch (guard) {
    case kMapClickWait:
      if (ui && ui->showWaitDialog) ui->showWaitDialog();
      return kMapClickNothing;
    case kMapClickProduction:
      Blink(ui, x, y);
      RefreshToolWindows();
      if (CheckSiteAllocation() != 1) return kMapClickNothing;
      if (ui && ui->runProductionDialog) ui->runProductionDialog();
      return kMapClickProductionRun;
    case kMapClickAction: break;
    default: return kMapClickNothing;
  }
  const PartyOrderState* order = GetPartyOrderState();
  int popup = 0;
  if (order->state == kOrderIdle) {
    Blink(ui, x, y);
    if (ui && ui->destroyUnitPopup) ui->destroyUnitPopup();  // building forgets the handles
    if (BuildUnitPopupMenu()) {
      if (ui && ui->showUnitPopup) ui->showUnitPopup();
      popup = 1;
    }
  }
  // The menu builder may have made the one unit stored in the site the selected one.
  const int unit = GetSelectedUnitIndex();
  const int hx = GetSelectedHexXY() & 0xFF, hy = GetSelectedHexXY() >> 8;
  if (order->state == kOrderIdle) RefreshToolWindows();
  if (popup) return kMapClickPopup;
  // Each step acts only in its own order state (idle, selected, moved).
  if (SelectOrderParty(unit, hx, hy)) {
    CalcUnitMoveRange(unit, hx, hy);
    RedrawMapView();
    ShowCommandWindow(1);
    return kMapClickSelected;
  }
  if (SetOrderDestination(unit, hx, hy)) {
    ShowCommandWindow(1);
    return kMapClickMoved;
  }
  if (ConfirmOrderAtHex(unit, hx, hy)) {
    ClearRange();
    ShowCommandWindow(0);
    RedrawMapView();
    return kMapClickCompleted;
  }
  return kMapClickNothing;
}

int ChooseMapPopupUnit(int unit) {
  if (unit == kNoIndex) return 0;
  ClearRange();
  SetSelectedUnit(unit);
  const int hx = GetSelectedHexXY() & 0xFF, hy = GetSelectedHexXY() >> 8;
  int selected = 0;
  if (SelectOrderParty(unit, hx, hy)) {
    ShowCommandWindow(1);
    CalcUnitMoveRange(unit, hx, hy);
    selected = 1;
  }
  RedrawMapView();
  RefreshToolWindows();
  return selected;
}

int PressMapRightButton(const MapClickUi* ui) {
  if (IsComputerOrRemoteInControl()) return 0;
  if (!IsLocalGame() && ShouldShowWaitForOthers()) {
    if (ui && ui->showWaitDialog) ui->showWaitDialog();
    return 0;
  }
  if (GetGameHeader()->phase != kPhaseAction) return 0;
  if (ui && ui->cancelOrder) ui->cancelOrder();
  return 1;
}
