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

// The unit information window.
LRESULT CALLBACK UnitInfoWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
// The terrain information window.
LRESULT CALLBACK TerrainInfoWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }
// The unit table's classes: filled by the unit table.
int RegisterUnitTableClasses() { return 1; }
// The status table's classes: filled by the status table.
int RegisterStatusTableClasses() { return 1; }
// The site and nation information window's class: filled by that window.
ATOM RegisterSiteInfoWndClass() { return 1; }
// The terrain list's class: filled by the terrain list window.
int RegisterTerrainListClass() { return 1; }
// The weapon encyclopaedia's class: filled by the weapon encyclopaedia.
int RegisterWeaponWindowClass() { return 1; }
// The label table's class: filled by the label table.
int RegisterLabelTableClass() { return 1; }
// Creators: each filled by its window; until then the slot stays without a window.
HWND CreateUnitTable(HWND) { return nullptr; }
HWND CreateStatusTable(HWND) { return nullptr; }
HWND CreateUnitInfoWindow(HWND) { return nullptr; }
HWND CreateTerrainInfoWindow(HWND) { return nullptr; }
HWND SiteInfoWndMain() { return nullptr; }
HWND CreateWeaponWindow(HWND) { return nullptr; }
HWND CreateTerrainListWindow(HWND) { return nullptr; }
HWND CreateLabelTable(HWND) { return nullptr; }
// The chat dialog: filled by the network chat.
HWND OpenChatDialog(HWND) { return nullptr; }

// ---- Tool panel and map view ----

// The wait dialog of the in-game synchronisation: filled by it; until then nobody is busy.
int ShowWaitForOthers(HWND) { return 0; }
// The movement sound: filled by the music and sound player.
void StopMoveSound() {}
void ClearMoveSoundWeapon() {}

// ---- Music: filled by the music player ----
// The click of a tool panel button ("button.wav").
void PlayButtonSound() {}
void InitMusic(HWND) {}
void CloseMusic() {}
void RepeatMusic() {}

// ---- Dialogs and presentation ----

// The environment settings dialog.
void SetConfig(HWND) {}
// The weapon details and the unit details: filled by the weapon encyclopaedia and the unit dialogs.
int ShowWeaponDetails(HWND, int) { return 0; }
int ShowPartyDetailsDialog(HWND, int) { return 0; }
// The opening sequence; it ends with the game's palette made from "terares.bmp", which the
// map graphics and the HQ overview's colour sheet are built with.
int ShowOpeningSequence(HWND window) {
  LoadTerrainPalette(window);
  return 1;
}
// The end-of-game results: whether they are on screen.
int IsGameEffectShowing() { return 0; }
// The battle animation's test dialog.
void ShowRealFightTestDialog(HWND) {}

// ---- Network session: filled by the game session object and the network setup ----

void LeaveNetworkGame() {}
int StartHostingSession(HWND) { return 0; }
int StartJoiningSession(HWND) { return 0; }
int RunNetworkGameSetup(HWND, int) { return 0; }
void RunNetworkSetupTestEntry(HWND) {}
void RunNetworkIdleStep() {}
// The network step has work while a phase step is pending or the computer thinks.
int HasNetworkIdleWork() { return IsPhaseStepPending() || GetThinkingFlag(); }
void SetNetBusy(int, int) {}
// The host's game-over message: filled by the in-game synchronisation.
void BroadcastGameOver() {}
// The two hidden file-transfer progress dialogs: filled by the file transfer.
void CreateTransferProgressDialogs(HWND) {}
