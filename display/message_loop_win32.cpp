// message_loop_win32.cpp -- the message loop with its idle work, and the one-message pump.
#include <windows.h>

#include <vector>

#include "display/label_hide.h"
#include "display/main_frame.h"
#include "display/message_loop.h"
#include "display/window_slots.h"
#include "game/control_predicates.h"
#include "game/display_hooks.h"
#include "network/net_play.h"
#include "network/play_mode.h"
#include "think/think_program.h"

namespace {
// Takes one message per turn from the thread's queue and, when it finds none, makes one idle pass
// whose result decides whether the loop sleeps. RunMessageLoop and PumpOneMessage both route
// through TranslateAndDispatch, so the accelerator table and dialog list held here apply to
// either. Only RunMessageLoop does idle work, polls Shift and ends on WM_QUIT.
HACCEL g_accelerators = nullptr;
std::vector<HWND> g_modelessDialogs;
unsigned long g_idlePasses = 0;
unsigned long g_idleWaits = 0;
const DWORD kShiftPollMilliseconds = 100;

// The modeless dialog that `target` belongs to, or null.
HWND FindModelessDialog(HWND target) {
  if (!target) return nullptr;
  HWND chat = GetSlotWindow(kSlotChat);
  // Climbs through the parents because a message usually names a control inside the dialog, such
  // as an edit field, and not the dialog itself.
  for (HWND w = target; w; w = GetParent(w)) {
    if (w == chat) return chat;
    for (HWND dialog : g_modelessDialogs)
      if (w == dialog && IsWindow(dialog)) return dialog;
  }
  return nullptr;
}
}  // namespace

void SetLoopAccelerators(HACCEL accelerators) { g_accelerators = accelerators; }

void AddModelessDialog(HWND dialog) {
  if (dialog) g_modelessDialogs.push_back(dialog);
}

void RemoveModelessDialog(HWND dialog) {
  // Removes the first match only, so a dialog added twice must be removed twice.
  for (size_t i = 0; i < g_modelessDialogs.size(); i++)
    if (g_modelessDialogs[i] == dialog) {
      g_modelessDialogs.erase(g_modelessDialogs.begin() + (long)i);
      return;
    }
}

void TranslateAndDispatch(MSG* msg) {
  HWND dialog = FindModelessDialog(msg->hwnd);
  if (dialog && IsDialogMessageA(dialog, msg)) return;
  HWND client = GetMdiClient();
  // A message inside a modeless dialog that IsDialogMessageA declined skips both this step and the
  // accelerators and is dispatched normally.
  if (!dialog && client && TranslateMDISysAccel(client, msg)) return;
  HWND frame = GetMainFrame();
  if (!dialog && g_accelerators && frame && TranslateAcceleratorA(frame, g_accelerators, msg)) return;
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

int PumpOneMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  if (msg.message == WM_QUIT) {
    // The peek has already removed WM_QUIT; without posting it again with the same code,
    // RunMessageLoop would never see it and would not end.
    PostQuitMessage((int)msg.wParam);
    return -1;
  }
  TranslateAndDispatch(&msg);
  return 1;
}

int RunIdlePass() {
  g_idlePasses++;
  if (IsLocalGame()) {
    // Returning 0 while a person is to move lets the loop sleep; each thinking step returns 1 and
    // keeps it awake.
    if (!IsComputerOrRemoteInControl()) return 0;
    NotifyThinkProgress(StepThinkAction());
    return 1;
  }
  if (!HasNetworkIdleWork()) return 0;
  RunNetworkIdleStep();
  return 1;
}

int GetKeyStateBits() {
  // The high bit of each state means the key is down now; Shift and Ctrl together give 1 + 16 =
  // 17.
  int bits = 0;
  if (GetAsyncKeyState(VK_SHIFT) & 0x8000) bits |= 1;
  if (GetAsyncKeyState('A') & 0x8000) bits |= 2;
  if (GetAsyncKeyState('S') & 0x8000) bits |= 4;
  if (GetAsyncKeyState('D') & 0x8000) bits |= 8;
  if (GetAsyncKeyState(VK_CONTROL) & 0x8000) bits |= 16;
  return bits;
}

void UpdateLabelHideKey() { UpdateLabelHideFlag(GetKeyStateBits() & 1); }

int RunMessageLoop() {
  for (;;) {
    MSG msg;
    bool worked = true;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return (int)msg.wParam;
      TranslateAndDispatch(&msg);
    } else {
      worked = RunIdlePass() != 0;
    }
    UpdateLabelHideKey();
    RunRequestedGameOver();
    // Nothing to do: sleep until a message (sent, posted or input) arrives.
    if (!worked) {
      g_idleWaits++;
      // MWMO_INPUTAVAILABLE also wakes for input that an earlier peek saw but left in the queue,
      // which would otherwise wait for the timeout.
      MsgWaitForMultipleObjectsEx(0, nullptr, kShiftPollMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }
}

unsigned long GetIdlePassCount() { return g_idlePasses; }
unsigned long GetIdleWaitCount() { return g_idleWaits; }
