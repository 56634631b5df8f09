// net_play.cpp -- the relays, the replay of received actions, the busy state, the idle step and
// the departures of a network game.
#include "network/net_play.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "display/game_state.h"
#include "display/label_table.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/frame_hooks.h"
#include "game/game_files.h"
#include "game/game_tables.h"
#include "game/labels.h"
#include "game/order_commands.h"
#include "game/occupation.h"
#include "game/production_rules.h"
#include "game/replenishment.h"
#include "game/supply.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "graphics/fixed_random.h"
#include "network/game_session.h"
#include "network/play_mode.h"
#include "network/receive_dispatch.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"
#include "support/sjis_text.h"
#include "think/party_order.h"
#include "think/think_hooks.h"
#include "think/think_program.h"

namespace {

const char kLeaveText[] = "%sさんが終了または切断しました。";
const char kLostText[] = "ネットワークから切断されました。終了します。";

struct NetPlayState {
  int replaying;             // a received order is being carried out here
  NetUnitOrder current;      // the unit order sent or received last
  uint32_t localBusy;        // bits of the kinds of work in progress here
  uint32_t remoteBusy;       // host: bit 31 - slot while that guest is busy
  u8 askedNation, askedPhase, askedTurn;  // a guest's position when it last asked the host
  int hostLossShown;         // the notice of the lost host was shown
  int announced;             // host: the position it sent last (PositionOf), -1 none
  int replayCompleted;       // the order being replayed completed (it reached its relay)
};

NetPlayState g_state = {0, {}, kBusyResetMask, 0, 255, 255, 254, 0, -1, 0};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kStatePerMachine = RegisterMachineState(&g_state, sizeof g_state);
NetPlayHooks g_hooks = {};

GameHeader* Header() { return GetGameHeader(); }
GameSession* Session() { return GetGameSession(); }
int IsHost() { return IsSessionHost(); }

// A network game is being played on this machine: received actions may touch the tables.
int InNetworkPlay() { return !IsLocalGame() && GetGameInProgress() && Session() && Session()->open; }

// A position of play as one number: turn << 16 | nation << 8 | phase.
int PositionOf(int nation, int phase, int turn) { return (turn & 0xFF) << 16 | (nation & 0xF) << 8 | (phase & 0xFF); }

uint32_t ReadPayload32(intptr_t payload) { return payload ? GetLe32((const uint8_t*)payload, 0) : 0; }

// The player id of a slot for the drop log.
uint32_t SlotPlayer(int slot) {
  GameSession* s = Session();
  return s && slot >= 0 && slot < kNetSlotCount ? s->slotPlayerId[slot] : 0;
}

void Drop(const char* why, int id, int slot, uint32_t size) { NetDropLog(why, id, SlotPlayer(slot), size); }

// Once the game is over the host takes no guest's request: the game stays open until the
// results have been shown, and no guest's window asks for anything meanwhile. 1 when dropped.
int DropAfterTheEnd(int id, int slot, uint32_t size) {
  if (!IsGameOverFlagSet()) return 0;
  Drop("a request after the game is over", id, slot, size);
  return 1;
}

// The nation the slot chose (1-4), or 0.
int SlotNation(int slot) {
  GameSession* s = Session();
  if (!s || slot < 0 || slot >= kNetSlotCount) return 0;
  const int nation = s->settings.players[slot].nation;
  return nation >= 1 && nation <= kNationCount ? nation : 0;
}

// The computer player plays the current nation here: a computer-run nation, on the host alone.
int ComputerPlaysHere() { return IsHost() && IsCurrentNationComputer(); }

PartyRecord* UsedPartyOf(int index) {
  PartyRecord* party = GetParty(index);
  return party && party->weapon != kNoIndex ? party : nullptr;
}

SiteRecord* UsedSiteOf(int index) {
  SiteRecord* site = GetSite(index);
  return site && site->kind != kSiteFree ? site : nullptr;
}

// A production the rules could have made: a used site of the nation whose production kinds
// include a list of the nation that holds the weapon.
int IsProductionPossible(int nation, int siteIndex, int weapon) {
  const NationRecord* record = GetNation(nation);
  const SiteRecord* site = UsedSiteOf(siteIndex);
  if (!record || !site || site->owner != nation || weapon == kNoIndex || !GetWeapon(weapon)) return 0;
  for (int list = 0; list < 3; ++list) {
    if (!(site->productionMask & (1 << list))) continue;
    for (u8 w : record->producible[list])
      if (w == weapon) return 1;
  }
  return 0;
}

// What the production dialog lets the person at the nation's machine buy, one unit at a time
// (the requests of one press come in the order the units were added): in the nation's own
// production phase, in a used site of its own with storage, a weapon of a list the site builds
// with a price, while the nation holds fewer parties than the unit limit, with a free storage
// place in the site and the funds for its cost at the nation's market rate. Null when allowed,
// else why not.
const char* WhyProductionRefused(int nation, int siteIndex, int weapon) {
  const GameHeader* h = Header();
  const NationRecord* record = GetNation(nation);
  if (!record || h->nationInCharge != nation || h->phase != kPhaseProduction)
    return "a production outside the nation's production phase";
  if (!IsProductionPossible(nation, siteIndex, weapon) || GetWeapon(weapon)->price == 0)
    return "a production the sender's site cannot make";
  const int held = CountPartiesOfNation(nation);
  if (held >= h->unitLimit || FindFreePartySlot(nation, 0) < 0) return "a production over the unit limit";
  if (FindFreeStorageSlot(siteIndex) < 0) return "a production in a full site";
  if (record->funds < NetProductionCost(weapon, nation)) return "a production without the funds";
  return nullptr;
}

void ApplyLabelEdit(const NetLabelEdit& e) {
  if (e.kind == kLabelEditSite) {
    const u8 hex[2] = {e.hexX, e.hexY};
    ApplySiteLabel(e.slot, e.index, e.comment, e.terrain, e.hexX == kNoIndex ? nullptr : hex, e.extra);
  } else {
    ApplyPartyLabel(e.slot, e.index, e.comment);
  }
}

NetLabelEdit MakeLabelEdit(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                           int extra) {
  NetLabelEdit e = {};
  e.kind = (u8)kind;
  e.slot = (u8)row;
  e.index = (u8)target;
  if (comment) SjisCopy(e.comment, sizeof e.comment, comment);
  e.terrain = (u8)terrain;
  e.hexX = hex ? hex[0] : (u8)kNoIndex;
  e.hexY = hex ? hex[1] : (u8)kNoIndex;
  e.extra = (u8)extra;
  return e;
}

int32_t SendReplenishment(int nation, int party, int planes, uint32_t to) {
  GameSession* s = Session();
  if (!s) return kEFail;
  uint8_t message[kNetReplenishmentSize] = {};
  PutNetMessageId(message, OVCMSG_REPLENISHMENT);
  PutLe32(message, 16, (uint32_t)nation);
  PutLe32(message, 20, (uint32_t)party);
  PutLe32(message, 24, (uint32_t)planes);
  return s->SendGameMessage(to, message, sizeof message);
}

void NetTurnStart(int) {}

// Carries out a received unit order; with personChecks under the checks of a person's windows
// (game/unit_orders.h, design note 5). replayCompleted tells afterwards whether it completed.
void ReplayReceivedOrder(const NetUnitOrder& order, int personChecks) {
  g_state.current = order;
  PartyOrder o;
  BuildPartyOrderFromNet(order, &o);
  g_state.replayCompleted = 0;
  g_state.replaying = 1;
  SetPersonOrderChecks(personChecks);
  ReplayPartyOrder(&o);
  SetPersonOrderChecks(0);
  g_state.replaying = 0;
  RunNetworkIdleStep();
}

}  // namespace

void SetNetPlayHooks(const NetPlayHooks* hooks) { g_hooks = hooks ? *hooks : NetPlayHooks{}; }

// ---------------------------------------------------------------- state

void ResetNetPlayState() {
  g_state.replaying = 0;
  memset(&g_state.current, 0, sizeof g_state.current);
  g_state.localBusy = kBusyResetMask;
  g_state.remoteBusy = 0;
  g_state.askedNation = 255;
  g_state.askedPhase = 255;
  g_state.askedTurn = 254;
  g_state.hostLossShown = 0;
  g_state.announced = -1;
  g_state.replayCompleted = 0;
  ForgetReplenishmentOffers();
}

int IsReplayingNetOrder() { return g_state.replaying; }
uint32_t GetLocalBusyMask() { return g_state.localBusy; }
uint32_t GetRemoteBusyMask() { return g_state.remoteBusy; }

// ---------------------------------------------------------------- busy state

void SetNetBusy(int bit, int on) {
  const uint32_t before = g_state.localBusy;
  if (on)
    g_state.localBusy |= 1u << bit;
  else
    g_state.localBusy &= ~(1u << bit);
  if (IsLocalGame() || IsHost() || !HasDirectPlaySession()) return;
  if ((before == 0) != (g_state.localBusy == 0)) Session()->SendBusyState(g_state.localBusy != 0);
}

int IsNetworkBusy() {
  if (IsLocalGame()) return 0;
  return g_state.localBusy != 0 || (IsHost() && g_state.remoteBusy != 0);
}

int ShouldShowWaitForOthers() {
  if (!IsNetworkBusy()) return 0;
  if (!IsHost()) {
    const GameHeader* h = Header();
    if (h->nationInCharge != g_state.askedNation || h->phase != g_state.askedPhase || h->turn != g_state.askedTurn)
      return 0;
  }
  return 1;
}

int IsWaitForOthersOver() { return !HasDirectPlaySession() || !IsNetworkBusy(); }

// ---------------------------------------------------------------- relays

void SendTurnPhaseRelay(int nationWithFall, int phase, int turn) {
  if (IsLocalGame() || !IsHost()) return;
  // Once the game is over here, no new position goes out: the advance that ended it (the turn
  // limit, a decided game) still sets the next phase, which no machine is to run. A fall carried
  // by the message that ends the game still goes (the check is made before the fall).
  if (IsGameOverFlagSet()) return;
  const int fall = (nationWithFall >> 4) & 0xF;
  if (fall) NationFalls(fall);
  Session()->SendTurnPhaseMessage(nationWithFall & 0xFF, phase, turn, (uint32_t)time(nullptr));
  g_state.announced = PositionOf(nationWithFall, phase, turn);
  CheckGameOverFlag();
}

namespace {

// The host's own action (an order, a production, a label, a replenishment) is relayed in the
// position the host stands in. When the host has gone on to a phase it has not announced yet
// (a phase completed by itself, and the next phase step, which announces the new one, has not
// run), the position goes first, so every guest is in that phase before it applies the action;
// the step's own announcement then repeats it, which changes nothing on a guest.
void AnnounceBeforeRelay() {
  if (IsLocalGame() || !IsHost() || !Session() || g_state.announced < 0) return;
  const GameHeader* h = Header();
  if (PositionOf(h->nationInCharge, h->phase, h->turn) == g_state.announced) return;
  SendTurnPhaseRelay(h->nationInCharge, h->phase, h->turn);
}

}  // namespace

void RequestTurnPhaseRelay(int nationWithFall, int code) {
  if (IsLocalGame() || IsHost() || !Session()) return;
  const GameHeader* h = Header();
  g_state.askedNation = h->nationInCharge;
  g_state.askedPhase = h->phase;
  g_state.askedTurn = h->turn;
  SetNetBusy(kBusyTurnPhase, 1);
  const int fall = (nationWithFall >> 4) & 0xF;
  if (fall) NationFalls(fall);
  Session()->SendTurnPhaseRequestMessage(nationWithFall & 0xFF, code);
  SetNetBusy(kBusyTurnPhase, 0);
}

void FillNetUnitOrder(NetUnitOrder* out) {
  const PartyOrderState* s = GetPartyOrderState();
  NetUnitOrder o = {};
  o.party = s->party;
  o.nation = s->nation;
  o.originX = s->originX;
  o.originY = s->originY;
  o.pointedX = s->pointedX;
  o.pointedY = s->pointedY;
  o.destX = s->destX;
  o.destY = s->destY;
  o.state = (u8)s->state;
  o.mode = (u8)s->mode;
  o.targetParty = s->targetParty;
  o.targetNation = s->targetNation;
  o.targetX = s->targetX;
  o.targetY = s->targetY;
  o.surrender = s->surrender;
  o.battleSeed = s->battleSeed;
  *out = o;
}

void RelayUnitOrderNow() {
  if (IsLocalGame()) return;
  SetNetBusy(kBusyRelay, 1);
  if (!g_state.replaying) {
    if (IsHost())
      SendUnitOrder(nullptr);
    else
      RequestUnitOrder();
  } else {
    g_state.replayCompleted = 1;
  }
  SetNetBusy(kBusyRelay, 0);
}

int32_t SendUnitOrder(const NetUnitOrder* order) {
  if (IsLocalGame() || !IsHost()) return kEFail;
  NetUnitOrder o;
  if (order) {
    o = *order;
  } else {
    FillNetUnitOrder(&o);
    const NationRecord* nation = GetNation(o.nation);
    if (nation && nation->controller == kControllerComputer) return kDpOk;  // sent as a think order
  }
  g_state.current = o;
  AnnounceBeforeRelay();
  const int32_t result = Session()->SendUnitOrderMessage(o, 0);
  CheckGameOverFlag();
  return result;
}

int32_t RequestUnitOrder() {
  if (IsLocalGame() || IsHost() || !Session()) return kEFail;
  NetUnitOrder o;
  FillNetUnitOrder(&o);
  if (!IsNationLocalHuman(o.nation)) return kDpOk;
  g_state.current = o;
  return Session()->SendUnitOrderMessage(o, 1);
}

void BroadcastThinkOrderRelay(const PartyOrder* order) {
  if (!order || IsLocalGame() || !IsHost() || !IsCurrentNationComputer()) return;
  AnnounceBeforeRelay();
  Session()->SendThinkOrderMessage(*order);
  CheckGameOverFlag();
}

void BroadcastProductionRelay(int nation, int site, int weapon) {
  if (IsLocalGame() || !IsHost()) return;
  AnnounceBeforeRelay();
  Session()->SendProductionMessage(nation, site, weapon, 0);
}

void RequestProductionRelay(int nation, int site, int weapon) {
  if (IsLocalGame() || IsHost() || !Session()) return;
  Session()->SendProductionMessage(nation, site, weapon, 1);
}

void BroadcastLabelEditRelay(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                             int extra) {
  if (IsLocalGame() || !IsHost()) return;
  AnnounceBeforeRelay();
  Session()->SendLabelEditMessage(MakeLabelEdit(kind, row, target, comment, terrain, hex, extra), 0);
}

void RequestLabelEditRelay(int kind, int row, int target, const char* comment, int terrain, const unsigned char* hex,
                           int extra) {
  if (IsLocalGame() || IsHost() || !Session()) return;
  Session()->SendLabelEditMessage(MakeLabelEdit(kind, row, target, comment, terrain, hex, extra), 1);
}

void RelayReplenishmentNow(int party, int planes) {
  if (IsLocalGame() || !Session()) return;
  AnnounceBeforeRelay();
  SendReplenishment(GetPartyNation(party), party, planes, IsHost() ? kDpIdAllPlayers : kDpIdServerPlayer);
}

void BroadcastGameOver() {
  if (IsLocalGame() || !IsHost()) return;
  Session()->SendGameOver();
}

// ---------------------------------------------------------------- receivers

int OnTurnPhase(int, intptr_t payload) {
  if (!InNetworkPlay() || IsHost() || !payload) return 0;
  const uint32_t packed = ReadPayload32(payload);
  const int nationWithFall = (int)(packed & 0xFF), phase = (int)((packed >> 16) & 0xFF), turn = (int)(packed >> 24);
  const int nation = nationWithFall & 0xF, fall = (nationWithFall >> 4) & 0xF;
  SetNetBusy(kBusyTurnPhase, 1);
  if (fall) NationFalls(fall);
  if (IsGameOverFlagSet()) {  // the game ended here already: no phase of it runs any more
    SetNetBusy(kBusyTurnPhase, 0);
    CheckGameOverFlag();
    return 0;
  }
  if (phase == kPhaseNothing && turn == 0) {  // the turn limit
    DeclareGameOver();
    CheckGameOverFlag();
    SetNetBusy(kBusyTurnPhase, 0);
    return 0;
  }
  GameHeader* h = Header();
  if (nation != h->nationInCharge || phase != h->phase || turn != h->turn) {
    CancelOrderInProgress();  // the phase this machine was in has ended
    if (phase == kPhaseProduction) ConsumeIdleAircraftFuel();
    h->nationInCharge = (u8)nation;
    h->phase = (u8)phase;
    h->turn = (u8)turn;
    RunPhase(phase);
    BroadcastPhaseChanged(nation);
  }
  SetNetBusy(kBusyTurnPhase, 0);
  CheckGameOverFlag();
  return 0;
}

int OnTurnPhaseRequest(int slot, intptr_t payload) {
  if (!InNetworkPlay() || !IsHost() || !payload) return 0;
  if (DropAfterTheEnd(OVCMSG_TURN_PHASE_REQUEST, slot, kNetTurnPhaseRequestSize)) return 0;
  const uint32_t packed = ReadPayload32(payload);
  const int nationWithFall = (int)(packed & 0xFF), code = (int)((packed >> 16) & 0xFF);
  const int nation = SlotNation(slot), fall = (nationWithFall >> 4) & 0xF;
  const GameHeader* h = Header();
  const int phase = code == kRequestEndAction ? kPhaseAction : kPhaseProduction;
  if (fall && fall != nation) {
    Drop("a fall of another nation", OVCMSG_TURN_PHASE_REQUEST, slot, kNetTurnPhaseRequestSize);
    return 0;
  }
  if (!nation || h->nationInCharge != nation || h->phase != phase) {
    Drop("the end of a phase that is not the sender's", OVCMSG_TURN_PHASE_REQUEST, slot, kNetTurnPhaseRequestSize);
    return 0;
  }
  // The sender's window carries its own fall with the end of its production phase alone, and
  // only when its victory label is overdue (EndProductionPhase, RemindVictoryLabel).
  if (fall && (code != kRequestEndProduction || !IsVictoryLabelOverdue())) {
    Drop("a fall the end of the phase does not carry", OVCMSG_TURN_PHASE_REQUEST, slot, kNetTurnPhaseRequestSize);
    return 0;
  }
  if (fall) {
    NationFalls(fall);
    Session()->SendTurnPhaseMessage(nationWithFall, code, h->turn, (uint32_t)time(nullptr));
    CheckGameOverFlag();
  }
  if (code == kRequestEndProduction)
    AdvanceProductionPhaseForGuest();
  else
    AdvancePhaseForGuest();
  return 0;
}

int OnUnitOrder(int, intptr_t payload) {
  if (!InNetworkPlay() || IsHost() || !payload) return 0;
  NetUnitOrder order;
  memcpy(&order, (const void*)payload, sizeof order);
  if (!IsNationLocalHuman(order.nation)) {  // not the echo of this machine's own order
    SetNetBusy(kBusyReplay, 1);
    ReplayNetUnitOrder(order);
    SetNetBusy(kBusyReplay, 0);
  }
  CheckGameOverFlag();
  return 0;
}

int OnUnitOrderRequest(int slot, intptr_t payload) {
  if (!InNetworkPlay() || !IsHost() || !payload) return 0;
  if (DropAfterTheEnd(OVCMSG_UNIT_ORDER_REQUEST, slot, kNetUnitOrderSize)) return 0;
  NetUnitOrder order;
  memcpy(&order, (const void*)payload, sizeof order);
  const GameHeader* h = Header();
  if (order.nation != SlotNation(slot) || order.nation != h->nationInCharge || h->phase != kPhaseAction ||
      !UsedPartyOf(order.party) || GetPartyNation(order.party) != order.nation) {
    Drop("an order that is not the sender's to give now", OVCMSG_UNIT_ORDER_REQUEST, slot, kNetUnitOrderSize);
    return 0;
  }
  // What a person's map clicks and command window can give: an order of a party that may be
  // selected, never the computer's end order (a person ends a phase by asking for it).
  if (order.mode == kModeEndPhase || (UsedPartyOf(order.party)->flags & kPartySelectRefuseMask)) {
    Drop("an order no person can give", OVCMSG_UNIT_ORDER_REQUEST, slot, kNetUnitOrderSize);
    return 0;
  }
  // Carried out under the checks of a person's windows (game/unit_orders.h, design note 5); an
  // order the rules take back completes nothing and goes no further.
  SetNetBusy(kBusyReplay, 1);
  ReplayReceivedOrder(order, 1);
  SetNetBusy(kBusyReplay, 0);
  if (!g_state.replayCompleted) {
    Drop("an order the rules refuse", OVCMSG_UNIT_ORDER_REQUEST, slot, kNetUnitOrderSize);
    return 0;
  }
  SendUnitOrder(&order);  // the requester knows it as its own and skips it
  return 0;
}

void BuildPartyOrderFromNet(const NetUnitOrder& in, PartyOrder* out) {
  PartyOrder o = {};
  o.party = in.party;
  o.partyRecord = GetParty(in.party);
  const PartyRecord* party = o.partyRecord;
  o.hasDestination = party && party->x == in.destX && party->y == in.destY ? 0 : 1;
  o.destX = in.destX;
  o.destY = in.destY;
  o.type = in.mode;
  o.targetX = in.targetX;
  o.targetY = in.targetY;
  o.loadCarrier = in.targetParty;
  o.surrender = in.surrender;
  o.battleSeed = in.battleSeed;
  *out = o;
}

void ReplayNetUnitOrder(const NetUnitOrder& order) { ReplayReceivedOrder(order, 0); }

void ReplayThinkOrder(PartyOrder* order) {
  g_state.replaying = 1;
  ReplayPartyOrder(order);
  g_state.replaying = 0;
  RunNetworkIdleStep();
}

int OnThinkOrder(int, intptr_t payload) {
  if (!InNetworkPlay() || IsHost() || !payload) return 0;
  SetNetBusy(kBusyReplay, 1);
  PartyOrder order;
  if (ReadPartyOrderWire((const u8*)payload, kPartyOrderWireSize, &order)) ReplayThinkOrder(&order);
  SetNetBusy(kBusyReplay, 0);
  CheckGameOverFlag();
  return 0;
}

int OnProduction(int, intptr_t payload) {
  if (!InNetworkPlay() || IsHost() || !payload) return 0;
  const uint8_t* m = (const uint8_t*)payload;
  const int site = (int)GetLe32(m, 16), weapon = (int)GetLe32(m, 20), nation = (int)GetLe32(m, 24);
  if (IsNationLocalHuman(nation)) return 0;  // made here already
  if (!IsProductionPossible(nation, site, weapon)) {
    Drop("a production the site cannot make", OVCMSG_PRODUCTION, 0, kNetProductionSize);
    return 0;
  }
  SetNetBusy(kBusyProduction, 1);
  ApplyNetProduction(nation, site, weapon);
  SetNetBusy(kBusyProduction, 0);
  return 0;
}

int OnProductionRequest(int slot, intptr_t payload) {
  if (!InNetworkPlay() || !IsHost() || !payload) return 0;
  if (DropAfterTheEnd(OVCMSG_PRODUCTION_REQUEST, slot, kNetProductionSize)) return 0;
  const uint8_t* m = (const uint8_t*)payload;
  const int site = (int)GetLe32(m, 16), weapon = (int)GetLe32(m, 20), nation = (int)GetLe32(m, 24);
  const char* why = nation != SlotNation(slot) ? "a production for a nation the sender does not hold"
                                               : WhyProductionRefused(nation, site, weapon);
  if (why) {
    Drop(why, OVCMSG_PRODUCTION_REQUEST, slot, kNetProductionSize);
    return 0;
  }
  SetNetBusy(kBusyProduction, 1);
  BroadcastProductionRelay(nation, site, weapon);
  SetNetBusy(kBusyProduction, 0);
  ApplyNetProduction(nation, site, weapon);
  return 0;
}

int OnLabelEdit(int, intptr_t payload) {
  if (!InNetworkPlay() || IsHost() || !payload) return 0;
  NetLabelEdit e;
  memcpy(&e, (const void*)payload, sizeof e);
  SetNetBusy(kBusyProduction, 1);
  ApplyLabelEdit(e);
  SetNetBusy(kBusyProduction, 0);
  RedrawMapView();
  return 0;
}

int OnLabelEditRequest(int slot, intptr_t payload) {
  if (!InNetworkPlay() || !IsHost() || !payload) return 0;
  if (DropAfterTheEnd(OVCMSG_LABEL_EDIT_REQUEST, slot, kNetLabelEditSize)) return 0;
  NetLabelEdit e;
  memcpy(&e, (const void*)payload, sizeof e);
  // No comment box takes more: a longer comment is refused whole, never cut.
  if (strnlen(e.comment, sizeof e.comment) > kLabelCommentBoxBytes) {
    Drop("a comment longer than the comment box takes", OVCMSG_LABEL_EDIT_REQUEST, slot, kNetLabelEditSize);
    return 0;
  }
  // What the sender's label table offers its nation, worked out from the tables here.
  if (const char* why = WhyLabelChangeNotOffered(SlotNation(slot), e.kind, e.slot, e.index, e.terrain, e.hexX, e.hexY)) {
    Drop(why, OVCMSG_LABEL_EDIT_REQUEST, slot, kNetLabelEditSize);
    return 0;
  }
  SetNetBusy(kBusyProduction, 1);
  ApplyLabelEdit(e);
  SetNetBusy(kBusyProduction, 0);
  Session()->SendLabelEditMessage(e, 0);
  RedrawMapView();
  return 0;
}

int OnReplenishment(int slot, intptr_t payload) {
  if (!InNetworkPlay() || !payload) return 0;
  if (IsHost() && DropAfterTheEnd(OVCMSG_REPLENISHMENT, slot, kNetReplenishmentSize)) return 0;
  const uint8_t* m = (const uint8_t*)payload;
  const int party = (int)GetLe32(m, 20), planes = (int)GetLe32(m, 24);
  // The nation the message names is the sender's (the receive thread checked it on the host):
  // the party must be that nation's.
  if (!UsedPartyOf(party) || GetPartyNation(party) != (int)GetLe32(m, 16)) {
    if (IsHost()) Drop("a replenishment of another nation's party", OVCMSG_REPLENISHMENT, slot, kNetReplenishmentSize);
    return 0;
  }
  // The owner answers what its replenishment pass offered, which is what the host's own pass
  // offered in that nation's replenishment phase (game/replenishment.h, design note 3): a party
  // once a turn, at most the planes offered.
  if (IsHost()) {
    const int offered = GetReplenishmentOffer(party);
    const char* why = offered < 0                        ? "a replenishment the replenishment phase did not offer"
                      : IsReplenishmentOfferTaken(party) ? "a second replenishment of a party in one turn"
                      : planes > offered                 ? "a replenishment of more planes than offered"
                                                         : nullptr;
    if (why) {
      Drop(why, OVCMSG_REPLENISHMENT, slot, kNetReplenishmentSize);
      return 0;
    }
  }
  SetNetBusy(kBusyProduction, 1);
  // The rules refuse what the owner's machine could not have bought (and its own echo).
  const int applied = ApplyNetReplenishment(party, planes);
  SetNetBusy(kBusyProduction, 0);
  if (!applied) {
    if (IsHost()) Drop("a replenishment the rules refuse", OVCMSG_REPLENISHMENT, slot, kNetReplenishmentSize);
    return 0;
  }
  if (IsHost()) {
    TakeReplenishmentOffer(party);
    SendReplenishment(GetPartyNation(party), party, planes, kDpIdAllPlayers);
  }
  return 0;
}

int OnGameOverMessage(int, intptr_t) {
  if (!InNetworkPlay() || IsHost()) return 0;
  SetGameOverFlag();
  return 0;
}

int OnBusyState(int slot, intptr_t payload) {
  if (!IsHost() || !payload || slot <= 0 || slot >= kNetSlotCount) return 0;
  const uint32_t bit = 0x80000000u >> slot;
  if (GetLe32((const uint8_t*)payload, 12))
    g_state.remoteBusy |= bit;
  else
    g_state.remoteBusy &= ~bit;
  return 0;
}

int OnSessionLost(int, intptr_t) {
  // The host's own destroy message normally told of it first.
  if (!g_state.hostLossShown && !IsHost()) DisconnectNotice(0, 1);
  return 0;
}

int DisconnectNotice(int slot, intptr_t payload) {
  GameSession* s = Session();
  if (!s) return 0;
  if (slot >= 0 && slot < kNetSlotCount) g_state.remoteBusy &= ~(0x80000000u >> slot);
  const int hostGone = payload == 1;
  if (hostGone) {
    if (g_state.hostLossShown) return 0;
    g_state.hostLossShown = 1;
  }
  if (s->phase == kNetPhaseConnected || s->phase == kNetPhaseMapSelection) {  // the set-up
    ShowLeaveNotice(hostGone ? -1 : slot, 1);
    if (g_hooks.abortSetUp) g_hooks.abortSetUp();
    return 0;
  }
  if (s->phase == kNetPhaseGameOver) {
    ShowLeaveNotice(slot, 0);
    return 0;
  }
  SetThinkingFlag(0);
  NotifyThinkProgress(-1);
  if (hostGone) {
    ShowLeaveNotice(-1, 1);
  } else if (slot != 0) {
    ShowLeaveNotice(slot, 0);
    if (IsHost()) {
      s->ClearSlotNation(slot);
      s->SendRequestSendOrder();
      s->playerLeft = 0;
    }
  } else {
    ShowLeaveNotice(0, 1);  // the host said it leaves
  }
  if (g_hooks.playerLeft) g_hooks.playerLeft();  // a departure during play ends the game
  return 0;
}

// ---------------------------------------------------------------- fall and notices

void NationFalls(int nation) {
  const NationRecord* record = GetNation(nation);
  if (record && !record->turnOfFall) ApplyNationFallByCommand(nation);
}

void ShowLeaveNotice(int slot, int closing) {
  char text[96];
  if (slot < 0) {
    snprintf(text, sizeof text, "%s", kLostText);
  } else {
    GameSession* s = Session();
    snprintf(text, sizeof text, kLeaveText, s ? s->GetDepartedSlotName(slot) : "");
  }
  if (g_hooks.showLeaveNotice) {
    g_hooks.showLeaveNotice(text, closing);
  } else if (closing) {
    CloseSessionCallback();
  }
}

void CloseSessionCallback() {
  if (GameSession* s = Session()) s->CloseGameSession();
}

// ---------------------------------------------------------------- the start of play

void PrepareNetworkGameTables() {
  ResetFixedRandom();
  ResetGameFlags();
  SetGameFileState(kGameFileNewGame);
  SortNationWeaponLists();
  memset(GetTurnStatsTable(), 0, sizeof(TurnStats) * kNationCount * kTurnStatsTurns);
  ResetAllParties();
  ApplySiteKindDefaults();
  InitSitesForGame();
}

int BeginNetworkPhases() {
  GameHeader* h = Header();
  SetNetBusy(kBusySetUp, 0);
  // Play starts with nobody busy: no guest's work of play can have begun before the host's
  // first position, so whatever the host holds of a guest's busy state is stale.
  if (IsHost()) g_state.remoteBusy = 0;
  if (IsLocalGame() || IsHost()) {
    SendTurnPhase(h->nationInCharge, h->phase, h->turn);
    return 1;
  }
  h->phase = 255;  // waiting for the host
  return 0;
}

// ---------------------------------------------------------------- idle step

int RunNetworkIdleStep() {
  if (IsLocalGame()) return 0;
  if (!IsHost()) return 0;  // a guest's machine has nothing to do by itself
  if (IsGameOverFlagSet()) return 0;  // the results come next: no phase runs any more
  if (IsPhaseStepPending()) RunPendingPhases();
  if (GetThinkingFlag() && !IsNetworkBusy() && ComputerPlaysHere()) NotifyThinkProgress(StepThinkAction());
  return 0;
}

int HasNetworkIdleWork() {
  if (IsLocalGame() || !IsHost() || IsNetworkBusy() || IsGameOverFlagSet()) return 0;
  if (IsPhaseStepPending()) return 1;
  return GetThinkingFlag() && ComputerPlaysHere();
}

int FindSlotOfNation(int nation) {
  for (int slot = 0; slot < kNetSlotCount; ++slot)
    if (SlotNation(slot) == nation) return slot;
  return -1;
}

// ---------------------------------------------------------------- installation

void InstallNetPlayHooks() {
  static const RelayHooks kRelays = {SendTurnPhaseRelay,      RequestTurnPhaseRelay,   RelayUnitOrderNow,
                                     IsNetworkBusy,           NetTurnStart,            BroadcastLabelEditRelay,
                                     RequestLabelEditRelay,   RelayReplenishmentNow,   BroadcastProductionRelay,
                                     RequestProductionRelay};
  SetRelayHooks(&kRelays);
  GetThinkHooks()->broadcastThinkOrder = BroadcastThinkOrderRelay;
  SetNetEventHandler(OVCMSG_DISCCONECT, DisconnectNotice);
  SetNetEventHandler(OVCMSG_SESSION_LOST, OnSessionLost);
  SetNetEventHandler(OVCMSG_BUSY_STATE, OnBusyState);
  SetNetEventHandler(OVCMSG_GAME_OVER, OnGameOverMessage);
  SetNetEventHandler(OVCMSG_TURN_PHASE, OnTurnPhase);
  SetNetEventHandler(OVCMSG_TURN_PHASE_REQUEST, OnTurnPhaseRequest);
  SetNetEventHandler(OVCMSG_UNIT_ORDER, OnUnitOrder);
  SetNetEventHandler(OVCMSG_UNIT_ORDER_REQUEST, OnUnitOrderRequest);
  SetNetEventHandler(OVCMSG_PRODUCTION, OnProduction);
  SetNetEventHandler(OVCMSG_PRODUCTION_REQUEST, OnProductionRequest);
  SetNetEventHandler(OVCMSG_THINK_ORDER, OnThinkOrder);
  SetNetEventHandler(OVCMSG_LABEL_EDIT, OnLabelEdit);
  SetNetEventHandler(OVCMSG_LABEL_EDIT_REQUEST, OnLabelEditRequest);
  SetNetEventHandler(OVCMSG_REPLENISHMENT, OnReplenishment);
  GetNetResetHooks()->resetBusyState = ResetNetPlayState;
}
