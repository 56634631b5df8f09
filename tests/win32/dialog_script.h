// dialog_script.h -- drives real modal dialogs from a timer, as a person would: each tick runs
// the next step of a script on the dialog that takes input now (the enabled, visible dialog
// window of this thread, so a dialog opened from another one is the one acted on). A script
// left without a dialog or a step for kWaitLimitMs ends every dialog of the thread, so a test
// never hangs.
#pragma once

#include <windows.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "tests/win32/win_test_support.h"

namespace dialogscript {

using Step = std::function<void(HWND dialog)>;

struct ScriptState {
  std::deque<Step> steps;
  DWORD idleSince = 0;  // the first tick without a dialog or a step (0 none)
  int ran = 0;  // steps run
};

inline ScriptState& State() {
  static ScriptState state;
  return state;
}

inline BOOL CALLBACK CollectDialog(HWND window, LPARAM out) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "#32770") == 0 && IsWindowVisible(window) && IsWindowEnabled(window)) {
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
  }
  return TRUE;
}

// The dialog that takes input now, or null.
inline HWND ActiveDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

inline BOOL CALLBACK EndEveryDialog(HWND window, LPARAM) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "#32770") == 0) EndDialog(window, 99);
  return TRUE;
}

inline VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  ScriptState& s = State();
  HWND dialog = ActiveDialog();
  if (!dialog || s.steps.empty()) {
    if (PastWaitLimit(&s.idleSince)) EnumThreadWindows(GetCurrentThreadId(), EndEveryDialog, 0);
    return;
  }
  s.idleSince = 0;
  Step step = s.steps.front();
  s.steps.pop_front();
  s.ran++;
  step(dialog);
}

// Runs `open` (which shows a modal dialog and returns its result) while the timer plays the
// steps; returns what `open` returned. State().ran tells how many steps ran.
template <typename Open>
auto Play(std::deque<Step> steps, Open open) -> decltype(open()) {
  ScriptState& s = State();
  s.steps = std::move(steps);
  s.idleSince = 0;
  s.ran = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 60, Tick);
  auto result = open();
  KillTimer(nullptr, timer);
  return result;
}

// A step that comes back on every tick until `done` holds for the dialog on top (for `limitMs`
// at most), then lets the script go on.
struct Until {
  std::function<bool(HWND)> done;
  DWORD limitMs;
  std::shared_ptr<DWORD> since;
  void operator()(HWND dialog) const {
    if (!done(dialog) && !PastWaitLimit(since.get(), limitMs)) State().steps.push_front(*this);
  }
};
inline Step WaitUntil(std::function<bool(HWND)> done, DWORD limitMs = kWaitLimitMs) {
  return Until{std::move(done), limitMs, std::make_shared<DWORD>(0)};
}

// ---- what a person does in a dialog ----

inline void Click(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

inline void ChooseCombo(HWND dialog, int id, int item) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, (WPARAM)item, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)GetDlgItem(dialog, id));
}

inline std::string Text(HWND dialog, int id) {
  char text[512] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

inline std::string Caption(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

}  // namespace dialogscript
