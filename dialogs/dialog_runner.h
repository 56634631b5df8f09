// dialog_runner.h -- the seam between the game's new-game, open, save and quit flow (portable)
// and the dialogs and frame windows that show it (Win32).
//
// The flow (dialogs/new_game.h, dialogs/quit_save.h, dialogs/file_pickers.h) decides; the runner
// shows. The Win32 build's table (GetPlatformDialogRunner, dialog_runner_win32.cpp) runs the real
// common dialogs and templates and the main frame's steps; the native build has none, so every
// dialog answers "cancelled" and every frame step does nothing. Tests install fakes with
// SetDialogRunner.
#pragma once

#include <cstdint>

#include "graphics/message_boxes.h"  // WindowRef

// One run of the common Open or Save dialog.
struct FileDialogRequest {
  const char* filter;            // "name(pattern)", zero, "pattern", zero, zero
  const char* initialFolder;     // null or "": the dialog's own choice
  const char* defaultExtension;  // added to a typed name without one ("ozg"); null none
  int save;                      // 0 the Open dialog, 1 the Save dialog
  void* hook;                    // the pending hook procedure (a Win32 LPOFNHOOKPROC), or null
  int templateId;                // the pending child template, 0 none
};

// Which confirmation ShowQuitConfirm asks for.
enum {
  kConfirmSaveDialog = 0,  // "SaveConfDialogBox": 保存 2, 保存しない 1, ｷｬﾝｾﾙ 0
  kConfirmEndDialog = 1,   // "ENDCONFDIALOGBOX" (network game): はい 1, いいえ 0
};

struct DialogRunner {
  // ---- dialogs ----
  // Runs the dialog; 1 with the full path chosen in `path` (zero-terminated, `size` bytes), 0
  // when cancelled or when the dialog could not be shown.
  int (*runFileDialog)(WindowRef owner, const FileDialogRequest* request, char* path, int size);
  // The hook procedure of the game's preview panel (template 316), null where there is none.
  void* (*mapPreviewHook)();
  // The conditions dialog (template 121): 1 OK, 0 cancelled, -1 it could not open (the reason
  // was shown).
  int (*runConditionsDialog)(WindowRef owner, int mode);
  // The confirmation of `which` (above); the answer of the button pressed.
  int (*runConfirmDialog)(WindowRef owner, int which);

  // ---- the main frame's steps of a game start and end ----
  void (*closeGame)();                       // CloseGame: the running game closed
  void (*resetToLocalGame)();                // ResetToLocalGame
  void (*setWaitCursor)(int on);
  int (*renderMapPictures)(WindowRef window, const char* path);  // "temp.bml", "temp.bms"
  void (*setViewGeometry)(int mapSize, int hexPixels);  // the zoom state and view geometry
  void (*buildPlaceNameIndex)();
  void (*openGameWindows)();                 // SetViewTitle, the map view (slot 5), the others
  void (*sendPhaseStep)(WindowRef frame);    // WM_PHASESTEP, sent and waited for
  void (*cancelPendingOrder)();              // the half-given order of the person here undone

  // ---- the clock ----
  // A seed for the random state of a game started here (the time); null keeps the state as it
  // is, so tests replay the same battles.
  uint32_t (*newLocalGameSeed)();
};

// Installs a runner (tests); null goes back to the platform's.
void SetDialogRunner(const DialogRunner* runner);
// The platform's runner: the real dialogs on Win32, null natively (dialog_runner_win32.cpp,
// dialog_runner_native.cpp).
const DialogRunner* GetPlatformDialogRunner();

// Forwarders: without an entry the dialogs answer 0 (cancelled) and the frame steps do nothing;
// RunnerSendPhaseStep then returns 0 (the caller runs the step itself), else 1.
int RunFileDialog(WindowRef owner, const FileDialogRequest* request, char* path, int size);
void* GetMapPreviewHook();
int RunConditionsDialog(WindowRef owner, int mode);
int RunConfirmDialog(WindowRef owner, int which);
void RunnerCloseGame();
void RunnerResetToLocalGame();
void RunnerSetWaitCursor(int on);
int RunnerRenderMapPictures(WindowRef window, const char* path);
void RunnerSetViewGeometry(int mapSize, int hexPixels);
void RunnerBuildPlaceNameIndex();
void RunnerOpenGameWindows();
int RunnerSendPhaseStep(WindowRef frame);
void RunnerCancelPendingOrder();
// Seeds the local random state from the runner's clock (SetLocalRandomSeed); without one the
// state stays as it is.
void RunnerSeedLocalRandom();
