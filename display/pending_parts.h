// pending_parts.h -- the entry points of windows and subsystems that are not built yet, which
// the start-up, the main frame and the window slots already call (Win32).
//
// Each is defined in pending_parts_win32.cpp as a stand-in that does nothing (or answers as if
// the window or subsystem were absent). When a window or subsystem arrives, its own source
// defines the function under the same name: delete the stand-in and its declaration here and
// include the real header instead.
#pragma once

#include <windows.h>

#include "dialogs/file_pickers.h"    // GetLastFilePath
#include "dialogs/game_conditions.h"  // ShowGameConditionsDialog
#include "dialogs/new_game.h"         // OnNewOrOpenGame
#include "dialogs/quit_save.h"        // SaveCheck
#include "game/sound_hooks.h"         // PlayThemeMusic
#include "display/map_graphics.h"     // LoadMapGraphics, RenderWholeMapImage
#include "display/map_render.h"       // BuildPlaceNameIndex
#include "display/map_view.h"         // the map view window, zoom, title
#include "display/view_geometry.h"    // SetViewGeometry
#include "dialogs/production_dialog.h"        // IsProductionDialogRunning
#include "dialogs/production_dialog_win32.h"  // SetProduction
#include "dialogs/production_types_win32.h"   // ProductionEdit
#include "dialogs/unit_icons.h"               // Load/Free...UnitIcons
#include "network/game_session.h"             // the session object, play mode queries
#include "network/receive_dispatch_win32.h"    // OnNetEvent
#include "display/command_window_win32.h"  // CreateCommandWindow, CommandWndProc
#include "display/hq_overview_win32.h"     // CreateHQWindow, HQWndProc, the colour sheet
#include "display/tool_panel.h"            // IsEndPhasePressed, ClearEndPhasePressed
#include "display/tool_panel_win32.h"      // CreateToolPanel, its buttons

// ---- Window classes and creators of the managed windows ----
LRESULT CALLBACK UnitInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TerrainInfoWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RegisterUnitTableClasses();
int RegisterStatusTableClasses();
ATOM RegisterSiteInfoWndClass();
int RegisterTerrainListClass();
int RegisterWeaponWindowClass();
int RegisterLabelTableClass();
HWND CreateUnitTable(HWND mdiClient);
HWND CreateStatusTable(HWND mdiClient);
HWND CreateUnitInfoWindow(HWND owner);
HWND CreateTerrainInfoWindow(HWND owner);
HWND SiteInfoWndMain();
HWND CreateWeaponWindow(HWND mdiClient);
HWND CreateTerrainListWindow(HWND mdiClient);
HWND CreateLabelTable(HWND mdiClient);
HWND OpenChatDialog(HWND parent);

// ---- Tool panel and map view ----
// The main frame's wait dialog while some machine is busy: 1 when it was shown.
int ShowWaitForOthers(HWND frame);
// The movement sound's state: stopped, and its weapon forgotten.
void StopMoveSound();
void ClearMoveSoundWeapon();

// ---- Music ----
void PlayButtonSound();
void InitMusic(HWND frame);
void CloseMusic();
void RepeatMusic();

// ---- Dialogs and presentation ----
void SetConfig(HWND frame);
int ShowOpeningSequence(HWND window);
int IsGameEffectShowing();
// The weapon details dialog and the unit details dialog (the production dialogs' details).
int ShowWeaponDetails(HWND owner, int weapon);
int ShowPartyDetailsDialog(HWND owner, int unit);
void ShowRealFightTestDialog(HWND frame);

// ---- Computer player ----
#include "think/region_survey.h"  // AllocRegionSurvey, FreeRegionSurvey
#include "think/think_program.h"  // StepThinkAction

// ---- Network session ----
// CreateGameSession, DeleteGameSession, HasGameSession, SetNetEventWindow,
// StartSessionFromLobby, ResetToLocalGame, IsLocalGameOrHost: network/game_session.h;
// OnNetEvent: network/receive_dispatch_win32.h.
void LeaveNetworkGame();
int StartHostingSession(HWND frame);
int StartJoiningSession(HWND frame);
int RunNetworkGameSetup(HWND frame, int host);
void RunNetworkSetupTestEntry(HWND frame);
void RunNetworkIdleStep();
int HasNetworkIdleWork();  // 1 while the network step has something to do
void SetNetBusy(int bit, int on);
void BroadcastGameOver();
void CreateTransferProgressDialogs(HWND frame);
