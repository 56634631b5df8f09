// game_session_native.cpp -- the game session's creation natively: no platform hooks (events
// are dispatched directly, the dialogs' controls are the tests' own).
#include "network/game_session.h"
#include "network/net_setup.h"

int CreateGameSession() {
  InstallNetSetup();
  return CreateGameSessionObject();
}
