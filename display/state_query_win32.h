// state_query_win32.h -- the registered message through which the main frame answers the test
// scripts' state queries (display/state_query.h), and the network port of a program started for
// tests.
#pragma once

#include <windows.h>

// The message registered under kStateQueryMessageName, read once at the first call: 0 (no
// message is answered) unless the program was started with the state query switched on.
UINT GetStateQueryMessage();
// The main frame's answer to a state query: the opening's state (kQueryOpening), which only the
// window side knows, or AnswerStateQuery's.
LRESULT AnswerFrameStateQuery(WPARAM item, LPARAM argument);
// In a program started for tests (the state query switched on), the port that kTestNetPortVariable
// gives becomes its network search and game port (TestNetPort); otherwise nothing changes. Called
// at start-up, before the network session's services are made.
void ApplyTestNetPort();
