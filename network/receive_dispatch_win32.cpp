// receive_dispatch_win32.cpp -- the receive thread on Windows (created, waited for and, when a
// synchronous send to a main thread that is itself waiting keeps it from ending, terminated)
// and the main frame's WM_NETEVENT entry.
#include <windows.h>

#include "network/receive_dispatch.h"

struct NetThread {
  HANDLE handle;
  void (*body)(void*);
  void* argument;
};

namespace {
DWORD WINAPI NetThreadStart(LPVOID parameter) {
  NetThread* t = static_cast<NetThread*>(parameter);
  t->body(t->argument);
  return 0;
}
}  // namespace

NetThread* StartNetThread(void (*body)(void*), void* argument, uint32_t* threadId) {
  NetThread* t = new NetThread{nullptr, body, argument};
  DWORD id = 0;
  t->handle = CreateThread(nullptr, 0, NetThreadStart, t, 0, &id);
  if (!t->handle) {
    delete t;
    return nullptr;
  }
  if (threadId) *threadId = id;
  return t;
}

int WaitNetThread(NetThread* t, int timeoutMs) {
  return !t || WaitForSingleObject(t->handle, (DWORD)timeoutMs) == WAIT_OBJECT_0;
}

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
