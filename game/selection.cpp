// selection.cpp -- the selected hex and the viewing nation.
#include "game/selection.h"

#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "game/fog_of_war.h"
#include "game/game_tables.h"
#include "network/play_mode.h"
#include "support/machine_state.h"

namespace {

SelectedHex g_selected = {0, 0, 0, 0, kNoIndex, kNoIndex, nullptr, nullptr, nullptr};
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kSelectedPerMachine = RegisterMachineState(&g_selected, sizeof g_selected);

}  // namespace

SelectedHex* GetSelectedHex() { return &g_selected; }

void ResetSelectedHex() {
  g_selected = SelectedHex{0, 0, 0, 0, kNoIndex, kNoIndex, nullptr, nullptr, nullptr};
}

void SelectHex(int x, int y, int refresh) {
  // Off the map the old unit and site are cleared along with the hex.
  if (!IsOnMap(x, y)) {
    ResetSelectedHex();
  } else {
    HexCell* cell = GetHexCell(x, y);
    g_selected.x = (u8)x;
    g_selected.y = (u8)y;
    // Terrain and owner are copies taken now; a later change to the cell shows through the cell
    // pointer but not here until the hex is selected again.
    g_selected.terrain = cell->terrain;
    g_selected.owner = cell->owner;
    g_selected.cell = cell;
    SiteRecord* site = GetSite(cell->site);
    g_selected.site = site ? cell->site : (u8)kNoIndex;
    // A site on a hex without an owner keeps its index but has no record, so a valid index does
    // not promise a record.
    g_selected.siteRecord = site && cell->owner != 0 ? site : nullptr;
    SetSelectedUnit(cell->party);
  }
  // Runs last, and also after a reset, so the windows read the finished selection.
  if (refresh) RefreshToolWindows();
}

void SetSelectedUnit(int party) {
  PartyRecord* record = GetParty(party);
  g_selected.unit = record ? (u8)party : (u8)kNoIndex;
  g_selected.unitRecord = record;
}

// For x = 5 and y = 3 this is 5 + 3 * 256 = 773.
int GetSelectedHexXY() { return g_selected.x | (g_selected.y << 8); }
HexCell* GetSelectedHexCell() { return g_selected.cell; }
int GetSelectedUnitIndex() { return g_selected.unit; }
PartyRecord* GetSelectedUnitRecord() { return g_selected.unitRecord; }
int GetSelectedSiteIndex() { return g_selected.site; }

void SetViewingCountry(int nation, int redraw) {
  if (nation < 1 || nation > kNationCount) return;
  GetGameHeader()->sightNation = (u8)nation;
  if (redraw) RedrawMapView();
}

void UpdateViewingCountry(int redraw) {
  if (IsLocalGame()) {
    const NationRecord* current = GetNation(GetGameHeader()->nationInCharge);
    if (current && current->controller != kControllerComputer)
      GetGameHeader()->sightNation = GetGameHeader()->nationInCharge;
  } else {
    // This index counts from 0 while sightNation counts from 1; one out of range keeps the
    // previous view.
    int own = GetLocalPlayerNationIndex();
    if (own >= 0 && own < kNationCount) GetGameHeader()->sightNation = (u8)(own + 1);
  }
  // Done even when the viewing nation stays the same, and before the redraw so the map is drawn
  // with the new fog.
  RecomputeFog();
  if (redraw) RedrawMapView();
}

int IsHexSeenByViewer(const HexCell* cell) {
  if (!cell) return 0;
  int viewer = GetGameHeader()->sightNation;
  // Nation 3 tests bit 2 of the mask. The range test comes first because nation 0 would shift by
  // -1, which is undefined.
  if (viewer >= 1 && viewer <= kNationCount && ((cell->sightMask >> (viewer - 1)) & 1)) return 1;
  const PartyRecord* party = GetParty(cell->party);
  return party && party->weapon != kNoIndex && (party->flags & kPartyInOrder) && !IsComputerOrRemoteInControl();
}
