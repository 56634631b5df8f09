// net_person.cpp -- the scripted person: clicks, commands, the production dialog, labels and
// the answers to the dialogs, each through the entry point its window calls; the map view's
// clicks through the view's own decisions (display/map_view_input.h), with the person in the
// window's place for the popup and the production dialog.
#include "tests/core/net_person.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/production_dialog.h"
#include "dialogs/unit_dialogs.h"
#include "display/display_country.h"
#include "display/label_table.h"
#include "display/map_render.h"
#include "display/map_view_input.h"
#include "display/map_view_popup.h"
#include "display/tool_panel.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/hex_geometry.h"
#include "game/hex_marks.h"
#include "game/labels.h"
#include "game/move_range.h"
#include "game/order_commands.h"
#include "game/selection.h"
#include "game/turn_driver.h"
#include "game/unit_orders.h"
#include "network/net_play.h"
#include "network/play_mode.h"

namespace {

enum {
  kOrdersPerPhase = 5,  // a person gives a few orders, then ends the phase
  kVictoryLabelLatestTurn = 9,  // the reminder's turn: by then a person who means to has placed its victory label
};

const int kInside = kPartyAboard | kPartyStored | kPartyStoredReplenishing;

// The person whose click on the map is under way: the window's part of it comes back to it.
ScriptedPerson* g_clicking = nullptr;

void PersonSeesWaitDialog() {
  if (g_clicking) g_clicking->SeeWaitDialog();
}
void PersonChoosesFromPopup() {
  if (g_clicking) g_clicking->ChooseFromPopup();
}
void PersonRunsProduction() {
  if (g_clicking) g_clicking->RunProductionDialog();
}
// The right press sends the command window its cancel command.
void CommandWindowCancel() { OnOrderCommand(kCommandCancel); }

// The map view as the person sees it: no cursor to blink; the wait dialog it notices.
const MapClickUi kPersonUi = {nullptr, PersonSeesWaitDialog, PersonRunsProduction, nullptr, PersonChoosesFromPopup,
                              CommandWindowCancel};

// A button of the command window (row 0-4 a mode, 5 cancel), as a click sends it.
int PressCommand(int row) {
  UpdateCommandButtons();
  return OnOrderCommand(kCommandBattle + row);
}

std::vector<int> EnabledCommands() {
  UpdateCommandButtons();
  std::vector<int> rows;
  for (int row = 0; row < kCommandButtonCount - 1; ++row)
    if (GetCommandButtonState(row)) rows.push_back(row);
  return rows;
}

int IsIdle() { return GetPartyOrderState()->state == kOrderIdle; }

}  // namespace

void PersonCounts::Add(const PersonCounts& o) {
  selections += o.selections;
  moves += o.moves;
  confirmed += o.confirmed;
  takenBack += o.takenBack;
  battles += o.battles;
  battlesCalledOff += o.battlesCalledOff;
  boarded += o.boarded;
  unloaded += o.unloaded;
  stowed += o.stowed;
  merged += o.merged;
  transformed += o.transformed;
  produced += o.produced;
  productionsCancelled += o.productionsCancelled;
  replenished += o.replenished;
  replenishRefused += o.replenishRefused;
  labelsPlaced += o.labelsPlaced;
  labelsCleared += o.labelsCleared;
  victoryLabelsPlaced += o.victoryLabelsPlaced;
  phasesEnded += o.phasesEnded;
  waited += o.waited;
  clicksAmiss += o.clicksAmiss;
}

std::string PersonCounts::Describe() const {
  char text[520];
  snprintf(text, sizeof text,
           "selections %d, moves %d (confirmed %d, taken back %d), battles %d (called off %d), boarded %d, "
           "unloaded %d, stowed %d, merged %d, transformed %d, produced %d (dialogs cancelled %d), replenished %d "
           "(refused %d), labels placed %d cleared %d, victory labels %d, phases ended %d, waited %d (clicks amiss "
           "%d)",
           selections, moves, confirmed, takenBack, battles, battlesCalledOff, boarded, unloaded, stowed, merged,
           transformed, produced, productionsCancelled, replenished, replenishRefused, labelsPlaced, labelsCleared,
           victoryLabelsPlaced, phasesEnded, waited, clicksAmiss);
  return text;
}

int ScriptedPerson::Chance(int percent) { return (int)(rng_() % 100) < percent; }
int ScriptedPerson::Pick(int count) { return count > 0 ? (int)(rng_() % (uint32_t)count) : 0; }

// A click on the map, whatever the map view makes of it, and what it did checked: while some
// machine is busy (the wait dialog is due) it brings up the wait dialog and changes nothing else;
// otherwise no wait dialog comes up.
int ScriptedPerson::Click(int x, int y) {
  const int waitDue = ShouldShowWaitForOthers();
  const PartyOrderState before = *GetPartyOrderState();
  sawWait_ = 0;
  g_clicking = this;
  const int result = ClickMapHex(x, y, &kPersonUi);
  g_clicking = nullptr;
  const PartyOrderState* after = GetPartyOrderState();
  const int orderKept = after->state == before.state && after->party == before.party && after->mode == before.mode;
  counts.waited += sawWait_;
  if (waitDue ? !sawWait_ || result != kMapClickNothing || !orderKept : sawWait_) ++counts.clicksAmiss;
  return result;
}

// One level of the order taken back: the command window's cancel button, or a right press on
// the map, which sends the window the same command.
void ScriptedPerson::TakeBack() {
  if (Chance(30))
    PressMapRightButton(&kPersonUi);
  else
    PressCommand(kCommandCancel - kCommandBattle);
}

int ScriptedPerson::Act() {
  if (held_ || IsLocalGame() || !GetGameInProgress()) return 0;
  // What the screen shows: its own nation's turn (the tool panel's nation, its buttons enabled)
  // in the action or production phase, and whether it pressed the end button there. Whether a
  // click is taken is the map view's to say (Click).
  const GameHeader* h = GetGameHeader();
  const int nation = h->nationInCharge;
  if (!IsNationLocalHuman(nation) || (h->phase != kPhaseAction && h->phase != kPhaseProduction)) return 0;
  const int position = h->turn * 65536 + nation * 256 + h->phase;
  if (position != position_) {
    position_ = position;
    ordersThisPhase_ = 0;
    producedThisPhase_ = 0;
    endPressed_ = 0;
  }
  if (endPressed_) return 0;  // it waits for the next phase
  BuildHexMarks();  // the map view as the person sees it: which hexes are seen, what stands there
  PlaceVictoryLabel();
  if (h->phase == kPhaseProduction) {
    if (!producedThisPhase_) {
      producedThisPhase_ = DoProduction();  // again later when the wait dialog turned it away
      return 1;
    }
    EndPhase();
    return 1;
  }
  // An action phase without a deployed party ends by itself: there is nothing to press.
  if (!CountDeployedParties(nation)) return 0;
  if (ordersThisPhase_ < kOrdersPerPhase && Chance(85)) {
    ++ordersThisPhase_;
    DoOrder();
    return 1;
  }
  if (Chance(60)) DoLabel();
  EndPhase();
  return 1;
}

void ScriptedPerson::ClickMeanwhile() {
  const GameHeader* h = GetGameHeader();
  const int nation = h->nationInCharge;
  const int position = h->turn * 65536 + nation * 256 + h->phase;
  if (held_ || IsLocalGame() || !GetGameInProgress() || !IsNationLocalHuman(nation) || !IsIdle()) return;
  if (position == position_ && endPressed_) return;
  if (h->phase == kPhaseAction) {
    for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
      const int p = (nation - 1) * kPartySlotsPerNation + slot;
      const PartyRecord* party = GetParty(p);
      if (party->weapon == kNoIndex || !IsOnMap(party->x, party->y) || GetHexCell(party->x, party->y)->party != p)
        continue;
      Click(party->x, party->y);
      return;
    }
  } else if (h->phase == kPhaseProduction) {
    for (int i = 0; i < kSiteCount; ++i) {
      const SiteRecord* site = GetSite(i);
      if (site->kind == kSiteFree || site->owner != nation || !IsOnMap(site->x, site->y)) continue;
      Click(site->x, site->y);
      return;
    }
  }
}

void ScriptedPerson::EndPhase() {
  if (!IsIdle()) FinishOrder();  // a person closes the order before pressing the end button
  int disable = 0;
  if (PressEndPhaseButton(&disable) && disable) {  // refused while someone is busy
    ++counts.phasesEnded;
    endPressed_ = 1;
  }
}

void ScriptedPerson::DoOrder() {
  const int nation = GetGameHeader()->nationInCharge;
  std::vector<int> parties;
  for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
    const int p = (nation - 1) * kPartySlotsPerNation + slot;
    const PartyRecord* party = GetParty(p);
    if (party->weapon != kNoIndex && !(party->flags & kPartySelectRefuseMask) && IsOnMap(party->x, party->y))
      parties.push_back(p);
  }
  if (parties.empty()) return;
  const int p = parties[(size_t)Pick((int)parties.size())];
  const PartyRecord* party = GetParty(p);
  const int x = party->x, y = party->y;
  const int inside = (party->flags & kInside) != 0;
  // A click on its hex selects it, or opens the unit popup of a hex of several units, from
  // which the person chooses it.
  wanted_ = p;
  Click(x, y);
  wanted_ = kNoIndex;
  const PartyOrderState* selected = GetPartyOrderState();
  if (selected->state != kOrderSelected || selected->party != p) {
    FinishOrder();
    return;
  }
  ++counts.selections;

  // A command from where it stands (an attack when an enemy is in reach, a landing for a party
  // that lost planes), or a walk.
  const int damaged = party->strength < 10;
  std::vector<int> commands = EnabledCommands();
  const int canFight = !commands.empty() && commands[0] == 0;
  int canStow = 0;
  for (int row : commands) canStow |= row == 3;
  int canMerge = 0;
  for (int row : commands) canMerge |= row == 1;
  if (damaged && canStow && Chance(70))
    commands.assign(1, 3);
  else if (canMerge && Chance(60))
    commands.assign(1, 1);  // a partner of its kind is next to it
  else if (!commands.empty() && !Chance(canFight ? 50 : 15))
    commands.clear();
  if (commands.empty()) {
    // Where to: towards the nearest enemy, onto a hex of its own nation (a carrier, a site, a
    // partner to merge with), or anywhere it reaches.
    std::vector<int> reached, own;
    int best = -1, bestDistance = 1000;
    for (int hy = 0; hy < kMapSize; ++hy) {
      for (int hx = 0; hx < kMapSize; ++hx) {
        if ((hx == x && hy == y) || !IsHexReached(hx, hy)) continue;
        const int hex = hy * kMapSize + hx;
        reached.push_back(hex);
        const HexCell* cell = GetHexCell(hx, hy);
        if ((cell->party != kNoIndex && GetPartyNation(cell->party) == nation) ||
            (cell->site != kNoIndex && GetSite(cell->site)->owner == nation))
          own.push_back(hex);
      }
    }
    if (reached.empty()) {
      FinishOrder();
      return;
    }
    const int aim = damaged && !own.empty() && Chance(60) ? 50 : Pick(100);  // a damaged party goes home
    if (aim < 45) {  // the nearest enemy party or site the nation knows of
      for (int q = 0; q < kPartyCount; ++q) {
        const PartyRecord* other = GetParty(q);
        if (other->weapon == kNoIndex || GetPartyNation(q) == nation || !IsOnMap(other->x, other->y)) continue;
        for (int hex : reached) {
          const int d = GetHexDistance(hex % kMapSize, hex / kMapSize, other->x, other->y);
          if (d < bestDistance) bestDistance = d, best = hex;
        }
      }
    }
    int target = best;
    if (target < 0 || aim >= 45) {
      target = !own.empty() && aim >= 45 && aim < 70 ? own[(size_t)Pick((int)own.size())]
                                                      : reached[(size_t)Pick((int)reached.size())];
    }
    if (Click(target % kMapSize, target / kMapSize) != kMapClickMoved) {
      if (IsIdle()) ++counts.moves;  // an ambush ended the order during the walk
      FinishOrder();
      return;
    }
    ++counts.moves;
    commands = EnabledCommands();
    std::vector<int> closing;  // the commands that close the order at the destination
    for (int row : commands)
      if (row != 3 || damaged || Chance(30)) closing.push_back(row);
    for (int row : closing)
      if ((row == 4 || row == 1) && Chance(60)) closing.assign(1, row);  // board the carrier, merge
    if (closing.empty() || !Chance(60)) {
      if (Chance(70)) {
        const PartyOrderState* o = GetPartyOrderState();
        if (Click(o->destX, o->destY) == kMapClickCompleted) {
          ++counts.confirmed;
          counts.unloaded += inside;
        }
      } else {
        TakeBack();
        ++counts.takenBack;
      }
      FinishOrder();
      return;
    }
    commands = closing;
  }
  const int row = commands[(size_t)Pick((int)commands.size())];
  PressCommand(row);
  if (row == 0 || row == 1) {  // battle or merge: the targets are marked; a click on one
    std::vector<int> marked;
    for (int hy = 0; hy < kMapSize; ++hy)
      for (int hx = 0; hx < kMapSize; ++hx)
        if (HasAttackMark(hx, hy)) marked.push_back(hy * kMapSize + hx);
    if (!marked.empty()) {
      const int target = marked[(size_t)Pick((int)marked.size())];
      Click(target % kMapSize, target / kMapSize);
      if (row == 1 && IsIdle()) ++counts.merged;
    }
  } else if (IsIdle()) {
    if (row == 2) ++counts.transformed;
    if (row == 3) ++counts.stowed;
    if (row == 4) ++counts.boarded;
  }
  FinishOrder();
}

void ScriptedPerson::FinishOrder() {
  for (int tries = 0; tries < 8 && !IsIdle(); ++tries) {
    const PartyOrderState* o = GetPartyOrderState();
    if (o->mode != kModeMove) {
      TakeBack();  // out of the mode first
      continue;
    }
    if (o->state == kOrderMoved && Chance(60) && Click(o->destX, o->destY) == kMapClickCompleted) {
      ++counts.confirmed;
      continue;
    }
    if (o->state == kOrderMoved) ++counts.takenBack;
    TakeBack();
  }
}

// A label through the label table's own decisions: a box picked up, dropped on a hex, or the
// delete button.
void ScriptedPerson::DoLabel() {
  const int nation = GetGameHeader()->nationInCharge;
  const int bit = 1 << (nation - 1);
  const int kind = Pick(3);
  int page, number, x, y;
  if (kind == 0) {  // a unit label on a party this nation sees (placed again: moved)
    std::vector<int> seen;
    for (int p = 0; p < kPartyCount; ++p) {
      const PartyRecord* party = GetParty(p);
      if (party->weapon == kNoIndex || !IsOnMap(party->x, party->y)) continue;
      const HexCell* cell = GetHexCell(party->x, party->y);
      if ((cell->sightMask & bit) && cell->party == p) seen.push_back(p);
    }
    if (seen.empty()) return;
    page = kLabelPageUnits;
    number = 1 + Pick(4);
    const PartyRecord* party = GetParty(seen[(size_t)Pick((int)seen.size())]);
    x = party->x;
    y = party->y;
  } else if (kind == 1) {  // a terrain or site label on a hex of the map
    page = kLabelPageSites;
    number = 1 + Pick(4);
    x = Pick(kMapSize);
    y = Pick(kMapSize);
    if (GetHexCell(x, y)->terrain == 0) return;
  } else {  // the delete button on a placed label
    std::vector<std::pair<int, int>> placed;
    for (int p = kLabelPageUnits; p <= kLabelPageSites; ++p)
      for (int n = 1; n <= kLabelsPerKind; ++n)
        if (!WhyLabelDeleteRefused(p, n)) placed.push_back({p, n});
    if (placed.empty()) return;
    const std::pair<int, int> label = placed[(size_t)Pick((int)placed.size())];
    DeleteLabelOfPage(nation, label.first, label.second);
    ++counts.labelsCleared;
    return;
  }
  const char* refusal = nullptr;
  if (!CheckLabelPickUp(page, number, &refusal) || !MayLabelDragPlace(page)) return;
  LabelPlacement placement;
  DecideLabelPlacement(nation, page, number, x, y, &placement);
  if (ApplyLabelPlacement(placement)) ++counts.labelsPlaced;
}

// In a game with victory labels: the person drags its victory-condition label (label 1 of the
// label table's victory page) onto one of its buildings, or onto one of its parties it sees,
// as the game's label kind asks; some time before the reminder turn, at the latest in it.
// Refused (a building or party that already carries one of its labels), it tries again later.
void ScriptedPerson::PlaceVictoryLabel() {
  const GameHeader* h = GetGameHeader();
  if (!GetVictoryLabelFlag() || forgetsVictoryLabel_ || HasLabel(kLabelPageVictory, 1, 1)) return;
  if (h->turn < kVictoryLabelLatestTurn && !Chance(25)) return;
  const int nation = h->nationInCharge;
  // Where it may go: its own buildings, or the hexes of its own parties it sees.
  std::vector<std::pair<int, int>> own;
  if (GetVictoryLabelKind() == 1) {
    for (int i = 0; i < kSiteCount; ++i) {
      const SiteRecord* site = GetSite(i);
      if (site->kind != kSiteFree && site->owner == nation && IsOnMap(site->x, site->y)) own.push_back({site->x, site->y});
    }
  } else {
    for (int slot = 0; slot < kPartySlotsPerNation; ++slot) {
      const PartyRecord* party = GetParty((nation - 1) * kPartySlotsPerNation + slot);
      if (party->weapon == kNoIndex || !IsOnMap(party->x, party->y)) continue;
      const HexCell* cell = GetHexCell(party->x, party->y);
      if (cell->party == (nation - 1) * kPartySlotsPerNation + slot && (cell->sightMask >> (nation - 1) & 1))
        own.push_back({party->x, party->y});
    }
  }
  if (own.empty()) return;
  const std::pair<int, int> hex = own[(size_t)Pick((int)own.size())];
  // The drag from the victory page onto that hex, as the label table takes it.
  const char* refusal = nullptr;
  if (!CheckLabelPickUp(kLabelPageVictory, 1, &refusal) || !MayLabelDragPlace(kLabelPageVictory)) return;
  LabelPlacement placement;
  DecideLabelPlacement(nation, kLabelPageVictory, 1, hex.first, hex.second, &placement);
  if (ApplyLabelPlacement(placement)) ++counts.victoryLabelsPlaced;
}

// A click on some of its sites; where the site can produce, the map view opens the production
// dialog, which the person goes through (RunProductionDialog). 0 when the wait dialog came up
// instead (the person stops there).
int ScriptedPerson::DoProduction() {
  const int nation = GetGameHeader()->nationInCharge;
  for (int i = 0; i < kSiteCount; ++i) {
    const SiteRecord* site = GetSite(i);
    if (site->kind == kSiteFree || site->owner != nation || !IsOnMap(site->x, site->y) || !Chance(60)) continue;
    Click(site->x, site->y);
    if (sawWait_) return 0;
  }
  return 1;
}

// The production dialog of the selected site, as its window runs it: the units chosen (maybe
// one taken back again), then OK or Cancel.
void ScriptedPerson::RunProductionDialog() {
  const int nation = GetGameHeader()->nationInCharge;
  SetProductionDialogRunning(1);
  if (OpenProduction(GetSelectedSiteIndex(), GetDisplayCountry()) == kProductionCannot) {
    SetProductionDialogRunning(0);  // "この建物では生産できません。" and nothing changes
    return;
  }
  const int mask = GetSite(GetSelectedSiteIndex())->productionMask;
  if (Chance(40)) {  // another category button of the site
    const int category = Pick(3);
    if (mask & (1 << category)) SetProductionCategory(category);
  }
  const ProductionState* state = GetProductionState();
  const int wanted = 1 + Pick(3);
  int chosen = 0;
  for (int n = 0; n < wanted && CanAddProduction(); ++n) {
    std::vector<int> affordable;
    for (int c = 0; c < state->candidateCount; ++c)
      if (IsCandidateAffordable(c)) affordable.push_back(c);
    if (affordable.empty()) break;
    chosen += ProductionAdd(affordable[(size_t)Pick((int)affordable.size())]);
  }
  if (chosen && Chance(20)) {  // one taken back again
    for (int item = 0; item < kStockEntries; ++item) {
      if (!IsStockItemChosen(item)) continue;
      int next = -1;
      chosen -= ProductionRemove(item, &next);
      break;
    }
  }
  if (Chance(85)) {
    const int before = CountPartiesOfNation(nation);
    EndProductionDialog(kProductionCmdOk);
    counts.produced += CountPartiesOfNation(nation) - before;
  } else {
    EndProductionDialog(kProductionCmdCancel);
    ++counts.productionsCancelled;
  }
  SetProductionDialogRunning(0);
}

// The unit popup: the person reads the items and clicks the one of the party it means (a
// carrier's own entry in its submenu for a carrier), or dismisses the menu when none is. The
// view hands the chosen item's unit on after the menus have gone.
void ClickUnitInPopup(int unit) {
  int id = 0;
  for (int i = 0; i < GetPopupAppendCount(); ++i) {
    const PopupAppend* a = GetPopupAppend(i);
    const UnitPopupItem* item = a->kind == kPopupItem ? GetPopupItem(a->item) : nullptr;
    if (item && item->unit == unit) id = a->id;
  }
  const int chosen = id ? FindPopupMenuUnit(id) : (int)kNoIndex;
  ResetUnitPopupMenus();
  ChooseMapPopupUnit(chosen);
}

void ScriptedPerson::ChooseFromPopup() { ClickUnitInPopup(wanted_); }

int ScriptedPerson::AnswerForecast() {
  if (Chance(85)) {
    ++counts.battles;
    return 1;
  }
  ++counts.battlesCalledOff;
  return 0;
}

int ScriptedPerson::ChooseCarrier() {
  // The boarding dialog's own list, of which the person picks one it offers (not greyed out).
  PlaceOnEntry entries[kPlaceOnMaxEntries];
  int count = 0;
  BuildPlaceOnList(GetOrderHexCopy(), entries, &count);
  std::vector<int> carriers;
  for (int i = 0; i < count; ++i)
    if (entries[i].available) carriers.push_back(entries[i].unit);
  if (carriers.empty() || !Chance(90)) return kNoIndex;  // the boarding dialog cancelled
  return carriers[(size_t)Pick((int)carriers.size())];
}

int ScriptedPerson::AnswerReplenishment() {
  if (Chance(60)) {
    ++counts.replenished;
    return 1;
  }
  ++counts.replenishRefused;
  return 0;
}
