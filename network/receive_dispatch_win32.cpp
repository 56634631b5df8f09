// receive_dispatch_win32.cpp -- the receive thread on Windows (created, waited for and, when a
// synchronous send to a main thread that is itself waiting keeps it from ending, terminated)
// and the main frame's WM_NETEVENT entry.
#include <windows.h>

#include "network/receive_dispatch.h"

struct NetThread {
  HANDLE handle;
  void (*body)(void*);
  void* argument;
  DWORD id;
};

namespace {
DWORD WINAPI NetThreadStart(LPVOID parameter) {
  NetThread* t = static_cast<NetThread*>(parameter);
  t->body(t->argument);
  return 0;
}
}  // namespace

NetThread* StartNetThread(void (*body)(void*), void* argument, uint32_t* threadId) {
  NetThread* t = new NetThread{nullptr, body, argument, 0};
  DWORD id = 0;
  t->handle = CreateThread(nullptr, 0, NetThreadStart, t, 0, &id);
  if (!t->handle) {
    delete t;
    return nullptr;
  }
  t->id = id;
  if (threadId) *threadId = id;
  return t;
}

// The wait serves the messages sent to this thread meanwhile: a receive thread that is handing
// an event over when it is asked to stop gets its answer (the session drops the event), then
// sees the quit event and ends by itself.
int WaitNetThread(NetThread* t, int timeoutMs) {
  if (!t) return 1;
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    const DWORD left = spent >= (DWORD)timeoutMs ? 0 : (DWORD)timeoutMs - spent;
    const DWORD r = MsgWaitForMultipleObjects(1, &t->handle, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return 1;
    if (r != WAIT_OBJECT_0 + 1) return 0;
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // runs the sent messages
  }
}

int IsNetThreadCurrent(NetThread* t) { return t && GetCurrentThreadId() == t->id; }

void TerminateNetThread(NetThread* t) {
  if (t) TerminateThread(t->handle, 0);
}

void CloseNetThread(NetThread* t) {
  if (!t) return;
  CloseHandle(t->handle);
  delete t;
}

// The main frame's handler of WM_NETEVENT.
void OnNetEvent(WPARAM wParam, LPARAM lParam) { DispatchNetEvent((uintptr_t)wParam, (intptr_t)lParam); }
