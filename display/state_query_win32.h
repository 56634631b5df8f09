// state_query_win32.h -- the registered message through which the main frame answers the test
// scripts' state queries (display/state_query.h).
#pragma once

#include <windows.h>

// The message registered under kStateQueryMessageName, read once at the first call: 0 (no
// message is answered) unless the program was started with the state query switched on.
UINT GetStateQueryMessage();
// The main frame's answer to a state query: the opening's state (kQueryOpening), which only the
// window side knows, or AnswerStateQuery's.
LRESULT AnswerFrameStateQuery(WPARAM item, LPARAM argument);
