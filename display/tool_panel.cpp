// tool_panel.cpp -- the tool panel's rules: buttons, images, the phase icon, the zoom pair, the
// network enables and the end-phase button.
#include "display/tool_panel.h"

#include "display/menu_state.h"
#include "game/control_predicates.h"
#include "game/game_records.h"
#include "game/game_tables.h"
#include "game/turn_driver.h"
#include "network/play_mode.h"
#include "network/relay_hooks.h"
#include "support/machine_state.h"

namespace {

// Answers the panel window's questions from ids, phases and flags, without touching a window. Rows
// must stay in id order from 3100 without gaps, because the lookup uses the id minus 3100 as
// index. The one changing value is the end-phase flag: a network press sets it, and a phase change
// or ClearEndPhasePressed clears it.
const ToolButtonPlace kButtons[kToolButtonCount] = {
    {kToolNextUnit, 4, 24, 72, 20, 0},
    {kToolNextSite, 76, 24, 72, 20, 0},
    {kToolUnitTable, 4, 44, 72, 20, kCmdUnitTable},
    {kToolLabelTable, 76, 44, 72, 20, kCmdLabelTable},
    {kToolSideInfo, 4, 64, 72, 20, kCmdNationWindow},
    {kToolStatusTable, 76, 64, 72, 20, kCmdStatusTable},
    {kToolHqMap, 4, 88, 72, 20, kCmdHqWindow},
    {kToolEnlargedView, 76, 88, 72, 20, kCmdZoom},
    {kToolWideView, 76, 88, 72, 20, kCmdZoom},
    {kToolSelectedUnit, 4, 108, 72, 20, kCmdUnitInfo},
    {kToolSelectedTerrain, 76, 108, 72, 20, kCmdTerrainInfo},
    {kToolWeapons, 4, 128, 72, 20, kCmdWeaponWindow},
    {kToolTerrainInfo, 76, 128, 72, 20, kCmdTerrainList},
    {kToolEndPhase, 4, 152, 144, 20, 0},
};

int g_endPhasePressed = 0;  // this machine pressed End Phase in a network game; cleared at the phase change
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kEndPhasePressedPerMachine = RegisterMachineState(&g_endPhasePressed, sizeof g_endPhasePressed);

}  // namespace

const ToolButtonPlace* GetToolPanelButtons() { return kButtons; }

const ToolButtonPlace* FindToolPanelButton(int id) {
  int row = id - kToolButtonFirst;
  return row >= 0 && row < kToolButtonCount ? &kButtons[row] : nullptr;
}

int ToolPanelButtonBitmap(int id, int phase, int selected, int disabled) {
  if (id < kToolButtonFirst || id > kToolEndTurnImage) return 0;
  // The id is swapped before the offset is added: a pushed 3113 gives 8228, but 8229 in the
  // production phase.
  if (id == kToolEndPhase && phase == kPhaseProduction) id = kToolEndTurnImage;
  return id + (selected ? kToolImagePushed : disabled ? kToolImageDisabled : kToolImageNormal);
}

int PhaseIconIndex(int phase) {
  if (phase >= 0 && phase <= 2) return phase;
  // Six phases share five icons, so phases 2 and 3 both give icon 2.
  if (phase >= 3 && phase <= 5) return phase - 1;
  return 0;
}

int PhaseIconSourceX(int nation, int phase) {
  if (nation < 1 || nation > 4) nation = 1;
  // Nation 3 in phase 4: 2 * 5 * 32 + 3 * 32 = 416.
  return (nation - 1) * 5 * kToolPhaseIconWidth + PhaseIconIndex(phase) * kToolPhaseIconWidth;
}

int VisibleZoomButton(int zoomState) { return zoomState == 1 ? kToolWideView : kToolEnlargedView; }

int ComputeToolPanelPhaseEnables(int localGame, int nationLocalHuman, int enables[kToolButtonCount]) {
  g_endPhasePressed = 0;
  // The array stays unwritten here, so the caller must test the result before reading it.
  if (localGame) return 0;
  for (int row = 0; row < kToolButtonCount; row++) {
    int id = kToolButtonFirst + row;
    enables[row] = id == kToolHqMap || id == kToolWeapons || id == kToolTerrainInfo ? 1 : (nationLocalHuman ? 1 : 0);
  }
  return 1;
}

int IsEndPhasePressed() { return g_endPhasePressed; }
void ClearEndPhasePressed() { g_endPhasePressed = 0; }

int PressEndPhaseButton(int* disableButton) {
  if (disableButton) *disableButton = 0;
  if (!IsLocalGame()) {
    if (!IsNationLocalHuman(GetGameHeader()->nationInCharge) || IsAnyoneBusy()) return 0;
    if (disableButton) *disableButton = 1;
    // Set before the phase is ended, because the phase change that may follow clears the flag; set
    // afterwards, it would stand in the new phase.
    g_endPhasePressed = 1;
  }
  int phase = GetGameHeader()->phase;
  // In any other phase the press still counts as taken and returns 1, but ends nothing.
  if (phase == kPhaseAction) EndActionPhase();
  else if (phase == kPhaseProduction) EndProductionPhase();
  return 1;
}
