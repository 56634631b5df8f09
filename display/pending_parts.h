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
#include "graphics/music.h"           // InitMusic, CloseMusic, RepeatMusic
#include "graphics/sound_effects.h"   // PlayButtonSound, StopMoveSound, ClearMoveSoundWeapon
#include "dialogs/game_results.h"     // IsGameEffectShowing
#include "display/map_graphics.h"     // LoadMapGraphics, RenderWholeMapImage
#include "display/map_render.h"       // BuildPlaceNameIndex
#include "display/map_view.h"         // the map view window, zoom, title
#include "display/command_window_win32.h"  // CreateCommandWindow, CommandWndProc
#include "display/hq_overview_win32.h"     // CreateHQWindow, HQWndProc, the colour sheet
#include "display/tool_panel.h"            // IsEndPhasePressed, ClearEndPhasePressed
#include "display/tool_panel_win32.h"      // CreateToolPanel, its buttons
#include "display/unit_table_win32.h"      // CreateUnitTable, GetUnitTableCellColor
#include "display/status_table_win32.h"    // CreateStatusTable
#include "display/info_windows_win32.h"    // the unit and terrain information windows
#include "display/weapon_window_win32.h"   // ShowWeaponDetails, the weapon sentences, DrawWeaponRating
#include "display/label_table_win32.h"     // CreateLabelTable, DrawLabelBoxFrame, DrawLabelBoxContents
#include "display/terrain_list_win32.h"    // CreateTerrainListWindow
#include "display/view_geometry.h"    // SetViewGeometry
#include "dialogs/production_dialog.h"        // IsProductionDialogRunning
#include "dialogs/production_dialog_win32.h"  // SetProduction
#include "dialogs/production_types_win32.h"   // ProductionEdit
#include "dialogs/unit_icons.h"               // Load/Free...UnitIcons
#include "dialogs/nation_info_win32.h"        // SiteInfoWndMain, RegisterSiteInfoWndClass
#include "dialogs/unit_dialogs_win32.h"       // ShowPartyDetailsDialog
#include "network/game_session.h"             // the session object, play mode queries
#include "network/receive_dispatch_win32.h"    // OnNetEvent
#include "network/net_setup.h"                 // the network setup's entry points
#include "network/net_setup_win32.h"           // OpenChatDialog, CreateTransferProgressDialogs
#include "network/net_play.h"                 // RunNetworkIdleStep, HasNetworkIdleWork, SetNetBusy, BroadcastGameOver
#include "display/net_play_win32.h"           // ShowWaitForOthers

// ---- Window classes and creators of the managed windows ----
// OpenChatDialog: network/net_setup_win32.h.

// ---- Dialogs and presentation ----
#include "dialogs/environment_dialog_win32.h"  // SetConfig
#include "dialogs/opening_sequence_win32.h"  // ShowOpeningSequence
#include "dialogs/real_fight_test_win32.h"    // ShowRealFightTestDialog

// ---- Computer player ----
// AllocRegionSurvey, FreeRegionSurvey: think/region_survey.h; StepThinkAction: think/think_program.h.
#include "think/region_survey.h"
#include "think/think_program.h"

// ---- Network session ----
// CreateGameSession, DeleteGameSession, HasGameSession, SetNetEventWindow,
// StartSessionFromLobby, ResetToLocalGame, IsLocalGameOrHost: network/game_session.h;
// OnNetEvent: network/receive_dispatch_win32.h; LeaveNetworkGame, StartHostingSession,
// StartJoiningSession, RunNetworkGameSetup, RunNetworkSetupTestEntry: network/net_setup.h;
// CreateTransferProgressDialogs, OpenChatDialog: network/net_setup_win32.h.
