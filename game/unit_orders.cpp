// unit_orders.cpp -- the unit-order state machine: select, point, walk, complete, ambush.
#include "game/unit_orders.h"

#include <cstdio>
#include <cstring>

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "game/hex_marks.h"
#include "game/hex_geometry.h"
#include "game/order_links.h"
#include "game/selection.h"
#include "game/sound_hooks.h"
#include "game/turn_driver.h"
#include "graphics/message_boxes.h"
#include "graphics/string_table.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"

namespace {

enum {
  kViewNobody = 5,        // GameHeader byte 47 value that watches no nation
  kAmbushNoticeString = 5,
};

PartyOrderState g_order = {nullptr, 0, kNoIndex, 0, kNoIndex, kNoIndex, kNoIndex, kNoIndex,
                           kNoIndex, kNoIndex, kOrderIdle, kModeMove, kNoIndex, 0, kNoIndex, kNoIndex,
                           0, 0, 0};
// Each machine of a network game run in one process keeps its own (support/machine_state.h): a
// person's order in progress on one machine is not another's.
const int kOrderPerMachine = RegisterMachineState(&g_order, sizeof g_order);

int g_personOrderChecks = 0;  // design note 5
const int kPersonChecksPerMachine = RegisterMachineState(&g_personOrderChecks, sizeof g_personOrderChecks);

RouteStep* RouteArea() { return reinterpret_cast<RouteStep*>(GetWorkBuffer() + kWorkWalkedPath); }

int CurrentNation() { return GetGameHeader()->nationInCharge; }

PartyRecord* UsedParty(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

int IsOrigin(int x, int y) { return x == g_order.originX && y == g_order.originY; }

// The nation of the party on a clicked hex; 255 when none, and at the origin when the saved
// origin cell held no party (the order party itself does not count there).
int ClickedNation(int clickedParty, int x, int y) {
  if (IsOrigin(x, y) && GetSavedOriginCell()->party == kNoIndex) return kNoIndex;
  return GetParty(clickedParty) ? (int)GetPartyNation(clickedParty) : (int)kNoIndex;
}

void SetTarget(int party, int nation, int x, int y) {
  g_order.targetParty = (u8)party;
  g_order.targetNation = (u8)nation;
  g_order.targetX = (u8)x;
  g_order.targetY = (u8)y;
}

// Whether a battle or merge may close on the clicked hex (design note 5): the person at this
// machine clicks a marked hex; a person's order from another machine needs a target the marks
// would hold; any other side out of this user's hands closes where it points.
int MayCloseOnTarget(int clickedParty, int x, int y) {
  if (!IsComputerOrRemoteInControl()) return HasAttackMark(x, y);
  if (!g_personOrderChecks) return 1;
  if (g_order.mode == kModeBattle) return links::IsAttackTargetAt(g_order.party, x, y);
  return links::IsMergePartner(g_order.party, clickedParty, g_order.pointedX, g_order.pointedY);
}

// Battle mode at a clicked hex: fights a target MayCloseOnTarget lets it close on. Returns 0 in
// every case; the order completes inside the battle.
void TryBattleAt(int clickedParty, int nation, int x, int y) {
  if (nation == kNoIndex) return;
  if (!MayCloseOnTarget(clickedParty, x, y)) return;
  SetTarget(clickedParty, nation, x, y);
  ShowCommandWindow(0);
  EnableToolWindows(0, 1);
  int fought = links::BattleAtOrder();
  EnableToolWindows(1, 1);
  if (!fought) ShowCommandWindow(1);
}

void TryMergeAt(int clickedParty, int nation, int x, int y) {
  if (nation == kNoIndex) return;
  if (!MayCloseOnTarget(clickedParty, x, y)) return;
  SetTarget(clickedParty, nation, x, y);
  ShowCommandWindow(0);
  links::MergeAtOrder();
}

// The completion of a move order: complete, relay, reset.
void CompleteAndRelay() {
  CompleteOrderMove();
  RelayUnitOrder();
  g_order.state = kOrderIdle;
  ResetPartyOrder(1);
}

void CompleteOrderMoveImpl(int quiet) {
  int index = g_order.party;
  PartyRecord* party = UsedParty(index);
  const WeaponRecord* weapon = party ? GetWeapon(party->weapon) : nullptr;
  int onMap = IsOnMap(g_order.destX, g_order.destY);
  if (party) {
    PlayMoveSound(0, party->weapon);
    MarkVisionAlongPath(party->weapon);
    party->flags |= kPartyActed;
    party->x = g_order.destX;
    party->y = g_order.destY;
    party->flags &= ~kPartyInOrder;
    links::MoveCargoWithCarrier(index);
  }
  if (IsOnMap(g_order.originX, g_order.originY)) {
    HexCell* origin = GetHexCell(g_order.originX, g_order.originY);
    if (origin->party == index) origin->party = kNoIndex;
  }
  if (onMap) GetHexCell(g_order.destX, g_order.destY)->party = (u8)index;
  links::UnloadOrderParty();
  ForceNextToolRefresh();
  if (party && weapon) {
    int use = links::CalcMoveFuelUse(weapon, g_order.stepCount);
    if (use < party->fuel) {
      party->fuel = (s16)(party->fuel - use);
    } else if (links::CrashPartyOutOfFuel(index) && onMap) {
      GetHexCell(g_order.destX, g_order.destY)->party = kNoIndex;
    }
  }
  if (onMap) SelectHex(g_order.destX, g_order.destY, 1);
  if (!quiet) RedrawMapView();
}

// The first neighbour (order A) of (x, y) holding a party of another nation that the current
// nation does not see itself and that can ambush the order party; 255 when none.
int FindAmbusher(int x, int y) {
  int nation = CurrentNation();
  if (nation < 1 || nation > kNationCount) return kNoIndex;
  HexInfo around[6];
  GetHexNeighbours(x, y, around);
  for (const HexInfo& info : around) {
    if (info.party == kNoIndex || !GetParty(info.party)) continue;
    if (GetPartyNation(info.party) == g_order.nation) continue;
    if ((info.sightMask >> (nation - 1)) & 1) continue;
    if (CanAmbush(info.party, g_order.party)) return info.party;
  }
  return kNoIndex;
}

int IsOwnSightClear(const HexCell* cell) {
  int nation = CurrentNation();
  return nation < 1 || nation > kNationCount || !((cell->sightMask >> (nation - 1)) & 1);
}

}  // namespace

PartyOrderState* GetPartyOrderState() { return &g_order; }

HexCell* GetSavedOriginCell() { return reinterpret_cast<HexCell*>(GetWorkBuffer() + kWorkOrderHexCopies); }
HexCell* GetSavedDestinationCell() {
  return reinterpret_cast<HexCell*>(GetWorkBuffer() + kWorkOrderHexCopies + sizeof(HexCell));
}

int GetOrderParty() { return g_order.party; }

void SetPersonOrderChecks(int on) { g_personOrderChecks = on ? 1 : 0; }
int ArePersonOrderChecksOn() { return g_personOrderChecks; }

void ResetPartyOrder(int full) {
  if (full) RepairMapPartyIndices();
  g_order.party = kNoIndex;
  g_order.nation = 0;
  g_order.originX = g_order.originY = kNoIndex;
  g_order.pointedX = g_order.pointedY = kNoIndex;
  g_order.destX = g_order.destY = kNoIndex;
  g_order.state = kOrderIdle;
  g_order.mode = kModeMove;
  if (full) g_order.surrender = 0;
}

int SelectOrderParty(int partyIndex, int x, int y) {
  if (g_order.state != kOrderIdle || !IsOnMap(x, y)) return 0;
  PartyRecord* party = UsedParty(partyIndex);
  if (!party || GetPartyNation(partyIndex) != CurrentNation()) return 0;
  if (party->flags & kPartySelectRefuseMask) return 0;
  g_order.stepCount = 0;
  g_order.route = RouteArea();
  g_order.state = kOrderSelected;
  g_order.party = (u8)partyIndex;
  g_order.nation = GetPartyNation(partyIndex);
  g_order.originX = g_order.pointedX = (u8)x;
  g_order.originY = g_order.pointedY = (u8)y;
  HexCell* cell = GetHexCell(x, y);
  *GetSavedOriginCell() = *cell;
  cell->party = (u8)partyIndex;
  party->flags |= kPartyInOrder;
  PlayMoveSound(1, party->weapon);
  return 1;
}

int SetOrderDestination(int clickedParty, int x, int y) {
  if (g_order.state != kOrderSelected || !IsOnMap(x, y)) return 0;
  int nation = ClickedNation(clickedParty, x, y);
  if (g_order.mode == kModeBattle) {
    TryBattleAt(clickedParty, nation, x, y);
    return 0;
  }
  if (g_order.mode == kModeMerge) {
    TryMergeAt(clickedParty, nation, x, y);
    return 0;
  }
  if (!IsHexVisibleToNation(x, y, CurrentNation())) nation = kNoIndex;
  int selfAtOrigin = g_order.mode == kModeMove && GetSavedOriginCell()->party == g_order.party && IsOrigin(x, y);
  if (!IsHexReached(x, y)) return 0;
  if (nation == kNoIndex || selfAtOrigin) {
    g_order.pointedX = g_order.destX = (u8)x;
    g_order.pointedY = g_order.destY = (u8)y;
    g_order.state = kOrderMoved;
    *GetSavedDestinationCell() = *GetHexCell(x, y);
  } else {
    // A visible party stands there: the order may only end on it to stow or to board. The
    // destination is set before the tests so that they look at this hex's saved cell.
    u8 oldPointedX = g_order.pointedX, oldPointedY = g_order.pointedY;
    u8 oldDestX = g_order.destX, oldDestY = g_order.destY;
    g_order.pointedX = g_order.destX = (u8)x;
    g_order.pointedY = g_order.destY = (u8)y;
    *GetSavedDestinationCell() = *GetHexCell(x, y);
    g_order.state = kOrderMoved;
    if (!links::CanStowAtOrderHex(g_order.party) && !links::CanBoardAtOrderHex(g_order.party)) {
      g_order.state = kOrderSelected;
      g_order.pointedX = oldPointedX;
      g_order.pointedY = oldPointedY;
      g_order.destX = oldDestX;
      g_order.destY = oldDestY;
      return 0;
    }
  }
  ShowCommandWindow(0);
  if (WalkOrderPath()) {
    ShowCommandWindow(0);
    return 0;
  }
  ResetWorkGrid(GetWorkGrid());
  ShowCommandWindow(0);
  return 1;
}

int ConfirmOrderAtHex(int clickedParty, int x, int y) {
  if (g_order.state != kOrderMoved || !IsOnMap(x, y)) return 0;
  switch (g_order.mode) {
    case kModeBattle:
      TryBattleAt(clickedParty, ClickedNation(clickedParty, x, y), x, y);
      return 0;
    case kModeMerge:
      TryMergeAt(clickedParty, ClickedNation(clickedParty, x, y), x, y);
      return 0;
    default: break;
  }
  if (x != g_order.destX || y != g_order.destY) return 0;
  if (IsOrigin(g_order.destX, g_order.destY)) {
    // Not moved: a party taken out of a site or a carrier cannot be confirmed where it stands.
    u8 saved = GetSavedOriginCell()->party;
    if (saved != kNoIndex && saved != g_order.party) return 0;
  } else if (GetSavedDestinationCell()->party != kNoIndex) {
    return 0;
  }
  CompleteAndRelay();
  return 1;
}

int WalkOrderPath() {
  RouteStep* route = RouteArea();
  g_order.route = route;
  int steps = TraceRoute(GetWorkGrid(), route, g_order.destX, g_order.destY);
  if (steps <= 0 || !IsOnMap(g_order.originX, g_order.originY)) return 0;
  g_order.stepCount = steps;
  const NationRecord* current = GetNation(CurrentNation());
  if (current && (current->controller == kControllerComputer || current->controller == kControllerLocalHuman))
    ClearWorkGridValues(GetWorkGrid());

  int partyIndex = g_order.party;
  int x = g_order.originX, y = g_order.originY;
  u8 previous = GetSavedOriginCell()->party;
  if (previous == partyIndex) previous = kNoIndex;
  const int watcher = GetGameHeader()->sightNation;
  const int fogOn = IsFogOn();
  int ambusher = kNoIndex, stoppedAt = -1;
  g_order.walking = 1;
  for (int i = 0; i < steps; ++i) {
    HexCell* leaving = GetHexCell(x, y);
    if (leaving->party == partyIndex) leaving->party = previous;
    // Only the hex left changed: a seen one is drawn again with its neighbours and shown, not
    // the whole view; an unseen one changes in the back buffer only.
    if (watcher != kViewNobody && IsSeenByLocalPlayer(leaving->sightMask, CurrentNation())) {
      RedrawHexArea(x, y);
    } else {
      RedrawHexInBuffer(x, y);
    }
    int nx = x + route[i].dx, ny = y + route[i].dy;
    if (!IsOnMap(nx, ny)) {  // a broken route: stay where the party is
      leaving->party = (u8)partyIndex;
      steps = i;
      break;
    }
    HexCell* entering = GetHexCell(nx, ny);
    if (entering->party != kNoIndex && IsOwnSightClear(entering)) {
      // A hidden party in the way: the party steps back and stops.
      leaving->party = (u8)partyIndex;
      ambusher = entering->party;
      stoppedAt = i;
      break;
    }
    previous = entering->party;
    entering->party = (u8)partyIndex;
    x = nx;
    y = ny;
    const PartyRecord* party = GetParty(partyIndex);
    if (watcher != kViewNobody && IsSeenByLocalPlayer(entering->sightMask, CurrentNation()) && party) {
      DrawUnitSpriteAtHex(x, y, party->weapon, g_order.nation, party->flags & kPartyActed);
      RedrawHexArea(x, y);
    }
    if (!fogOn && IsComputerOrRemoteInControl()) ScrollToHex(x, y);
    if (fogOn) {
      ambusher = FindAmbusher(x, y);
      if (ambusher != kNoIndex) {
        stoppedAt = i;
        break;
      }
    }
  }
  g_order.walking = 0;
  if (ambusher == kNoIndex) {
    g_order.stepCount = steps;
    return 0;
  }

  // The order ends where the party stopped; the refused step is paid for too.
  u8 pointedAtX = g_order.destX, pointedAtY = g_order.destY;
  g_order.pointedX = g_order.destX = (u8)x;
  g_order.pointedY = g_order.destY = (u8)y;
  PartyRecord* party = UsedParty(partyIndex);
  if (party) {
    party->x = (u8)x;
    party->y = (u8)y;
  }
  g_order.stepCount = stoppedAt + 1;
  if (party) MarkVisionAlongPath(party->weapon);
  RunAmbushBattle(x, y, ambusher);
  CompleteOrderMove();
  // The relay carries the hex the order pointed at: the machines that replay it walk the same
  // route, stop at the same hidden party and charge the same steps.
  g_order.destX = pointedAtX;
  g_order.destY = pointedAtY;
  RelayUnitOrder();
  g_order.destX = (u8)x;
  g_order.destY = (u8)y;
  g_order.state = kOrderIdle;
  ResetPartyOrder(1);
  ResetWorkGrid(GetWorkGrid());
  RedrawMapView();
  return 1;
}

void CompleteOrderMove() { CompleteOrderMoveImpl(0); }
void CompleteOrderMoveQuietly() { CompleteOrderMoveImpl(1); }

int IsHexReached(int x, int y) {
  if (!IsOnMap(x, y)) return 0;
  return GetWorkGrid()[y * kMapSize + x].cost != kWorkUnreached;
}

int CanAmbush(int enemy, int mover) {
  const PartyRecord* e = UsedParty(enemy);
  const PartyRecord* m = UsedParty(mover);
  if (!e || !m) return 0;
  if (AreNationsAllied(GetPartyNation(enemy), GetPartyNation(mover)) || e->morale == 0) return 0;
  const WeaponRecord* enemyWeapon = GetWeapon(e->weapon);
  const WeaponRecord* moverWeapon = GetWeapon(m->weapon);
  if (!enemyWeapon || !moverWeapon || moverWeapon->altitude > 2) return 0;
  const WeaponArm& arm = enemyWeapon->arms[moverWeapon->altitude];
  return arm.attack > 0 && e->ammunition > 0 && arm.type != 1;
}

void MarkVisionAlongPath(int weaponIndex) {
  const WeaponRecord* weapon = GetWeapon(weaponIndex);
  if (!weapon) return;
  int pathRadius = weapon->sightRange, finalRadius = weapon->sightRange;
  const WeaponRecord* other = GetWeapon(weapon->transformTarget);
  if (other && weapon->speed == 0) {
    pathRadius = weapon->sightRange < other->sightRange ? weapon->sightRange : other->sightRange;
    finalRadius = weapon->sightRange > other->sightRange ? weapon->sightRange : other->sightRange;
  }
  u8 mask = GetAllianceMask(CurrentNation());
  const RouteStep* route = RouteArea();
  int x = g_order.originX, y = g_order.originY;
  int steps = g_order.stepCount < kRouteMaxSteps ? g_order.stepCount : kRouteMaxSteps;
  for (int i = 0; i < steps && IsOnMap(x, y); ++i) {
    if (route[i].dx == 0 && route[i].dy == 0) break;
    x += route[i].dx;
    y += route[i].dy;
    if (IsOnMap(x, y)) MarkSightAround(x, y, pathRadius, mask);
  }
  if (IsOnMap(g_order.destX, g_order.destY)) MarkSightAround(g_order.destX, g_order.destY, finalRadius, mask);
}

void RepairMapPartyIndices() {
  HexCell* cells = GetHexTable();
  for (int i = 0; i < kHexCount; ++i) {
    HexCell* cell = cells + i;
    int index = cell->party;
    if (index == kNoIndex) continue;
    const PartyRecord* party = GetParty(index);
    if (!party || party->weapon == kNoIndex || (party->flags & (kPartyAboard | kPartyStored))) {
      cell->party = kNoIndex;
      continue;
    }
    int x = i % kMapSize, y = i / kMapSize;
    if (party->x == x && party->y == y) continue;
    cell->party = kNoIndex;
    if (IsOnMap(party->x, party->y)) {
      HexCell* home = GetHexCell(party->x, party->y);
      if (home->party != index) home->party = (u8)index;
    }
  }
}

void RunAmbushBattle(int, int, int ambusher) {
  ShowCommandWindow(0);
  if (!CanAmbush(ambusher, g_order.party)) return;
  EnableToolWindows(0, 1);
  if (IsNationLocalHuman(CurrentNation()) && !GetAutoPlayFlag()) {
    char name[17] = "";
    const WeaponRecord* weapon = GetWeapon(GetParty(ambusher)->weapon);
    if (weapon) CopyFieldText(name, weapon->name, 16);
    char text[128];
    snprintf(text, sizeof(text), "敵%s%s", name, LoadStringShort(kAmbushNoticeString));
    ShowMessageBox(nullptr, text, " ", kMbOk);
  }
  links::ResolveAmbush(g_order.party, ambusher);
  EnableToolWindows(1, 1);
}
