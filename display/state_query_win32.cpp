// state_query_win32.cpp -- the state query's registered message, in a program started for tests.
#include "display/state_query_win32.h"

#include <cstdlib>

#include "dialogs/opening_sequence.h"
#include "dialogs/opening_sequence_win32.h"
#include "display/message_loop.h"
#include "display/state_query.h"
#include "network/transport_socket.h"
#include "support/movie_player_win32.h"

UINT GetStateQueryMessage() {
  static UINT message =
      StateQuerySwitchedOn(getenv(kStateQuerySwitch)) ? RegisterWindowMessageA(kStateQueryMessageName) : 0;
  return message;
}

LRESULT AnswerFrameStateQuery(WPARAM item, LPARAM argument) {
  if (item == kQueryPlay && argument == kPlayFieldIdlePasses) return (LRESULT)(GetIdlePassCount() & 0x7FFFFFFF);
  if (item != kQueryOpening) return AnswerStateQuery((int)item, (int32_t)argument);
  // How the last movie ended stays after its opening: a click that came after the movie ended
  // by itself ends the opening, and a test then still reads why.
  if (argument == kOpeningFieldMovieEnd) return GetOpeningMovieEnd();
  if (argument == kOpeningFieldMovieClicks)
    return GetOpeningMovieEnd() == kMovieEndNoOpening ? -1 : GetOpeningMovieClicks();
  const OpeningState* state = GetOpeningSequenceState();
  if (!GetOpeningSequenceWindow() || !state) return -1;
  switch (argument) {
    case kOpeningFieldState: return state->state;
    case kOpeningFieldTick: return state->tick;
    case kOpeningFieldMovie: return IsMovieOpen() ? 1 : 0;
    default: return -1;
  }
}

void ApplyTestNetPort() {
  const int port = TestNetPort(getenv(kStateQuerySwitch), getenv(kTestNetPortVariable));
  if (!port) return;
  SetSocketSearchPort((uint16_t)port);
  SetSocketGamePort((uint16_t)port);
}
