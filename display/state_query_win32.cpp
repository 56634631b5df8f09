// state_query_win32.cpp -- the state query's registered message.
#include "display/state_query_win32.h"

#include "display/state_query.h"

UINT GetStateQueryMessage() {
  static UINT message = RegisterWindowMessageA(kStateQueryMessageName);
  return message;
}
