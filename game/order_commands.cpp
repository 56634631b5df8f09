// order_commands.cpp -- the order-finishing commands: battle, merge, transform, stow, load,
// cancel; the enable states of their buttons; finishing a move and spending its fuel.
#include "game/order_commands.h"

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/dialog_hooks.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/move_range.h"
#include "game/order_links.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"

namespace {

enum { kCancelLevels = 3 };  // battle or merge mode, moved, selected: three presses at most

u8 g_buttonStates[kCommandButtonCount] = {1, 1, 1, 1, 1, 1};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kButtonStatesPerMachine = RegisterMachineState(&g_buttonStates, sizeof g_buttonStates);

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

void ResetGlobalWorkGrid() {
  ClearWorkGridValues(GetWorkGrid());
  ResetWorkGrid(GetWorkGrid());
}

int PointedDiffersFromOrigin(const PartyOrderState* order) {
  return order->pointedX != order->originX || order->pointedY != order->originY;
}

// The pointed hex's cell names the order party again (after marks were drawn over it).
void NamePartyAtPointed(const PartyOrderState* order) {
  if (PointedDiffersFromOrigin(order) && IsOnMap(order->pointedX, order->pointedY))
    GetHexCell(order->pointedX, order->pointedY)->party = order->party;
}

// The end of every order that a command completes.
void RelayAndReset() {
  RelayUnitOrder();
  ResetPartyOrder(1);
  RedrawMapView();
  RefreshToolWindows();
}

void ChooseTargets(int mode) {
  PartyOrderState* order = GetPartyOrderState();
  order->mode = mode;
  ClearAttackMarks();
  SetAttackMarksShown();
  if (!IsComputerOrRemoteInControl()) {
    UpdateCommandButtons();  // only cancel stays enabled in a battle or merge mode
    RepaintCommandWindow();
  }
  if (mode == kModeBattle) {
    links::MarkAttackTargets(order->party);
  } else {
    u8 partners[6];
    links::FindMergePartners(order->party, partners);
  }
  NamePartyAtPointed(order);
  ResetGlobalWorkGrid();
  RedrawMapView();
}

void Transform() {
  PartyOrderState* order = GetPartyOrderState();
  ResetGlobalWorkGrid();
  order->mode = kModeTransform;
  order->destX = order->pointedX;
  order->destY = order->pointedY;
  ShowCommandWindow(0);
  int party = order->party;
  FinishOrderMove();
  links::TransformParty();
  if (const PartyRecord* record = UsedParty(party)) MarkVisionAlongPath(record->weapon);
  SpendOrderMoveFuel(party);
  RelayAndReset();
}

void Stow() {
  PartyOrderState* order = GetPartyOrderState();
  ResetGlobalWorkGrid();
  order->mode = kModeStow;
  ShowCommandWindow(0);
  int party = order->party;
  FinishOrderMove();
  links::StowPartyInSite();
  SpendOrderMoveFuel(party);  // also when the party did not move
  RestoreOrderCell();
  RelayAndReset();
}

// A carrier that BoardParty will take the order party into.
int IsBoardableCarrier(int carrier, int party) {
  return UsedParty(carrier) && carrier != party && links::HasCargoPlaceFor(party, carrier);
}

int Load() {
  PartyOrderState* order = GetPartyOrderState();
  int carrier;
  if (IsComputerOrRemoteInControl()) {
    carrier = order->targetParty;
    // A person's order from another machine boards only what that person's boarding choice
    // offered (unit_orders.h, design note 5).
    if (ArePersonOrderChecksOn() && !links::IsBoardingChoice(order->party, carrier)) return 0;
  } else {
    ShowCommandWindow(0);
    carrier = (!IsLocalGame() && IsCurrentNationComputer()) ? order->targetParty : PlaceOn();
    if (carrier == kNoIndex || !IsBoardableCarrier(carrier, order->party)) {
      RedrawMapView();
      RefreshToolWindows();
      ShowCommandWindow(1);
      return 0;
    }
    order->mode = kModeLoad;
    order->targetParty = (u8)carrier;
  }
  // A bad carrier, or one without a cargo place for the party, changes nothing: the party stays
  // where it stands in the order, neither aboard nor lost from the map.
  if (!IsBoardableCarrier(carrier, order->party)) return 0;
  // The relayed order says it boarded, whoever chose the carrier (a replaying machine boards too).
  order->mode = kModeLoad;
  order->targetParty = (u8)carrier;
  int party = order->party;
  FinishOrderMove();
  links::BoardParty(carrier);
  int moved = order->destX != order->originX || order->destY != order->originY;
  if (moved) SpendOrderMoveFuel(party);  // boarding where it stood costs nothing
  RestoreOrderCell();
  ResetGlobalWorkGrid();
  RelayAndReset();
  return 1;
}

int Cancel() {
  PartyOrderState* order = GetPartyOrderState();
  PartyRecord* party = UsedParty(order->party);
  if (order->mode != kModeMove) {
    ShowCommandWindow(0);
    ClearAttackMarks();
    NamePartyAtPointed(order);
    if (order->state == kOrderSelected) CalcUnitMoveRange(order->party, order->pointedX, order->pointedY);
    RedrawMapView();
    order->mode = kModeMove;
    ShowCommandWindow(1);
    return 1;
  }
  if (order->state == kOrderSelected) {
    if (party) {
      PlayMoveSound(0, party->weapon);
      party->flags &= ~kPartyInOrder;
    }
    ShowCommandWindow(0);
    if (IsOnMap(order->pointedX, order->pointedY)) *GetHexCell(order->pointedX, order->pointedY) = *GetSavedOriginCell();
    ResetPartyOrder(1);
    ResetGlobalWorkGrid();
    ClearAttackMarks();
    RedrawMapView();
    RefreshSlotWindow(kSlotHqOverview);
    return 1;
  }
  if (order->state == kOrderMoved) {
    order->state = kOrderSelected;
    order->mode = kModeMove;
    ShowCommandWindow(0);
    if (IsOnMap(order->pointedX, order->pointedY))
      *GetHexCell(order->pointedX, order->pointedY) = *GetSavedDestinationCell();
    order->pointedX = order->originX;
    order->pointedY = order->originY;
    if (IsOnMap(order->originX, order->originY)) GetHexCell(order->originX, order->originY)->party = order->party;
    // The walk is undone: no step of it is charged by a later transform or stow from here.
    order->stepCount = 0;
    CalcUnitMoveRange(order->party, order->originX, order->originY);
    ClearAttackMarks();
    ScrollToHex(order->originX, order->originY);
    RedrawMapView();
    ShowCommandWindow(1);
    return 1;
  }
  return 0;
}

}  // namespace

void UpdateCommandButtons() {
  const PartyOrderState* order = GetPartyOrderState();
  int unit = order->party;
  int free = order->mode == kModeMove;
  g_buttonStates[3] = (u8)(free && links::CanStowAtOrderHex(unit));
  if (g_buttonStates[3]) free = 0;
  g_buttonStates[4] = (u8)(free && links::CanBoardAtOrderHex(unit));
  if (g_buttonStates[4]) free = 0;
  if (!free) {
    const HexCell* copy = GetOrderHexCopy();
    free = copy && (copy->party == kNoIndex || copy->party == unit);
  }
  if (order->mode != kModeMove) free = 0;
  g_buttonStates[0] = (u8)(free && links::MarkAttackTargets(unit));
  u8 partners[6];
  g_buttonStates[1] = (u8)(free && links::FindMergePartners(unit, partners));
  g_buttonStates[2] = (u8)(free && links::CanTransformParty(unit));
}

int GetCommandButtonState(int row) {
  return row >= 0 && row < kCommandButtonCount ? g_buttonStates[row] : 0;
}

void SetCommandButtonState(int row, int state) {
  if (row >= 0 && row < kCommandButtonCount) g_buttonStates[row] = (u8)(state ? 1 : 0);
}

void ResetCommandButtons() {
  for (u8& state : g_buttonStates) state = 1;
}

int OnOrderCommand(int id) {
  int row = id - kCommandBattle;
  if (row < 0 || row >= kCommandButtonCount) return 0;
  if (row < kCommandButtonCount - 1 && !g_buttonStates[row]) return 0;
  const PartyOrderState* order = GetPartyOrderState();
  if (id != kCommandCancel && (order->state == kOrderIdle || !UsedParty(order->party))) return 0;
  switch (id) {
    case kCommandBattle: ChooseTargets(kModeBattle); return 1;
    case kCommandMerge: ChooseTargets(kModeMerge); return 1;
    case kCommandTransform: Transform(); return 1;
    case kCommandStow: Stow(); return 1;
    case kCommandLoad: return Load();
    default: return Cancel();
  }
}

void CancelOrderInProgress() {
  const PartyOrderState* order = GetPartyOrderState();
  for (int i = 0; i < kCancelLevels && order->state != kOrderIdle; ++i) OnOrderCommand(kCommandCancel);
  if (order->state != kOrderIdle) ResetPartyOrder(1);  // never left half done
}

void FinishOrderMove() {
  PartyOrderState* order = GetPartyOrderState();
  int index = order->party;
  PartyRecord* party = UsedParty(index);
  order->destX = order->pointedX;
  order->destY = order->pointedY;
  if (party) {
    PlayMoveSound(0, party->weapon);
    MarkVisionAlongPath(party->weapon);
    party->flags |= kPartyActed;
    party->flags &= ~kPartyInOrder;
    party->x = order->destX;
    party->y = order->destY;
  }
  links::MoveCargoWithCarrier(index);
  links::UnloadOrderParty();
  ForceNextToolRefresh();
  SelectHex(order->destX, order->destY, 1);
}

void SpendOrderMoveFuel(int index) {
  PartyRecord* party = UsedParty(index);
  const WeaponRecord* weapon = party ? GetWeapon(party->weapon) : nullptr;
  if (!weapon) return;
  int used = links::CalcMoveFuelUse(weapon, GetPartyOrderState()->stepCount);
  if (party->fuel > used) {
    party->fuel = (s16)(party->fuel - used);
    return;
  }
  int x = party->x, y = party->y;
  if (links::CrashPartyOutOfFuel(index)) {
    if (IsOnMap(x, y)) GetHexCell(x, y)->party = kNoIndex;
  } else if (UsedParty(index)) {
    party->fuel = 0;
  }
}

void RestoreOrderCell() {
  const PartyOrderState* order = GetPartyOrderState();
  if (!IsOnMap(order->destX, order->destY)) return;
  HexCell copy;
  if (order->destX == order->originX && order->destY == order->originY) {
    copy = *GetSavedOriginCell();
    if (copy.party == order->party) copy.party = kNoIndex;
  } else {
    copy = *GetSavedDestinationCell();
  }
  *GetHexCell(order->destX, order->destY) = copy;
}
