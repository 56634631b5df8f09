// game_session_win32.cpp -- the game session's creation on Windows: the network dialogs'
// controls, the setup's dialogs and chat window, the synchronous send of WM_NETEVENT to the
// main frame, then the session object.
#include <windows.h>

#include "network/game_session.h"
#include "network/net_setup.h"
#include "network/net_setup_win32.h"
#include "support/direct_play_ui.h"

namespace {
intptr_t SendToWindow(WindowRef window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  return SendMessageA(static_cast<HWND>(window), message, (WPARAM)wParam, (LPARAM)lParam);
}
}  // namespace

int CreateGameSession() {
  InstallDirectPlayWin32Ui();
  InstallNetSetup();
  InstallNetSetupWin32Ui();
  SetNetEventSender(SendToWindow);
  return CreateGameSessionObject();
}
