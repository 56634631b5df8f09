// state_query_win32.cpp -- the state query's registered message, in a program started for tests.
#include "display/state_query_win32.h"

#include <cstdlib>

#include "display/state_query.h"

UINT GetStateQueryMessage() {
  static UINT message =
      StateQuerySwitchedOn(getenv(kStateQuerySwitch)) ? RegisterWindowMessageA(kStateQueryMessageName) : 0;
  return message;
}
