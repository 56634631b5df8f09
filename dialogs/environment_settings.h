// environment_settings.h -- the environment settings dialog's model: the working copy of the
// switches, which byte each control of the four pages edits, which controls are enabled, and
// what OK and Apply write back into the live EnvironmentSettings.
//
// Design notes:
//  1. The dialog edits a working copy of all 22 bytes; its controls touch only bytes 0-16. OK and
//     Apply copy the whole copy back, which leaves bytes 17-21 as they were read.
//  2. A check box stores 1 when checked, else 0; a radio stores its own value in its byte; the
//     chime count list stores selection + 1, the chime list its selection.
//  3. The Win32 dialog (environment_dialog_win32.cpp) only shows what these functions answer and
//     passes every click and list notification to StoreEnvironmentControl.
#pragma once

#include "game/settings.h"

enum {
  kEnvironmentTemplate = 116,
  kEnvironmentPageFirst = 117,  // pages 117-120
  kEnvironmentPageCount = 4,
  kEnvironmentTab = 3600,
  kEnvironmentApply = 3601,
  // page 117, battles
  kEnvRealFight = 3610,
  kEnvRealFightFull = 3611,
  kEnvRealFightSimple = 3612,
  kEnvOtherNations = 3613,
  // page 118, the map
  kEnvCounts = 3620,
  kEnvBombs = 3621,
  kEnvPartyLabels = 3623,
  kEnvBuildingLabels = 3624,
  kEnvVictoryLabels = 3625,
  kEnvFontSmall = 3626,
  kEnvFontLarge = 3627,
  // page 119, windows
  kEnvDocking = 3630,
  kEnvDockTop = 3631,
  kEnvDockBottom = 3632,
  kEnvDockFree = 3633,
  kEnvPaletteTopLeft = 3634,  // 3634-3637: top left, bottom left, top right, bottom right
  kEnvPaletteBottomRight = 3637,
  kEnvHexSample = 3638,       // hidden static where the sample hex is drawn
  // page 120, sound
  kEnvMusic = 3640,
  kEnvEffects = 3641,
  kEnvChime = 3642,
  kEnvChimeCount = 3643,
  kEnvChimeSelect = 3644,
  kEnvChimeCountEntries = 10,  // "1" to "10"
  kEnvChimeEntries = 5,        // "チャイム01" to "チャイム05"
  kStrEnvironmentTabFirst = 22915,  // 22915-22918: the tab texts
};

// What the dialog works on between its opening and its closing.
struct EnvironmentDialogData {
  EnvironmentSettings work;  // the working copy
};

// Fills the working copy from the live settings.
void LoadEnvironmentDialogData(EnvironmentDialogData* data, const EnvironmentSettings* live);
// The page (0-3) of a control id, -1 for an id that is no page control.
int GetEnvironmentControlPage(int id);
// The ids of page `page` (0-3) that show a switch (check boxes and radios, not the lists), in
// order, into `ids`; returns their count (0 for a bad page).
int GetEnvironmentPageButtons(int page, int* ids, int capacity);
// 1 when the check box or radio `id` shows as ticked for the working copy, else 0.
int IsEnvironmentControlChecked(const EnvironmentSettings* work, int id);
// 1 when control `id` is enabled for the working copy: 3611-3613 follow byte 0, 3626-3627 any
// of bytes 5-7, 3631-3633 byte 9; every other control is always enabled.
int IsEnvironmentControlEnabled(const EnvironmentSettings* work, int id);
// Stores what control `id` now shows: `value` is the check state of a check box (nonzero =
// ticked), ignored for a radio (a click stores the radio's own value), the selection of a list
// (a negative selection stores nothing). Returns 1 when `id` edits a byte, else 0.
int StoreEnvironmentControl(EnvironmentSettings* work, int id, int value);
// The selection a list shows: 3643 the chime count - 1, 3644 the chime; -1 for a value outside
// the list or another id.
int GetEnvironmentListSelection(const EnvironmentSettings* work, int id);
// The text of entry `index` of list `id` ("1".."10", "チャイム01".."チャイム05") into `out`;
// returns out, "" for an index outside the list.
char* FormatEnvironmentListEntry(int id, int index, char* out, int size);
// OK and Apply: whether the 22 bytes differ (1) or not (0); then the working copy is copied
// into the live settings.
int CommitEnvironmentSettings(const EnvironmentSettings* work, EnvironmentSettings* live);
