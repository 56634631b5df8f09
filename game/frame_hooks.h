// frame_hooks.h -- how the rules reach the main frame: message pumping, phase-step requests,
// activity, the caption flash and the end of a game.
//
// The Win32 side fills the hooks at start-up (SetFrameHooks). Unfilled, the answers are those
// of a program without a window: an empty message queue and no window to wait for (a wait ends
// at once), the frame and the application inactive, and a declared game over closes the game
// (GameRunState 0) as the main frame does after the results.
#pragma once

struct FrameHooks {
  // Takes one window message and dispatches it: 1 dispatched, 0 the queue was empty (an idle
  // pass), -1 the quit message was taken (and posted again for the main loop).
  int (*pumpMessage)();
  void (*postPhaseStep)();          // post WM_PHASESTEP to the main frame
  int (*isMainFrameActive)();
  int (*isAppActive)();
  void (*setCaptionFlash)(int on);  // 1: start the 500 ms flash timer 30583; 0: kill it, stop
  void (*declareGameOver)();        // the main frame's game over (WM_GAMEOVER, broadcast)
  void (*showGameResults)();        // the end-of-game results over the main frame
};

// Installs the hooks; entries left null keep their defaults. Null restores all defaults.
void SetFrameHooks(const FrameHooks* hooks);
FrameHooks* GetFrameHooks();

// Headless (no hook) the queue is always empty: 0.
int PumpMessage();
// 1 when a message pump is installed (there is a window to wait for).
int HasMessagePump();
// 1 when a hook posted WM_PHASESTEP; 0 headless (the caller queues the request itself).
int PostPhaseStep();
int IsMainFrameActive();
int IsAppActive();
void SetCaptionFlash(int on);
// Marks the game as over (IsGameOverDeclared), then the main frame's hook; headless the game is
// closed (GameRunState 0).
void DeclareGameOver();
int IsGameOverDeclared();
void ClearGameOverDeclared();
void ShowGameResults();
