// dialog_runner_win32.cpp -- the Win32 dialog runner: the real common dialogs and templates of
// the new-game and save flow, and the main frame's steps of a game start and end.
#include <windows.h>

#include "dialogs/dialog_runner.h"
#include "dialogs/file_pickers_win32.h"
#include "dialogs/game_conditions_win32.h"
#include "dialogs/quit_save_win32.h"
#include "display/main_frame.h"
#include "display/map_render.h"
#include "display/map_view.h"
#include "display/view_geometry.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/game_tables.h"
#include "game/map_data.h"
#include "graphics/gdi_helpers.h"
#include "network/game_session.h"

namespace {

enum { kCommandCancel = 20046 };

int RunFile(WindowRef owner, const FileDialogRequest* request, char* path, int size) {
  return RunCommonFileDialog((HWND)owner, request, path, size);
}
void* PreviewHook() { return reinterpret_cast<void*>(&MapPreviewHookProc); }
int RunConditions(WindowRef owner, int mode) { return RunGameConditionsDialog((HWND)owner, mode); }
int RunConfirm(WindowRef owner, int which) { return RunQuitConfirmDialog((HWND)owner, which); }
void FrameCloseGame() { CloseGame(); }
void FrameResetToLocalGame() { ResetToLocalGame(); }
void FrameSetWaitCursor(int on) { SetWaitCursor(on); }
int FrameRenderMapPictures(WindowRef window, const char* path) { return MapData::RenderMapPictures(window, path, 0); }
void FrameSetViewGeometry(int mapSize, int hexPixels) { SetViewGeometry(mapSize, hexPixels); }
void FrameBuildPlaceNameIndex() { BuildPlaceNameIndex(); }
void FrameOpenGameWindows() {
  SetViewTitle();
  OpenWindowSlot(kSlotMapView);
  OpenGameWindows();
}
void FrameSendPhaseStep(WindowRef) {
  if (HWND frame = GetMainFrame()) SendMessageA(frame, WM_PHASESTEP, 0, 0);
}
// A half-given order of the person here is undone: the command window's cancel, three times,
// steps any order state back to idle.
void FrameCancelPendingOrder() {
  if (IsComputerOrRemoteInControl() || GetGameHeader()->phase != kPhaseAction) return;
  HWND command = GetSlotWindow(kSlotCommand);
  if (!command) return;
  for (int i = 0; i < 3; i++) SendMessageA(command, WM_COMMAND, kCommandCancel, 0);
}

// The time in 100-nanosecond steps folded with the milliseconds since start-up: two games started
// in the same second still differ.
uint32_t ClockSeed() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return now.dwLowDateTime ^ now.dwHighDateTime ^ (uint32_t)GetTickCount();
}

const DialogRunner kWin32Runner = {RunFile,
                                   PreviewHook,
                                   RunConditions,
                                   RunConfirm,
                                   FrameCloseGame,
                                   FrameResetToLocalGame,
                                   FrameSetWaitCursor,
                                   FrameRenderMapPictures,
                                   FrameSetViewGeometry,
                                   FrameBuildPlaceNameIndex,
                                   FrameOpenGameWindows,
                                   FrameSendPhaseStep,
                                   FrameCancelPendingOrder,
                                   ClockSeed};

}  // namespace

const DialogRunner* GetPlatformDialogRunner() { return &kWin32Runner; }
