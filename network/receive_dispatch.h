// receive_dispatch.h -- the receive thread of the game session and the dispatch of messages
// and events.
//
// Design notes:
//  1. The thread waits without time limit for the receive event (set by the transport when a
//     message is queued) or the quit event; on the receive event it drains the whole queue.
//  2. Draining: the receive buffer starts empty, so the first message of a drain always asks
//     for a larger buffer; it grows to the exact size asked and is reused for the rest of the
//     drain. Messages of 0 to 3 bytes are dropped; those of sender 0 are DirectPlay's system
//     messages (HandleSystemMessage), the others game messages (DispatchReceivedMessage).
//  3. Every game message is checked before anything of it is used: CheckNetMessage (id,
//     length, ranges), then who sent it: a message only the host sends must come from the
//     server player to a guest; a message only guests send must reach the host from the player
//     of a connected slot, and a slot it names must be the sender's own (a request for a
//     nation must be for the nation the sender's slot chose), and a guest's session messages
//     are held to what its windows send (a chat line in its slot's name, a busy state only in
//     play, the version once). A refused message is dropped with a line on the debug log
//     (NetDropLog) and raises nothing.
//  4. The session updates its own state for the message, then raises the event with
//     RaiseNetEvent, a synchronous send to the main window: events are handled on the main
//     thread one at a time, in the order the messages arrived. DispatchNetEvent is what the
//     main window's WM_NETEVENT calls (natively it is called directly).
//  5. The thread itself is platform work (receive_dispatch_win32.cpp creates, waits for and,
//     after 5 seconds, terminates a Win32 thread; receive_dispatch_native.cpp uses a standard
//     thread, which cannot be terminated and is always joined).
#pragma once

#include <cstdint>

class GameSession;

// ---- platform thread ----
struct NetThread;
NetThread* StartNetThread(void (*body)(void*), void* argument, uint32_t* threadId);
// 1 when the thread ended within `timeoutMs`.
int WaitNetThread(NetThread* thread, int timeoutMs);
void TerminateNetThread(NetThread* thread);
void CloseNetThread(NetThread* thread);
// 1 when the calling thread is `thread`.
int IsNetThreadCurrent(NetThread* thread);

// ---- the thread ----
// Starts the thread unless one runs; 1.
int StartReceiveThread(GameSession* session);
// Signals the quit event, waits 5 s, terminates the thread if it did not end and waits 5 s
// more; closes the quit event. 1.
int StopReceiveThread(GameSession* session);
// How many receive threads StopReceiveThread had to terminate (tests: an idle thread ends when
// told to).
int GetTerminatedReceiveThreadCount();
void ReceiveThreadProc(void* session);
// Empties the transport's queue (notes 2); returns 0.
int DrainReceiveQueue(GameSession* session);
// Handles one system message (create player, destroy player, session lost; others ignored).
void HandleSystemMessage(GameSession* session, const uint8_t* message, uint32_t size);
// Checks and handles one game message from player `from` (notes 3, 4). 1 handled, 0 dropped.
int DispatchReceivedMessage(GameSession* session, uint32_t from, const uint8_t* message, uint32_t size);

// The host's check of a guest's message that it passes on to other guests (the transports call
// it through SetNetForwardFilter): 1 when a message of this id may travel between guests at all
// (chat, ping) and everything it says about its sender is true of slot `senderSlot`, the slot
// the host granted to the sender's player named `senderName` (a chat line carries that name);
// 0 otherwise, with the reason in *why. A departure is never passed on as it came (0 with *why
// null when it is for all: the host's session tells the others once it has taken it; refused
// when it is for one other guest, to whom no machine tells its departure alone).
int CheckForwardedMessage(int senderSlot, const char* senderName, uint32_t to, const void* data, uint32_t size,
                          const char** why);

// 1 when the text of a chat line (its 85-byte field) goes on after its slot digit with `name`
// and ">", as the chat window writes every line it sends ("%d%s>%s": slot, player name, text).
int IsChatLineOfName(const uint8_t* text, const char* name);

// ---- events on the main thread ----
// WM_NETEVENT: wParam low 16 bits the event id, high 16 bits a slot or value; lParam the
// payload, valid only during the call. Calls the event's handler; returns 0.
int DispatchNetEvent(uintptr_t wParam, intptr_t lParam);
// 1 while the calling thread runs an event's handler (DispatchNetEvent is on its stack).
int IsInNetEventHandler();
// A handler: (value, payload) -> ignored result. The session's own (3 refused, 15 file
// transfer, 16 acknowledgements) are installed; the setup, relays and chat install theirs.
typedef int (*NetEventHandler)(int value, intptr_t payload);
// Installs the handler of event `id` (1-46); null removes it (the session's own come back).
void SetNetEventHandler(int id, NetEventHandler handler);

// The refusal of a full session (event 3): closes the session and shows the system-modal box
// "セッションに参加することができませんでした。" with an empty caption.
int OnRejectedBySession(int value, intptr_t payload);

// The debug line of a dropped message (also counted, with the last reason kept, for tests;
// `what` is a string literal).
void NetDropLog(const char* what, int id, uint32_t from, uint32_t size);
int GetNetDropCount();
// Why the last message was dropped since the count was reset; "" when none was.
const char* GetLastNetDropReason();
void ResetNetDropCount();
