// message_loop.h -- the game's message loop and the one-message pump the rules use while phases
// run (Win32).
//
// Every message goes, in this order, to the modeless dialog it is meant for (so dialogs get
// their keyboard navigation and accelerators never fire inside their edit fields), to the MDI
// system keys, to accelerator table 300 of the main frame, else it is translated and
// dispatched. When the queue is empty the loop does its idle work (one step of the computer
// player in a local game while it acts; the network step in a network game while it has work),
// polls Shift for the label-hide flag and runs a requested game over; with no idle work it
// sleeps until the next message arrives (waking every 100 ms to poll Shift), so an idle game
// uses no processor time.
#pragma once

#include <windows.h>

void SetLoopAccelerators(HACCEL accelerators);
// Modeless dialogs whose messages go through IsDialogMessage (the chat window, slot 12, always).
void AddModelessDialog(HWND dialog);
void RemoveModelessDialog(HWND dialog);
// The translation chain for one message taken from the queue.
void TranslateAndDispatch(MSG* message);
// One message: 1 dispatched, 0 the queue was empty, -1 the quit message (posted again).
int PumpOneMessage();
// One idle pass; 1 when there was work to do.
int RunIdlePass();
// The key state as bits: 1 Shift, 2 A, 4 S, 8 D, 16 Ctrl.
int GetKeyStateBits();
// Polls Shift into the label-hide flag (one map redraw at each change).
void UpdateLabelHideKey();
// Runs the loop until WM_QUIT; returns its wParam.
int RunMessageLoop();
// The number of idle passes the loop has run (tests: an idle game must not spin).
unsigned long GetIdlePassCount();
// The number of times the loop slept for want of work (tests: a thinking computer never waits).
unsigned long GetIdleWaitCount();
