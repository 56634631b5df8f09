// startup_win32.cpp -- the game's start-up in its fixed order, the message loop and shut-down.
//
// Start-up: the instance; the single-instance mutex (a second copy ends silently); the main
// frame's class; the screen check; the program folder; the game tables and the region table;
// the main frame (its creation reads "ovwin.ini" and plays the opening); the status-bar and
// tool-window classes; the parameter files; the map graphics; the game session, the
// application object and the lobby check; the accelerators; the loop. A failing step ends the
// program with kStartupFailedStatus (a second copy, and a person who declines to play on a small
// screen, end with 0: nothing failed); shut-down frees only what was made, in reverse order. On
// the failure paths after the frame was made the frame is left to end with the program, so its
// shut-down work (writing the settings file among it) does not run.
#include <windows.h>

#include "dialogs/game_results_win32.h"
#include "display/label_hide.h"
#include "display/main_frame.h"
#include "display/map_graphics.h"
#include "display/message_loop.h"
#include "display/net_play_win32.h"
#include "display/screen_check.h"
#include "display/startup.h"
#include "display/state_query_win32.h"
#include "display/window_slots.h"
#include "game/game_tables.h"
#include "game/parameter_files.h"
#include "graphics/controls.h"
#include "graphics/gdi_helpers.h"
#include "graphics/text_helpers.h"
#include "network/game_session.h"
#include "support/app_object.h"
#include "think/region_survey.h"
#include "think/think_progress_win32.h"

namespace {

HINSTANCE g_instance = nullptr;

// What start-up made, so shut-down frees exactly that.
struct Made {
  HANDLE mutex = nullptr;
  int gameData = 0;
  int regionSurvey = 0;
  int mapGraphics = 0;
  int session = 0;
  int appObject = 0;
  PlaceholderObject* placeholder = nullptr;
};

// Shut-down: the helper objects, the session, the application object, the map graphics, the
// region table, the game tables, the mutex. The session goes before the application object: its
// close still reads the object (the resource library of a notice it shows).
void ShutDown(Made* made) {
  delete made->placeholder;
  made->placeholder = nullptr;
  if (made->session) DeleteGameSession();
  if (made->appObject) DeleteAppObject();
  if (made->mapGraphics) FreeMapGraphics();
  if (made->regionSurvey) FreeRegionSurvey();
  if (made->gameData) FreeGameData();
  if (made->mutex) CloseHandle(made->mutex);
  *made = Made();
}

}  // namespace

HINSTANCE GetAppInstance() { return g_instance; }

HANDLE CheckSingleInstance() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kMainFrameClass);
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return mutex;
}

int RunGame(HINSTANCE instance, int showMode) {
  g_instance = instance;
  InstallSystemMessageBoxes();
  InstallMainFrameHooks();
  InstallThinkProgressHooks();
  InstallPresentationHooks();
  InstallSystemNameOrder();
  Made made;
  made.mutex = CheckSingleInstance();
  if (!made.mutex) return 0;
  if (!RegisterMainFrameClass(instance)) {
    ShutDown(&made);
    return kStartupFailedStatus;
  }
  if (!CheckScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
    ShutDown(&made);
    return 0;
  }
  InitProgramFolder(instance);
  made.gameData = AllocGameData();
  if (made.gameData) made.regionSurvey = AllocRegionSurvey();
  if (!made.gameData || !made.regionSurvey) {
    ShutDown(&made);
    return kStartupFailedStatus;
  }
  if (!CreateMainFrame(instance, showMode) || !RegisterStatusBarClass(instance) ||
      !RegisterToolWindowClasses(instance)) {
    ShutDown(&made);
    return kStartupFailedStatus;
  }
  if (!LoadParameterFiles()) {
    ShutDown(&made);
    return kStartupFailedStatus;
  }
  made.mapGraphics = LoadMapGraphics();
  if (!made.mapGraphics) {
    ShutDown(&made);
    return kStartupFailedStatus;
  }
  ApplyTestNetPort();
  if (HasGameSession()) DeleteGameSession();
  made.session = CreateGameSession();
  InstallNetPlayWin32Hooks();
  made.appObject = CreateAppObject(instance, GetMainFrame());
  made.placeholder = new PlaceholderObject;
  SetNetEventWindow(GetMainFrame(), WM_NETEVENT);
  int result = kStartupFailedStatus;
  if (!StartSessionFromLobby()) {
    MessageBoxA(nullptr, "セッションに参加できませんでした。", "Orvanta", MB_OK | MB_SYSTEMMODAL);
  } else {
    ClearLabelHideFlag();
    SetLoopAccelerators(LoadAcceleratorsA(instance, MAKEINTRESOURCEA(kAcceleratorsId)));
    result = RunMessageLoop();
  }
  ShutDown(&made);
  return result;
}
