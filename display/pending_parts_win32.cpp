// pending_parts_win32.cpp -- stand-ins for windows and subsystems that are not built yet.
//
// Each function answers as if its window or subsystem were absent, so the program starts, shows
// its frame and menu and ends cleanly without them. The comment on each names what replaces
// it; whoever builds that part deletes the stand-in here (and its line in pending_parts.h).
#include <windows.h>

#include "display/pending_parts.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "network/play_mode.h"

// ---- Managed windows: filled when each window arrives (its procedure, class and creator) ----


// ---- Tool panel and map view ----

// The wait dialog of the in-game synchronisation: filled by it; until then nobody is busy.
int ShowWaitForOthers(HWND) { return 0; }

// ---- Dialogs and presentation ----

// The battle animation's test dialog.
void ShowRealFightTestDialog(HWND) {}

// ---- Network session: filled by the in-game synchronisation ----

void RunNetworkIdleStep() {}
// The network step has work while a phase step is pending or the computer thinks.
int HasNetworkIdleWork() { return IsPhaseStepPending() || GetThinkingFlag(); }
void SetNetBusy(int, int) {}
// The host's game-over message: filled by the in-game synchronisation.
void BroadcastGameOver() {}
