// party_order.cpp -- the computer player's orders: wire image, emitters and the executor.
#include "think/party_order.h"

#include <cstring>

#include "game/battle.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/game_tables.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "think/think_hooks.h"
#include "support/machine_state.h"

namespace {

enum {
  kCommandModeBase = 20040,
};

PartyOrder g_order = {};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kOrderPerMachine = RegisterMachineState(&g_order, sizeof g_order);

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

SiteRecord* UsedSite(int index) {
  SiteRecord* site = GetSite(index);
  return site && site->kind != kSiteFree ? site : nullptr;
}

HexCell* CellAt(int x, int y) { return IsOnMap(x, y) ? GetHexCell(x, y) : nullptr; }

// The index of `value` in a list of `count` bytes, or 255.
int IndexIn(const u8* list, int count, int value) {
  for (int i = 0; i < count; ++i)
    if (list[i] == value) return i;
  return kNoIndex;
}

// ---- little-endian wire fields ----
void PutS16(u8* out, int offset, int value) {
  out[offset] = (u8)(value & 0xFF);
  out[offset + 1] = (u8)((value >> 8) & 0xFF);
}
void PutS32(u8* out, int offset, s32 value) {
  u32 v = (u32)value;
  for (int i = 0; i < 4; ++i) out[offset + i] = (u8)(v >> (8 * i));
}
s16 GetS16(const u8* in, int offset) { return (s16)(u16)(in[offset] | (in[offset + 1] << 8)); }
s32 GetS32(const u8* in, int offset) {
  u32 v = 0;
  for (int i = 0; i < 4; ++i) v |= (u32)in[offset + i] << (8 * i);
  return (s32)v;
}

// Points at (x, y) as a click does: the hex becomes the selected hex; returns the party index
// in its cell (255 off the map).
int PointAt(int x, int y) {
  SelectHex(x, y, 0);
  const HexCell* cell = CellAt(x, y);
  return cell ? cell->party : (int)kNoIndex;
}

// The common start of orders 0-5: select the party where it stands and show its range, as the
// map view does on a click. 0 when the state machine refuses the selection.
int StartOrder(const PartyOrder* order) {
  // An order the person left half given (auto-play turned on in the middle of it) is taken back
  // first: dropped as it stands, it would leave its party flagged and the cells it walked over.
  CancelOrderInProgress();
  ResetPartyOrder(0);
  const PartyRecord* party = UsedParty(order->party);
  if (!party || !IsOnMap(party->x, party->y)) return 0;
  int x = party->x, y = party->y;
  SelectHex(x, y, 0);
  if (!SelectOrderParty(order->party, x, y)) return 0;
  CalcUnitMoveRange(order->party, x, y);
  return 1;
}

// Sends the order's command; 0 when the order ends here. A command the rules refuse leaves the
// computer's order to its closing click, which may complete a plain move instead. A person's
// order that the host replays under the person-order checks (unit_orders.h, design note 5) ends:
// that person's window gave the command, and a move in its place is neither what the window
// sent nor what the other machines, which replay the command unchecked, would carry out; the
// caller takes the order back whole.
int SendClosingCommand(int mode) { return SendOrderCommand(mode) || !ArePersonOrderChecksOn(); }

// Points at the destination and then at the target, or only at the target (battle, merge,
// load): with a destination the closing click is ConfirmOrderAtHex, else SetOrderDestination.
void CloseAtTarget(const PartyOrder* order, int mode) {
  int dx = order->destX, dy = order->destY, tx = order->targetX, ty = order->targetY;
  if (order->hasDestination) {
    SetOrderDestination(PointAt(dx, dy), dx, dy);
    if (!SendClosingCommand(mode)) return;
    ConfirmOrderAtHex(PointAt(tx, ty), tx, ty);
  } else {
    if (!SendClosingCommand(mode)) return;
    SetOrderDestination(PointAt(tx, ty), tx, ty);
  }
}

// Transform, stow or land: the command completes the order where the party points; a refused
// command leaves the closing click on the destination, which completes the plain move (not
// under the person-order checks: SendClosingCommand).
void CloseInPlace(const PartyOrder* order, int mode) {
  int dx = order->destX, dy = order->destY;
  if (order->hasDestination) SetOrderDestination(PointAt(dx, dy), dx, dy);
  if (!SendClosingCommand(mode)) return;
  if (order->hasDestination) ConfirmOrderAtHex(PointAt(dx, dy), dx, dy);
}

// The dispatch by type shared by the executor and the replay.
void DispatchOrder(PartyOrder* order) {
  int type = order->type;
  if (type == kOrderTypeEnd) {
    PerformEndOrder();
    return;
  }
  if (type < kModeMove || type > kModeLoad) return;
  if (StartOrder(order)) {
    int dx = order->destX, dy = order->destY;
    switch (type) {
      case kModeMove:
        SetOrderDestination(PointAt(dx, dy), dx, dy);
        ConfirmOrderAtHex(PointAt(dx, dy), dx, dy);
        break;
      case kModeBattle:
      case kModeMerge: CloseAtTarget(order, type); break;
      case kModeTransform:
      case kModeStow: CloseInPlace(order, type); break;
      case kModeLoad:
        GetPartyOrderState()->targetParty = (u8)order->loadCarrier;
        CloseAtTarget(order, type);
        break;
      default: break;
    }
    CancelOrderInProgress();  // takes back what the state machine did not complete
  }
  ClearWorkGridValues(GetWorkGrid());
  ResetWorkGrid(GetWorkGrid());
  // Whatever the type, the order carries what its battles and captures used.
  const PartyOrderState* state = GetPartyOrderState();
  order->battleSeed = state->battleSeed;
  order->surrender = state->surrender;
}

// Emitters: the destination part (the party's own hex without a destination) and the type.
void Emit(int type, int withDestination, int x, int y) {
  PartyOrder* order = &g_order;
  FillOrderOrigin(order);
  const PartyRecord* party = order->partyRecord;
  if (withDestination) {
    SetOrderTarget(order, x, y);
  } else {
    SetOrderTarget(order, party ? party->x : (int)kNoIndex, party ? party->y : (int)kNoIndex);
    order->hasDestination = 0;
  }
  order->type = (s16)type;
  order->targetX = order->destX;
  order->targetY = order->destY;
  order->loadCarrier = kNoIndex;
  order->surrender = 0;
  order->battleSeed = 0;
}

void StopThinking() {
  SetThinkingFlag(0);
  NotifyThinkProgress(-1);
}

}  // namespace

PartyOrder* GetThinkPartyOrder() { return &g_order; }

// ---- Wire image ----
void WritePartyOrderWire(const PartyOrder* o, u8 out[kPartyOrderWireSize]) {
  memset(out, 0, kPartyOrderWireSize);  // the pointer fields stay 0
  PutS16(out, 0, o->party);
  PutS16(out, 18, o->carried);
  PutS16(out, 20, o->carrier);
  PutS16(out, 26, o->slot);
  PutS16(out, 28, o->hasDestination);
  PutS16(out, 30, o->destX);
  PutS16(out, 32, o->destY);
  PutS16(out, 42, o->type);
  PutS16(out, 44, o->targetX);
  PutS16(out, 46, o->targetY);
  PutS16(out, 48, o->loadCarrier);
  PutS16(out, 50, o->surrender);
  PutS32(out, 52, o->battleSeed);
}

int ReadPartyOrderWire(const u8* in, size_t size, PartyOrder* order) {
  if (!in || size != kPartyOrderWireSize) return 0;
  int type = GetS16(in, 42), party = GetS16(in, 0);
  if (type < kModeMove || type > kOrderTypeEnd) return 0;
  if (type != kOrderTypeEnd && (party < 0 || party >= kPartyCount)) return 0;
  PartyOrder o = {};
  o.party = (s16)party;
  o.carried = GetS16(in, 18);
  o.carrier = GetS16(in, 20);
  o.slot = GetS16(in, 26);
  o.hasDestination = GetS16(in, 28);
  o.destX = GetS16(in, 30);
  o.destY = GetS16(in, 32);
  o.type = (s16)type;
  o.targetX = GetS16(in, 44);
  o.targetY = GetS16(in, 46);
  o.loadCarrier = GetS16(in, 48);
  o.surrender = (u16)GetS16(in, 50);
  o.battleSeed = GetS32(in, 52);
  RebuildPartyOrderPointers(&o);
  *order = o;
  return 1;
}

void RebuildPartyOrderPointers(PartyOrder* o) {
  o->partyRecord = GetParty(o->party);
  o->weapon = o->partyRecord ? GetWeapon(o->partyRecord->weapon) : nullptr;
  o->cell = o->partyRecord ? CellAt(o->partyRecord->x, o->partyRecord->y) : nullptr;
  o->site = o->cell ? UsedSite(o->cell->site) : nullptr;
  o->carrierRecord = GetParty(o->carrier);
  o->destCell = CellAt(o->destX, o->destY);
  o->destSite = o->destCell ? UsedSite(o->destCell->site) : nullptr;
}

// ---- Emitters ----
void FillOrderOrigin(PartyOrder* o) {
  PartyRecord* party = UsedParty(o->party);
  o->partyRecord = party;
  o->weapon = party ? GetWeapon(party->weapon) : nullptr;
  o->cell = party ? CellAt(party->x, party->y) : nullptr;
  o->site = o->cell ? UsedSite(o->cell->site) : nullptr;
  o->carried = kCarriedOnMap;
  o->carrier = kNoIndex;
  o->carrierRecord = nullptr;
  o->slot = kNoIndex;
  if (!party) return;
  if (party->flags & kPartyAboard) {
    o->carrier = party->carrier;
    o->carrierRecord = UsedParty(party->carrier);
    int stowed = o->carrierRecord && (o->carrierRecord->flags & (kPartyStored | kPartyStoredReplenishing));
    o->carried = stowed ? kCarriedAboardStowed : kCarriedAboard;
    if (o->carrierRecord) o->slot = (s16)IndexIn(o->carrierRecord->cargo, kCargoSlots, o->party);
  } else if (party->flags & (kPartyStored | kPartyStoredReplenishing)) {
    o->carried = kCarriedStowed;
    if (o->site) o->slot = (s16)IndexIn(o->site->stored, kSiteStoreSlots, o->party);
  }
}

void SetOrderTarget(PartyOrder* o, int x, int y) {
  o->hasDestination = 1;
  o->destX = (s16)x;
  o->destY = (s16)y;
  o->destCell = CellAt(x, y);
  o->destSite = o->destCell ? UsedSite(o->destCell->site) : nullptr;
}

void EmitEndOrder() {
  PartyOrder* order = &g_order;
  FillOrderOrigin(order);
  order->hasDestination = 0;
  order->type = kOrderTypeEnd;
  order->loadCarrier = kNoIndex;
  order->surrender = 0;
  order->battleSeed = 0;
  PerformPartyOrder(order);
}

void EmitMoveOrder(int x, int y) {
  Emit(kModeMove, 1, x, y);
  PerformPartyOrder(&g_order);
}

void EmitBattleOrder(int withDestination, int x, int y, int targetX, int targetY) {
  Emit(kModeBattle, withDestination, x, y);
  g_order.targetX = (s16)targetX;
  g_order.targetY = (s16)targetY;
  PerformPartyOrder(&g_order);
}

void EmitTransformOrder(int withDestination, int x, int y) {
  Emit(kModeTransform, withDestination, x, y);
  PerformPartyOrder(&g_order);
}

void EmitStowOrder(int withDestination, int x, int y) {
  Emit(kModeStow, withDestination, x, y);
  PerformPartyOrder(&g_order);
}

void EmitLoadOrder(int withDestination, int x, int y, int carrier) {
  Emit(kModeLoad, withDestination, x, y);
  g_order.loadCarrier = (s16)carrier;
  PerformPartyOrder(&g_order);
}

// ---- Executor ----
int PerformPartyOrder(PartyOrder* order) {
  if (GetGameHeader()->phase != kPhaseAction || !(IsCurrentNationComputer() || (GetAutoPlayFlag() && IsLocalGame()))) {
    StopThinking();
    return 0;
  }
  DispatchOrder(order);
  BroadcastThinkOrder(order);
  ResetPartyOrder(1);
  RedrawMapView();
  return 1;
}

void ReplayPartyOrder(PartyOrder* order) {
  UseReceivedBattleSeed(order->battleSeed, order->surrender);
  DispatchOrder(order);
  ForgetReceivedBattleSeed();
  ResetPartyOrder(1);
  RedrawMapView();
}

void PerformEndOrder() {
  if (IsLocalGame()) {
    NotifyThinkProgress(-1);
    AdvancePhase();
  } else if (SessionIsHost()) {
    AdvancePhase();
    const GameHeader* header = GetGameHeader();
    SendTurnPhase(header->nationInCharge, header->phase, header->turn);
    NotifyThinkProgress(-1);
  }
  SetThinkingFlag(0);
  RequestPhaseStep();
}

int SendOrderCommand(int mode) {
  UpdateCommandButtons();
  return OnOrderCommand(kCommandModeBase + mode);
}
