// frame_hooks.cpp -- forwarding to the main frame's hooks, with the windowless defaults.
#include "game/frame_hooks.h"

#include "game/turn_driver.h"
#include "support/machine_state.h"

namespace {
// Forwards requests from the rules to the main frame through one table of hooks, g_frame, with a
// fixed answer or action where an entry is null. Beside it a flag remembers that the game was
// declared over; DeclareGameOver sets it and it stays set until ClearGameOverDeclared.
FrameHooks g_frame = {};
int g_gameOverDeclared = 0;
// Each machine of a network game run in one process keeps its own (support/machine_state.h).
const int kGameOverDeclaredPerMachine = RegisterMachineState(&g_gameOverDeclared, sizeof g_gameOverDeclared);
}  // namespace

void SetFrameHooks(const FrameHooks* hooks) { g_frame = hooks ? *hooks : FrameHooks{}; }
FrameHooks* GetFrameHooks() { return &g_frame; }

int PumpMessage() { return g_frame.pumpMessage ? g_frame.pumpMessage() : 0; }
int HasMessagePump() { return g_frame.pumpMessage != nullptr; }

int PostPhaseStep() {
  // The 0 tells the caller that nothing was posted.
  if (!g_frame.postPhaseStep) return 0;
  g_frame.postPhaseStep();
  return 1;
}

int IsMainFrameActive() { return g_frame.isMainFrameActive ? g_frame.isMainFrameActive() : 0; }
int IsAppActive() { return g_frame.isAppActive ? g_frame.isAppActive() : 0; }

void SetCaptionFlash(int on) {
  if (g_frame.setCaptionFlash) g_frame.setCaptionFlash(on);
}

void DeclareGameOver() {
  // Set before the hook runs, so code called from the hook already finds the game declared over.
  g_gameOverDeclared = 1;
  if (g_frame.declareGameOver) {
    g_frame.declareGameOver();
  } else {
    SetThinkingFlag(0);
    SetGameRunState(0);
  }
}

int IsGameOverDeclared() { return g_gameOverDeclared; }
void ClearGameOverDeclared() { g_gameOverDeclared = 0; }

void ShowGameResults() {
  if (g_frame.showGameResults) g_frame.showGameResults();
}
