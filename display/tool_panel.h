// tool_panel.h -- the tool panel's rules: its fourteen buttons (places, images, actions), the
// phase icon, which zoom button shows, the buttons enabled at a phase change in a network game,
// and the end-phase button with its pressed flag.
//
// Portable: the window (tool_panel_win32.cpp) asks these and moves, enables and draws its
// buttons as they answer; the end-phase button's whole rule runs here.
#pragma once

enum {
  kToolPanelClientWidth = 152,
  kToolPanelClientHeight = 176,
  kToolPanelBackground = 8100,  // 152 x 176: frame, button wells, turn and phase labels
  kToolPhaseSheet = 136,        // 640 x 16: per nation five 32 x 16 phase icons
  kToolPhaseIconWidth = 32,
  kToolPhaseIconHeight = 16,
  kToolPhaseIconX = 116,        // where the phase icon goes
  kToolPhaseIconY = 4,
  kToolTurnX = 40,              // where the turn number goes ("%03d", 14-pixel gothic)
  kToolTurnY = 6,
  kToolTurnFontHeight = 14,
};

// Button ids; 3114 is no button, only the end-of-turn images of 3113 in the production phase.
enum {
  kToolNextUnit = 3100,
  kToolNextSite = 3101,
  kToolUnitTable = 3102,
  kToolLabelTable = 3103,
  kToolSideInfo = 3104,
  kToolStatusTable = 3105,
  kToolHqMap = 3106,
  kToolEnlargedView = 3107,
  kToolWideView = 3108,
  kToolSelectedUnit = 3109,
  kToolSelectedTerrain = 3110,
  kToolWeapons = 3111,
  kToolTerrainInfo = 3112,
  kToolEndPhase = 3113,
  kToolEndTurnImage = 3114,
  kToolButtonFirst = kToolNextUnit,
  kToolButtonCount = 14,
  kToolImageNormal = 5100,   // + id: 8200-8214
  kToolImagePushed = 5115,   // + id: 8215-8229
  kToolImageDisabled = 5130, // + id: 8230-8244
};

struct ToolButtonPlace {
  int id;
  int x, y, width, height;  // client pixels
  int command;              // the main frame command it sends, 0 for the panel's own actions
};

// The fourteen buttons in id order (3107 and 3108 share one place).
const ToolButtonPlace* GetToolPanelButtons();
// The row of a button id, null outside 3100-3113.
const ToolButtonPlace* FindToolPanelButton(int id);

// The image of button `id` at `phase`: 3113 shows 3114's images in the production phase; the
// pushed image when selected, else the disabled one when disabled, else the normal one.
// 0 for an id outside 3100-3114.
int ToolPanelButtonBitmap(int id, int phase, int selected, int disabled);

// The phase icon: phases 0-2 show icons 0-2, phases 3-5 icons 2-4 (phase 3 the replenishment
// icon), other values icon 0.
int PhaseIconIndex(int phase);
// Its source x in the phase sheet for the nation (1-4; others as nation 1).
int PhaseIconSourceX(int nation, int phase);

// The zoom button that shows at a zoom state: 1 (32-pixel hexes) the wide-view button, which
// offers the other zoom, else the enlarged-view button.
int VisibleZoomButton(int zoomState);

// The buttons at a phase change. In a network game fills enables[14] (in id order): HQ map,
// weapon performance and terrain information always on, the others on exactly on the turns of
// this machine's person, and returns 1; in a local game leaves the buttons as they are and
// returns 0. Either way the end-phase-pressed flag is cleared.
int ComputeToolPanelPhaseEnables(int localGame, int nationLocalHuman, int enables[kToolButtonCount]);

// ---- The end-phase button ----
int IsEndPhasePressed();
void ClearEndPhasePressed();
// A press of button 3113. In a network game nothing happens unless the current nation is this
// machine's person's and nobody is busy; then the button is to be disabled (*disableButton 1)
// and the pressed flag is set. Then phase 4 ends the action phase, phase 5 the production phase
// (each checks that the current nation is a person's). Returns 1 when the press was taken.
int PressEndPhaseButton(int* disableButton);
