// pending_parts_win32.cpp -- stand-ins for windows and subsystems that are not built yet.
//
// Each function answers as if its window or subsystem were absent, so the program starts, shows
// its frame and menu and ends cleanly without them. The comment on each names what replaces
// it; whoever builds that part deletes the stand-in here (and its line in pending_parts.h).
#include <windows.h>

#include "display/pending_parts.h"
#include "game/turn_driver.h"
#include "graphics/game_palette.h"
#include "network/play_mode.h"

// ---- Managed windows: filled when each window arrives (its procedure, class and creator) ----

// Creators: each filled by its window; until then the slot stays without a window.
// The chat dialog: filled by the network chat.
HWND OpenChatDialog(HWND) { return nullptr; }

// ---- Network session: filled by the game session object and the network setup ----

void LeaveNetworkGame() {}
int StartHostingSession(HWND) { return 0; }
int StartJoiningSession(HWND) { return 0; }
int RunNetworkGameSetup(HWND, int) { return 0; }
void RunNetworkSetupTestEntry(HWND) {}
// The two hidden file-transfer progress dialogs: filled by the file transfer.
void CreateTransferProgressDialogs(HWND) {}
